// The lower part of the conclusion page ("Заключение"), below the permitted error the sheet
// declares: what the last "Расчет" concluded (the verdicts, the budget as bars, the required
// accuracy and the notes), painted inside the sheet's box and scrolled when it is longer than
// the box. It follows a root: each time the root's Calculate sequence reaches the conclusion
// page, the inputs are assessed on a calculator of the page's own (report/assessment.h), so
// the page changes only on "Расчет". After a failed calculation, the budget and the required
// accuracy it could not work out keep their older figures in grey italics with the tooltip of
// the stale result rows.
#pragma once

#include <QScrollArea>
#include <QWidget>
#include <memory>

#include "app/input_watch.h"
#include "report/assessment.h"

namespace gascalc {
class Calculator;
class SchemaRoot;
}  // namespace gascalc

namespace gascalc::app {

class AssessmentView : public QWidget {
 public:
  explicit AssessmentView(QWidget* parent = nullptr);

  // Shows the conclusion of a calculation.
  void Show(const Assessment& assessment);
  const Assessment& shown() const { return shown_; }
  // The budget and the required accuracy shown are older than the last calculation.
  bool stale() const { return stale_; }
  // How the conclusion shown stands to the inputs: after they changed it is all grey italic,
  // with the tooltip of the result rows, until the next calculation.
  void ShowAge(ResultsAge age);
  ResultsAge age() const { return age_; }
  // The lines as painted, for tests: each line's texts joined by " | ".
  QStringList Lines() const;

  QSize sizeHint() const override;

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  struct Line;
  std::vector<Line> LaidOut() const;
  void ShowTip();

  Assessment shown_;
  bool calculated_ = false;
  bool stale_ = false;
  ResultsAge age_ = ResultsAge::Current;
};

class AssessmentPage : public QScrollArea {
 public:
  // Placed inside `box`, the widget of the conclusion sheet's group box.
  explicit AssessmentPage(QWidget* box);
  ~AssessmentPage() override;

  // Assesses what `root`'s pages show after each of its Calculate sequences.
  void Follow(SchemaRoot& root);
  // Lets go of the root followed (before it goes).
  void Unfollow();

  AssessmentView& view() const { return *view_; }

 protected:
  // The view is as wide as the area beside its scroll bar.
  void resizeEvent(QResizeEvent* event) override;

 private:
  SchemaRoot* root_ = nullptr;
  // Where the pages' state is assessed; built at the first assessment.
  std::unique_ptr<Calculator> calculator_;
  AssessmentView* view_ = nullptr;
};

}  // namespace gascalc::app
