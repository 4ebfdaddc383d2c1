#include "cli/command_line.h"

#include <cerrno>
#include <cstring>
#include <fstream>
#include <iostream>
#include <iterator>
#include <optional>
#include <sstream>
#include <string_view>

#include "inputs/input_keys.h"
#include "inputs/input_set.h"
#include "report/report.h"
#include "sheets/schema_root.h"

namespace gascalc::cli {
namespace {

constexpr std::string_view kUsage =
    "Usage:\n"
    "  gascalc                       start the calculator window\n"
    "  gascalc --calculate FILE [--format text|json|html] [--output OUT]\n"
    "                                calculate an input set without a window\n"
    "  gascalc --help                show this help\n"
    "\n"
    "FILE (\"-\" for standard input) holds one 'key = value' a line in UTF-8; blank lines and\n"
    "lines starting with '#' are ignored. Each value is entered as if typed over the whole\n"
    "text of its field, in the order of the file; then Calculate runs once. Keys:\n";

constexpr std::string_view kExitCodes =
    "\nExit codes: 0 success; 2 bad arguments, input or output file; 3 a formula failed\n"
    "(its message is in the report and on standard error).\n";

enum class Format { Text, Json, Html };

struct Options {
  std::string inputPath;
  Format format = Format::Text;
  std::optional<std::string> outputPath;
};

// Parses the command-line arguments after "--calculate"; nullopt after printing the problem.
std::optional<Options> ParseOptions(const std::vector<std::string>& arguments,
                                    std::ostream& errors) {
  Options options;
  bool haveInput = false;
  for (std::size_t i = 0; i < arguments.size(); ++i) {
    const std::string& argument = arguments[i];
    const bool hasValue = i + 1 < arguments.size();
    if (argument == "--calculate" && hasValue && !haveInput) {
      options.inputPath = arguments[++i];
      haveInput = true;
    } else if (argument == "--format" && hasValue) {
      const std::string& format = arguments[++i];
      if (format == "text") {
        options.format = Format::Text;
      } else if (format == "json") {
        options.format = Format::Json;
      } else if (format == "html") {
        options.format = Format::Html;
      } else {
        errors << "gascalc: unknown format '" << format << "' (text, json or html)\n";
        return std::nullopt;
      }
    } else if (argument == "--output" && hasValue && !options.outputPath) {
      options.outputPath = arguments[++i];
    } else {
      errors << "gascalc: unexpected argument '" << argument << "'\n"
             << "Try 'gascalc --help'.\n";
      return std::nullopt;
    }
  }
  if (!haveInput) {
    errors << "gascalc: --calculate needs an input file\n";
    return std::nullopt;
  }
  return options;
}

void PrintHelp(std::ostream& output) {
  output << kUsage;
  for (const FieldKey& field : FieldKeys()) output << "  " << field.key << "\n";
  for (const ChoiceKey& choice : ChoiceKeys()) {
    output << "  " << choice.key << "   (the exact text of an item)\n";
  }
  output << kExitCodes;
}

bool PrintProblems(std::string_view source, const std::vector<InputProblem>& problems,
                   std::ostream& errors) {
  for (const InputProblem& problem : problems) errors << FormatProblem(source, problem) << "\n";
  return problems.empty();
}

}  // namespace

bool IsCommandLineMode(const std::vector<std::string>& arguments) {
  return !arguments.empty() && (arguments[0] == "--calculate" || arguments[0] == "--help");
}

int RunCommandLine(const std::vector<std::string>& arguments, std::istream& input,
                   std::ostream& output, std::ostream& errors) {
  if (!arguments.empty() && arguments[0] == "--help") {
    if (arguments.size() != 1) {
      errors << "gascalc: --help takes no arguments\n";
      return kExitBadInput;
    }
    PrintHelp(output);
    return kExitOk;
  }
  const std::optional<Options> options = ParseOptions(arguments, errors);
  if (!options) return kExitBadInput;

  const std::string& name = options->inputPath;
  const std::string source = name == "-" ? "<stdin>" : name;
  std::string text;
  if (name == "-") {
    text.assign(std::istreambuf_iterator<char>(input), std::istreambuf_iterator<char>());
  } else {
    std::ifstream file(name, std::ios::binary);
    if (!file) {
      errors << "gascalc: cannot read '" << name << "': " << std::strerror(errno) << "\n";
      return kExitBadInput;
    }
    text.assign(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
    if (file.bad()) {
      errors << "gascalc: cannot read '" << name << "'\n";
      return kExitBadInput;
    }
  }
  const ParsedInputSet set = ParseInputSet(text);
  if (!PrintProblems(source, set.problems, errors)) return kExitBadInput;

  SchemaRoot root;
  std::vector<std::string> messages;
  root.SetReporter(
      [&messages](const std::string&, const std::string& text) { messages.push_back(text); });
  root.Start();
  if (!PrintProblems(source, CheckInputSet(set.entries, root), errors)) return kExitBadInput;
  ApplyInputSet(set.entries, root);
  root.Calculate();
  for (const std::string& message : messages) errors << "gascalc: " << OneLine(message) << "\n";

  const Report report = CollectReport(source, root, messages);
  std::string rendered;
  switch (options->format) {
    case Format::Text:
      rendered = RenderText(report);
      break;
    case Format::Json:
      rendered = RenderJson(report);
      break;
    case Format::Html:
      rendered = RenderHtml(report);
      break;
  }
  if (options->outputPath) {
    std::ofstream file(*options->outputPath, std::ios::binary | std::ios::trunc);
    if (!file || !(file << rendered) || !file.flush()) {
      errors << "gascalc: cannot write '" << *options->outputPath << "': " << std::strerror(errno)
             << "\n";
      return kExitBadInput;
    }
  } else {
    output << rendered << std::flush;
  }
  root.Close();
  return messages.empty() ? kExitOk : kExitFormulaFailed;
}

}  // namespace gascalc::cli
