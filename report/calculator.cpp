/*
 * Wraps one SchemaRoot so that inputs are typed, a chosen part of the calculation sequence is run
 * and result rows are read on it, with failures gathered into messages_ instead of shown.
 * Calculate, Restore and Reset clear messages_ first, so it holds only the last calculation's or
 * the restored snapshot's failures.
 */
#include "report/calculator.h"

#include "inputs/input_keys.h"
#include "sheets/error_limit_sheet.h"
#include "sheets/relative_error_sheet.h"
#include "values/edit_field.h"

namespace gascalc {

Calculator::Calculator() : root_(std::make_unique<SchemaRoot>()) {
  // The reporter is set before Start so that anything reported while starting is collected too;
  // messages_ is declared before root_, so it outlives the root that calls this lambda.
  root_->SetReporter(
      [this](const std::string&, const std::string& text) { messages_.push_back(text); });
  root_->Start();
}

Calculator::~Calculator() = default;

void Calculator::Apply(const std::vector<InputEntry>& entries) {
  ApplyInputSet(entries, *root_);
}

void Calculator::Type(std::string_view fieldKey, std::string_view text) {
  FindFieldKey(fieldKey)->field(*root_).UserEdit(std::string(text), static_cast<int>(text.size()));
}

void Calculator::Reset() {
  root_->Reset();
  messages_.clear();
}

void Calculator::Calculate(Part part) {
  messages_.clear();
  switch (part) {
    case Part::Whole:
      root_->Calculate();
      break;
    case Part::ThroughRelativeError:
      root_->CalculateThroughRelativeError();
      break;
    case Part::ErrorLimit:
      root_->CalculateErrorLimit();
      break;
    case Part::EdgeOnly:
      root_->CalculateEdgeOnly();
      break;
  }
}

const SchemaRoot::Snapshot& Calculator::Keep() {
  root_->TakeSnapshot(kept_);
  return kept_;
}

void Calculator::Restore(const SchemaRoot::Snapshot& snapshot) {
  root_->RestoreSnapshot(snapshot);
  messages_.clear();
  // A snapshot carries its own last failure, so failed() answers as that snapshot's calculation
  // did.
  if (!snapshot.lastFailure.empty()) messages_.push_back(snapshot.lastFailure);
}

EditField& Calculator::Row(ResultPage page, int row) {
  return page == ResultPage::RelativeError ? root_->relativeError().row(row)
                                           : root_->errorLimit().row(row);
}

}  // namespace gascalc
