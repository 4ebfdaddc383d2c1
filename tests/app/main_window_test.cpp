// The main window: its caption and designed size, its own controls, the tab stacks, the menu,
// the buttons and closing.
#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalSpy>
#include <QToolTip>

#include "app/field_edit.h"
#include "app/help_window.h"
#include "app/site_link_button.h"
#include "sheets/pressure_sheet.h"
#include "sheets/relative_error_sheet.h"
#include "sheets/result_rows.h"
#include "tests/app/window_fixture.h"

namespace gascalc::app::testing {
namespace {

// Decodes the UTF-8 source literals so that the Cyrillic captions below compare equal to the
// QStrings that Qt returns.
QString Utf8(const char* text) {
  return QString::fromUtf8(text);
}

using MainWindowTest = WindowTest;

TEST_F(MainWindowTest, ShowsItsCaptionAtItsPlaceAtItsDesignedSizeWhichIsItsSmallest) {
  EXPECT_EQ(window_.windowTitle(),
            Utf8("Расчет погрешностей узла учета газа. Версия " GASCALC_VERSION));
  // At its place, moved up only as far as the screen needs to hold it whole.
  EXPECT_EQ(window_.pos().x(), 20);
  // Only an upper bound on y: the window may be moved up to fit, so the exact value depends on the
  // screen's height.
  EXPECT_LE(window_.pos().y(), 105);
  // frameGeometry includes the frame and the caption bar, so this checks that the whole outer
  // window fits the available area, not just the client part.
  EXPECT_TRUE(window_.screen()->availableGeometry().contains(window_.frameGeometry()));
  // The outer 609 x 754 less the fixed frame (3 on each side) and the caption bar (26); it can
  // be enlarged and maximized, not made smaller.
  EXPECT_EQ(window_.minimumSize(), QSize(603, 722));
  // QWIDGETSIZE_MAX on both axes means there is no upper limit, so the window can be maximized.
  EXPECT_EQ(window_.maximumSize(), QSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX));
  // The starting size equals the minimum, so the window opens at the smallest size it allows.
  EXPECT_EQ(window_.size(), QSize(603, 722));
  EXPECT_TRUE(window_.windowFlags() & Qt::WindowMinimizeButtonHint);
  EXPECT_TRUE(window_.windowFlags() & Qt::WindowMaximizeButtonHint);
  // A white Window role in the palette is the background behind every control.
  EXPECT_EQ(window_.palette().color(QPalette::Window), QColor(255, 255, 255));
}

TEST_F(MainWindowTest, LeavesRoomBelowTheMenuForEveryControl) {
  // The client area is measured rather than the window, because the menu bar takes height from the
  // window.
  const QRect client = window_.clientArea().rect();
  EXPECT_GE(client.width(), 595);   // the tab controls end at 5 + 590
  EXPECT_GE(client.height(), 693);  // the result tabs end at 413 + 280
}

// Whether `widget` lies whole inside what the scroll area shows.
bool InView(const QScrollArea& scroll, const QWidget& widget) {
  // The viewport's own rect starts at 0,0, so the widget's place must be mapped into viewport
  // coordinates before comparing.
  const QRect shown = scroll.viewport()->rect();
  // mapTo needs the viewport to be an ancestor of the widget, which holds once the client area
  // sits inside the scroll area.
  const QRect place(widget.mapTo(scroll.viewport(), QPoint(0, 0)), widget.size());
  // contains demands the whole rectangle, so a control that is partly cut off counts as out of
  // view.
  return shown.contains(place);
}

TEST_F(MainWindowTest, ScrollsWhereTheScreenIsSmallerAndEveryControlCanBeReached) {
  const QSize full = window_.size();
  struct Room {
    QSize room;
    bool across;
    bool down;
  };
  const Room rooms[] = {
      {{500, 400}, true, true}, {{900, 400}, false, true}, {{450, 900}, true, false}};
  for (const Room& r : rooms) {
    // Each room has a distinct width, so the width alone identifies a failing case.
    SCOPED_TRACE(r.room.width());
    // FitInto shrinks the window into the room and wraps the client area in a scroll area, which
    // clientScroll returns.
    window_.screenFit().FitInto(r.room);
    QScrollArea* scroll = window_.screenFit().clientScroll();
    ASSERT_NE(scroll, nullptr);
    EXPECT_LE(window_.width(), r.room.width());
    EXPECT_LE(window_.height(), r.room.height());
    EXPECT_EQ(window_.menuBar()->isVisible(), true);
    // Letting events run first lets the scroll area lay out, so the scroll bar ranges are current
    // when they are read.
    QCoreApplication::processEvents();
    // A maximum above zero means the content is larger than the viewport on that axis.
    EXPECT_EQ(scroll->horizontalScrollBar()->maximum() > 0, r.across);
    EXPECT_EQ(scroll->verticalScrollBar()->maximum() > 0, r.down);
    // The keyboard's way to the last result row and to the first input brings each into view.
    FieldEdit* lastRow = WidgetOfField(root_.relativeError().row(kResultRowCount));
    FieldEdit* firstInput = WidgetOfField(root_.pressure().accuracyClass());
    ASSERT_NE(lastRow, nullptr);
    ASSERT_NE(firstInput, nullptr);
    // Visiting the last row, then the first input, then the last row again forces scrolling down,
    // up and down again, rather than only from the starting position.
    for (FieldEdit* edit : {lastRow, firstInput, lastRow}) {
      // The focus is given with the Tab reason, the way keyboard navigation reaches a field.
      edit->setFocus(Qt::TabFocusReason);
      QCoreApplication::processEvents();
      // The field's text is streamed out so a failure shows which edit was out of view.
      EXPECT_TRUE(InView(*scroll, *edit)) << edit->text().toStdString();
    }
  }
  // Room enough again: the window is as built, without scroll bars.
  window_.screenFit().FitInto(QSize(2000, 2000));
  // With ample room the scroll area is removed, and the client area becomes the central widget
  // again, parented to the window, at the size it was built with.
  EXPECT_EQ(window_.screenFit().clientScroll(), nullptr);
  EXPECT_EQ(window_.centralWidget(), &window_.clientArea());
  EXPECT_EQ(window_.size(), full);
  EXPECT_EQ(window_.clientArea().parentWidget(), &window_);
}

// One expected control: its object name, its caption, and its geometry in client-area coordinates.
struct OwnControl {
  const char* name;
  const char* text;  // null for controls without a caption
  QRect rect;
};

TEST_F(MainWindowTest, PlacesEachOfItsOwnControlsWithItsText) {
  const OwnControl controls[] = {
      {"InputTabs", nullptr, QRect(5, 130, 590, 215)},
      {"CalculateButton", "Расчет", QRect(6, 350, 165, 35)},
      {"PrintReportButton", "Печать отчета", QRect(182, 349, 190, 35)},
      {"SiteLinkButton", "Тевора", QRect(379, 348, 215, 35)},
      {"ReportProgressBar", nullptr, QRect(5, 390, 590, 15)},
      {"ResultTabs", nullptr, QRect(5, 413, 590, 280)},
  };
  for (const OwnControl& control : controls) {
    SCOPED_TRACE(control.name);
    // FindDirectChildrenOnly requires each control to be a direct child of the client area, not
    // one nested inside a tab or a sheet box.
    auto* widget =
        window_.clientArea().findChild<QWidget*>(control.name, Qt::FindDirectChildrenOnly);
    ASSERT_NE(widget, nullptr);
    EXPECT_EQ(widget->geometry(), control.rect);
    EXPECT_TRUE(widget->isVisible());
    if (control.text != nullptr) {
      // Only captioned controls must be buttons; qobject_cast yields null for anything else, and
      // the assertion then fails.
      auto* button = qobject_cast<QAbstractButton*>(widget);
      ASSERT_NE(button, nullptr);
      EXPECT_EQ(button->text(), Utf8(control.text));
    }
  }
}

TEST_F(MainWindowTest, DrawsTheButtonsInTheirFontsAndColours) {
  // Whole pixels at 96 DPI, rounded down: 12 points are 16 pixels, 8 points 10.
  EXPECT_TRUE(window_.calculateButton().font().bold());
  // QFont::pixelSize returns -1 when a font was set in points, so this also checks that the size
  // was set in pixels.
  EXPECT_EQ(window_.calculateButton().font().pixelSize(), 16);
  EXPECT_TRUE(window_.calculateButton().isFlat());
  // Pure blue button text on a flat button without a raised frame.
  EXPECT_EQ(window_.calculateButton().palette().color(QPalette::ButtonText), QColor(0, 0, 255));
  EXPECT_TRUE(window_.printReportButton().font().bold());
  EXPECT_EQ(window_.printReportButton().font().pixelSize(), 16);
  EXPECT_FALSE(window_.printReportButton().isFlat());
  EXPECT_TRUE(window_.siteLinkButton().font().bold());
  EXPECT_EQ(window_.siteLinkButton().font().pixelSize(), 10);
  EXPECT_EQ(window_.siteLinkButton().toolTip(), Utf8("Нажав на кнопку вы попадете на наш сайт"));
}

TEST_F(MainWindowTest, NamesTheTabsAndSelectsTheFirstOfEach) {
  const std::vector<QString> inputCaptions = {Utf8("Давление газа"), Utf8("Температура газа"),
                                              Utf8("Расход газа"),
                                              Utf8("Характеристики измеряемой среды")};
  // The result captions keep their three leading spaces, and the comparison is exact.
  const std::vector<QString> resultCaptions = {Utf8("   Расчет относительной погрешности"),
                                               Utf8("   Расчет предела погрешности"),
                                               Utf8("   Заключение"), Utf8("   Свойства газа")};
  ASSERT_EQ(window_.inputTabs().count(), 4);
  ASSERT_EQ(window_.resultTabs().count(), 4);
  // These loops index 0 to 3 only after both counts are asserted to be 4.
  for (int i = 0; i < 4; ++i) EXPECT_EQ(window_.inputTabs().tabText(i), inputCaptions[i]);
  for (int i = 0; i < 4; ++i) EXPECT_EQ(window_.resultTabs().tabText(i), resultCaptions[i]);
  EXPECT_EQ(window_.inputTabs().currentIndex(), 0);
  EXPECT_EQ(window_.resultTabs().currentIndex(), 0);
}

TEST_F(MainWindowTest, ShowsEveryTabCaptionWhole) {
  for (TabControl* tabs : {&window_.inputTabs(), &window_.resultTabs()}) {
    QTabBar* bar = tabs->tabBar();
    for (int i = 0; i < bar->count(); ++i) {
      SCOPED_TRACE(bar->tabText(i).toStdString());
      // Each tab is at least as wide as its text's advance and ends inside the bar, so no caption
      // is elided or pushed past the edge.
      EXPECT_GE(bar->tabRect(i).width(), bar->fontMetrics().horizontalAdvance(bar->tabText(i)));
      EXPECT_LE(bar->tabRect(i).right(), bar->width());
    }
  }
}

TEST_F(MainWindowTest, StartsWithThePressureAndRelativeErrorSheetsOnTop) {
  EXPECT_EQ(TopSheetAt(kInputStackRect), Utf8("давление"));
  EXPECT_EQ(TopSheetAt(kResultStackRect), Utf8("Относительная погрешность"));
}

TEST_F(MainWindowTest, CreatesItsOwnControlsFirstAndTheSheetBoxesAboveThem) {
  // The tests below treat the last entry of this list as the topmost sheet.
  const std::vector<QWidget*> children = ClientChildren();
  const char* ownOrder[] = {"ResultTabs",        "InputTabs",      "CalculateButton",
                            "PrintReportButton", "SiteLinkButton", "ReportProgressBar"};
  // Asserted before indexing, so a short list fails instead of reading out of range.
  ASSERT_GE(children.size(), std::size(ownOrder));
  for (std::size_t i = 0; i < std::size(ownOrder); ++i) {
    EXPECT_EQ(children[i]->objectName(), QString::fromLatin1(ownOrder[i]));
  }
  // Above them every sheet box, in the root's stacking order.
  const auto& boxes = root_.stacking().order();
  // The exact count allows nothing in the client area beyond the six own controls and the sheet
  // boxes.
  ASSERT_EQ(children.size(), std::size(ownOrder) + boxes.size());
  for (std::size_t i = 0; i < boxes.size(); ++i) {
    EXPECT_EQ(children[std::size(ownOrder) + i], window_.WidgetOf(*boxes[i]));
    EXPECT_TRUE(children[std::size(ownOrder) + i]->isVisible());
  }
}

struct TabCase {
  int tab;
  const char* sheet;
};

TEST_F(MainWindowTest, BringsTheSheetOfEachInputTabToTheTop) {
  // Tabs 0 and 2 are revisited, so raising a sheet that was already shown once is covered too.
  const TabCase cases[] = {{1, "температура"},
                           {2, "расход"},
                           {3, "Рабочие параметра газа"},
                           {0, "давление"},
                           {2, "расход"}};
  for (const TabCase& c : cases) {
    SCOPED_TRACE(c.tab);
    ClickTab(window_.inputTabs(), c.tab);
    EXPECT_EQ(window_.inputTabs().currentIndex(), c.tab);
    // The last direct child is the topmost; a raise moves the box there without changing its
    // geometry.
    QWidget* top = ClientChildren().back();
    auto* box = qobject_cast<SheetGroupBox*>(top);
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->title(), Utf8(c.sheet));
    EXPECT_EQ(box->geometry(), kInputStackRect);  // raised, not moved or resized
    EXPECT_TRUE(box->isVisible());
    // Switching an input tab must leave the result stack's top sheet as it was.
    EXPECT_EQ(TopSheetAt(kResultStackRect), Utf8("Относительная погрешность"));
  }
}

TEST_F(MainWindowTest, BringsTheSheetOfEachResultTabToTheTop) {
  const TabCase cases[] = {{1, "Предел погрешности"},
                           {2, "Заключение"},
                           {0, "Относительная погрешность"},
                           {2, "Заключение"},
                           {1, "Предел погрешности"}};
  for (const TabCase& c : cases) {
    SCOPED_TRACE(c.tab);
    ClickTab(window_.resultTabs(), c.tab);
    auto* box = qobject_cast<SheetGroupBox*>(ClientChildren().back());
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->title(), Utf8(c.sheet));
    EXPECT_EQ(box->geometry(), kResultStackRect);
    EXPECT_EQ(TopSheetAt(kInputStackRect), Utf8("давление"));
  }
}

TEST_F(MainWindowTest, ReportsNothingForATabSelectedByTheProgramOrClickedAgain) {
  QSignalSpy inputSpy(&window_.inputTabs(), &TabControl::userSelected);
  QSignalSpy resultSpy(&window_.resultTabs(), &TabControl::userSelected);

  // Setting the index from the program emits no userSelected and raises no sheet, so pressure
  // stays on top while tab 2 is current.
  window_.inputTabs().setCurrentIndex(2);
  window_.resultTabs().setCurrentIndex(1);
  EXPECT_EQ(inputSpy.count(), 0);
  EXPECT_EQ(resultSpy.count(), 0);
  EXPECT_EQ(TopSheetAt(kInputStackRect), Utf8("давление"));
  EXPECT_EQ(TopSheetAt(kResultStackRect), Utf8("Относительная погрешность"));

  // Clicking the tab that is already current counts as no selection.
  ClickTab(window_.inputTabs(), 2);  // already selected
  ClickTab(window_.resultTabs(), 1);
  EXPECT_EQ(inputSpy.count(), 0);
  EXPECT_EQ(resultSpy.count(), 0);
  EXPECT_EQ(TopSheetAt(kInputStackRect), Utf8("давление"));

  ClickTab(window_.inputTabs(), 3);
  ASSERT_EQ(inputSpy.count(), 1);
  // The signal's first argument is the newly selected index.
  EXPECT_EQ(inputSpy.at(0).at(0).toInt(), 3);
}

TEST_F(MainWindowTest, SelectsATabFromTheKeyboardAsTheUser) {
  window_.inputTabs().tabBar()->setFocus();
  // Right arrow on the focused bar selects the next tab, and this counts as a user selection that
  // raises the sheet.
  QTest::keyClick(window_.inputTabs().tabBar(), Qt::Key_Right);
  EXPECT_EQ(window_.inputTabs().currentIndex(), 1);
  EXPECT_EQ(TopSheetAt(kInputStackRect), Utf8("температура"));
}

// Depth-first order: the file menu is item 0, its load and save entries are items 1 and 2, and the
// bar's remaining items are 3 to 5.
TEST_F(MainWindowTest, NumbersTheMenuItemsDepthFirst) {
  const char* texts[] = {
      "Файл", "Загрузить", "Сохранить", "О программе", "Лицензионное соглашение", "График"};
  const auto& items = window_.menuItems();
  ASSERT_EQ(items.size(), std::size(texts));
  for (std::size_t i = 0; i < items.size(); ++i) EXPECT_EQ(items[i]->text(), Utf8(texts[i]));
  ASSERT_NE(items[0]->menu(), nullptr);
  // "Новый", then "Загрузить" and "Сохранить" lead the file menu; "Сохранить как…" and the
  // recent files follow them; "Выход" ends it.
  const QList<QAction*> fileItems = items[0]->menu()->actions();
  // At least seven entries: positions 0 to 5 checked below, plus the exit item at the end.
  ASSERT_GE(fileItems.size(), 7);
  EXPECT_EQ(fileItems[0]->text(), Utf8("Новый"));
  EXPECT_EQ(fileItems[0]->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_N));
  // These must be the very same QAction objects as menu items 1 and 2, since pointers are
  // compared.
  EXPECT_EQ(fileItems.mid(1, 2), (QList<QAction*>{items[1], items[2]}));
  EXPECT_EQ(fileItems[3]->text(), Utf8("Сохранить как…"));
  ASSERT_NE(fileItems[4]->menu(), nullptr);
  EXPECT_EQ(fileItems[4]->text(), Utf8("Последние файлы"));
  // Entry 5 is the window's own save-report-PDF action, compared by address.
  EXPECT_EQ(fileItems[5], &window_.saveReportPdfAction());
  EXPECT_EQ(fileItems.back()->text(), Utf8("Выход"));
  EXPECT_EQ(fileItems.back()->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_Q));
  const QList<QAction*> bar = window_.menuBar()->actions();
  // "Справка", the program's own, ends the bar.
  auto* help = window_.findChild<QMenu*>(QStringLiteral("HelpMenu"));
  ASSERT_NE(help, nullptr);
  // Items 1 and 2 are absent from the bar, because they live inside the file menu; the help menu's
  // action comes last.
  EXPECT_EQ(bar, (QList<QAction*>{items[0], items[3], items[4], items[5], help->menuAction()}));
}

TEST_F(MainWindowTest, GivesTheMenuImageToFileOnlyAt16By16) {
  const auto& items = window_.menuItems();
  ASSERT_FALSE(items.empty());
  ASSERT_FALSE(items[0]->icon().isNull());
  // Exactly one available size, 16 x 16, and no larger variants.
  EXPECT_EQ(items[0]->icon().availableSizes(), QList<QSize>{QSize(16, 16)});
  // Starting at 1: every item except the file menu has no icon.
  for (std::size_t i = 1; i < items.size(); ++i) EXPECT_TRUE(items[i]->icon().isNull());
  EXPECT_FALSE(window_.windowIcon().isNull());
}

// "График" is enabled in every build: the plot is drawn by the documents' own painter.
TEST_F(MainWindowTest, ThePlotItemIsEnabled) {
  QAction* plot = window_.menuItems().at(5);
  ASSERT_EQ(plot->text(), Utf8("График"));
  EXPECT_TRUE(plot->isEnabled());
}

struct MenuCase {
  int item;
  bool aboutShown;
  bool agreementShown;
};

TEST_F(MainWindowTest, ShowsTheAboutAndAgreementWindowsFromItemsThreeAndFourOnly) {
  // Every menu item is covered; only items 3 and 4 open a help window.
  const MenuCase cases[] = {{0, false, false}, {1, false, false}, {2, false, false},
                            {3, true, false},  {4, false, true},  {5, false, false}};
  for (const MenuCase& c : cases) {
    SCOPED_TRACE(c.item);
    window_.menuItems()[static_cast<std::size_t>(c.item)]->trigger();
    EXPECT_EQ(window_.aboutWindow().isVisible(), c.aboutShown);
    // The Qt window and the root's model of it must agree on visibility.
    EXPECT_EQ(root_.aboutWindow().visible(), c.aboutShown);
    EXPECT_EQ(window_.agreementWindow().isVisible(), c.agreementShown);
    EXPECT_EQ(root_.agreementWindow().visible(), c.agreementShown);
    // Both windows are closed after each case, so the next case starts with both hidden.
    window_.aboutWindow().close();
    window_.agreementWindow().close();
  }
}

TEST_F(MainWindowTest, LeavesTheProgressBarEmptyAfterEveryButtonTabAndMenuItem) {
  QTest::mouseClick(&window_.calculateButton(), Qt::LeftButton);
  QTest::mouseClick(&window_.printReportButton(), Qt::LeftButton);
  QTest::mouseClick(&window_.siteLinkButton(), Qt::LeftButton);
  for (int tab : {1, 2, 3, 0}) ClickTab(window_.inputTabs(), tab);
  for (int tab : {1, 0}) ClickTab(window_.resultTabs(), tab);
  // Triggering every menu item runs each action as a menu click would, including opening the help
  // windows that are closed next.
  for (QAction* item : window_.menuItems()) item->trigger();
  window_.aboutWindow().close();
  window_.agreementWindow().close();

  EXPECT_TRUE(window_.printReportButton().isEnabled());
  // Exactly one preview is counted across all of these actions.
  EXPECT_EQ(previews_, 1);
  const QProgressBar& bar = window_.reportProgressBar();
  // After everything, the bar is back at its minimum and shows no percentage text.
  EXPECT_EQ(bar.value(), bar.minimum());
  EXPECT_FALSE(bar.isTextVisible());
}

TEST_F(MainWindowTest, OpensTheMakerSiteWhenTheLinkButtonIsClicked) {
  QTest::mouseClick(&window_.siteLinkButton(), Qt::LeftButton);
  // Exactly one address is opened, the maker's site, and nothing else.
  EXPECT_EQ(openedUrls_, std::vector<std::string>{kMakerSiteAddress});
}

TEST_F(MainWindowTest, RunsTheCalculationWhenCalculateIsClicked) {
  FieldEdit* pressureChannel = WidgetOfField(root_.pressure().channelResult());
  ASSERT_NE(pressureChannel, nullptr);
  // Before the calculation the channel result shows 0.
  EXPECT_EQ(pressureChannel->text(), QStringLiteral("0"));
  QTest::mouseClick(&window_.calculateButton(), Qt::LeftButton);
  // No error report was raised by the calculation.
  EXPECT_TRUE(reports_.empty());
  EXPECT_NE(root_.pressure().channelResult().text(), "0");
  // After the calculation the edit shows exactly the model field's text.
  EXPECT_EQ(pressureChannel->text(),
            QString::fromStdString(root_.pressure().channelResult().text()));
}

TEST_F(MainWindowTest, ClosingHidesTheHelpWindowsFirstAndStopsDispatch) {
  window_.menuItems()[3]->trigger();
  window_.menuItems()[4]->trigger();
  ASSERT_TRUE(window_.aboutWindow().isVisible());
  ASSERT_TRUE(window_.agreementWindow().isVisible());
  bool helpHiddenWhenMainHides = false;
  // Wraps the existing onHide so the original hide still runs, then records whether the main
  // window was still visible at that moment.
  root_.aboutWindow().onHide = [&, previous = root_.aboutWindow().onHide] {
    previous();
    helpHiddenWhenMainHides = window_.isVisible();  // the main window is still up
  };

  // close returns true only when the close was accepted.
  EXPECT_TRUE(window_.close());
  EXPECT_FALSE(window_.isVisible());
  EXPECT_FALSE(window_.aboutWindow().isVisible());
  EXPECT_FALSE(window_.agreementWindow().isVisible());
  EXPECT_TRUE(helpHiddenWhenMainHides);
  // Dispatch stops with the root, so triggering the about item afterwards shows nothing.
  EXPECT_FALSE(root_.running());
  // With dispatch off the menu shows nothing any more.
  window_.menuItems()[3]->trigger();
  EXPECT_FALSE(window_.aboutWindow().isVisible());
}

}  // namespace
}  // namespace gascalc::app::testing
