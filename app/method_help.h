// "Методика расчета": the method's guide (report/method_guide.h) in a window of its own with a
// find field, opened at an entry: F1 opens it at the entry of the field that has the focus.
#pragma once

#include <QObject>
#include <string>
#include <string_view>
#include <vector>

class QWidget;

namespace gascalc {
class SchemaRoot;
}

namespace gascalc::app {

class TextWindow;

inline constexpr const char* kMethodHelpTitle = "Методика расчета";

class MethodHelp {
 public:
  explicit MethodHelp(QWidget* owner) : owner_(owner) {}

  // The window, made (and the guide worked out) when first asked for.
  TextWindow& window();
  // Shows the window with the entry of `key` at its top and its title selected (the overview
  // for a key without an entry).
  void Show(std::string_view key);

 private:
  struct Place {
    std::string key;
    int position = 0;  // of the title in the text
    int length = 0;
  };
  QWidget* owner_;
  TextWindow* window_ = nullptr;
  std::vector<Place> places_;
};

// The entry that explains `widget` of the main window showing `root`: an input field's key, a
// result row's, the conclusion or the gas properties page; "overview" for anything else.
std::string GuideKeyOf(SchemaRoot& root, const QWidget* widget);

}  // namespace gascalc::app
