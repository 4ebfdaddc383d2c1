/*
 * Runs the plot window. BuildControls makes the variable, range, point-count and row controls and
 * wires them to Recompute or Redraw, and Follow registers InputsChanged with every input field and
 * choice of the root. Input changes and range typing go through a zero-interval single-shot timer,
 * so a burst of changes in one event costs one sweep. Recompute reads the range, runs the sweep
 * and keeps its inputs and request so that an unchanged repeat is skipped; Redraw then relabels
 * the row boxes and refills the chart, the limit text and the failure list. While hidden, the
 * window only marks itself stale and catches up in ShowWindow. Exports render into a memory buffer
 * before the file is written.
 */
#include "app/plot_window.h"

#include <QApplication>
#include <QBuffer>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QFileDialog>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QImageWriter>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QScreen>
#include <QSpinBox>
#if GASCALC_WITH_SVG
#include <QSvgGenerator>
#endif
#include <QPdfWriter>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>
#include <optional>

#include "app/font_mapping.h"
#include "app/sweep_chart_view.h"
#include "cli/output_file.h"
#include "inputs/input_keys.h"
#include "print/sweep_chart.h"
#include "print/utf8.h"
#include "report/report.h"
#include "schema/choice.h"
#include "sheets/result_rows.h"
#include "sheets/schema_root.h"
#include "values/conversions.h"
#include "values/edit_field.h"

namespace gascalc::app {
namespace {

// The combo box lists these in this order, so its current index indexes this array.
constexpr SweepVariable kVariables[] = {SweepVariable::Flow, SweepVariable::Pressure,
                                        SweepVariable::Temperature};
// The rows drawn when the window opens: the volume at working and at standard conditions.
using print::kLimitColour;
using print::kPermittedColour;
using print::SweepRowColour;

// A caption as the page shows it, without the blank its resource text ends with.
QString Caption(const std::string& caption) {
  return Utf8(caption).trimmed();
}

// A row text as a number; nothing for a text that is no complete number (a row never written).
std::optional<double> Shown(const std::string& text) {
  if (!IsCompleteNumber(LowerAscii(text))) return std::nullopt;
  return TextToReal(text);
}

// Reads a typed bound the way Shown reads a row, but drops the surrounding blanks first; it gives
// nothing unless the whole text is a number.
std::optional<double> RangeEnd(const QLineEdit& edit) {
  const std::string text = edit.text().trimmed().toStdString();
  if (!IsCompleteNumber(LowerAscii(text))) return std::nullopt;
  return TextToReal(text);
}

// A 12x12 square of a row's colour, shown on that row's check box so the box can be matched with
// its line.
QIcon ColourSwatch(const QColor& colour) {
  QPixmap swatch(12, 12);
  swatch.fill(colour);
  return QIcon(swatch);
}

// Compares keys and values pair by pair and needs equal lengths, so an added or removed input
// counts as a change.
bool SameInputs(const std::vector<InputEntry>& a, const std::vector<InputEntry>& b) {
  return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                    [](const InputEntry& x, const InputEntry& y) {
                      return x.key == y.key && x.value == y.value;
                    });
}

bool SameRequest(const SweepRequest& a, const SweepRequest& b) {
  return a.variable == b.variable && a.from == b.from && a.to == b.to && a.points == b.points;
}

}  // namespace

// The window flags make this a top-level window with its own title bar and buttons, even though it
// has an owner.
PlotWindow::PlotWindow(SchemaRoot& root, QWidget* owner)
    : QWidget(owner, Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                         Qt::WindowMinMaxButtonsHint | Qt::WindowCloseButtonHint),
      root_(&root) {
  setWindowTitle(QString::fromUtf8(kPlotWindowCaption));
  setFont(WidgetFont(Font{}));
  if (owner != nullptr) {
    setWindowIcon(owner->windowIcon());
    // Watching the owner lets eventFilter hide the plot when the owner closes.
    owner->installEventFilter(this);
  }
  recomputeTimer_ = new QTimer(this);
  // Single-shot at zero interval: each start() before control returns to the event loop restarts
  // the same pending timeout, so several input changes from one key give one recompute.
  recomputeTimer_->setSingleShot(true);
  recomputeTimer_->setInterval(0);
  connect(recomputeTimer_, &QTimer::timeout, this, [this] { Recompute(false); });
  BuildControls();
  resize(920, 720);
  if (owner != nullptr) move(owner->pos() + QPoint(40, 40));
  // Following starts only after the timer and controls exist, because a notice calls
  // InputsChanged, which uses the timer.
  Follow(root);
}

PlotWindow::~PlotWindow() {
  // Followers are removed from the root held now, so that root must still be alive here.
  Unfollow();
}

void PlotWindow::BuildControls() {
  variable_ = new QComboBox(this);
  variable_->setObjectName(QStringLiteral("PlotVariable"));
  for (SweepVariable variable : kVariables) variable_->addItem(Utf8(AxisTitleOf(variable)));
  from_ = new QLineEdit(this);
  from_->setObjectName(QStringLiteral("PlotFrom"));
  to_ = new QLineEdit(this);
  to_->setObjectName(QStringLiteral("PlotTo"));
  for (QLineEdit* edit : {from_, to_}) edit->setMaximumWidth(110);
  operatingRange_ = new QPushButton(QString::fromUtf8("Рабочий диапазон"), this);
  operatingRange_->setToolTip(
      QString::fromUtf8("Границы со страницы \"Характеристики измеряемой среды\""));
  points_ = new QSpinBox(this);
  points_->setObjectName(QStringLiteral("PlotPoints"));
  points_->setRange(kMinSweepPoints, kMaxSweepPoints);
  points_->setValue(kDefaultSweepPoints);
  auto* pngButton = new QPushButton(QStringLiteral("PNG..."), this);
  auto* pdfButton = new QPushButton(QStringLiteral("PDF..."), this);
  pdfButton->setObjectName(QStringLiteral("PlotPdf"));
#if GASCALC_WITH_SVG
  auto* svgButton = new QPushButton(QStringLiteral("SVG..."), this);
#endif
  auto* csvButton = new QPushButton(QStringLiteral("CSV..."), this);
  auto* spreadsheetButton = new QPushButton(QString::fromUtf8("CSV (Excel)..."), this);
  spreadsheetButton->setObjectName(QStringLiteral("PlotSpreadsheetCsv"));
  spreadsheetButton->setToolTip(
      QString::fromUtf8("Для русского Excel: разделитель «;», десятичная запятая, заголовки — "
                        "названия строк"));

  auto* controls = new QHBoxLayout;
  controls->addWidget(variable_);
  controls->addWidget(new QLabel(QString::fromUtf8("от"), this));
  controls->addWidget(from_);
  controls->addWidget(new QLabel(QString::fromUtf8("до"), this));
  controls->addWidget(to_);
  controls->addWidget(operatingRange_);
  controls->addWidget(new QLabel(QString::fromUtf8("Точек:"), this));
  controls->addWidget(points_);
  controls->addStretch(1);
  controls->addWidget(new QLabel(QString::fromUtf8("Сохранить:"), this));
  controls->addWidget(pngButton);
  controls->addWidget(pdfButton);
#if GASCALC_WITH_SVG
  controls->addWidget(svgButton);
#endif
  controls->addWidget(csvButton);
  controls->addWidget(spreadsheetButton);

  chartView_ =
      new SweepChartView([this](std::size_t index) { return PointDescription(index); }, this);

  limitLabel_ = new QLabel(this);
  limitLabel_->setWordWrap(true);
  QPalette limitPalette = limitLabel_->palette();
  limitPalette.setColor(QPalette::WindowText, kLimitColour);
  limitLabel_->setPalette(limitPalette);

  auto* rows = new QVBoxLayout;
  rows->setSpacing(2);
  for (int row = 1; row <= kResultRowCount; ++row) {
    auto* box = new QCheckBox(this);
    box->setObjectName(QStringLiteral("PlotRow%1").arg(row));
    box->setIcon(ColourSwatch(SweepRowColour(row)));
    // Rows listed in print::kDefaultChartRows start ticked.
    box->setChecked(std::ranges::find(print::kDefaultChartRows, row) !=
                    print::kDefaultChartRows.end());
    // Ticking a row only redraws; no sweep is run again.
    connect(box, &QCheckBox::toggled, this, [this] { Redraw(); });
    rows->addWidget(box);
    rowBoxes_.push_back(box);
  }

  failures_ = new QListWidget(this);
  failures_->setObjectName(QStringLiteral("PlotFailures"));
  failures_->hide();
  status_ = new QLabel(this);
  status_->setObjectName(QStringLiteral("PlotStatus"));
  status_->setWordWrap(true);
  status_->setTextInteractionFlags(Qt::TextSelectableByMouse);

  // The plot follows the inputs live; the main window's pages only on "Расчет".
  mainPagesNote_ = new QLabel(
      QString::fromUtf8("Страницы результатов главного окна не пересчитаны: исходные данные "
                        "изменены, нажмите «Расчет»"),
      this);
  mainPagesNote_->setObjectName(QStringLiteral("PlotMainPagesNote"));
  mainPagesNote_->setWordWrap(true);
  mainPagesNote_->hide();

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(mainPagesNote_);
  layout->addLayout(controls);
  layout->addWidget(chartView_, 1);
  layout->addWidget(limitLabel_);
  layout->addLayout(rows);
  layout->addWidget(failures_);
  layout->addWidget(status_);

  // Choosing another variable drops a typed range, so Recompute loads that variable's operating
  // range.
  connect(variable_, &QComboBox::currentIndexChanged, this, [this] {
    rangeEdited_ = false;
    Recompute(false);
  });
  for (QLineEdit* edit : {from_, to_}) {
    // Typing a bound keeps the range as typed and leaves the work to the timer, so the keystrokes
    // of one event pass give one recompute.
    connect(edit, &QLineEdit::textEdited, this, [this] {
      rangeEdited_ = true;
      recomputeTimer_->start();
    });
  }
  // The operating range button makes the bounds follow the inputs again.
  connect(operatingRange_, &QPushButton::clicked, this, [this] {
    rangeEdited_ = false;
    Recompute(false);
  });
  connect(points_, &QSpinBox::valueChanged, this, [this] { recomputeTimer_->start(); });
  connect(pngButton, &QPushButton::clicked, this, [this] {
    Export(QStringLiteral("PNG (*.png)"), QStringLiteral(".png"), &PlotWindow::ExportPng);
  });
  connect(pdfButton, &QPushButton::clicked, this, [this] {
    Export(QStringLiteral("PDF (*.pdf)"), QStringLiteral(".pdf"), &PlotWindow::ExportPdf);
  });
#if GASCALC_WITH_SVG
  connect(svgButton, &QPushButton::clicked, this, [this] {
    Export(QStringLiteral("SVG (*.svg)"), QStringLiteral(".svg"), &PlotWindow::ExportSvg);
  });
#endif
  connect(csvButton, &QPushButton::clicked, this, [this] {
    Export(QStringLiteral("CSV (*.csv)"), QStringLiteral(".csv"), &PlotWindow::ExportCsv);
  });
  connect(spreadsheetButton, &QPushButton::clicked, this, [this] {
    Export(QStringLiteral("CSV (*.csv)"), QStringLiteral(".csv"),
           &PlotWindow::ExportSpreadsheetCsv);
  });
}

// Each field and choice of the root gets this window as a follower, keyed by this, so that
// Unfollow can remove it.
void PlotWindow::Follow(SchemaRoot& root) {
  root_ = &root;
  for (const FieldKey& key : FieldKeys()) {
    key.field(root).followers.Add(this, [this] { InputsChanged(); });
  }
  for (const ChoiceKey& key : ChoiceKeys()) {
    key.choice(root).followers.Add(this, [this] { InputsChanged(); });
  }
}

void PlotWindow::Unfollow() {
  for (const FieldKey& key : FieldKeys()) key.field(*root_).followers.Remove(this);
  for (const ChoiceKey& key : ChoiceKeys()) key.choice(*root_).followers.Remove(this);
}

void PlotWindow::SetRoot(SchemaRoot& root) {
  // The root given before may be gone already: it is not touched. Were it still alive, its
  // notices would only schedule a recompute of the new one.
  Follow(root);
  // Forced, because the new root's inputs and the request can equal those of the last plot, and
  // the skip test would then leave the old sweep.
  Recompute(true);
}

void PlotWindow::InputsChanged() {
  // A hidden window does no work; ShowWindow recomputes once it is shown.
  if (!isVisible()) {
    stale_ = true;
    return;
  }
  recomputeTimer_->start();
}

void PlotWindow::ShowWindow() {
  // Taken only when the window becomes visible, so raising an already shown window keeps the
  // window that was active before it appeared.
  if (!isVisible()) activeBeforeShow_ = QApplication::activeWindow();
  if (!placed_) {
    // First shown: no larger than the free area of the owner's screen (a small screen, a large
    // scale), its title bar on the screen. Later it keeps where the user put it.
    placed_ = true;
    QScreen* screen = parentWidget() != nullptr ? parentWidget()->screen() : this->screen();
    if (screen != nullptr) {
      const QRect room = screen->availableGeometry();
      // The frame is not known before the first show: a title bar and borders' worth.
      const QSize frame(16, 40);
      // On a 1366x728 free area, the default 920x720 is bounded by 1350x688 to 920x688, then grows
      // back to the minimum size hint if that is larger.
      resize(size().boundedTo(room.size() - frame).expandedTo(minimumSizeHint()));
      // Centres the window together with its frame allowance, and max(0, ...) keeps the title bar
      // from leaving the free area; in the example above the offsets are (1366 - 920 - 16) / 2 =
      // 215 and 0.
      move(room.left() + std::max(0, (room.width() - width() - frame.width()) / 2),
           room.top() + std::max(0, (room.height() - height() - frame.height()) / 2));
    }
  }
  show();
  raise();
  activateWindow();
  // The sweep that waited while hidden runs now; show() above has already made the window visible,
  // which Recompute requires.
  if (stale_) Recompute(false);
}

void PlotWindow::closeEvent(QCloseEvent* event) {
  // Closing only hides; the window lives as long as its owner and is shown again as it was.
  event->ignore();
  hide();
  // Focus goes back to the window that was active before this one was shown, unless that is this
  // window, is hidden, or has been deleted (the QPointer is then null).
  if (activeBeforeShow_ && activeBeforeShow_ != this && activeBeforeShow_->isVisible()) {
    activeBeforeShow_->activateWindow();
  }
  activeBeforeShow_.clear();
}

bool PlotWindow::eventFilter(QObject* watched, QEvent* event) {
  // The owner closes: the plot goes with it.
  if (watched == parent() && event->type() == QEvent::Close) hide();
  return QWidget::eventFilter(watched, event);
}

void PlotWindow::ResetRange() {
  const std::optional<SweepRange> range =
      OperatingRange(ReadInputSet(*root_), kVariables[variable_->currentIndex()]);
  if (!range) return;
  from_->setText(Utf8(RealToText(range->from)));
  to_->setText(Utf8(RealToText(range->to)));
}

void PlotWindow::Recompute(bool force) {
  if (!isVisible()) {
    stale_ = true;
    return;
  }
  stale_ = false;
  // While the user has not typed a range, the bounds follow the current inputs before they are
  // read.
  if (!rangeEdited_) ResetRange();
  const std::optional<double> from = RangeEnd(*from_);
  const std::optional<double> to = RangeEnd(*to_);
  if (!from || !to) {
    // The plot drawn last stays; nothing the user typed is changed.
    ShowStatus(QString::fromUtf8("Границы диапазона должны быть числами"));
    return;
  }
  std::vector<InputEntry> inputs = ReadInputSet(*root_);
  const SweepRequest request{kVariables[variable_->currentIndex()], *from, *to, points_->value()};
  if (!CheckSweepRequest(request).empty()) {
    // 1e999 reads as a number but gives no points: the last plot stays, as above.
    ShowStatus(QString::fromUtf8("Границы диапазона должны быть конечными числами"));
    return;
  }
  // The skip rule applies only after a plot has been drawn. redraws_ stays zero until a sweep with
  // points is drawn, so a sweep that had no points is always tried again.
  if (!force && redraws_ > 0 && SameRequest(request, plottedRequest_) &&
      SameInputs(inputs, plottedInputs_)) {
    return;
  }
  // Clears any earlier status, such as a range complaint or an export message.
  ShowStatus(QString());
  sweep_ = RunSweep(inputs, request);
  // The inputs and request are stored only after a sweep has run, so the skip test compares
  // against what was last computed.
  plottedInputs_ = std::move(inputs);
  plottedRequest_ = request;
  Redraw();
}

void PlotWindow::Redraw() {
  // A sweep without points leaves the previous chart, captions and texts as they were.
  if (sweep_.points.empty()) return;
  ++redraws_;
  // Bounded by both lists, so a caption list and a box list of different lengths never index past
  // either one.
  for (std::size_t row = 0; row < sweep_.captions.size() && row < rowBoxes_.size(); ++row) {
    rowBoxes_[row]->setText(Caption(sweep_.captions[row]));
  }
  // Only the ticked rows of DocumentOptions are used here, so its decimal-comma choice has no
  // effect.
  chartView_->Show(&sweep_, DocumentOptions(false).rows);

  // What the chart's lines are, beside it: the error limit at Tmin, Pmin (none from a
  // calculation that failed somewhere: the page then shows 0 for the steps that failed, and
  // the rest computed from them), the permitted error and the parts of the range that fail it.
  const double left = std::min(sweep_.request.from, sweep_.request.to);
  const double right = std::max(sweep_.request.from, sweep_.request.to);
  std::vector<std::string> limitFailures = sweep_.current.messages;
  limitFailures.insert(limitFailures.end(), sweep_.limitMessages.begin(),
                       sweep_.limitMessages.end());
  QStringList lines;
  // The limit line appears as a value only when neither the current point nor the limit has
  // messages and the limit text is a complete number. When there are messages, the first one is
  // quoted; otherwise no limit line is written.
  if (limitFailures.empty() && Shown(sweep_.limitText)) {
    lines << QStringLiteral("- - -  %1: %2 %")
                 .arg(Caption(sweep_.limitCaption), Utf8(sweep_.limitText));
  } else if (!limitFailures.empty()) {
    lines << QString::fromUtf8("%1: не рассчитана (%2)")
                 .arg(Caption(sweep_.limitCaption), Utf8(OneLine(limitFailures.front())));
  }
  if (sweep_.permitted) {
    lines << QString::fromUtf8("-·-·  Допускаемая погрешность (Заключение): %1 %")
                 .arg(Utf8(sweep_.permittedText));
    // One line for each text FailingRanges gives.
    for (const std::string& range : FailingRanges(sweep_)) lines << Utf8(range);
  }
  // A value on the input page outside the range has no place on the curve: say so.
  if (const std::optional<double> x = Shown(sweep_.current.typed); x && (*x < left || *x > right)) {
    lines << QString::fromUtf8("Значение на странице ввода (%1) лежит вне диапазона")
                 .arg(Utf8(sweep_.current.typed));
  }
  limitLabel_->setText(lines.join('\n'));

  const std::vector<std::string> failures = FailureLines(sweep_);
  failures_->clear();
  for (const std::string& line : failures) failures_->addItem(Utf8(line));
  failures_->setVisible(!failures.empty());
  if (!failures.empty()) {
    // As high as its lines, up to four; more scroll.
    const int count = std::min<int>(static_cast<int>(failures.size()), 4);
    failures_->setFixedHeight(count * failures_->sizeHintForRow(0) + 2 * failures_->frameWidth() +
                              4);
  }
}

QString PlotWindow::PointDescription(std::size_t index) const {
  // An index beyond the points gives an empty tooltip.
  if (index >= sweep_.points.size()) return {};
  const SweepPoint& point = sweep_.points[index];
  QString text = Utf8(AxisTitleOf(sweep_.request.variable)) + ": " + Utf8(point.typed);
  // A failed point lists no row values, only its first message.
  for (int row = 1; row <= kResultRowCount && !point.failed(); ++row) {
    if (!rowBoxes_[static_cast<std::size_t>(row - 1)]->isChecked()) continue;
    const auto r = static_cast<std::size_t>(row - 1);
    text += "\n" + Caption(sweep_.captions[r]) + ": " + Utf8(point.relative[r]);
  }
  if (point.failed()) text += "\n" + Utf8(OneLine(point.messages.front()));
  return text;
}

void PlotWindow::ShowMainPagesOutOfDate(bool outOfDate) {
  mainPagesNote_->setVisible(outOfDate);
}

void PlotWindow::ShowStatus(const QString& text) {
  status_->setText(text);
}

QString PlotWindow::ExportWith(const QString& path, const std::function<bool(QIODevice&)>& write) {
  QBuffer buffer;
  buffer.open(QIODevice::WriteOnly);
  // The document is rendered into memory first. The file is written only when that rendering
  // reports success, and the text WriteFileAtomically returns, empty on success, becomes the
  // problem.
  const QString problem =
      write(buffer) ? QString::fromStdString(cli::WriteFileAtomically(
                          path.toStdString(),
                          std::string_view(buffer.data().constData(),
                                           static_cast<std::size_t>(buffer.data().size()))))
                    : QStringLiteral("запись не удалась");
  if (problem.isEmpty()) {
    ShowStatus(QString::fromUtf8("Записан файл %1").arg(path));
  } else {
    ShowStatus(QString::fromUtf8("Не удалось записать %1: %2").arg(path, problem));
  }
  return problem;
}

print::ChartOptions PlotWindow::DocumentOptions(bool decimalComma) const {
  print::ChartOptions options;
  options.title = QString::fromUtf8(kPlotWindowCaption) + QString::fromUtf8(" — ") +
                  Utf8(AxisTitleOf(sweep_.request.variable));
  options.rows.clear();
  // Rows are taken from 1 upward, so the documents list the ticked rows in row order, whatever
  // order they were ticked in.
  for (int row = 1; row <= kResultRowCount; ++row) {
    if (rowBox(row).isChecked()) options.rows.push_back(row);
  }
  options.decimalComma = decimalComma;
  return options;
}

// The exports are documents: the chart with its title, axis titles and legend, drawn as the
// printed report's plot page is, on a page of 240 by 180 mm.
constexpr double kExportWidthMm = 240;
constexpr double kExportHeightMm = 180;

QString PlotWindow::ExportPng(const QString& path) {
  return ExportWith(path, [this](QIODevice& file) {
    constexpr int kDotsPerInch = 150;
    // At 150 dpi the 240 by 180 mm page is 1417 by 1062 pixels (240/25.4*150 = 1417.3 and
    // 180/25.4*150 = 1062.99, truncated).
    QImage image(static_cast<int>(kExportWidthMm / 25.4 * kDotsPerInch),
                 static_cast<int>(kExportHeightMm / 25.4 * kDotsPerInch), QImage::Format_RGB32);
    // 150 / 0.0254 gives about 5905 dots per metre, so viewers show the image at its page size.
    image.setDotsPerMeterX(static_cast<int>(kDotsPerInch / 0.0254));
    image.setDotsPerMeterY(static_cast<int>(kDotsPerInch / 0.0254));
    image.fill(Qt::white);
    QPainter painter(&image);
    const double mm = kDotsPerInch / 25.4;
    // Leaves an 8 mm margin on each side, about 47 pixels at this resolution.
    print::PaintSweepChart(
        painter, QRectF(8 * mm, 8 * mm, image.width() - 16 * mm, image.height() - 16 * mm), sweep_,
        DocumentOptions(false));
    painter.end();
    QImageWriter writer(&file, "png");
    return writer.write(image);
  });
}

QString PlotWindow::ExportPdf(const QString& path) {
  return ExportWith(path, [this](QIODevice& file) {
    QPdfWriter pdf(&file);
    pdf.setPageSize(QPageSize(QSizeF(kExportWidthMm, kExportHeightMm), QPageSize::Millimeter));
    pdf.setPageMargins(QMarginsF(8, 8, 8, 8), QPageLayout::Millimeter);
    pdf.setResolution(1200);
    pdf.setTitle(QString::fromUtf8(kPlotWindowCaption));
    pdf.setCreator(QStringLiteral("gascalc " GASCALC_VERSION));
    QPainter painter;
    if (!painter.begin(&pdf)) return false;
    // The margins here belong to the writer, so the chart is drawn from the origin over the page's
    // inner area, while the PNG and SVG leave their 8 mm themselves.
    print::PaintSweepChart(painter, QRectF(0, 0, pdf.width(), pdf.height()), sweep_,
                           DocumentOptions(false));
    return painter.end();
  });
}

#if GASCALC_WITH_SVG
QString PlotWindow::ExportSvg(const QString& path) {
  return ExportWith(path, [this](QIODevice& file) {
    constexpr int kDotsPerInch = 96;
    // At 96 dpi the page is 907 by 680 units (240/25.4*96 = 907.1 and 180/25.4*96 = 680.3,
    // truncated).
    const QSize size(static_cast<int>(kExportWidthMm / 25.4 * kDotsPerInch),
                     static_cast<int>(kExportHeightMm / 25.4 * kDotsPerInch));
    QSvgGenerator svg;
    svg.setOutputDevice(&file);
    svg.setResolution(kDotsPerInch);
    svg.setSize(size);
    // The view box equals the size, so painter coordinates map one to one onto the drawing.
    svg.setViewBox(QRect(QPoint(0, 0), size));
    svg.setTitle(QString::fromUtf8(kPlotWindowCaption));
    QPainter painter;
    if (!painter.begin(&svg)) return false;
    const double mm = kDotsPerInch / 25.4;
    print::PaintSweepChart(painter,
                           QRectF(8 * mm, 8 * mm, size.width() - 16 * mm, size.height() - 16 * mm),
                           sweep_, DocumentOptions(false));
    return painter.end();
  });
}
#endif

QString PlotWindow::ExportSpreadsheetCsv(const QString& path) {
  return ExportWith(path, [this](QIODevice& file) {
    const std::string csv = RenderSweepSpreadsheetCsv(sweep_);
    // Success means the buffer accepted every byte.
    return file.write(csv.data(), static_cast<qint64>(csv.size())) ==
           static_cast<qint64>(csv.size());
  });
}

QString PlotWindow::ExportCsv(const QString& path) {
  return ExportWith(path, [this](QIODevice& file) {
    const std::string csv = RenderSweepCsv(sweep_);
    return file.write(csv.data(), static_cast<qint64>(csv.size())) ==
           static_cast<qint64>(csv.size());
  });
}

void PlotWindow::Export(const QString& filter, const QString& suffix,
                        QString (PlotWindow::*exporter)(const QString&)) {
  // An empty path means the chooser was cancelled.
  QString path = exportChooser_(this, filter);
  if (path.isEmpty()) return;
  // A suffix in any letter case counts as present: "a.PNG" stays as it is, while "a" becomes
  // "a.png".
  if (!path.endsWith(suffix, Qt::CaseInsensitive)) path += suffix;
  (this->*exporter)(path);
}

QString PlotExportDialog(QWidget* owner, const QString& filter) {
  return QFileDialog::getSaveFileName(owner, QString::fromUtf8(kPlotWindowCaption), QString(),
                                      filter);
}

}  // namespace gascalc::app
