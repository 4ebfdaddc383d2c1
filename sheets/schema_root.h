// The schema root: builds every sheet of the calculator inside its container, owns the named
// value table, the dispatch switch, the failure reporter, the Calculate hub and the routers
// of the tabs and the menu. It works without any window: the window and the command line
// drive it through the operations below, and so do the core tests.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "formula/formula_evaluator.h"
#include "schema/elements.h"
#include "schema/sheet.h"
#include "schema/sheet_container.h"
#include "values/edit_field.h"
#include "values/named_values.h"
#include "values/state_keeper.h"

namespace gascalc {

class OperatingConditionsSheet;
class TemperatureSheet;
class FlowSheet;
class HelpWindowSheet;
class PressureSheet;
class ErrorLimitSheet;
class InstrumentSheet;
class RelativeErrorSheet;
class MethodSelector;
class AssessmentSheet;

inline constexpr int kInputTabCount = 4;
inline constexpr int kResultTabCount = 3;
inline constexpr int kMenuItemCount = 6;
inline constexpr int kMenuAboutItem = 3;
inline constexpr int kMenuAgreementItem = 4;
inline constexpr int kMenuPlotItem = 5;
// The steps of the Calculate sequence: the operating conditions page's, then those that
// compute the two result pages (the other input pages' steps come before them).
inline constexpr int kCalculateConditionsStep = 3;
inline constexpr int kCalculateRelativeErrorStep = 4;
inline constexpr int kCalculateErrorLimitStep = 5;
// The last step: the conclusion page is told that both result pages are written.
inline constexpr int kCalculateAssessmentStep = 6;

// The failures of one Calculate as one message: the first as its formula element words it,
// then a line for each later one (a formula reading a failed result fails in turn).
std::string OneFailureMessage(const std::vector<std::string>& failures);

class SchemaRoot {
 public:
  // Builds everything with dispatch off; call Start() once the window (if any) is shown.
  SchemaRoot();
  ~SchemaRoot();
  SchemaRoot(const SchemaRoot&) = delete;
  SchemaRoot& operator=(const SchemaRoot&) = delete;

  void Start() { dispatch_.on = true; }
  // Puts every field, caption, list, result, stale mark, named value, the stacking order and
  // the help windows back as they were when the root was built, without building it again
  // (a batch calculates row after row from the defaults). Running, the reporter and the
  // views' hooks stay; the views are told of every change.
  void Reset();
  // What the root's fields, lists, captions, results, stale marks, formula elements and named
  // values hold at one moment, with the failure message of its last Calculate: everything a
  // calculation reads and the pages show. Restoring a snapshot (of this root or of another)
  // puts all of it back, the views told of every change, as Reset does with the defaults.
  struct Snapshot {
    StateKeeper::Snapshot elements;
    NamedValueTable::Snapshot names;
    std::string lastFailure;
  };
  Snapshot TakeSnapshot() const;
  // The same into a snapshot taken before, reusing its storage.
  void TakeSnapshot(Snapshot& into) const;
  void RestoreSnapshot(const Snapshot& snapshot);
  // Closing: the help windows get their close request (they hide), then dispatch goes off.
  void Close();
  bool running() const { return dispatch_.on; }

  // What the window's controls fire.
  // A click on "Расчет". Its failures reach the reporter as one message: the first failure's
  // caption and lines, then one line for each failure after it (a formula reading a failed
  // result fails in turn), so that one press shows at most one box.
  void Calculate();
  // The same sequence in its two parts, for those that need only the relative error page
  // (the points of a sweep) or the error limit page after it: the input pages and the
  // relative error page, then the error limit page.
  void CalculateThroughRelativeError();
  void CalculateErrorLimit();
  // Of the sequence, only what the error limit page reads and computes: the operating
  // conditions sheet, which publishes the ambient ranges, then the error limit page. What the
  // input fields hold is published as they are typed, so this gives the error limit page of
  // the whole sequence, in a fraction of its time.
  void CalculateEdgeOnly();
  // Those who follow the results shown: told after each Calculate.
  Followers calculated;
  void SelectInputTab(int index);   // the user selected another input tab
  void SelectResultTab(int index);  // the user selected another result tab
  void ChooseMenuItem(int index);   // the user chose a menu item without a submenu

  // Where formula failures go (the window shows a box, tests record, the command line prints).
  void SetReporter(MessageReporter reporter) { reporter_ = std::move(reporter); }
  const MessageReporter& reporter() const { return reporter_; }
  // The failure message of the last Calculate sequence (its first failure and the ones after
  // it, as reported), or "" when every formula succeeded.
  const std::string& lastFailure() const { return lastFailure_; }
  // Called when the menu item "График" is chosen: the window shows the plot window (the plot
  // is drawn by sweeps on roots of their own; this root only passes the choice on).
  std::function<void()> onPlotChosen;

  NamedValueTable& names() { return names_; }
  StackingOrder& stacking() { return stacking_; }
  DispatchSwitch& dispatch() { return dispatch_; }

  OperatingConditionsSheet& operatingConditions() { return *operatingConditions_; }
  TemperatureSheet& temperature() { return *temperature_; }
  FlowSheet& flow() { return *flow_; }
  HelpWindowSheet& agreementWindow() { return *agreementWindow_; }
  HelpWindowSheet& aboutWindow() { return *aboutWindow_; }
  PressureSheet& pressure() { return *pressure_; }
  ErrorLimitSheet& errorLimit() { return *errorLimit_; }
  InstrumentSheet& instruments() { return *instruments_; }
  RelativeErrorSheet& relativeError() { return *relativeError_; }
  MethodSelector& methodSelector() { return *methodSelector_; }
  AssessmentSheet& assessment() { return *assessment_; }

  // The formula element whose result row 1..7 of a result page shows (before its rounding):
  // rows 1..6 of the relative error page come from the channel sheets that publish them.
  FormulaEvaluator& relativeErrorFormula(int row);
  // What a report is for: the object and its metering unit, free texts on no sheet that an
  // input set carries and the report's title block shows; empty when built.
  EditField& reportObject() { return *reportObject_; }
  EditField& reportUnit() { return *reportUnit_; }
  FormulaEvaluator& errorLimitFormula(int row);

  // The Calculate sequence and the routers, exposed so that tests can watch the wiring.
  Hub& calculateHub() { return calculateHub_; }
  IndexRouter& inputTabRouter() { return inputTabRouter_; }
  IndexRouter& resultTabRouter() { return resultTabRouter_; }
  IndexRouter& menuRouter() { return menuRouter_; }

 private:
  // What the stateful elements held when built (they join it themselves, see StateKeeper).
  StateKeeper keeper_;
  std::vector<Control*> builtOrder_;
  // Members in the creation order of the main window; destroyed in reverse.
  DispatchSwitch dispatch_;
  NamedValueTable names_;
  MessageReporter reporter_;
  std::string lastFailure_;
  StackingOrder stacking_;
  SheetContext context_{names_, dispatch_, &reporter_, stacking_};

  SheetContainer operatingConditionsBox_{dispatch_};
  IndexRouter inputTabRouter_{kInputTabCount};
  Hub calculateHub_{kCalculateAssessmentStep + 1};
  SheetContainer temperatureBox_{dispatch_};
  SheetContainer flowBox_{dispatch_};
  SheetContainer agreementBox_{dispatch_};
  SheetContainer aboutBox_{dispatch_};
  IndexRouter menuRouter_{kMenuItemCount};
  SheetContainer pressureBox_{dispatch_};
  IndexRouter resultTabRouter_{kResultTabCount};
  SheetContainer assessmentBox_{dispatch_};
  SheetContainer errorLimitBox_{dispatch_};
  SheetContainer instrumentBox_{dispatch_};
  SheetContainer relativeErrorBox_{dispatch_};
  SheetContainer methodSelectorBox_{dispatch_};

  std::unique_ptr<OperatingConditionsSheet> operatingConditions_;
  std::unique_ptr<TemperatureSheet> temperature_;
  std::unique_ptr<FlowSheet> flow_;
  std::unique_ptr<HelpWindowSheet> agreementWindow_;
  std::unique_ptr<HelpWindowSheet> aboutWindow_;
  std::unique_ptr<PressureSheet> pressure_;
  std::unique_ptr<AssessmentSheet> assessment_;
  std::unique_ptr<ErrorLimitSheet> errorLimit_;
  std::unique_ptr<InstrumentSheet> instruments_;
  std::unique_ptr<RelativeErrorSheet> relativeError_;
  std::unique_ptr<MethodSelector> methodSelector_;
  std::unique_ptr<EditField> reportObject_;
  std::unique_ptr<EditField> reportUnit_;
};

}  // namespace gascalc
