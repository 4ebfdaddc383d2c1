#include "cli/output_file.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "values/message_text.h"

#ifdef _WIN32
#include <io.h>
#include <process.h>
#else
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <climits>
#include <optional>
#endif

namespace gascalc::cli {
namespace {

std::string Reason(int error) {
  return std::strerror(error);
}

// A path given in UTF-8 as the file system names it (wide on Windows, so Cyrillic names work).
std::filesystem::path FsPath(const std::string& utf8) {
  return std::filesystem::path(std::u8string(utf8.begin(), utf8.end()));
}

// The folder part of a path, with its slash ("" for a name in the working folder).
std::string FolderOf(const std::string& path) {
#ifdef _WIN32
  const std::size_t slash = path.find_last_of("/\\:");
#else
  const std::size_t slash = path.rfind('/');
#endif
  return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

#ifdef _WIN32
int OpenNew(const std::string& path) {
  return _wopen(FsPath(path).c_str(), _O_WRONLY | _O_CREAT | _O_EXCL | _O_BINARY,
                _S_IREAD | _S_IWRITE);
}
long long WriteSome(int file, const char* bytes, std::size_t size) {
  return _write(file, bytes, static_cast<unsigned>(size));
}
int Flush(int file) {
  return _commit(file);
}
int Close(int file) {
  return _close(file);
}
int ProcessId() {
  return _getpid();
}
long long SizeOf(int file) {
  struct _stat64 status {};
  return _fstat64(file, &status) == 0 ? status.st_size : -1;
}
#else
// 0666 less the umask, as any new file of the user's.
int OpenNew(const std::string& path) {
  return ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
}
long long WriteSome(int file, const char* bytes, std::size_t size) {
  return ::write(file, bytes, size);
}
int Flush(int file) {
  return ::fsync(file);
}
int Close(int file) {
  return ::close(file);
}
int ProcessId() {
  return static_cast<int>(::getpid());
}
long long SizeOf(int file) {
  struct stat status {};
  return ::fstat(file, &status) == 0 ? static_cast<long long>(status.st_size) : -1;
}

// The descriptor a path names by number ("/dev/stdout", "/dev/fd/3", "/proc/self/fd/3"), or
// nothing. Such a name is written through the descriptor the process holds, as "-" is: following
// it to a path would replace the file behind standard output (losing what `>>` appended before),
// and a pipe or a socket behind it has no path at all.
std::optional<int> NamedDescriptor(const std::string& path) {
  static constexpr std::pair<std::string_view, int> kStandard[] = {
      {"/dev/stdin", 0}, {"/dev/stdout", 1}, {"/dev/stderr", 2}};
  for (const auto& [name, descriptor] : kStandard) {
    if (path == name) return descriptor;
  }
  const std::string ownProcess = "/proc/" + std::to_string(::getpid()) + "/fd/";
  for (const std::string_view folder :
       {std::string_view("/dev/fd/"), std::string_view("/proc/self/fd/"),
        std::string_view("/proc/thread-self/fd/"), std::string_view(ownProcess)}) {
    if (!path.starts_with(folder)) continue;
    const std::string_view number = std::string_view(path).substr(folder.size());
    if (number.empty() || number.size() > 9 ||
        !std::ranges::all_of(number, [](char c) { return c >= '0' && c <= '9'; })) {
      return std::nullopt;
    }
    return std::stoi(std::string(number));
  }
  return std::nullopt;
}

// The file a path names, its symbolic links followed (relative ones from the link's folder),
// or the descriptor a name on the way names. A name that is still a link afterwards is a loop,
// which open() then reports.
std::string FollowLinks(std::string path, std::optional<int>& descriptor) {
  for (int hop = 0; hop < 40; ++hop) {
    descriptor = NamedDescriptor(path);
    if (descriptor) return path;
    struct stat status {};
    if (::lstat(path.c_str(), &status) != 0 || !S_ISLNK(status.st_mode)) return path;
    std::string link(PATH_MAX, '\0');
    const ssize_t length = ::readlink(path.c_str(), link.data(), link.size());
    if (length <= 0) return path;
    link.resize(static_cast<std::size_t>(length));
    path = link.front() == '/' ? link : FolderOf(path) + link;
  }
  return path;
}

// A named socket is written into as a client of it (open() cannot open one); -1 and errno
// when nothing listens there.
int ConnectToSocket(const std::string& path) {
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  if (path.size() >= sizeof address.sun_path) {
    errno = ENAMETOOLONG;
    return -1;
  }
  std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
  for (const int type : {SOCK_STREAM, SOCK_SEQPACKET, SOCK_DGRAM}) {
    const int socket = ::socket(AF_UNIX, type | SOCK_CLOEXEC, 0);
    if (socket < 0) return -1;
    if (::connect(socket, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0) {
      return socket;
    }
    const int error = errno;
    ::close(socket);
    errno = error;
    // A socket of another type answers EPROTOTYPE: the next type is tried.
    if (error != EPROTOTYPE) return -1;
  }
  return -1;
}

// An unnamed file that holds the output until it is copied into a file written in place.
int OpenUnnamedBuffer() {
  const char* folder = std::getenv("TMPDIR");
  std::string name = folder != nullptr && *folder != '\0' ? folder : "/tmp";
  const int file = ::open(name.c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0600);
  if (file >= 0 || (errno != EOPNOTSUPP && errno != EISDIR && errno != ENOENT)) return file;
  // A file system without unnamed files: a named one, unlinked at once.
  name += "/.gascalc-XXXXXX";
  const int named = ::mkostemp(name.data(), O_CLOEXEC);
  if (named >= 0) ::unlink(name.c_str());
  return named;
}

// The new file is removed when the process is ended by a signal that can be caught (a pipe
// closed under the messages, Ctrl+\ and a time limit included): only SIGKILL leaves it. The handler
// may only call what is safe in a signal handler, so the name waits in a fixed buffer; one file is
// guarded at a time (the command line writes one, the window one after another).
constexpr int kEndingSignals[] = {SIGINT,  SIGTERM, SIGHUP,  SIGPIPE,
                                  SIGQUIT, SIGUSR1, SIGALRM, SIGXCPU};
char gGuardedName[PATH_MAX + 64];
volatile std::sig_atomic_t gGuarding = 0;
struct sigaction gPreviousEnding[std::size(kEndingSignals)];
bool gReplaced[std::size(kEndingSignals)];
struct sigaction gPreviousFileSize;

extern "C" void RemoveNewFileAndEnd(int signal) {
  if (gGuarding != 0) ::unlink(gGuardedName);
  gGuarding = 0;
  for (std::size_t i = 0; i < std::size(kEndingSignals); ++i) {
    if (kEndingSignals[i] == signal) ::sigaction(signal, &gPreviousEnding[i], nullptr);
  }
  // Delivered with its earlier disposition as soon as this handler returns.
  ::raise(signal);
}

bool Guard(const std::string& name) {
  if (gGuarding != 0 || name.size() >= sizeof gGuardedName) return false;
  std::memcpy(gGuardedName, name.c_str(), name.size() + 1);
  gGuarding = 1;
  struct sigaction action {};
  action.sa_handler = RemoveNewFileAndEnd;
  sigemptyset(&action.sa_mask);
  for (std::size_t i = 0; i < std::size(kEndingSignals); ++i) {
    ::sigaction(kEndingSignals[i], nullptr, &gPreviousEnding[i]);
    // Only a signal that would end the process is taken over: one it ignores (SIGHUP under
    // nohup) stays ignored, and one it handles itself does not end it.
    gReplaced[i] =
        (gPreviousEnding[i].sa_flags & SA_SIGINFO) == 0 && gPreviousEnding[i].sa_handler == SIG_DFL;
    if (gReplaced[i]) ::sigaction(kEndingSignals[i], &action, nullptr);
  }
  // Past a file-size limit write() then fails with EFBIG instead of the process ending.
  struct sigaction ignore {};
  ignore.sa_handler = SIG_IGN;
  sigemptyset(&ignore.sa_mask);
  ::sigaction(SIGXFSZ, &ignore, &gPreviousFileSize);
  return true;
}

void Unguard() {
  for (std::size_t i = 0; i < std::size(kEndingSignals); ++i) {
    if (gReplaced[i]) ::sigaction(kEndingSignals[i], &gPreviousEnding[i], nullptr);
  }
  ::sigaction(SIGXFSZ, &gPreviousFileSize, nullptr);
  gGuarding = 0;
}
#endif

}  // namespace

AtomicOutputFile::AtomicOutputFile(std::string path) : path_(std::move(path)) {
#ifdef _WIN32
  target_ = path_;
#else
  std::optional<int> descriptor;
  target_ = FollowLinks(path_, descriptor);
  if (descriptor) {
    // A copy of the descriptor, so that closing it leaves the process's own open.
    file_ = ::fcntl(*descriptor, F_DUPFD_CLOEXEC, 3);
    if (file_ < 0) Fail(errno);
    return;
  }
  struct stat existing {};
  const bool exists = ::stat(target_.c_str(), &existing) == 0;
  if (!exists && errno == ELOOP) {
    Fail(ELOOP);
    return;
  }
  if (exists && S_ISDIR(existing.st_mode)) {
    Fail(EISDIR);
    return;
  }
  if (exists && !S_ISREG(existing.st_mode)) {
    // A device, a FIFO or a socket is not replaced by a file: the bytes go into it.
    file_ = S_ISSOCK(existing.st_mode) ? ConnectToSocket(target_)
                                       : ::open(target_.c_str(), O_WRONLY | O_CLOEXEC | O_NOCTTY);
    if (file_ < 0) Fail(errno);
    return;
  }
  if (exists) {
    // Only a file the user may write is written, as a shell's redirection would refuse it:
    // the rename below is a way of writing it, not of getting round its protection.
    inPlace_ = ::open(target_.c_str(), O_WRONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    if (inPlace_ < 0) {
      Fail(errno);
      return;
    }
  }
#endif
  // A short name, so that the new file can be made beside a target of any legal name.
  static std::atomic<unsigned> counter{0};
  const std::string folder = FolderOf(target_);
  for (int attempt = 0; attempt < 100 && file_ < 0; ++attempt) {
    temporary_ = folder + ".gascalc-" + std::to_string(ProcessId()) + "-" +
                 std::to_string(counter++) + ".tmp";
    file_ = OpenNew(temporary_);
    if (file_ < 0 && errno != EEXIST) break;
  }
  if (file_ < 0) {
    const int error = errno;
    temporary_.clear();
#ifndef _WIN32
    if (inPlace_ >= 0) {
      // A file the user may write in a folder the user may not: written in place.
      BufferForInPlace();
      return;
    }
#endif
    Fail(error);
    return;
  }
#ifndef _WIN32
  guarded_ = Guard(temporary_);
  if (exists) {
    // The replacement keeps who owns the file and its mode; the owner first, as a change of
    // owner clears set-ID bits. Where the owner or the group cannot be kept (another user's
    // file the user may write, or a group the user is not in), the file is written in place
    // instead, so that it stays theirs.
    const bool sameOwner = existing.st_uid == ::geteuid() && existing.st_gid == ::getegid();
    if (!sameOwner && ::fchown(file_, existing.st_uid, existing.st_gid) != 0) {
      Close(file_);
      file_ = -1;
      ::unlink(temporary_.c_str());
      temporary_.clear();
      if (guarded_) Unguard();
      guarded_ = false;
      BufferForInPlace();
      return;
    }
    ::fchmod(file_, existing.st_mode & 07777);
    // Replaced by the new file: the target is not written through this descriptor.
    Close(inPlace_);
    inPlace_ = -1;
  }
#endif
}

AtomicOutputFile::~AtomicOutputFile() {
  if (file_ >= 0) Close(file_);
  if (inPlace_ >= 0) Close(inPlace_);
  if (!temporary_.empty() && !committed_) {
    std::error_code ignored;
    std::filesystem::remove(FsPath(temporary_), ignored);
  }
#ifndef _WIN32
  if (guarded_) Unguard();
#endif
}

#ifndef _WIN32
void AtomicOutputFile::BufferForInPlace() {
  file_ = OpenUnnamedBuffer();
  if (file_ < 0) Fail(errno);
}

// The whole output, held in the unnamed buffer, copied over the target's old content.
std::string AtomicOutputFile::CopyInPlace() {
  if (::lseek(file_, 0, SEEK_SET) != 0 || ::ftruncate(inPlace_, 0) != 0) return Reason(errno);
  char block[64 * 1024];
  for (;;) {
    const ssize_t count = ::read(file_, block, sizeof block);
    if (count < 0 && errno == EINTR) continue;
    if (count < 0) return Reason(errno);
    if (count == 0) break;
    for (ssize_t done = 0; done < count;) {
      const ssize_t wrote = ::write(inPlace_, block + done, static_cast<std::size_t>(count - done));
      if (wrote < 0 && errno == EINTR) continue;
      if (wrote < 0) return Reason(errno);
      done += wrote;
    }
  }
  if (Flush(inPlace_) != 0) return Reason(errno);
  const long long size = SizeOf(inPlace_);
  if (size >= 0 && static_cast<std::uint64_t>(size) != written_) {
    return "wrote " + std::to_string(written_) + " bytes, the file holds " + std::to_string(size);
  }
  return {};
}
#endif

bool AtomicOutputFile::Write(std::string_view bytes) {
  if (!error_.empty()) return false;
  for (std::size_t written = 0; written < bytes.size();) {
    const long long count = WriteSome(file_, bytes.data() + written, bytes.size() - written);
    if (count < 0) {
      if (errno == EINTR) continue;
      Fail(errno);
      return false;
    }
    written += static_cast<std::size_t>(count);
    written_ += static_cast<std::uint64_t>(count);
  }
  return true;
}

std::string AtomicOutputFile::Commit() {
  if (!error_.empty()) return error_;
#ifndef _WIN32
  if (inPlace_ >= 0) {
    error_ = CopyInPlace();
    Close(file_);
    file_ = -1;
    if (Close(inPlace_) != 0 && error_.empty()) Fail(errno);
    inPlace_ = -1;
    committed_ = error_.empty();
    return error_;
  }
#endif
  if (temporary_.empty()) {
    // Straight into a device: nothing to flush to a disk or to put in place.
    const int closed = Close(file_);
    file_ = -1;
    if (closed != 0) Fail(errno);
    committed_ = error_.empty();
    return error_;
  }
  if (Flush(file_) != 0) Fail(errno);
  // A write cut short without an error (a full disk on some file systems) shows here.
  const long long size = SizeOf(file_);
  if (error_.empty() && size >= 0 && static_cast<std::uint64_t>(size) != written_) {
    error_ = "wrote " + std::to_string(written_) + " bytes, the file holds " + std::to_string(size);
    errorInRussian_ =
        "записано байт: " + std::to_string(written_) + ", а в файле: " + std::to_string(size);
  }
  const int closed = Close(file_);
  file_ = -1;
  if (closed != 0 && error_.empty()) Fail(errno);
  if (!error_.empty()) return error_;
  std::error_code renamed;
  std::filesystem::rename(FsPath(temporary_), FsPath(target_), renamed);
  if (renamed) {
    // The condition of the generic category is the errno value, on Windows as well.
    const std::error_condition condition = renamed.default_error_condition();
    errorInRussian_ =
        condition.category() == std::generic_category()
            ? SystemErrorInRussian(condition.value())
            : "ошибка системы " + std::to_string(renamed.value()) + " (" + renamed.message() + ")";
    return error_ = renamed.message();
  }
  committed_ = true;
  return {};
}

void AtomicOutputFile::Fail(int error) {
  error_ = Reason(error);
  errorInRussian_ = SystemErrorInRussian(error);
}

void OccupyClosedStandardDescriptors() {
#ifndef _WIN32
  for (int descriptor = 0; descriptor <= 2; ++descriptor) {
    if (::fcntl(descriptor, F_GETFD) >= 0 || errno != EBADF) continue;
    // open() takes the lowest free descriptor, which is this one.
    const int opened = ::open("/dev/null", descriptor == 0 ? O_WRONLY : O_RDONLY);
    if (opened >= 0 && opened != descriptor) ::close(opened);
  }
#endif
}

std::string WriteFileAtomically(const std::string& path, std::string_view bytes,
                                ReasonLanguage language) {
  AtomicOutputFile file(path);
  const bool written = file.Write(bytes) && file.Commit().empty();
  if (written) return {};
  // A reason the system did not give (a short write) has no Russian words of its own.
  return language == ReasonLanguage::Russian && !file.errorInRussian().empty()
             ? file.errorInRussian()
             : file.error();
}

}  // namespace gascalc::cli
