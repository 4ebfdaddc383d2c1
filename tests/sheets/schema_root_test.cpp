// The schema root: building with dispatch off, the named values, the Calculate sequence,
// the tab and menu routing and closing.
#include <cmath>

#include "catalogue/instrument_sheet.h"
#include "catalogue/method_selector.h"
#include "sheets/assessment_sheet.h"
#include "sheets/error_limit_sheet.h"
#include "sheets/flow_sheet.h"
#include "sheets/gas_sheet.h"
#include "sheets/help_window_sheet.h"
#include "sheets/operating_conditions_sheet.h"
#include "sheets/pressure_sheet.h"
#include "sheets/relative_error_sheet.h"
#include "sheets/temperature_sheet.h"
#include "tests/sheets/root_fixture.h"

namespace gascalc::testing {
namespace {

// A root that was built but not started already holds every name in the table: a name with an
// initial text is a String cell with that text, and any other name is a Null cell.
TEST(SchemaRootBuilding, EveryNameExistsWithItsInitialText) {
  SchemaRoot root;
  for (const NameEntry& entry : kNames) {
    SCOPED_TRACE(std::string(entry.text));
    const TData* cell = root.names().Find(entry.text);
    ASSERT_NE(cell, nullptr);
    if (entry.initialText) {
      EXPECT_EQ(cell->kind, Kind::String);
      EXPECT_EQ(cell->text, *entry.initialText);
    } else {
      EXPECT_EQ(cell->kind, Kind::Null);
    }
  }
  // Comparing the size with kNameCount also catches any name a sheet declared beyond the table.
  EXPECT_EQ(root.names().size(), static_cast<std::size_t>(kNameCount));
}

// Before Start, field edits, a fired calculate hub and a routed tab must all leave every value and
// the stacking as they were built.
TEST(SchemaRootBuilding, NothingFiresOrPullsBeforeStart) {
  SchemaRoot root;
  ASSERT_FALSE(root.running());
  root.pressure().accuracyClass().UserEdit("0.5", 3);
  root.flow().designFlow().UserEdit("30", 2);
  root.calculateHub().Fire(TData{});
  root.inputTabRouter().Route(TData::Int(1));
  // 0.5 was typed into the accuracy class, but the mirrored name still holds "0.25" because the
  // edit was not dispatched.
  const TData& mirror = root.names().Cell(TextOf(Name::PressureAccuracyClass));
  EXPECT_EQ(mirror.text, "0.25");
  EXPECT_EQ(root.flow().meterError().text(), "1");
  // The sensor error is only written by a Calculate, so it stays Null.
  EXPECT_EQ(root.names().Cell(TextOf(Name::PressureSensorError)).kind, Kind::Null);
  EXPECT_EQ(root.relativeError().row(1).text(), "0");
  // The method selector box is still on top, so routing to tab 1 raised nothing.
  EXPECT_EQ(root.stacking().order().back(), &root.methodSelector().box());
}

// Each sheet is placed above the ones created before it, so the stacking follows creation order.
TEST(SchemaRootBuilding, SheetsStackInCreationOrder) {
  SchemaRoot root;
  const StackingOrder& stack = root.stacking();
  // The last created sheet of each stack lies on top, matching tab 0 of each tab control.
  for (const Control* other :
       {&root.temperature().box(), &root.flow().box(), &root.operatingConditions().box()}) {
    EXPECT_TRUE(stack.IsAbove(root.pressure().box(), *other));
  }
  EXPECT_TRUE(stack.IsAbove(root.relativeError().box(), root.errorLimit().box()));
  EXPECT_TRUE(stack.IsAbove(root.errorLimit().box(), root.assessment().box()));
  EXPECT_TRUE(stack.IsAbove(root.assessment().box(), root.gas().box()));
  // Ten sheet boxes in all are stacked, counting the catalogue ones and the help windows.
  EXPECT_EQ(stack.order().size(), 10U);
}

using SchemaRootRunning = RootTest;

TEST_F(SchemaRootRunning, CalculateRunsTheSheetsInPublishingOrder) {
  // Each later sheet must see what the earlier ones published in this same Calculate:
  // pressure and temperature before flow, channels before the summary, operating conditions
  // before the error limit.
  Retype(root_.pressure().gasPressure(), "0.3");
  Retype(root_.temperature().gasTemperature(), "-20");
  Retype(root_.operatingConditions().ambientLower(), "0");
  root_.Calculate();
  const std::string pressure = Named(Name::PressureChannelError);
  const std::string temperature = Named(Name::TemperatureChannelError);
  const double working = root_.flow().calculation().componentFormula().lastResult();
  // The expected combined flow error is rebuilt from the published texts of the two channel
  // errors, so it only matches if the flow sheet read them after they were written in this same
  // Calculate.
  const double standard =
      std::sqrt(working * working + 0.02 * 0.02 + std::pow(TextToReal(pressure), 2) +
                std::pow(TextToReal(temperature), 2));
  EXPECT_NEAR(root_.flow().calculation().combinedFormula().lastResult(), standard, 1e-12);
  // The relative error rows 2, 4 and 6 copy the named channel and volume errors, which proves that
  // the summary ran after the channels.
  EXPECT_EQ(root_.relativeError().row(2).text(), pressure);
  EXPECT_EQ(root_.relativeError().row(4).text(), temperature);
  EXPECT_EQ(root_.relativeError().row(6).text(), Named(Name::StandardVolumeError));
  // A lower ambient temperature of 0 gives an ambient range of 20.
  EXPECT_EQ(Named(Name::AmbientRange), "20");
  // With an ambient range equal to the stated range the additional term is (0.2825)^2.
  EXPECT_NEAR(root_.errorLimit().step(1).lastResult(), std::sqrt(1.575 * 1.575 + 0.2825 * 0.2825),
              1e-9);
}

// Selecting an input tab must put its sheet above the other three, whatever sheet was on top
// before.
TEST_F(SchemaRootRunning, TabsRaiseTheirSheets) {
  const StackingOrder& stack = root_.stacking();
  const Control* inputs[] = {&root_.pressure().box(), &root_.temperature().box(),
                             &root_.flow().box(), &root_.operatingConditions().box()};
  // The order of tabs is mixed, and it selects tab 2 twice, so each raise starts from a different
  // sheet on top.
  for (int tab : {3, 1, 2, 0, 2}) {
    root_.SelectInputTab(tab);
    for (int other = 0; other < 4; ++other) {
      if (other != tab) {
        EXPECT_TRUE(stack.IsAbove(*inputs[tab], *inputs[other])) << tab;
      }
    }
  }
  // Result tabs 0 to 3 raise the relative error, error limit, assessment and gas sheets in that
  // order.
  root_.SelectResultTab(1);
  EXPECT_TRUE(stack.IsAbove(root_.errorLimit().box(), root_.relativeError().box()));
  root_.SelectResultTab(2);
  EXPECT_TRUE(stack.IsAbove(root_.assessment().box(), root_.errorLimit().box()));
  EXPECT_TRUE(stack.IsAbove(root_.assessment().box(), root_.relativeError().box()));
  root_.SelectResultTab(3);
  EXPECT_TRUE(stack.IsAbove(root_.gas().box(), root_.assessment().box()));
  EXPECT_TRUE(stack.IsAbove(root_.gas().box(), root_.relativeError().box()));
  root_.SelectResultTab(0);
  EXPECT_TRUE(stack.IsAbove(root_.relativeError().box(), root_.errorLimit().box()));
  EXPECT_TRUE(stack.IsAbove(root_.relativeError().box(), root_.assessment().box()));
  EXPECT_TRUE(stack.IsAbove(root_.relativeError().box(), root_.gas().box()));
}

// The calculated signals fire in a fixed order during Calculate, and raising a result page fires
// none of them.
TEST_F(SchemaRootRunning, TheGasPageIsToldAfterTheConclusionPage) {
  std::vector<std::string> heard;
  root_.assessment().calculated.Connect([&](TData&) { heard.push_back("conclusion"); });
  root_.gas().calculated.Connect([&](TData&) { heard.push_back("gas"); });
  root_.Calculate();
  EXPECT_EQ(heard, (std::vector<std::string>{"conclusion", "gas"}));
  root_.SelectResultTab(3);
  EXPECT_EQ(heard.size(), 2U);  // raising the page calculates nothing
}

TEST_F(SchemaRootRunning, TheConclusionPageIsToldLastInTheCalculateSequence) {
  // It derives its figures from both result pages: they must be written when it hears.
  std::vector<std::string> seen;
  root_.assessment().calculated.Connect([&](TData&) {
    seen.push_back(root_.relativeError().row(6).text() + " " + root_.errorLimit().row(7).text());
  });
  root_.Calculate();
  // Both rows show "0" until written.
  ASSERT_NE(root_.relativeError().row(6).text(), "0");
  ASSERT_NE(root_.errorLimit().row(7).text(), "0");
  EXPECT_EQ(seen, std::vector<std::string>{root_.relativeError().row(6).text() + " " +
                                           root_.errorLimit().row(7).text()});
  root_.SelectResultTab(2);
  EXPECT_EQ(seen.size(), 1U);  // raising the page calculates nothing
}

// There are four input tabs and four result tabs (0 to 3) and five menu items (0 to 4), so each
// index tried lies just outside or far outside those ranges.
TEST_F(SchemaRootRunning, RoutersIgnoreIndicesOutOfRange) {
  const std::vector<Control*> before = root_.stacking().order();
  for (int index : {-1, 4, 100}) root_.SelectInputTab(index);
  for (int index : {-1, 4}) root_.SelectResultTab(index);
  for (int index : {-1, 5}) root_.ChooseMenuItem(index);
  // An ignored index must not reorder the stacking or show any help window.
  EXPECT_EQ(root_.stacking().order(), before);
  EXPECT_FALSE(root_.aboutWindow().visible());
  EXPECT_FALSE(root_.agreementWindow().visible());
}

// Menu items 0 to 2 show no help window, item 3 shows the about window and item 4 shows the
// agreement window.
TEST_F(SchemaRootRunning, MenuShowsTheHelpWindows) {
  for (int index : {0, 1, 2}) root_.ChooseMenuItem(index);
  EXPECT_FALSE(root_.aboutWindow().visible());
  EXPECT_FALSE(root_.agreementWindow().visible());
  int aboutShows = 0;
  root_.aboutWindow().onShow = [&] { ++aboutShows; };
  root_.ChooseMenuItem(3);
  // Choosing item 3 again calls onShow again even though the window is already visible, so the
  // count reaches 2.
  root_.ChooseMenuItem(3);
  EXPECT_TRUE(root_.aboutWindow().visible());
  EXPECT_EQ(aboutShows, 2);
  EXPECT_FALSE(root_.agreementWindow().visible());
  root_.ChooseMenuItem(4);
  EXPECT_TRUE(root_.agreementWindow().visible());
  EXPECT_EQ(root_.aboutWindow().caption(), "О программе");
  EXPECT_EQ(root_.agreementWindow().caption(), "Лицензионное соглашение");
  EXPECT_EQ(root_.agreementWindow().geometry().width, 502);
  EXPECT_EQ(root_.aboutWindow().geometry().height, 343);
}

// Every text the sheets show and every named value, to compare two states of the schema.
std::vector<std::string> Snapshot(SchemaRoot& root) {
  std::vector<std::string> texts;
  std::vector<const Control*> pending(root.stacking().order().begin(),
                                      root.stacking().order().end());
  while (!pending.empty()) {
    const Control* control = pending.back();
    pending.pop_back();
    if (control->field != nullptr) texts.push_back(control->field->text());
    if (control->label != nullptr) texts.push_back(control->label->caption());
    for (const auto& child : control->children) pending.push_back(child.get());
  }
  for (const NameEntry& entry : kNames) {
    const TData* cell = root.names().Find(entry.text);
    texts.push_back(cell == nullptr ? "<none>" : ValueToText(*cell));
  }
  return texts;
}

// Picking the last item of every instrument list and of the method list must change no text or
// named value, whether or not a Calculate follows.
TEST_F(SchemaRootRunning, InstrumentAndMethodChoicesChangeNoResult) {
  root_.Calculate();
  const std::vector<std::string> before = Snapshot(root_);
  InstrumentSheet& instruments = root_.instruments();
  for (ChoiceGroup* list :
       {&instruments.correctors(), &instruments.meters(), &instruments.pressureSensors(),
        &instruments.temperatureSensors(), &root_.methodSelector().methods()}) {
    // The last item is at index size minus one.
    list->Select(static_cast<int>(list->items().size()) - 1);
  }
  EXPECT_EQ(Snapshot(root_), before);
  root_.Calculate();
  EXPECT_EQ(Snapshot(root_), before);
  // Index 27 as the last meter means that list holds 28 items, and the method list holds 3.
  EXPECT_EQ(instruments.meters().selected(), 27);
  EXPECT_EQ(root_.methodSelector().methods().selected(), 2);
}

// Close must hide the help windows while dispatch is still running, so each onHide handler sees
// running() as true, and only then stop dispatch.
TEST_F(SchemaRootRunning, ClosingHidesHelpWindowsThenStopsDispatch) {
  root_.ChooseMenuItem(3);
  root_.ChooseMenuItem(4);
  bool dispatchWhenHidden = false;
  root_.aboutWindow().onHide = [&] { dispatchWhenHidden = root_.running(); };
  root_.Close();
  EXPECT_TRUE(dispatchWhenHidden);
  EXPECT_FALSE(root_.aboutWindow().visible());
  EXPECT_FALSE(root_.agreementWindow().visible());
  EXPECT_FALSE(root_.running());
  // After Close, Calculate writes nothing, so relative error row 1 keeps the "0" it had before any
  // calculation.
  root_.Calculate();
  EXPECT_EQ(root_.relativeError().row(1).text(), "0");
}

}  // namespace
}  // namespace gascalc::testing
