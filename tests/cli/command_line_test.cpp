// The command-line mode of the built executable: input sets in, reports and exit codes out.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <algorithm>
#include <array>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>

#include "cli/output_file.h"
#include "inputs/csv_table.h"
#include "inputs/input_keys.h"
#include "sheets/error_limit_sheet.h"
#include "sheets/flow_sheet.h"
#include "sheets/relative_error_sheet.h"
#include "sheets/schema_root.h"
#include "tests/print/pdf_reading.h"
#include "values/message_text.h"

namespace gascalc {
namespace {

namespace fs = std::filesystem;

// Result of one shell run. The exit code stays -1 when popen fails or the shell does not end with
// a normal exit; out holds standard output and err the shell's standard error file.
struct Outcome {
  int exitCode = -1;
  std::string out;
  std::string err;
};

// Each test gets its own scratch folder, named from the process id and the current test's name, so
// tests and concurrent runs of the suite do not share files. The destructor removes the folder
// with everything the test left in it.
class CommandLine : public ::testing::Test {
 protected:
  CommandLine() {
    dir_ = fs::temp_directory_path() /
           ("gascalc_cli_" + std::to_string(::getpid()) + "_" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::create_directories(dir_);
  }
  ~CommandLine() override { fs::remove_all(dir_); }

  // Writes the content byte for byte (binary mode, so no line-end translation) and returns the
  // full path; an existing file of that name is truncated. The stream is a temporary, so it is
  // flushed and closed before the path is returned.
  std::string Write(const std::string& name, const std::string& content) {
    const fs::path path = dir_ / name;
    std::ofstream(path, std::ios::binary) << content;
    return path.string();
  }

  // Wraps text in single quotes for bash, turning each embedded quote into the four characters
  // quote, backslash, quote, quote (close, escaped quote, reopen). For example, it's becomes
  // 'it'\''s'. A path with blanks, quotes or Cyrillic letters therefore reaches the program as one
  // argument.
  static std::string Quote(const std::string& text) {
    std::string quoted = "'";
    for (char c : text) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return quoted + "'";
  }

  // Standard input always comes from a file, empty by default, so the executable never waits on
  // the test runner's own input. stdin.txt is rewritten on each call, and arguments are spliced
  // into the command as given, so callers quote paths themselves.
  Outcome Execute(const std::string& arguments, const std::string& stdinText = "") {
    const fs::path in = dir_ / "stdin.txt";
    std::ofstream(in, std::ios::binary) << stdinText;
    return Run(std::string(GASCALC_EXECUTABLE) + " " + arguments + " <" + Quote(in.string()));
  }

  // Runs a command line of the shell without a display; its standard error is collected.
  Outcome Run(const std::string& command) {
    // Standard error is redirected to a file so that popen's pipe carries standard output alone;
    // the file is read back after pclose, once the shell has finished writing it.
    const fs::path err = dir_ / "stderr.txt";
    // DISPLAY and WAYLAND_DISPLAY are removed, so the executable runs as on a machine with no
    // display. The line is quoted twice: the inner Quote protects the error file's path, and the
    // outer one makes the whole command a single argument of bash -c.
    const std::string line = "env -u DISPLAY -u WAYLAND_DISPLAY bash -c " +
                             Quote("exec 2>" + Quote(err.string()) + "; " + command);
    Outcome run;
    FILE* pipe = ::popen(line.c_str(), "r");
    // A failed popen returns the default Outcome: exit code -1 and empty texts.
    if (pipe == nullptr) return run;
    std::array<char, 4096> buffer{};
    std::size_t n = 0;
    // Reads until end of file. That comes only when the shell and every process holding its
    // standard output have ended or closed it.
    while ((n = std::fread(buffer.data(), 1, buffer.size(), pipe)) > 0)
      run.out.append(buffer.data(), n);
    // pclose waits for the shell. A normal exit gives the shell's status; bash reports a child
    // killed by a signal as 128 plus the signal number, which the signal tests below rely on.
    const int status = ::pclose(pipe);
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    std::ifstream errStream(err, std::ios::binary);
    run.err.assign(std::istreambuf_iterator<char>(errStream), std::istreambuf_iterator<char>());
    return run;
  }

  // Runs a shell command line in which G, IN and DIR stand for the executable, the input set
  // in.txt and the test's folder.
  Outcome Shell(std::string command) {
    // Replaces occurrences left to right and resumes after the inserted text, so a replacement
    // that contains the word is not expanded again.
    const auto replace = [&command](const std::string& word, const std::string& by) {
      for (std::size_t at = 0; (at = command.find(word, at)) != std::string::npos;) {
        command.replace(at, word.size(), by);
        at += by.size();
      }
    };
    // Matches are plain substrings, with only the blank after G guarding a word boundary. A
    // command passed to Shell may therefore use DIR, IN and "G " only as these placeholders.
    replace("DIR", Quote(dir_.string()));
    replace("IN", Quote((dir_ / "in.txt").string()));
    replace("G ", std::string(GASCALC_EXECUTABLE) + " ");
    return Run(command);
  }

  // Writes the input set to set.txt, replacing any earlier one, and runs --calculate on it. The
  // default extra asks for JSON so the report can be parsed; passing "" gives the text report.
  Outcome Calculate(const std::string& inputSet, const std::string& extra = "--format json") {
    return Execute("--calculate " + Quote(Write("set.txt", inputSet)) + " " + extra);
  }

  // Scratch folder made by the constructor and removed by the destructor; subclasses may clear and
  // recreate it.
  fs::path dir_;
};

// Collects the value field of each row of a report page, in order; at() throws on a row without
// one, which fails the test.
std::vector<std::string> Values(const nlohmann::json& page) {
  std::vector<std::string> values;
  for (const auto& row : page) values.push_back(row.at("value").get<std::string>());
  return values;
}

TEST_F(CommandLine, EmptyInputSetGivesTheWindowsResultPages) {
  // Only a comment and a blank line, so no input changes and the report must equal the default
  // schema's pages.
  const Outcome run = Calculate("# nothing changed\n\n");
  ASSERT_EQ(run.exitCode, 0) << run.err;
  const nlohmann::json report = nlohmann::json::parse(run.out);

  // The same schema the window drives, calculated here in-process.
  SchemaRoot window;
  window.Start();
  window.Calculate();
  // The schema numbers rows from 1 and the JSON arrays from 0, hence row - 1.
  for (int row = 1; row <= 7; ++row) {
    EXPECT_EQ(report["relative_error"][row - 1]["caption"],
              window.relativeError().rows().caption(row));
    EXPECT_EQ(report["relative_error"][row - 1]["value"], window.relativeError().row(row).text());
    EXPECT_EQ(report["error_limit"][row - 1]["caption"], window.errorLimit().rows().caption(row));
    EXPECT_EQ(report["error_limit"][row - 1]["value"], window.errorLimit().row(row).text());
  }
  // The default error-limit values are pinned as text, so a change in rounding or formatting shows
  // here as well as in the comparison with the schema above.
  EXPECT_EQ(Values(report["error_limit"]),
            (std::vector<std::string>{"1.67", "1.7", "0.11", "0.11", "1.04", "2.02", "2.02"}));
  EXPECT_EQ(report["relative_error"][5]["value"], "1.52");
  EXPECT_TRUE(report["messages"].empty());
  // The trailing blank is part of this field's default text and is reported as it stands.
  EXPECT_EQ(report["inputs"]["pressure.accuracy_class"], "0.25 ");
  EXPECT_EQ(report["inputs"]["instrument.meter"], "СГ-16МТ-100");
  EXPECT_EQ(report["inputs"]["method"], "NX-19");
  EXPECT_EQ(report["inputs"]["assessment.permitted_error"], "");
  // The report lists 35 inputs even though the set changed none of them.
  EXPECT_EQ(report["inputs"].size(), 35U);
}

// The conclusion reaches every output of the command line: the report's "assessment", and the
// sweep's limit and each point's verdict (their contents: assessment_test.cpp, sweep_test.cpp).
TEST_F(CommandLine, ThePermittedErrorIsJudgedInTheReportAndTheSweep) {
  // The permitted error lies between the two default errors named below, so the working verdict
  // passes, the edge verdict fails and the overall verdict fails.
  const std::string set = "assessment.permitted_error = 1.6\n";
  const Outcome run = Calculate(set);
  ASSERT_EQ(run.exitCode, 0) << run.err;
  const nlohmann::json assessment = nlohmann::json::parse(run.out).at("assessment");
  EXPECT_EQ(assessment.at("permitted"), "1.6");
  // The defaults show 1.52 at the working point and 2.02 at Tmin, Pmin.
  EXPECT_EQ(assessment.at("verdict").at("working").at("passes"), true);
  EXPECT_EQ(assessment.at("verdict").at("edge").at("passes"), false);
  EXPECT_EQ(assessment.at("verdict").at("overall"), false);
  EXPECT_EQ(assessment.at("required").size(), 8U);

  // The empty extra gives the text report, whose conclusion section is headed and worded in
  // Russian.
  const Outcome text = Calculate(set, "");
  ASSERT_EQ(text.exitCode, 0) << text.err;
  EXPECT_NE(text.out.find("\nЗаключение\n"), std::string::npos);
  EXPECT_NE(text.out.find("  Итог: не соответствует\n"), std::string::npos);

  // Three points from 10 to 300: the sweep output must carry the same permitted error, and every
  // point must have a boolean verdict.
  const Outcome sweep = Execute("--sweep flow " + Quote(Write("sweep.txt", set)) +
                                " --points 3 --from 10 --to 300 --format json");
  ASSERT_EQ(sweep.exitCode, 0) << sweep.err;
  const nlohmann::json points = nlohmann::json::parse(sweep.out);
  EXPECT_EQ(points.at("permitted"), "1.6");
  ASSERT_EQ(points.at("points").size(), 3U);
  for (const nlohmann::json& point : points.at("points")) {
    EXPECT_TRUE(point.at("passes").is_boolean()) << point;
  }
}

TEST_F(CommandLine, DesignFlowRuleRunsAndALaterMeterErrorOverridesIt) {
  // Only the design flow is given, so the design flow rule fills the meter error with 2 and the
  // caption names the 30 m3/h flow.
  Outcome run = Calculate("flow.design_flow = 30\n");
  ASSERT_EQ(run.exitCode, 0) << run.err;
  nlohmann::json report = nlohmann::json::parse(run.out);
  EXPECT_EQ(report["inputs"]["flow.meter_error"], "2");
  EXPECT_EQ(report["meter_error_caption"],
            "Погрешность счетчика при расчетном расходе 30 м3/час, %");
  // The error limit reads the meter error the rule published: sqrt(2^2 + (20/70)^2) = 2.02.
  EXPECT_EQ(report["error_limit"][4]["value"], "2.02");

  // Blanks before the key and after the value are ignored, and so is the absence of blanks around
  // '='. The meter error given on a later line replaces the value the design flow rule set from
  // the earlier line.
  run = Calculate(
      "  flow.design_flow=30  \nflow.meter_error = 1.5\ninstrument.meter = RVG G400\n"
      "method = ГОСТ 8.563.2-97\n");
  ASSERT_EQ(run.exitCode, 0) << run.err;
  report = nlohmann::json::parse(run.out);
  EXPECT_EQ(report["inputs"]["flow.meter_error"], "1.5");
  EXPECT_EQ(report["inputs"]["instrument.meter"], "RVG G400");
  EXPECT_EQ(report["inputs"]["method"], "ГОСТ 8.563.2-97");
  // sqrt(1.5^2 + (0.05*400/30)^2) = 1.64
  EXPECT_EQ(report["relative_error"][4]["value"], "1.64");
}

// A refused set must exit with 2, name the file together with the line and key, write nothing on
// standard output and create no --output file.
TEST_F(CommandLine, BadInputIsRefusedWithFileLineAndKey) {
  struct Case {
    const char* inputSet;
    const char* expected;  // in the message on standard error
  };
  const Case cases[] = {
      {"pressure.colour = 1\n", ":1: key 'pressure.colour'"},
      {"flow.design_flow = 30\n\nflow.design_flow = 40\n", ":3: key 'flow.design_flow'"},
      {"pressure.accuracy_class = 0,5,1\n", ":1: key 'pressure.accuracy_class'"},
      {"# comment\npressure.gas_pressure = abc\n", ":2: key 'pressure.gas_pressure'"},
      {"pressure.gas_pressure =\n", ":1: key 'pressure.gas_pressure'"},
      {"pressure.gas_pressure = 1e5 x\n", ":1: key 'pressure.gas_pressure'"},
      {"pressure.gas_pressure = -\n", ":1: key 'pressure.gas_pressure'"},
      {"instrument.meter = СГ-16МТ-999\n", ":1: key 'instrument.meter'"},
      {"method = NX-20\n", ":1: key 'method'"},
      {"just a line\n", ":1:"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.inputSet);
    // The same output path is used for every case; fs::exists at the end shows that a refused set
    // never creates it.
    const std::string out = (dir_ / "out.txt").string();
    const Outcome run = Calculate(c.inputSet, "--output " + Quote(out));
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_NE(run.err.find("set.txt"), std::string::npos) << run.err;
    EXPECT_NE(run.err.find(c.expected), std::string::npos) << run.err;
    EXPECT_TRUE(run.out.empty());
    EXPECT_FALSE(fs::exists(out));
  }
}

TEST_F(CommandLine, UnreadableInputAndUnwritableOutputAreRefused) {
  // A missing input file: the message must name it.
  Outcome run = Execute("--calculate " + Quote((dir_ / "missing.txt").string()));
  EXPECT_EQ(run.exitCode, 2);
  EXPECT_NE(run.err.find("missing.txt"), std::string::npos);

  // The output's folder does not exist, so the report cannot be written and nothing may be
  // created.
  const std::string out = (dir_ / "no-such-dir" / "report.json").string();
  run = Calculate("", "--output " + Quote(out));
  EXPECT_EQ(run.exitCode, 2);
  EXPECT_NE(run.err.find("report.json"), std::string::npos);
  EXPECT_FALSE(fs::exists(out));

  // Argument errors: a missing input name, an unknown format, an unknown option and an extra
  // argument after --help; each exits with 2 and says something on standard error.
  for (const char* arguments :
       {"--calculate", "--calculate a --format xml", "--calculate a --bogus", "--help extra"}) {
    SCOPED_TRACE(arguments);
    run = Execute(arguments);
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_FALSE(run.err.empty());
  }
}

TEST_F(CommandLine, FailedFormulaIsReportedWithExitCodeThree) {
  // A zero gas pressure makes a formula divide by zero: the report is still written, with exit
  // code 3 rather than 2.
  const Outcome run = Calculate("pressure.gas_pressure = 0\n");
  EXPECT_EQ(run.exitCode, 3);
  const nlohmann::json report = nlohmann::json::parse(run.out);
  ASSERT_EQ(report["messages"].size(), 1U);
  // The element's two lines, then the row whose formula failed and the inputs it read.
  EXPECT_EQ(report["messages"][0],
            "Ошибка вычисления в элементе MathParser\r\nОбнаружена в позиции 12\r\n"
            "Расчет относительной погрешности, строка 1: деление на ноль; «Давление газа» → "
            "класс точности первичного преобразователя абсолютного давления = 0.25 %, верхний "
            "предел измерений абсолютного давления = 0.63 МПа, давление газа = 0 МПа");
  // The failure's message is also repeated on standard error.
  EXPECT_NE(run.err.find("Обнаружена в позиции 12"), std::string::npos);
  // The rows stand as the window would show them: the pressure rows never written.
  EXPECT_EQ(report["relative_error"][0]["value"], "");
  // Relative error row 3 is still written although row 1 failed.
  EXPECT_EQ(report["relative_error"][2]["value"], "0.1");
}

TEST_F(CommandLine, ReadsStandardInputAndWritesEveryFormat) {
  // A dash names standard input, which Execute fills from its stdin file.
  Outcome run = Execute("--calculate - --format text", "pressure.accuracy_class = 0.5\n");
  ASSERT_EQ(run.exitCode, 0) << run.err;
  EXPECT_NE(run.out.find("pressure.accuracy_class"), std::string::npos);
  EXPECT_NE(run.out.find("Предел погрешности"), std::string::npos);
  EXPECT_NE(run.out.find("3.2 %"), std::string::npos);  // the error limit's first row

  // With --output the report goes to the file only, so standard output must stay empty.
  const std::string html = (dir_ / "report.html").string();
  run = Calculate("", "--format html --output " + Quote(html));
  ASSERT_EQ(run.exitCode, 0) << run.err;
  EXPECT_TRUE(run.out.empty());
  std::ifstream file(html);
  const std::string page((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  // rfind with position 0 only matches at the start, so the page must begin with the doctype.
  EXPECT_EQ(page.rfind("<!DOCTYPE html>", 0), 0U);
  EXPECT_NE(page.find("@page { size: A4"), std::string::npos);
  EXPECT_NE(page.find("Относительная погрешность"), std::string::npos);
  // GASCALC_VERSION is a string literal macro joined at compile time to the text before it.
  EXPECT_NE(page.find("версия " GASCALC_VERSION), std::string::npos);
  EXPECT_NE(page.find("</html>"), std::string::npos);
}

TEST_F(CommandLine, HelpListsEveryKey) {
  const Outcome run = Execute("--help");
  EXPECT_EQ(run.exitCode, 0);
  // Each field key must stand alone on its line; each choice key must be followed by a blank. The
  // searches therefore check the key's place without depending on what follows it.
  for (const FieldKey& key : FieldKeys()) {
    EXPECT_NE(run.out.find("  " + std::string(key.key) + "\n"), std::string::npos) << key.key;
  }
  for (const ChoiceKey& key : ChoiceKeys()) {
    EXPECT_NE(run.out.find("  " + std::string(key.key) + " "), std::string::npos) << key.key;
  }
}

// Faults around the input and the output: each case a shell command line (G stands for the
// executable, IN for a good input set, DIR for the test's folder), its exit code, a text its
// standard error must hold, and whether standard output must stay empty.
struct FaultCase {
  const char* command;
  int exitCode;
  const char* message;
};

TEST_F(CommandLine, FaultsOfInputAndOutputAreReportedAsFailures) {
  // A good set in in.txt, so every failure comes from the way the input or output is given, plus a
  // folder for the cases that use one as a file.
  Write("in.txt", "flow.design_flow = 30\n");
  fs::create_directories(dir_ / "folder");
  // The cases cover standard input closed or a folder, an input that is a folder, a full device,
  // and a closed standard output. /dev/zero gives zero bytes with no line end, so its first line
  // passes 4096 bytes. The yes pipe gives 2,000,000 bytes, more than the 1,048,576 of 1 MiB. The
  // last case puts the output in a missing folder.
  const FaultCase cases[] = {
      {"G --calculate - <&-", 2, "cannot read '<stdin>': Bad file descriptor"},
      {"G --calculate - < DIR/folder", 2, "cannot read '<stdin>': Is a directory"},
      {"G --calculate DIR/folder", 2, "Is a directory"},
      {"G --calculate IN > /dev/full", 2, "No space left on device"},
      {"G --calculate IN >&-", 2, "cannot write to standard output"},
      {"G --calculate /dev/zero", 2, "line 1 is longer than 4096 bytes"},
      {"yes pressure.gas_pressure = 1 | head -c 2000000 | G --calculate -", 2, "larger than 1 MiB"},
      {"G --calculate IN --output DIR/no-such-folder/out.txt", 2, "No such file or directory"},
  };
  for (const FaultCase& c : cases) {
    SCOPED_TRACE(c.command);
    const Outcome run = Shell(c.command);
    EXPECT_EQ(run.exitCode, c.exitCode) << run.err;
    EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
  }
}

TEST_F(CommandLine, AWriteFailingPartWayLeavesTheEarlierOutputUntouched) {
  Write("in.txt", "flow.design_flow = 30\n");
  const std::string earlier = "an earlier report\n";
  Write("part.txt", earlier);
  // At most 2 blocks of 1 KiB may be written; the report is longer.
  const Outcome run = Shell(
      "bash -c \"trap '' XFSZ; ulimit -f 2; exec G --calculate IN "
      "--output DIR/part.txt\"");
  // The trap ignores SIGXFSZ, so the write past the limit fails with "File too large" instead of
  // killing the process, and the program can report it and exit with 2.
  EXPECT_EQ(run.exitCode, 2) << run.err;
  EXPECT_NE(run.err.find("File too large"), std::string::npos) << run.err;
  std::ifstream file(dir_ / "part.txt", std::ios::binary);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(file), {}), earlier);
  // Only the three files the test made remain: no temporary file is left beside part.txt, and
  // part.txt still holds its earlier text.
  std::vector<std::string> left;
  for (const auto& entry : fs::directory_iterator(dir_)) {
    left.push_back(entry.path().filename().string());
  }
  std::sort(left.begin(), left.end());
  EXPECT_EQ(left, (std::vector<std::string>{"in.txt", "part.txt", "stderr.txt"}));

  // Without the limit the same command replaces it whole.
  const Outcome good = Shell("G --calculate IN --output DIR/part.txt");
  EXPECT_EQ(good.exitCode, 0) << good.err;
  std::ifstream replaced(dir_ / "part.txt", std::ios::binary);
  const std::string report(std::istreambuf_iterator<char>(replaced), {});
  EXPECT_NE(report.find("Погрешность счетчика при расчетном расходе 30 м3/час, %"),
            std::string::npos);
}

struct OptionCase {
  const char* arguments;
  int exitCode;
  const char* expected;  // on standard output for exit 0, else on standard error
};

TEST_F(CommandLine, OptionsAreTakenInAnyOrderAndBadOnesAreNamed) {
  Write("in.txt", "flow.design_flow = 30\n");
  // Each case runs through Shell, so IN and DIR expand. For exit 0 the expected text is searched
  // for in standard output, otherwise in standard error. An empty expected text always matches, so
  // those cases check only the exit code, as for runs whose result goes to --output.
  const OptionCase cases[] = {
      {"--calculate IN --format json", 0, "\"meter_error_caption\""},
      {"--format json --calculate IN", 0, "\"meter_error_caption\""},
      {"--format json --output DIR/o.json --calculate IN", 0, ""},
      {"--output DIR/o.txt --calculate IN", 0, ""},
      {"--version", 0, "gascalc " GASCALC_VERSION "\n"},
      {"--bogus", 2, "unknown option '--bogus'\nTry 'gascalc --help'."},
      {"--calculate=IN", 2, "unknown option '--calculate="},
      {"--calculate IN --bogus", 2, "unknown option '--bogus'"},
      {"--format json --format text --calculate IN", 2, "--format given twice"},
      {"--calculate IN --calculate IN", 2, "--calculate given twice"},
      {"--calculate", 2, "--calculate needs an input file"},
      {"--format json --calculate", 2, "--calculate needs an input file"},
      {"--calculate --format json", 2, "--calculate needs an input file"},
      {"--calculate IN --format", 2, "--format needs a format"},
      {"--calculate IN --format xml", 2, "unknown format 'xml'"},
      {"--calculate IN --output", 2, "--output needs a file name"},
      {"--calculate IN extra --format json", 2, "cannot read 'extra'"},
      {"--calculate - -", 2, "standard input given twice"},
      {"--help --version", 2, "take no other argument"},
      {"--help extra", 2, "unexpected argument 'extra'"},
      {"--sweep flow IN --points 3", 0, "flow.design_flow,status,reason"},
      {"--points 3 --to 9 --format json --sweep flow IN --from 1", 0, "\"variable\": \"flow\""},
      {"--sweep temperature IN --points 2 --from -5 --to 5 --output DIR/s.csv", 0, ""},
      {"--sweep", 2, "--sweep needs a variable (flow, pressure or temperature) and an input file"},
      {"--sweep flow", 2, "--sweep needs an input file after the variable"},
      {"--sweep flow --points 3", 2, "--sweep needs an input file after the variable"},
      {"--sweep density IN", 2, "unknown sweep variable 'density' (flow, pressure or temperature)"},
      {"--calculate IN --plot flow", 2, "--plot belongs to --format pdf"},
      {"--calculate IN --format json --plot pressure", 2, "--plot belongs to --format pdf"},
      {"--sweep flow IN --plot flow", 2, "--plot belongs to --calculate with --format pdf"},
      {"--compare IN IN --format pdf --plot flow", 2,
       "--plot belongs to --calculate with --format pdf"},
      {"--batch IN --plot flow", 2, "--plot belongs to --calculate with --format pdf"},
      // An argument with one dash that is no option is refused as an unknown one, with or
      // without a display (the toolkit would end the program on it).
      {"-calculate IN", 2, "unknown option '-calculate'\nTry 'gascalc --help'."},
      {"-v", 2, "unknown option '-v'\nTry 'gascalc --help'."},
      {"-V", 2, "unknown option '-V'"},
      {"--calculate IN -x", 2, "unknown option '-x'"},
      {"--calculate IN --format pdf --plot", 2, "--plot needs a variable (flow, pressure or"},
      {"--calculate IN --format pdf --plot density", 2, "unknown sweep variable 'density'"},
      {"--sweep flow IN --sweep pressure IN", 2, "--sweep given twice"},
      {"--sweep flow IN --points 1", 2, "--points '1': the number of points must be from 2 to"},
      {"--sweep flow IN --points 10002", 2, "the number of points must be from 2 to 10001"},
      {"--sweep flow IN --points 5x", 2, "--points '5x'"},
      {"--sweep flow IN --points", 2, "--points needs a number"},
      {"--sweep flow IN --from 1", 2, "--from and --to go together"},
      {"--sweep flow IN --to 1", 2, "--from and --to go together"},
      {"--sweep flow IN --from 1..2 --to 3", 2, "--from '1..2' is not a number"},
      {"--sweep flow IN --format text", 2, "--sweep writes csv or json"},
      {"--sweep flow IN --calculate IN", 2, "--sweep excludes --calculate and --batch"},
      {"--calculate IN --points 5", 2, "--points belongs to --sweep"},
      {"--calculate IN --format csv", 2, "--format csv belongs to --sweep"},
      {"--sweep flow DIR/missing.txt", 2, "cannot read '"},
      {"--compare IN IN", 0, "Сравнение вариантов"},
      {"--format json --compare IN -- IN", 0, "\"differs\": []"},
      {"--compare IN", 2, "--compare needs two to five input files"},
      {"--compare", 2, "--compare needs two to five input files"},
      {"--compare IN IN IN IN IN IN", 2, "--compare takes at most five input files"},
      {"--compare IN IN --calculate IN", 2, "--compare excludes --calculate, --batch and --sweep"},
      {"--compare IN IN --format csv", 2, "--compare writes text, json, html or pdf"},
      {"--compare IN IN --working", 2, "--working belongs to --calculate"},
      {"--compare IN IN --points 3", 2, "--points belongs to --sweep"},
  };
  // The cases share one in.txt and may write o.json, o.txt and s.csv beside it; none reads what
  // another wrote.
  for (const OptionCase& c : cases) {
    SCOPED_TRACE(c.arguments);
    const Outcome run = Shell(std::string("G ") + c.arguments);
    EXPECT_EQ(run.exitCode, c.exitCode) << run.err;
    EXPECT_NE((c.exitCode == 0 ? run.out : run.err).find(c.expected), std::string::npos)
        << run.out << run.err;
  }
}

// The set starts with the UTF-8 byte-order mark, glued to the first key with no separator.
TEST_F(CommandLine, ALeadingByteOrderMarkIsSkipped) {
  const Outcome run = Calculate(
      "\xEF\xBB\xBF"
      "flow.design_flow = 30\n");
  ASSERT_EQ(run.exitCode, 0) << run.err;
  // The meter error of 2 shows that the design flow line after the mark was taken by the design
  // flow rule, not refused.
  EXPECT_EQ(nlohmann::json::parse(run.out)["inputs"]["flow.meter_error"], "2");
}

TEST_F(CommandLine, MessagesEscapeControlCharactersAndCutLongValues) {
  struct Case {
    std::string inputSet;
    std::string expected;
  };
  const std::string longValue(200, '7');
  // Control bytes are shown as \xNN escapes and CR as \r. A NUL byte and bytes that are not UTF-8
  // refuse the whole line. A value longer than 80 characters is cut: 200 sevens plus x show as 80
  // sevens and an ellipsis. The NUL case takes 28 bytes of its literal, through the 2 and without
  // the newline, since the literal alone would end at the NUL.
  const Case cases[] = {
      {"pressure.gas_pressure = a\x1b[31mb\n", "'a\\x1b[31mb' is not a complete number"},
      {"pressure.gas_pressure = 1\r\rx\n", "'1\\r\\rx' is not a complete number"},
      {std::string("pressure.gas_pressure = 1\0 2\n", 28), ":1: a NUL byte"},
      {"pressure.gas_pressure = \xff\xfe\n",
       ":1: not UTF-8 text: 'pressure.gas_pressure = "
       "\\xff\\xfe'"},
      {"pressure.gas_pressure = " + longValue + "x\n",
       "'" + std::string(80, '7') + "…' is not a complete number"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.expected);
    const Outcome run = Calculate(c.inputSet);
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_NE(run.err.find(c.expected), std::string::npos) << run.err;
    // Whatever the case, no raw escape byte or carriage return reaches standard error.
    EXPECT_EQ(run.err.find('\x1b'), std::string::npos);
    EXPECT_EQ(run.err.find('\r'), std::string::npos);
  }
}

TEST_F(CommandLine, ProblemsOfOneSetAreCappedAndCounted) {
  std::string inputSet;
  // 150 lines without '=': each one is a problem.
  for (int i = 0; i < 150; ++i) inputSet += "no equals sign\n";
  const Outcome run = Calculate(inputSet);
  EXPECT_EQ(run.exitCode, 2);
  EXPECT_NE(run.err.find(":100: expected 'key = value'"), std::string::npos);
  EXPECT_EQ(run.err.find(":101:"), std::string::npos);
  EXPECT_NE(run.err.find("and 50 more problems"), std::string::npos);
}

TEST_F(CommandLine, SeveralFilesAreReportedInOrderWithTheWorstExitCode) {
  const std::string good = Write("good.txt", "flow.design_flow = 30\n");
  const std::string failing = Write("failing.txt", "pressure.gas_pressure = 0\n");
  const std::string refused = Write("refused.txt", "pressure.colour = 1\n");
  Outcome run = Execute("--calculate " + Quote(good) + " " + Quote(failing) + " --format json");
  // The exit code is the worst of the files: 3 for a failed formula, and 2 once any file is
  // refused, even when that file is not the last.
  EXPECT_EQ(run.exitCode, 3) << run.err;
  nlohmann::json reports = nlohmann::json::parse(run.out);
  // With more than one file, the JSON output is an array with one report per file, in the order
  // given.
  ASSERT_EQ(reports.size(), 2u);
  EXPECT_EQ(reports[0]["source"], good);
  EXPECT_EQ(reports[0]["inputs"]["flow.meter_error"], "2");
  EXPECT_EQ(reports[1]["source"], failing);
  EXPECT_EQ(reports[1]["messages"].size(), 1u);

  run = Execute("--calculate " + Quote(failing) + " " + Quote(refused) + " " + Quote(good) +
                " --format json");
  EXPECT_EQ(run.exitCode, 2) << run.err;
  reports = nlohmann::json::parse(run.out);
  ASSERT_EQ(reports.size(), 3u);
  // A refused file keeps its place in the array, with its reasons under refused, and the good file
  // after it is still calculated.
  EXPECT_NE(reports[1]["refused"][0].get<std::string>().find("unknown key"), std::string::npos);
  EXPECT_EQ(reports[2]["inputs"]["flow.meter_error"], "2");

  // In the text format each report starts with a header of program, version and source. Finding
  // each header after the previous one checks the order, and the refused file's part lies between
  // the second and third headers.
  run = Execute("--calculate " + Quote(good) + " " + Quote(refused) + " " + Quote(good));
  EXPECT_EQ(run.exitCode, 2) << run.err;
  const std::string header = "gascalc " GASCALC_VERSION " - ";
  const std::size_t second = run.out.find(header + refused);
  const std::size_t third = run.out.find(header + good, second);
  EXPECT_EQ(run.out.find(header + good), 0u);
  ASSERT_NE(second, std::string::npos);
  ASSERT_NE(third, std::string::npos);
  EXPECT_NE(run.out.substr(second, third - second).find("unknown key"), std::string::npos);
}

// A field's text without the blanks around it.
std::string TrimmedText(const nlohmann::json& text) {
  // Only blanks are trimmed, not tabs. For an all-blank text, erase(0, npos) clears it;
  // find_last_not_of then gives npos, and npos + 1 wraps to 0, so the second erase removes
  // nothing.
  std::string value = text.get<std::string>();
  value.erase(0, value.find_first_not_of(' '));
  value.erase(value.find_last_not_of(' ') + 1);
  return value;
}

TEST_F(CommandLine, CompareColumnsAreWhatCalculateWritesForEachSet) {
  // Three sets: one within its permitted error, one over it with another meter, and one whose
  // formula fails.
  const std::vector<std::string> sets{
      Write("a.gascalc", "flow.design_flow = 30\nassessment.permitted_error = 3\n"),
      Write("b.gascalc",
            "instrument.meter = RVG G160\nflow.design_flow = 30\nassessment.permitted_error = "
            "1\n"),
      Write("c.gascalc", "flow.design_flow = 30\npressure.gas_pressure = 0\n")};
  const Outcome run = Execute("--compare " + Quote(sets[0]) + " " + Quote(sets[1]) + " " +
                              Quote(sets[2]) + " --format json");
  // The worst column: the third's formula failed.
  EXPECT_EQ(run.exitCode, 3) << run.err;
  EXPECT_NE(run.err.find("Обнаружена в позиции 12"), std::string::npos) << run.err;
  const nlohmann::json compared = nlohmann::json::parse(run.out);
  ASSERT_EQ(compared["columns"].size(), 3U);
  std::vector<nlohmann::json> calculated;
  // Each set is also calculated alone, so that the comparison's columns can be checked field by
  // field against those reports.
  for (const std::string& set : sets) {
    const Outcome alone = Execute("--calculate " + Quote(set) + " --format json");
    calculated.push_back(nlohmann::json::parse(alone.out));
  }
  for (std::size_t i = 0; i < sets.size(); ++i) {
    SCOPED_TRACE(sets[i]);
    const nlohmann::json& column = compared["columns"][i];
    EXPECT_EQ(column["source"], sets[i]);
    for (const char* key : {"inputs", "meter_error_caption", "relative_error", "error_limit"}) {
      EXPECT_EQ(column[key], calculated[i][key]) << key;
    }
    EXPECT_EQ(column["assessment"]["permitted"], calculated[i]["assessment"]["permitted"]);
    EXPECT_EQ(column["assessment"]["verdict"], calculated[i]["assessment"]["verdict"]);
  }
  EXPECT_EQ(compared["columns"][0]["assessment"]["verdict"]["overall"], true);
  EXPECT_EQ(compared["columns"][1]["assessment"]["verdict"]["overall"], false);
  // The failed set has no overall verdict: JSON null rather than true or false.
  EXPECT_TRUE(compared["columns"][2]["assessment"]["verdict"]["overall"].is_null());
  EXPECT_EQ(compared["columns"][2]["messages"], calculated[2]["messages"]);
  // The largest contributor is the group with the largest share in --calculate's budget.
  for (const char* error : {"working", "edge"}) {
    const nlohmann::json& budget = calculated[0]["assessment"]["budget"][error];
    const auto largest =
        std::max_element(budget.begin(), budget.end(), [](const auto& a, const auto& b) {
          return a["share"].template get<double>() < b["share"].template get<double>();
        });
    ASSERT_NE(largest, budget.end());
    EXPECT_EQ(compared["columns"][0]["assessment"]["largest"][error], (*largest)["group"]);
  }
  // The keys whose text differs from the first set's, from --calculate's own reports.
  std::vector<std::string> differs;
  // A key is listed if any later set's trimmed text differs from the first set's; the break stops
  // one key from being listed twice.
  for (const auto& [key, text] : calculated[0]["inputs"].items()) {
    for (std::size_t i = 1; i < calculated.size(); ++i) {
      if (TrimmedText(calculated[i]["inputs"][key]) != TrimmedText(text)) {
        differs.push_back(key);
        break;
      }
    }
  }
  std::vector<std::string> listed = compared["differs"].get<std::vector<std::string>>();
  // Both lists are sorted, so only which keys appear is checked, not the order the comparison
  // writes them in.
  std::ranges::sort(differs);
  std::ranges::sort(listed);
  EXPECT_EQ(listed, differs);
  EXPECT_NE(std::ranges::find(listed, "instrument.meter"), listed.end());

  // A refused set is a refused column, and the worst exit code; the text table names it.
  const std::string refused = Write("refused.gascalc", "pressure.colour = 1\n");
  Outcome withRefused =
      Execute("--compare " + Quote(sets[0]) + " " + Quote(refused) + " --format json");
  EXPECT_EQ(withRefused.exitCode, 2) << withRefused.err;
  const nlohmann::json columns = nlohmann::json::parse(withRefused.out)["columns"];
  ASSERT_EQ(columns.size(), 2U);
  EXPECT_NE(columns[1]["refused"][0].get<std::string>().find("unknown key"), std::string::npos);
  // A refused column has refusal reasons but no inputs at all.
  EXPECT_FALSE(columns[1].contains("inputs"));
  withRefused = Execute("--compare " + Quote(sets[0]) + " " + Quote(refused));
  EXPECT_EQ(withRefused.exitCode, 2);
  // The text table names the refused column in Russian, while its reason goes to standard error.
  EXPECT_NE(withRefused.out.find("файл не принят"), std::string::npos) << withRefused.out;
  EXPECT_NE(withRefused.err.find("unknown key"), std::string::npos) << withRefused.err;
}

#if GASCALC_WITH_WINDOW
// Reads a whole file in binary mode; a file that cannot be opened reads as an empty string.
std::string FileText(const fs::path& path) {
  std::ifstream file(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(file), {});
}

TEST_F(CommandLine, WritesThePdfReportWithoutADisplayOrAPlatformFromTheCaller) {
  struct Case {
    const char* inputSet;
    const char* environment;  // before the command; no display is ever set
    int exitCode;
  };
  const Case cases[] = {
      // Without a runtime folder (a server's session) the toolkit says nothing either.
      {"flow.design_flow = 30\n", "env -u XDG_RUNTIME_DIR ", 0},
      // A platform named by the caller that cannot start here changes nothing.
      {"", "QT_QPA_PLATFORM=xcb ", 0},
      // A failed formula is reported and the report still written, as for the other formats.
      {"pressure.gas_pressure = 0\n", "", 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.inputSet);
    // The input set and the earlier PDF are reset for each case, so the checks see only this run's
    // file.
    Write("in.txt", c.inputSet);
    fs::remove(dir_ / "ГРП 7.pdf");
    // The output name holds a blank and Cyrillic letters; it is single-quoted in the command so
    // the shell passes it whole.
    const Outcome run = Shell(std::string(c.environment) +
                              "G --calculate IN --format pdf --output DIR/'ГРП 7.pdf'");
    EXPECT_EQ(run.exitCode, c.exitCode) << run.err;
    EXPECT_TRUE(run.out.empty());
    const std::string pdf = FileText(dir_ / "ГРП 7.pdf");
    EXPECT_EQ(pdf.rfind("%PDF-", 0), 0U);
    // The end marker is looked for only in the last 16 bytes, so a document cut short fails.
    EXPECT_NE(pdf.find("%%EOF", pdf.size() - 16), std::string::npos);
    // Standard error holds the failure's message and nothing else.
    EXPECT_EQ(run.err.empty(), c.exitCode == 0) << run.err;
    EXPECT_EQ(run.err.find("Обнаружена") != std::string::npos, c.exitCode == 3) << run.err;
  }

  // Without --output the document goes to standard output, byte for byte.
  const Outcome toStdout = Shell("G --calculate IN --format pdf | head -c 5");
  // head -c 5 closes the pipe early, and only the first five bytes are compared.
  EXPECT_EQ(toStdout.out, "%PDF-");
}

TEST_F(CommandLine, APdfIsWrittenWholeOrNotAtAll) {
  Write("in.txt", "flow.design_flow = 30\n");
  const std::string earlier = "an earlier report\n";
  Write("report.pdf", earlier);
  // The document with its embedded fonts is far longer than the 2 KiB allowed.
  Outcome run = Shell(
      "bash -c \"trap '' XFSZ; ulimit -f 2; exec G --calculate IN --format pdf "
      "--output DIR/report.pdf\"");
  // As in the text case above, the write fails past the 2 KiB limit and the exit code is 2, with
  // the output's name in the message.
  EXPECT_EQ(run.exitCode, 2) << run.err;
  EXPECT_NE(run.err.find("report.pdf"), std::string::npos) << run.err;
  EXPECT_EQ(FileText(dir_ / "report.pdf"), earlier);
  std::vector<std::string> left;
  for (const auto& entry : fs::directory_iterator(dir_)) {
    left.push_back(entry.path().filename().string());
  }
  std::sort(left.begin(), left.end());
  // Only the test's own three files remain: no temporary file survives the failed write.
  EXPECT_EQ(left, (std::vector<std::string>{"in.txt", "report.pdf", "stderr.txt"}));

  // A refused input set or a second file writes nothing either.
  const std::string second = Write("second.txt", "");
  // The second run passes the same empty file twice, so two input files are refused for one PDF.
  for (const std::string& arguments :
       {std::string("--calculate ") + Quote(Write("bad.txt", "pressure.colour = 1\n")) +
            " --format pdf --output " + Quote((dir_ / "report.pdf").string()),
        "--calculate " + Quote(second) + " " + Quote(second) + " --format pdf --output " +
            Quote((dir_ / "report.pdf").string())}) {
    SCOPED_TRACE(arguments);
    run = Execute(arguments);
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_FALSE(run.err.empty());
    EXPECT_EQ(FileText(dir_ / "report.pdf"), earlier);
  }
}

// The comparison's printed form: A4 landscape, the report's title block, the variants side by
// side with their heads on every page, "стр. N из M", read back with poppler's tools.
TEST_F(CommandLine, TheComparisonPdfReadsBackAsALandscapeForm) {
  // broken.gascalc fails its formula, which makes 3 the worst exit code. The first set's
  // report.object fills the title block.
  const std::vector<std::string> sets{
      Write("G100.gascalc",
            "report.object = Котельная 3\ninstrument.meter = RVG G100\n"
            "flow.design_flow = 30\nassessment.permitted_error = 2.5\n"),
      Write("G160.gascalc",
            "instrument.meter = RVG G160\nflow.design_flow = 30\n"
            "assessment.permitted_error = 2.5\n"),
      Write("broken.gascalc", "flow.design_flow = 30\npressure.gas_pressure = 0\n")};
  const fs::path pdf = dir_ / "сравнение.pdf";
  const Outcome run = Execute("--compare " + Quote(sets[0]) + " " + Quote(sets[1]) + " " +
                              Quote(sets[2]) + " --format pdf --output " + Quote(pdf.string()));
  EXPECT_EQ(run.exitCode, 3) << run.err;
  // pdfinfo reports the page size; 842 by 595 points is A4 turned to landscape.
  const std::string info = gascalc::testing::CommandOutput("pdfinfo " + Quote(pdf.string()));
  EXPECT_NE(info.find("842 x 595 pts (A4)"), std::string::npos) << info;
  const std::vector<std::string> pages = gascalc::testing::PdfPages(pdf.string());
  ASSERT_GE(pages.size(), 2U);
  // The expected texts are written without blanks, because they are compared with the squeezed
  // page text.
  const std::string first = gascalc::testing::Squeezed(pages[0]);
  for (const char* text : {"Сравнениевариантов", "Котельная3", "ПР50.2.019-2006", "RVGG160*"}) {
    EXPECT_NE(first.find(text), std::string::npos) << text << "\n" << pages[0];
  }
  for (std::size_t page = 0; page < pages.size(); ++page) {
    SCOPED_TRACE(page);
    const std::string text = gascalc::testing::Squeezed(pages[page]);
    // Each page carries the columns' heads and its number.
    for (const char* head : {"G100.gascalc", "G160.gascalc", "broken.gascalc"}) {
      EXPECT_NE(text.find(head), std::string::npos) << pages[page];
    }
    // Pages count from 1, and M is the number of pages read back, so every page must carry its own
    // number and the total.
    EXPECT_NE(text.find("стр." + std::to_string(page + 1) + "из" + std::to_string(pages.size())),
              std::string::npos)
        << pages[page];
  }
  // The results with decimal commas, the failed column's stale rows named as such.
  std::string whole;
  for (const std::string& page : pages) whole += gascalc::testing::Squeezed(page);
  const nlohmann::json compared =
      nlohmann::json::parse(Execute("--compare " + Quote(sets[0]) + " " + Quote(sets[1]) + " " +
                                    Quote(sets[2]) + " --format json")
                                .out);
  // The second column's sixth relative error, as the JSON comparison gives it, must appear in the
  // PDF with a decimal comma.
  std::string value = compared["columns"][1]["relative_error"][5]["value"].get<std::string>();
  std::ranges::replace(value, '.', ',');
  EXPECT_NE(whole.find(value), std::string::npos) << value;
  EXPECT_NE(whole.find("непересчитано:ошибкавычисления"), std::string::npos);
  EXPECT_NE(whole.find("соответствует"), std::string::npos);
}

#else
// Without the window, the PDF format is refused with a pointer to --format html, and no file is
// made.
TEST_F(CommandLine, PdfIsRefusedWhenBuiltWithoutTheWindow) {
  const std::string out = (dir_ / "report.pdf").string();
  const Outcome run = Calculate("", "--format pdf --output " + Quote(out));
  EXPECT_EQ(run.exitCode, 2);
  EXPECT_NE(run.err.find("--format html"), std::string::npos) << run.err;
  EXPECT_FALSE(fs::exists(out));
}
#endif

}  // namespace
}  // namespace gascalc

namespace gascalc {
namespace {

// What a fresh calculator shows on the relative error page after typing `inputSet`, then
// `typed` into the field of `key`, then Calculate.
std::vector<std::string> FreshRelativeErrorPage(
    const std::vector<std::pair<std::string, std::string>>& inputSet, std::string_view key,
    const std::string& typed) {
  // Messages are ignored; only the rows matter. The set is typed field by field, then the swept
  // value last, so it replaces any value the set gave that key.
  SchemaRoot root;
  root.SetReporter([](const std::string&, const std::string&) {});
  root.Start();
  for (const auto& [inputKey, value] : inputSet) {
    FindFieldKey(inputKey)->field(root).UserEdit(value, static_cast<int>(value.size()));
  }
  FindFieldKey(key)->field(root).UserEdit(typed, static_cast<int>(typed.size()));
  root.Calculate();
  // A row the calculation did not write (or wrote from such a row) is no result: empty.
  std::vector<std::string> rows;
  for (int row = 1; row <= 7; ++row) {
    const EditField& field = root.relativeError().row(row);
    // A stale row is no result and becomes an empty string, which is how the sweep writes rows
    // that a failed point did not calculate.
    rows.push_back(field.stale() ? std::string() : field.text());
  }
  return rows;
}

std::vector<std::vector<std::string>> CsvRecords(const std::string& text) {
  // Reading stops at the first result that is not a record, so malformed output ends the list
  // early and the size checks catch it.
  std::istringstream stream(text);
  CsvReader reader(stream);
  std::vector<std::vector<std::string>> records;
  std::vector<std::string> record;
  while (reader.Next(record) == CsvReader::Result::Record) records.push_back(record);
  return records;
}

TEST_F(CommandLine, SweepWritesWhatAFreshCalculatorShowsAtEachPoint) {
  // The upper limit of 1 is given both in the file and in the in-process set, so both calculations
  // start from the same inputs.
  const std::vector<std::pair<std::string, std::string>> inputSet = {{"pressure.upper_limit", "1"}};
  Write("in.txt", "pressure.upper_limit = 1\n");
  struct Case {
    const char* arguments;
    int exitCode;
    std::vector<const char*> pressures;
    const char* err;
  } cases[] = {
      // The range defaults to the conditions page's "Мин." to "Макс.", 0.1 to 0.6 MPa.
      {"G --sweep pressure IN --points 6", 0, {"0.1", "0.2", "0.3", "0.4", "0.5", "0.6"}, ""},
      // A gas pressure of 0 divides by zero: the point is written as failed, named on
      // standard error, and the exit code is 3.
      {"G --from 0 --to 0.6 --points 4 --sweep pressure IN",
       3,
       {"0", "0.2", "0.4", "0.6"},
       "gascalc: при 0 МПа: Ошибка вычисления в элементе MathParser; Обнаружена в позиции 12; "
       "Расчет относительной погрешности, строка 1: деление на ноль; «Давление газа» → класс "
       "точности первичного преобразователя абсолютного давления = 0.25 %, верхний предел "
       "измерений абсолютного давления = 1 МПа, давление газа = 0 МПа\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.arguments);
    const Outcome run = Shell(c.arguments);
    EXPECT_EQ(run.exitCode, c.exitCode) << run.err;
    EXPECT_EQ(run.err, c.err);
    const std::vector<std::vector<std::string>> records = CsvRecords(run.out);
    // One header record plus one record per point.
    ASSERT_EQ(records.size(), c.pressures.size() + 1);
    EXPECT_EQ(records[0][0], "pressure.gas_pressure");
    for (std::size_t i = 0; i < c.pressures.size(); ++i) {
      SCOPED_TRACE(c.pressures[i]);
      const std::vector<std::string>& record = records[i + 1];
      // The value, status, reason, the seven rows and the warnings.
      ASSERT_EQ(record.size(), 11U);
      EXPECT_EQ(record[0], c.pressures[i]);
      // Only the first point of the second case, the pressure of 0, fails.
      EXPECT_EQ(record[1], c.exitCode == 3 && i == 0 ? "failed" : "ok");
      // Columns 3 to 9 hold the seven rows, and each must match a fresh calculator at the same
      // pressure, so no point inherits anything from the point before it.
      EXPECT_EQ(std::vector<std::string>(record.begin() + 3, record.begin() + 10),
                FreshRelativeErrorPage(inputSet, "pressure.gas_pressure", c.pressures[i]));
    }
  }

  // The default is 201 points; the JSON form carries the same rows and the failures.
  const Outcome json = Shell("G --sweep pressure IN --format json --from 0 --to 0.6");
  EXPECT_EQ(json.exitCode, 3);
  const nlohmann::json sweep = nlohmann::json::parse(json.out);
  // 201 points from 0 to 0.6 give steps of 0.6 / 200 = 0.003, with the last point exactly 0.6.
  ASSERT_EQ(sweep["points"].size(), 201U);
  EXPECT_EQ(sweep["points"][200]["value"], "0.6");
  EXPECT_EQ(sweep["points"][200]["relative_error"],
            FreshRelativeErrorPage(inputSet, "pressure.gas_pressure", "0.6"));
  EXPECT_EQ(sweep["failures"],
            nlohmann::json::array(
                {"при 0 МПа: Ошибка вычисления в элементе MathParser; Обнаружена в позиции 12; "
                 "Расчет относительной погрешности, строка 1: деление на ноль; «Давление газа» → "
                 "класс точности первичного преобразователя абсолютного давления = 0.25 %, "
                 "верхний предел измерений абсолютного давления = 1 МПа, давление газа = 0 МПа"}));
  // The limit line: the error limit page's standard volume row at the input set.
  SchemaRoot root;
  root.Start();
  FindFieldKey("pressure.upper_limit")->field(root).UserEdit("1", 1);
  root.Calculate();
  EXPECT_EQ(sweep["error_limit"]["value"], root.errorLimit().row(6).text());
  EXPECT_EQ(sweep["error_limit"]["caption"], root.errorLimit().rows().caption(6));
  // No messages: the limit is calculated at the input set, not at the failing point of pressure 0.
  EXPECT_EQ(sweep["error_limit"]["messages"], nlohmann::json::array());
}

TEST_F(CommandLine, SweepOutputIsAtomicAndABadInputSetWritesNothing) {
  // points.csv already holds earlier text; a refused set must leave it as it was.
  const std::string out = Write("points.csv", "earlier\n");
  Write("in.txt", "flow.design_flow = abc\n");
  Outcome run = Shell("G --sweep flow IN --output DIR/points.csv");
  EXPECT_EQ(run.exitCode, 2);
  EXPECT_NE(run.err.find("in.txt:1: "), std::string::npos) << run.err;
  std::ifstream earlier(out);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(earlier), {}), "earlier\n");

  Write("in.txt", "flow.design_flow = 100\n");
  // Five points from 20 to 60 give steps of 10: 20, 30, 40, 50 and 60.
  run = Shell("G --sweep flow IN --from 20 --to 60 --points 5 --output DIR/points.csv");
  ASSERT_EQ(run.exitCode, 0) << run.err;
  EXPECT_TRUE(run.out.empty());
  std::ifstream written(out);
  const std::vector<std::vector<std::string>> records =
      CsvRecords(std::string(std::istreambuf_iterator<char>(written), {}));
  ASSERT_EQ(records.size(), 6U);
  // Across the meter's lower limit the design flow rule sets the meter error at each point.
  for (std::size_t i = 1; i < records.size(); ++i) {
    SCOPED_TRACE(records[i][0]);
    EXPECT_EQ(std::vector<std::string>(records[i].begin() + 3, records[i].begin() + 10),
              FreshRelativeErrorPage({}, "flow.design_flow", records[i][0]));
  }
}

}  // namespace
}  // namespace gascalc

namespace gascalc {
namespace {

// A shell case: set-up commands, the command under test (G, IN and DIR as in Shell()), its
// exit code, a text its standard error must hold, and a command run after it whose standard
// output must be `after` exactly.
struct FileCase {
  const char* setUp;
  const char* command;
  int exitCode;
  const char* message;
  const char* check;
  const char* after;
};

class CommandLineFiles : public CommandLine {
 protected:
  void RunCases(std::initializer_list<FileCase> cases) {
    for (const FileCase& c : cases) {
      SCOPED_TRACE(c.command);
      fs::remove_all(dir_);
      fs::create_directories(dir_);
      Write("in.txt", "flow.design_flow = 30\n");
      Write("earlier.txt", "earlier\n");
      // A set-up that fails stops the test, since the checks that follow would then say nothing
      // about the command.
      ASSERT_EQ(Shell(c.setUp).exitCode, 0) << c.setUp;
      const Outcome run = Shell(c.command);
      EXPECT_EQ(run.exitCode, c.exitCode) << run.err;
      EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
      // The temporary file never outlives the run.
      EXPECT_EQ(Shell("ls -A DIR | grep -c '^\\.gascalc-'").out, "0\n");
      EXPECT_EQ(Shell(c.check).out, c.after) << c.check;
    }
  }
};

TEST_F(CommandLineFiles, OutputNeverReplacesWhatIsNotARegularFileAndKeepsWhatItReplaces) {
  // 250 bytes, close to the usual 255-byte limit on one file name.
  const std::string longName(250, 'n');
  // In the FIFO case, cat reads it in the background, and s=$? saves the program's code before
  // wait would replace $? with cat's. The loop link points at itself. With umask 027, a new file
  // gets 666 less the masked bits, which is 640. An existing 604 file stays 604 under umask 077,
  // so a replaced file keeps its old mode.
  RunCases({
      // A FIFO is written into, and stays a FIFO.
      {"mkfifo DIR/fifo",
       "cat DIR/fifo > DIR/got & G --calculate IN --output DIR/fifo; s=$?; wait; exit $s", 0, "",
       "stat -c %F DIR/fifo; grep -c 'расходе 30' DIR/got", "fifo\n1\n"},
      // A link is followed: its target is replaced, the link stays a link.
      {"mkdir DIR/sub && cp DIR/earlier.txt DIR/sub/t.txt && ln -s sub/t.txt DIR/link",
       "G --calculate IN --output DIR/link", 0, "",
       "stat -c %F DIR/link; grep -c 'расходе 30' DIR/sub/t.txt", "symbolic link\n1\n"},
      {"ln -s made.txt DIR/dangling", "G --calculate IN --output DIR/dangling", 0, "",
       "stat -c %F DIR/dangling; grep -c 'расходе 30' DIR/made.txt", "symbolic link\n1\n"},
      {"ln -s loop DIR/loop", "G --calculate IN --output DIR/loop", 2,
       "Too many levels of symbolic links", "stat -c %F DIR/loop", "symbolic link\n"},
      // The mode of the file replaced is kept; a new file has the user's.
      {"chmod 640 DIR/earlier.txt", "G --calculate IN --output DIR/earlier.txt", 0, "",
       "stat -c %a DIR/earlier.txt", "640\n"},
      {"chmod 604 DIR/earlier.txt", "umask 077; G --calculate IN --output DIR/earlier.txt", 0, "",
       "stat -c %a DIR/earlier.txt", "604\n"},
      {"true", "umask 027; G --calculate IN --output DIR/new.txt", 0, "", "stat -c %a DIR/new.txt",
       "640\n"},
      // Any legal name: the temporary name is short.
      {"true", ("G --calculate IN --output DIR/" + longName).c_str(), 0, "",
       ("grep -c 'расходе 30' DIR/" + longName).c_str(), "1\n"},
      {"mkdir DIR/folder", "G --calculate IN --output DIR/folder", 2, "Is a directory",
       "stat -c %F DIR/folder", "directory\n"},
      {"true", "G --calculate IN --output -", 0, "", "ls DIR", "earlier.txt\nin.txt\nstderr.txt\n"},
  });
}

// The window's messages are Russian: the same reasons, in Russian, and the files as they were.
TEST_F(CommandLineFiles, TheWritersReasonsReadTheSameInEnglishAndInRussian) {
  // The folder is rebuilt by hand: a subfolder, a link named loop that points at itself, and no
  // no-such-folder.
  fs::remove_all(dir_);
  fs::create_directories(dir_ / "folder");
  fs::create_symlink("loop", dir_ / "loop");
  const struct {
    const char* name;
    const char* english;
    const char* russian;
  } cases[] = {
      {"no-such-folder/out.txt", "No such file or directory", "нет такого файла или каталога"},
      {"folder", "Is a directory", "это каталог"},
      {"loop", "Too many levels of symbolic links", "слишком много уровней символических ссылок"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string path = (dir_ / c.name).string();
    // The default reason language is English; the Russian form names the same cause.
    EXPECT_EQ(cli::WriteFileAtomically(path, "x"), c.english);
    EXPECT_EQ(cli::WriteFileAtomically(path, "x", cli::ReasonLanguage::Russian), c.russian);
  }
  // A successful write returns an empty reason, and the file is created.
  EXPECT_EQ(
      cli::WriteFileAtomically((dir_ / "made.txt").string(), "x", cli::ReasonLanguage::Russian),
      "");
}

TEST_F(CommandLineFiles, OutputIntoACharacterDeviceIsWrittenStraightIntoIt) {
  // A device node of the scratch folder (the null device's numbers), never the system's own.
  if (Shell("mknod DIR/null c 1 3").exitCode != 0) GTEST_SKIP() << "mknod needs privileges";
  RunCases({{"mknod DIR/null c 1 3", "G --calculate IN --output DIR/null", 0, "",
             "stat -c %F DIR/null", "character special file\n"}});
}

TEST_F(CommandLineFiles, ARefusedTableLeavesTheOutputAsItWas) {
  RunCases({
      {"printf 'flow.colour\\n1\\n' > DIR/t.csv", "G --batch DIR/t.csv --output DIR/earlier.txt", 2,
       "unknown key 'flow.colour'", "cat DIR/earlier.txt", "earlier\n"},
      {": > DIR/t.csv", "G --batch DIR/t.csv --output DIR/earlier.txt", 2, "the table is empty",
       "cat DIR/earlier.txt", "earlier\n"},
      {"printf 'flow.design_flow\\n30\\n40\\n\"50\\n' > DIR/t.csv",
       "G --batch DIR/t.csv --output DIR/earlier.txt", 2, ":4: a quoted field is not closed",
       "cat DIR/earlier.txt", "earlier\n"},
      // A finished table replaces it, refused rows included in their own lines.
      {"printf 'flow.design_flow\\nabc\\n30\\n' > DIR/t.csv",
       "G --batch DIR/t.csv --output DIR/earlier.txt", 2, "",
       "cut -d, -f1,2 DIR/earlier.txt | tr -d '\\r'", "row,status\n1,refused\n2,ok\n"},
  });
}

TEST_F(CommandLineFiles, ATableIsNoLongerReadOnceItsOutputHasFailed) {
  // 100,000 rows, far more than a pipe holds: the writer is cut off (SIGPIPE, 141) only when
  // the table is no longer read.
  const Outcome run = Shell(
      "(echo flow.design_flow; yes 30 | head -n 100000) | G --batch - > /dev/full; "
      "echo \"${PIPESTATUS[0]} ${PIPESTATUS[1]}\" >&2");
  // The shell's own exit code is echo's, hence 0; the codes that matter are printed on standard
  // error.
  EXPECT_EQ(run.exitCode, 0);
  EXPECT_NE(run.err.find("cannot write to standard output: No space left on device"),
            std::string::npos)
      << run.err;
  EXPECT_NE(run.err.find("141 2"), std::string::npos) << run.err;
}

TEST_F(CommandLineFiles, AnOutputThatIsOneOfTheInputsIsRefused) {
  // Every way of naming an input is refused as the output: the same path, a symbolic link to it, a
  // hard link to the second input, the sweep's set, and the file redirected to standard input.
  RunCases({
      {"printf 'flow.design_flow\\n30\\n' > DIR/t.csv", "G --batch DIR/t.csv --output DIR/t.csv", 2,
       "is the input", "cat DIR/t.csv", "flow.design_flow\n30\n"},
      {"printf 'flow.design_flow\\n30\\n' > DIR/t.csv && ln -s t.csv DIR/l.csv",
       "G --batch DIR/t.csv --output DIR/l.csv", 2, "is the input", "cat DIR/t.csv",
       "flow.design_flow\n30\n"},
      {"ln DIR/in.txt DIR/hard.txt", "G --calculate DIR/earlier.txt IN --output DIR/hard.txt", 2,
       "is the input", "cat IN", "flow.design_flow = 30\n"},
      {"true", "G --sweep flow IN --output IN", 2, "is the input", "cat IN",
       "flow.design_flow = 30\n"},
      {"true", "G --calculate - --output IN < IN", 2, "is the input", "cat IN",
       "flow.design_flow = 30\n"},
  });
}

TEST_F(CommandLineFiles, SignalsAndFileSizeLimitsLeaveNothingBehind) {
  // The table comes through a FIFO held open, so that the run waits with its new file made;
  // then the signal. Job control on, so that a background command takes SIGINT.
  const char* waitForNewFile =
      "set -m; mkfifo DIR/t; G --batch DIR/t --output DIR/earlier.txt & exec 3>DIR/t; "
      "printf 'flow.design_flow\\n30\\n' >&3; "
      "until ls -A DIR | grep -q '^\\.gascalc-'; do sleep 0.05; done; ";
  // wait $! returns 128 plus the signal number of the killed program, which then becomes the
  // shell's exit code.
  const std::string interrupted = std::string(waitForNewFile) + "kill -2 $!; wait $!";
  const std::string terminated = std::string(waitForNewFile) + "kill -15 $!; wait $!";
  const std::string hungUp = std::string(waitForNewFile) + "kill -1 $!; wait $!";
  // In the last case the header is followed by 2999 rows that are not numbers. Each is refused
  // with its reason, so the result table passes the 2 KiB limit.
  RunCases({
      {"true", interrupted.c_str(), 128 + SIGINT, "", "cat DIR/earlier.txt", "earlier\n"},
      {"true", terminated.c_str(), 128 + SIGTERM, "", "cat DIR/earlier.txt", "earlier\n"},
      {"true", hungUp.c_str(), 128 + SIGHUP, "", "cat DIR/earlier.txt", "earlier\n"},
      // Past the file-size limit (2 blocks of 1 KiB) in a child shell: a write error.
      {"true", "bash -c 'ulimit -f 2; exec G --calculate IN --output DIR/earlier.txt'", 2,
       "cannot write '", "cat DIR/earlier.txt", "earlier\n"},
      {"true", "bash -c 'ulimit -f 2; exec G --calculate IN > DIR/big.txt'", 2,
       "cannot write to standard output: File too large", "cat DIR/earlier.txt", "earlier\n"},
      {"yes 'flow.design_flow' | head -n 3000 > DIR/t.csv",
       "bash -c 'ulimit -f 2; exec G --batch DIR/t.csv --output DIR/earlier.txt'", 2,
       "File too large", "cat DIR/earlier.txt", "earlier\n"},
  });
}

TEST_F(CommandLineFiles, SweepEndsAreFiniteNumbers) {
  // 1e999 overflows a double and is refused. -1e308 to 1e308 has finite ends, but its width of
  // 2e308 is beyond the largest double of about 1.8e308, so the range is refused too. A decimal
  // comma is accepted: 0,5 reads as 0.5.
  RunCases({
      {"true", "G --sweep flow IN --from 0 --to 1e999", 2, "--to '1e999' is not a finite number",
       "true", ""},
      {"true", "G --sweep flow IN --from -1e308 --to 1e308", 2,
       "the range must have finite ends and steps", "true", ""},
      {"echo 'conditions.flow_max = 1e999' > DIR/wide.txt", "G --sweep flow DIR/wide.txt", 2,
       "'1e999' is not a finite number", "true", ""},
      {"true", "G --sweep flow IN --from 0,5 --to 1 --points 2 --output DIR/s.csv", 0, "",
       "cut -d, -f1 DIR/s.csv | tr -d '\\r'", "flow.design_flow\n0.5\n1\n"},
  });
}

TEST_F(CommandLineFiles, ATableThatCannotBeReadSaysWhy) {
  // A folder, a closed standard input and a missing file are each refused with the system's
  // reason.
  RunCases({
      {"mkdir DIR/folder", "G --batch DIR/folder", 2, "/folder': Is a directory", "true", ""},
      {"true", "G --batch - <&-", 2, "cannot read '<stdin>': Bad file descriptor", "true", ""},
      {"true", "G --batch DIR/missing.csv", 2, "No such file or directory", "true", ""},
  });
}

// An output naming an open descriptor is written through it, as "-" is, whatever is behind
// it: what reaches it and the exit code, for each kind of file.
TEST_F(CommandLineFiles, AnOutputNamingADescriptorIsWrittenThroughIt) {
  // A named socket that keeps what it receives in DIR/got.
  const char* listening =
      "python3 -c 'import socket,sys\n"
      "s=socket.socket(socket.AF_UNIX); s.bind(sys.argv[1]); s.listen(1); c=s.accept()[0]\n"
      "open(sys.argv[2],\"wb\").write(b\"\".join(iter(lambda: c.recv(65536), b\"\")))' "
      "DIR/sock DIR/got & until [ -S DIR/sock ]; do sleep 0.05; done; ";
  // s=$? keeps the program's code across the wait for the listener, which exits once the program
  // closes its connection.
  const std::string namedSocket =
      std::string(listening) + "G --calculate IN --output DIR/sock; s=$?; wait; exit $s";
  // Standard output a socket (one end of a pair) and a terminal (a pseudo-terminal): the
  // runner passes on what arrives and the exit code.
  const char* throughSocket =
      "python3 -c 'import socket,subprocess,sys\n"
      "a,b=socket.socketpair(); p=subprocess.Popen(sys.argv[1:],stdout=b); b.close()\n"
      "sys.stdout.buffer.write(b\"\".join(iter(lambda: a.recv(65536), b\"\")))\n"
      "sys.exit(p.wait())' G --calculate IN --output /dev/stdout > DIR/got";
  // The program runs in a pseudo-terminal. The script collects everything read from it until the
  // read fails at its end, then passes on the program's exit code.
  const char* throughTerminal =
      "python3 -c 'import os,pty,sys\n"
      "pid,fd=pty.fork()\n"
      "if pid==0: os.execv(sys.argv[1],sys.argv[1:])\n"
      "out=b\"\"\n"
      "while True:\n"
      "  try: chunk=os.read(fd,65536)\n"
      "  except OSError: break\n"
      "  if not chunk: break\n"
      "  out+=chunk\n"
      "sys.stdout.buffer.write(out)\n"
      "sys.exit(os.waitstatus_to_exitcode(os.waitpid(pid,0)[1]))' "
      "G --calculate IN --output /dev/stdout > DIR/got";
  const char* report = "grep -c 'расходе 30' DIR/got";
  // /dev/stdout, /dev/fd/3 and /proc/self/fd/1 name descriptors that are already open. Writing
  // through them keeps what the append redirections put there, EARLIER and BEFORE; a replaced file
  // would lose them.
  RunCases({
      // Appended through ">>": what was there and what the shell adds around it stay.
      {"echo EARLIER > DIR/log.txt",
       "{ echo BEFORE; G --calculate IN --output /dev/stdout; echo AFTER; } >> DIR/log.txt", 0, "",
       "head -n 2 DIR/log.txt; grep -c 'расходе 30' DIR/log.txt; tail -n 1 DIR/log.txt",
       "EARLIER\nBEFORE\n1\nAFTER\n"},
      {"echo EARLIER > DIR/log.txt", "G --calculate IN --output /dev/fd/3 3>> DIR/log.txt", 0, "",
       "head -n 1 DIR/log.txt; grep -c 'расходе 30' DIR/log.txt", "EARLIER\n1\n"},
      {"echo EARLIER > DIR/log.txt", "G --calculate IN --output /proc/self/fd/1 >> DIR/log.txt", 0,
       "", "head -n 1 DIR/log.txt; grep -c 'расходе 30' DIR/log.txt", "EARLIER\n1\n"},
      {"echo EARLIER > DIR/log.txt && ln -s /dev/stdout DIR/out",
       "G --calculate IN --output DIR/out >> DIR/log.txt", 0, "",
       "head -n 1 DIR/log.txt; grep -c 'расходе 30' DIR/log.txt; stat -c %F DIR/out",
       "EARLIER\n1\nsymbolic link\n"},
      // A file not appended to, as "> FILE" opens it.
      {"true", "G --calculate IN --output /dev/stdout > DIR/got", 0, "", report, "1\n"},
      // Pipes.
      {"true", "G --calculate IN --output /dev/stdout | cat > DIR/got; exit ${PIPESTATUS[0]}", 0,
       "", report, "1\n"},
      {"true",
       "G --calculate IN --output /dev/stderr 2>&1 > /dev/null | cat > DIR/got; "
       "exit ${PIPESTATUS[0]}",
       0, "", report, "1\n"},
      // Sockets, named and behind standard output.
      {"true", namedSocket.c_str(), 0, "", "stat -c %F DIR/sock; grep -c 'расходе 30' DIR/got",
       "socket\n1\n"},
      {"true", throughSocket, 0, "", report, "1\n"},
      // A terminal.
      {"true", throughTerminal, 0, "", report, "1\n"},
      // A descriptor that is not open is refused as a closed standard output is.
      {"true", "G --calculate IN --output /dev/fd/7", 2,
       "cannot write '/dev/fd/7': Bad file descriptor", "ls DIR",
       "earlier.txt\nin.txt\nstderr.txt\n"},
      {"true", "G --calculate IN --output /dev/stdout >&-", 2, "Bad file descriptor", "true", ""},
  });
}

// A file the user could not open for writing is refused with the system's reason, as a shell's
// redirection refuses it; one the user may write keeps its owner, group and mode. Run as an
// ordinary user: as root the cases drop to nobody.
TEST_F(CommandLineFiles, WriteProtectionHoldsForAnOrdinaryUser) {
  // As root the permission checks would always pass, so the commands run as uid and gid 65534
  // through setpriv, and the files are first handed to that user.
  const bool root = ::geteuid() == 0;
  const std::string as = root ? "setpriv --reuid=65534 --regid=65534 --clear-groups " : "";
  const std::string own = root ? "chmod 777 DIR && chown 65534:65534 DIR/earlier.txt && " : "";
  const std::string write = as + "G --calculate IN --output DIR/earlier.txt";
  const std::string writeInto = as + "G --calculate IN --output DIR/ro/f.txt";
  const std::string made = as + "G --calculate IN --output DIR/ro/new.txt";
  const std::string ownReadOnly = own + "chmod 444 DIR/earlier.txt";
  const std::string ownWritable = own + "chmod 640 DIR/earlier.txt";
  const char* state = "cat DIR/earlier.txt; stat -c '%a %u %g' DIR/earlier.txt";
  // The expected owner and group: 65534 when the test runs as root, otherwise the running user's
  // own ids.
  const std::string user = root ? "65534" : std::to_string(::geteuid());
  const std::string group = root ? "65534" : std::to_string(::getegid());
  const std::string readOnlyAfter = "earlier\n444 " + user + " " + group + "\n";
  const std::string writtenAfter = "1\n640 " + user + " " + group + "\n";
  RunCases({
      // The user's own file, write-protected: refused, untouched.
      {ownReadOnly.c_str(), write.c_str(), 2, "cannot write '", state, readOnlyAfter.c_str()},
      // The user's own writable file: replaced, keeping its mode.
      {ownWritable.c_str(), write.c_str(), 0, "",
       "grep -c 'расходе 30' DIR/earlier.txt; stat -c '%a %u %g' DIR/earlier.txt",
       writtenAfter.c_str()},
      // A new file in a folder the user may not write.
      {"mkdir DIR/ro && chmod 555 DIR/ro", made.c_str(), 2, "Permission denied", "ls -A DIR/ro",
       ""},
  });
  if (!root) GTEST_SKIP() << "another user's files need root to be made";
  // Here earlier.txt belongs to root (uid and gid 0), while the command runs as 65534, so only the
  // file's mode decides whether it may be written.
  RunCases({
      {"chmod 444 DIR/earlier.txt", write.c_str(), 2, "Permission denied", state,
       "earlier\n444 0 0\n"},
      // Another user's file in a folder the user may write: protected by its mode alone.
      {"chmod 777 DIR", write.c_str(), 2, "': Permission denied", state, "earlier\n644 0 0\n"},
      // Another user's file the user may write: written, and still theirs.
      {"chmod 777 DIR && chmod 666 DIR/earlier.txt", write.c_str(), 0, "",
       "grep -c 'расходе 30' DIR/earlier.txt; stat -c '%a %u %g' DIR/earlier.txt", "1\n666 0 0\n"},
      // The user's own file of a group the user is not in: written, its group kept.
      {"chmod 777 DIR && chown 65534:0 DIR/earlier.txt && chmod 660 DIR/earlier.txt", write.c_str(),
       0, "", "grep -c 'расходе 30' DIR/earlier.txt; stat -c '%a %u %g' DIR/earlier.txt",
       "1\n660 65534 0\n"},
      // A writable file in a folder that takes no new file: written in place, nothing left.
      {"mkdir DIR/ro && echo earlier > DIR/ro/f.txt && chmod 666 DIR/ro/f.txt", writeInto.c_str(),
       0, "", "grep -c 'расходе 30' DIR/ro/f.txt; stat -c '%a %u' DIR/ro/f.txt; ls -A DIR/ro",
       "1\n666 0\nf.txt\n"},
      // Root may write a write-protected file, as its redirection may: the mode stays.
      {"chmod 444 DIR/earlier.txt", "G --calculate IN --output DIR/earlier.txt", 0, "",
       "grep -c 'расходе 30' DIR/earlier.txt; stat -c %a DIR/earlier.txt", "1\n444\n"},
  });
}

// Each signal gets its own RunCases call, so each starts from a fresh folder; the expected exit
// code is 128 plus the signal number.
TEST_F(CommandLineFiles, EverySignalThatCanBeCaughtRemovesTheNewFile) {
  const char* waitForNewFile =
      "set -m; mkfifo DIR/t; G --batch DIR/t --output DIR/earlier.txt & exec 3>DIR/t; "
      "printf 'flow.design_flow\\n30\\n' >&3; "
      "until ls -A DIR | grep -q '^\\.gascalc-'; do sleep 0.05; done; ";
  std::vector<std::string> commands;
  const int signals[] = {SIGPIPE, SIGQUIT, SIGUSR1, SIGALRM, SIGXCPU};
  for (const int signal : signals) {
    commands.push_back(std::string(waitForNewFile) + "kill -" + std::to_string(signal) +
                       " $!; wait $!");
  }
  for (std::size_t i = 0; i < commands.size(); ++i) {
    RunCases(
        {{"true", commands[i].c_str(), 128 + signals[i], "", "cat DIR/earlier.txt", "earlier\n"}});
  }
  // 1500 refused files produce many messages; head -c 1 closes the pipe after one byte, so a later
  // message write raises SIGPIPE, and all.txt must not exist.
  RunCases({
      // Messages into a pipe closed early: the write into it ends the run.
      {"for i in $(seq 1500); do echo 'flow.colour = 1' > DIR/bad$i.txt; done",
       "G --calculate DIR/bad*.txt --output DIR/all.txt 2>&1 | head -c 1 > /dev/null; "
       "exit ${PIPESTATUS[0]}",
       128 + SIGPIPE, "", "test -e DIR/all.txt && echo there || echo absent", "absent\n"},
  });
}

// The system gives a new file the lowest free descriptor, so with 0, 1 or 2 closed the output
// could land on one of them. The cases check that the report still reaches out.txt and that
// nothing else takes those numbers.
TEST_F(CommandLineFiles, ClosedStandardDescriptorsAreNotTakenByTheOutput) {
  RunCases({
      {"true", "G --calculate IN --output DIR/out.txt 2>&-", 0, "",
       "grep -c 'расходе 30' DIR/out.txt", "1\n"},
      {"true", "G --calculate IN --output DIR/out.txt <&- >&- 2>&-", 0, "",
       "grep -c 'расходе 30' DIR/out.txt", "1\n"},
      {"true", "G --batch - --output DIR/out.csv <&-", 2, "cannot read '<stdin>': Bad file",
       "ls DIR", "earlier.txt\nin.txt\nstderr.txt\n"},
      {"true", "G --calculate IN >&-", 2, "cannot write to standard output: Bad file descriptor",
       "true", ""},
      // A refused input with standard error closed: exit 2, nothing written.
      {"echo 'flow.colour = 1' > DIR/bad.txt", "G --calculate DIR/bad.txt --output DIR/o.txt 2>&-",
       2, "", "ls DIR", "bad.txt\nearlier.txt\nin.txt\nstderr.txt\n"},
  });
}

TEST_F(CommandLineFiles, ABatchWithRefusedRowsSaysHowManyAndWhereTheTableWent) {
  // Three rows: abc is refused, 30 is calculated, and 1e999 is refused as not finite, so 2 of 3
  // are refused.
  const char* table = "printf 'flow.design_flow\\nabc\\n30\\n1e999\\n' > DIR/t.csv";
  RunCases({
      {table, "G --batch DIR/t.csv --output DIR/out.csv", 2,
       "t.csv: 2 of 3 rows refused (each row's reason is in its reason column); the result table "
       "was written to '",
       "cut -d, -f2 DIR/out.csv | tr -d '\\r'", "status\nrefused\nok\nrefused\n"},
      {table, "G --batch DIR/t.csv > DIR/out.csv", 2,
       "2 of 3 rows refused (each row's reason is in its reason column); the result table was "
       "written to standard output",
       "cut -d, -f2 DIR/out.csv | tr -d '\\r'", "status\nrefused\nok\nrefused\n"},
  });
  Write("good.csv", "flow.design_flow\n30\n");
  // A table with no refused row prints nothing on standard error.
  const Outcome good = Shell("G --batch DIR/good.csv");
  EXPECT_EQ(good.exitCode, 0);
  EXPECT_EQ(good.err, "");
}

// A value written as a number that reads as none (1e999) is refused wherever a number is read;
// no output ever shows an infinity or NaN.
TEST_F(CommandLine, ValuesMustReadAsFiniteNumbers) {
  struct Case {
    std::string inputSet;
    std::string refused;  // the problem on standard error
  };
  // 1,5e999 shows that a decimal comma is read before the exponent overflows. 1e99999999999 has an
  // exponent far past any double.
  const Case cases[] = {
      {"flow.design_flow = 1e999\n", ":1: key 'flow.design_flow': '1e999' is not a finite number"},
      {"\nassessment.permitted_error = 1e999\n",
       ":2: key 'assessment.permitted_error': '1e999' is not a finite number"},
      {"temperature.gas_temperature = -1E400\n", "'-1E400' is not a finite number"},
      {"pressure.gas_pressure = 1e99999999999\n", "is not a finite number"},
      {"conditions.flow_max = 1,5e999\n", "'1,5e999' is not a finite number"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.inputSet);
    const Outcome run = Calculate(c.inputSet, "");
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_NE(run.err.find(c.refused), std::string::npos) << run.err;
    EXPECT_EQ(run.out, "");
  }
  // Extreme finite values are calculated; whatever fails, no INF or NAN is shown.
  const std::string extremes[] = {
      "flow.design_flow = 1e308\n",
      "assessment.permitted_error = 1e308\n",
      "assessment.permitted_error = 1.7e308\nflow.design_flow = 1e-300\n",
      "pressure.gas_pressure = 1e-320\n",
      "temperature.gas_temperature = -1e308\n",
  };
  for (const std::string& set : extremes) {
    SCOPED_TRACE(set);
    for (const char* format : {"", "--format json", "--format html"}) {
      const Outcome run = Calculate(set, format);
      EXPECT_NE(run.exitCode, 2) << run.err;
      for (const std::string* text : {&run.out, &run.err}) {
        EXPECT_EQ(text->find("INF"), std::string::npos) << *text;
        EXPECT_EQ(text->find("NAN"), std::string::npos) << *text;
      }
    }
  }
  // Rows: a 1e999 design flow, refused; a 1e999 permitted error, refused; then a 1e308 permitted
  // error and a 1e308 flow, both read.
  Write("t.csv",
        "flow.design_flow,assessment.permitted_error\n1e999,\n30,1e999\n30,1e308\n1e308,1\n");
  const Outcome batch = Shell("G --batch DIR/t.csv");
  EXPECT_EQ(batch.exitCode, 2);
  const std::vector<std::vector<std::string>> rows = CsvRecords(batch.out);
  ASSERT_EQ(rows.size(), 5U);
  EXPECT_EQ(rows[1][1], "refused");
  EXPECT_NE(rows[1][2].find("'1e999' is not a finite number"), std::string::npos) << rows[1][2];
  EXPECT_EQ(rows[2][1], "refused");
  EXPECT_NE(rows[3][1], "refused");
  EXPECT_NE(rows[4][1], "refused");
  EXPECT_EQ(batch.out.find("INF"), std::string::npos) << batch.out;
  EXPECT_EQ(batch.out.find("NAN"), std::string::npos) << batch.out;
}

// The report's free texts come from a received file: shown as file names and messages are.
TEST_F(CommandLine, TheObjectAndUnitCannotChangeTheTerminal) {
  // Escape, bell and right-to-left override bytes in the object; an operating-system-command title
  // sequence and a C1 control in the unit.
  const std::string object =
      "a\x1b[2Jb\x07"
      "c\xe2\x80\xae"
      "d";
  const std::string unit = "u\x1b]0;title\x07v\xc2\x9b";
  const std::string set = "report.object = " + object + "\nreport.unit = " + unit + "\n";
  const std::string path = Quote(Write("set.txt", set));
  for (const std::string& arguments :
       {"--calculate " + path, "--calculate " + path + " --format html",
        "--compare " + path + " " + path, "--compare " + path + " " + path + " --format html"}) {
    SCOPED_TRACE(arguments);
    const Outcome run = Execute(arguments);
    EXPECT_EQ(run.exitCode, 0) << run.err;
    for (const std::string raw : {"\x1b", "\x07", "\xe2\x80\xae", "\xc2\x9b"}) {
      EXPECT_EQ(run.out.find(raw), std::string::npos);
    }
    // The report must show each text in its escaped form, Printable applied with npos as its
    // second argument.
    EXPECT_NE(run.out.find(Printable(object, std::string::npos)), std::string::npos) << run.out;
    EXPECT_NE(run.out.find(Printable(unit, std::string::npos)), std::string::npos) << run.out;
  }
}

// A point of a sweep carries the plausibility warnings that a report of the same inputs gives
// about the swept input.
TEST_F(CommandLine, SweepPointsCarryTheWarningsOfTheirInputs) {
  struct Case {
    const char* variable;
    const char* key;
    const char* from;
    const char* to;
  };
  // -300 °C is below absolute zero, -0.1 is a negative pressure and 0 a zero pressure. Each draws
  // a warning at the first point, while the second point (5 or 0.5) draws none.
  const Case cases[] = {
      {"temperature", "temperature.gas_temperature", "-300", "5"},
      {"pressure", "pressure.gas_pressure", "-0.1", "0.5"},
      {"pressure", "pressure.gas_pressure", "0", "0.5"},
  };
  Write("in.txt", "flow.design_flow = 100\n");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.from);
    const Outcome sweep = Shell(std::string("G --sweep ") + c.variable + " IN --points 2 --from " +
                                c.from + " --to " + c.to + " --format json");
    ASSERT_NE(sweep.exitCode, 2) << sweep.err;
    const nlohmann::json points = nlohmann::json::parse(sweep.out).at("points");
    ASSERT_EQ(points.size(), 2U);
    // The expected warnings come from a --calculate of the same inputs, keeping only those whose
    // first key is the swept one.
    const Outcome low =
        Calculate("flow.design_flow = 100\n" + std::string(c.key) + " = " + c.from + "\n");
    std::vector<std::string> expected;
    const nlohmann::json report = nlohmann::json::parse(low.out);
    for (const nlohmann::json& warning : report.at("warnings")) {
      if (warning.at("keys").at(0).get<std::string>() == c.key) {
        expected.push_back(warning.at("text").get<std::string>());
      }
    }
    ASSERT_FALSE(expected.empty()) << low.out;
    EXPECT_EQ(points[0].at("warnings").get<std::vector<std::string>>(), expected);
    EXPECT_TRUE(points[1].at("warnings").empty()) << points[1];
  }
  // The CSV ends each point with its warnings.
  const Outcome csv = Shell("G --sweep temperature IN --points 2 --from -300 --to 5");
  const std::vector<std::vector<std::string>> records = CsvRecords(csv.out);
  ASSERT_EQ(records.size(), 3U);
  EXPECT_EQ(records[0].back(), "warnings");
  // The CSV's last column is the warnings; the first point's text names its value of -300.
  EXPECT_NE(records[1].back().find("-300"), std::string::npos) << records[1].back();
  EXPECT_EQ(records[2].back(), "");
}

TEST_F(CommandLine, OptionsAsUsersTypeThem) {
  Write("in.txt", "flow.design_flow = 30\n");
  Write("-dash.txt", "flow.design_flow = 40\n");
  // Leading zeros in --points are read as decimal, so 0003 is 3, while 00 is 0 and refused.
  // --batch takes a single file, so a second one after -- is unexpected.
  const OptionCase cases[] = {
      {"--calculate IN -- DIR/-dash.txt --format json", 2, "cannot read '"},
      {"--format json --calculate -- IN", 0, "\"meter_error_caption\""},
      {"--calculate IN --output -", 0, "расходе 30"},
      {"-h", 0, "Usage:"},
      {"-h --version", 2, "take no other argument"},
      {"--sweep flow IN --points 0003", 0, "flow.design_flow,status"},
      {"--sweep flow IN --points 000000000000005", 0, "flow.design_flow,status"},
      {"--sweep flow IN --points 00", 2, "the number of points must be from 2"},
      {"--batch IN -- IN", 2, "unexpected argument '"},
  };
  for (const OptionCase& c : cases) {
    SCOPED_TRACE(c.arguments);
    const Outcome run = Shell(std::string("G ") + c.arguments);
    EXPECT_EQ(run.exitCode, c.exitCode) << run.err;
    EXPECT_NE((c.exitCode == 0 ? run.out : run.err).find(c.expected), std::string::npos)
        << run.out << run.err;
  }
  // After "--" a name starting with '-' is a file, and a file named "--help" is one too.
  const Outcome dashed = Shell("cd DIR && G --calculate -- -dash.txt");
  EXPECT_EQ(dashed.exitCode, 0) << dashed.err;
  EXPECT_NE(dashed.out.find("расходе 40"), std::string::npos);
}

TEST_F(CommandLine, AFullLengthLineIsReadWhateverItsLineEnd) {
  // "# " and 4,094 more bytes: a comment line of exactly 4,096 bytes.
  const std::string line = "# " + std::string(4094, 'x');
  struct Case {
    std::string text;
    int exitCode;
  };
  // A line of exactly 4096 bytes is read with LF, with CR LF, with no line end, or with a final
  // lone CR. One byte more is too long, even when a CR comes before it.
  const Case cases[] = {
      {line + "\nflow.design_flow = 30\n", 0},  {line + "\r\nflow.design_flow = 30\r\n", 0},
      {"flow.design_flow = 30\n" + line, 0},    {"flow.design_flow = 30\n" + line + "\r", 0},
      {line + "x\nflow.design_flow = 30\n", 2}, {line + "\rx\nflow.design_flow = 30\n", 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text.size());
    const Outcome run = Calculate(c.text);
    EXPECT_EQ(run.exitCode, c.exitCode) << run.err;
  }
}

TEST_F(CommandLine, SeveralReportsAreWrittenAsOneJsonDocument) {
  const std::string good = Write("good.txt", "flow.design_flow = 30\n");
  const std::string refused = Write("refused.txt", "pressure.colour = 1\n");
  const std::string failing = Write("failing.txt", "pressure.gas_pressure = 0\n");
  const Outcome run = Execute("--calculate " + Quote(good) + " " + Quote(refused) + " " +
                              Quote(failing) + " --format json");
  EXPECT_EQ(run.exitCode, 2);
  // Written a report at a time, it is byte for byte the array dumped whole.
  const nlohmann::ordered_json whole = nlohmann::ordered_json::parse(run.out);
  EXPECT_EQ(whole.size(), 3U);
  EXPECT_EQ(whole.dump(2) + "\n", run.out);
}

TEST_F(CommandLine, ReportsAndMessagesEscapeWhatWouldChangeTheTerminal) {
  struct Case {
    std::string name;
    std::string shown;
  };
  // Each file name holds bytes that would act on a terminal: an escape sequence, a right-to-left
  // override, and the C1 next-line character. Each must appear escaped and never raw, in reports
  // and in messages alike.
  const Case cases[] = {
      {"a\x1b[2Jb.txt", "a\\x1b[2Jb.txt"},
      {"a\xe2\x80\xae"
       "b.txt",
       "a\\u202eb.txt"},
      {"a\xc2\x85"
       "b.txt",
       "a\\u0085b.txt"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.shown);
    Write(c.name, "flow.design_flow = 30\n");
    const std::string path = (dir_ / c.name).string();
    for (const char* format : {"text", "html"}) {
      const Outcome run = Execute("--calculate " + Quote(path) + " --format " + format);
      EXPECT_EQ(run.exitCode, 0) << run.err;
      EXPECT_NE(run.out.find(c.shown), std::string::npos) << format;
      EXPECT_EQ(run.out.find(c.name), std::string::npos) << format;
    }
    // The name with an x added does not exist, so the refusal message must show it escaped as
    // well.
    const Outcome refused = Execute("--calculate " + Quote(path + "x"));
    EXPECT_NE(refused.err.find(c.shown + "x"), std::string::npos) << refused.err;
  }
}

// Its own fixture: a scratch folder holding a set with report texts and flow inputs. Run sends
// standard error into the captured text with 2>&1.
class ReportForms : public ::testing::Test {
 protected:
  ReportForms() {
    dir_ = std::filesystem::temp_directory_path() /
           ("gascalc_forms_" + std::to_string(::getpid()) + "_" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::create_directories(dir_);
    // With an upper limit of 400, a design flow of 300, a meter error of 1 and a corrector of
    // 0.05, row 5 is √(1² + (0.05·400/300)²) = √1.00444 = 1.0022, which rounds to 1.
    std::ofstream(dir_ / "set.gascalc", std::ios::binary)
        << "report.object = ГРП «Северный», ул. Заводская 1.5\n"
           "report.unit = Узел учета № 2\n"
           "flow.upper_limit = 400\nflow.design_flow = 300\nflow.meter_error = 1\n"
           "flow.corrector_reduced_error = 0.05\n";
  }
  ~ReportForms() override { std::filesystem::remove_all(dir_); }

  // Standard output of the executable run on the set with `options`; its exit code in `code`.
  std::string Run(const std::string& options, int* code = nullptr) {
    // Standard error joins the returned text, so failure messages can be searched in it; code gets
    // -1 when the process did not exit normally.
    const std::string command = std::string(GASCALC_EXECUTABLE) + " --calculate " +
                                (dir_ / "set.gascalc").string() + " " + options + " 2>&1";
    std::string out;
    FILE* pipe = ::popen(command.c_str(), "r");
    if (pipe == nullptr) return out;
    std::array<char, 4096> buffer{};
    for (std::size_t n; (n = std::fread(buffer.data(), 1, buffer.size(), pipe)) > 0;) {
      out.append(buffer.data(), n);
    }
    const int status = ::pclose(pipe);
    if (code != nullptr) *code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return out;
  }

  std::filesystem::path dir_;
};

// A number with a decimal comma ("1,25"), which a report for programs never has.
bool HasDecimalComma(const std::string& text) {
  // A comma counts only between two digits, so "1,25" matches but the comma after «Северный» does
  // not. The loop runs from 1 to size - 2, so both neighbours exist.
  for (std::size_t at = 1; at + 1 < text.size(); ++at) {
    if (text[at] == ',' && std::isdigit(static_cast<unsigned char>(text[at - 1])) &&
        std::isdigit(static_cast<unsigned char>(text[at + 1]))) {
      return true;
    }
  }
  return false;
}

// "13.12.2026 16:51" somewhere in the text.
bool HasDocumentDate(const std::string& text) {
  // Scans every 16-byte window: positions 2 and 5 must be dots, 10 a blank, 13 a colon, and the
  // other twelve digits. Only the shape is checked, not whether it is a real date and time.
  for (std::size_t at = 0; at + 16 <= text.size(); ++at) {
    const std::string_view s(text.data() + at, 16);
    const auto digits = [&s](std::initializer_list<int> at) {
      return std::ranges::all_of(
          at, [&s](int i) { return std::isdigit(static_cast<unsigned char>(s[i])); });
    };
    if (digits({0, 1, 3, 4, 6, 7, 8, 9, 11, 12, 14, 15}) && s[2] == '.' && s[5] == '.' &&
        s[10] == ' ' && s[13] == ':') {
      return true;
    }
  }
  return false;
}

TEST_F(ReportForms, TheObjectAndUnitAreReadAndTheTextAndJsonKeepTheDecimalPoint) {
  int code = -1;
  const std::string text = Run("", &code);
  EXPECT_EQ(code, 0) << text;
  const std::size_t key = text.find("\n  report.object ");
  ASSERT_NE(key, std::string::npos) << text;
  // key + 16 skips the line break, the two-blank indent and the 13 letters of report.object. The
  // value, with two blanks before it, must be the first text after that padding.
  EXPECT_EQ(text.find("  ГРП «Северный», ул. Заводская 1.5\n", key),
            text.find_first_not_of(' ', key + 16) - 2);
  EXPECT_NE(text.find("Узел учета № 2"), std::string::npos);
  EXPECT_FALSE(HasDecimalComma(text)) << text;
  EXPECT_EQ(text.find("√"), std::string::npos);  // the working only when asked

  const std::string working = Run("--working");
  // The working shows the formula, the inputs substituted with decimal points, the unrounded
  // result and the shown value.
  EXPECT_NE(
      working.find("  5. δ = √(δсч² + (γвQ·Qв/Q)²) = √(1² + (0.05·400/300)²) = 1.0022 → 1 %\n"),
      std::string::npos)
      << working;
  EXPECT_FALSE(HasDecimalComma(working));

  const nlohmann::json json = nlohmann::json::parse(Run("--format json"));
  EXPECT_EQ(json["inputs"]["report.object"], "ГРП «Северный», ул. Заводская 1.5");
  EXPECT_EQ(json["inputs"]["report.unit"], "Узел учета № 2");
  // In JSON the working sits under each row, so asking for --working with JSON is refused below
  // with exit 2.
  EXPECT_EQ(json["relative_error"][4]["working"]["substituted"], "√(1² + (0.05·400/300)²)");
  EXPECT_FALSE(HasDecimalComma(json.dump()));

  Run("--format json --working", &code);
  EXPECT_EQ(code, 2);
}

TEST_F(ReportForms, TheHtmlReportIsInTheFormsOfARussianDocument) {
  const std::string html = Run("--format html");
  EXPECT_NE(html.find("<td>Объект</td><td>ГРП «Северный», ул. Заводская 1.5</td>"),
            std::string::npos);
  EXPECT_NE(html.find("<td>Узел учета</td><td>Узел учета № 2</td>"), std::string::npos);
  EXPECT_NE(html.find("<td>Методика</td><td>ПР 50.2.019-2006</td>"), std::string::npos);
  EXPECT_NE(html.find("<td>Исходные данные</td><td>set.gascalc</td>"), std::string::npos);
  EXPECT_TRUE(HasDocumentDate(html));
  // HTML uses the decimal comma of a Russian document in its value cells.
  EXPECT_NE(html.find("<td class=\"value\">1,12</td><td class=\"unit\">%</td>"), std::string::npos);
  EXPECT_NE(html.find("<h2>Расчет</h2>"), std::string::npos);
  EXPECT_NE(html.find("√(1² + (0,05·400/300)²) = 1,0022 → 1 %"), std::string::npos);
  // The corrector's 0.05 appears only as 0,05, so no number keeps its decimal point.
  EXPECT_EQ(html.find("0.05"), std::string::npos);  // no decimal point left in a number
}

#if GASCALC_WITH_WINDOW
TEST_F(ReportForms, ThePdfTitleBlockWorkingAndNumbersReadBackInTheDocumentsForms) {
  int code = -1;
  const std::string out = Run("--format pdf --output " + (dir_ / "r.pdf").string(), &code);
  ASSERT_EQ(code, 0) << out;
  std::string text;
  {
    // pdftotext -raw keeps the content stream order, and the final "-" sends the text to standard
    // output.
    const std::string command = "pdftotext -raw -enc UTF-8 " + (dir_ / "r.pdf").string() + " -";
    FILE* pipe = ::popen(command.c_str(), "r");
    ASSERT_NE(pipe, nullptr);
    std::array<char, 4096> buffer{};
    for (std::size_t n; (n = std::fread(buffer.data(), 1, buffer.size(), pipe)) > 0;) {
      text.append(buffer.data(), n);
    }
    ::pclose(pipe);
  }
  // The title block, in order, before the first table.
  const std::size_t object = text.find("Объект ГРП «Северный», ул. Заводская 1.5");
  const std::size_t unit = text.find("Узел учета Узел учета № 2");
  const std::size_t method = text.find("Методика ПР 50.2.019-2006");
  ASSERT_NE(object, std::string::npos) << text;
  ASSERT_NE(unit, std::string::npos) << text;
  ASSERT_NE(method, std::string::npos) << text;
  EXPECT_LT(object, unit);
  EXPECT_LT(unit, method);
  EXPECT_LT(method, text.find("Приборы и метод расчета"));
  EXPECT_NE(text.find("Исходные данные set.gascalc"), std::string::npos);
  EXPECT_TRUE(HasDocumentDate(text));
  EXPECT_TRUE(HasDecimalComma(text));
  EXPECT_NE(text.find("0,63"), std::string::npos);
  EXPECT_EQ(text.find("0.63"), std::string::npos);
  // The working, after the results and before the signatures.
  const std::size_t working = text.find("\nРасчет\n");
  ASSERT_NE(working, std::string::npos) << text;
  EXPECT_LT(text.find("Предел погрешности"), working);
  EXPECT_LT(working, text.find("Расчет выполнил"));
  EXPECT_NE(text.find("√(1² + (0,05·400/300)²) = 1,0022 → 1 %"), std::string::npos) << text;
}
// "--plot": the PDF ends with a page of the chart over the set's operating range, its title,
// axis titles, legend and the permitted error read back; an operating range that gives no
// finite chart is refused and nothing is written.
TEST_F(ReportForms, ThePlotPageEndsThePdfWithItsTitleAxesAndLegend) {
  // Reads the text of the given pages with pdftotext; an empty pages argument reads the whole
  // document.
  const auto text = [this](const std::string& pdf, const std::string& pages) {
    const std::string command = "pdftotext " + pages + " -raw -enc UTF-8 " + pdf + " -";
    std::string out;
    FILE* pipe = ::popen(command.c_str(), "r");
    std::array<char, 4096> buffer{};
    for (std::size_t n;
         pipe != nullptr && (n = std::fread(buffer.data(), 1, buffer.size(), pipe)) > 0;) {
      out.append(buffer.data(), n);
    }
    if (pipe != nullptr) ::pclose(pipe);
    return out;
  };
  const std::string plain = (dir_ / "plain.pdf").string();
  const std::string plotted = (dir_ / "plot.pdf").string();
  int code = -1;
  Run("--format pdf --output " + plain, &code);
  ASSERT_EQ(code, 0);
  Run("--format pdf --plot pressure --output " + plotted, &code);
  ASSERT_EQ(code, 0);
  // Counts the form feeds pdftotext writes after each page, giving the page count.
  const auto pages = [&text](const std::string& pdf) {
    std::size_t count = 0;
    for (std::size_t at = 0; (at = text(pdf, "").find('\f', at)) != std::string::npos; ++at)
      ++count;
    return count;
  };
  const std::size_t plainPages = pages(plain);
  // The plot adds exactly one page, which is then read alone through -f and -l.
  ASSERT_EQ(pages(plotted), plainPages + 1);
  const std::string last = text(
      plotted, "-f " + std::to_string(plainPages + 1) + " -l " + std::to_string(plainPages + 1));
  for (const char* wanted :
       {"Погрешность в рабочем диапазоне — Давление газа, Мпа", "\nДавление газа, Мпа\n",
        "Относительная погрешность измерения объема газа при рабочих условиях",
        "значение на странице ввода", "стр. "}) {
    EXPECT_NE(last.find(wanted), std::string::npos) << wanted << "\n" << last;
  }
  // The pressure axis of the default range (0.1 .. 0.6 МПа) in round ticks, decimal commas.
  EXPECT_NE(last.find("0,2"), std::string::npos) << last;
  EXPECT_EQ(last.find("0.2"), std::string::npos) << last;

  // A pressure range up to 1e308 gives no finite chart: the run must exit with 2 and create no
  // file.
  std::ofstream(dir_ / "wide.gascalc", std::ios::binary)
      << "conditions.pressure_min = 0\nconditions.pressure_max = 1e308\n";
  const std::string refused = (dir_ / "refused.pdf").string();
  const std::string command = std::string(GASCALC_EXECUTABLE) + " --calculate " +
                              (dir_ / "wide.gascalc").string() +
                              " --format pdf --plot pressure --output " + refused + " 2>&1";
  std::string err;
  FILE* pipe = ::popen(command.c_str(), "r");
  ASSERT_NE(pipe, nullptr);
  std::array<char, 4096> buffer{};
  for (std::size_t n; (n = std::fread(buffer.data(), 1, buffer.size(), pipe)) > 0;) {
    err.append(buffer.data(), n);
  }
  const int status = ::pclose(pipe);
  EXPECT_EQ(WIFEXITED(status) ? WEXITSTATUS(status) : -1, 2);
  EXPECT_NE(err.find("--plot: the operating range of pressure"), std::string::npos) << err;
  EXPECT_FALSE(std::filesystem::exists(refused));
}
#endif

TEST_F(ReportForms, AnOverlongObjectIsRefusedWithItsLineAndABatchReadsTheTexts) {
  std::string longText;
  // ж takes two bytes in UTF-8, so 201 of them make 402 bytes. The limit of 200 is counted in
  // characters, and 201 characters exceed it.
  for (int i = 0; i < 201; ++i) longText += "ж";
  std::ofstream(dir_ / "set.gascalc", std::ios::binary) << "\nreport.unit = " << longText << "\n";
  int code = -1;
  const std::string refused = Run("", &code);
  EXPECT_EQ(code, 2);
  EXPECT_NE(refused.find("set.gascalc:2: key 'report.unit': longer than 200 characters"),
            std::string::npos)
      << refused;
  longText.erase(longText.size() - std::string("ж").size());  // 200 characters
  std::ofstream(dir_ / "set.gascalc", std::ios::binary) << "report.unit = " << longText << "\n";
  Run("", &code);
  EXPECT_EQ(code, 0);

  std::ofstream(dir_ / "table.csv", std::ios::binary)
      << "report.object,flow.design_flow\n\"ГРП 1, цех 2\",30\nКотельная,300\n";
  const std::string command = std::string(GASCALC_EXECUTABLE) + " --batch " +
                              (dir_ / "table.csv").string() + " >/dev/null 2>&1";
  EXPECT_EQ(WEXITSTATUS(std::system(command.c_str())), 0);
}

// The engineer's own models are known from the window's catalogue (in the user's data folder)
// or from --catalogue; the catalogue fills no field.
TEST_F(CommandLine, OwnModelsComeFromTheCatalogueWhichFillsNoField) {
  // The own catalogue names a meter model and a value for flow.upper_limit; that value must never
  // reach the field.
  const std::string catalogue =
      R"({"version": 1, "instruments": [{"kind": "meter", "model": "ТУРБО-100",)"
      R"( "values": {"flow.upper_limit": "100"}}]})";
  Write("set.txt", "instrument.meter = ТУРБО-100\n");
  Write("fixed.txt", "instrument.meter = RVG G16\n");
  Write("table.csv", "instrument.meter\nТУРБО-100\n");
  Write("own.json", catalogue);
  Write("damaged.json", R"({"version": 1, "instruments": [{"kind": "meter", "model": ""}]})");
  fs::create_directories(dir_ / "data" / "gascalc");
  struct Case {
    const char* name;
    std::string windowCatalogue;  // the user's data folder's, "" for none
    std::string command;
    int exitCode;
    const char* message;  // on standard error
  };
  const Case cases[] = {
      {"no catalogue", "", "G --calculate DIR/set.txt --format json", 2, "is not in its list"},
      {"--catalogue", "", "G --calculate DIR/set.txt --format json --catalogue DIR/own.json", 0,
       ""},
      {"the window's", catalogue, "G --calculate DIR/set.txt --format json", 0, ""},
      {"a batch", "", "G --catalogue DIR/own.json --batch DIR/table.csv", 0, ""},
      {"a fixed model", catalogue, "G --calculate DIR/fixed.txt --format json", 0, ""},
      {"missing", "", "G --calculate DIR/set.txt --catalogue DIR/none.json", 2, "no such file"},
      {"damaged", "", "G --calculate DIR/set.txt --catalogue DIR/damaged.json", 2,
       "entry 1: an empty model name"},
      {"the window's damaged", "{", "G --calculate DIR/fixed.txt --format json", 0,
       "warning: catalogue"},
      {"with --help", "", "G --help --catalogue DIR/own.json", 2, "take no other argument"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The window's catalogue is found under XDG_DATA_HOME, which each run sets to DIR/data. It is
    // removed before each case and written only when the case gives one.
    const fs::path window = dir_ / "data" / "gascalc" / "instruments.json";
    fs::remove(window);
    // A damaged window catalogue ({) only draws a warning, and a fixed model is still calculated.
    if (!c.windowCatalogue.empty()) std::ofstream(window, std::ios::binary) << c.windowCatalogue;
    const Outcome run = Shell("XDG_DATA_HOME=DIR/data " + c.command);
    EXPECT_EQ(run.exitCode, c.exitCode) << run.err;
    EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
    // Only finished JSON reports are examined further.
    if (run.exitCode != 0 || c.command.find("--format json") == std::string::npos) continue;
    // The model is named; its upper limit stays the field's own.
    const nlohmann::json report = nlohmann::json::parse(run.out);
    // The upper limit must equal a fresh schema's own field text, showing that the catalogue's 100
    // was not applied.
    EXPECT_EQ(report["inputs"]["flow.upper_limit"], SchemaRoot().flow().meterUpperLimit().text());
  }
  // The batch row naming the own model is not refused when --catalogue comes before --batch.
  EXPECT_EQ(Shell("XDG_DATA_HOME=DIR/data G --catalogue DIR/own.json --batch DIR/table.csv")
                .out.find(",refused,"),
            std::string::npos);
}

}  // namespace
}  // namespace gascalc
