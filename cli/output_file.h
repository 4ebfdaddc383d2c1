// The one writer of output files, for the command line and the window alike: a file is
// either written whole or not touched.
//
// A regular file (or one not there yet) is written to a new file with a short name in the
// same folder, which replaces it only after a complete, flushed write whose size on disk is
// checked; it keeps the mode (and, where allowed, the owner and group) of the file it
// replaces. A symbolic link is followed and its target replaced that way. A character device,
// a FIFO or a socket is never replaced: the bytes are written straight into it. A folder is
// refused. Until the new file is in place, SIGINT, SIGTERM and SIGHUP remove it before the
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
  std::uint64_t written_ = 0;
  bool committed_ = false;
  bool guarded_ = false;  // the new file is removed on a signal
  std::string error_;
  std::string errorInRussian_;

  // Sets both texts of the system's reason `error` (an errno value).
  void Fail(int error);
};

enum class ReasonLanguage { English, Russian };

// Writes `bytes` to `path` through an AtomicOutputFile: "" on success, else the reason (in
// Russian for a message of the window).
std::string WriteFileAtomically(const std::string& path, std::string_view bytes,
                                ReasonLanguage language = ReasonLanguage::English);

}  // namespace gascalc::cli
