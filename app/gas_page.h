// The gas properties page ("Свойства газа", the fourth result page), inside its sheet's box:
// the method and Zc, the five points of the unit with Z, K and C by the chosen method and K by
// the other beside it, the flows at standard conditions by both, and why a value is missing.
// It follows a root: each time the root's Calculate sequence reaches the page, the inputs as
// the fields hold them are worked out again (report/gas_properties.h), so the page changes
// only on "Расчет". After an edit it is grey italic with the tooltip of the result rows until
// the next "Расчет".
#pragma once

#include <QLabel>
#include <QScrollArea>
#include <QStringList>

#include "app/input_watch.h"
#include "report/gas_properties.h"

namespace gascalc {
class SchemaRoot;
}  // namespace gascalc

namespace gascalc::app {

class GasPage : public QScrollArea {
 public:
  // Placed inside `box`, the widget of the gas sheet's group box.
  explicit GasPage(QWidget* box);
  ~GasPage() override;

  // Works out `root`'s gas whenever its Calculate sequence reaches the page.
  void Follow(SchemaRoot& root);
  // Lets go of the root followed (before it goes).
  void Unfollow();

  void Show(const GasProperties& gas);
  void ShowAge(ResultsAge age);
  ResultsAge age() const { return age_; }
  // The page's lines as shown, for tests: each row's cells joined by " | "; empty before the
  // first calculation.
  QStringList Lines() const;
  static QStringList LinesOf(const GasLayout& layout);
  const QLabel& text() const { return *text_; }

 private:
  void Refresh();

  SchemaRoot* root_ = nullptr;
  QLabel* text_ = nullptr;
  std::optional<GasLayout> shown_;
  ResultsAge age_ = ResultsAge::Current;
};

}  // namespace gascalc::app
