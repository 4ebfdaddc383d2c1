// The command-line mode of the built executable: input sets in, reports and exit codes out.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>

#include "sheets/error_limit_sheet.h"
#include "sheets/relative_error_sheet.h"
#include "sheets/schema_root.h"

namespace gascalc {
namespace {

namespace fs = std::filesystem;

struct Outcome {
  int exitCode = -1;
  std::string out;
  std::string err;
};

class CommandLine : public ::testing::Test {
 protected:
  CommandLine() {
    dir_ = fs::temp_directory_path() /
           ("gascalc_cli_" + std::to_string(::getpid()) + "_" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::create_directories(dir_);
  }
  ~CommandLine() override { fs::remove_all(dir_); }

  std::string Write(const std::string& name, const std::string& content) {
    const fs::path path = dir_ / name;
    std::ofstream(path, std::ios::binary) << content;
    return path.string();
  }

  static std::string Quote(const std::string& text) {
    std::string quoted = "'";
    for (char c : text) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return quoted + "'";
  }

  Outcome Execute(const std::string& arguments, const std::string& stdinText = "") {
    const fs::path in = dir_ / "stdin.txt";
    const fs::path err = dir_ / "stderr.txt";
    std::ofstream(in, std::ios::binary) << stdinText;
    const std::string command = std::string("env -u DISPLAY -u WAYLAND_DISPLAY ") +
                                GASCALC_EXECUTABLE + " " + arguments + " <" + Quote(in.string()) +
                                " 2>" + Quote(err.string());
    Outcome run;
    FILE* pipe = ::popen(command.c_str(), "r");
    if (pipe == nullptr) return run;
    std::array<char, 4096> buffer{};
    std::size_t n = 0;
    while ((n = std::fread(buffer.data(), 1, buffer.size(), pipe)) > 0)
      run.out.append(buffer.data(), n);
    const int status = ::pclose(pipe);
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    std::ifstream errStream(err, std::ios::binary);
    run.err.assign(std::istreambuf_iterator<char>(errStream), std::istreambuf_iterator<char>());
    return run;
  }

  Outcome Calculate(const std::string& inputSet, const std::string& extra = "--format json") {
    return Execute("--calculate " + Quote(Write("set.txt", inputSet)) + " " + extra);
  }

  fs::path dir_;
};

std::vector<std::string> Values(const nlohmann::json& page) {
  std::vector<std::string> values;
  for (const auto& row : page) values.push_back(row.at("value").get<std::string>());
  return values;
}

TEST_F(CommandLine, EmptyInputSetGivesTheWindowsResultPages) {
  const Outcome run = Calculate("# nothing changed\n\n");
  ASSERT_EQ(run.exitCode, 0) << run.err;
  const nlohmann::json report = nlohmann::json::parse(run.out);

  // The same schema the window drives, calculated here in-process.
  SchemaRoot window;
  window.Start();
  window.Calculate();
  for (int row = 1; row <= 7; ++row) {
    EXPECT_EQ(report["relative_error"][row - 1]["caption"],
              window.relativeError().rows().caption(row));
    EXPECT_EQ(report["relative_error"][row - 1]["value"], window.relativeError().row(row).text());
    EXPECT_EQ(report["error_limit"][row - 1]["caption"], window.errorLimit().rows().caption(row));
    EXPECT_EQ(report["error_limit"][row - 1]["value"], window.errorLimit().row(row).text());
  }
  EXPECT_EQ(Values(report["error_limit"]),
            (std::vector<std::string>{"1.67", "1.7", "0.11", "0.11", "1.04", "2.02", "2.02"}));
  EXPECT_EQ(report["relative_error"][5]["value"], "1.52");
  EXPECT_TRUE(report["messages"].empty());
  EXPECT_EQ(report["inputs"]["pressure.accuracy_class"], "0.25 ");
  EXPECT_EQ(report["inputs"]["instrument.meter"], "СГ-16МТ-100");
  EXPECT_EQ(report["inputs"]["method"], "NX-19");
  EXPECT_EQ(report["inputs"].size(), 33U);
}

TEST_F(CommandLine, DesignFlowRuleRunsAndALaterMeterErrorOverridesIt) {
  Outcome run = Calculate("flow.design_flow = 30\n");
  ASSERT_EQ(run.exitCode, 0) << run.err;
  nlohmann::json report = nlohmann::json::parse(run.out);
  EXPECT_EQ(report["inputs"]["flow.meter_error"], "2");
  EXPECT_EQ(report["meter_error_caption"],
            "Погрешность счетчика при расчетном расходе 30 м3/час, %");
  // The error limit reads the meter error the rule published: sqrt(2^2 + (20/70)^2) = 2.02.
  EXPECT_EQ(report["error_limit"][4]["value"], "2.02");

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

TEST_F(CommandLine, BadInputIsRefusedWithFileLineAndKey) {
  struct Case {
    const char* inputSet;
    const char* expected;  // in the message on standard error
  };
  const Case cases[] = {
      {"pressure.colour = 1\n", ":1: key 'pressure.colour'"},
      {"flow.design_flow = 30\n\nflow.design_flow = 40\n", ":3: key 'flow.design_flow'"},
      {"pressure.accuracy_class = 0,5\n", ":1: key 'pressure.accuracy_class'"},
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
  Outcome run = Execute("--calculate " + Quote((dir_ / "missing.txt").string()));
  EXPECT_EQ(run.exitCode, 2);
  EXPECT_NE(run.err.find("missing.txt"), std::string::npos);

  const std::string out = (dir_ / "no-such-dir" / "report.json").string();
  run = Calculate("", "--output " + Quote(out));
  EXPECT_EQ(run.exitCode, 2);
  EXPECT_NE(run.err.find("report.json"), std::string::npos);
  EXPECT_FALSE(fs::exists(out));

  for (const char* arguments :
       {"--calculate", "--calculate a --format pdf", "--calculate a --bogus", "--help extra"}) {
    SCOPED_TRACE(arguments);
    run = Execute(arguments);
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_FALSE(run.err.empty());
  }
}

TEST_F(CommandLine, FailedFormulaIsReportedWithExitCodeThree) {
  const Outcome run = Calculate("pressure.gas_pressure = 0\n");
  EXPECT_EQ(run.exitCode, 3);
  const nlohmann::json report = nlohmann::json::parse(run.out);
  ASSERT_EQ(report["messages"].size(), 1U);
  EXPECT_EQ(report["messages"][0],
            "Ошибка вычисления в элементе MathParser\r\nОбнаружена в позиции 12");
  EXPECT_NE(run.err.find("Обнаружена в позиции 12"), std::string::npos);
  // The rows stand as the window would show them: the pressure rows never written.
  EXPECT_EQ(report["relative_error"][0]["value"], "");
  EXPECT_EQ(report["relative_error"][2]["value"], "0.1");
}

TEST_F(CommandLine, ReadsStandardInputAndWritesEveryFormat) {
  Outcome run = Execute("--calculate - --format text", "pressure.accuracy_class = 0.5\n");
  ASSERT_EQ(run.exitCode, 0) << run.err;
  EXPECT_NE(run.out.find("pressure.accuracy_class"), std::string::npos);
  EXPECT_NE(run.out.find("Предел погрешности"), std::string::npos);
  EXPECT_NE(run.out.find("3.2 %"), std::string::npos);  // the error limit's first row

  const std::string html = (dir_ / "report.html").string();
  run = Calculate("", "--format html --output " + Quote(html));
  ASSERT_EQ(run.exitCode, 0) << run.err;
  EXPECT_TRUE(run.out.empty());
  std::ifstream file(html);
  const std::string page((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  EXPECT_EQ(page.rfind("<!DOCTYPE html>", 0), 0U);
  EXPECT_NE(page.find("@page { size: A4"), std::string::npos);
  EXPECT_NE(page.find("Относительная погрешность"), std::string::npos);
  EXPECT_NE(page.find("0.31"), std::string::npos);
  EXPECT_NE(page.find("</html>"), std::string::npos);
}

TEST_F(CommandLine, HelpListsEveryKey) {
  const Outcome run = Execute("--help");
  EXPECT_EQ(run.exitCode, 0);
  for (const char* key :
       {"pressure.accuracy_class", "conditions.pressure_min", "instrument.corrector", "method"}) {
    EXPECT_NE(run.out.find(key), std::string::npos) << key;
  }
}

}  // namespace
}  // namespace gascalc
