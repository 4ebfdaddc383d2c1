/*
 * Builds the comparison window: a row of buttons, a read-only table with a caption column followed
 * by one column per variant, and a note under it. Each variant is kept in two parallel vectors:
 * variants_ holds its path and typed entries for loading back, and columns_ holds the calculated
 * column that the table, CSV, PDF and print are made from. Add, RemoveColumn and MakeFirst each
 * change both vectors and then call Refill, which rebuilds the table and ends in FollowSelection
 * to set the buttons. Files, messages and the print preview go through the WindowDialogs hooks.
 */
#include "app/compare_window.h"

#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QFont>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMessageBox>
#include <QPrinter>
#include <QPushButton>
#include <QScreen>
#include <QTableWidget>
#include <QVBoxLayout>

#include "app/input_set_files.h"
#include "app/shown_root.h"
#include "app/window_dialogs.h"
#include "cli/output_file.h"
#include "inputs/input_keys.h"
#include "inputs/input_set.h"
#include "print/report_pages.h"
#include "print/report_pdf.h"
#include "print/utf8.h"
#include "report/printed_report.h"
#include "report/sweep.h"
#include "sheets/schema_root.h"

namespace gascalc::app {
namespace {

// Fixed widths of the caption column and of each variant column; the constructor also sizes the
// window from them.
constexpr int kCaptionColumnWidth = 330;
constexpr int kVariantColumnWidth = 210;

// Colours of group heading rows, of cells differing from the first column, and of the text of
// stale cells.
const QColor kGroupBackground(235, 235, 235);
const QColor kDiffersBackground(255, 243, 176);
const QColor kStaleText(110, 110, 110);

}  // namespace

// Returns the chosen path, or an empty path on cancel. The separator is ';' only when the selected
// filter equals the semicolon filter text exactly; any other filter gives ','.
CsvTarget ComparisonCsvDialog(QWidget* owner) {
  const QString comma = QStringLiteral("CSV, разделитель «,» (*.csv)");
  const QString semicolon = QStringLiteral("CSV, разделитель «;», десятичная запятая (*.csv)");
  QString filter;
  QString path =
      QFileDialog::getSaveFileName(owner, QStringLiteral("Сохранить сравнение в CSV"), QString(),
                                   comma + QStringLiteral(";;") + semicolon, &filter);
  // A name without a suffix gets ".csv": "plan" becomes "plan.csv", while "plan.txt" is kept as
  // typed.
  if (!path.isEmpty() && QFileInfo(path).suffix().isEmpty()) path += QStringLiteral(".csv");
  return {path, filter == semicolon ? ';' : ','};
}

// Qt::Window makes this a top-level window owned by `owner`. With delete-on-close off, closing
// only hides it, so the columns survive until the next ShowWindow.
CompareWindow::CompareWindow(QWidget& owner, ShownRoot& shown, InputSetFiles& files,
                             WindowDialogs& dialogs)
    : QWidget(&owner, Qt::Window), shown_(shown), files_(files), dialogs_(dialogs) {
  setObjectName(QStringLiteral("CompareWindow"));
  setWindowTitle(QString::fromUtf8(kCompareWindowCaption));
  setAttribute(Qt::WA_DeleteOnClose, false);

  auto* layout = new QVBoxLayout(this);
  auto* buttons = new QHBoxLayout;
  // Each call creates one button, appends it to the button row in call order and gives it an
  // object name.
  const auto button = [this, buttons](const QString& text, const char* name) {
    auto* made = new QPushButton(text, this);
    made->setObjectName(QString::fromLatin1(name));
    buttons->addWidget(made);
    return made;
  };
  addCurrent_ = button(QStringLiteral("Добавить текущие"), "AddCurrent");
  addFile_ = button(QStringLiteral("Добавить из файла…"), "AddFile");
  remove_ = button(QStringLiteral("Убрать"), "RemoveColumn");
  makeFirst_ = button(QStringLiteral("Сделать первым"), "MakeFirst");
  load_ = button(QStringLiteral("В главное окно"), "LoadColumn");
  // The stretch pushes the CSV, PDF and print buttons to the right end of the row.
  buttons->addStretch();
  QPushButton* csv = button(QStringLiteral("CSV…"), "ExportCsv");
  QPushButton* pdf = button(QStringLiteral("PDF…"), "ExportPdf");
  QPushButton* print = button(QStringLiteral("Печать…"), "PrintComparison");
  remove_->setToolTip(QStringLiteral("Убрать выделенный столбец"));
  makeFirst_->setToolTip(
      QStringLiteral("Сделать выделенный столбец первым: с ним сравниваются остальные"));
  load_->setToolTip(QStringLiteral("Загрузить исходные данные выделенного столбца в главное окно"));
  csv->setToolTip(QStringLiteral("Сохранить таблицу в CSV (разделитель «,» или «;»)"));
  pdf->setToolTip(QStringLiteral("Сохранить сравнение в PDF (А4, альбомная)"));
  layout->addLayout(buttons);

  table_ = new QTableWidget(this);
  table_->setObjectName(QStringLiteral("ComparisonTable"));
  table_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  table_->setSelectionMode(QAbstractItemView::SingleSelection);
  table_->setWordWrap(true);
  table_->verticalHeader()->setVisible(false);
  table_->horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  layout->addWidget(table_, 1);
  note_ = new QLabel(this);
  note_->setObjectName(QStringLiteral("ComparisonNote"));
  note_->setWordWrap(true);
  layout->addWidget(note_);

  connect(addCurrent_, &QPushButton::clicked, this, [this] { AddCurrent(); });
  connect(addFile_, &QPushButton::clicked, this, [this] { AddFromFile(); });
  // These act on selectedColumn(), which may be -1; every such method rejects an index out of
  // range and returns false.
  connect(remove_, &QPushButton::clicked, this, [this] { RemoveColumn(selectedColumn()); });
  connect(makeFirst_, &QPushButton::clicked, this, [this] { MakeFirst(selectedColumn()); });
  connect(load_, &QPushButton::clicked, this, [this] { LoadIntoMainWindow(selectedColumn()); });
  connect(csv, &QPushButton::clicked, this, [this] { ExportCsv(); });
  connect(pdf, &QPushButton::clicked, this, [this] { ExportPdf(); });
  connect(print, &QPushButton::clicked, this, [this] { Print(); });
  // Moving the current cell re-enables the buttons that depend on the selection.
  connect(table_, &QTableWidget::currentCellChanged, this, [this] { FollowSelection(); });

  // Room for the captions and three variants, within the screen.
  QSize size(kCaptionColumnWidth + 3 * kVariantColumnWidth + 60, 720);
  // The window wants 330 + 3·210 + 60 = 1020 by 720 pixels. On a screen with 1366×768 available,
  // 90% is about 1229×691, so the window becomes 1020×691.
  if (const QScreen* screen = owner.screen()) {
    size = size.boundedTo(screen->availableGeometry().size() * 0.9);
  }
  resize(size);
  // With no columns yet, the table has only the caption column and the note asks for a variant.
  Refill();
}

CompareWindow::~CompareWindow() = default;

// Only the first call adds the main window's inputs, and only if no column was added before it,
// for example by AddFile. Later calls just raise the window.
void CompareWindow::ShowWindow() {
  if (!shownOnce_) {
    shownOnce_ = true;
    if (columns_.empty()) AddCurrent();
  }
  show();
  raise();
  activateWindow();
}

// Table column 0 holds the captions, so table column 1 is columns_[0]. No current cell gives -1 -
// 1 = -2, and the caption column gives -1; both return -1.
int CompareWindow::selectedColumn() const {
  const int column = table_->currentColumn() - 1;
  return column >= 0 && column < static_cast<int>(columns_.size()) ? column : -1;
}

// Both vectors grow together, so the same index names a variant and its column.
void CompareWindow::Add(Variant variant, ComparisonColumn column) {
  variants_.push_back(std::move(variant));
  columns_.push_back(std::move(column));
  Refill();
}

bool CompareWindow::AddCurrent() {
  if (columns_.size() >= kMaxComparedColumns) return false;
  // An empty path marks a set taken from the main window's shown root.
  Variant variant{QString(), ReadInputSet(shown_.root())};
  // The counter is pre-incremented and never lowered, so numbering starts at 1 and a removed
  // variant's number is not reused.
  ComparisonColumn column = CalculateColumn(VariantName(++variantsMade_), variant.entries);
  Add(std::move(variant), std::move(column));
  return true;
}

bool CompareWindow::AddFile(const QString& path) {
  // An empty path, such as a cancelled file dialog, returns false without a message.
  if (columns_.size() >= kMaxComparedColumns || path.isEmpty()) return false;
  const QString title = QStringLiteral("Добавить из файла");
  const QString refused = QStringLiteral("Файл «%1» не добавлен:\n").arg(path);
  ParsedInputSet set;
  // ReadInputSetFile reports a problem as text, empty on success; a problem is shown and nothing
  // is added.
  if (const QString problem = ReadInputSetFile(path, true, set); !problem.isEmpty()) {
    ShowMessage(title, refused + problem);
    return false;
  }
  Variant variant{path, set.entries};
  // The column is named by the file name alone, without its directory.
  ComparisonColumn column = CalculateColumn(QFileInfo(path).fileName().toStdString(), set.entries);
  Add(std::move(variant), std::move(column));
  return true;
}

bool CompareWindow::AddFromFile() {
  const FileChooser& chooser = dialogs_.compareInputSet;
  // Returns false when no open hook is set; otherwise the chooser's path goes to AddFile, which
  // treats an empty path as a cancel.
  return chooser.open && AddFile(chooser.open(this));
}

bool CompareWindow::RemoveColumn(int column) {
  if (column < 0 || column >= static_cast<int>(columns_.size())) return false;
  variants_.erase(variants_.begin() + column);
  columns_.erase(columns_.begin() + column);
  Refill();
  return true;
}

// Column 0 is rejected because it is already first. std::rotate moves the chosen entry to the
// front and shifts the earlier ones right: A B C D with column 2 becomes C A B D.
bool CompareWindow::MakeFirst(int column) {
  if (column <= 0 || column >= static_cast<int>(columns_.size())) return false;
  std::rotate(variants_.begin(), variants_.begin() + column, variants_.begin() + column + 1);
  std::rotate(columns_.begin(), columns_.begin() + column, columns_.begin() + column + 1);
  // The current cell moves to table column 1, so the moved variant stays selected.
  table_->setCurrentCell(table_->currentRow(), 1);
  Refill();
  return true;
}

bool CompareWindow::LoadIntoMainWindow(int column) {
  if (column < 0 || column >= static_cast<int>(columns_.size())) return false;
  InputSetFiles& files = files_;
  // MayLeaveInputs decides whether the main window's current inputs may be replaced; false cancels
  // the load.
  if (!files.MayLeaveInputs()) return false;
  // Copied: loading replaces the main window's root, and nothing here may change meanwhile.
  const Variant variant = variants_[static_cast<std::size_t>(column)];
  // A file variant is loaded again from its file and returns that result; a variant taken from the
  // main window loads the entries stored when it was added.
  if (!variant.path.isEmpty()) return files.LoadInputSet(variant.path);
  files.LoadInputs(variant.entries);
  return true;
}

// Returns "" on success, otherwise the reason in Russian from the atomic write.
QString CompareWindow::ExportCsv(const QString& path, char separator) {
  return QString::fromStdString(cli::WriteFileAtomically(
      path.toStdString(), RenderComparisonCsv(columns_, separator), cli::ReasonLanguage::Russian));
}

// Without a chooser hook the target keeps an empty path, so this returns false as it would on a
// cancel.
bool CompareWindow::ExportCsv() {
  const ComparisonCsvChooser& chooser = dialogs_.compareCsvFile;
  const CsvTarget target = chooser ? chooser(this) : CsvTarget{};
  if (target.path.isEmpty()) return false;
  const QString reason = ExportCsv(target.path, target.separator);
  if (!reason.isEmpty()) {
    ShowMessage(QStringLiteral("CSV"),
                QStringLiteral("Файл «%1» не сохранен:\n%2").arg(target.path, reason));
  }
  return reason.isEmpty();
}

QString CompareWindow::ExportPdf(const QString& path) {
  const std::string bytes = print::ComparisonPdf(columns_);
  // An empty PDF counts as a failure before anything is written.
  if (bytes.empty()) return QStringLiteral("документ PDF не создан");
  return QString::fromStdString(
      cli::WriteFileAtomically(path.toStdString(), bytes, cli::ReasonLanguage::Russian));
}

bool CompareWindow::ExportPdf() {
  const ReportPdfChooser& chooser = dialogs_.comparePdfFile;
  // Without a PDF chooser hook the path is empty, which is treated like a cancel.
  const QString path = chooser ? chooser(this, QString()) : QString();
  if (path.isEmpty()) return false;
  const QString reason = ExportPdf(path);
  if (!reason.isEmpty()) {
    ShowMessage(QStringLiteral("PDF"),
                QStringLiteral("Файл «%1» не сохранен:\n%2").arg(path, reason));
  }
  return reason.isEmpty();
}

void CompareWindow::Print() {
  // `printed` is captured by reference and lives only during this call, so the preview hook must
  // finish painting before it returns.
  const PrintedComparison printed = LayOutComparison(columns_);
  QPrinter printer(QPrinter::HighResolution);
  printer.setPageLayout(print::ComparisonPageLayout());
  printer.setDocName(QString::fromUtf8(kComparisonTitle));
  dialogs_.reportPreview(
      printer, [&printed](QPrinter* target) { print::PaintComparison(printed, *target); }, this);
}

// The current cell is remembered before the table is cleared. Signals are blocked so that
// currentCellChanged does not reach FollowSelection while the table is half built; FollowSelection
// is called once at the end instead.
void CompareWindow::Refill() {
  const ComparisonTable shown = TabulateComparison(columns_);
  const int count = static_cast<int>(columns_.size());
  const int currentRow = table_->currentRow();
  const int currentColumn = table_->currentColumn();
  const QSignalBlocker blocker(table_);
  table_->clear();
  // Old heading spans are removed because heading rows may fall on other rows after the change.
  table_->clearSpans();
  table_->setColumnCount(count + 1);
  table_->setRowCount(static_cast<int>(shown.rows.size()));
  QStringList headings{QStringLiteral("Величина")};
  for (const std::string& heading : shown.headings) headings << Utf8(heading);
  table_->setHorizontalHeaderLabels(headings);
  for (int c = 0; c < count; ++c) {
    // Header tooltips come from variants_ by the same index as the columns, which relies on both
    // vectors having equal length.
    table_->horizontalHeaderItem(c + 1)->setToolTip(
        variants_[static_cast<std::size_t>(c)].path.isEmpty()
            ? QStringLiteral("Исходные данные главного окна")
            : variants_[static_cast<std::size_t>(c)].path);
  }
  QFont bold = table_->font();
  bold.setBold(true);
  // The first column's heading names the column that differing cells are compared with.
  const QString first = count > 0 ? Utf8(shown.headings.front()) : QString();
  for (int r = 0; r < static_cast<int>(shown.rows.size()); ++r) {
    const ComparisonRow& row = shown.rows[static_cast<std::size_t>(r)];
    const QString caption = Utf8(CaptionWithUnit(row));
    auto* captionItem = new QTableWidgetItem(caption);
    if (!row.key.empty()) captionItem->setToolTip(Utf8(row.key));
    table_->setItem(r, 0, captionItem);
    // A heading row has no cells; its caption spans every column.
    if (row.kind == ComparisonRowKind::Heading) {
      captionItem->setFont(bold);
      captionItem->setBackground(kGroupBackground);
      table_->setSpan(r, 0, 1, count + 1);
      continue;
    }
    // Bounded both by the column count and by the row's cells, so a row with fewer cells leaves
    // the remaining table cells empty.
    for (int c = 0; c < count && c < static_cast<int>(row.cells.size()); ++c) {
      const ComparisonCell& cell = row.cells[static_cast<std::size_t>(c)];
      QString text = Utf8(cell.text);
      // Only non-empty result cells get the percent sign: "12.5" is shown as "12.5 %".
      if (row.kind == ComparisonRowKind::Result && row.unit == "%" && !cell.text.empty()) {
        text += QStringLiteral(" %");
      }
      auto* item = new QTableWidgetItem(text);
      if (cell.differs) {
        item->setBackground(kDiffersBackground);
        item->setFont(bold);
        item->setToolTip(QStringLiteral("Отличается от столбца «%1»").arg(first));
      }
      // This check comes after `differs`, so a cell that is both stale and differing keeps the
      // yellow background but takes the italic font, grey text and the stale tooltip.
      if (cell.stale) {
        QFont italic = table_->font();
        italic.setItalic(true);
        item->setFont(italic);
        item->setForeground(kStaleText);
        item->setToolTip(QString::fromUtf8(kNotRecalculated));
      }
      table_->setItem(r, c + 1, item);
    }
  }
  table_->setColumnWidth(0, kCaptionColumnWidth);
  for (int c = 1; c <= count; ++c) table_->setColumnWidth(c, kVariantColumnWidth);
  table_->resizeRowsToContents();
  // The old position is clamped to the new size. If the current cell was in table column 3 and one
  // of three variants is removed, it moves to column 2.
  if (currentRow >= 0 && currentColumn >= 0) {
    table_->setCurrentCell(std::min(currentRow, table_->rowCount() - 1),
                           std::min(currentColumn, count));
  }
  FollowSelection();
  QString note = QStringLiteral("Столбцов: %1 из %2.").arg(count).arg(kMaxComparedColumns);
  // Below kMinComparedColumns the note asks for another variant.
  if (count < static_cast<int>(kMinComparedColumns)) {
    note += QStringLiteral(" Добавьте вариант: текущие исходные данные или файл.");
  }
  if (!shown.differs.empty()) {
    note += QStringLiteral(" Отличаются от первого столбца (выделены): %1.")
                .arg(static_cast<int>(shown.differs.size()));
  }
  note_->setText(note);
}

// Both add buttons turn off at kMaxComparedColumns. Remove and load need a selected variant, and
// make-first needs one other than the first. Load is also off when the selected column reports
// refused().
void CompareWindow::FollowSelection() {
  const bool room = columns_.size() < kMaxComparedColumns;
  addCurrent_->setEnabled(room);
  addFile_->setEnabled(room);
  const int selected = selectedColumn();
  remove_->setEnabled(selected >= 0);
  makeFirst_->setEnabled(selected > 0);
  load_->setEnabled(selected >= 0 && !columns_[static_cast<std::size_t>(selected)].refused());
}

void CompareWindow::ShowMessage(const QString& title, const QString& text) {
  if (const auto& sink = dialogs_.fileMessage) {
    sink(title, text);
    return;
  }
  // Used only when no fileMessage hook is set. Plain text keeps paths and reasons from being read
  // as rich text.
  QMessageBox box(QMessageBox::Warning, title, text, QMessageBox::Ok, this);
  box.setTextFormat(Qt::PlainText);
  box.exec();
}

}  // namespace gascalc::app
