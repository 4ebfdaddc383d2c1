/*
 * Shows the gas properties as rich text in a white, word-wrapped label inside a scroll area.
 * Follow hooks the root's gas calculation so that each one lays the properties out again through
 * Show; Refresh turns the kept layout and the results' age into HTML. Unfollow must run before the
 * root goes, and the destructor calls it. Lines gives the same layout as plain rows for tests.
 */
#include "app/gas_page.h"

#include <QScrollBar>

#include "app/field_edit.h"
#include "sheets/gas_sheet.h"
#include "sheets/schema_root.h"

namespace gascalc::app {
namespace {

// When the page is out of date, the stale colour replaces every other colour; otherwise the second
// colour marks rows outside the method's range and the third the notes.
const char* const kStaleColour = "#808080";
const char* const kOutsideColour = "#a05000";
const char* const kNoteColour = "#aa0000";

// Escaped, so a label or value holding "<" or "&" shows as text, not markup.
QString Html(const std::string& text) {
  return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())).toHtmlEscaped();
}

// A table whose first row is its head (bold), the figures right-aligned; `marked` rows (those
// outside the method's range) in their colour.
QString Table(const std::vector<std::vector<std::string>>& rows, const std::vector<bool>& marked,
              const char* markColour) {
  QString html = QStringLiteral(
      "<table cellspacing=\"0\" cellpadding=\"2\" border=\"1\" "
      "style=\"border-color: #c8c8c8; border-style: solid;\">");
  for (std::size_t r = 0; r < rows.size(); ++r) {
    // `marked` is indexed by data row, one behind `rows` because row 0 is the head: marked[0]
    // colours row 1. A shorter or empty `marked` leaves the remaining rows unmarked.
    const bool mark = r > 0 && r - 1 < marked.size() && marked[r - 1];
    html += QStringLiteral("<tr>");
    for (std::size_t c = 0; c < rows[r].size(); ++c) {
      QString cell = Html(rows[r][c]);
      if (r == 0) cell = QStringLiteral("<b>%1</b>").arg(cell);
      if (mark) cell = QStringLiteral("<span style=\"color: %1\">%2</span>").arg(markColour, cell);
      // The label column and the head row are left-aligned; the figures are right-aligned.
      html += QStringLiteral("<td align=\"%1\">%2</td>")
                  .arg(c == 0 || r == 0 ? QStringLiteral("left") : QStringLiteral("right"), cell);
    }
    html += QStringLiteral("</tr>");
  }
  return html + QStringLiteral("</table>");
}

}  // namespace

GasPage::GasPage(QWidget* box) : QScrollArea(box) {
  setObjectName(QStringLiteral("GasPage"));
  setFrameShape(QFrame::NoFrame);
  // With no horizontal scrolling and a resizable widget, the label takes the viewport's width and
  // wraps, so only the vertical bar ever appears.
  setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  // The page holds nothing to type or press: Tab passes it by.
  setFocusPolicy(Qt::NoFocus);
  setGeometry(kGasPageRect.left, kGasPageRect.top, kGasPageRect.width, kGasPageRect.height);
  text_ = new QLabel;
  text_->setObjectName(QStringLiteral("GasPageText"));
  text_->setFont(box->font());
  text_->setTextFormat(Qt::RichText);
  text_->setWordWrap(true);
  text_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  text_->setFocusPolicy(Qt::NoFocus);
  text_->setAutoFillBackground(true);
  QPalette palette = text_->palette();
  palette.setColor(QPalette::Window, Qt::white);
  text_->setPalette(palette);
  setWidget(text_);
  setWidgetResizable(true);
  show();
}

GasPage::~GasPage() {
  Unfollow();
}

void GasPage::Follow(SchemaRoot& root) {
  Unfollow();
  root_ = &root;
  // The handler ignores its argument and works the gas out again from *root_, so the root must
  // outlive the connection.
  root.gas().calculated.Connect([this](TData&) { Show(ComputeGasProperties(*root_)); },
                                &root.dispatch());
}

void GasPage::Unfollow() {
  if (root_ == nullptr) return;
  // Connecting an empty handler replaces the page's own, so no later calculation calls into this
  // page.
  root_->gas().calculated.Connect({});
  root_ = nullptr;
}

void GasPage::Show(const GasProperties& gas) {
  shown_ = LayOutGas(gas);
  Refresh();
}

void GasPage::ShowAge(ResultsAge age) {
  if (age == age_) return;
  age_ = age;
  Refresh();
}

void GasPage::Refresh() {
  // Both InputsChanged and NotCalculated count as out of date.
  const bool old = age_ != ResultsAge::Current;
  // Nothing is shown before the first calculation, so no tooltip appears then, whatever the age.
  const char* why = !shown_                             ? nullptr
                    : age_ == ResultsAge::InputsChanged ? kInputsChangedTip
                    : age_ == ResultsAge::NotCalculated ? kNotCalculatedTip
                                                        : nullptr;
  text_->setToolTip(why != nullptr ? QString::fromUtf8(why) : QString());
  if (!shown_) {
    text_->clear();
    return;
  }
  // Out of date: everything grey italic, as the result rows are.
  const char* outside = old ? kStaleColour : kOutsideColour;
  const char* failure = old ? kStaleColour : kNoteColour;
  const char* plain = old ? kStaleColour : "#000000";
  QString html;
  QStringList facts;
  for (const auto& [label, value] : shown_->facts) {
    facts << QStringLiteral("%1: <b>%2</b>").arg(Html(label), Html(value));
  }
  html += QStringLiteral("<p style=\"margin: 0 0 4px 0\">%1</p>")
              .arg(facts.join(QStringLiteral("&nbsp;&nbsp;&nbsp; ")));
  html += Table(shown_->points, shown_->pointOutside, outside);
  html += QStringLiteral("<p style=\"margin: 2px\"></p>");
  html += Table(shown_->flows, {}, outside);
  for (const std::string& note : shown_->notes) {
    html += QStringLiteral("<p style=\"margin: 3px 0 0 0; color: %1\">%2</p>")
                .arg(note == kNoGostMethod ? plain : failure, Html(note));
  }
  // The outer div sets the base colour and adds italics for out-of-date pages; the colours set
  // inside it were already swapped to grey.
  html = QStringLiteral("<div style=\"color: %1;%2\">%3</div>")
             .arg(plain, old ? QStringLiteral(" font-style: italic") : QString(), html);
  text_->setText(html);
}

QStringList GasPage::Lines() const {
  return shown_ ? LinesOf(*shown_) : QStringList();
}

QStringList GasPage::LinesOf(const GasLayout& layout) {
  QStringList lines;
  const auto join = [](const std::vector<std::string>& cells) {
    QStringList parts;
    for (const std::string& cell : cells) parts << QString::fromStdString(cell);
    return parts.join(QStringLiteral(" | "));
  };
  for (const auto& [label, value] : layout.facts) lines << join({label, value});
  for (const auto& row : layout.points) lines << join(row);
  for (const auto& row : layout.flows) lines << join(row);
  for (const std::string& note : layout.notes) lines << QString::fromStdString(note);
  return lines;
}

}  // namespace gascalc::app
