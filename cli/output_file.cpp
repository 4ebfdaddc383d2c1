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

std::string WriteFileAtomically(const std::string& path, std::string_view bytes) {
  static std::atomic<unsigned> counter{0};
  std::string temporary;
  int file = -1;
  for (int attempt = 0; attempt < 100 && file < 0; ++attempt) {
    temporary = path + ".tmp-" + std::to_string(ProcessId()) + "-" + std::to_string(counter++);
    file = OpenNew(temporary);
    if (file < 0 && errno != EEXIST) return Reason(errno);
  }
  if (file < 0) return Reason(EEXIST);

  int error = 0;
  for (std::size_t written = 0; written < bytes.size() && error == 0;) {
    const long long count = WriteSome(file, bytes.data() + written, bytes.size() - written);
    if (count < 0) {
      if (errno != EINTR) error = errno;
    } else {
      written += static_cast<std::size_t>(count);
    }
  }
  if (error == 0 && Flush(file) != 0) error = errno;
  if (Close(file) != 0 && error == 0) error = errno;
  if (error != 0) {
    std::remove(temporary.c_str());
    return Reason(error);
  }
  std::error_code renamed;
  std::filesystem::rename(temporary, path, renamed);
  if (!renamed) return {};
  std::remove(temporary.c_str());
  return renamed.message();
}

}  // namespace gascalc::cli
