// The report as a printed document says it, section by section: what the A4 page (print/)
// and the browser page (HTML) both show, so that the two can never list different things.
#pragma once

#include <optional>
#include <string>
#include <utility>
#include <vector>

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

// One group's shares of the two judged errors, drawn as bars (a missing budget: no share).
struct PrintedShare {
  std::string caption;
  std::optional<double> working;
  std::optional<double> edge;
};

// The conclusion page: the limit and the verdicts as rows, the budget as a table of bars, the
// required accuracy one line an input, and why something is not determined.
struct PrintedConclusion {
  std::string title;
  std::vector<PrintedRow> rows;
  std::string budgetTitle;
  std::string workingColumn;
  std::string edgeColumn;
  std::vector<PrintedShare> budget;  // empty when neither error has one
  std::string requiredTitle;
  std::vector<std::string> required;
  std::vector<std::string> notes;
};

struct PrintedReport {
  std::string title;
  std::vector<std::pair<std::string, std::string>> facts;  // label, text: date, program, file
  std::string incompleteMark;                              // empty when every row is current
  std::vector<PrintedSection> sections;  // choices, the four pages, both result pages
  PrintedConclusion conclusion;          // after the result pages
  std::string messagesTitle;
  std::vector<std::string> messages;    // each on one line
  std::vector<std::string> warnings;    // the plausibility checks' sentences, under kWarningsTitle
  std::vector<std::string> signatures;  // who signs, one line each at the end
};

inline constexpr const char* kSignatureName = "фамилия, инициалы";
inline constexpr const char* kSignatureSign = "подпись";
inline constexpr const char* kSignatureDate = "дата";

PrintedReport LayOutReport(const Report& report);

}  // namespace gascalc
