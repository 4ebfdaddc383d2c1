// The schema root the main window shows and the widgets made for its sheets: what the window's
// helpers (files, warnings, instrument data, growth, comparison) work on instead of the whole
// window. A loaded input set puts a fresh root in its place; `replaced` tells them.
#pragma once

#include <QObject>
#include <memory>

#include "app/declared_controls.h"

class QWidget;

namespace gascalc {
class SchemaRoot;
struct Control;
}  // namespace gascalc

namespace gascalc::app {

class ShownRoot : public QObject {
  Q_OBJECT

 public:
  ShownRoot(SchemaRoot& root, QObject* parent) : QObject(parent), root_(&root) {}

  SchemaRoot& root() const { return *root_; }
  DeclaredControls& controls() const { return *controls_; }
  // The widget made for a sheet's declared control, or null.
  QWidget* WidgetOf(const Control& control) const { return controls_->WidgetOf(control); }

  // The widgets made for the root are gone (their maker deleted them): none is known any more.
  void ForgetControls() { controls_ = std::make_unique<DeclaredControls>(); }
  // `root` takes the place of the root shown; Announce tells the helpers once the window
  // shows it.
  void Replace(SchemaRoot& root) { root_ = &root; }
  void Announce() { emit replaced(*root_); }

 signals:
  void replaced(gascalc::SchemaRoot& root);

 private:
  SchemaRoot* root_;
  std::unique_ptr<DeclaredControls> controls_ = std::make_unique<DeclaredControls>();
};

}  // namespace gascalc::app
