// What the conclusion says, built once from an assessment: the limit and the verdicts as rows,
// the closing sentence, the budget's shares, the required accuracy one line an input, and why
// something is not determined. The conclusion page draws it with the window's decimal points;
// the printed report and its HTML page draw it as a Russian document writes numbers.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "report/assessment.h"

namespace gascalc {

struct ConclusionRow {
  std::string caption;
  std::string value;
  std::string unit;
  std::optional<bool> passes;  // a verdict's answer (none: not determined, or the limit)
  bool limit = false;          // the permitted error itself: the page shows it in its field
  bool overall = false;        // the unit's answer, which stands out
};

// One group's shares of the two judged errors, drawn as bars (a missing budget: no share).
struct ConclusionShare {
  std::string caption;
  std::optional<double> working;
  std::optional<double> edge;
};

struct Conclusion {
  std::string title;
  std::vector<ConclusionRow> rows;  // the limit, both verdicts, the overall answer
  std::string sentence;             // the verdict in words, closing the rows
  std::string budgetTitle;
  std::string workingColumn;
  std::string edgeColumn;
  std::vector<ConclusionShare> budget;  // empty when neither error has one
  std::string requiredTitle;
  std::vector<std::string> required;
  std::vector<std::string> notes;
};

// How numbers are written: as the window shows them ("1.25") or as a document does ("1,25").
enum class NumberForm { Window, Document };

Conclusion Conclude(const Assessment& assessment, NumberForm form);

}  // namespace gascalc
