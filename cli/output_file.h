// Writing an output file so that it is either complete or not touched: the bytes go to a new
// file in the same folder, which replaces the target only after a complete, flushed and
// closed write; on any failure the new file is removed and an earlier target stays as it was.
#pragma once

#include <string>
#include <string_view>

namespace gascalc::cli {

class AtomicOutputFile {
 public:
  // Creates the new file beside `path`; error() tells when it could not.
  explicit AtomicOutputFile(std::string path);
  // Removes the new file unless it was committed.
  ~AtomicOutputFile();
  AtomicOutputFile(const AtomicOutputFile&) = delete;
  AtomicOutputFile& operator=(const AtomicOutputFile&) = delete;

  // Appends; false (and error() set) once a write failed.
  bool Write(std::string_view bytes);
  // Flushes, closes and renames the new file over the target; the system's reason on
  // failure, an empty text on success.
  std::string Commit();

  const std::string& error() const { return error_; }

 private:
  std::string path_;
  std::string temporary_;
  int file_ = -1;
  bool created_ = false;
  bool committed_ = false;
  std::string error_;
};

}  // namespace gascalc::cli
