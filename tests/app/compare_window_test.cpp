// The window "Сравнение вариантов": opened from the File menu with the main window's inputs,
// columns added from the inputs at a moment and from files, each calculated on its own while
// the main window's pages stay as they were; differing inputs and stale results marked;
// columns removed, made first and loaded into the main window; the CSV and the PDF read back.
#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QTableWidget>
#include <sstream>

#include "app/compare_window.h"
#include "inputs/csv_table.h"
#include "inputs/input_keys.h"
#include "schema/choice.h"
#include "sheets/relative_error_sheet.h"
#include "tests/app/window_fixture.h"
#include "tests/print/pdf_reading.h"

namespace gascalc::app::testing {
namespace {

// Fixture for the comparison window, built on WindowTest. It swaps the window's three file dialogs
// for lambdas that hand back whatever the test last stored in the answer fields, so a test steers
// a dialog by assigning a field before it clicks.
class CompareWindowTest : public WindowTest {
 protected:
  CompareWindowTest() {
    WindowDialogs& dialogs = window_.dialogs();
    // The lambdas capture this and read the answer fields when they are called, not when the
    // fixture is built. An answer assigned in the middle of a test therefore reaches the next
    // dialog opened.
    dialogs.compareInputSet.open = [this](QWidget*) { return compareAnswer_; };
    dialogs.compareCsvFile = [this](QWidget*) { return csvAnswer_; };
    dialogs.comparePdfFile = [this](QWidget*, const QString&) { return pdfAnswer_; };
  }

  // Writes text into the fixture's files_ directory under name and returns the full path, ready
  // for AddFile or for use as a dialog answer.
  QString SetFile(const QString& name, const std::string& text) {
    const QString path = files_.filePath(name);
    WriteBytes(path, text);
    return path;
  }

  // Ctrl+A selects the field's whole text before the keys are typed, so the field ends up holding
  // exactly keys and goes through the same key handling a user's typing would. The ASSERT returns
  // only from this helper; the calling test goes on.
  void TypeOver(std::string_view key, const QString& keys) {
    FieldEdit* edit = WidgetOfField(FindFieldKey(key)->field(window_.root()));
    ASSERT_NE(edit, nullptr) << key;
    QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(edit, keys);
  }

  // The table's row of `key` (its caption's tooltip), or -1.
  static int RowOf(const CompareWindow& compare, const QString& key) {
    const QTableWidget& table = compare.table();
    // Only column 0 is scanned: each row's caption item carries its input or result key as its
    // tooltip. The first matching row wins.
    for (int row = 0; row < table.rowCount(); ++row) {
      const QTableWidgetItem* item = table.item(row, 0);
      if (item != nullptr && item->toolTip() == key) return row;
    }
    return -1;
  }
  // Comparison columns count from 0 here, while table column 0 holds the captions, so comparison
  // column c is table column c + 1. A key with no row fails the test through EXPECT_GE but returns
  // nullptr instead of stopping it.
  static QTableWidgetItem* Cell(const CompareWindow& compare, const QString& key, int column) {
    const int row = RowOf(compare, key);
    EXPECT_GE(row, 0) << key.toStdString();
    return row < 0 ? nullptr : compare.table().item(row, column + 1);
  }
  static bool Marked(const CompareWindow& compare, const QString& key, int column) {
    const QTableWidgetItem* item = Cell(compare, key, column);
    // A cell counts as marked only when it is bold and also has a background brush; either one
    // alone is not enough.
    return item != nullptr && item->font().bold() && item->background().style() != Qt::NoBrush;
  }
  static bool Stale(const CompareWindow& compare, const QString& key, int column) {
    const QTableWidgetItem* item = Cell(compare, key, column);
    // Stale means italic with exactly the kNotRecalculated tooltip; both must hold.
    return item != nullptr && item->font().italic() &&
           item->toolTip() == QString::fromUtf8(kNotRecalculated);
  }
  static QStringList Headings(const CompareWindow& compare) {
    QStringList headings;
    // The loop starts at table column 1 to skip the caption column, so the list holds one heading
    // per comparison column, in display order.
    for (int c = 1; c < compare.table().columnCount(); ++c) {
      headings << compare.table().horizontalHeaderItem(c)->text();
    }
    return headings;
  }

  std::string ChoiceText(std::string_view key) const {
    // Looks up the choice registered under key and returns the text of its selected item; at()
    // throws std::out_of_range for a selected index outside the items. If no choice has the key,
    // an empty string comes back.
    for (const ChoiceKey& choice : ChoiceKeys()) {
      if (choice.key != key) continue;
      const ChoiceGroup& group = choice.choice(window_.root());
      return group.items().at(static_cast<std::size_t>(group.selected()));
    }
    return {};
  }

  // The answers the stubbed dialogs return: the input-set file to open, the CSV target (path and
  // separator) and the PDF path.
  QString compareAnswer_;
  CsvTarget csvAnswer_;
  QString pdfAnswer_;
};

TEST_F(CompareWindowTest,
       opens_from_the_file_menu_with_the_current_inputs_and_leaves_the_main_pages_alone) {
  // Typing 30 changes the inputs. before and age then record the main window's state, so the test
  // can show that opening the comparison does not recalculate the main window.
  TypeOver("flow.design_flow", QStringLiteral("30"));
  const std::string before = window_.root().relativeError().row(6).text();
  const ResultsAge age = window_.inputWatch().age();
  QAction* action = window_.findChild<QAction*>(QStringLiteral("CompareAction"));
  ASSERT_NE(action, nullptr);
  // The action must carry Ctrl+D and belong to the File menu, which is its parent.
  EXPECT_EQ(action->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_D));
  auto* fileMenu = qobject_cast<QMenu*>(action->parent());
  ASSERT_NE(fileMenu, nullptr);
  EXPECT_TRUE(fileMenu->actions().contains(action));
  action->trigger();

  // The first trigger creates one column, "Вариант 1", from the current inputs, so its design flow
  // cell shows the 30 just typed.
  CompareWindow& compare = window_.compareWindow();
  EXPECT_TRUE(compare.isVisible());
  EXPECT_EQ(compare.windowTitle(), QStringLiteral("Сравнение вариантов"));
  EXPECT_EQ(Headings(compare), QStringList{QStringLiteral("Вариант 1")});
  EXPECT_EQ(Cell(compare, QStringLiteral("flow.design_flow"), 0)->text(), QStringLiteral("30"));
  // The column is calculated; the main window's pages are not.
  EXPECT_FALSE(Cell(compare, QStringLiteral("relative_error.6"), 0)->text().isEmpty());
  EXPECT_EQ(window_.root().relativeError().row(6).text(), before);
  EXPECT_EQ(window_.inputWatch().age(), age);
  // reports_ collects what the main window would report; it stays empty because the column's
  // calculation reports nothing there.
  EXPECT_TRUE(reports_.empty());
  // Shown again, it keeps its columns.
  action->trigger();
  // A second trigger only shows the window again; no column is added, so the count stays at 1.
  EXPECT_EQ(compare.columns().size(), 1U);
}

TEST_F(CompareWindowTest,
       differing_inputs_are_marked_and_a_failed_column_is_stale_beside_whole_ones) {
  CompareWindow& compare = window_.compareWindow();
  TypeOver("flow.design_flow", QStringLiteral("30"));
  ASSERT_TRUE(compare.AddCurrent());
  // A gas pressure of 0 makes the second column's calculation fail. The column is still added, and
  // its results are left stale.
  TypeOver("pressure.gas_pressure", QStringLiteral("0"));
  ASSERT_TRUE(compare.AddCurrent());
  TypeOver("pressure.gas_pressure", QStringLiteral("0.3"));
  ASSERT_TRUE(compare.AddCurrent());
  EXPECT_EQ(Headings(compare),
            (QStringList{QStringLiteral("Вариант 1"), QStringLiteral("Вариант 2"),
                         QStringLiteral("Вариант 3")}));
  const QString pressure = QStringLiteral("pressure.gas_pressure");
  // Column 0 is the reference, so its cells are never marked. Column 1's pressure of 0 differs
  // from column 0's and is marked.
  EXPECT_FALSE(Marked(compare, pressure, 0));
  EXPECT_TRUE(Marked(compare, pressure, 1));
  // Whether 0.3 differs depends on the starting pressure, so the test only requires the mark to
  // agree with a text comparison against column 0, with surrounding spaces ignored.
  EXPECT_EQ(Marked(compare, pressure, 2), Cell(compare, pressure, 2)->text().trimmed() !=
                                              Cell(compare, pressure, 0)->text().trimmed());
  // Design flow is 30 in every column, so its row stays unmarked even though it differs from the
  // value the main window started with.
  EXPECT_FALSE(Marked(compare, QStringLiteral("flow.design_flow"), 1));
  // The failed column's pressure row is stale; the others' rows are all of their calculation.
  EXPECT_TRUE(Stale(compare, QStringLiteral("relative_error.1"), 1));
  // Every relative error row, 1 to 7, of the two whole columns (0 and 2) must be filled and not
  // stale.
  for (int row = 1; row <= 7; ++row) {
    for (int column : {0, 2}) {
      const QString key = QStringLiteral("relative_error.%1").arg(row);
      EXPECT_FALSE(Stale(compare, key, column)) << row << " " << column;
      EXPECT_FALSE(Cell(compare, key, column)->text().isEmpty());
    }
  }
  // The failure never reaches the main window's message box.
  EXPECT_TRUE(reports_.empty());
  EXPECT_TRUE(compare.note().text().contains(QStringLiteral("Отличаются от первого столбца")));
}

TEST_F(CompareWindowTest, columns_are_added_from_files_removed_and_made_first) {
  CompareWindow& compare = window_.compareWindow();
  // The three files differ only in their meter. A column added from a file takes the file's name
  // as its heading.
  const QString a = SetFile(QStringLiteral("a.gascalc"), "instrument.meter = RVG G100\n");
  const QString b = SetFile(QStringLiteral("b.gascalc"), "instrument.meter = RVG G160\n");
  const QString c = SetFile(QStringLiteral("c.gascalc"), "instrument.meter = RVG G250\n");
  ASSERT_TRUE(compare.AddFile(a));
  // AddFromFile asks the stubbed open dialog, which returns compareAnswer_, so b lands between the
  // two files added directly.
  compareAnswer_ = b;
  ASSERT_TRUE(compare.AddFromFile());
  ASSERT_TRUE(compare.AddFile(c));
  const QString meter = QStringLiteral("instrument.meter");
  EXPECT_EQ(Headings(compare),
            (QStringList{QStringLiteral("a.gascalc"), QStringLiteral("b.gascalc"),
                         QStringLiteral("c.gascalc")}));
  // c's result is kept so it can be checked again after c moves.
  const QString resultOfC = Cell(compare, QStringLiteral("error_limit.6"), 2)->text();

  // MakeFirst(2) moves c to the front and keeps the order of the rest, giving c, a, b. Marks are
  // then measured against c.
  ASSERT_TRUE(compare.MakeFirst(2));
  EXPECT_EQ(Headings(compare),
            (QStringList{QStringLiteral("c.gascalc"), QStringLiteral("a.gascalc"),
                         QStringLiteral("b.gascalc")}));
  EXPECT_FALSE(Marked(compare, meter, 0));
  // a's meter, G100, now differs from the new first column's G250.
  EXPECT_TRUE(Marked(compare, meter, 1));
  EXPECT_EQ(Cell(compare, QStringLiteral("error_limit.6"), 0)->text(), resultOfC);
  // Asking to move the column that is already first returns false.
  EXPECT_FALSE(compare.MakeFirst(0));

  // Table column 2 is comparison column 1 (a), so selectedColumn reports 1, and the RemoveColumn
  // button removes a.
  compare.table().setCurrentCell(RowOf(compare, meter), 2);
  EXPECT_EQ(compare.selectedColumn(), 1);
  compare.findChild<QPushButton*>(QStringLiteral("RemoveColumn"))->click();
  EXPECT_EQ(Headings(compare),
            (QStringList{QStringLiteral("c.gascalc"), QStringLiteral("b.gascalc")}));
  // Only two columns are left, so index 5 is out of range and RemoveColumn refuses it.
  EXPECT_FALSE(compare.RemoveColumn(5));

  // Five at most: the add buttons go grey.
  ASSERT_TRUE(compare.AddCurrent());
  ASSERT_TRUE(compare.AddCurrent());
  // Two columns, two more from the inputs and a again make five; the same file may be added twice.
  ASSERT_TRUE(compare.AddFile(a));
  // At five columns a sixth add returns false and the count stays at five.
  EXPECT_FALSE(compare.AddCurrent());
  EXPECT_FALSE(compare.addCurrentButton().isEnabled());
  EXPECT_FALSE(compare.addFileButton().isEnabled());
  EXPECT_EQ(compare.columns().size(), 5U);

  // A file with a problem is not added, and the message names it.
  ASSERT_TRUE(compare.RemoveColumn(4));
  // fileMessages_ gathers the messages about files. It is cleared so that the size check below
  // counts only the failed add.
  fileMessages_.clear();
  EXPECT_FALSE(compare.AddFile(SetFile(QStringLiteral("bad.gascalc"), "pressure.colour = 1\n")));
  EXPECT_EQ(compare.columns().size(), 4U);
  ASSERT_EQ(fileMessages_.size(), 1U);
  EXPECT_NE(fileMessages_[0].find("bad.gascalc"), std::string::npos);
}

TEST_F(CompareWindowTest,
       a_column_is_loaded_into_the_main_window_after_asking_about_unsaved_inputs) {
  CompareWindow& compare = window_.compareWindow();
  const QString b = SetFile(QStringLiteral("b.gascalc"), "instrument.meter = RVG G160\n");
  // Column 0 comes from b.gascalc and column 1 from the inputs with design flow 45. Typing 50
  // afterwards leaves unsaved inputs that match neither column.
  ASSERT_TRUE(compare.AddFile(b));
  TypeOver("flow.design_flow", QStringLiteral("45"));
  ASSERT_TRUE(compare.AddCurrent());
  TypeOver("flow.design_flow", QStringLiteral("50"));
  ASSERT_TRUE(window_.inputWatch().modified());

  // saveQuestionAnswer_ answers the stubbed save question. Cancel stops the load, so the typed 50
  // stays in the main window.
  saveQuestionAnswer_ = QMessageBox::Cancel;
  EXPECT_FALSE(compare.LoadIntoMainWindow(0));
  EXPECT_EQ(saveQuestions_, 1);
  EXPECT_EQ(QString::fromStdString(FindFieldKey("flow.design_flow")->field(window_.root()).text()),
            QStringLiteral("50"));

  // Discard lets the load go ahead: the main window takes b's path and meter, and its results come
  // out current.
  saveQuestionAnswer_ = QMessageBox::Discard;
  ASSERT_TRUE(compare.LoadIntoMainWindow(0));
  EXPECT_EQ(saveQuestions_, 2);
  EXPECT_EQ(window_.files().path(), b);
  EXPECT_EQ(ChoiceText("instrument.meter"), "RVG G160");
  EXPECT_EQ(window_.inputWatch().age(), ResultsAge::Current);

  // A column taken from the inputs is typed in as they were; no file is named.
  ASSERT_TRUE(compare.LoadIntoMainWindow(1));
  EXPECT_EQ(QString::fromStdString(FindFieldKey("flow.design_flow")->field(window_.root()).text()),
            QStringLiteral("45"));
  EXPECT_TRUE(window_.files().path().isEmpty());
  EXPECT_EQ(window_.inputWatch().age(), ResultsAge::Current);
  // The table writes the percentage with a " %" suffix. Once that is removed, the main window's
  // row 6 must equal column 1's cell, so both calculations agree.
  EXPECT_EQ(
      QString::fromStdString(window_.root().relativeError().row(6).text()),
      Cell(compare, QStringLiteral("relative_error.6"), 1)->text().remove(QStringLiteral(" %")));
}

TEST_F(CompareWindowTest, the_csv_in_both_dialects_and_the_pdf_read_back) {
  CompareWindow& compare = window_.compareWindow();
  ASSERT_TRUE(compare.AddFile(SetFile(QStringLiteral("a.gascalc"), "flow.design_flow = 30\n")));
  ASSERT_TRUE(compare.AddFile(SetFile(QStringLiteral("b.gascalc"), "flow.design_flow = 45\n")));
  // The limit is taken as the table shows it, minus the " %". It must contain a decimal point so
  // that the semicolon dialect's comma can be checked.
  const QString limit =
      Cell(compare, QStringLiteral("error_limit.6"), 1)->text().remove(QStringLiteral(" %"));
  ASSERT_TRUE(limit.contains(QLatin1Char('.'))) << limit.toStdString();
  // The comma dialect keeps decimal points; the semicolon dialect writes decimal commas, as the
  // replace below expects.
  for (const char separator : {',', ';'}) {
    SCOPED_TRACE(separator);
    // The stubbed CSV dialog returns this path and separator, so the export button writes there
    // without asking.
    csvAnswer_ = {files_.filePath(QStringLiteral("table.csv")), separator};
    compare.findChild<QPushButton*>(QStringLiteral("ExportCsv"))->click();
    std::istringstream csv(ReadBytes(csvAnswer_.path));
    CsvReader reader(csv, separator);
    std::vector<std::string> fields;
    ASSERT_EQ(reader.Next(fields), CsvReader::Result::Record);
    // The header is key, caption, unit, one column per heading, then differs.
    EXPECT_EQ(fields, (std::vector<std::string>{"key", "caption", "unit", "a.gascalc", "b.gascalc",
                                                "differs"}));
    bool found = false;
    while (reader.Next(fields) == CsvReader::Result::Record) {
      if (fields[0] == "flow.design_flow") {
        // Design flow is 30 in one column and 45 in the other, so its differs field holds "*".
        EXPECT_EQ(fields[5], "*");
      }
      if (fields[0] != "error_limit.6") continue;
      found = true;
      QString expected = limit;
      if (separator == ';') expected.replace(QLatin1Char('.'), QLatin1Char(','));
      // fields[4] is the b.gascalc column, the same column the limit was read from.
      EXPECT_EQ(QString::fromStdString(fields[4]), expected);
    }
    EXPECT_TRUE(found);
  }

  pdfAnswer_ = files_.filePath(QStringLiteral("сравнение.pdf"));
  compare.findChild<QPushButton*>(QStringLiteral("ExportPdf"))->click();
  const std::vector<std::string> pages = gascalc::testing::PdfPages(pdfAnswer_.toStdString());
  ASSERT_FALSE(pages.empty());
  // The first page is compared in squeezed form, so the searched words are written without their
  // spaces.
  const std::string first = gascalc::testing::Squeezed(pages[0]);
  EXPECT_NE(first.find("Сравнениевариантов"), std::string::npos) << pages[0];
  EXPECT_NE(first.find("a.gascalc"), std::string::npos);
  EXPECT_NE(first.find("b.gascalc"), std::string::npos);
  // The footer's page count must equal the number of pages read back.
  EXPECT_NE(first.find("стр.1из" + std::to_string(pages.size())), std::string::npos) << pages[0];
  std::string whole;
  for (const std::string& page : pages) whole += gascalc::testing::Squeezed(page);
  QString comma = limit;
  // The PDF writes decimal commas, so the limit is searched for with its point replaced.
  comma.replace(QLatin1Char('.'), QLatin1Char(','));
  EXPECT_NE(whole.find(comma.toStdString()), std::string::npos);

  // "Печать…" paints the same form through the print preview.
  compare.findChild<QPushButton*>(QStringLiteral("PrintComparison"))->click();
  // previews_ counts the print previews opened, and printedPdf_ is what the preview painted; it
  // must have as many pages as the exported PDF.
  EXPECT_EQ(previews_, 1);
  EXPECT_EQ(gascalc::testing::PdfPages(printedPdf_.toStdString()).size(), pages.size());
}

}  // namespace
}  // namespace gascalc::app::testing
