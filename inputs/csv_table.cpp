#include "inputs/csv_table.h"

namespace gascalc {

CsvReader::Result CsvReader::Next(std::vector<std::string>& fields) {
  fields.clear();
  problem_.clear();
  std::string field;
  std::size_t bytes = 0;
  bool quoted = false;     // inside a quoted field
  bool wasQuoted = false;  // the current field was quoted and has been closed
  bool anything = false;   // the record has begun
  recordLine_ = nextLine_;
  const auto fail = [this](std::string problem) {
    problem_ = std::move(problem);
    return Result::Error;
  };
  for (;;) {
    const int next = stream_.get();
    if (next == std::char_traits<char>::eof()) {
      if (stream_.bad()) return fail("the table could not be read");
      if (quoted) return fail("a quoted field is not closed");
      if (!anything) return Result::End;
      fields.push_back(std::move(field));
      return Result::Record;
    }
    const char c = static_cast<char>(next);
    if (++bytes > kMaxCsvRecordBytes) {
      return fail("a record longer than " + std::to_string(kMaxCsvRecordBytes) + " bytes");
    }
    if (c == '\n') ++nextLine_;
    if (quoted) {
      if (c != '"') {
        field.push_back(c);
      } else if (stream_.peek() == '"') {
        stream_.get();
        field.push_back('"');
      } else {
        quoted = false;
        wasQuoted = true;
      }
      continue;
    }
    if (c == '\r' && stream_.peek() == '\n') continue;
    if (c == '\n') {
      if (!anything) {
        recordLine_ = nextLine_;  // a blank line
        continue;
      }
      fields.push_back(std::move(field));
      return Result::Record;
    }
    anything = true;
    if (c == ',') {
      fields.push_back(std::move(field));
      field.clear();
      wasQuoted = false;
    } else if (c == '"') {
      if (!field.empty() || wasQuoted) return fail("a quote inside an unquoted field");
      quoted = true;
    } else {
      if (wasQuoted) return fail("text after a closing quote");
      field.push_back(c);
    }
  }
}

std::string CsvField(std::string_view text) {
  const bool quote = text.find_first_of(",\"\r\n") != std::string_view::npos ||
                     (!text.empty() && (text.front() == ' ' || text.back() == ' '));
  if (!quote) return std::string(text);
  std::string field = "\"";
  for (char c : text) {
    if (c == '"') field += '"';
    field += c;
  }
  return field + "\"";
}

std::string CsvRecord(const std::vector<std::string>& fields) {
  std::string record;
  for (std::size_t i = 0; i < fields.size(); ++i) {
    if (i > 0) record += ',';
    record += CsvField(fields[i]);
  }
  return record + "\r\n";
}

}  // namespace gascalc
