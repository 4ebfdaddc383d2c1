// A schema root with its main window shown and running, as the program starts it, except that
// formula failures, site openings and the messages of loading and saving are recorded instead
// of shown, the file dialogs answer with `openAnswer_` and `saveAnswer_` ("" is a cancel), and
// the print preview prints the report into `printedPdf_`.
#pragma once

#include <gtest/gtest.h>
#include <QAbstractButton>
#include <QApplication>
#include <QPrinter>
#include <QPushButton>
#include <QTabBar>
#include <QTemporaryDir>
#include <QTest>

#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "app/field_edit.h"
#include "app/input_set_files.h"
#include "app/main_window.h"
#include "app/screen_fit.h"
#include "app/sheet_group_box.h"
#include "app/tab_control.h"
#include "sheets/schema_root.h"

namespace gascalc::app::testing {

inline const QRect kInputStackRect(10, 159, 575, 180);
inline const QRect kResultStackRect(12, 447, 575, 232);

// A file's bytes, read or written whole.
inline std::string ReadBytes(const QString& path) {
  std::ifstream in(path.toStdString(), std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

inline void WriteBytes(const QString& path, const std::string& bytes) {
  std::ofstream(path.toStdString(), std::ios::binary) << bytes;
}

// A result's tooltip without the working line a calculation adds at its end ("δ = …").
inline QString TipBeforeWorking(const QWidget& edit) {
  const QString tip = edit.toolTip();
  const qsizetype at = tip.lastIndexOf(QStringLiteral("\nδ = "));
  return at < 0 ? tip : tip.left(at);
}

class WindowTest : public ::testing::Test {
 protected:
  WindowTest() {
    root_.SetReporter([this](const std::string& caption, const std::string& text) {
      reports_.push_back(caption + ": " + text);
    });
    window_.siteLauncher().SetOpener([this](const QUrl& url) {
      openedUrls_.push_back(url.toString().toStdString());
      return true;
    });
    WindowDialogs& dialogs = window_.dialogs();
    dialogs.inputSetFile = {[this](QWidget*) { return openAnswer_; },
                            [this](QWidget*, const QString&) { return saveAnswer_; }};
    dialogs.plotExportFile = [](QWidget*, const QString&) { return QString(); };
    dialogs.askToSave = [this](QWidget*) {
      ++saveQuestions_;
      return saveQuestionAnswer_;
    };
    dialogs.askToRecover = [this](QWidget*, const LeftRecoveryCopy& copy) {
      recoveryOffers_.push_back(copy.path);
      ++recoveryQuestions_;
      return recoverAnswer_;
    };
    dialogs.fileMessage = [this](const QString& title, const QString& text) {
      fileMessages_.push_back((title + ": " + text).toStdString());
    };
    // The report's header is taken as it stands (a test that asks puts its own answer).
    dialogs.reportHeader = [](ReportHeader&, QWidget*) { return true; };
    dialogs.reportPdfFile = [](QWidget*, const QString&) { return QString(); };
    dialogs.reportPreview = [this](QPrinter& printer, const std::function<void(QPrinter*)>& paint,
                                   QWidget*) {
      printer.setOutputFormat(QPrinter::PdfFormat);
      printer.setOutputFileName(printedPdf_);
      paint(&printer);
      ++previews_;
    };
    window_.show();
    root_.Start();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(&window_));
  }
  ~WindowTest() override { window_.close(); }

  // The widgets lying directly in the client area, bottom first.
  std::vector<QWidget*> ClientChildren() const {
    std::vector<QWidget*> widgets;
    for (QObject* child : window_.clientArea().children()) {
      if (auto* widget = qobject_cast<QWidget*>(child)) widgets.push_back(widget);
    }
    return widgets;
  }

  // The caption of the topmost sheet box lying at `rect`, or "" when none does.
  QString TopSheetAt(const QRect& rect) const {
    QString caption;
    for (QWidget* widget : ClientChildren()) {
      auto* box = qobject_cast<SheetGroupBox*>(widget);
      if (box != nullptr && box->geometry() == rect) caption = box->title();
    }
    return caption;
  }

  static void ClickTab(TabControl& tabs, int index) {
    QTabBar* bar = tabs.tabBar();
    QTest::mouseClick(bar, Qt::LeftButton, Qt::NoModifier, bar->tabRect(index).center());
  }

  void ClickCalculate() { QTest::mouseClick(&window_.calculateButton(), Qt::LeftButton); }

  // The Tab stops from the input tabs round to them again.
  std::set<QWidget*> TabStops() {
    window_.inputTabs().tabBar()->setFocus();
    QWidget* start = QApplication::focusWidget();
    std::set<QWidget*> stops;
    for (int press = 0; press < 200; ++press) {
      QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
      if (QApplication::focusWidget() == start) break;
      stops.insert(QApplication::focusWidget());
    }
    return stops;
  }

  // The widgets of type `Widget` of every sheet, the covered ones included.
  template <typename Widget>
  QList<Widget> AllSheetWidgets() const {
    return window_.clientArea().findChildren<Widget>();
  }

  // The field widget showing `field`.
  FieldEdit* WidgetOfField(const EditField& field) const {
    for (FieldEdit* edit : AllSheetWidgets<FieldEdit*>()) {
      if (&edit->model() == &field) return edit;
    }
    return nullptr;
  }

  // The answers to "Сохранить изменения?" and "Восстановить …?", and how often each was asked.
  QMessageBox::StandardButton saveQuestionAnswer_ = QMessageBox::Discard;
  bool recoverAnswer_ = false;
  int saveQuestions_ = 0;
  int recoveryQuestions_ = 0;
  QStringList recoveryOffers_;  // the files offered, in order
  std::vector<std::string> reports_;
  std::vector<std::string> openedUrls_;
  std::vector<std::string> fileMessages_;
  QTemporaryDir files_;
  QString openAnswer_;
  QString saveAnswer_;
  QString printedPdf_ = files_.filePath(QStringLiteral("report.pdf"));
  int previews_ = 0;
  SchemaRoot root_;
  MainWindow window_{root_};
};

}  // namespace gascalc::app::testing
