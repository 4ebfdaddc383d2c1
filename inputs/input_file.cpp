/*
 * Reads the bytes of an input set through plain descriptor calls that behave alike on Windows and
 * POSIX. Reading stops as soon as a line or the whole text grows past the input-set limits.
 * ReadInputDescriptor does the reading and the limit checks; ReadInputFile opens a path, reads it
 * and closes it. ReadRegularInputFile first refuses anything that is not a regular file. Each
 * outcome is an InputRead marked ok only when the source was read to its end; otherwise it carries
 * the reason in English and in Russian.
 */
#include "inputs/input_file.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstring>

#include "values/message_text.h"

#ifdef _WIN32
#include <io.h>
#else
#include <unistd.h>
#endif

namespace gascalc {
namespace {

// Fills both reasons from one errno value. ok stays false, so the caller sees a refusal.
void RefuseForSystem(InputRead& read, int error) {
  read.problem = std::strerror(error);
  read.problemInRussian = SystemErrorInRussian(error);
}

}  // namespace

int OpenForReading(const std::string& path) {
#ifdef _WIN32
  // _O_BINARY keeps the Windows runtime from turning CR LF into LF, so the bytes and line lengths
  // counted are the ones in the file.
  return ::_open(path.c_str(), _O_RDONLY | _O_BINARY);
#else
  return ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
#endif
}

std::ptrdiff_t ReadDescriptor(int descriptor, char* buffer, std::size_t size) {
#ifdef _WIN32
  // _read takes an unsigned int count and accepts at most INT_MAX bytes, so larger requests are
  // clamped. The 16 KiB block read below is well under that.
  const unsigned int most = size > 0x7fffffffu ? 0x7fffffffu : static_cast<unsigned int>(size);
  return ::_read(descriptor, buffer, most);
#else
  return ::read(descriptor, buffer, size);
#endif
}

void CloseDescriptor(int descriptor) {
#ifdef _WIN32
  ::_close(descriptor);
#else
  ::close(descriptor);
#endif
}

// Each block is scanned for line lengths before it is appended, so the bytes of a refused line
// never reach the text. The line number and the current length carry over from block to block, so
// a line split across two reads is measured whole.
InputRead ReadInputDescriptor(int descriptor) {
  InputRead read;
  char block[16 * 1024];
  std::size_t lineLength = 0;
  std::size_t line = 1;
  bool pendingReturn = false;  // a CR after kMaxInputLineBytes bytes of its line
  for (;;) {
    const auto count = ReadDescriptor(descriptor, block, sizeof block);
    if (count < 0) {
      // A read interrupted by a signal has read nothing and is retried.
      if (errno == EINTR) continue;
      RefuseForSystem(read, errno);
      return read;
    }
    // A read of zero bytes is the end of the source; only this exit sets ok.
    if (count == 0) break;
    for (const char* c = block; c != block + count; ++c) {
      if (*c == '\n') {
        ++line;
        lineLength = 0;
        // A newline ends the line and also settles a held CR as that line's CR LF ending.
        pendingReturn = false;
      } else if (pendingReturn || ++lineLength > kMaxInputLineBytes) {
        // A CR right after a full line may be its CR LF end: it is judged by what follows.
        if (*c == '\r' && !pendingReturn) {
          // Example: a line of exactly 4096 bytes followed by CR LF. The CR is byte 4097 and is
          // held, and the LF that follows resets the count, so the line is accepted. A held CR
          // followed by any other byte, another CR included, refuses the file. A held CR as the
          // last byte ends the loop with ok set.
          pendingReturn = true;
          continue;
        }
        read.problem = "line " + std::to_string(line) + " is longer than " +
                       std::to_string(kMaxInputLineBytes) + " bytes; refused without reading on";
        read.problemInRussian = "строка " + std::to_string(line) + " длиннее " +
                                std::to_string(kMaxInputLineBytes) +
                                " байт; файл отклонен без дальнейшего чтения";
        return read;
      }
    }
    // This check runs after the line scan, so a block that breaks both limits reports the line.
    // Exactly 1 MiB in total is accepted; one more byte is refused. Blocks read earlier stay in
    // text, but ok remains false.
    if (read.text.size() + static_cast<std::size_t>(count) > kMaxInputSetBytes) {
      read.problem =
          "larger than 1 MiB; refused without reading on (an input set is a few "
          "kilobytes of text)";
      read.problemInRussian =
          "больше 1 МиБ; файл отклонен без дальнейшего чтения (исходные данные занимают "
          "несколько килобайт текста)";
      return read;
    }
    read.text.append(block, static_cast<std::size_t>(count));
  }
  read.ok = true;
  return read;
}

InputRead ReadInputFile(const std::string& path) {
  const int descriptor = OpenForReading(path);
  if (descriptor < 0) {
    InputRead read;
    // errno is read straight after the failed open, before another call can change it.
    RefuseForSystem(read, errno);
    return read;
  }
  InputRead read = ReadInputDescriptor(descriptor);
  // The descriptor is closed whatever the outcome of the read.
  CloseDescriptor(descriptor);
  return read;
}

InputRead ReadRegularInputFile(const std::string& path) {
  InputRead refused;
#ifdef _WIN32
  struct _stat64 status {};
  // If _stat64 itself fails, the path falls through to ReadInputFile, and its failing open then
  // reports the system's reason.
  if (::_stat64(path.c_str(), &status) == 0 && (status.st_mode & _S_IFMT) != _S_IFREG) {
    const bool folder = (status.st_mode & _S_IFMT) == _S_IFDIR;
    refused.problem = folder ? std::strerror(EISDIR) : "not a regular file";
    refused.problemInRussian = folder ? SystemErrorInRussian(EISDIR) : "не обычный файл";
    return refused;
  }
  return ReadInputFile(path);
#else
  // Without O_NONBLOCK, opening a FIFO waits for a writer, forever if none comes.
  const int descriptor = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
  if (descriptor < 0) {
    // errno is saved before strerror and the Russian lookup run.
    const int error = errno;
    refused.problem = std::strerror(error);
    refused.problemInRussian = SystemErrorInRussian(error);
    return refused;
  }
  struct stat status {};
  // The type comes from the descriptor just opened, so the file checked is the one that is read.
  // If fstat fails, status stays zeroed and the file is reported as not a regular file.
  if (::fstat(descriptor, &status) != 0 || !S_ISREG(status.st_mode)) {
    const bool folder = S_ISDIR(status.st_mode);
    refused.problem = folder ? std::strerror(EISDIR) : "not a regular file";
    refused.problemInRussian = folder ? SystemErrorInRussian(EISDIR) : "не обычный файл";
    ::close(descriptor);
    return refused;
  }
  ::fcntl(descriptor, F_SETFL, ::fcntl(descriptor, F_GETFL) & ~O_NONBLOCK);
  // Non-blocking mode was needed only for the open. It is cleared just above, so the reads here
  // wait for data normally.
  InputRead read = ReadInputDescriptor(descriptor);
  ::close(descriptor);
  return read;
#endif
}

}  // namespace gascalc
