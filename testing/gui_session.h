// A random user session on the real main window. Keys, pastes and clicks go in through the
// window system interface, so each one reaches whatever the user would hit: the topmost widget
// under the mouse, the focus widget, an open popup. After every step Check() tells which of
// the window's rules are broken. Formula failures and site openings are counted, never shown
// or launched, so nothing can block the session.
#pragma once

#include <QPoint>
#include <QString>
#include <QTemporaryDir>

#include <cstdint>
#include <deque>
#include <memory>
#include <random>
#include <string>
#include <vector>

class QWidget;
class QWindow;

namespace gascalc {
class SchemaRoot;
}

namespace gascalc::app {
class FieldEdit;
class MainWindow;
}  // namespace gascalc::app

namespace gascalc::app::testing {

class GuiSession {
 public:
  // Up to the thousands of characters a line edit holds, or only texts a person might type.
  enum class PasteLength { VeryLong, Ordinary };

  // Takes over the root's reporter, the window's site opener, its file dialogs (one input set
  // file in a folder of the session's own: "Сохранить" writes it, "Загрузить" reads it back)
  // and its print preview (the report is printed to a PDF file there). The window must be
  // shown and the root started.
  GuiSession(SchemaRoot& root, MainWindow& window, std::uint32_t seed,
             PasteLength pasteLength = PasteLength::VeryLong);
  GuiSession(const GuiSession&) = delete;
  GuiSession& operator=(const GuiSession&) = delete;

  // One random user action; returns what it did.
  std::string Step();
  // Every rule of the window that does not hold now, one line each; empty when all hold.
  std::vector<std::string> Check() const;
  // The last actions, oldest first, one a line, for a failure message.
  std::string RecentActions() const;

  int steps() const { return steps_; }
  int reports() const { return reports_; }
  int siteOpenings() const { return siteOpenings_; }

  // The texts a paste may bring: numbers, prefixes, junk, long digit runs.
  static std::vector<QString> PasteTexts(PasteLength length);

 private:
  std::string TypeKey();
  std::string Paste();
  std::string ClickField();
  std::string DoubleClickField();
  std::string ContextMenu();
  std::string InputMethod();
  std::string MoveMouse();
  std::string ClickTab();
  std::string ClickButton();
  std::string ClickCombo();
  std::string ClickRadio();
  std::string ClickMenuBar();
  std::string Wheel();
  std::string UseHelpWindow();
  std::string UsePopup(QWidget& popup);

  // A left click at `local` in `target`, delivered to its top-level window as the window
  // system would (the window is activated first, as a click-to-focus desktop does).
  void ClickAt(QWidget& target, QPoint local, bool twice = false,
               Qt::MouseButton button = Qt::LeftButton);
  static void KeyTo(QWindow* window, int key, Qt::KeyboardModifiers modifiers, const QString& text);
  struct ContextMenuPlan;
  static void HandleContextMenu(std::shared_ptr<ContextMenuPlan> plan);
  FieldEdit& AnyField();
  QWindow* KeyWindow() const;
  QPoint AnyPointIn(const QWidget& widget);
  int Below(int bound) { return std::uniform_int_distribution<int>(0, bound - 1)(random_); }
  bool Chance(int percent) { return Below(100) < percent; }

  MainWindow& window_;
  QTemporaryDir files_;
  std::mt19937 random_;
  std::vector<QString> pasteTexts_;
  std::deque<std::string> recent_;
  int steps_ = 0;
  int reports_ = 0;
  int siteOpenings_ = 0;
  int reportsPrinted_ = 0;
};

}  // namespace gascalc::app::testing
