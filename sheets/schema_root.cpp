#include "sheets/schema_root.h"

#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "catalogue/instrument_sheet.h"
#include "catalogue/method_selector.h"
#include "catalogue/text_resources.h"
#include "sheets/assessment_sheet.h"
#include "sheets/error_limit_sheet.h"
#include "sheets/flow_sheet.h"
#include "sheets/help_window_sheet.h"
#include "sheets/operating_conditions_sheet.h"
#include "sheets/pressure_sheet.h"
#include "sheets/relative_error_sheet.h"
#include "sheets/temperature_sheet.h"

namespace gascalc {
namespace {

// A failure after the first, on one line: where it stands and what it read (its message's
// third line), then its position ("...: строка 1 = 0 % (ошибка в позиции 4)").
std::string LaterFailureLine(const std::string& message) {
  const std::size_t second = message.find("\r\n");
  const std::size_t third = second == std::string::npos ? second : message.find("\r\n", second + 2);
  if (third == std::string::npos) return message;
  const std::string positionLine = message.substr(second + 2, third - second - 2);
  const std::string position = positionLine.substr(positionLine.rfind(' ') + 1);
  return message.substr(third + 2) + " (ошибка в позиции " + position + ")";
}

}  // namespace

std::string OneFailureMessage(const std::vector<std::string>& failures) {
  std::string text = failures.empty() ? std::string() : failures.front();
  for (std::size_t i = 1; i < failures.size(); ++i) {
    text += "\r\nНе вычислено также: " + LaterFailureLine(failures[i]);
  }
  return text;
}

FormulaEvaluator& SchemaRoot::relativeErrorFormula(int row) {
  switch (row) {
    case 1:
      return pressure_->calculation().componentFormula();
    case 2:
      return pressure_->calculation().combinedFormula();
    case 3:
      return temperature_->calculation().componentFormula();
    case 4:
      return temperature_->calculation().combinedFormula();
    case 5:
      return flow_->calculation().componentFormula();
    case 6:
      return flow_->calculation().combinedFormula();
    case 7:
      return relativeError_->energyContent();
    default:
      throw std::out_of_range("no relative error row " + std::to_string(row));
  }
}

FormulaEvaluator& SchemaRoot::errorLimitFormula(int row) {
  return errorLimit_->rowFormula(row);
}

SchemaRoot::SchemaRoot() {
  dispatch_.on = false;  // nothing fires or pulls while the schema is being built
  const DispatchSwitch* gate = &dispatch_;
  const StateKeeper::Building building(keeper_);

  // Links of the main window: the tabs raise a sheet of their stack, the Calculate hub runs
  // the sheets in an order where each reads what the earlier ones have just published, and
  // the menu shows the help windows and passes the plot window's item on.
  inputTabRouter_.Output(0).Connect(pressureBox_.EventInput(0), gate);
  inputTabRouter_.Output(1).Connect(temperatureBox_.EventInput(0), gate);
  inputTabRouter_.Output(2).Connect(flowBox_.EventInput(0), gate);
  inputTabRouter_.Output(3).Connect(operatingConditionsBox_.EventInput(0), gate);
  resultTabRouter_.Output(0).Connect(relativeErrorBox_.EventInput(1), gate);
  resultTabRouter_.Output(1).Connect(errorLimitBox_.EventInput(1), gate);
  resultTabRouter_.Output(2).Connect(assessmentBox_.EventInput(1), gate);
  calculateHub_.Output(0).Connect(pressureBox_.EventInput(1), gate);
  calculateHub_.Output(1).Connect(temperatureBox_.EventInput(1), gate);
  calculateHub_.Output(2).Connect(flowBox_.EventInput(1), gate);
  calculateHub_.Output(kCalculateConditionsStep)
      .Connect(operatingConditionsBox_.EventInput(1), gate);
  calculateHub_.Output(kCalculateRelativeErrorStep).Connect(relativeErrorBox_.EventInput(0), gate);
  calculateHub_.Output(kCalculateErrorLimitStep).Connect(errorLimitBox_.EventInput(0), gate);
  calculateHub_.Output(kCalculateAssessmentStep).Connect(assessmentBox_.EventInput(0), gate);
  menuRouter_.Output(kMenuAboutItem).Connect(aboutBox_.EventInput(0), gate);
  menuRouter_.Output(kMenuAgreementItem).Connect(agreementBox_.EventInput(0), gate);
  menuRouter_.Output(kMenuPlotItem)
      .Connect(
          [this](TData&) {
            if (onPlotChosen) onPlotChosen();
          },
          gate);

  // The sheets, in their creation order; each new box goes on top of the stacking order.
  operatingConditions_ =
      std::make_unique<OperatingConditionsSheet>(context_, operatingConditionsBox_);
  temperature_ = std::make_unique<TemperatureSheet>(context_, temperatureBox_);
  flow_ = std::make_unique<FlowSheet>(context_, flowBox_);
  agreementWindow_ = std::make_unique<HelpWindowSheet>(
      agreementBox_, "Помощь", Rect{35, 105, 502, 382}, LoadTextResource("LicenceText"));
  aboutWindow_ = std::make_unique<HelpWindowSheet>(aboutBox_, "Помощь", Rect{35, 105, 436, 343},
                                                   LoadTextResource("AboutText"));
  pressure_ = std::make_unique<PressureSheet>(context_, pressureBox_);
  // Below the other two result pages: the relative error page lies on top at start.
  assessment_ = std::make_unique<AssessmentSheet>(context_, assessmentBox_);
  errorLimit_ = std::make_unique<ErrorLimitSheet>(context_, errorLimitBox_);
  instruments_ = std::make_unique<InstrumentSheet>(context_, instrumentBox_);
  relativeError_ = std::make_unique<RelativeErrorSheet>(context_, relativeErrorBox_);
  methodSelector_ = std::make_unique<MethodSelector>(context_, methodSelectorBox_);
  reportObject_ = std::make_unique<EditField>("", FieldMode::Text);
  reportUnit_ = std::make_unique<EditField>("", FieldMode::Text);

  keeper_.Seal();
  names_.KeepState();
  builtOrder_ = stacking_.order();
}

void SchemaRoot::Reset() {
  keeper_.Restore();
  lastFailure_.clear();
  names_.RestoreState();
  stacking_.Restore(builtOrder_);
  agreementWindow_->CloseRequest();  // both are hidden when built
  aboutWindow_->CloseRequest();
}

SchemaRoot::Snapshot SchemaRoot::TakeSnapshot() const {
  return {keeper_.Take(), names_.Take(), lastFailure_};
}

void SchemaRoot::TakeSnapshot(Snapshot& into) const {
  keeper_.TakeInto(into.elements);
  names_.TakeInto(into.names);
  into.lastFailure = lastFailure_;
}

void SchemaRoot::RestoreSnapshot(const Snapshot& snapshot) {
  keeper_.Restore(snapshot.elements);
  names_.Restore(snapshot.names);
  lastFailure_ = snapshot.lastFailure;
}

SchemaRoot::~SchemaRoot() {
  dispatch_.on = false;
  // The sheets go in the reverse of their creation order.
  methodSelector_.reset();
  relativeError_.reset();
  instruments_.reset();
  errorLimit_.reset();
  assessment_.reset();
  pressure_.reset();
  aboutWindow_.reset();
  agreementWindow_.reset();
  flow_.reset();
  temperature_.reset();
  operatingConditions_.reset();
}

void SchemaRoot::Close() {
  agreementWindow_->CloseRequest();
  aboutWindow_->CloseRequest();
  dispatch_.on = false;
}

// The hub's and routers' links pass through the dispatch switch: nothing fires while it is off.
void SchemaRoot::Calculate() {
  struct Failure {
    std::string caption;
    std::string text;
  };
  std::vector<Failure> failures;
  // The formula elements hold the address of reporter_: what it holds is swapped.
  MessageReporter shown =
      std::exchange(reporter_, [&failures](const std::string& caption, const std::string& text) {
        failures.push_back({caption, text});
      });
  calculateHub_.Fire(TData{});
  reporter_ = std::move(shown);
  std::vector<std::string> texts;
  for (const Failure& failure : failures) texts.push_back(failure.text);
  lastFailure_ = OneFailureMessage(texts);
  if (!failures.empty() && reporter_) reporter_(failures.front().caption, lastFailure_);
  calculated.Notify();
}

void SchemaRoot::CalculateThroughRelativeError() {
  for (int step = 0; step <= kCalculateRelativeErrorStep; ++step) {
    calculateHub_.Output(step).Fire(TData{});
  }
}

void SchemaRoot::CalculateErrorLimit() {
  for (int step = kCalculateRelativeErrorStep + 1; step <= kCalculateErrorLimitStep; ++step) {
    calculateHub_.Output(step).Fire(TData{});
  }
}

void SchemaRoot::CalculateEdgeOnly() {
  calculateHub_.Output(kCalculateConditionsStep).Fire(TData{});
  CalculateErrorLimit();
}

void SchemaRoot::SelectInputTab(int index) {
  inputTabRouter_.Route(TData::Int(index));
}

void SchemaRoot::SelectResultTab(int index) {
  resultTabRouter_.Route(TData::Int(index));
}

void SchemaRoot::ChooseMenuItem(int index) {
  menuRouter_.Route(TData::Int(index));
}

}  // namespace gascalc
