// The report as a printed document says it, section by section: what the A4 page (print/)
// and the browser page (HTML) both show, so that the two can never list different things.
// Numbers and dates in the forms of a Russian technical document: a decimal comma
// ("1,25 %"), dates as "13.12.2026 16:51".
#pragma once

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "report/conclusion.h"
#include "report/report.h"

namespace gascalc {

struct PrintedRow {
  std::string caption;
  std::string value;  // a stale result: kNotRecalculated instead of its older value
  std::string unit;   // "%" for a shown result, the input's unit, or empty
  bool current = true;
};

struct PrintedSection {
  std::string title;
  std::vector<PrintedRow> rows;
  bool results = false;  // a result page (its values stand out), not inputs
};

// The working of one result page: one line a row, in the row order.
struct PrintedWorking {
  std::string title;
  std::vector<std::string> lines;
};

struct PrintedReport {
  std::string title;
  // label, text: object, metering unit, method, date, program, file
  std::vector<std::pair<std::string, std::string>> facts;
  std::string date;                      // "13.12.2026 16:51", for the page footer
  std::string incompleteMark;            // empty when every row is current
  std::vector<PrintedSection> sections;  // choices, the four pages, both result pages
  Conclusion conclusion;                 // after the result pages
  std::string messagesTitle;
  std::vector<std::string> messages;    // each on one line
  std::vector<std::string> warnings;    // the plausibility checks' sentences, under kWarningsTitle
  std::string workingTitle;             // "Расчет": how each result was obtained
  std::vector<PrintedWorking> working;  // both result pages
  std::vector<std::string> signatures;  // who signs, one line each at the end
  std::vector<std::string> signatureNames;  // the name on each line, or empty
};

// The normative document the calculation follows, named in the title block.
inline constexpr const char* kMethodDocument = "ПР 50.2.019-2006";

// "1.25" as a Russian document writes it, "1,25": every point between two digits.
std::string DecimalComma(std::string text);
// "2026-12-13 16:51" as "13.12.2026 16:51"; another text as it is.
std::string DocumentDate(const std::string& createdAt);
// The file name of a path without its folders ("/home/a/set.gascalc" → "set.gascalc").
std::string FileNameOnly(const std::string& path);

inline constexpr const char* kSignatureName = "фамилия, инициалы";
inline constexpr const char* kSignatureSign = "подпись";
inline constexpr const char* kSignatureDate = "дата";

PrintedReport LayOutReport(const Report& report);

}  // namespace gascalc
