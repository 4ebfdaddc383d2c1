/*
 * Builds the method guide window on first use and finds the guide entry for a focused widget.
 * window() lays the whole guide out as one text and remembers where each entry's title starts.
 * Show scrolls to a key's remembered place, and GuideKeyOf walks up from a widget to the nearest
 * field edit or page it recognises.
 */
#include "app/method_help.h"

#include <QWidget>

#include "app/assessment_page.h"
#include "app/field_edit.h"
#include "app/gas_page.h"
#include "app/text_window.h"
#include "inputs/input_keys.h"
#include "report/calculator.h"
#include "report/method_guide.h"
#include "sheets/error_limit_sheet.h"
#include "sheets/relative_error_sheet.h"
#include "sheets/result_rows.h"
#include "sheets/schema_root.h"

namespace gascalc::app {

TextWindow& MethodHelp::window() {
  if (window_ != nullptr) return *window_;
  window_ = new TextWindow(QString::fromUtf8(kMethodHelpTitle), /*withFind=*/true, owner_);
  window_->setObjectName(QStringLiteral("MethodHelpWindow"));
  Calculator calculator;
  QString text;
  for (const GuideEntry& entry : MethodGuide(calculator)) {
    const QString title = QString::fromStdString(entry.title);
    // Positions are in the assembled text's characters and are taken before the title is appended,
    // so each place points at its title's first character.
    places_.push_back({entry.key, static_cast<int>(text.size()), static_cast<int>(title.size())});
    text += title + QLatin1Char('\n');
    for (const std::string& line : entry.lines) text += QString::fromStdString(line) + '\n';
    text += QLatin1Char('\n');
  }
  window_->SetText(text);
  for (const Place& place : places_) window_->Emphasize(place.position, place.length);
  return *window_;
}

void MethodHelp::Show(std::string_view key) {
  TextWindow& shown = window();
  // Starts from the first entry, which a key without an entry then shows; a later place with the
  // same key replaces an earlier one.
  const Place* place = &places_.front();
  for (const Place& each : places_) {
    if (each.key == key) place = &each;
  }
  shown.ShowWindow();
  shown.ShowAt(place->position, place->length);
}

std::string GuideKeyOf(SchemaRoot& root, const QWidget* widget) {
  // The innermost match wins: a field edit inside the gas page answers with the field's key, not
  // "gas".
  for (const QWidget* at = widget; at != nullptr; at = at->parentWidget()) {
    if (const auto* edit = qobject_cast<const FieldEdit*>(at)) {
      const EditField* model = &edit->model();
      for (const FieldKey& key : FieldKeys()) {
        if (&key.field(root) == model) return std::string(key.key);
      }
      for (bool limit : {false, true}) {
        ResultRows& rows = limit ? root.errorLimit().rows() : root.relativeError().rows();
        for (int row = 1; row <= kResultRowCount; ++row) {
          if (&rows.field(row) == model) return RowGuideKey(limit, row);
        }
      }
    }
    if (dynamic_cast<const AssessmentPage*>(at) != nullptr) return "conclusion";
    if (dynamic_cast<const GasPage*>(at) != nullptr) return "gas";
  }
  return "overview";
}

}  // namespace gascalc::app
