// Resetting a schema root puts it back as a freshly built one: after any session, the reset
// root shows and holds what a new root does, and behaves as one from then on (a failing
// calculation leaves the texts a new root would leave, not the session's).
#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "formula/formula_evaluator.h"
#include "inputs/input_set.h"
#include "schema/choice.h"
#include "sheets/flow_sheet.h"
#include "sheets/help_window_sheet.h"
#include "sheets/names.h"
#include "sheets/pressure_sheet.h"
#include "sheets/schema_root.h"
#include "testing/session_driver.h"
#include "values/arithmetic.h"
#include "values/conversions.h"
#include "values/edit_field.h"
#include "values/label.h"
#include "values/state_keeper.h"

namespace gascalc::testing {
namespace {

// Everything a user or a sheet can see of a root, in the stacking order of its sheets.
std::vector<std::string> State(SchemaRoot& root) {
  std::vector<std::string> state;
  for (const Control* box : root.stacking().order()) {
    state.push_back("sheet " + box->text);
    std::vector<const Control*> pending = {box};
    while (!pending.empty()) {
      const Control* control = pending.back();
      pending.pop_back();
      if (control->field != nullptr) {
        state.push_back(control->text + " field '" + control->field->text() + "' caret " +
                        std::to_string(control->field->caret()) +
                        (control->field->stale() ? " stale" : ""));
      }
      if (control->label != nullptr) state.push_back("label " + control->label->caption());
      if (control->choice != nullptr && control->option == 0) {
        state.push_back("choice " + std::to_string(control->choice->selected()) + " of " +
                        std::to_string(control->choice->items().size()));
      }
      for (const auto& child : control->children) pending.push_back(child.get());
    }
  }
  for (const NameEntry& entry : kNames) {
    const TData* cell = root.names().Find(entry.text);
    state.push_back(std::string(entry.text) + " = " +
                    (cell == nullptr ? "<none>"
                                     : std::to_string(static_cast<int>(cell->kind)) + " " +
                                           ValueToText(*cell)) +
                    (root.names().StaleFlag(entry.text) ? " stale" : ""));
  }
  state.push_back("names " + std::to_string(root.names().size()));
  state.push_back(std::string("about ") + (root.aboutWindow().visible() ? "shown" : "hidden"));
  state.push_back(std::string("agreement ") +
                  (root.agreementWindow().visible() ? "shown" : "hidden"));
  return state;
}

// Applies an input set to a root, calculates, and gives the state and the messages.
std::vector<std::string> CalculateWith(SchemaRoot& root, const std::string& text) {
  std::vector<std::string> messages;
  root.SetReporter(
      [&messages](const std::string&, const std::string& message) { messages.push_back(message); });
  const ParsedInputSet set = ParseInputSet(text);
  EXPECT_TRUE(set.problems.empty()) << text;
  EXPECT_TRUE(CheckInputSet(set.entries, root).empty()) << text;
  ApplyInputSet(set.entries, root);
  root.Calculate();
  std::vector<std::string> state = State(root);
  state.insert(state.end(), messages.begin(), messages.end());
  root.SetReporter(nullptr);
  return state;
}

// What follows a reset: a calculation that fails part-way (its unwritten rows keep the texts
// they had, so any text left over from before the reset would show), a good one, then keys
// that a field undoes back to its last complete text.
const char* const kAfterReset[] = {
    "pressure.gas_pressure = 0\nconditions.flow_min = 0\n",
    "",
    "flow.design_flow = 31\ntemperature.gas_temperature = -12.5\n",
};

class SchemaRootReset : public ::testing::TestWithParam<unsigned> {};

TEST_P(SchemaRootReset, AfterAnySessionEqualsANewRoot) {
  session::SeededSource source(GetParam());
  session::SessionDriver driver(source);
  ASSERT_TRUE(driver.Run(400)) << driver.Report();
  SchemaRoot& used = driver.root();
  used.ChooseMenuItem(kMenuAboutItem);
  used.Reset();

  SchemaRoot fresh;
  fresh.Start();
  ASSERT_EQ(State(used), State(fresh));
  for (const char* text : kAfterReset) {
    SCOPED_TRACE(text);
    ASSERT_EQ(CalculateWith(used, text), CalculateWith(fresh, text));
  }
  for (SchemaRoot* root : {&used, &fresh}) {
    root->Reset();
    root->pressure().accuracyClass().UserEdit("0.2x", 4);  // undone to the last complete text
    root->flow().designFlow().UserEdit("-", 1);            // an accepted prefix
  }
  EXPECT_EQ(State(used), State(fresh));
  EXPECT_EQ(CalculateWith(used, ""), CalculateWith(fresh, ""));
}

INSTANTIATE_TEST_SUITE_P(Seeds, SchemaRootReset, ::testing::Values(1U, 2U, 3U, 4U, 5U, 6U));

// What a snapshot carries: everything of State but the stacking order and the help windows,
// which belong to the window, not to a calculation.
std::vector<std::string> WithoutWindowState(std::vector<std::string> state) {
  std::erase_if(state, [](const std::string& line) {
    return line.starts_with("sheet ") || line.starts_with("about ") ||
           line.starts_with("agreement ");
  });
  std::sort(state.begin(), state.end());
  return state;
}

std::vector<std::string> Calculated(SchemaRoot& root) {
  return WithoutWindowState(State(root));
}

// A snapshot of a root after any session, restored into a new root (and into the same root
// after more edits), gives what the session's root held, and both calculate alike from there.
TEST_P(SchemaRootReset, ASnapshotCarriesTheStateIntoAnotherRoot) {
  session::SeededSource source(GetParam());
  session::SessionDriver driver(source);
  ASSERT_TRUE(driver.Run(400)) << driver.Report();
  SchemaRoot& used = driver.root();
  const SchemaRoot::Snapshot snapshot = used.TakeSnapshot();
  const std::vector<std::string> before = Calculated(used);

  SchemaRoot other;
  other.Start();
  other.RestoreSnapshot(snapshot);
  EXPECT_EQ(Calculated(other), before);
  EXPECT_EQ(other.lastFailure(), used.lastFailure());

  for (const char* text : kAfterReset) {
    SCOPED_TRACE(text);
    const std::vector<std::string> a = WithoutWindowState(CalculateWith(used, text));
    const std::vector<std::string> b = WithoutWindowState(CalculateWith(other, text));
    std::vector<std::string> differing;
    std::set_symmetric_difference(a.begin(), a.end(), b.begin(), b.end(),
                                  std::back_inserter(differing));
    EXPECT_TRUE(differing.empty()) << ::testing::PrintToString(differing);
  }
  used.RestoreSnapshot(snapshot);
  EXPECT_EQ(Calculated(used), before);
}

// Each kind of stateful element joins the keeper whose scope is open while it is built, and
// is put back as it was at Seal; one built outside every scope is not kept.
TEST(StateKeeper, PutsBackEveryKindOfElementBuiltInItsScope) {
  StateKeeper keeper;
  std::optional<StateKeeper::Building> building(keeper);
  EditField field("1.5", FieldMode::Numeric);
  Label label("caption");
  ChoiceGroup choice({"a", "b"});
  ArithmeticElement subtract(ArithmeticOp::Subtract, 7.0, 2.0);
  FormulaEvaluator formula("%1*2", 1);
  building.reset();
  EditField outside("9", FieldMode::Numeric);
  formula.Argument(1).Connect([](TData& out) { out = TData::Real(21.0); });
  keeper.Seal();
  EXPECT_EQ(keeper.size(), 5U);

  field.UserEdit("2.5x", 4);  // undone to "1.5": still its kept state
  field.UserEdit("2.", 2);
  field.MarkStale(true);
  label.SetCaption("other");
  choice.Select(1);
  subtract.Calculate(TData{});
  formula.Calculate(TData{});
  outside.UserEdit("8", 1);
  ASSERT_EQ(subtract.Result().real, 5.0);
  ASSERT_EQ(formula.lastResult(), 42.0);

  keeper.Restore();
  EXPECT_EQ(field.text(), "1.5");
  EXPECT_FALSE(field.stale());
  field.UserEdit("1.5x", 4);  // undone to the kept last complete text
  EXPECT_EQ(field.text(), "1.5");
  EXPECT_EQ(label.caption(), "caption");
  EXPECT_EQ(choice.selected(), 0);
  EXPECT_EQ(subtract.Result().real, 0.0);
  EXPECT_EQ(formula.lastResult(), 0.0);
  EXPECT_EQ(formula.Result().real, 0.0);
  EXPECT_EQ(outside.text(), "8");
}

// A snapshot goes only into elements of the kinds and order it was taken of; anything else is
// refused whole, nothing changed.
TEST(StateKeeper, RefusesASnapshotOfOtherElements) {
  StateKeeper first;
  StateKeeper second;
  std::optional<StateKeeper::Building> building(first);
  EditField field("1.5", FieldMode::Numeric);
  Label label("caption");
  building.emplace(second);
  Label otherLabel("other");
  EditField otherField("2", FieldMode::Numeric);
  building.reset();
  first.Seal();
  second.Seal();
  EXPECT_THROW(second.Restore(first.Take()), std::logic_error);
  EXPECT_EQ(otherLabel.caption(), "other");
  EXPECT_EQ(otherField.text(), "2");

  field.UserEdit("7", 1);
  const StateKeeper::Snapshot seven = first.Take();
  field.UserEdit("8", 1);
  first.Restore(seven);
  EXPECT_EQ(field.text(), "7");
}

TEST(SchemaRootResetViews, ViewsAreToldOfWhatChanges) {
  SchemaRoot root;
  root.Start();
  int fieldShown = 0;
  int captionShown = 0;
  root.flow().designFlow().onDisplayChanged = [&] { ++fieldShown; };
  root.flow().meterErrorCaption().onDisplayChanged = [&] { ++captionShown; };
  root.Reset();  // nothing changed: nothing to show
  EXPECT_EQ(fieldShown, 0);
  EXPECT_EQ(captionShown, 0);
  root.flow().designFlow().UserEdit("120", 3);
  fieldShown = 0;
  captionShown = 0;
  root.Reset();
  EXPECT_EQ(fieldShown, 1);
  EXPECT_EQ(captionShown, 1);
  EXPECT_EQ(root.flow().designFlow().text(), "300");
  EXPECT_EQ(root.flow().meterErrorCaption().caption(),
            "Погрешность счетчика при расчетном расходе 300 м3/час, %");
}

}  // namespace
}  // namespace gascalc::testing
