#include "sheets/schema_root.h"

#include "catalogue/instrument_sheet.h"
#include "catalogue/method_selector.h"
#include "catalogue/text_resources.h"
#include "sheets/error_limit_sheet.h"
#include "sheets/flow_sheet.h"
#include "sheets/help_window_sheet.h"
#include "sheets/operating_conditions_sheet.h"
#include "sheets/pressure_sheet.h"
#include "sheets/relative_error_sheet.h"
#include "sheets/temperature_sheet.h"

namespace gascalc {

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
  calculateHub_.Output(0).Connect(pressureBox_.EventInput(1), gate);
  calculateHub_.Output(1).Connect(temperatureBox_.EventInput(1), gate);
  calculateHub_.Output(2).Connect(flowBox_.EventInput(1), gate);
  calculateHub_.Output(3).Connect(operatingConditionsBox_.EventInput(1), gate);
  calculateHub_.Output(kCalculateRelativeErrorStep).Connect(relativeErrorBox_.EventInput(0), gate);
  calculateHub_.Output(kCalculateErrorLimitStep).Connect(errorLimitBox_.EventInput(0), gate);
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
  errorLimit_ = std::make_unique<ErrorLimitSheet>(context_, errorLimitBox_);
  instruments_ = std::make_unique<InstrumentSheet>(context_, instrumentBox_);
  relativeError_ = std::make_unique<RelativeErrorSheet>(context_, relativeErrorBox_);
  methodSelector_ = std::make_unique<MethodSelector>(context_, methodSelectorBox_);

  keeper_.Seal();
  names_.KeepState();
  builtOrder_ = stacking_.order();
}

void SchemaRoot::Reset() {
  keeper_.Restore();
  names_.RestoreState();
  stacking_.Restore(builtOrder_);
  agreementWindow_->CloseRequest();  // both are hidden when built
  aboutWindow_->CloseRequest();
}

SchemaRoot::~SchemaRoot() {
  dispatch_.on = false;
  // The sheets go in the reverse of their creation order.
  methodSelector_.reset();
  relativeError_.reset();
  instruments_.reset();
  errorLimit_.reset();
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
  calculateHub_.Fire(TData{});
}

void SchemaRoot::CalculateThroughRelativeError() {
  for (int step = 0; step <= kCalculateRelativeErrorStep; ++step) {
    calculateHub_.Output(step).Fire(TData{});
  }
}

void SchemaRoot::CalculateErrorLimit() {
  for (int step = kCalculateRelativeErrorStep + 1; step < calculateHub_.outputCount(); ++step) {
    calculateHub_.Output(step).Fire(TData{});
  }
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
