// What one calculation shows, as data: the inputs as their fields hold them, the chosen list
// items, the meter error caption, both result pages row by row (each marked current or not)
// and the failure messages. Every rendering (text, JSON, HTML, and the printed page above
// this layer) is made from this and nothing else.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "report/assessment.h"
#include "report/gas_properties.h"
#include "report/plausibility.h"
#include "values/message_text.h"

namespace gascalc {

class SchemaRoot;

// How a result row was obtained, read from the formula element that computed it: its text
// in ordinary notation with the arguments named, the same with the values the last
// calculation read in their place, and the result before rounding. Numbers with a decimal
// point.
struct ReportWorking {
  std::string formula;  // "δ = √(x1² + …)"
  // Empty when the row is not of this calculation; `message` then says why.
  std::string substituted;  // "√(1² + (0.05·400/300)²)"
  std::optional<double> unrounded;
  std::string message;  // the formula's failure on one line, or kNotRecalculated
};

struct ReportRow {
  std::string caption;
  std::string value;
  // False when this calculation did not write the row (a formula before it failed) or wrote it
  // from such a value: the value is an older one.
  bool current = true;
  ReportWorking working;
};

// One input as the window shows it: the field's text or the chosen item's.
struct ReportInput {
  std::string key;      // the input set's key
  std::string group;    // the page or box it stands on
  std::string caption;  // its label there
  std::string unit;     // "" for a list or a plain factor
  std::string text;
};

inline constexpr const char* kChoicesGroup = "Приборы и метод расчета";
inline constexpr const char* kReportTitle = "Расчет погрешностей узла учета газа";
// What a row that this calculation did not write is marked with (the window's tooltip too).
inline constexpr const char* kNotRecalculated = "не пересчитано: ошибка вычисления";

struct Report {
  std::string source;       // the input set's name as given ("<stdin>" for standard input)
  std::string createdAt;    // local date and time, "YYYY-MM-DD HH:MM"
  std::string object;       // report.object: the object the report is for, or empty
  std::string unit;         // report.unit: its metering unit, or empty
  std::string performedBy;  // the name on the line "Расчет выполнил", or empty
  std::vector<ReportInput> inputs;  // the four pages' fields in order, then the lists
  std::string meterErrorCaption;
  std::string relativeTitle;
  std::vector<ReportRow> relative;
  std::string limitTitle;
  std::vector<ReportRow> limit;
  std::vector<std::string> messages;
  // The conclusion page: the verdict against the permitted error, the budget, the required
  // accuracy, derived by calculating the inputs again.
  Assessment assessment;
  std::vector<Warning> warnings;  // the plausibility checks' findings on the inputs
  // The compressibility by both methods at the unit's points, the flows at standard conditions.
  GasProperties gas;

  // A formula failed: some rows are not of this calculation.
  bool incomplete() const { return !messages.empty(); }
};

// Reads what the calculator shows after its calculation, and assesses it there (the calculator
// is left as it was).
Report CollectReport(const std::string& source, Calculator& calculator,
                     AssessmentScope scope = AssessmentScope::Whole);
// Reads what the window's root shows after its last Calculate, which reported `messages`, and
// assesses a snapshot of it on a calculator of its own.
Report CollectReport(const std::string& source, SchemaRoot& shown,
                     std::vector<std::string> messages,
                     AssessmentScope scope = AssessmentScope::Whole);

// The two result pages as `root` shows them after its last calculation, each row with its
// working: the titles and rows of `report` (the rest of it is left alone).
void ReadResultPages(SchemaRoot& root, Report& report);

// The working of both result pages as the window's "Ход расчета" lists it: each page's title,
// then its rows' working lines numbered, a blank line between the pages.
std::string WorkingText(const Report& report);

// A share or a margin for the eye, with one decimal ("55.1", "-0.3"); the figures themselves
// stay unrounded.
std::string OneDecimal(double value);

// One line of the working of a row: "δ = FORMULA = SUBSTITUTED = 1.0022 → 1.00 %", or for
// a row not of this calculation "δ = FORMULA: MESSAGE".
std::string WorkingLine(const ReportRow& row);

// `working`: each page's rows followed by their working (`--working`).
std::string RenderText(const Report& report, bool working = false);
std::string RenderJson(const Report& report);

// Several input sets, each calculated or refused, in order.
struct ReportOrRefusal {
  std::string source;
  const Report* report = nullptr;    // null when the set was refused
  std::vector<std::string> refusal;  // then: its problems
};
// A JSON array written an element at a time, each as soon as it is done, so that memory does
// not grow with the number of sets: each element the report with its "source" first, or
// {"source", "refused"}. The elements in order, the first with `first`, then
// kJsonArrayEnd, are the array.
std::string RenderJsonArrayElement(const ReportOrRefusal& entry, bool first);
inline constexpr const char* kJsonArrayEnd = "\n]\n";
std::string RenderHtml(const Report& report);
// A text as HTML shows it: &, <, >, " and ' written as entities.
std::string HtmlEscaped(std::string_view text);

}  // namespace gascalc
