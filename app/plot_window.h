// The plot window "Погрешность в рабочем диапазоне": the rows of the relative error page
// against the design flow, the gas pressure or the gas temperature over a range (by default
// the operating range of the conditions page), as sweeps compute them on headless roots of
// their own. It follows the inputs of the root it is given: any change of an input field or
// list recomputes it; the root's own result pages are never touched. Failed points are gaps,
// listed under the chart; nothing here ever shows a message box.
#pragma once

#include <QPointer>
#include <QString>
#include <QWidget>
#include <functional>
#include <vector>

#include "inputs/input_set.h"
#include "print/sweep_chart.h"
#include "report/sweep.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QIODevice;
class QSpinBox;
class QTimer;

namespace gascalc {
class SchemaRoot;
}

namespace gascalc::app {

class SweepChartView;

inline constexpr const char* kPlotWindowCaption = "Погрешность в рабочем диапазоне";

// The desktop's save dialog for a plot export, over `owner`, offering `filter`.
QString PlotExportDialog(QWidget* owner, const QString& filter);

class PlotWindow : public QWidget {
  Q_OBJECT

 public:
  // Follows `root`, which must outlive the window or be replaced by SetRoot first.
  PlotWindow(SchemaRoot& root, QWidget* owner);
  ~PlotWindow() override;

  // Follows another root (the main window's after a file is loaded) and recomputes.
  void SetRoot(SchemaRoot& root);
  // Where an export is written ("" is a cancel): PlotExportDialog by default; tests and
  // sessions answer themselves.
  using ExportChooser = std::function<QString(QWidget* owner, const QString& filter)>;
  void SetExportChooser(ExportChooser chooser) { exportChooser_ = std::move(chooser); }

  // Shows the window, or brings it forward when it is shown; a plot that waited while the
  // window was hidden is computed first.
  void ShowWindow();

  // Says whether the main window's result pages are out of date (the plot is not: it follows
  // every input at once).
  void ShowMainPagesOutOfDate(bool outOfDate);
  QLabel& mainPagesNote() const { return *mainPagesNote_; }

  // Exports; each returns an empty text on success, else the reason (also shown in the window).
  QString ExportPng(const QString& path);
  // A vector PDF of the same page, through the toolkit's own PDF writer.
  QString ExportPdf(const QString& path);
#if GASCALC_WITH_SVG
  // Only where Qt SVG is at hand (not in the Windows build).
  QString ExportSvg(const QString& path);
#endif
  QString ExportCsv(const QString& path);
  // The CSV as a Russian spreadsheet opens it: ";" between cells, decimal commas, the rows'
  // captions as the header.
  QString ExportSpreadsheetCsv(const QString& path);
  // How the documents made of the plot draw it: its title, the rows ticked.
  print::ChartOptions DocumentOptions(bool decimalComma) const;

  // What is drawn, for tests and the tooltip.
  const Sweep& sweep() const {
    return sweep_;
  }
  SweepChartView& chartView() const {
    return *chartView_;
  }
  QComboBox& variableBox() const {
    return *variable_;
  }
  QLineEdit& fromEdit() const {
    return *from_;
  }
  QLineEdit& toEdit() const {
    return *to_;
  }
  QSpinBox& pointsBox() const {
    return *points_;
  }
  QCheckBox& rowBox(int row) const {
    return *rowBoxes_.at(static_cast<std::size_t>(row - 1));
  }
  QListWidget& failureList() const {
    return *failures_;
  }
  QLabel& statusLabel() const {
    return *status_;
  }
  // How many times the plot was computed and drawn.
  int redrawCount() const {
    return redraws_;
  }
  // The tooltip of the point at `index`: the variable's value and each ticked row's text.
  QString PointDescription(std::size_t index) const;

 protected:
  void closeEvent(QCloseEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void BuildControls();
  void Follow(SchemaRoot& root);
  void Unfollow();
  // An input changed: recompute once the current event is handled (a typed key that runs a
  // rule changes several fields at once).
  void InputsChanged();
  // Sets the range fields to the operating range of the chosen variable, when it holds numbers.
  void ResetRange();
  // Recomputes when the inputs or the request changed since the last plot, then redraws.
  void Recompute(bool force);
  void Redraw();
  void ShowStatus(const QString& text);
  QString ExportWith(const QString& path, const std::function<bool(QIODevice&)>& write);
  void Export(const QString& filter, const QString& suffix,
              QString (PlotWindow::*exporter)(const QString&));

  SchemaRoot* root_;
  ExportChooser exportChooser_ = PlotExportDialog;
  QComboBox* variable_ = nullptr;
  QLineEdit* from_ = nullptr;
  QLineEdit* to_ = nullptr;
  QSpinBox* points_ = nullptr;
  QPushButton* operatingRange_ = nullptr;
  std::vector<QCheckBox*> rowBoxes_;
  SweepChartView* chartView_ = nullptr;
  QLabel* limitLabel_ = nullptr;
  QListWidget* failures_ = nullptr;
  QLabel* status_ = nullptr;
  QLabel* mainPagesNote_ = nullptr;
  bool placed_ = false;  // sized and placed on its screen at its first showing
  QTimer* recomputeTimer_ = nullptr;
  QPointer<QWidget> activeBeforeShow_;

  bool rangeEdited_ = false;  // the user typed a range: it no longer follows the inputs
  bool stale_ = true;         // something changed while the window was hidden
  std::vector<InputEntry> plottedInputs_;
  SweepRequest plottedRequest_;
  Sweep sweep_;
  int redraws_ = 0;
};

}  // namespace gascalc::app
