#include "cli/command_line.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <functional>
#include <iostream>
#include <optional>
#include <sstream>
#include <string_view>

#include "cli/batch.h"
#include "cli/output_file.h"
#include "inputs/input_file.h"
#include "inputs/input_keys.h"
#include "inputs/input_set.h"
#include "report/report.h"
#include "report/sweep.h"
#include "sheets/schema_root.h"
#include "values/conversions.h"
#include "values/edit_field.h"

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>

#include <cstdio>
#endif

namespace gascalc::cli {
namespace {

constexpr std::string_view kUsage =
    "Usage:\n"
    "  gascalc [FILE]                start the calculator window (with FILE loaded)\n"
    "  gascalc --calculate FILE... [--format text|json|html|pdf] [--output OUT]\n"
    "                                calculate input sets without a window\n"
    "          [--working]           the text report shows each result's formula with its\n"
    "                                values (JSON, HTML and PDF always do)\n"
    "  gascalc --batch TABLE.csv [--output OUT.csv]\n"
    "                                calculate every row of a CSV table of input sets\n"
    "  gascalc --sweep flow|pressure|temperature FILE [--points N] [--from A --to B]\n"
    "          [--format csv|json] [--output OUT]\n"
    "                                the relative error page at N points (default 201,\n"
    "                                edges included) from A to B (default: the operating\n"
    "                                range of the conditions page) of the design flow, the\n"
    "                                gas pressure or the gas temperature\n"
    "  gascalc --help                show this help\n"
    "  gascalc --version             show the version\n"
    "\n"
    "FILE (\"-\" for standard input) holds one 'key = value' a line in UTF-8; blank lines and\n"
    "lines starting with '#' are ignored. Each value is entered as if typed over the whole\n"
    "text of its field, in the order of the file; then Calculate runs once. Keys:\n";

constexpr std::string_view kExitCodes =
    "\nExit codes: 0 success; 2 bad arguments, input or output file; 3 a formula failed\n"
    "(its message is in the report and on standard error). With several files, the worst.\n";

constexpr std::string_view kTryHelp = "Try 'gascalc --help'.\n";

// The options of the command-line mode; those marked take a value.
struct OptionName {
  std::string_view name;
  bool takesValue;
};
constexpr OptionName kOptions[] = {
    {"--calculate", true}, {"--batch", true},    {"--sweep", true},    {"--points", true},
    {"--from", true},      {"--to", true},       {"--format", true},   {"--output", true},
    {"--help", false},     {"--version", false}, {"--working", false},
};

// Options the window (app/program.cpp) or the toolkit takes; they never choose this mode.
constexpr std::string_view kWindowOptions[] = {
    "--exit-after-paint", "--platform",    "--platformpluginpath", "--platformtheme",
    "--plugin",           "--style",       "--stylesheet",         "--reverse",
    "--qwindowgeometry",  "--qwindowicon", "--qwindowtitle",       "--session",
    "--display",          "--widgetcount",
};

enum class Format { Text, Json, Html, Pdf, Csv };

struct SweepOptions {
  SweepVariable variable = SweepVariable::Flow;
  std::string input;
  int points = kDefaultSweepPoints;
  std::optional<double> from;
  std::optional<double> to;
};

struct Options {
  std::vector<std::string> inputs;
  std::optional<std::string> batch;
  std::optional<SweepOptions> sweep;
  Format format = Format::Text;
  std::optional<std::string> output;
  bool help = false;
  bool version = false;
  bool working = false;  // the text report shows the working
};

std::string_view OptionPart(std::string_view argument) {
  return argument.substr(0, argument.find('='));
}

const OptionName* FindOption(std::string_view argument) {
  for (const OptionName& option : kOptions) {
    if (option.name == argument) return &option;
  }
  return nullptr;
}

// A range end as a field takes a complete number; nullopt for another text.
std::optional<double> RangeEnd(const std::string& text) {
  if (!IsCompleteNumber(LowerAscii(text))) return std::nullopt;
  return TextToReal(text);
}

// A number of points: decimal digits only, nullopt otherwise (or when too long to be one).
std::optional<int> PointCount(const std::string& text) {
  if (text.empty() || text.size() > 9 ||
      !std::ranges::all_of(text, [](char c) { return c >= '0' && c <= '9'; })) {
    return std::nullopt;
  }
  return std::stoi(text);
}

// Parses every argument; nullopt after printing the first problem.
std::optional<Options> ParseOptions(const std::vector<std::string>& arguments,
                                    std::ostream& errors) {
  Options options;
  SweepOptions sweepDetails;  // --points, --from, --to, in whatever place they come
  std::vector<std::string_view> seen;
  const auto fail = [&errors](const std::string& problem) {
    errors << "gascalc: " << problem << "\n" << kTryHelp;
    return std::nullopt;
  };
  for (std::size_t i = 0; i < arguments.size(); ++i) {
    const std::string& argument = arguments[i];
    const OptionName* option = FindOption(argument);
    if (option == nullptr) {
      if (argument.starts_with("-") && argument != "-") {
        return fail("unknown option '" + Printable(argument) + "'");
      }
      return fail("unexpected argument '" + Printable(argument) + "'");
    }
    if (std::ranges::find(seen, option->name) != seen.end()) {
      return fail(std::string(option->name) + " given twice");
    }
    seen.push_back(option->name);
    const bool hasValue = i + 1 < arguments.size() && (!arguments[i + 1].starts_with("--"));
    if (option->takesValue && !hasValue) {
      return fail(std::string(option->name) +
                  (option->name == "--calculate" ? " needs an input file"
                   : option->name == "--format"  ? " needs a format: text, json, html, pdf or csv"
                   : option->name == "--sweep"
                       ? " needs a variable (flow, pressure or temperature) and an input file"
                   : option->name == "--points"                         ? " needs a number"
                   : option->name == "--from" || option->name == "--to" ? " needs a number"
                                                                        : " needs a file name"));
    }
    if (option->name == "--calculate") {
      // Every following argument up to the next option is an input file.
      while (i + 1 < arguments.size() &&
             (arguments[i + 1] == "-" || !arguments[i + 1].starts_with("-"))) {
        options.inputs.push_back(arguments[++i]);
      }
    } else if (option->name == "--batch") {
      options.batch = arguments[++i];
    } else if (option->name == "--sweep") {
      const std::string& name = arguments[++i];
      const SweepVariableInfo* variable = FindSweepVariable(name);
      if (variable == nullptr) {
        return fail("unknown sweep variable '" + Printable(name) +
                    "' (flow, pressure or temperature)");
      }
      if (i + 1 >= arguments.size() ||
          (arguments[i + 1] != "-" && arguments[i + 1].starts_with("-"))) {
        return fail("--sweep needs an input file after the variable");
      }
      options.sweep = options.sweep.value_or(SweepOptions{});
      options.sweep->variable = variable->variable;
      options.sweep->input = arguments[++i];
    } else if (option->name == "--points") {
      const std::optional<int> points = PointCount(arguments[++i]);
      if (!points || *points < kMinSweepPoints || *points > kMaxSweepPoints) {
        return fail("--points '" + Printable(arguments[i]) +
                    "': " + CheckSweepRequest({.points = 0}));
      }
      sweepDetails.points = *points;
    } else if (option->name == "--from" || option->name == "--to") {
      const std::optional<double> end = RangeEnd(arguments[++i]);
      if (!end)
        return fail(std::string(option->name) + " '" + Printable(arguments[i]) +
                    "' is not a number");
      (option->name == "--from" ? sweepDetails.from : sweepDetails.to) = end;
    } else if (option->name == "--format") {
      const std::string& format = arguments[++i];
      if (format == "text") {
        options.format = Format::Text;
      } else if (format == "json") {
        options.format = Format::Json;
      } else if (format == "html") {
        options.format = Format::Html;
      } else if (format == "pdf") {
        options.format = Format::Pdf;
      } else if (format == "csv") {
        options.format = Format::Csv;
      } else {
        return fail("unknown format '" + Printable(format) + "' (text, json, html, pdf or csv)");
      }
    } else if (option->name == "--output") {
      options.output = arguments[++i];
    } else if (option->name == "--working") {
      options.working = true;
    } else if (option->name == "--help") {
      options.help = true;
    } else {
      options.version = true;
    }
  }
  if (options.help || options.version) {
    if (arguments.size() != 1) return fail("--help and --version take no other argument");
    return options;
  }
  const bool formatGiven = std::ranges::find(seen, "--format") != seen.end();
  if (options.sweep) {
    if (!options.inputs.empty() || options.batch) {
      return fail("--sweep excludes --calculate and --batch");
    }
    if (options.working) return fail("--working belongs to --calculate with the text format");
    if (sweepDetails.from.has_value() != sweepDetails.to.has_value()) {
      return fail("--from and --to go together");
    }
    options.sweep->points = sweepDetails.points;
    options.sweep->from = sweepDetails.from;
    options.sweep->to = sweepDetails.to;
    if (!formatGiven) options.format = Format::Csv;
    if (options.format != Format::Csv && options.format != Format::Json) {
      return fail("--sweep writes csv or json");
    }
    return options;
  }
  for (std::string_view sweepOnly : {"--points", "--from", "--to"}) {
    if (std::ranges::find(seen, sweepOnly) != seen.end()) {
      return fail(std::string(sweepOnly) + " belongs to --sweep");
    }
  }
  if (options.format == Format::Csv) return fail("--format csv belongs to --sweep");
  if (options.working && (options.batch || options.format != Format::Text)) {
    return fail("--working belongs to --calculate with the text format");
  }
  if (options.batch) {
    if (!options.inputs.empty()) return fail("--batch and --calculate exclude each other");
    if (formatGiven) return fail("--batch writes CSV; it takes no --format");
    return options;
  }
  if (options.inputs.empty()) return fail("--calculate needs an input file");
  if (std::ranges::count(options.inputs, "-") > 1) return fail("standard input given twice");
  if (options.format == Format::Html && options.inputs.size() > 1) {
    return fail("--format html takes one input file");
  }
  if (options.format == Format::Pdf && options.inputs.size() > 1) {
    return fail("--format pdf takes one input file");
  }
  return options;
}

void PrintHelp(std::ostream& output) {
  output << kUsage;
  for (const FieldKey& field : FieldKeys()) output << "  " << field.key << "\n";
  for (const ChoiceKey& choice : ChoiceKeys()) {
    output << "  " << choice.key << "   (the exact text of an item)\n";
  }
  for (const TextKey& text : TextKeys()) {
    output << "  " << text.key << "   (free text for the report's title, at most "
           << kMaxReportTextLength << " characters)\n";
  }
  output << kExitCodes;
}

// Prints the problems of one input set, at most kMaxProblemsShown of them; true when none.
bool PrintProblems(std::string_view source, const std::vector<InputProblem>& problems,
                   std::ostream& errors) {
  const std::size_t shown = std::min(problems.size(), kMaxProblemsShown);
  for (std::size_t i = 0; i < shown; ++i) {
    errors << FormatProblem(source, problems[i]) << "\n";
  }
  if (problems.size() > shown) {
    errors << source << ": and " << problems.size() - shown << " more problems\n";
  }
  return problems.empty();
}

// One input set calculated: its report, or nothing when it was refused.
struct Outcome {
  int exitCode = kExitOk;
  std::optional<Report> report;
  std::string source;
  std::vector<std::string> refusal;  // the problems, as printed
};

// One input set read, parsed and checked against a started root, its problems printed.
struct CheckedSet {
  std::string shown;  // the name as messages show it
  std::vector<InputEntry> entries;
  std::vector<std::string> refusal;  // the problems, as printed; none when it can be applied
};

CheckedSet ReadCheckedSet(const std::string& name, SchemaRoot& root, std::ostream& errors) {
  CheckedSet set;
  // Messages show the name as it can be printed; a report keeps it as given.
  set.shown = name == "-" ? "<stdin>" : Printable(name, std::string::npos);
  const InputRead read = name == "-" ? ReadInputDescriptor(0) : ReadInputFile(name);
  if (!read.ok) {
    const std::string problem = "cannot read '" + set.shown + "': " + read.problem;
    errors << "gascalc: " << problem << "\n";
    set.refusal.push_back(problem);
    return set;
  }
  ParsedInputSet parsed = ParseAndCheckInputSet(read.text, root);
  if (!PrintProblems(set.shown, parsed.problems, errors)) {
    for (const InputProblem& problem : parsed.problems) {
      set.refusal.push_back(FormatProblem(set.shown, problem));
    }
    return set;
  }
  set.entries = std::move(parsed.entries);
  return set;
}

Outcome CalculateOne(const std::string& name, std::ostream& errors) {
  Outcome outcome;
  outcome.source = name == "-" ? "<stdin>" : name;
  SchemaRoot root;
  std::vector<std::string> messages;
  root.SetReporter(
      [&messages](const std::string&, const std::string& text) { messages.push_back(text); });
  root.Start();
  CheckedSet set = ReadCheckedSet(name, root, errors);
  if (!set.refusal.empty()) {
    outcome.refusal = std::move(set.refusal);
    outcome.exitCode = kExitBadInput;
    return outcome;
  }
  ApplyInputSet(set.entries, root);
  root.Calculate();
  for (const std::string& message : messages) errors << "gascalc: " << OneLine(message) << "\n";
  outcome.exitCode = messages.empty() ? kExitOk : kExitFormulaFailed;
  outcome.report = CollectReport(outcome.source, root, std::move(messages));
  root.Close();
  return outcome;
}

// How bad an exit code is: a refused input is worse than a failed formula.
int Severity(int exitCode) {
  return exitCode == kExitBadInput ? 2 : exitCode == kExitFormulaFailed ? 1 : 0;
}

std::string Render(const std::vector<Outcome>& outcomes, Format format, bool working) {
  if (outcomes.size() == 1) {
    const Report& report = *outcomes.front().report;
    return format == Format::Json   ? RenderJson(report)
           : format == Format::Html ? RenderHtml(report)
                                    : RenderText(report, working);
  }
  std::string rendered;
  if (format == Format::Json) {
    std::vector<ReportOrRefusal> entries;
    for (const Outcome& outcome : outcomes) {
      entries.push_back(
          {outcome.source, outcome.report ? &*outcome.report : nullptr, outcome.refusal});
    }
    return RenderJsonArray(entries);
  }
  for (const Outcome& outcome : outcomes) {
    if (!rendered.empty()) rendered += "\n";
    if (outcome.report) {
      rendered += RenderText(*outcome.report, working);
    } else {
      rendered += "gascalc " GASCALC_VERSION " - " + outcome.source + "\n\nRefused\n";
      for (const std::string& problem : outcome.refusal) rendered += "  " + problem + "\n";
    }
  }
  return rendered;
}

// Passes what is written on to an atomic output file, a block at a time.
class AtomicFileBuffer : public std::streambuf {
 public:
  explicit AtomicFileBuffer(AtomicOutputFile& file) : file_(file) {
    setp(buffer_, buffer_ + sizeof buffer_);
  }

 protected:
  int_type overflow(int_type c) override {
    if (sync() != 0) return traits_type::eof();
    if (!traits_type::eq_int_type(c, traits_type::eof())) {
      *pptr() = traits_type::to_char_type(c);
      pbump(1);
    }
    return traits_type::not_eof(c);
  }
  int sync() override {
    const bool written = file_.Write(std::string_view(pbase(), pptr() - pbase()));
    setp(buffer_, buffer_ + sizeof buffer_);
    return written ? 0 : -1;
  }

 private:
  AtomicOutputFile& file_;
  char buffer_[64 * 1024];
};

// Runs `write` into OUT (an atomic file) or standard output, then checks the write; returns
// what `write` returned, or kExitBadInput with the system's reason when the write failed.
int WriteOutput(const std::optional<std::string>& path, std::ostream& output, std::ostream& errors,
                const std::function<int(std::ostream&)>& write) {
  if (path) {
    AtomicOutputFile out(*path);
    AtomicFileBuffer buffer(out);
    std::ostream stream(&buffer);
    const int exitCode = write(stream);
    stream.flush();
    const std::string problem = out.Commit();
    if (!problem.empty()) {
      errors << "gascalc: cannot write '" << Printable(*path, std::string::npos) << "': " << problem
             << "\n";
      return kExitBadInput;
    }
    return exitCode;
  }
  errno = 0;
  const int exitCode = write(output);
  output.flush();
  if (!output) {
    const int error = errno;
    errors << "gascalc: cannot write to standard output: "
           << (error != 0 ? std::strerror(error) : "the write failed") << "\n";
    return kExitBadInput;
  }
  return exitCode;
}

int RunBatchOptions(const Options& options, std::ostream& output, std::ostream& errors) {
  const std::string& name = *options.batch;
  std::ifstream file;
  if (name != "-") {
    file.open(name, std::ios::binary);
    if (!file) {
      errors << "gascalc: cannot read '" << Printable(name, std::string::npos)
             << "': " << std::strerror(errno) << "\n";
      return kExitBadInput;
    }
  }
  std::istream& table = name == "-" ? std::cin : file;
  const std::string source = name == "-" ? "<stdin>" : name;
  return WriteOutput(options.output, output, errors,
                     [&](std::ostream& stream) { return RunBatch(table, source, stream, errors); });
}

// Sweeps the input set's calculator over the asked range (by default the operating range
// its conditions page holds). Failed points stay in the output as such; each is named on
// standard error and the exit code is then kExitFormulaFailed, as for a failed Calculate.
int RunSweepOptions(const Options& options, std::ostream& output, std::ostream& errors) {
  const SweepOptions& asked = *options.sweep;
  SchemaRoot root;
  root.Start();
  const CheckedSet set = ReadCheckedSet(asked.input, root, errors);
  if (!set.refusal.empty()) return kExitBadInput;
  ApplyInputSet(set.entries, root);

  SweepRequest request{.variable = asked.variable, .points = asked.points};
  if (asked.from) {
    request.from = *asked.from;
    request.to = *asked.to;
  } else {
    const std::optional<SweepRange> range = OperatingRange(CurrentInputs(root), asked.variable);
    if (!range) {
      errors << "gascalc: " << set.shown << ": the operating range of "
             << AxisTitleOf(asked.variable) << " does not hold numbers; give --from and --to\n";
      return kExitBadInput;
    }
    request.from = range->from;
    request.to = range->to;
  }
  const Sweep sweep = RunSweep(set.entries, request);
  const std::vector<std::string> failures = FailureLines(sweep);
  const std::size_t shown = std::min(failures.size(), kMaxProblemsShown);
  for (std::size_t i = 0; i < shown; ++i) errors << "gascalc: " << failures[i] << "\n";
  if (failures.size() > shown) {
    errors << "gascalc: and " << failures.size() - shown << " more failed points\n";
  }
  const int exitCode = failures.empty() ? kExitOk : kExitFormulaFailed;
  return WriteOutput(options.output, output, errors, [&](std::ostream& stream) {
    stream << (options.format == Format::Json ? RenderSweepJson(sweep) : RenderSweepCsv(sweep));
    return exitCode;
  });
}

}  // namespace

bool IsCommandLineMode(const std::vector<std::string>& arguments) {
  return std::ranges::any_of(arguments, [](const std::string& argument) {
    if (!argument.starts_with("--")) return false;
    if (FindOption(OptionPart(argument)) != nullptr) return true;
    if (argument.starts_with("--grab=")) return false;
    return std::ranges::find(kWindowOptions, OptionPart(argument)) == std::end(kWindowOptions);
  });
}

int RunCommandLine(const std::vector<std::string>& arguments, std::ostream& output,
                   std::ostream& errors, const PdfRenderer& pdf) {
#ifdef _WIN32
  // Windows opens the standard streams in text mode: input would end at the first Ctrl+Z byte
  // and lose its CRs, output would gain a CR before each LF. Input sets, tables and reports go
  // through them byte for byte, as on Linux and as the files given by name.
  _setmode(_fileno(stdin), _O_BINARY);
  _setmode(_fileno(stdout), _O_BINARY);
#endif
  const std::optional<Options> options = ParseOptions(arguments, errors);
  if (!options) return kExitBadInput;
  if (options->format == Format::Pdf && !pdf) {
    errors << "gascalc: --format pdf needs the program built with the window; this build has "
              "none (try --format html)\n";
    return kExitBadInput;
  }
  if (options->batch) return RunBatchOptions(*options, output, errors);
  if (options->sweep) return RunSweepOptions(*options, output, errors);
  std::string rendered;
  int exitCode = kExitOk;
  if (options->help || options->version) {
    if (options->help) {
      std::ostringstream help;
      PrintHelp(help);
      rendered = help.str();
    } else {
      rendered = "gascalc " GASCALC_VERSION "\n";
    }
  } else {
    std::vector<Outcome> outcomes;
    for (const std::string& input : options->inputs) {
      outcomes.push_back(CalculateOne(input, errors));
      if (Severity(outcomes.back().exitCode) > Severity(exitCode)) {
        exitCode = outcomes.back().exitCode;
      }
    }
    // One refused set refuses a single-file run whole: nothing is written.
    if (outcomes.size() == 1 && !outcomes.front().report) return kExitBadInput;
    if (options->format == Format::Pdf) {
      rendered = pdf(*outcomes.front().report);
      if (rendered.empty()) {
        errors << "gascalc: the PDF could not be made\n";
        return kExitBadInput;
      }
    } else {
      rendered = Render(outcomes, options->format, options->working);
    }
  }

  return WriteOutput(options->output, output, errors, [&](std::ostream& stream) {
    stream << rendered;
    return exitCode;
  });
}

}  // namespace gascalc::cli
