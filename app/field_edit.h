// The widget of an edit field. It decides nothing: every user edit goes to the model with the
// caret, and the widget shows whatever text and caret the model then holds.
#pragma once

#include <QColor>
#include <QLineEdit>
#include <string>
#include <vector>

#include "app/input_watch.h"
#include "values/edit_field.h"

namespace gascalc::app {

class FieldEdit : public QLineEdit {
  Q_OBJECT

 public:
  FieldEdit(EditField& model, QWidget* parent);

  EditField& model() const { return model_; }
  // Shows the model's text and caret; called whenever the model's display changes.
  void ShowModel();
  // Types `text` over the field's whole text as the user would: the model takes it as any edit
  // (its rules react), and Ctrl+Z takes it back.
  void TypeOver(const std::string& text);
  // A result shows how it relates to the inputs: one shown before the first calculation or
  // after an input changed is grey and italic, as a stale one is, and its tooltip says why.
  void ShowAge(ResultsAge age);
  // What failed in the last calculation ("" when nothing did): a stale result's tooltip names
  // it after saying that the result is not recalculated.
  void ShowFailure(const QString& failure);
  // How the last calculation obtained a result ("" for none): its tooltip adds it after the
  // result's text, unless nothing was calculated yet.
  void ShowWorking(const QString& working);

  using QLineEdit::inputMethodQuery;
  QVariant inputMethodQuery(Qt::InputMethodQuery query) const override;

 protected:
  void inputMethodEvent(QInputMethodEvent* event) override;
  void focusInEvent(QFocusEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void contextMenuEvent(QContextMenuEvent* event) override;

 private:
  void ReportEdit(const QString& newText);
  // Passes an edit to the model; an accepted one is kept for Ctrl+Z.
  void Enter(const std::string& text, int caret);
  // A stale result: grey italic text.
  void ShowStale(bool stale);

  struct Shown {
    std::string text;
    int caret = 0;
  };
  static constexpr std::size_t kHistoryLength = 50;
  static void Remember(std::vector<Shown>& history, Shown shown);
  // Shows the last text of `from` again, keeping the current one in `to`.
  bool StepHistory(std::vector<Shown>& from, std::vector<Shown>& to);

  EditField& model_;
  ResultsAge age_ = ResultsAge::Current;
  QString failure_;
  QString working_;
  QColor normalText_;
  std::vector<Shown> undo_;  // accepted texts before each accepted edit, oldest first
  std::vector<Shown> redo_;
};

// The text colour of a result that the last calculation did not write, or that is out of date.
inline const QColor kStaleText(128, 128, 128);
// The tooltips of results out of date.
inline constexpr const char* kInputsChangedTip = "исходные данные изменены: нажмите «Расчет»";
inline constexpr const char* kNotCalculatedTip = "расчет не выполнялся";

// The model counts the caret in bytes of its UTF-8 text, Qt in UTF-16 code units.
int Utf8CaretFromQt(const QString& text, int position);
int QtCaretFromUtf8(const std::string& text, int caret);

}  // namespace gascalc::app
