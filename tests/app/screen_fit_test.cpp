// The main window's size: at its designed size every control where it is declared; enlarged,
// the extra height to the lower result pages and the extra width to the result rows' captions;
// fitted into the room its screen leaves, as large as the user left it; remembered between
// runs. (The frame a window manager draws is checked under one: window_manager_fit.py.)
#include <QMenuBar>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSettings>

#include "app/assessment_page.h"
#include "app/window_frame.h"
#include "app/window_growth.h"
#include "sheets/assessment_sheet.h"
#include "sheets/error_limit_sheet.h"
#include "sheets/pressure_sheet.h"
#include "sheets/relative_error_sheet.h"
#include "sheets/result_rows.h"
#include "tests/app/window_fixture.h"

namespace gascalc::app::testing {
namespace {

const QSize kDesigned(603, 722);
const QRect kResultTabsRect(5, 413, 590, 280);
const QRect kInputTabsRect(5, 130, 590, 215);
const QRect kCalculateRect(6, 350, 165, 35);
// The first result row: its caption, its field and its "%" as the sheet declares them.
const QRect kRowCaption(10, 20, 494, 27);
const QRect kRowField(506, 20, 50, 27);
const QRect kRowPercent(561, 26, 13, 17);

class ScreenFitTest : public WindowTest {
 protected:
  ~ScreenFitTest() override {
    QSettings(QStringLiteral("gascalc"), QStringLiteral("gascalc")).clear();
  }

  QWidget* Box(EditField& row) const { return WidgetOfField(row)->parentWidget(); }
  // The widget of the box whose top-left lies at `topLeft` (box coordinates).
  static QWidget* ChildAt(QWidget& box, const QPoint& topLeft) {
    for (QWidget* child : box.findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
      if (child->pos() == topLeft) return child;
    }
    return nullptr;
  }
  AssessmentPage& Conclusion() const {
    return *window_.findChild<AssessmentPage*>(QStringLiteral("AssessmentPage"));
  }
};

TEST_F(ScreenFitTest, ExtraHeightGoesToTheResultPagesAndExtraWidthToTheRowCaptions) {
  const QSize extras[] = {{0, 0}, {200, 0}, {0, 300}, {150, 400}, {0, 0}};
  const QRect conclusion = ToQRect(kAssessmentResultsRect);
  for (const QSize& extra : extras) {
    SCOPED_TRACE(std::to_string(extra.width()) + " x " + std::to_string(extra.height()));
    window_.resize(kDesigned + extra);
    QCoreApplication::processEvents();
    EXPECT_EQ(window_.screenFit().growth().extra(), extra);
    EXPECT_EQ(window_.resultTabs().geometry(),
              QRect(kResultTabsRect.topLeft(), kResultTabsRect.size() + extra));
    // Each result page's box, and in it the rows: captions wider, fields and "%" moved along.
    for (EditField* row : {&root_.relativeError().row(1), &root_.errorLimit().row(1)}) {
      QWidget* box = Box(*row);
      EXPECT_EQ(box->geometry(),
                QRect(kResultStackRect.topLeft(), kResultStackRect.size() + extra));
      QWidget* caption = ChildAt(*box, kRowCaption.topLeft());
      ASSERT_NE(caption, nullptr);
      EXPECT_EQ(caption->size(), kRowCaption.size() + QSize(extra.width(), 0));
      EXPECT_EQ(WidgetOfField(*row)->geometry(), kRowField.translated(extra.width(), 0));
      QWidget* percent = ChildAt(*box, kRowPercent.topLeft() + QPoint(extra.width(), 0));
      ASSERT_NE(percent, nullptr);
      EXPECT_EQ(percent->size(), kRowPercent.size());
    }
    // The conclusion below its permitted error takes all of it.
    EXPECT_EQ(Conclusion().geometry(), QRect(conclusion.topLeft(), conclusion.size() + extra));
    EXPECT_EQ(WidgetOfField(root_.assessment().permittedError())->x(), 456 + extra.width());
    // Nothing above the result pages moves or grows.
    EXPECT_EQ(window_.inputTabs().geometry(), kInputTabsRect);
    EXPECT_EQ(window_.calculateButton().geometry(), kCalculateRect);
    EXPECT_EQ(Box(root_.pressure().accuracyClass())->geometry(), kInputStackRect);
  }
}

// On a 1920 x 1200 screen (less a frame and a panel) the conclusion needs no scrolling.
TEST_F(ScreenFitTest, TheConclusionNeedsNoScrollingOnAFullHdPlusScreen) {
  ClickTab(window_.resultTabs(), 2);
  FieldEdit* permitted = WidgetOfField(root_.assessment().permittedError());
  permitted->setFocus();
  QTest::keyClicks(permitted, QStringLiteral("2.5"));
  QTest::mouseClick(&window_.calculateButton(), Qt::LeftButton);
  QCoreApplication::processEvents();
  QScrollBar* bar = Conclusion().verticalScrollBar();
  EXPECT_GT(bar->maximum(), 0) << "at the designed size it scrolls";
  window_.screenFit().FitInto(QSize(1920 - 10, 1200 - 40 - 32));
  window_.resize(QSize(1920 - 10, 1200 - 40 - 32));
  QCoreApplication::processEvents();
  EXPECT_EQ(bar->maximum(), 0) << Conclusion().view().height() << " in " << Conclusion().height();
}

TEST_F(ScreenFitTest, KeepsTheSizeTheUserLeftWithinTheRoom) {
  struct Case {
    QSize left;  // the size the user left
    QSize room;
    QSize fitted;
    bool scrolls;
  };
  const Case cases[] = {
      {{900, 1000}, {2000, 2000}, {900, 1000}, false},
      {{900, 1000}, {800, 2000}, {800, 1000}, false},
      {{900, 1000}, {800, 900}, {800, 900}, false},
      {{500, 500}, {2000, 2000}, kDesigned, false},  // never below the designed size
      {kDesigned, {603, 722}, kDesigned, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.room.width()) + " x " + std::to_string(c.room.height()));
    window_.screenFit().FitInto(QSize(4000, 4000));
    window_.resize(c.left);
    window_.screenFit().FitInto(c.room);
    EXPECT_EQ(window_.size(), c.fitted);
    EXPECT_EQ(window_.screenFit().clientScroll() != nullptr, c.scrolls);
  }
}

TEST_F(ScreenFitTest, RemembersTheSizeBetweenRuns) {
  struct Case {
    QSize left;
    QSize restored;
  };
  const Case cases[] = {
      {{800, 900}, {800, 900}},
      {{700, 722}, {700, 722}},
      {{400, 300}, kDesigned},  // a smaller size (a scrolling window) comes back as designed
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.left.width()) + " x " + std::to_string(c.left.height()));
    window_.setMinimumSize(0, 0);
    window_.resize(c.left);
    RememberWindowSize(window_);
    SchemaRoot nextRoot;
    MainWindow next(nextRoot);
    RestoreWindowSize(next);
    EXPECT_EQ(next.size(), c.restored);
  }
}

}  // namespace
}  // namespace gascalc::app::testing
