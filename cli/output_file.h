// The one writer of output files, for the command line and the window alike: a file is
// either written whole or not touched.
//
// A name of an open descriptor ("/dev/stdout", "/dev/stderr", "/dev/fd/N", "/proc/self/fd/N")
// is written through that descriptor, as "-" is, whatever is behind it. A file the user could
// not open for writing is refused with the system's reason, as a shell's redirection refuses
// it. A regular file (or one not there yet) is written to a new file with a short name in the
// same folder, which replaces it only after a complete, flushed write whose size on disk is
// checked; it keeps the mode, owner and group of the file it replaces. Where the owner or group
// cannot be given to a new file (another user's file the user may write) or the folder takes no
// new file, the output is held in an unnamed file and copied over the file's content at
// Commit(). A symbolic link is followed and its target written that way. A character device, a
// FIFO or a socket is never replaced: the bytes are written straight into it. A folder is
// refused. Until the new file is in place, every signal that ends the process and can be caught
// (SIGINT, SIGTERM, SIGHUP, SIGPIPE, SIGQUIT, SIGUSR1, SIGALRM, SIGXCPU) removes it before the
// process ends as the signal says, and a file-size limit is a write error ("File too large")
// instead of ending the process.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace gascalc::cli {

class AtomicOutputFile {
 public:
  // Opens the new file (or the device) for `path`; error() tells when it could not.
  explicit AtomicOutputFile(std::string path);
  // Removes the new file unless it was committed.
  ~AtomicOutputFile();
  AtomicOutputFile(const AtomicOutputFile&) = delete;
  AtomicOutputFile& operator=(const AtomicOutputFile&) = delete;

  // Appends; false (and error() set) once a write failed.
  bool Write(std::string_view bytes);
  // Flushes, checks and closes the new file and renames it over the target; the system's
  // reason on failure, an empty text on success. Without a call the target stays as it was.
  std::string Commit();

  const std::string& error() const { return error_; }
  // The same as the window's Russian messages say it ("нет такого файла или каталога").
  const std::string& errorInRussian() const { return errorInRussian_; }

 private:
  std::string path_;       // as given
  std::string target_;     // what is replaced: the path with its links followed
  std::string temporary_;  // empty when writing straight into a device
  int file_ = -1;
  // The target itself, open for writing, when it is written in place at Commit() (its owner or
  // group could not be given to a new file, or its folder takes no new file); file_ then
  // holds the output in an unnamed file until then.
  int inPlace_ = -1;
  std::uint64_t written_ = 0;
  bool committed_ = false;
  bool guarded_ = false;  // the new file is removed on a signal
  std::string error_;
  std::string errorInRussian_;

  // Sets both texts of the system's reason `error` (an errno value).
  void Fail(int error);

#ifndef _WIN32
  void BufferForInPlace();
  std::string CopyInPlace();
#endif
};

// Opens the null device on each of descriptors 0 to 2 that is closed at start, so that no file
// the program opens takes one of them (a new output file on descriptor 2 would receive the
// messages). Each is opened for the other direction, so that it still behaves as the closed
// one did: reading a closed standard input or writing a closed standard output fails with "Bad
// file descriptor", and messages to a closed standard error go nowhere.
void OccupyClosedStandardDescriptors();

enum class ReasonLanguage { English, Russian };

// Writes `bytes` to `path` through an AtomicOutputFile: "" on success, else the reason (in
// Russian for a message of the window).
std::string WriteFileAtomically(const std::string& path, std::string_view bytes,
                                ReasonLanguage language = ReasonLanguage::English);

}  // namespace gascalc::cli
