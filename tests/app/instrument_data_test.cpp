// The engineer's instrument catalogue in the window: what a model chosen by the user fills,
// what never fills, the own models, the catalogue file and the dialog.
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QListWidget>
#include <QPushButton>
#include <QTableWidget>

#include <map>

#include "app/compare_window.h"
#include "app/instrument_catalogue_dialog.h"
#include "app/instrument_data.h"
#include "app/recovery_copies.h"
#include "catalogue/instrument_sheet.h"
#include "inputs/catalogue_file.h"
#include "inputs/input_keys.h"
#include "report/comparison.h"
#include "sheets/error_limit_sheet.h"
#include "sheets/relative_error_sheet.h"
#include "tests/app/window_fixture.h"

namespace gascalc::app::testing {
namespace {

// The catalogue the window finds at start: data for a model of each kind and an own meter.
constexpr const char* kCatalogue = R"({"version": 1, "instruments": [
  {"kind": "meter", "model": "RVG G16", "values": {"flow.lower_limit": "0.8"}, "note": "паспорт"},
  {"kind": "corrector", "model": "ВКГ-2", "values": {"pressure.corrector_error": "0.11",
    "temperature.corrector_relative_error": "0.12", "temperature.corrector_absolute_error": "0.13",
    "flow.corrector_relative_error": "0.14", "flow.corrector_reduced_error": "0.15"}},
  {"kind": "pressure_sensor", "model": "МИДА-ДИ", "values": {"pressure.accuracy_class": "0.25",
    "pressure.upper_limit": "1.6", "pressure.normalised_range": "30"}},
  {"kind": "temperature_sensor", "model": "ТСП-100П", "values": {"temperature.constant_term": "0.3",
    "temperature.coefficient": "0.005"}},
  {"kind": "meter", "model": "ТУРБО-100", "values": {"flow.upper_limit": "100",
    "flow.lower_limit": "5"}, "note": "ТУ 123"}
]})";

// Puts the catalogue file in place before the window (built by WindowTest) reads it.
struct CatalogueFileInPlace {
  // Makes the catalogue file's folder first, since WriteBytes only writes the file, then puts
  // kCatalogue there. Two entries come with notes, and ТУРБО-100 is an own meter.
  CatalogueFileInPlace() {
    QDir().mkpath(QFileInfo(InstrumentData::CataloguePath()).absolutePath());
    WriteBytes(InstrumentData::CataloguePath(), kCatalogue);
  }
  // Bases are destroyed in reverse order, so this runs after WindowTest's window is gone. It
  // deletes the file and then calls Publish on an empty InstrumentCatalogue.
  ~CatalogueFileInPlace() {
    QFile::remove(InstrumentData::CataloguePath());
    InstrumentCatalogue{}.Publish();
  }
};

// CatalogueFileInPlace is named first so that it is constructed before WindowTest, which means the
// file is on disk before the window starts.
class InstrumentDataTest : private CatalogueFileInPlace, public WindowTest {
 protected:
  // Replaces the window's message hook, so each message is stored in messages_ as "title: text"
  // and no box is shown.
  InstrumentDataTest() {
    window_.instrumentData().message = [this](const QString& title, const QString& text) {
      messages_.push_back((title + ": " + text).toStdString());
    };
  }

  // Walks the controls of the instrument strip's box and returns the combo box whose control
  // chooses from the list of the given kind. It throws logic_error when no control matches.
  QComboBox& ListOf(InstrumentKind kind) {
    InstrumentSheet& strip = window_.root().instruments();
    for (const auto& control : strip.box().children) {
      if (control->choice == &strip.list(kind)) {
        return *qobject_cast<QComboBox*>(window_.WidgetOf(*control));
      }
    }
    throw std::logic_error("no list");
  }

  // Chooses the item as the user does: opens the list, moves to the item and presses Enter.
  void Choose(InstrumentKind kind, const std::string& model) {
    // findText gives -1 for a model that is not in the list. ASSERT_GE then returns from Choose
    // only, and the test goes on with its next step.
    QComboBox& list = ListOf(kind);
    const int index = list.findText(QString::fromStdString(model));
    ASSERT_GE(index, 0) << model;
    // Going through the popup's view and Return makes the choice arrive as a user's does, not as a
    // setCurrentIndex call on the combo box.
    list.showPopup();
    list.view()->setCurrentIndex(list.model()->index(index, 0));
    QTest::keyClick(list.view(), Qt::Key_Return);
    // Checks that Return closed the popup on the wanted row.
    ASSERT_EQ(list.currentIndex(), index);
  }

  // Snapshots every known field's text by key, so one map comparison shows any field that changed,
  // wanted or not.
  std::map<std::string, std::string> Inputs() {
    std::map<std::string, std::string> texts;
    for (const FieldKey& key : FieldKeys())
      texts[std::string(key.key)] = key.field(window_.root()).text();
    return texts;
  }

  // The key must be a known field key, because the result of FindFieldKey is used without a check.
  std::string Field(std::string_view key) {
    return FindFieldKey(key)->field(window_.root()).text();
  }

  // The strip's tooltip, which holds the lines that describe the chosen models' data and its
  // sources.
  QString StripTip() { return window_.WidgetOf(window_.root().instruments().box())->toolTip(); }

  std::vector<std::string> messages_;
};

// The cases run in order on one window, so each snapshot already holds the earlier cases' fills.
TEST_F(InstrumentDataTest, AChoiceFillsExactlyItsKindsInputsAndAModelWithoutDataNothing) {
  using K = InstrumentKind;
  // filled lists only the fields the choice must change. line is a tooltip line expected after the
  // choice, or nullptr when none is checked.
  struct Case {
    K kind;
    std::string model;
    std::map<std::string, std::string> filled;
    const char* line;
  };
  // RVG G16 takes 25 from its designation and 0.8 from the file. СТГ-80-250 takes only its
  // designation's 250. ЕК-260 and ТСМ-50М have no data and fill nothing.
  const Case cases[] = {
      {K::Meter,
       "RVG G16",
       {{"flow.upper_limit", "25"}, {"flow.lower_limit", "0.8"}},
       "Счетчик RVG G16: верхний предел 25 м³/ч — из обозначения модели; нижний предел 0.8 м³/ч "
       "— паспорт"},
      {K::Meter,
       "СТГ-80-250",
       {{"flow.upper_limit", "250"}},
       "Счетчик СТГ-80-250: верхний предел 250 м³/ч — из обозначения модели"},
      {K::Meter,
       "ТУРБО-100",
       {{"flow.upper_limit", "100"}, {"flow.lower_limit", "5"}},
       "Счетчик ТУРБО-100: верхний предел 100 м³/ч, нижний предел 5 м³/ч — ТУ 123"},
      {K::Corrector,
       "ВКГ-2",
       {{"pressure.corrector_error", "0.11"},
        {"temperature.corrector_relative_error", "0.12"},
        {"temperature.corrector_absolute_error", "0.13"},
        {"flow.corrector_relative_error", "0.14"},
        {"flow.corrector_reduced_error", "0.15"}},
       nullptr},
      {K::PressureSensor,
       "МИДА-ДИ",
       {{"pressure.accuracy_class", "0.25"},
        {"pressure.upper_limit", "1.6"},
        {"pressure.normalised_range", "30"}},
       nullptr},
      {K::TemperatureSensor,
       "ТСП-100П",
       {{"temperature.constant_term", "0.3"}, {"temperature.coefficient", "0.005"}},
       nullptr},
      {K::Corrector, "ЕК-260", {}, "Корректор ЕК-260: данных о модели в справочнике нет"},
      {K::TemperatureSensor, "ТСМ-50М", {}, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.model);
    // Starts from the current texts and overlays only the listed keys. Any other field that
    // changes then breaks the equality below.
    std::map<std::string, std::string> expected = Inputs();
    for (const auto& [key, text] : c.filled) {
      // A value that is already in the field would pass even if the choice filled nothing.
      EXPECT_NE(expected[key], text) << key << " already holds it: the case shows nothing";
      expected[key] = text;
    }
    Choose(c.kind, c.model);
    EXPECT_EQ(Inputs(), expected);
    if (c.line != nullptr) {
      EXPECT_TRUE(StripTip().contains(QString::fromUtf8(c.line))) << StripTip().toStdString();
    }
  }
  // The tooltip keeps one line a list, in the strip's order.
  EXPECT_EQ(StripTip().split(QLatin1Char('\n')).size(), 4);
  // The corrector's line comes first, and it is ЕК-260's because that was the last corrector
  // chosen.
  EXPECT_TRUE(StripTip().startsWith(QStringLiteral("Корректор ЕК-260")));
}

// Each filled field has its own undo step. Ctrl+Z in one field leaves the other field's fill in
// place.
TEST_F(InstrumentDataTest, CtrlZTakesBackEachFilledFieldAndTheSameItemAgainFillsNothing) {
  const std::string upper = Field("flow.upper_limit");
  const std::string lower = Field("flow.lower_limit");
  Choose(InstrumentKind::Meter, "RVG G16");
  ASSERT_EQ(Field("flow.upper_limit"), "25");
  ASSERT_EQ(Field("flow.lower_limit"), "0.8");
  FieldEdit* upperEdit = WidgetOfField(FindFieldKey("flow.upper_limit")->field(root_));
  FieldEdit* lowerEdit = WidgetOfField(FindFieldKey("flow.lower_limit")->field(root_));
  // Ctrl+Z in the upper-limit edit takes back only that field's fill: the lower limit still reads
  // 0.8.
  QTest::keyClick(upperEdit, Qt::Key_Z, Qt::ControlModifier);
  EXPECT_EQ(Field("flow.upper_limit"), upper);
  EXPECT_EQ(Field("flow.lower_limit"), "0.8");
  QTest::keyClick(lowerEdit, Qt::Key_Z, Qt::ControlModifier);
  EXPECT_EQ(Field("flow.lower_limit"), lower);
  // Ctrl+Shift+Z redoes the fill, and the Ctrl+Z after it restores the original upper limit again.
  QTest::keyClick(upperEdit, Qt::Key_Z, Qt::ShiftModifier | Qt::ControlModifier);
  EXPECT_EQ(Field("flow.upper_limit"), "25");
  // The model chosen already is no new choice.
  QTest::keyClick(upperEdit, Qt::Key_Z, Qt::ControlModifier);
  // The list already shows RVG G16, so choosing it again is no new choice, and the undone field
  // stays as it is.
  Choose(InstrumentKind::Meter, "RVG G16");
  EXPECT_EQ(Field("flow.upper_limit"), upper);
  // The filled field is an input typed: the results are out of date.
  EXPECT_TRUE(window_.inputWatch().modified());
}

// Each model named in a loaded set must be selected in its list without its data being written
// into any field.
TEST_F(InstrumentDataTest, AFileRecoveryAComparisonColumnAndASetNeverFill) {
  const std::map<std::string, std::string> defaults = Inputs();
  const QString path = files_.filePath(QStringLiteral("set.gascalc"));
  // The set names a model for each of the four kinds and holds no field values.
  WriteBytes(path,
             "instrument.meter = RVG G16\ninstrument.corrector = ВКГ-2\n"
             "instrument.pressure_sensor = МИДА-ДИ\ninstrument.temperature_sensor = ТСП-100П\n");
  // The load selects the models, while every field keeps its default text.
  ASSERT_TRUE(window_.files().LoadInputSet(path));
  EXPECT_EQ(ListOf(InstrumentKind::Meter).currentText(), QStringLiteral("RVG G16"));
  EXPECT_EQ(Inputs(), defaults);
  EXPECT_EQ(StripTip(), QString::fromUtf8(kStripTip));

  // A comparison column of the same file.
  CompareWindow& compare = window_.compareWindow();
  ASSERT_TRUE(compare.AddFile(path));
  // Only keys that are also window inputs are compared. A column may hold other keys.
  for (const auto& [key, text] : ColumnInputs(compare.columns().back())) {
    if (defaults.contains(key)) {
      EXPECT_EQ(text, defaults.at(key)) << key;
    }
  }
  compare.close();

  // The recovery copy of the same set, offered at the next start.
  // A copy left by a program that is gone.
  const QString left = RecoveryCopies::Folder() + QStringLiteral("/recovery-1-1.gascalc");
  QDir().mkpath(RecoveryCopies::Folder());
  // QFile::copy fails when the target exists, so a copy left from an earlier run is removed first.
  QFile::remove(left);
  QFile::copy(path, left);
  // A second root and window stand in for the next start. askToRecover always answers yes so that
  // OfferRecovery loads the copy.
  SchemaRoot otherRoot;
  MainWindow other(otherRoot);
  other.dialogs().askToRecover = [](QWidget*, const LeftRecoveryCopy&) { return true; };
  otherRoot.Start();
  ASSERT_TRUE(other.files().OfferRecovery());
  // The meter selection comes from the copy, while the loop below checks that the fields stay at
  // their defaults.
  EXPECT_EQ(other.root().instruments().meters().selected(), 20);
  for (const FieldKey& key : FieldKeys()) {
    EXPECT_EQ(key.field(other.root()).text(), defaults.at(std::string(key.key))) << key.key;
  }
  // Removes the recovery copy so that later windows are not offered it.
  other.files().RemoveRecovery();
}

// Own models from the catalogue file are appended after the fixed ones.
TEST_F(InstrumentDataTest, OwnModelsFollowTheFixedOnesAndInputSetsNameThem) {
  QComboBox& meters = ListOf(InstrumentKind::Meter);
  // The fixed list alone has 28 meters, as the damaged-file test shows. The catalogue file's RVG
  // G16 is one of them and adds no entry, so the own ТУРБО-100 makes 29, at index 28.
  ASSERT_EQ(meters.count(), 29);
  EXPECT_EQ(meters.itemText(27), QStringLiteral("RVG G400"));
  EXPECT_EQ(meters.itemText(28), QStringLiteral("ТУРБО-100"));
  Choose(InstrumentKind::Meter, "ТУРБО-100");
  const QString saved = files_.filePath(QStringLiteral("own.gascalc"));
  ASSERT_TRUE(window_.files().SaveInputSet(saved));
  // The saved set names the model by its text, the same way as a fixed one.
  EXPECT_NE(ReadBytes(saved).find("instrument.meter = ТУРБО-100\n"), std::string::npos);
  // Moves to another model, so the load must select ТУРБО-100 again.
  Choose(InstrumentKind::Meter, "RVG G40");
  ASSERT_TRUE(window_.files().LoadInputSet(saved));
  EXPECT_EQ(ListOf(InstrumentKind::Meter).currentText(), QStringLiteral("ТУРБО-100"));
  // A model the catalogue does not know is refused like any item not in its list.
  const QString unknown = files_.filePath(QStringLiteral("unknown.gascalc"));
  WriteBytes(unknown, "instrument.meter = ТУРБО-200\n");
  fileMessages_.clear();
  // The refusal gives exactly one file message, which names the unknown model, and the list keeps
  // ТУРБО-100.
  EXPECT_FALSE(window_.files().LoadInputSet(unknown));
  ASSERT_EQ(fileMessages_.size(), 1U);
  EXPECT_NE(fileMessages_[0].find("ТУРБО-200"), std::string::npos);
  EXPECT_EQ(ListOf(InstrumentKind::Meter).currentText(), QStringLiteral("ТУРБО-100"));
}

TEST_F(InstrumentDataTest, TheDialogRefusesBadValuesAndWritesEveryChange) {
  // Opens the dialog through the window's menu action, found by its object name.
  window_.findChild<QAction*>(QStringLiteral("InstrumentCatalogueAction"))->trigger();
  InstrumentCatalogueDialog& dialog = window_.catalogueDialog();
  ASSERT_TRUE(dialog.isVisible());
  auto* table = dialog.findChild<QTableWidget*>(QStringLiteral("CatalogueValues"));
  // RVG G25 has no entry in the catalogue file. Its row 0 still shows 40, taken from the
  // designation.
  dialog.Show(InstrumentKind::Meter, QStringLiteral("RVG G25"));
  ASSERT_EQ(table->rowCount(), 2);
  EXPECT_EQ(table->item(0, 1)->text(), QStringLiteral("40"));
  EXPECT_EQ(table->item(0, 2)->text(), QStringLiteral("из обозначения модели"));
  // Editing the cell applies it at once. The value "1e" is rejected with a message, no entry is
  // made, and the cell is emptied.
  table->item(1, 1)->setText(QStringLiteral("1e"));
  ASSERT_EQ(messages_.size(), 1U);
  EXPECT_NE(messages_[0].find("не является числом"), std::string::npos);
  EXPECT_EQ(window_.instrumentData().catalogue().Find(InstrumentKind::Meter, "RVG G25"), nullptr);
  EXPECT_EQ(table->item(1, 1)->text(), QString());
  // The comma is accepted and stored as 0.6. The check reads the file from disk, so the change is
  // written at once.
  table->item(1, 1)->setText(QStringLiteral("0,6"));
  const ReadCatalogue written = ParseCatalogue(ReadBytes(InstrumentData::CataloguePath()));
  ASSERT_NE(written.catalogue.Find(InstrumentKind::Meter, "RVG G25"), nullptr);
  EXPECT_EQ(
      *written.catalogue.Find(InstrumentKind::Meter, "RVG G25")->data.Value("flow.lower_limit"),
      "0.6");
  EXPECT_EQ(
      written.catalogue.Find(InstrumentKind::Meter, "RVG G25")->data.Value("flow.upper_limit"),
      nullptr)
      << "the designation's value is not copied";

  // Taken from the pages as they stand.
  FindFieldKey("pressure.accuracy_class")->field(root_).UserEdit("0.4", 3);
  dialog.Show(InstrumentKind::PressureSensor, QStringLiteral("408-ДИ"));
  // TakeCurrentData copies the pressure-sensor kind's three page fields into the model's entry.
  // The upper limit is stored as the field's text, trimmed.
  dialog.findChild<QPushButton*>(QStringLiteral("TakeCurrentData"))->click();
  const CatalogueEntry* taken =
      window_.instrumentData().catalogue().Find(InstrumentKind::PressureSensor, "408-ДИ");
  ASSERT_NE(taken, nullptr);
  EXPECT_EQ(taken->data.values.size(), 3U);
  EXPECT_EQ(*taken->data.Value("pressure.accuracy_class"), "0.4");
  EXPECT_EQ(*taken->data.Value("pressure.upper_limit"),
            QString::fromStdString(Field("pressure.upper_limit")).trimmed().toStdString());
  // ClearModelData removes the whole entry, not only its values.
  dialog.findChild<QPushButton*>(QStringLiteral("ClearModelData"))->click();
  EXPECT_EQ(window_.instrumentData().catalogue().Find(InstrumentKind::PressureSensor, "408-ДИ"),
            nullptr);

  // Own models: added to the window's list at once, removed again; a fixed one stays.
  dialog.askModelName = [](QWidget*) { return QStringLiteral("Мой ДД-1"); };
  dialog.findChild<QPushButton*>(QStringLiteral("AddOwnModel"))->click();
  EXPECT_EQ(dialog.model(), QStringLiteral("Мой ДД-1"));
  // The window's pressure-sensor list grows at once. Removing the own model later takes it back to
  // 2.
  EXPECT_EQ(ListOf(InstrumentKind::PressureSensor).count(), 3);
  // The same name again is refused with a message containing "уже есть".
  dialog.findChild<QPushButton*>(QStringLiteral("AddOwnModel"))->click();  // again: refused
  EXPECT_NE(messages_.back().find("уже есть"), std::string::npos);
  // A name with a leading space is refused with a message about spaces.
  dialog.askModelName = [](QWidget*) { return QStringLiteral(" пробел"); };
  dialog.findChild<QPushButton*>(QStringLiteral("AddOwnModel"))->click();
  EXPECT_NE(messages_.back().find("пробелы"), std::string::npos);
  auto* remove = dialog.findChild<QPushButton*>(QStringLiteral("RemoveOwnModel"));
  // Remove is enabled only while an own model is shown. 408-ДИ is not an own model, so it turns
  // the button off.
  ASSERT_TRUE(remove->isEnabled());
  remove->click();
  EXPECT_EQ(ListOf(InstrumentKind::PressureSensor).count(), 2);
  dialog.Show(InstrumentKind::PressureSensor, QStringLiteral("408-ДИ"));
  EXPECT_FALSE(remove->isEnabled());
  dialog.close();
}

// The shared file's RVG G16 differs from the one the window has, and ТСП-1 is new.
TEST_F(InstrumentDataTest, ImportMergesAndAsksAboutEachConflict) {
  const QString shared = files_.filePath(QStringLiteral("team.json"));
  WriteBytes(shared, R"({"version": 1, "instruments": [
    {"kind": "meter", "model": "RVG G16", "values": {"flow.lower_limit": "1"}, "note": "бригада"},
    {"kind": "temperature_sensor", "model": "ТСП-1", "values": {"temperature.constant_term": "0.2"}}
  ]})");
  int asked = 0;
  // Counts each question and keeps the entry the window has.
  window_.instrumentData().askConflict = [&asked](const CatalogueEntry&, const CatalogueEntry&) {
    ++asked;
    return ConflictAnswer::Keep;
  };
  window_.instrumentData().Import(shared);
  // Only the differing RVG G16 is asked about. The new ТСП-1 is added without a question.
  EXPECT_EQ(asked, 1);
  const InstrumentCatalogue& catalogue = window_.instrumentData().catalogue();
  EXPECT_EQ(catalogue.Find(InstrumentKind::Meter, "RVG G16")->data.note, "паспорт");
  // ТСП-1 is appended to the temperature-sensor list, at index 6.
  EXPECT_EQ(ListOf(InstrumentKind::TemperatureSensor).itemText(6), QStringLiteral("ТСП-1"));
  window_.instrumentData().askConflict = [&asked](const CatalogueEntry&, const CatalogueEntry&) {
    ++asked;
    return ConflictAnswer::Replace;
  };
  // ТСП-1 now matches, so the second import asks once more, only about RVG G16.
  window_.instrumentData().Import(shared);
  EXPECT_EQ(asked, 2);
  EXPECT_EQ(catalogue.Find(InstrumentKind::Meter, "RVG G16")->data.note, "бригада");
  // Replacing the entry also writes the catalogue file.
  EXPECT_NE(ReadBytes(InstrumentData::CataloguePath()).find("бригада"), std::string::npos);
  // A damaged file is refused as a whole.
  WriteBytes(shared, "{\"version\": 1, \"instruments\": [{\"kind\": \"meter\"}]}");
  const QString refused = window_.instrumentData().Import(shared);
  EXPECT_TRUE(refused.contains(QStringLiteral("не прочитан"))) << refused.toStdString();
  EXPECT_EQ(catalogue.Find(InstrumentKind::Meter, "RVG G16")->data.note, "бригада");
  // Export writes what the catalogue holds.
  const QString exported = files_.filePath(QStringLiteral("out.json"));
  // An empty return means the export succeeded. Reading the exported file back must give an equal
  // catalogue.
  EXPECT_TRUE(window_.instrumentData().Export(exported).isEmpty());
  EXPECT_EQ(ParseCatalogue(ReadBytes(exported)).catalogue, catalogue);
}

TEST_F(InstrumentDataTest, ADamagedFileIsKeptAsideWithAMessageAndNotWrittenOver) {
  const QString path = InstrumentData::CataloguePath();
  // Truncated JSON that cannot be parsed.
  WriteBytes(path, "{\"version\": 1, \"instruments\": [");
  SchemaRoot otherRoot;
  MainWindow other(otherRoot);
  std::vector<std::string> told;
  other.instrumentData().message = [&told](const QString&, const QString& text) {
    told.push_back(text.toStdString());
  };
  // QTRY_COMPARE runs the event loop until the message arrives, since it may come after the window
  // is constructed.
  QTRY_COMPARE(told.size(), 1U);
  EXPECT_FALSE(QFile::exists(path));
  // The damaged file is renamed to a name that matches this pattern, its bytes unchanged, and the
  // message names it.
  const QStringList aside =
      QFileInfo(path).dir().entryList({QStringLiteral("instruments.damaged-*.json")});
  ASSERT_EQ(aside.size(), 1);
  const QString asidePath = QFileInfo(path).dir().filePath(aside[0]);
  EXPECT_EQ(ReadBytes(asidePath), "{\"version\": 1, \"instruments\": [");
  EXPECT_NE(told[0].find(aside[0].toStdString()), std::string::npos);
  // The lists hold the fixed catalogue alone; a change starts a new file beside the old one.
  EXPECT_EQ(otherRoot.instruments().meters().items().size(), 28U);
  InstrumentCatalogue changed;
  changed.Put({InstrumentKind::Meter, "Новый", {}});
  // An empty return from Change means success. It writes a new file at the usual path and leaves
  // the kept-aside file as it was.
  EXPECT_TRUE(other.instrumentData().Change(changed).isEmpty());
  EXPECT_TRUE(QFile::exists(path));
  EXPECT_EQ(ReadBytes(asidePath), "{\"version\": 1, \"instruments\": [");
  // Deletes the kept-aside copy, so the next run's pattern search finds only its own file.
  QFile::remove(asidePath);
}

// A choice of a model without data changes no field of any page, and a calculation after it
// gives the same results.
TEST_F(InstrumentDataTest, ModelsWithoutDataLeaveEveryFieldAndResultAsTheyWere) {
  // An empty catalogue leaves every fixed model without data.
  ASSERT_TRUE(window_.instrumentData().Change({}).isEmpty());
  root_.Calculate();
  // Collects the texts of rows 1 to 7 of both result sheets.
  const auto results = [this] {
    std::vector<std::string> texts;
    for (int row = 1; row <= 7; ++row) {
      texts.push_back(root_.relativeError().row(row).text());
      texts.push_back(root_.errorLimit().row(row).text());
    }
    return texts;
  };
  const std::vector<std::string> before = results();
  const std::map<std::string, std::string> inputs = Inputs();
  // Meters are left out, because a meter's designation fills the upper limit even without
  // catalogue data, as СТГ-80-250 does above.
  for (InstrumentKind kind : {InstrumentKind::Corrector, InstrumentKind::PressureSensor,
                              InstrumentKind::TemperatureSensor}) {
    // Each fixed model of the kind is chosen, last first, and after each choice all fields must be
    // unchanged.
    const std::vector<std::string>& models = FixedModels(kind);
    for (auto model = models.rbegin(); model != models.rend(); ++model) {
      Choose(kind, *model);
      EXPECT_EQ(Inputs(), inputs) << *model;
    }
  }
  root_.Calculate();
  EXPECT_EQ(results(), before);
}

}  // namespace
}  // namespace gascalc::app::testing
