#include "cli/output_file.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "values/message_text.h"

#ifdef _WIN32
#include <io.h>
#include <process.h>
#else
#include <unistd.h>
#include <climits>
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

// The file a path names, its symbolic links followed (relative ones from the link's folder).
// A name that is still a link afterwards is a loop, which open() then reports.
std::string FollowLinks(std::string path) {
  for (int hop = 0; hop < 40; ++hop) {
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

// The new file is removed when the process is ended by a signal. The handler may only call
// what is safe in a signal handler, so the name waits in a fixed buffer; one file is guarded
// at a time (the command line writes one, the window one after another).
constexpr int kEndingSignals[] = {SIGINT, SIGTERM, SIGHUP};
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
    // A signal the process ignores (SIGHUP under nohup) stays ignored.
    gReplaced[i] = gPreviousEnding[i].sa_handler != SIG_IGN;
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
  target_ = FollowLinks(path_);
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
    file_ = ::open(target_.c_str(), O_WRONLY | O_CLOEXEC | O_NOCTTY);
    if (file_ < 0) Fail(errno);
    return;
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
    Fail(errno);
    temporary_.clear();
    return;
  }
#ifndef _WIN32
  guarded_ = Guard(temporary_);
  if (exists) {
    // The replacement keeps who owns the file (allowed for root, or for a group of one's
    // own) and its mode; the owner first, as a change of owner clears set-ID bits.
    if (existing.st_uid != ::geteuid() || existing.st_gid != ::getegid()) {
      if (::fchown(file_, existing.st_uid, existing.st_gid) != 0) {
        [[maybe_unused]] const int ignored =
            ::fchown(file_, static_cast<uid_t>(-1), existing.st_gid);
      }
    }
    ::fchmod(file_, existing.st_mode & 07777);
  }
#endif
}

AtomicOutputFile::~AtomicOutputFile() {
  if (file_ >= 0) Close(file_);
  if (!temporary_.empty() && !committed_) {
    std::error_code ignored;
    std::filesystem::remove(FsPath(temporary_), ignored);
  }
#ifndef _WIN32
  if (guarded_) Unguard();
#endif
}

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

std::string WriteFileAtomically(const std::string& path, std::string_view bytes,
                                ReasonLanguage language) {
  AtomicOutputFile file(path);
  const bool written = file.Write(bytes) && file.Commit().empty();
  if (written) return {};
  return language == ReasonLanguage::Russian ? file.errorInRussian() : file.error();
}

}  // namespace gascalc::cli
