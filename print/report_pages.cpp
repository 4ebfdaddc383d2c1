#include "print/report_pages.h"

#include <QFontMetricsF>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QTextLayout>
#include <QTextOption>
#include <algorithm>
#include <optional>
#include <vector>

#include "report/comparison.h"
#include "report/printed_report.h"

namespace gascalc::print {
namespace {

// Millimetres of the page.
constexpr double kMarginLeft = 20;
constexpr double kMarginTop = 15;
constexpr double kMarginRight = 10;
constexpr double kMarginBottom = 12;
constexpr double kFooterHeight = 7;
constexpr double kCellPadding = 1.2;
constexpr double kValueWidth = 38;
constexpr double kUnitWidth = 15;
constexpr double kFactLabelWidth = 48;
constexpr double kSignatureLabelWidth = 38;
constexpr double kSignatureLineWidth = 42;
constexpr double kSignatureGap = 5;
constexpr double kConclusionValueWidth = 80;
constexpr double kBudgetColumnWidth = 45;
constexpr double kBudgetFigureWidth = 11;
constexpr double kComparisonCaptionWidth = 70;
constexpr double kComparisonUnitWidth = 14;

// Installed by the program's fonts package, with Cyrillic glyphs; the toolkit falls back to
// another sans face when it is missing.
const QString kFamily = QStringLiteral("Liberation Sans");

const QColor kRuleColour(128, 128, 128);
const QColor kStaleColour(96, 96, 96);
const QColor kFailureColour(160, 0, 0);
const QColor kBarColour(74, 120, 176);
const QColor kGroupColour(235, 235, 235);
const QColor kDiffersColour(255, 243, 176);

QString Q(const std::string& text) {
  return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

QFont Font(double points, bool bold = false, bool italic = false) {
  QFont font(kFamily);
  font.setStyleHint(QFont::SansSerif);
  font.setPointSizeF(points);
  font.setBold(bold);
  font.setItalic(italic);
  return font;
}

QTextOption Wrapping(Qt::Alignment alignment = Qt::AlignLeft) {
  QTextOption option(alignment);
  // Words break at blanks; a word longer than its column (a long file name) anywhere.
  option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
  return option;
}

// One piece of the report that never splits across pages.
struct Block {
  double spaceBefore = 0;  // dropped at the top of a page
  double height = 0;
  bool keepWithNext = false;  // on the same page as the next block
  bool heading = false;       // a table's title: never the last block of a page
  std::function<void(QPainter&, double top)> paint;
};

class Layout {
 public:
  explicit Layout(QPagedPaintDevice& device)
      : device_(device), mm_(device.logicalDpiY() / 25.4), width_(device.width()) {}

  double mm(double millimetres) const { return millimetres * mm_; }
  double width() const { return width_; }

  // Height of `text` wrapped into `width` in `font`, as drawText with Wrapping() lays it out.
  double TextHeight(const QFont& font, const QString& text, double width) const {
    QTextLayout layout(text, font, &device_);
    layout.setTextOption(Wrapping());
    layout.beginLayout();
    double height = 0;
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
      line.setLineWidth(width);
      line.setPosition(QPointF(0, height));
      height += line.height();
    }
    layout.endLayout();
    return std::max(height, QFontMetricsF(font, &device_).height());
  }

  Block Title(const QString& text) const {
    const QFont font = Font(15, true);
    const double height = TextHeight(font, text, width_);
    return {0, height + mm(3), false, false, [=, this](QPainter& painter, double top) {
              painter.setFont(font);
              painter.drawText(QRectF(0, top, width_, height), text, Wrapping());
            }};
  }

  Block Fact(const QString& label, const QString& text) const {
    const QFont font = Font(9);
    const double labelWidth = mm(kFactLabelWidth);
    const double height =
        std::max(TextHeight(font, label, labelWidth), TextHeight(font, text, width_ - labelWidth));
    return {0, height + mm(0.8), false, false, [=, this](QPainter& painter, double top) {
              painter.setFont(font);
              painter.drawText(QRectF(0, top, labelWidth, height), label, Wrapping());
              painter.drawText(QRectF(labelWidth, top, width_ - labelWidth, height), text,
                               Wrapping());
            }};
  }

  Block Framed(const QString& text) const {
    const QFont font = Font(10, true);
    const double pad = mm(2);
    const double height = TextHeight(font, text, width_ - 2 * pad);
    return {mm(3), height + 2 * pad, false, false, [=, this](QPainter& painter, double top) {
              painter.setPen(QPen(kFailureColour, mm(0.5)));
              painter.drawRect(QRectF(0, top, width_, height + 2 * pad));
              painter.setFont(font);
              painter.drawText(QRectF(pad, top + pad, width_ - 2 * pad, height), text, Wrapping());
              painter.setPen(Qt::black);
            }};
  }

  Block Heading(const QString& text) const {
    const QFont font = Font(11, true);
    const double height = TextHeight(font, text, width_);
    return {mm(5), height + mm(1.5), true, true, [=, this](QPainter& painter, double top) {
              painter.setFont(font);
              painter.drawText(QRectF(0, top, width_, height), text, Wrapping());
            }};
  }

  // A table row: caption, value and unit in framed cells.
  Block Row(const PrintedRow& row, bool result) const {
    const QFont captionFont = Font(9);
    const QFont valueFont = Font(9, result && row.current, !row.current);
    const double pad = mm(kCellPadding);
    const double unitWidth = mm(kUnitWidth);
    const double valueWidth = mm(kValueWidth);
    const double captionWidth = width_ - valueWidth - unitWidth;
    const QString caption = Q(row.caption);
    const QString value = Q(row.value);
    const QString unit = Q(row.unit);
    const double height = std::max(TextHeight(captionFont, caption, captionWidth - 2 * pad),
                                   TextHeight(valueFont, value, valueWidth - 2 * pad)) +
                          2 * pad;
    const bool current = row.current;
    return {0, height, false, false, [=, this](QPainter& painter, double top) {
              painter.setPen(QPen(kRuleColour, mm(0.2)));
              painter.drawRect(QRectF(0, top, captionWidth, height));
              painter.drawRect(QRectF(captionWidth, top, valueWidth, height));
              painter.drawRect(QRectF(captionWidth + valueWidth, top, unitWidth, height));
              painter.setPen(Qt::black);
              painter.setFont(captionFont);
              painter.drawText(QRectF(pad, top + pad, captionWidth - 2 * pad, height), caption,
                               Wrapping());
              painter.setFont(valueFont);
              if (!current) painter.setPen(kStaleColour);
              painter.drawText(QRectF(captionWidth + pad, top + pad, valueWidth - 2 * pad, height),
                               value, Wrapping(current ? Qt::AlignRight : Qt::AlignLeft));
              painter.setPen(Qt::black);
              painter.setFont(captionFont);
              painter.drawText(
                  QRectF(captionWidth + valueWidth + pad, top + pad, unitWidth - 2 * pad, height),
                  unit, Wrapping());
            }};
  }

  // A failure message in red, or a warning in black.
  Block Message(const QString& text, const QColor& colour = kFailureColour) const {
    const QFont font = Font(9);
    const double indent = mm(4);
    const double height = TextHeight(font, text, width_ - indent);
    return {mm(1), height, false, false, [=, this](QPainter& painter, double top) {
              painter.setFont(font);
              painter.setPen(colour);
              painter.drawText(QRectF(0, top, indent, height), QStringLiteral("–"), Wrapping());
              painter.drawText(QRectF(indent, top, width_ - indent, height), text, Wrapping());
              painter.setPen(Qt::black);
            }};
  }

  // A paragraph in bold over the whole width: the verdict in words.
  Block Statement(const QString& text) const {
    const QFont font = Font(10, true);
    const double height = TextHeight(font, text, width_);
    return {mm(2.5), height, false, false, [=, this](QPainter& painter, double top) {
              painter.setFont(font);
              painter.drawText(QRectF(0, top, width_, height), text, Wrapping());
            }};
  }

  // A row of the conclusion: caption and a wide value (a verdict with its margin).
  Block ConclusionLine(const ConclusionRow& row) const {
    const QFont captionFont = Font(9);
    const QFont valueFont = Font(9, true);
    const double pad = mm(kCellPadding);
    const double valueWidth = mm(kConclusionValueWidth);
    const double captionWidth = width_ - valueWidth;
    const QString caption = Q(row.caption);
    const QString value = Q(row.unit.empty() ? row.value : row.value + " " + row.unit);
    const double height = std::max(TextHeight(captionFont, caption, captionWidth - 2 * pad),
                                   TextHeight(valueFont, value, valueWidth - 2 * pad)) +
                          2 * pad;
    return {0, height, false, false, [=, this](QPainter& painter, double top) {
              painter.setPen(QPen(kRuleColour, mm(0.2)));
              painter.drawRect(QRectF(0, top, captionWidth, height));
              painter.drawRect(QRectF(captionWidth, top, valueWidth, height));
              painter.setPen(Qt::black);
              painter.setFont(captionFont);
              painter.drawText(QRectF(pad, top + pad, captionWidth - 2 * pad, height), caption,
                               Wrapping());
              painter.setFont(valueFont);
              painter.drawText(QRectF(captionWidth + pad, top + pad, valueWidth - 2 * pad, height),
                               value, Wrapping());
            }};
  }

  // A line of the budget: the group, then its share of each error as a bar and a figure
  // (a bar is as long as its share of 100 %; a negative share draws none). The header line
  // names the columns.
  Block BudgetLine(const QString& caption, const std::optional<double>& working,
                   const std::optional<double>& edge, const QString& workingTitle = {},
                   const QString& edgeTitle = {}) const {
    const bool header = !workingTitle.isEmpty();
    const QFont font = Font(header ? 8 : 9, header);
    const double pad = mm(kCellPadding);
    const double column = mm(kBudgetColumnWidth);
    const double captionWidth = width_ - 2 * column;
    const double height = TextHeight(font, caption, captionWidth - 2 * pad) + 2 * pad;
    return {0, height, false, false, [=, this](QPainter& painter, double top) {
              painter.setPen(QPen(kRuleColour, mm(0.2)));
              painter.drawLine(QPointF(0, top + height), QPointF(width_, top + height));
              painter.setPen(Qt::black);
              painter.setFont(font);
              painter.drawText(QRectF(pad, top + pad, captionWidth - 2 * pad, height), caption,
                               Wrapping());
              const auto cell = [&](double left, const std::optional<double>& share,
                                    const QString& title) {
                if (header) {
                  painter.drawText(QRectF(left + pad, top + pad, column - 2 * pad, height), title,
                                   Wrapping(Qt::AlignRight));
                  return;
                }
                if (!share) return;
                const double figure = mm(kBudgetFigureWidth);
                const double bar =
                    (column - figure - 2 * pad) * std::clamp(*share, 0.0, 100.0) / 100;
                painter.fillRect(
                    QRectF(left + pad, top + pad + mm(0.6), bar, height - 2 * pad - mm(1.2)),
                    kBarColour);
                painter.drawText(QRectF(left + column - figure - pad, top + pad, figure, height),
                                 Q(DecimalComma(OneDecimal(*share))), QTextOption(Qt::AlignRight));
              };
              cell(captionWidth, working, workingTitle);
              cell(captionWidth + column, edge, edgeTitle);
            }};
  }

  // A line of a list: a dash, then the text.
  Block ListLine(const QString& text) const {
    const QFont font = Font(9);
    const double indent = mm(4);
    const double height = TextHeight(font, text, width_ - indent);
    return {mm(0.5), height, false, false, [=, this](QPainter& painter, double top) {
              painter.setFont(font);
              painter.drawText(QRectF(0, top, indent, height), QStringLiteral("–"), Wrapping());
              painter.drawText(QRectF(indent, top, width_ - indent, height), text, Wrapping());
            }};
  }

  // A page's title within the working, smaller than a section's.
  Block Subheading(const QString& text) const {
    const QFont font = Font(9.5, true);
    const double height = TextHeight(font, text, width_);
    return {mm(2.5), height + mm(0.8), true, true, [=, this](QPainter& painter, double top) {
              painter.setFont(font);
              painter.drawText(QRectF(0, top, width_, height), text, Wrapping());
            }};
  }

  // One line of the working, its continuation indented under the formula.
  Block WorkingLine(const QString& text) const {
    const QFont font = Font(8.5);
    const double indent = mm(5);
    const QString number = text.section(QLatin1Char(' '), 0, 0);
    const QString line = text.section(QLatin1Char(' '), 1);
    const double height = TextHeight(font, line, width_ - indent);
    return {mm(0.8), height, false, false, [=, this](QPainter& painter, double top) {
              painter.setFont(font);
              painter.drawText(QRectF(0, top, indent, height), number, Wrapping());
              painter.drawText(QRectF(indent, top, width_ - indent, height), line, Wrapping());
            }};
  }

  // "Расчет выполнил ____ ____ ____" with the name, signature and date under the lines; a
  // name known already stands on its line.
  Block Signatures(const std::vector<std::string>& who,
                   const std::vector<std::string>& names) const {
    const QFont labelFont = Font(10, true);
    const QFont hintFont = Font(7);
    const double lineHeight = mm(13);
    const double height = lineHeight * static_cast<double>(who.size());
    const QFont nameFont = Font(10);
    return {mm(8), height, false, false, [=, this](QPainter& painter, double top) {
              const char* hints[] = {kSignatureName, kSignatureSign, kSignatureDate};
              for (std::size_t i = 0; i < who.size(); ++i) {
                const double rule = top + mm(8);
                painter.setFont(labelFont);
                painter.drawText(QRectF(0, top, mm(kSignatureLabelWidth), mm(8)), Q(who[i]),
                                 QTextOption(Qt::AlignLeft | Qt::AlignBottom));
                double left = mm(kSignatureLabelWidth);
                if (i < names.size() && !names[i].empty()) {
                  painter.setFont(nameFont);
                  painter.drawText(
                      QRectF(left, top, mm(kSignatureLineWidth), mm(7.5)),
                      QFontMetricsF(nameFont, &device_)
                          .elidedText(Q(names[i]), Qt::ElideRight, mm(kSignatureLineWidth)),
                      QTextOption(Qt::AlignHCenter | Qt::AlignBottom));
                }
                for (const char* hint : hints) {
                  painter.setPen(QPen(Qt::black, mm(0.25)));
                  painter.drawLine(QPointF(left, rule),
                                   QPointF(left + mm(kSignatureLineWidth), rule));
                  painter.setFont(hintFont);
                  painter.drawText(QRectF(left, rule + mm(0.5), mm(kSignatureLineWidth), mm(4)),
                                   QString::fromUtf8(hint), QTextOption(Qt::AlignHCenter));
                  left += mm(kSignatureLineWidth + kSignatureGap);
                }
                top += lineHeight;
              }
            }};
  }

  void Footer(QPainter& painter, double pageHeight, const QString& left, int page,
              int pages) const {
    const QFont font = Font(8);
    const double top = pageHeight - mm(kFooterHeight) + mm(2);
    painter.setPen(QPen(kRuleColour, mm(0.2)));
    painter.drawLine(QPointF(0, top - mm(1)), QPointF(width_, top - mm(1)));
    painter.setPen(Qt::black);
    painter.setFont(font);
    const QString number = QStringLiteral("стр. %1 из %2").arg(page).arg(pages);
    painter.drawText(QRectF(0, top, width_ - mm(30), mm(5)), left, QTextOption(Qt::AlignLeft));
    painter.drawText(QRectF(0, top, width_, mm(5)), number, QTextOption(Qt::AlignRight));
  }

  // A row of the comparison: caption and unit, then one cell a variant. A group's title spans
  // the row on grey; the columns' heads are bold; an input that differs from the first
  // column's stands out on yellow, a stale result is grey italic.
  Block ComparisonLine(const ComparisonRow& row, bool head = false) const {
    const bool heading = row.kind == ComparisonRowKind::Heading;
    const QFont captionFont = Font(heading ? 9.5 : 8.5, heading || head);
    const double pad = mm(kCellPadding);
    const double captionWidth = mm(kComparisonCaptionWidth);
    const double unitWidth = mm(kComparisonUnitWidth);
    const std::size_t count = std::max<std::size_t>(row.cells.size(), 1);
    // The right frame line inside the page's clip.
    const double cellWidth =
        (width_ - mm(0.2) - captionWidth - unitWidth) / static_cast<double>(count);
    const QString caption = Q(row.caption);
    const QString unit = Q(row.unit);
    double textHeight =
        TextHeight(captionFont, caption, (heading ? width_ : captionWidth) - 2 * pad);
    std::vector<QFont> fonts;
    for (const ComparisonCell& cell : row.cells) {
      fonts.push_back(
          Font(8.5, head || cell.differs || row.kind == ComparisonRowKind::Conclusion, cell.stale));
      textHeight =
          std::max(textHeight, TextHeight(fonts.back(), Q(cell.text), cellWidth - 2 * pad));
    }
    const double height = textHeight + 2 * pad;
    const std::vector<ComparisonCell> cells = row.cells;
    return {
        heading ? mm(2) : 0, height, heading, heading, [=, this](QPainter& painter, double top) {
          painter.setPen(QPen(kRuleColour, mm(0.2)));
          if (heading) {
            painter.fillRect(QRectF(0, top, width_, height), kGroupColour);
            painter.drawRect(QRectF(0, top, width_, height));
            painter.setPen(Qt::black);
            painter.setFont(captionFont);
            painter.drawText(QRectF(pad, top + pad, width_ - 2 * pad, height), caption, Wrapping());
            return;
          }
          double left = captionWidth + unitWidth;
          for (const ComparisonCell& cell : cells) {
            if (cell.differs) {
              painter.fillRect(QRectF(left, top, cellWidth, height), kDiffersColour);
            }
            left += cellWidth;
          }
          painter.drawRect(QRectF(0, top, captionWidth, height));
          painter.drawRect(QRectF(captionWidth, top, unitWidth, height));
          left = captionWidth + unitWidth;
          for (std::size_t i = 0; i < cells.size(); ++i) {
            painter.drawRect(
                QRectF(left + cellWidth * static_cast<double>(i), top, cellWidth, height));
          }
          painter.setPen(Qt::black);
          painter.setFont(captionFont);
          painter.drawText(QRectF(pad, top + pad, captionWidth - 2 * pad, height), caption,
                           Wrapping());
          painter.drawText(QRectF(captionWidth + pad, top + pad, unitWidth - 2 * pad, height), unit,
                           Wrapping());
          for (std::size_t i = 0; i < cells.size(); ++i) {
            painter.setFont(fonts[i]);
            painter.setPen(cells[i].stale ? kStaleColour : QColor(Qt::black));
            painter.drawText(QRectF(left + pad, top + pad, cellWidth - 2 * pad, height),
                             Q(cells[i].text), Wrapping());
            left += cellWidth;
          }
          painter.setPen(Qt::black);
        }};
  }

 private:
  QPagedPaintDevice& device_;
  double mm_;
  double width_;
};

// The conclusion after the result pages: the limit and the verdicts, the budget as bars (its
// lines kept together), the required accuracy and the notes.
void AddConclusion(const Conclusion& conclusion, const Layout& layout, std::vector<Block>& blocks) {
  blocks.push_back(layout.Heading(Q(conclusion.title)));
  for (const ConclusionRow& row : conclusion.rows) {
    blocks.push_back(layout.ConclusionLine(row));
    blocks.back().keepWithNext = true;
  }
  blocks.push_back(layout.Statement(Q(conclusion.sentence)));
  if (!conclusion.budget.empty()) {
    blocks.push_back(layout.BudgetLine(Q(conclusion.budgetTitle), std::nullopt, std::nullopt,
                                       Q(conclusion.workingColumn), Q(conclusion.edgeColumn)));
    blocks.back().spaceBefore = layout.mm(3);
    blocks.back().keepWithNext = true;
    for (const ConclusionShare& share : conclusion.budget) {
      blocks.push_back(layout.BudgetLine(Q(share.caption), share.working, share.edge));
      blocks.back().keepWithNext = &share != &conclusion.budget.back();
    }
  }
  if (!conclusion.required.empty()) {
    blocks.push_back(layout.Heading(Q(conclusion.requiredTitle)));
    for (const std::string& line : conclusion.required) {
      blocks.push_back(layout.ListLine(Q(line)));
      blocks.back().keepWithNext = &line != &conclusion.required.back();
    }
  }
  // The notes say why a verdict is undetermined: they stay on the page of what comes before.
  for (const std::string& note : conclusion.notes) {
    blocks.back().keepWithNext = true;
    blocks.push_back(layout.Message(Q(note)));
  }
}

std::vector<Block> Blocks(const PrintedReport& printed, const Layout& layout) {
  std::vector<Block> blocks;
  blocks.push_back(layout.Title(Q(printed.title)));
  for (const auto& [label, text] : printed.facts) blocks.push_back(layout.Fact(Q(label), Q(text)));
  if (!printed.incompleteMark.empty()) blocks.push_back(layout.Framed(Q(printed.incompleteMark)));
  for (const PrintedSection& section : printed.sections) {
    blocks.push_back(layout.Heading(Q(section.title)));
    for (const PrintedRow& row : section.rows) {
      blocks.push_back(layout.Row(row, section.results));
      blocks.back().keepWithNext = &row != &section.rows.back();
    }
  }
  // How each result was obtained, page by page, right after the results.
  blocks.push_back(layout.Heading(Q(printed.workingTitle)));
  for (const PrintedWorking& page : printed.working) {
    blocks.push_back(layout.Subheading(Q(page.title)));
    for (const std::string& line : page.lines) blocks.push_back(layout.WorkingLine(Q(line)));
  }
  if (!printed.messages.empty()) {
    blocks.push_back(layout.Heading(Q(printed.messagesTitle)));
    for (const std::string& message : printed.messages) {
      blocks.push_back(layout.Message(Q(message)));
      blocks.back().keepWithNext = true;
    }
  }
  if (!printed.warnings.empty()) {
    blocks.push_back(layout.Heading(Q(kWarningsTitle)));
    for (const std::string& warning : printed.warnings) {
      blocks.push_back(layout.Message(Q(warning), Qt::black));
      blocks.back().keepWithNext = true;
    }
  }
  // The conclusion closes the report, before the signatures.
  AddConclusion(printed.conclusion, layout, blocks);
  // The signatures never stand alone on a page: what they sign comes with them.
  blocks.back().keepWithNext = true;
  blocks.push_back(layout.Signatures(printed.signatures, printed.signatureNames));
  return blocks;
}

}  // namespace

QPageLayout ReportPageLayout() {
  return QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait,
                     QMarginsF(kMarginLeft, kMarginTop, kMarginRight, kMarginBottom),
                     QPageLayout::Millimeter);
}

namespace {

// Lays `blocks` out on pages and paints them, `pageHead` (when given) again at the top of
// every page after the first, then `lastPage`, with the footer on each; the page count, 0
// when the device could not be painted on.
int PaintBlocks(const std::vector<Block>& blocks, const Layout& layout, QPagedPaintDevice& device,
                const QString& footer, const PageProgress& progress, const AddedPage& lastPage,
                const std::optional<Block>& pageHead = std::nullopt) {
  const double pageHeight = device.height();
  const double contentHeight = pageHeight - layout.mm(kFooterHeight);
  const double headHeight = pageHead ? pageHead->height : 0;

  // Pages: a block goes to the next page when it (with the blocks it keeps with it) does not
  // fit below what the page holds already.
  std::vector<int> pageOf(blocks.size());
  std::vector<double> topOf(blocks.size());
  int page = 0;
  double y = 0;
  // A fresh page holds what its repeated head leaves.
  const double room = contentHeight - headHeight;
  for (std::size_t i = 0; i < blocks.size(); ++i) {
    // A table stays on one page with its title when a page can hold it; a longer one breaks
    // between rows, its title kept with its first row.
    double needed = blocks[i].spaceBefore + blocks[i].height;
    for (std::size_t j = i; blocks[j].keepWithNext && j + 1 < blocks.size(); ++j) {
      needed += blocks[j + 1].spaceBefore + blocks[j + 1].height;
    }
    if (needed > room) {
      needed = blocks[i].spaceBefore + blocks[i].height;
      if (blocks[i].heading && i + 1 < blocks.size()) {
        // Never alone at a page's foot: with its first block, space before it included, or
        // at the top of a page of its own when that block is taller than a page.
        needed = std::min(needed + blocks[i + 1].spaceBefore + blocks[i + 1].height, room);
      }
    }
    if (y > (page > 0 ? headHeight : 0) && y + needed > contentHeight) {
      ++page;
      y = headHeight;
    }
    if (y > (page > 0 ? headHeight : 0)) y += blocks[i].spaceBefore;
    pageOf[i] = page;
    topOf[i] = y;
    y += blocks[i].height;
  }
  const int reportPages = page + 1;
  const int pages = reportPages + (lastPage ? 1 : 0);

  QPainter painter;
  if (!painter.begin(&device)) return 0;
  painter.setRenderHint(QPainter::Antialiasing);
  std::size_t next = 0;
  for (int current = 0; current < pages; ++current) {
    if (current > 0) device.newPage();
    // A block taller than a page is cut at the footer, never drawn over it or off the page.
    painter.setClipRect(QRectF(0, 0, layout.width(), contentHeight));
    if (current < reportPages) {
      if (current > 0 && pageHead) pageHead->paint(painter, 0);
      for (; next < blocks.size() && pageOf[next] == current; ++next) {
        blocks[next].paint(painter, topOf[next]);
      }
    } else {
      painter.save();
      lastPage(painter, QRectF(0, 0, layout.width(), contentHeight - layout.mm(2)));
      painter.restore();
    }
    painter.setClipping(false);
    layout.Footer(painter, pageHeight, footer, current + 1, pages);
    if (progress) progress(current + 1, pages);
  }
  painter.end();
  return pages;
}

}  // namespace

int PaintReport(const Report& report, QPagedPaintDevice& device, const PageProgress& progress,
                const AddedPage& lastPage) {
  const PrintedReport printed = LayOutReport(report);
  const Layout layout(device);
  return PaintBlocks(Blocks(printed, layout), layout, device,
                     Q(printed.title + " · " + printed.date), progress, lastPage);
}

QPageLayout ComparisonPageLayout() {
  return QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Landscape,
                     QMarginsF(kMarginLeft, kMarginTop, kMarginRight, kMarginBottom),
                     QPageLayout::Millimeter);
}

int PaintComparison(const PrintedComparison& printed, QPagedPaintDevice& device) {
  const Layout layout(device);
  std::vector<Block> blocks;
  blocks.push_back(layout.Title(Q(printed.title)));
  for (const auto& [label, text] : printed.facts) blocks.push_back(layout.Fact(Q(label), Q(text)));
  const ComparisonRow headRow{ComparisonRowKind::Input, "", "", "", [&printed] {
                                std::vector<ComparisonCell> cells;
                                for (const std::string& heading : printed.table.headings) {
                                  cells.push_back({heading, false, false});
                                }
                                return cells;
                              }()};
  const Block head = layout.ComparisonLine(headRow, true);
  blocks.push_back(head);
  blocks.back().spaceBefore = layout.mm(4);
  blocks.back().keepWithNext = true;
  for (const ComparisonRow& row : printed.table.rows) {
    blocks.push_back(layout.ComparisonLine(row));
  }
  for (const std::string& note : printed.notes) {
    blocks.push_back(layout.Message(Q(note), Qt::black));
  }
  const QString footer = Q(std::string(kComparisonTitle) + " · " + printed.date);
  return PaintBlocks(blocks, layout, device, footer, {}, {}, head);
}

}  // namespace gascalc::print
