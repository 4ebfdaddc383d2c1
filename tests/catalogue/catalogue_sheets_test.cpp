/*
 * Tests the instrument strip and the method choice built on their own, outside the main window.
 * The fixture gives both sheets one shared context and puts each in its own container. The tests
 * check each catalogue's items and first selection, and every declared control's kind, text,
 * geometry, font, colours and bound choice. They also check that both boxes join the stacking
 * order in creation order. Selecting an item may change only its own choice, the method buttons
 * may show only one selection, and events fired into the containers must change nothing.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "catalogue/instrument_sheet.h"
#include "catalogue/method_selector.h"
#include "schema/sheet.h"

namespace gascalc {
namespace {

using Items = std::vector<std::string>;

// Builds both catalogue sheets as the main window does, with nothing connected to them.
class CatalogueSheets : public testing::Test {
 protected:
  // The constructor body runs after every member is built, sheets included, so the sheets are
  // constructed while dispatch still has its default state and it is switched on only afterwards.
  CatalogueSheets() { dispatch.on = true; }

  NamedValueTable names;
  DispatchSwitch dispatch;
  StackingOrder stacking;
  // Members are built in declaration order, so names, dispatch and stacking exist before the
  // context takes them, and the containers and context exist before the sheets. Moving a sheet
  // above them would hand it references to unbuilt objects.
  SheetContext context{names, dispatch, nullptr, stacking};
  SheetContainer instrumentBox{dispatch};
  SheetContainer methodBox{dispatch};
  InstrumentSheet instruments{context, instrumentBox};
  MethodSelector method{context, methodBox};

  // The four instrument lists first, then the methods. Tests index their before and after
  // snapshots by this order, so it must stay fixed between calls.
  std::vector<ChoiceGroup*> AllChoices() {
    return {&instruments.correctors(), &instruments.meters(), &instruments.pressureSensors(),
            &instruments.temperatureSensors(), &method.methods()};
  }
};

// One row per expected control. Labels and boxes carry a null choice and option 0, while each
// radio button shares one choice and differs only in option.
struct ExpectedControl {
  ControlKind kind;
  std::string text;
  Rect rect;
  int pointSize;
  bool bold;
  Rgb background;
  ChoiceGroup* choice;
  int option;
};

// Each member is checked separately, so a failure names the member that differs, and the trace
// names the control by its text. The font family and the null field are the same for every control
// on these sheets, so they are not part of the row.
void ExpectDeclared(const Control& actual, const ExpectedControl& expected) {
  SCOPED_TRACE(expected.text);
  EXPECT_EQ(actual.kind, expected.kind);
  EXPECT_EQ(actual.text, expected.text);
  EXPECT_EQ(actual.rect.left, expected.rect.left);
  EXPECT_EQ(actual.rect.top, expected.rect.top);
  EXPECT_EQ(actual.rect.width, expected.rect.width);
  EXPECT_EQ(actual.rect.height, expected.rect.height);
  EXPECT_EQ(actual.font.family, "MS Sans Serif");
  EXPECT_EQ(actual.font.pointSize, expected.pointSize);
  EXPECT_EQ(actual.font.bold, expected.bold);
  EXPECT_EQ(actual.background, expected.background);
  EXPECT_EQ(actual.choice, expected.choice);
  EXPECT_EQ(actual.option, expected.option);
  EXPECT_EQ(actual.field, nullptr);
}

// ASSERT on the count stops the test before indexing past the end of a shorter child list. Every
// child must also be a leaf, with no nested controls.
void ExpectChildren(const Control& box, const std::vector<ExpectedControl>& expected) {
  ASSERT_EQ(box.children.size(), expected.size());
  for (std::size_t i = 0; i < expected.size(); ++i) {
    ExpectDeclared(*box.children[i], expected[i]);
    EXPECT_TRUE(box.children[i]->children.empty());
  }
}

// kLightGreen is the background of the combo boxes. kPlainWhite is used for the boxes, labels and
// radio buttons.
constexpr Rgb kLightGreen{192, 220, 192};
constexpr Rgb kPlainWhite{255, 255, 255};

TEST_F(CatalogueSheets, ListsHoldTheirCataloguesInOrder) {
  struct Case {
    const char* list;
    ChoiceGroup& choice;
    Items items;
  };
  const Case cases[] = {
      {"correctors",
       instruments.correctors(),
       {"СПГ-741", "СПГ-761", "ВКГ-1", "ВКГ-2", "ВКГ-3", "ИМ2300", "ЕК-260"}},
      {"meters",
       instruments.meters(),
       {"СГ-16МТ-100", "СГ-16МТ-160", "СГ-16МТ-200",  "СГ-16МТ-250",  "СГ-16МТ-400",
        "СГ-16МТ-650", "СГ-16МТ-800", "СГ-16МТ-1000", "СГ-16МТ-1600", "СГ-16МТ-2500",
        "СТГ-50-100",  "СТГ-80-160",  "СТГ-80-250",   "СТГ-80-400",   "СТГ-100-250",
        "СТГ-100-400", "СТГ-100-650", "СТГ-150-650",  "СТГ-150-1000", "СТГ-150-1600",
        "RVG G16",     "RVG G25",     "RVG G40",      "RVG G65",      "RVG G100",
        "RVG G160",    "RVG G250",    "RVG G400"}},
      {"pressure sensors", instruments.pressureSensors(), {"408-ДИ", "МИДА-ДИ"}},
      {"temperature sensors",
       instruments.temperatureSensors(),
       {"ТСМ-50М", "ТСМ-100М", "ТСП-50П", "ТСП-100П", "ТПТ-50П", "ТПТ-100П"}},
      {"methods", method.methods(), {"NX-19", "GERG-91", "ГОСТ 8.563.2-97"}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.choice.items(), c.items) << c.list;
  }
  // The meter catalogue is the longest. Its count and last item guard against a truncated or
  // reordered tail, which the element-wise comparison would report less plainly.
  EXPECT_EQ(instruments.meters().items().size(), 28u);
  EXPECT_EQ(instruments.meters().items().back(), "RVG G400");
}

// Each list starts at index 0, and the test pins what that index shows.
TEST_F(CatalogueSheets, EveryListShowsItsFirstItemAtStart) {
  struct Case {
    ChoiceGroup& choice;
    const char* shown;
  };
  const Case cases[] = {
      {instruments.correctors(), "СПГ-741"},
      {instruments.meters(), "СГ-16МТ-100"},
      {instruments.pressureSensors(), "408-ДИ"},
      {instruments.temperatureSensors(), "ТСМ-50М"},
      {method.methods(), "NX-19"},
  };
  for (const Case& c : cases) {
    ASSERT_EQ(c.choice.selected(), 0) << c.shown;
    EXPECT_EQ(c.choice.items()[0], c.shown);
  }
}

TEST_F(CatalogueSheets, InstrumentStripDeclaresItsCaptionsAndLists) {
  const Control& box = instruments.box();
  ExpectDeclared(box, {ControlKind::GroupBox,
                       "Выбор приборов узла учета газа",
                       {7, 1, 585, 66},
                       8,
                       false,
                       kPlainWhite,
                       nullptr,
                       0});
  ExpectChildren(
      box,
      {
          {ControlKind::Label,
           "Корректор газа",
           {20, 19, 98, 17},
           8,
           true,
           kPlainWhite,
           nullptr,
           0},
          {ControlKind::ComboBox,
           "",
           {9, 36, 130, 21},
           10,
           true,
           kLightGreen,
           &instruments.correctors(),
           0},
          {ControlKind::Label, "Счетчик газа", {165, 19, 82, 17}, 8, true, kPlainWhite, nullptr, 0},
          {ControlKind::ComboBox,
           "",
           {150, 36, 130, 21},
           10,
           true,
           kLightGreen,
           &instruments.meters(),
           0},
          {ControlKind::Label,
           "Датчик давления",
           {304, 19, 107, 17},
           8,
           true,
           kPlainWhite,
           nullptr,
           0},
          {ControlKind::ComboBox,
           "",
           {297, 36, 130, 21},
           10,
           true,
           kLightGreen,
           &instruments.pressureSensors(),
           0},
          {ControlKind::Label,
           "Датчик температуры",
           {445, 19, 129, 17},
           8,
           true,
           kPlainWhite,
           nullptr,
           0},
          {ControlKind::ComboBox,
           "",
           {444, 36, 130, 21},
           10,
           true,
           kLightGreen,
           &instruments.temperatureSensors(),
           0},
      });
}

TEST_F(CatalogueSheets, MethodChoiceDeclaresThreeRadioButtonsOfOneGroup) {
  ChoiceGroup* methods = &method.methods();
  ExpectDeclared(method.box(), {ControlKind::GroupBox,
                                "Выбор метода расчета коэффициента сжимаемости природного газа",
                                {10, 71, 585, 55},
                                8,
                                false,
                                kPlainWhite,
                                nullptr,
                                0});
  ExpectChildren(
      method.box(),
      {
          {ControlKind::RadioButton, "NX-19", {25, 20, 70, 20}, 10, true, kPlainWhite, methods, 0},
          {ControlKind::RadioButton,
           "GERG-91",
           {197, 20, 120, 20},
           10,
           true,
           kPlainWhite,
           methods,
           1},
          {ControlKind::RadioButton,
           "ГОСТ 8.563.2-97",
           {395, 20, 165, 20},
           10,
           true,
           kPlainWhite,
           methods,
           2},
      });
}

TEST_F(CatalogueSheets, BothBoxesJoinTheWindowInCreationOrder) {
  // There are exactly two entries, the instrument box first, because the fixture builds
  // instruments before method.
  ASSERT_EQ(stacking.order().size(), 2u);
  EXPECT_EQ(stacking.order()[0], &instruments.box());
  EXPECT_EQ(stacking.order()[1], &method.box());
}

// A choice changes its own selection only: no other list, no named value, no stacking.
TEST_F(CatalogueSheets, ChoosingAnItemChangesOnlyThatChoice) {
  std::vector<ChoiceGroup*> choices = AllChoices();
  int notifications = 0;
  for (ChoiceGroup* choice : choices) choice->onDisplayChanged = [&] { ++notifications; };

  for (ChoiceGroup* chosen : choices) {
    const int count = static_cast<int>(chosen->items().size());
    // Walking from the last index down to 0 makes every call a real change away from the previous
    // selection. It also leaves the choice back at 0, which the out-of-range check below and every
    // later choice's snapshot rely on. For example, the 3 methods are selected as 2, 1, 0.
    for (int index = count - 1; index >= 0; --index) {
      std::vector<int> before;
      for (ChoiceGroup* c : choices) before.push_back(c->selected());
      notifications = 0;
      chosen->Select(index);
      EXPECT_EQ(chosen->selected(), index);
      // Each Select fires onDisplayChanged exactly once, counted through the shared counter that
      // every choice increments.
      EXPECT_EQ(notifications, 1);
      for (std::size_t i = 0; i < choices.size(); ++i) {
        if (choices[i] != chosen) {
          EXPECT_EQ(choices[i]->selected(), before[i]);
        }
      }
    }
    // An index outside the list changes nothing.
    chosen->Select(count);
    chosen->Select(-1);
    EXPECT_EQ(chosen->selected(), 0);
  }
  // After every choice has been exercised, no named value was created and the stacking order still
  // ends with the method box.
  EXPECT_EQ(names.size(), 0u);
  EXPECT_EQ(stacking.order().size(), 2u);
  EXPECT_EQ(stacking.order().back(), &method.box());
}

// Picking a method deselects the other two: every button reads the one shared selection.
TEST_F(CatalogueSheets, OneMethodIsSelectedAtATime) {
  const Control& box = method.box();
  // Revisiting 2 after 0 shows that a button unchecked earlier becomes checked again.
  for (int picked : {2, 1, 0, 2}) {
    method.methods().Select(picked);
    int checked = 0;
    for (const auto& button : box.children) {
      // A button's checked state is not stored on the button. It is derived by comparing the
      // shared selection with the button's own option.
      const bool on = button->choice->selected() == button->option;
      checked += on ? 1 : 0;
      EXPECT_EQ(on, button->option == picked) << button->text;
    }
    EXPECT_EQ(checked, 1);
  }
}

// The sheets have no interface points: an event sent to their containers changes nothing.
TEST_F(CatalogueSheets, ContainersHaveNoPointsToFire) {
  for (SheetContainer* container : {&instrumentBox, &methodBox}) {
    // Points 0 to 3 are tried on both containers, each with a freshly built integer value.
    for (int point = 0; point < 4; ++point) {
      TData value = TData::Int(1);
      container->FireEventInput(point, value);
    }
  }
  // Every selection is still the initial 0, and no named value appeared.
  for (ChoiceGroup* choice : AllChoices()) EXPECT_EQ(choice->selected(), 0);
  EXPECT_EQ(names.size(), 0u);
}

}  // namespace
}  // namespace gascalc
