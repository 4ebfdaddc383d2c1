// CSV tables of input sets (RFC 4180): fields separated by commas, a field in double quotes
// may hold separators, line ends and doubled quotes; records end at CR LF or LF. The same
// with ";" between fields is the dialect a spreadsheet writes where the decimal separator is
// the comma (a Russian locale). Read a record at a time, so a table of any length is read in
// constant memory.
#pragma once

#include <cstddef>
#include <istream>
#include <string>
#include <string_view>
#include <vector>

namespace gascalc {

// A record longer than this is refused (a row of 33 values is well under 2 KiB); blank lines
// before it do not count.
inline constexpr std::size_t kMaxCsvRecordBytes = 64 * 1024;

class CsvReader {
 public:
  explicit CsvReader(std::istream& stream, char separator = ',')
      : stream_(stream), separator_(separator) {}

  enum class Result { Record, End, Error };
  // Reads the next record into `fields`. Error: an unclosed quote, a quote inside an unquoted
  // field or after a closing one, a record over kMaxCsvRecordBytes, or a read error;
  // problem() says which. Blank lines are skipped, and so is a UTF-8 byte-order mark at the
  // start of the stream. A read error that the stream throws (one whose exceptions() include
  // badbit) gives its reason.
  Result Next(std::vector<std::string>& fields);

  // The separator of the records read from now on.
  void SetSeparator(char separator) { separator_ = separator; }

  const std::string& problem() const { return problem_; }
  // True when the last Error was the stream's: the table could not be read.
  bool readFailed() const { return readFailed_; }
  // The line on which the last record read started (from 1).
  std::size_t line() const { return recordLine_; }
  // Reads the next record's bytes as they stand, without its line end and unsplit, so that it
  // can be read with a separator not known yet (a header): a line end inside double quotes
  // stays in it. Errors as Next(), but for quotes, which only splitting can judge.
  Result NextText(std::string& text);

 private:
  Result Read(std::vector<std::string>* fields, std::string* text);
  void SkipByteOrderMark(std::string& field);

  std::istream& stream_;
  char separator_;
  bool started_ = false;
  std::size_t nextLine_ = 1;
  std::size_t recordLine_ = 0;
  std::string problem_;
  bool readFailed_ = false;
};

// One field as CSV writes it: quoted when it holds the separator, a quote, CR or LF, or
// leading or trailing blanks.
std::string CsvField(std::string_view text, char separator = ',');
// A record: the fields joined by the separator, ended by CR LF.
std::string CsvRecord(const std::vector<std::string>& fields, char separator = ',');

}  // namespace gascalc
