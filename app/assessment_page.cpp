/*
 * Paints the conclusion of a calculation as a column of wrapped lines inside a scroll area that
 * sits in the conclusion sheet's box. Show and ShowAge store the assessment, the stale flag and
 * the results' age, then reset the tooltip and the view's height. LaidOut turns the stored
 * assessment into lines and measures each line's top and height with the widget font. It is
 * rebuilt on every call from sizeHint, Lines and paintEvent, with nothing cached between calls.
 * AssessmentPage keeps the view as wide as its viewport and as tall as its hint, and reassesses
 * the followed root each time that root reports a calculation. Unfollow removes that callback and
 * must run before the root goes.
 */
#include "app/assessment_page.h"

#include <QFontMetrics>
#include <QPainter>
#include <QScrollBar>
#include <algorithm>
#include <optional>

#include "app/field_edit.h"
#include "print/utf8.h"
#include "report/calculator.h"
#include "report/conclusion.h"
#include "report/report.h"
#include "sheets/assessment_sheet.h"
#include "sheets/schema_root.h"

namespace gascalc::app {
namespace {

constexpr int kGap = 4;            // between a caption and what follows it
constexpr int kRightMargin = 8;    // clear of the scroll bar
constexpr int kLineSpace = 2;      // below each line
constexpr int kSectionSpace = 6;   // above the budget and the required accuracy
constexpr int kShareColumn = 130;  // each error's bar and figure in the budget
constexpr int kShareFigure = 38;   // the figure beside a bar
// Share of the usable width given to a verdict's caption, with the value taking the rest. At a
// usable width of 400 the caption column is 168 px, its text wraps in 164 after kGap, and the
// value starts at x = 168.
constexpr double kVerdictCaptionShare = 0.42;

const QColor kPassColour(0, 110, 0);
const QColor kFailColour(170, 0, 0);
const QColor kStaleColour(128, 128, 128);
const QColor kBarColour(74, 120, 176);
const QColor kRuleColour(200, 200, 200);

// A row without a verdict is drawn in black, and a verdict picks the pass or the fail colour.
QColor VerdictColour(const std::optional<bool>& passes) {
  if (!passes) return Qt::black;
  return *passes ? kPassColour : kFailColour;
}

}  // namespace

// One painted line, as LaidOut builds it: its texts and colour, the two budget figures for a
// budget row, and its top and height in view coordinates, which the layout pass fills in.
struct AssessmentView::Line {
  enum class Kind { Verdict, Heading, Budget, Text };
  Kind kind = Kind::Text;
  QString caption;
  QString value;
  QColor colour = Qt::black;
  bool bold = false;
  bool stale = false;
  // A budget row's two percentage shares; either may be absent, and then that column is left
  // blank.
  std::optional<double> working;
  std::optional<double> edge;
  QString workingTitle;  // a budget's header line: the column titles
  QString edgeTitle;
  // Set by the height pass in LaidOut; zero until then.
  int top = 0;
  int height = 0;

  static Line Of(Kind kind, QString caption, QString value = {}, QColor colour = Qt::black,
                 bool bold = false) {
    Line line;
    line.kind = kind;
    line.caption = std::move(caption);
    line.value = std::move(value);
    line.colour = colour;
    line.bold = bold;
    return line;
  }
};

// A background filled in white, so the gaps between painted lines are white as well.
AssessmentView::AssessmentView(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("AssessmentView"));
  setAutoFillBackground(true);
  QPalette palette = this->palette();
  palette.setColor(QPalette::Window, Qt::white);
  setPalette(palette);
}

void AssessmentView::Show(const Assessment& assessment) {
  // A failed calculation works out neither budget nor search: the older ones stay, stale.
  const bool keepOlder = assessment.failed && calculated_;
  Assessment shown = assessment;
  if (keepOlder) {
    shown.workingBudget = shown_.workingBudget;
    shown.edgeBudget = shown_.edgeBudget;
    shown.required = shown_.required;
  }
  // Stale only when something older was actually carried over: if the earlier budget and required
  // accuracy were empty too, nothing is greyed.
  stale_ = keepOlder &&
           (!shown.workingBudget.empty() || !shown.edgeBudget.empty() || !shown.required.empty());
  shown_ = std::move(shown);
  // From the first Show on, LaidOut produces lines and ShowTip can give a tooltip.
  calculated_ = true;
  ShowTip();
  // Only the height follows the new lines at the current width; the width is set by the page's
  // resizeEvent.
  resize(width(), sizeHint().height());
  update();
}

void AssessmentView::ShowAge(ResultsAge age) {
  // An unchanged age returns early, with no relayout or repaint.
  if (age == age_) return;
  age_ = age;
  ShowTip();
  resize(width(), sizeHint().height());  // italics can wrap differently
  update();
}

void AssessmentView::ShowTip() {
  // Precedence: no tooltip before any calculation; then changed or never-calculated inputs outrank
  // the stale flag, so a stale budget after an input change gets the inputs-changed tip.
  const char* why = !calculated_                        ? nullptr
                    : age_ == ResultsAge::InputsChanged ? kInputsChangedTip
                    : age_ == ResultsAge::NotCalculated ? kNotCalculatedTip
                    : stale_                            ? kNotRecalculated
                                                        : nullptr;
  setToolTip(why != nullptr ? QString::fromUtf8(why) : QString());
}

std::vector<AssessmentView::Line> AssessmentView::LaidOut() const {
  std::vector<Line> lines;
  if (!calculated_) return lines;
  using Kind = Line::Kind;
  // The lines are rebuilt from the stored assessment on every call.
  const Conclusion conclusion = Conclude(shown_, NumberForm::Window);
  for (const ConclusionRow& row : conclusion.rows) {
    if (row.limit) continue;  // the sheet's own field above shows it
    lines.push_back(Line::Of(Kind::Verdict, Utf8(row.caption), Utf8(row.value),
                             VerdictColour(row.passes), row.overall));
  }
  // The header line carries the two column titles and no figures, while each row carries figures
  // and no titles; paintEvent tells the two apart by whether a title is set.
  if (!conclusion.budget.empty()) {
    Line header = Line::Of(Kind::Budget, Utf8(conclusion.budgetTitle));
    header.bold = true;
    header.stale = stale_;
    header.workingTitle = Utf8(conclusion.workingColumn);
    header.edgeTitle = Utf8(conclusion.edgeColumn);
    lines.push_back(header);
    for (const ConclusionShare& share : conclusion.budget) {
      Line line = Line::Of(Kind::Budget, Utf8(share.caption));
      line.stale = stale_;
      line.working = share.working;
      line.edge = share.edge;
      lines.push_back(line);
    }
  }
  if (!conclusion.required.empty()) {
    Line heading = Line::Of(Kind::Heading, Utf8(conclusion.requiredTitle));
    heading.bold = true;
    heading.stale = stale_;
    lines.push_back(heading);
    for (const std::string& required : conclusion.required) {
      Line line = Line::Of(Kind::Text, Utf8(required));
      line.stale = stale_;
      lines.push_back(line);
    }
  }
  for (const std::string& note : conclusion.notes) {
    lines.push_back(Line::Of(Kind::Text, Utf8(note), {}, kFailColour));
  }
  // Inputs changed since: the whole conclusion is out of date, as the result rows are.
  if (age_ != ResultsAge::Current) {
    // This greys the verdicts and notes as well, not just the sections the stale flag covers.
    for (Line& line : lines) line.stale = true;
  }

  // Heights: each text wrapped into its column.
  const int width = std::max(this->width() - kRightMargin, 200);
  const int verdictCaption = static_cast<int>(width * kVerdictCaptionShare);
  int top = 0;
  Kind previous = Kind::Verdict;
  for (Line& line : lines) {
    // Each line is measured in the font it is painted in, because bold and italic change how the
    // text wraps.
    QFont font = this->font();
    font.setBold(line.bold);
    font.setItalic(line.stale);
    const QFontMetrics metrics(font);
    // Returns the height a text needs when wrapped to columnWidth inside a box 10000 px tall; a
    // width of zero or less is taken as 1.
    const auto wrapped = [&metrics](const QString& text, int columnWidth) {
      return metrics
          .boundingRect(QRect(0, 0, std::max(columnWidth, 1), 10000), Qt::TextWordWrap, text)
          .height();
    };
    // Space goes only above the first line of a budget or heading section. Consecutive budget rows
    // stay tight, and because previous starts at Verdict, a conclusion that opens with a budget
    // still gets the space.
    if (line.kind != previous && (line.kind == Kind::Budget || line.kind == Kind::Heading)) {
      top += kSectionSpace;
    }
    previous = line.kind;
    switch (line.kind) {
      case Kind::Verdict:
        // A verdict line is as tall as the taller of its wrapped caption and wrapped value.
        line.height = std::max(wrapped(line.caption, verdictCaption - kGap),
                               wrapped(line.value, width - verdictCaption));
        break;
      case Kind::Budget:
        // The caption wraps in what is left beside the two share columns: at a usable width of 400
        // that is 400 - 260 - 4 = 136 px.
        line.height = wrapped(line.caption, width - 2 * kShareColumn - kGap);
        break;
      case Kind::Heading:
      case Kind::Text:
        line.height = wrapped(line.caption, width);
        break;
    }
    line.top = top;
    // Lines stack downwards, each kLineSpace below the bottom of the line before it.
    top += line.height + kLineSpace;
  }
  return lines;
}

QSize AssessmentView::sizeHint() const {
  const std::vector<Line> lines = LaidOut();
  // Ends one line space below the last line; with no lines (before any calculation) the hint is
  // zero tall.
  const int height = lines.empty() ? 0 : lines.back().top + lines.back().height + kLineSpace;
  return {width(), height};
}

// For tests: a verdict gives "caption | value", a budget header "title | working title | edge
// title", and a budget row its caption followed by its present figures as OneDecimal formats them.
QStringList AssessmentView::Lines() const {
  QStringList texts;
  for (const Line& line : LaidOut()) {
    QStringList parts = {line.caption};
    if (!line.value.isEmpty()) parts << line.value;
    if (!line.workingTitle.isEmpty()) parts << line.workingTitle << line.edgeTitle;
    for (const std::optional<double>& share : {line.working, line.edge}) {
      if (share) parts << Utf8(OneDecimal(*share));
    }
    texts << parts.join(QStringLiteral(" | "));
  }
  return texts;
}

void AssessmentView::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  const int width = this->width() - kRightMargin;
  const int verdictCaption = static_cast<int>(width * kVerdictCaptionShare);
  using Kind = Line::Kind;
  for (const Line& line : LaidOut()) {
    QFont font = this->font();
    font.setBold(line.bold);
    font.setItalic(line.stale);
    painter.setFont(font);
    // A stale line takes the stale grey over its own colour, for every line kind.
    const QColor text = line.stale ? kStaleColour : line.colour;
    painter.setPen(text);
    const int top = line.top;
    switch (line.kind) {
      case Kind::Verdict: {
        // A verdict's caption is black unless the line is stale; only the value takes the verdict
        // colour, and the value is always bold.
        painter.setPen(line.stale ? kStaleColour : QColor(Qt::black));
        painter.drawText(QRect(0, top, verdictCaption - kGap, line.height), Qt::TextWordWrap,
                         line.caption);
        QFont value = font;
        value.setBold(true);
        painter.setFont(value);
        painter.setPen(text);
        painter.drawText(QRect(verdictCaption, top, width - verdictCaption, line.height),
                         Qt::TextWordWrap, line.value);
        break;
      }
      case Kind::Budget: {
        const int captionWidth = width - 2 * kShareColumn - kGap;
        painter.drawText(QRect(0, top, captionWidth, line.height), Qt::TextWordWrap, line.caption);
        painter.setPen(kRuleColour);
        // A light rule runs under every budget line, the header included, across the full usable
        // width.
        painter.drawLine(0, top + line.height, width, top + line.height);
        painter.setPen(text);
        // Draws one share column starting at left. A header line gets its title right-aligned; a
        // row gets a bar and its figure; a row without this figure gets nothing.
        const auto cell = [&](int left, const std::optional<double>& share, const QString& title) {
          if (!title.isEmpty()) {
            painter.drawText(QRect(left, top, kShareColumn, line.height),
                             Qt::AlignRight | Qt::TextWordWrap, title);
            return;
          }
          if (!share) return;
          const int room = kShareColumn - kShareFigure - kGap;
          // room is 130 - 38 - 4 = 88 px. A share of 25 gives 88 * 25 / 100 + 0.5 = 22.5, which
          // becomes a 22 px bar. Shares above 100 fill all 88 px, and negative shares draw no bar;
          // the figure itself is printed unclamped.
          const int bar = static_cast<int>(room * std::clamp(*share, 0.0, 100.0) / 100.0 + 0.5);
          // The bar is inset 3 px from the line's top and bottom, and is at least 2 px tall.
          painter.fillRect(QRect(left + kGap, top + 3, bar, std::max(line.height - 6, 2)),
                           line.stale ? kStaleColour : kBarColour);
          painter.drawText(
              QRect(left + kShareColumn - kShareFigure, top, kShareFigure, line.height),
              Qt::AlignRight, Utf8(OneDecimal(*share)));
        };
        // The working column comes first, and the edge column ends at the right edge of the usable
        // width.
        cell(width - 2 * kShareColumn, line.working, line.workingTitle);
        cell(width - kShareColumn, line.edge, line.edgeTitle);
        break;
      }
      case Kind::Heading:
      case Kind::Text:
        painter.drawText(QRect(0, top, width, line.height), Qt::TextWordWrap, line.caption);
        break;
    }
  }
}

AssessmentPage::AssessmentPage(QWidget* box) : QScrollArea(box) {
  setObjectName(QStringLiteral("AssessmentPage"));
  setFrameShape(QFrame::NoFrame);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  setGeometry(kAssessmentResultsRect.left, kAssessmentResultsRect.top, kAssessmentResultsRect.width,
              kAssessmentResultsRect.height);
  // The scroll bar always stands: the lines never wrap again when one comes.
  setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  // Created without a parent; setWidget hands it to the scroll area, which then owns it.
  view_ = new AssessmentView;
  // The view uses the box's font, so that its text matches the sheet around it.
  view_->setFont(box->font());
  setWidget(view_);
  // Not resizable by the scroll area: the page sets the view's size itself, in resizeEvent and
  // after each assessment.
  setWidgetResizable(false);
  show();
}

void AssessmentPage::resizeEvent(QResizeEvent* event) {
  QScrollArea::resizeEvent(event);
  // view_ is still null until the constructor has created it.
  if (view_ == nullptr) return;
  // The height follows the width the lines wrap in.
  view_->resize(viewport()->width(), view_->height());
  // The height is set only after the width, because sizeHint measures the lines at the view's
  // current width.
  view_->resize(view_->width(), view_->sizeHint().height());
}

AssessmentPage::~AssessmentPage() {
  // Removes the callback, which captures this, from the root before the page is gone.
  Unfollow();
}

void AssessmentPage::Follow(SchemaRoot& root) {
  // Following a second root first drops the callback registered on the first.
  Unfollow();
  root_ = &root;
  // Told once the sequence is over and its failure known: the snapshot then holds exactly what
  // the result pages show.
  root.calculated.Add(this, [this] {
    // The calculator is built once, at the first calculation, and kept for every later one.
    if (!calculator_) calculator_ = std::make_unique<Calculator>();
    view_->Show(AssessShown(*root_, *calculator_));
    view_->resize(view_->width(), view_->sizeHint().height());
  });
}

void AssessmentPage::Unfollow() {
  // Without a root there is nothing to remove, so repeated calls do nothing.
  if (root_ == nullptr) return;
  root_->calculated.Remove(this);
  root_ = nullptr;
}

}  // namespace gascalc::app
