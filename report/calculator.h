// The one calculator: a started schema root of its own holding a set of inputs. Everything
// derived from a calculation (a report, the conclusion's budget and required accuracy, a
// point of a sweep, a comparison column, a batch row) is computed on one: typed as the user
// types, calculated as "Расчет" calculates (or the part of the sequence a caller needs), read
// as the pages show it. A snapshot of its state (or of the window's root) lets a derived
// figure start from exactly the state the pages were calculated from, without building or
// typing anything again.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "inputs/input_set.h"
#include "sheets/schema_root.h"

namespace gascalc {

class EditField;

// The result pages a calculator reads.
enum class ResultPage { RelativeError, ErrorLimit };
// Row 6 of both result pages: the volume at standard conditions, which the verdict judges.
inline constexpr int kStandardVolumeRow = 6;

class Calculator {
 public:
  // A root of its own with the defaults, started; its failures are collected, not shown.
  Calculator();
  ~Calculator();
  Calculator(const Calculator&) = delete;
  Calculator& operator=(const Calculator&) = delete;

  SchemaRoot& root() { return *root_; }

  // Typing. Checked entries (as CheckInputSet passes them), each as if typed over the whole
  // text of its field, in order.
  void Apply(const std::vector<InputEntry>& entries);
  // One field, by its key, as the user types a text over the whole of it.
  void Type(std::string_view fieldKey, std::string_view text);
  // Back to the defaults, as built.
  void Reset();

  // Calculating. Each clears the failures of the calculation before.
  enum class Part {
    Whole,                // the sequence as "Расчет" runs it: one message at most
    ThroughRelativeError, // the input pages and the relative error page
    ErrorLimit,           // the error limit page, the rest of the sequence after those
    EdgeOnly,             // what the error limit page needs: see SchemaRoot::CalculateEdgeOnly
  };
  void Calculate(Part part = Part::Whole);
  // The failure messages of the last calculation (or of the snapshot restored since).
  const std::vector<std::string>& messages() const { return messages_; }
  bool failed() const { return !messages_.empty(); }

  // Snapshots: of this calculator's root, or of any root built alike (the window's).
  SchemaRoot::Snapshot Snapshot() const { return root_->TakeSnapshot(); }
  // A snapshot of this calculator's root kept in the calculator's own storage, which each
  // call reuses: valid until the next call.
  const SchemaRoot::Snapshot& Keep();
  void Restore(const SchemaRoot::Snapshot& snapshot);

  // Reading. The inputs as the fields and lists hold them (ReadInputSet), and a result row
  // as its page shows it.
  std::vector<InputEntry> Inputs() { return ReadInputSet(*root_); }
  EditField& Row(ResultPage page, int row);

 private:
  std::vector<std::string> messages_;
  std::unique_ptr<SchemaRoot> root_;
  SchemaRoot::Snapshot kept_;
};

}  // namespace gascalc
