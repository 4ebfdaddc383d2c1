// The window "Сравнение вариантов": two to five input sets side by side, one column each, taken
// from the main window's inputs at a moment ("Добавить текущие") or from files. Each column is
// calculated on a calculator of its own when it is added; the main window's pages are never
// touched. A column can be removed, made the first (the one the others are compared with) or
// loaded into the main window; the table is written as CSV (either dialect), as a PDF of the
// printed comparison form, or printed.
#pragma once

#include <QString>
#include <QWidget>
#include <functional>
#include <vector>

#include "inputs/input_set.h"
#include "report/comparison.h"

class QLabel;
class QPushButton;
class QTableWidget;

namespace gascalc::app {

class InputSetFiles;
class ShownRoot;
struct WindowDialogs;

inline constexpr const char* kCompareWindowCaption = "Сравнение вариантов";

// Where a CSV export goes and its dialect: ',' or ';' (with decimal commas); "" is a cancel.
struct CsvTarget {
  QString path;
  char separator = ',';
};
using ComparisonCsvChooser = std::function<CsvTarget(QWidget* owner)>;
// The desktop's save dialog, offering both dialects as its filters.
CsvTarget ComparisonCsvDialog(QWidget* owner);

class CompareWindow : public QWidget {
  Q_OBJECT

 public:
  // A window of `owner`: its first column holds the inputs of the root shown, "В главное окно"
  // loads through `files`, and files are asked for through `dialogs`. All outlive it.
  CompareWindow(QWidget& owner, ShownRoot& shown, InputSetFiles& files, WindowDialogs& dialogs);
  ~CompareWindow() override;

  // Shows the window, or brings it forward; the first time with the main window's inputs as
  // its first column.
  void ShowWindow();

  // What the buttons do; each returns whether it went through.
  bool AddCurrent();                    // "Добавить текущие"
  bool AddFile(const QString& path);    // a file's set; one with a problem is not added
  bool AddFromFile();                   // "Добавить из файла…": asks for the file
  bool RemoveColumn(int column);        // "Убрать"
  bool MakeFirst(int column);           // "Сделать первым"
  bool LoadIntoMainWindow(int column);  // "В главное окно", asking about unsaved inputs
  QString ExportCsv(const QString& path, char separator);  // "" on success, else the reason
  bool ExportCsv();                                        // "Сохранить CSV…"
  QString ExportPdf(const QString& path);                  // "" on success, else the reason
  bool ExportPdf();                                        // "Сохранить PDF…"
  void Print();  // "Печать…": the print preview of the form

  const std::vector<ComparisonColumn>& columns() const { return columns_; }
  QTableWidget& table() const { return *table_; }
  // The column the buttons act on (the current cell's), or -1.
  int selectedColumn() const;
  QPushButton& addCurrentButton() const { return *addCurrent_; }
  QPushButton& addFileButton() const { return *addFile_; }
  QLabel& note() const { return *note_; }

 private:
  // One column: its set as typed, and where it came from.
  struct Variant {
    QString path;  // the file, or "" for inputs taken from the main window
    std::vector<InputEntry> entries;
  };
  void Add(Variant variant, ComparisonColumn column);
  // The table and the note from the columns, the selection kept.
  void Refill();
  // The buttons that act on the selected column, or that add one.
  void FollowSelection();
  void ShowMessage(const QString& title, const QString& text);

  ShownRoot& shown_;
  InputSetFiles& files_;
  WindowDialogs& dialogs_;
  std::vector<Variant> variants_;
  std::vector<ComparisonColumn> columns_;
  std::size_t variantsMade_ = 0;  // for the names "Вариант N"
  bool shownOnce_ = false;
  QTableWidget* table_ = nullptr;
  QPushButton* addCurrent_ = nullptr;
  QPushButton* addFile_ = nullptr;
  QPushButton* remove_ = nullptr;
  QPushButton* makeFirst_ = nullptr;
  QPushButton* load_ = nullptr;
  QLabel* note_ = nullptr;
};

}  // namespace gascalc::app
