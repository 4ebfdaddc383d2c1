// The help windows: one window each, hidden rather than destroyed on close, shown again as
// they were left, with a read-only text that fills them.
#include <QApplication>
#include <QPlainTextEdit>
#include <QPointer>
#include <QScrollBar>
#include <QTest>

#include "app/help_window.h"
#include "tests/app/window_fixture.h"

namespace gascalc::app::testing {
namespace {

// These are indices into window_.menuItems() for the two help items.
constexpr int kAboutItem = 3;
constexpr int kAgreementItem = 4;

// Each case holds what one help window starts with: its caption, its size and the menu item that
// opens it.
struct HelpCase {
  const char* name;
  int menuItem;
  QSize insideSize;   // the outer size less the sizing frame (4) and the caption bar (26)
  const char* title;  // as its menu item names it, so that the two windows differ
};

const HelpCase kHelpCases[] = {
    {"AboutWindow", kAboutItem, QSize(428, 309), "О программе"},
    {"AgreementWindow", kAgreementItem, QSize(494, 348), "Лицензионное соглашение"},
};

// The fixture maps a menu item to its window and its sheet. Any item other than kAboutItem maps to
// the agreement.
class HelpWindowTest : public WindowTest {
 protected:
  HelpWindow& Window(int menuItem) {
    return menuItem == kAboutItem ? window_.aboutWindow() : window_.agreementWindow();
  }
  HelpWindowSheet& Sheet(int menuItem) {
    return menuItem == kAboutItem ? root_.aboutWindow() : root_.agreementWindow();
  }
  // Triggering the menu action is how the user opens the window.
  void Choose(int menuItem) { window_.menuItems()[static_cast<std::size_t>(menuItem)]->trigger(); }

  // All top-level widgets are scanned, so a second HelpWindow made on a repeated choice would show
  // up here beside the first.
  std::vector<HelpWindow*> HelpWindowsShown() const {
    std::vector<HelpWindow*> shown;
    for (QWidget* widget : QApplication::topLevelWidgets()) {
      auto* help = qobject_cast<HelpWindow*>(widget);
      if (help != nullptr && help->isVisible()) shown.push_back(help);
    }
    return shown;
  }
};

TEST_F(HelpWindowTest, StartsHiddenWithItsCaptionPlaceSizeAndText) {
  for (const HelpCase& c : kHelpCases) {
    SCOPED_TRACE(c.name);
    HelpWindow& help = Window(c.menuItem);
    EXPECT_FALSE(help.isVisible());
    EXPECT_EQ(help.windowTitle(), QString::fromUtf8(c.title));
    EXPECT_EQ(help.parentWidget(), &window_);
    EXPECT_TRUE(help.isWindow());
    EXPECT_TRUE(help.windowFlags() & Qt::WindowMaximizeButtonHint);
    EXPECT_TRUE(help.windowFlags() & Qt::WindowMinimizeButtonHint);
    // Both windows start at the same place; only their sizes differ.
    EXPECT_EQ(help.pos(), QPoint(35, 105));
    EXPECT_EQ(help.size(), c.insideSize);
    // The sheet's text may end its lines with CRLF, while the view holds LF only, so the expected
    // text is brought to LF.
    QString expected = QString::fromUtf8(Sheet(c.menuItem).text()).replace("\r\n", "\n");
    // The about text starts with the version and ends with the window's keys.
    if (&Sheet(c.menuItem) == &root_.aboutWindow()) {
      // For the about window, the expected text is "Версия <version>", a blank line, the sheet's
      // text, a blank line, "Клавиши", then the calculate shortcuts tip.
      expected = QStringLiteral("Версия " GASCALC_VERSION "\n\n") + expected +
                 QStringLiteral("\n\nКлавиши\n") + QString::fromUtf8(kCalculateShortcutsTip);
    }
    EXPECT_EQ(help.textView().toPlainText(), expected);
    // Without this check, an empty sheet and an empty view would pass the comparison above
    // together.
    EXPECT_FALSE(expected.isEmpty());
  }
}

TEST_F(HelpWindowTest, ClosesWithEscapeFromItsText) {
  for (const HelpCase& c : kHelpCases) {
    SCOPED_TRACE(c.name);
    Choose(c.menuItem);
    HelpWindow& help = Window(c.menuItem);
    ASSERT_TRUE(help.isVisible());
    // The window is activated before the text takes the focus, so that Escape goes to the text
    // view of the active window.
    help.activateWindow();
    help.textView().setFocus();
    QTest::keyClick(&help.textView(), Qt::Key_Escape);
    EXPECT_FALSE(help.isVisible());
    // Hiding the window also clears the sheet's visible flag.
    EXPECT_FALSE(Sheet(c.menuItem).visible());
    EXPECT_TRUE(window_.isVisible());
  }
}

TEST_F(HelpWindowTest, ShowsItsTextReadOnlyInItsColoursWrappedWithoutHorizontalBar) {
  for (const HelpCase& c : kHelpCases) {
    SCOPED_TRACE(c.name);
    const QPlainTextEdit& text = Window(c.menuItem).textView();
    EXPECT_TRUE(text.isReadOnly());
    EXPECT_EQ(text.lineWrapMode(), QPlainTextEdit::WidgetWidth);
    EXPECT_EQ(text.horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    EXPECT_NE(text.verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    // Both windows use a cream background with navy text.
    EXPECT_EQ(text.palette().color(QPalette::Base), QColor(255, 251, 240));
    EXPECT_EQ(text.palette().color(QPalette::Text), QColor(0, 0, 128));
    EXPECT_EQ(text.font().family(), QStringLiteral("Liberation Sans"));
    EXPECT_FALSE(text.font().bold());
    // The selection looks the same with and without the focus.
    EXPECT_EQ(text.palette().color(QPalette::Inactive, QPalette::Highlight),
              text.palette().color(QPalette::Active, QPalette::Highlight));
  }
}

TEST_F(HelpWindowTest, IgnoresTypingInTheText) {
  Choose(kAboutItem);
  QPlainTextEdit& text = window_.aboutWindow().textView();
  const QString before = text.toPlainText();
  text.setFocus();
  QTest::keyClicks(&text, "abc");
  QTest::keyClick(&text, Qt::Key_Delete);
  QTest::keyClick(&text, Qt::Key_Backspace);
  EXPECT_EQ(text.toPlainText(), before);
}

TEST_F(HelpWindowTest, ShowsOneWindowWhenChosenTwice) {
  Choose(kAboutItem);
  QPointer<HelpWindow> first = &window_.aboutWindow();
  Choose(kAboutItem);
  // There must be exactly one visible help window, and it must be the same object that the first
  // choice showed.
  EXPECT_EQ(HelpWindowsShown(), std::vector<HelpWindow*>{first.data()});
  EXPECT_TRUE(root_.aboutWindow().visible());
}

TEST_F(HelpWindowTest, HidesButSurvivesWhenTheUserClosesIt) {
  for (const HelpCase& c : kHelpCases) {
    SCOPED_TRACE(c.name);
    Choose(c.menuItem);
    QPointer<HelpWindow> help = &Window(c.menuItem);
    ASSERT_TRUE(help->isVisible());
    EXPECT_FALSE(help->close());  // the close is turned into a hide
    // A null QPointer here would mean the window was deleted and not just hidden.
    ASSERT_FALSE(help.isNull());
    EXPECT_FALSE(help->isVisible());
    EXPECT_FALSE(Sheet(c.menuItem).visible());
    EXPECT_TRUE(HelpWindowsShown().empty());
  }
}

TEST_F(HelpWindowTest, ComesBackWithItsSizePlaceAndScrollPosition) {
  Choose(kAgreementItem);
  HelpWindow& help = window_.agreementWindow();
  // The window is made smaller than its start size so that the licence needs scrolling.
  help.setGeometry(QRect(60, 140, 300, 160));
  QScrollBar* scroll = help.textView().verticalScrollBar();
  // A maximum of at least 3 puts maximum/2 strictly between the two ends. For example, a maximum
  // of 3 gives 1, so the restored position cannot be mistaken for the top or the bottom.
  ASSERT_GT(scroll->maximum(), 2);  // the licence is longer than the small window
  scroll->setValue(scroll->maximum() / 2);
  const int scrolled = scroll->value();
  const QRect geometry = help.geometry();

  // The window is closed and chosen again; it must come back with the same geometry and scroll
  // position.
  help.close();
  Choose(kAgreementItem);
  EXPECT_TRUE(help.isVisible());
  EXPECT_EQ(help.geometry(), geometry);
  EXPECT_EQ(help.textView().verticalScrollBar()->value(), scrolled);
}

TEST_F(HelpWindowTest, FillsTheWindowWithTheTextAtAnySize) {
  Choose(kAboutItem);
  HelpWindow& help = window_.aboutWindow();
  for (QSize size : {QSize(250, 120), QSize(600, 400)}) {
    help.resize(size);
    // Processing the events lets the layout apply the resize before the geometries are compared.
    QApplication::processEvents();
    // The text view covers the whole window, with no margin at any size.
    EXPECT_EQ(help.textView().geometry(), help.rect());
  }
}

}  // namespace
}  // namespace gascalc::app::testing
