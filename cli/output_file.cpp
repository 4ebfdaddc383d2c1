#include "cli/output_file.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <system_error>

#ifdef _WIN32
#include <io.h>
#include <process.h>
#else
#include <unistd.h>
#endif

namespace gascalc::cli {
namespace {

#ifdef _WIN32
int OpenNew(const std::string& path) {
  return _open(path.c_str(), _O_WRONLY | _O_CREAT | _O_EXCL | _O_BINARY, _S_IREAD | _S_IWRITE);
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
#endif

std::string Reason(int error) {
  return std::strerror(error);
}

}  // namespace

AtomicOutputFile::AtomicOutputFile(std::string path) : path_(std::move(path)) {
  static std::atomic<unsigned> counter{0};
  for (int attempt = 0; attempt < 100 && file_ < 0; ++attempt) {
    temporary_ = path_ + ".tmp-" + std::to_string(ProcessId()) + "-" + std::to_string(counter++);
    file_ = OpenNew(temporary_);
    if (file_ < 0 && errno != EEXIST) break;
  }
  if (file_ < 0) {
    error_ = Reason(errno);
  } else {
    created_ = true;
  }
}

AtomicOutputFile::~AtomicOutputFile() {
  if (file_ >= 0) Close(file_);
  if (created_ && !committed_) {
    std::remove(temporary_.c_str());
  }
}

bool AtomicOutputFile::Write(std::string_view bytes) {
  if (!error_.empty()) return false;
  for (std::size_t written = 0; written < bytes.size();) {
    const long long count = WriteSome(file_, bytes.data() + written, bytes.size() - written);
    if (count < 0) {
      if (errno == EINTR) continue;
      error_ = Reason(errno);
      return false;
    }
    written += static_cast<std::size_t>(count);
  }
  return true;
}

std::string AtomicOutputFile::Commit() {
  if (!error_.empty()) return error_;
  if (Flush(file_) != 0) error_ = Reason(errno);
  const int closed = Close(file_);
  file_ = -1;
  if (closed != 0 && error_.empty()) error_ = Reason(errno);
  if (!error_.empty()) return error_;
  std::error_code renamed;
  std::filesystem::rename(temporary_, path_, renamed);
  if (renamed) return error_ = renamed.message();
  committed_ = true;
  return {};
}

}  // namespace gascalc::cli
