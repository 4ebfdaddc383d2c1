#include "inputs/csv_table.h"

#include <exception>

namespace gascalc {

CsvReader::Result CsvReader::Next(std::vector<std::string>& fields) {
  fields.clear();
  return Read(&fields, nullptr);
}

CsvReader::Result CsvReader::NextText(std::string& text) {
  text.clear();
  return Read(nullptr, &text);
}

void CsvReader::SkipByteOrderMark(std::string& field) {
  constexpr std::string_view kMark = "\xEF\xBB\xBF";
  std::size_t matched = 0;
  while (matched < kMark.size() && stream_.peek() == static_cast<unsigned char>(kMark[matched])) {
    stream_.get();
    ++matched;
  }
  // Only part of a mark: those bytes are the field's own.
  if (matched < kMark.size()) field = std::string(kMark.substr(0, matched));
}

// Reads one record: split into `fields`, or its bytes into `text`.
CsvReader::Result CsvReader::Read(std::vector<std::string>* fields, std::string* text) {
  using Traits = std::char_traits<char>;
  problem_.clear();
  readFailed_ = false;
  const auto fail = [this](std::string problem) {
    problem_ = std::move(problem);
    return Result::Error;
  };
  std::string field;
  std::size_t bytes = 0;
  bool quoted = false;     // inside a quoted field
  bool wasQuoted = false;  // the current field was quoted and has been closed
  bool anything = false;   // the record has begun
  recordLine_ = nextLine_;
  try {
    if (!started_) {
      started_ = true;
      // A byte-order mark, as spreadsheets write before the first field (quoted or not).
      SkipByteOrderMark(field);
      anything = !field.empty();
      if (text != nullptr) *text = field;
    }
    for (;;) {
      const int next = stream_.get();
      if (next == Traits::eof()) {
        if (stream_.bad()) {
          readFailed_ = true;
          return fail("the table could not be read");
        }
        if (quoted && fields != nullptr) return fail("a quoted field is not closed");
        if (!anything) return Result::End;
        if (fields != nullptr) fields->push_back(std::move(field));
        return Result::Record;
      }
      const char c = static_cast<char>(next);
      if (++bytes > kMaxCsvRecordBytes) {
        return fail("a record longer than " + std::to_string(kMaxCsvRecordBytes) + " bytes");
      }
      if (c == '\n') ++nextLine_;
      if (text != nullptr) {
        // Unsplit: only where the record ends matters; a doubled quote toggles twice.
        if (c == '"') quoted = !quoted;
        if (!quoted && (c == '\n' || (c == '\r' && stream_.peek() == '\n'))) {
          if (c == '\r') continue;
          if (!anything) {
            recordLine_ = nextLine_;
            bytes = 0;
            continue;
          }
          return Result::Record;
        }
        anything = true;
        text->push_back(c);
        continue;
      }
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
          // A blank line: skipped, and no part of the next record or its length.
          recordLine_ = nextLine_;
          bytes = 0;
          continue;
        }
        fields->push_back(std::move(field));
        return Result::Record;
      }
      anything = true;
      if (c == separator_) {
        fields->push_back(std::move(field));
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
  } catch (const std::exception& error) {
    // A stream that throws on a failed read says why (a folder, a closed descriptor).
    readFailed_ = true;
    return fail(error.what());
  }
}

std::string CsvField(std::string_view text, char separator) {
  const bool quote = text.find_first_of("\"\r\n") != std::string_view::npos ||
                     text.find(separator) != std::string_view::npos ||
                     (!text.empty() && (text.front() == ' ' || text.back() == ' '));
  if (!quote) return std::string(text);
  std::string field = "\"";
  for (char c : text) {
    if (c == '"') field += '"';
    field += c;
  }
  return field + "\"";
}

std::string CsvRecord(const std::vector<std::string>& fields, char separator) {
  std::string record;
  for (std::size_t i = 0; i < fields.size(); ++i) {
    if (i > 0) record += separator;
    record += CsvField(fields[i], separator);
  }
  return record + "\r\n";
}

}  // namespace gascalc
