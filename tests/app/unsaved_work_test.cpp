// Work that is never lost, and results that say when they are out of date: the caption's
// mark, the question before unsaved inputs are left (closing, loading, a dropped file, a recent
// file), "Сохранить" into the file named and "Сохранить как…", the recent files, the recovery
// copy, and the result rows marked out of date until "Расчет".
#include <QApplication>
#include <QDir>
#include <QDropEvent>
#include <QFile>
#include <QLabel>
#include <QMenu>
#include <QMimeData>
#include <QPushButton>
#include <QSettings>
#include <QTimer>
#include <QUrl>
#include <fstream>

#include "app/field_edit.h"
#include "app/input_set_files.h"
#include "app/input_watch.h"
#include "app/plot_window.h"
#include "catalogue/instrument_sheet.h"
#include "schema/choice.h"
#include "sheets/flow_sheet.h"
#include "sheets/pressure_sheet.h"
#include "sheets/relative_error_sheet.h"
#include "sheets/result_rows.h"
#include "tests/app/modal_watchdog.h"
#include "tests/app/window_fixture.h"

namespace gascalc::app::testing {
namespace {

class UnsavedWorkTest : public WindowTest {
 protected:
  UnsavedWorkTest() {
    QDir(RecoveryCopies::Folder()).removeRecursively();
    QSettings(QStringLiteral("gascalc"), QStringLiteral("gascalc")).remove("recentFiles");
  }
  ~UnsavedWorkTest() override {
    window_.close();  // its own recovery copy goes with its lock first
    QDir(RecoveryCopies::Folder()).removeRecursively();
  }

  QString PathOf(const char* name) const { return files_.filePath(QString::fromUtf8(name)); }
  EditField& DesignFlow() { return window_.root().flow().designFlow(); }
  void TypeDesignFlow(const std::string& text) {
    DesignFlow().UserEdit(text, static_cast<int>(text.size()));
  }
  bool Marked() const { return window_.windowTitle().startsWith(QLatin1Char('*')); }
  FieldEdit& Row(int row) { return *WidgetOfField(window_.root().relativeError().row(row)); }
};

TEST_F(UnsavedWorkTest, CaptionIsMarkedWhileTheInputsDifferFromTheirFile) {
  EditField& accuracy = window_.root().pressure().accuracyClass();
  const std::string start = accuracy.text();
  const auto type = [&accuracy](const std::string& text) {
    accuracy.UserEdit(text, static_cast<int>(text.size()));
  };
  EXPECT_FALSE(Marked());
  type("0.5");
  EXPECT_TRUE(Marked());
  type(start);
  EXPECT_FALSE(Marked()) << "typed back to what the window started with";

  type("0.5");
  const QString path = PathOf("marked.gascalc");
  ASSERT_TRUE(window_.files().SaveInputSet(path));
  EXPECT_EQ(window_.windowTitle(),
            QStringLiteral("marked.gascalc — ") + QString::fromUtf8(kMainWindowCaption));
  type("0.6");
  EXPECT_EQ(window_.windowTitle(),
            QStringLiteral("*marked.gascalc — ") + QString::fromUtf8(kMainWindowCaption));
  type("0.5");
  EXPECT_FALSE(Marked()) << "the same inputs as the file";
  // A list counts too.
  ChoiceGroup& meters = window_.root().instruments().meters();
  meters.Select(meters.selected() + 1);
  EXPECT_TRUE(Marked());
  ASSERT_TRUE(window_.files().LoadInputSet(path));
  EXPECT_FALSE(Marked());
}

// Each way of leaving unsaved inputs, with each answer.
TEST_F(UnsavedWorkTest, AsksBeforeUnsavedInputsAreLeftAndFollowsTheAnswer) {
  const QString other = PathOf("other.gascalc");
  WriteBytes(other, "flow.design_flow = 77\n");
  const QString base = PathOf("base.gascalc");
  enum class Way { Close, Quit, Load, Drop, Recent, New };
  struct Case {
    Way way;
    QMessageBox::StandardButton answer;
    bool left;   // the window closed or the other set is loaded
    bool saved;  // the inputs were written first
  };
  // Closing comes last: a closed window's root stops, and is started again for the next case.
  const Case cases[] = {
      {Way::Load, QMessageBox::Cancel, false, false},
      {Way::Load, QMessageBox::Discard, true, false},
      {Way::Load, QMessageBox::Save, true, true},
      {Way::Drop, QMessageBox::Cancel, false, false},
      {Way::Drop, QMessageBox::Discard, true, false},
      {Way::Drop, QMessageBox::Save, true, true},
      {Way::Recent, QMessageBox::Cancel, false, false},
      {Way::Recent, QMessageBox::Discard, true, false},
      {Way::Recent, QMessageBox::Save, true, true},
      {Way::New, QMessageBox::Cancel, false, false},
      {Way::New, QMessageBox::Discard, true, false},
      {Way::New, QMessageBox::Save, true, true},
      {Way::Quit, QMessageBox::Cancel, false, false},
      {Way::Quit, QMessageBox::Discard, true, false},
      {Way::Close, QMessageBox::Cancel, false, false},
      {Way::Close, QMessageBox::Save, true, true},
      {Way::Close, QMessageBox::Discard, true, false},
  };

  // "Новый" leaves the inputs as at start.
  SchemaRoot started;
  started.Start();
  const std::string startFlow = started.flow().designFlow().text();
  ASSERT_NE(startFlow, "55");
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message()
                 << "way " << static_cast<int>(c.way) << ", answer " << c.answer);
    if (!window_.isVisible()) {
      window_.show();
      window_.root().Start();
    }
    QApplication::setActiveWindow(&window_);
    // Unsaved inputs of a named file: "Сохранить" writes that file.
    WriteBytes(base, "flow.design_flow = 33\n");
    ASSERT_TRUE(window_.files().LoadInputSet(base));
    QSettings(QStringLiteral("gascalc"), QStringLiteral("gascalc"))
        .setValue("recentFiles", QStringList{other});
    TypeDesignFlow("55");
    saveQuestionAnswer_ = c.answer;
    openAnswer_ = other;
    const int asked = saveQuestions_;
    switch (c.way) {
      case Way::Close:
        window_.close();
        EXPECT_EQ(window_.isVisible(), !c.left);
        break;
      case Way::Quit:  // Файл → Выход
        QTest::keyClick(&window_, Qt::Key_Q, Qt::ControlModifier);
        EXPECT_EQ(window_.isVisible(), !c.left);
        break;
      case Way::New:  // Файл → Новый
        QTest::keyClick(&window_, Qt::Key_N, Qt::ControlModifier);
        if (c.left) {
          EXPECT_TRUE(window_.files().path().isEmpty());
          EXPECT_FALSE(window_.inputWatch().modified());
          EXPECT_EQ(window_.inputWatch().age(), ResultsAge::NotCalculated);
          EXPECT_FALSE(Marked());
        }
        break;
      case Way::Load:
        window_.files().Load();
        break;
      case Way::Drop: {
        QMimeData data;
        data.setUrls({QUrl::fromLocalFile(other)});
        QDragEnterEvent enter(QPoint(100, 100), Qt::CopyAction, &data, Qt::LeftButton,
                              Qt::NoModifier);
        QCoreApplication::sendEvent(&window_, &enter);
        QDropEvent drop(QPointF(100, 100), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(&window_, &drop);
        QCoreApplication::processEvents();
        break;
      }
      case Way::Recent: {
        auto* recent = window_.findChild<QMenu*>(QStringLiteral("RecentFilesMenu"));
        ASSERT_NE(recent, nullptr);
        window_.files().FillRecentMenu(*recent);
        ASSERT_FALSE(recent->actions().isEmpty());
        recent->actions().front()->trigger();
        break;
      }
    }
    EXPECT_EQ(saveQuestions_, asked + 1);
    if (c.way == Way::New) {
      EXPECT_EQ(DesignFlow().text(), c.left ? startFlow : "55");
    } else if (c.way != Way::Close && c.way != Way::Quit) {
      EXPECT_EQ(DesignFlow().text(), c.left ? "77" : "55");
    }
    EXPECT_EQ(ReadBytes(base).find("flow.design_flow = 55\n") != std::string::npos, c.saved);
  }
  // Inputs as their file holds them: no question.
  window_.show();
  ASSERT_TRUE(window_.files().LoadInputSet(other));
  const int asked = saveQuestions_;
  EXPECT_TRUE(window_.files().Open(other));
  EXPECT_EQ(saveQuestions_, asked);
}

TEST_F(UnsavedWorkTest, SaveWritesTheNamedFileAndSaveAsAsksAfterNamingIncompleteNumbers) {
  const QString first = PathOf("first.gascalc");
  const QString second = PathOf("second.gascalc");
  // Nothing named yet: "Сохранить" asks.
  TypeDesignFlow("30");
  saveAnswer_ = first;
  QTest::keyClick(&window_, Qt::Key_S, Qt::ControlModifier);
  ASSERT_TRUE(QFile::exists(first));
  // Named: Ctrl+S writes it without asking.
  TypeDesignFlow("31");
  saveAnswer_ = second;
  QTest::keyClick(&window_, Qt::Key_S, Qt::ControlModifier);
  EXPECT_NE(ReadBytes(first).find("flow.design_flow = 31\n"), std::string::npos);
  EXPECT_FALSE(QFile::exists(second));
  // Ctrl+Shift+S asks for another file.
  QTest::keyClick(&window_, Qt::Key_S, Qt::ControlModifier | Qt::ShiftModifier);
  EXPECT_TRUE(QFile::exists(second));
  EXPECT_EQ(window_.files().path(), second);
  // An incomplete number is named before any dialog: the chooser is not asked.
  TypeDesignFlow("1e");
  int chooserAsked = 0;
  window_.dialogs().inputSetFile.save = [&chooserAsked](QWidget*, const QString&) {
    ++chooserAsked;
    return QString();
  };
  fileMessages_.clear();
  EXPECT_FALSE(window_.files().SaveAs());
  EXPECT_EQ(chooserAsked, 0);
  ASSERT_EQ(fileMessages_.size(), 1U);
  EXPECT_NE(fileMessages_.front().find("«1e»"), std::string::npos) << fileMessages_.front();
}

TEST_F(UnsavedWorkTest, RecentFilesKeepTheLatestFiveLatestFirst) {
  std::vector<QString> paths;
  for (int i = 0; i < 7; ++i) {
    paths.push_back(PathOf(("recent" + std::to_string(i) + ".gascalc").c_str()));
    TypeDesignFlow(std::to_string(30 + i));
    ASSERT_TRUE(window_.files().SaveInputSet(paths.back()));
  }
  ASSERT_TRUE(window_.files().LoadInputSet(paths[3]));
  const QStringList recent = window_.files().RecentFiles();
  EXPECT_EQ(recent, (QStringList{paths[3], paths[6], paths[5], paths[4], paths[2]}));
}

// This copy's own recovery copy: written while the inputs are unsaved, never offered to
// another copy while this one runs, removed by a save and by a clean exit. (Two running copies
// and a crash: recovery_copies_test.cpp.)
TEST_F(UnsavedWorkTest, RecoveryCopyIsWrittenKeptFromOtherCopiesAndRemovedByASaveOrACleanExit) {
  TypeDesignFlow("42");
  QTRY_VERIFY_WITH_TIMEOUT(!window_.files().recovery().ownPath().isEmpty(), 5000);
  const QString recovery = window_.files().recovery().ownPath();
  QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(recovery), 5000);
  EXPECT_NE(ReadBytes(recovery).find("flow.design_flow = 42\n"), std::string::npos);
  EXPECT_TRUE(QFile::exists(recovery + QStringLiteral(".lock")));

  // Another copy starting now offers nothing: this one runs.
  {
    SchemaRoot otherRoot;
    MainWindow other(otherRoot);
    other.dialogs().askToSave = [](QWidget*) { return QMessageBox::Discard; };
    int offered = 0;
    other.dialogs().askToRecover = [&offered](QWidget*, const LeftRecoveryCopy&) {
      ++offered;
      return false;
    };
    otherRoot.Start();
    EXPECT_FALSE(other.files().OfferRecovery());
    EXPECT_EQ(offered, 0);
    other.close();
  }
  EXPECT_TRUE(QFile::exists(recovery));

  // Saved inputs need no copy; a clean exit removes one, and its lock.
  ASSERT_TRUE(window_.files().SaveInputSet(PathOf("saved.gascalc")));
  EXPECT_FALSE(QFile::exists(recovery));
  TypeDesignFlow("44");
  QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(window_.files().recovery().ownPath()), 5000);
  const QString again = window_.files().recovery().ownPath();
  window_.close();
  EXPECT_FALSE(QFile::exists(again));
  EXPECT_FALSE(QFile::exists(again + QStringLiteral(".lock")));
}

// The question's buttons in the words the README promises, each giving its answer.
TEST_F(UnsavedWorkTest, TheSaveQuestionsButtonsSaySaveDontSaveCancel) {
  const std::pair<const char*, QMessageBox::StandardButton> buttons[] = {
      {"Сохранить", QMessageBox::Save},
      {"Не сохранять", QMessageBox::Discard},
      {"Отмена", QMessageBox::Cancel},
  };
  for (const auto& [text, answer] : buttons) {
    SCOPED_TRACE(text);
    ExpectModalBox expected;
    QStringList shown;
    QTimer::singleShot(0, [&shown, text = QString::fromUtf8(text)] {
      auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
      ASSERT_NE(box, nullptr);
      QAbstractButton* chosen = nullptr;
      for (QAbstractButton* button : box->buttons()) {
        shown << button->text();
        if (button->text() == text) chosen = button;
      }
      if (chosen == nullptr) {
        ADD_FAILURE() << "no button " << text.toStdString();
        box->close();
        return;
      }
      chosen->click();
    });
    EXPECT_EQ(AskToSaveBox(&window_), answer);
    shown.sort();
    EXPECT_EQ(shown, (QStringList{QStringLiteral("Не сохранять"), QStringLiteral("Отмена"),
                                  QStringLiteral("Сохранить")}));
  }
}

TEST_F(UnsavedWorkTest, ResultsAreMarkedOutOfDateFromAnInputChangeUntilCalculate) {
  const auto italic = [](FieldEdit& edit) { return edit.font().italic(); };
  // Before the first "Расчет".
  EXPECT_EQ(Row(6).toolTip(), QString::fromUtf8(kNotCalculatedTip));
  EXPECT_TRUE(italic(Row(6)));
  window_.calculateButton().click();
  EXPECT_EQ(window_.inputWatch().age(), ResultsAge::Current);
  EXPECT_FALSE(italic(Row(6)));
  EXPECT_EQ(TipBeforeWorking(Row(6)), Row(6).text());
  const QString shown = Row(6).text();

  TypeDesignFlow("30");
  EXPECT_EQ(window_.inputWatch().age(), ResultsAge::InputsChanged);
  EXPECT_TRUE(italic(Row(6)));
  EXPECT_EQ(TipBeforeWorking(Row(6)), QString::fromUtf8(kInputsChangedTip));
  EXPECT_EQ(Row(6).text(), shown) << "the text stays until Расчет";
  // The plot window, which follows the inputs, says that the pages are out of date.
  PlotWindow& plot = window_.plotWindow();
  EXPECT_FALSE(plot.mainPagesNote().isHidden());

  QTest::keyClick(&window_, Qt::Key_F9);
  EXPECT_FALSE(italic(Row(6)));
  EXPECT_NE(TipBeforeWorking(Row(6)), QString::fromUtf8(kInputsChangedTip));
  EXPECT_TRUE(plot.mainPagesNote().isHidden());
  // Editing an input field never marks the input itself.
  EXPECT_FALSE(italic(*WidgetOfField(DesignFlow())));
}

}  // namespace
}  // namespace gascalc::app::testing
