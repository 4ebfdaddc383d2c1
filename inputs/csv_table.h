// CSV tables of input sets (RFC 4180): fields separated by commas, a field in double quotes
// may hold commas, line ends and doubled quotes; records end at CR LF or LF. Read a record at
// a time, so a table of any length is read in constant memory.
#pragma once

#include <cstddef>
#include <istream>
#include <string>
#include <string_view>
#include <vector>

namespace gascalc {

// A record longer than this is refused (a row of 33 values is well under 2 KiB).
inline constexpr std::size_t kMaxCsvRecordBytes = 64 * 1024;

class CsvReader {
 public:
  explicit CsvReader(std::istream& stream) : stream_(stream) {}

  enum class Result { Record, End, Error };
  // Reads the next record into `fields`. Error: an unclosed quote, a quote inside an unquoted
  // field or after a closing one, a record over kMaxCsvRecordBytes, or a read error;
  // problem() says which. Blank lines are skipped.
  Result Next(std::vector<std::string>& fields);

  const std::string& problem() const { return problem_; }
  // The line on which the last record read started (from 1).
  std::size_t line() const { return recordLine_; }

 private:
  std::istream& stream_;
  std::size_t nextLine_ = 1;
  std::size_t recordLine_ = 0;
  std::string problem_;
};

// One field as CSV writes it: quoted when it holds a comma, a quote, CR or LF, or leading or
// trailing blanks.
std::string CsvField(std::string_view text);
// A record: the fields joined by commas, ended by CR LF.
std::string CsvRecord(const std::vector<std::string>& fields);

}  // namespace gascalc
