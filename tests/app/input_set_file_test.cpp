// "Загрузить" and "Сохранить" in the window: input set files loaded all or nothing, saved
// atomically, reached by the menu, the keyboard, a dropped file and the start argument.
#include <QDir>
#include <QDropEvent>
#include <QFile>
#include <QMimeData>
#include <QUrl>

#if !defined(_WIN32)
#include <sys/resource.h>
#endif
#include <csignal>
#include <fstream>
#include <sstream>

#include "app/program.h"
#include "cli/command_line.h"
#include "inputs/input_keys.h"
#include "inputs/input_set.h"
#include "report/report.h"
#include "schema/choice.h"
#include "sheets/flow_sheet.h"
#include "testing/gui_session.h"
#include "tests/app/window_fixture.h"
#include "values/conversions.h"
#include "values/edit_field.h"

namespace gascalc::app::testing {
namespace {

// Every input as the window's root holds it (without the blanks some default texts end in,
// which a written set does not keep), and the meter error caption.
std::vector<std::string> ShownInputs(SchemaRoot& root) {
  const Report report = CollectReport("", root, {});
  std::vector<std::string> shown;
  for (const ReportInput& input : report.inputs) {
    std::string text = input.text;
    while (!text.empty() && text.back() == ' ') text.pop_back();
    shown.push_back(input.key + " = " + text);
  }
  shown.push_back(report.meterErrorCaption);
  return shown;
}

class InputSetFileTest : public WindowTest {
 protected:
  QString PathOf(const char* name) const { return files_.filePath(QString::fromUtf8(name)); }

  EditField& DesignFlow() { return window_.root().flow().designFlow(); }

  // Types into the design flow field as the user would.
  void TypeDesignFlow(const std::string& text) {
    DesignFlow().UserEdit(text, static_cast<int>(text.size()));
  }
};

TEST_F(InputSetFileTest, SavedWindowLoadsBackIntoAFreshWindowWithTheSameInputsAndResults) {
  for (std::uint32_t seed : {3U, 17U, 2026U}) {
    SCOPED_TRACE(seed);
    {
      GuiSession session(window_.root(), window_, seed, GuiSession::PasteLength::Ordinary);
      for (int step = 0; step < 150; ++step) session.Step();
    }
    // A field left with an incomplete number cannot be saved: give each a number.
    for (const FieldKey& key : FieldKeys()) {
      EditField& field = key.field(window_.root());
      if (!IsCompleteNumber(field.text())) field.UserEdit("1", 1);
    }
    const QString path = PathOf("round-trip.gascalc");
    ASSERT_TRUE(window_.files().SaveInputSet(path)) << ::testing::PrintToString(fileMessages_);
    window_.root().Calculate();
    const Report saved = CollectReport("", window_.root(), {});

    SchemaRoot otherRoot;
    MainWindow other(otherRoot);
    other.dialogs().fileMessage = [](const QString&, const QString& text) {
      FAIL() << text.toStdString();
    };
    otherRoot.SetReporter([](const std::string&, const std::string&) {});
    other.show();
    otherRoot.Start();
    ASSERT_TRUE(other.files().LoadInputSet(path));
    EXPECT_NE(&other.root(), &otherRoot) << "a loaded set starts from a fresh root";
    EXPECT_EQ(ShownInputs(other.root()), ShownInputs(window_.root()));
    const Report loaded = CollectReport("", other.root(), {});
    // A row that a failed formula left unwritten keeps what the window showed before: only
    // the rows this calculation wrote belong to the inputs.
    const auto compare = [](const std::vector<ReportRow>& got, const std::vector<ReportRow>& want) {
      ASSERT_EQ(got.size(), want.size());
      for (std::size_t i = 0; i < want.size(); ++i) {
        if (!want[i].current) continue;
        EXPECT_TRUE(got[i].current) << want[i].caption;
        EXPECT_EQ(got[i].value, want[i].value) << want[i].caption;
      }
    };
    compare(loaded.relative, saved.relative);
    compare(loaded.limit, saved.limit);
    EXPECT_EQ(other.files().path(), path);
    EXPECT_EQ(other.windowTitle(), QStringLiteral("round-trip.gascalc — ") +
                                       window_.windowTitle().section(QStringLiteral(" — "), 1));
    other.close();
  }
}

struct GoodFile {
  const char* name;
  const char* text;
  int exitCode = cli::kExitOk;  // of the command line for the same file
};

// The window after loading shows what the command line reports for the same file: every
// input, the caption, both result pages and the failures of the calculation it ran.
TEST_F(InputSetFileTest, LoadedWindowShowsWhatTheCommandLineReportsForTheFile) {
  const GoodFile files[] = {
      {"design_flow_30", "flow.design_flow = 30\n"},
      {"crlf_with_comment",
       "# a set written on Windows\r\nflow.design_flow = 30\r\n"
       "flow.meter_error = 1.5\r\n"},
      {"zero_pressure_fails", "pressure.gas_pressure = 0\n", cli::kExitFormulaFailed},
      {"below_lower_limit", "flow.lower_limit = 16\nflow.design_flow = 15.999\n"},
      {"choices", "instrument.meter = " /* the first item of each list, by its text */},
  };
  // The failures of the calculation that loading runs (the reporter goes on to each fresh root).
  std::vector<std::string> messages;
  window_.root().SetReporter(
      [&messages](const std::string&, const std::string& message) { messages.push_back(message); });
  for (const GoodFile& file : files) {
    SCOPED_TRACE(file.name);
    std::string text = file.text;
    if (std::string(file.name) == "choices") {
      text.clear();
      for (const ChoiceKey& key : ChoiceKeys()) {
        const ChoiceGroup& group = key.choice(root_);
        text += std::string(key.key) + " = " + group.items().back() + "\n";
      }
    }
    const QString path = PathOf((std::string(file.name) + ".gascalc").c_str());
    WriteBytes(path, text);

    messages.clear();
    ASSERT_TRUE(window_.files().LoadInputSet(path)) << ::testing::PrintToString(fileMessages_);
    const Report shown = CollectReport(path.toStdString(), window_.root(), messages);

    std::ostringstream out;
    std::ostringstream errors;
    ASSERT_EQ(
        cli::RunCommandLine({"--calculate", path.toStdString(), "--format", "json"}, out, errors),
        file.exitCode)
        << errors.str();
    EXPECT_EQ(RenderJson(shown), out.str());
  }
}

std::string Repeated(const std::string& line, std::size_t times) {
  std::string text;
  for (std::size_t i = 0; i < times; ++i) text += line;
  return text;
}

struct BadFile {
  const char* name;
  std::string bytes;
  std::vector<const char*> mentioned;  // fragments the message must hold
};

TEST_F(InputSetFileTest, RefusesABadFileWholeAndChangesNoField) {
  const BadFile files[] = {
      // Each problem in Russian: its line, the field by caption and page, the key in brackets.
      {"unknown_key",
       "flow.design_flow = 30\nflow.bogus = 1\n",
       {"строка 2: неизвестный ключ «flow.bogus»"}},
      {"repeated_key",
       "flow.design_flow = 30\nflow.design_flow = 31\n",
       {"строка 2: поле «Расчетный расход газа», страница «Расход газа» [flow.design_flow] "
        "задано повторно (впервые в строке 1)"}},
      {"incomplete_number",
       "flow.design_flow = 1e\n",
       {"строка 1: поле «Расчетный расход газа», страница «Расход газа» [flow.design_flow]: "
        "«1e» не является числом"}},
      {"item_not_in_list",
       "instrument.meter = nothing of the kind\n",
       {"строка 1: список «Счетчик газа»: «nothing of the kind» нет в списке"}},
      {"repeated_list",
       "method = x\nmethod = y\n",
       {"строка 2: список «Метод расчета коэффициента сжимаемости природного газа» задан "
        "повторно (впервые в строке 1)"}},
      {"repeated_unknown_key", "zz = 1\nzz = 2\n", {"строка 2: ключ «zz» задан повторно"}},
      // Lines that do not parse and values that are wrong, all in one message, by line.
      {"syntax_and_values_together",
       "flow.design_flow = 1e\nno equals here\ninstrument.meter = XYZ\n",
       {"строка 1: поле «Расчетный расход газа», страница «Расход газа» [flow.design_flow]: "
        "«1e» не является числом\nстрока 2: ожидается «ключ = значение»\nстрока 3: список "
        "«Счетчик газа»: «XYZ» нет в списке"}},
      {"no_equals_sign", "flow.design_flow 30\n", {"строка 1: ожидается «ключ = значение»"}},
      {"every_problem_listed", "a = 1\nflow.design_flow = 30\nb = 2\n", {"строка 1:", "строка 3:"}},
      {"nul_byte", std::string("flow.design_flow = 3\0", 21) + "0\n", {"строка 1: нулевой байт"}},
      {"not_utf8", "flow.design_flow = \xff\xfe\n", {"строка 1: текст не в кодировке UTF-8"}},
      {"empty", "", {"нет ни одного значения"}},
      {"only_comments", "# gascalc\n\n   \n", {"нет ни одного значения"}},
      {"over_one_mebibyte", Repeated("# a comment line\n", 2 * 1024 * 1024 / 17), {"1 МиБ"}},
  };
  TypeDesignFlow("42");
  const std::vector<std::string> before = ShownInputs(root_);
  const QString caption = window_.windowTitle();
  for (const BadFile& file : files) {
    SCOPED_TRACE(file.name);
    fileMessages_.clear();
    const QString path = PathOf("bad.gascalc");
    WriteBytes(path, file.bytes);
    EXPECT_FALSE(window_.files().LoadInputSet(path));
    ASSERT_EQ(fileMessages_.size(), 1U);
    for (const char* fragment : file.mentioned) {
      EXPECT_NE(fileMessages_.front().find(fragment), std::string::npos)
          << fragment << " in " << fileMessages_.front();
    }
    EXPECT_EQ(&window_.root(), &root_);
    EXPECT_EQ(ShownInputs(root_), before);
    EXPECT_TRUE(window_.files().path().isEmpty());
    EXPECT_EQ(window_.windowTitle(), caption);
  }
  // The system's reason in the message's own language.
  const std::pair<QString, const char*> unreadable[] = {
      {files_.path(), "это каталог"}, {PathOf("missing.gascalc"), "нет такого файла или каталога"}};
  for (const auto& [path, reason] : unreadable) {
    SCOPED_TRACE(path.toStdString());
    fileMessages_.clear();
    EXPECT_FALSE(window_.files().LoadInputSet(path));
    ASSERT_EQ(fileMessages_.size(), 1U);
    EXPECT_NE(fileMessages_.front().find(path.toStdString()), std::string::npos);
    EXPECT_NE(fileMessages_.front().find(reason), std::string::npos) << fileMessages_.front();
    EXPECT_EQ(ShownInputs(root_), before);
  }
}

TEST_F(InputSetFileTest, RefusesToSaveAFieldWithoutACompleteNumberAndWritesNothing) {
  const QString path = PathOf("kept.gascalc");
  WriteBytes(path, "flow.design_flow = 30\n");
  for (const char* incomplete : {"-", "1e"}) {
    SCOPED_TRACE(incomplete);
    fileMessages_.clear();
    TypeDesignFlow(incomplete);
    ASSERT_EQ(DesignFlow().text(), incomplete);
    EXPECT_FALSE(window_.files().SaveInputSet(path));
    EXPECT_EQ(ReadBytes(path), "flow.design_flow = 30\n");
    ASSERT_EQ(fileMessages_.size(), 1U);
    const std::string& message = fileMessages_.front();
    EXPECT_NE(message.find("«Расчетный расход газа» на странице «Расход газа»"), std::string::npos)
        << message;
    EXPECT_NE(message.find(std::string("«") + incomplete + "»"), std::string::npos) << message;
  }
}

TEST_F(InputSetFileTest, FailedWriteLeavesTheEarlierFileAsItWasAndNamesTheReason) {
  const QString path = PathOf("earlier.gascalc");
  const std::string earlier = "# an earlier set\nflow.design_flow = 30\n";
  WriteBytes(path, earlier);

#if !defined(_WIN32)  // Windows has no limit on a process's file size to stand for a full disk.
  // No room on the disk: files may grow to a few bytes only.
  rlimit saved{};
  ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
  const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
  rlimit tight = saved;
  tight.rlim_cur = 64;
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &tight), 0);
  const bool written = window_.files().SaveInputSet(path);
  setrlimit(RLIMIT_FSIZE, &saved);
  std::signal(SIGXFSZ, oldHandler);

  EXPECT_FALSE(written);
  EXPECT_EQ(ReadBytes(path), earlier);
  ASSERT_EQ(fileMessages_.size(), 1U);
  EXPECT_NE(fileMessages_.front().find(path.toStdString()), std::string::npos);
  EXPECT_EQ(QDir(files_.path()).entryList(QDir::Files), QStringList{"earlier.gascalc"})
      << "the temporary file is gone";
#endif

  // The folder is gone.
  fileMessages_.clear();
  const QString nowhere = PathOf("gone/set.gascalc");
  EXPECT_FALSE(window_.files().SaveInputSet(nowhere));
  ASSERT_EQ(fileMessages_.size(), 1U);
  EXPECT_NE(fileMessages_.front().find(nowhere.toStdString()), std::string::npos);
  EXPECT_TRUE(window_.files().path().isEmpty());
}

TEST_F(InputSetFileTest, SavesAndLoadsFromTheKeyboardAndTheMenuAndACancelChangesNothing) {
  const QString path = PathOf("keys.gascalc");
  TypeDesignFlow("30");
  saveAnswer_ = path;
  QTest::keyClick(&window_, Qt::Key_S, Qt::ControlModifier);
  ASSERT_TRUE(QFile::exists(path));
  // The caption names the file from the first save on.
  EXPECT_EQ(window_.windowTitle(),
            QStringLiteral("keys.gascalc — ") + QString::fromUtf8(kMainWindowCaption));
  EXPECT_NE(ReadBytes(path).find("flow.design_flow = 30\n"), std::string::npos);

  TypeDesignFlow("45");
  openAnswer_ = path;
  QTest::keyClick(&window_, Qt::Key_O, Qt::ControlModifier);
  EXPECT_EQ(DesignFlow().text(), "30");
  EXPECT_EQ(window_.files().path(), path);

  // The menu's "Загрузить" asks the same chooser, and a cancel changes nothing; its
  // "Сохранить" writes into the file named without asking.
  TypeDesignFlow("46");
  openAnswer_.clear();
  saveAnswer_.clear();
  window_.menuItems()[1]->trigger();
  EXPECT_EQ(DesignFlow().text(), "46");
  window_.menuItems()[2]->trigger();
  EXPECT_NE(ReadBytes(path).find("flow.design_flow = 46\n"), std::string::npos);
  EXPECT_TRUE(fileMessages_.empty());
}

TEST_F(InputSetFileTest, LoadsAnInputSetFileDroppedOnTheWindowAndIgnoresOtherDrops) {
  const QString set = PathOf("dropped.gascalc");
  WriteBytes(set, "flow.design_flow = 30\n");
  const QString other = PathOf("dropped.txt");
  WriteBytes(other, "flow.design_flow = 31\n");

  for (const QString& path : {other, set}) {
    QMimeData data;
    data.setUrls({QUrl::fromLocalFile(path)});
    QDragEnterEvent enter(QPoint(100, 100), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&window_, &enter);
    EXPECT_EQ(enter.isAccepted(), path == set);
    QDropEvent drop(QPointF(100, 100), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&window_, &drop);
    QCoreApplication::processEvents();
  }
  EXPECT_EQ(DesignFlow().text(), "30");
  EXPECT_EQ(window_.files().path(), set);
}

TEST(StartArguments, TheFirstArgumentThatIsNoOptionIsTheInputSetToLoad) {
  EXPECT_TRUE(ParseStartArguments({}).inputSetPath.isEmpty());
  const StartOptions file = ParseStartArguments({"--exit-after-paint", "set.gascalc", "x"});
  EXPECT_EQ(file.mode, StartMode::Window);
  EXPECT_EQ(file.inputSetPath, QStringLiteral("set.gascalc"));
  EXPECT_EQ(ParseStartArguments({"/ih", "set.gascalc"}).mode, StartMode::MakerInfo);
}

}  // namespace
}  // namespace gascalc::app::testing
