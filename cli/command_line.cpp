#include "cli/command_line.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <csignal>
#include <cstring>
#include <functional>
#include <iostream>
#include <optional>
#include <string_view>
#include <system_error>

#include "cli/batch.h"
#include "cli/output_file.h"
#include "cli/own_models.h"
#include "inputs/input_file.h"
#include "inputs/input_keys.h"
#include "inputs/input_set.h"
#include "report/calculator.h"
#include "report/comparison.h"
#include "report/report.h"
#include "report/sweep.h"
#include "sheets/schema_root.h"
#include "values/conversions.h"
#include "values/edit_field.h"
#include "values/message_text.h"

#ifdef _WIN32
#include <io.h>

#include <cstdio>
#endif

namespace gascalc::cli {
namespace {

constexpr std::string_view kUsage =
    "Usage:\n"
    "  gascalc [FILE]                start the calculator window (with FILE loaded)\n"
    "  gascalc --calculate FILE... [--format text|json|html|pdf] [--output OUT] [-- FILE...]\n"
    "                                calculate input sets without a window\n"
    "          [--working]           the text report shows each result's formula with its\n"
    "                                values (JSON, HTML and PDF always do)\n"
    "  gascalc --compare FILE FILE... [--format text|json|html|pdf] [--output OUT]\n"
    "                                two to five input sets side by side, each calculated\n"
    "                                as --calculate does, the inputs that differ from the\n"
    "                                first marked\n"
    "  gascalc --batch TABLE.csv [--output OUT.csv]\n"
    "                                calculate every row of a CSV table of input sets\n"
    "                                (keys and cells separated by ',' or by ';')\n"
    "  gascalc --sweep flow|pressure|temperature FILE [--points N] [--from A --to B]\n"
    "          [--format csv|json] [--output OUT]\n"
    "                                the relative error page at N points (default 201,\n"
    "                                edges included) from A to B (default: the operating\n"
    "                                range of the conditions page) of the design flow, the\n"
    "                                gas pressure or the gas temperature\n"
    "  --catalogue FILE              the instrument catalogue whose own models the lists\n"
    "                                offer (default: the window's, in the user's data\n"
    "                                folder); it fills no field\n"
    "  gascalc -h, --help            show this help\n"
    "  gascalc --version             show the version\n"
    "\n"
    "FILE (\"-\" for standard input) holds one 'key = value' a line in UTF-8; blank lines and\n"
    "lines starting with '#' are ignored. Each value is entered as if typed over the whole\n"
    "text of its field, in the order of the file; then Calculate runs once. OUT \"-\" is\n"
    "standard output; after \"--\" every argument is an input file. Keys:\n";

constexpr std::string_view kExitCodes =
    "\nExit codes: 0 success; 2 bad arguments, input or output file; 3 a formula failed\n"
    "(its message is in the report and on standard error). With several files, the worst.\n";

constexpr std::string_view kTryHelp = "Try 'gascalc --help'.\n";

// The modes of the command line, as a set of bits: which one the options ask for and which
// ones an option or a format belongs to.
enum Mode : unsigned {
  kCalculateMode = 1,
  kBatchMode = 2,
  kSweepMode = 4,
  kHelpMode = 8,
  kVersionMode = 16,
  kCompareMode = 32,
};

// What an option takes after it.
enum class Takes {
  Nothing,
  File,             // one argument, any text ("-" is standard input or output)
  Files,            // the arguments up to the next option ("-" included)
  VariableAndFile,  // a sweep variable, then an input file
  Variable,         // a sweep variable
  Count,            // a whole number
  Number,           // a number as a field takes it
  Format,           // one of kFormats
};

struct OptionSpec {
  std::string_view name;
  std::string_view shortName;  // "" when it has none
  Takes takes;
  std::string_view needs;  // what is missing when nothing follows it
  unsigned modes;          // the modes it belongs to
};

constexpr OptionSpec kOptions[] = {
    {"--calculate", "", Takes::Files, "an input file", kCalculateMode},
    {"--compare", "", Takes::Files, "input files", kCompareMode},
    {"--batch", "", Takes::File, "a file name", kBatchMode},
    {"--sweep", "", Takes::VariableAndFile,
     "a variable (flow, pressure or temperature) and an input file", kSweepMode},
    {"--points", "", Takes::Count, "a number", kSweepMode},
    {"--from", "", Takes::Number, "a number", kSweepMode},
    {"--to", "", Takes::Number, "a number", kSweepMode},
    {"--format", "", Takes::Format, "a format: text, json, html, pdf or csv",
     kCalculateMode | kSweepMode | kCompareMode},
    {"--output", "", Takes::File, "a file name",
     kCalculateMode | kBatchMode | kSweepMode | kCompareMode},
    {"--help", "-h", Takes::Nothing, "", kHelpMode},
    {"--version", "", Takes::Nothing, "", kVersionMode},
    {"--working", "", Takes::Nothing, "", kCalculateMode},
    {"--plot", "", Takes::Variable, "a variable (flow, pressure or temperature)", kCalculateMode},
    {"--catalogue", "", Takes::File, "a file name",
     kCalculateMode | kBatchMode | kSweepMode | kCompareMode},
};

// Ends the options: every argument after it is an input file of --calculate.
constexpr std::string_view kEndOfOptions = "--";

enum class Format { Text, Json, Html, Pdf, Csv };

struct FormatSpec {
  std::string_view name;
  Format format;
  unsigned modes;  // the modes that write it
  bool oneInput;   // a document of one input set
};

constexpr FormatSpec kFormats[] = {
    {"text", Format::Text, kCalculateMode | kCompareMode, false},
    {"json", Format::Json, kCalculateMode | kSweepMode | kCompareMode, false},
    {"html", Format::Html, kCalculateMode | kCompareMode, true},
    {"pdf", Format::Pdf, kCalculateMode | kCompareMode, true},
    {"csv", Format::Csv, kSweepMode, false},
};

// Options the window (app/program.cpp) or the toolkit takes (with one dash or two); they never
// choose this mode.
constexpr std::string_view kWindowOptions[] = {
    "--exit-after-paint",
    "--platform",
    "--platformpluginpath",
    "--platformtheme",
    "--plugin",
    "--style",
    "--stylesheet",
    "--reverse",
    "--qwindowgeometry",
    "--qwindowicon",
    "--qwindowtitle",
    "--session",
    "--display",
    "--widgetcount",
    "--geometry",
    "--title",
    "--icon",
    "--name",
    "--nograb",
    "--dograb",
    "--visual",
    "--qmljsdebugger",
};

const OptionSpec* FindOption(std::string_view argument) {
  for (const OptionSpec& option : kOptions) {
    if (option.name == argument || (!option.shortName.empty() && option.shortName == argument)) {
      return &option;
    }
  }
  return nullptr;
}

const FormatSpec* FindFormat(std::string_view name) {
  for (const FormatSpec& format : kFormats) {
    if (format.name == name) return &format;
  }
  return nullptr;
}

// "a, b or c" of the names of the formats that `mode` writes, its default first.
std::string FormatNames(unsigned mode, Format first = Format::Text) {
  std::vector<std::string_view> names;
  for (const FormatSpec& format : kFormats) {
    if ((format.modes & mode) == 0) continue;
    names.insert(format.format == first ? names.begin() : names.end(), format.name);
  }
  std::string text;
  for (std::size_t i = 0; i < names.size(); ++i) {
    text += i == 0 ? "" : i + 1 == names.size() ? " or " : ", ";
    text += names[i];
  }
  return text;
}

std::string_view OptionPart(std::string_view argument) {
  return argument.substr(0, argument.find('='));
}

// An option's argument: any text but an option (a lone "-" is a file).
bool IsOperand(const std::string& argument) {
  return argument == "-" || !argument.starts_with("-");
}

bool IsOption(const std::string& argument) {
  return !IsOperand(argument);
}

// A range end as a field takes it, a decimal comma too; nullopt for another text.
std::optional<double> RangeEnd(const std::string& text) {
  const std::string number = WithDecimalPoint(text);
  if (!IsCompleteNumber(LowerAscii(number))) return std::nullopt;
  return TextToReal(number);
}

// A number of points: decimal digits only (leading zeros read as the value has them),
// nullopt otherwise or when too long to be one.
std::optional<int> PointCount(const std::string& text) {
  if (text.empty() || !std::ranges::all_of(text, [](char c) { return c >= '0' && c <= '9'; })) {
    return std::nullopt;
  }
  const std::string digits = text.substr(std::min(text.find_first_not_of('0'), text.size() - 1));
  if (digits.size() > 9) return std::nullopt;
  return std::stoi(digits);
}

// The options as read, each converted to what it takes; their combination is not checked.
struct ReadOptions {
  std::vector<const OptionSpec*> given;  // in order
  std::vector<std::string> inputs;       // of --calculate or --compare, and every file after "--"
  std::vector<std::string> endedInputs;  // the files after "--"
  std::optional<std::string> batch;
  std::optional<SweepVariable> sweepVariable;
  std::string sweepInput;
  std::optional<SweepVariable> plotVariable;
  std::optional<int> points;
  std::optional<double> from;
  std::optional<double> to;
  const FormatSpec* format = nullptr;
  std::optional<std::string> output;
  std::optional<std::string> catalogue;

  bool Has(std::string_view name) const {
    return std::ranges::any_of(given, [name](const OptionSpec* o) { return o->name == name; });
  }
};

// What is wrong with the arguments, or nothing.
using Problem = std::optional<std::string>;

// Reads every argument into `read`: the first problem of an option's own (unknown, given twice,
// missing or bad value) ends the reading.
Problem ReadArguments(const std::vector<std::string>& arguments, ReadOptions& read) {
  for (std::size_t i = 0; i < arguments.size(); ++i) {
    const std::string& argument = arguments[i];
    if (argument == kEndOfOptions) {
      read.endedInputs.assign(arguments.begin() + static_cast<std::ptrdiff_t>(i) + 1,
                              arguments.end());
      break;
    }
    const OptionSpec* option = FindOption(argument);
    if (option == nullptr) {
      if (!IsOperand(argument)) return "unknown option '" + Printable(argument) + "'";
      return "unexpected argument '" + Printable(argument) + "'";
    }
    if (read.Has(option->name)) return std::string(option->name) + " given twice";
    read.given.push_back(option);
    const std::string name(option->name);
    const bool more = i + 1 < arguments.size();
    if (option->takes != Takes::Nothing && option->takes != Takes::Files && !more) {
      return name + " needs " + std::string(option->needs);
    }
    switch (option->takes) {
      case Takes::Nothing:
        break;
      case Takes::Files:
        while (i + 1 < arguments.size() && IsOperand(arguments[i + 1])) {
          read.inputs.push_back(arguments[++i]);
        }
        break;
      case Takes::File:
        (name == "--batch"       ? read.batch
         : name == "--catalogue" ? read.catalogue
                                 : read.output) = arguments[++i];
        break;
      case Takes::VariableAndFile: {
        const std::string& variableName = arguments[++i];
        const SweepVariableInfo* variable = FindSweepVariable(variableName);
        if (variable == nullptr) {
          return "unknown sweep variable '" + Printable(variableName) +
                 "' (flow, pressure or temperature)";
        }
        if (i + 1 >= arguments.size() || !IsOperand(arguments[i + 1])) {
          return "--sweep needs an input file after the variable";
        }
        read.sweepVariable = variable->variable;
        read.sweepInput = arguments[++i];
        break;
      }
      case Takes::Variable: {
        const std::string& variableName = arguments[++i];
        const SweepVariableInfo* variable = FindSweepVariable(variableName);
        if (variable == nullptr) {
          return "unknown sweep variable '" + Printable(variableName) +
                 "' (flow, pressure or temperature)";
        }
        read.plotVariable = variable->variable;
        break;
      }
      case Takes::Count: {
        read.points = PointCount(arguments[++i]);
        if (!read.points || *read.points < kMinSweepPoints || *read.points > kMaxSweepPoints) {
          return name + " '" + Printable(arguments[i]) + "': " + CheckSweepRequest({.points = 0});
        }
        break;
      }
      case Takes::Number: {
        const std::optional<double> end = RangeEnd(arguments[++i]);
        if (!end) return name + " '" + Printable(arguments[i]) + "' is not a number";
        if (!std::isfinite(*end)) {
          return name + " '" + Printable(arguments[i]) + "' is not a finite number";
        }
        (name == "--from" ? read.from : read.to) = end;
        break;
      }
      case Takes::Format:
        read.format = FindFormat(arguments[++i]);
        if (read.format == nullptr) {
          return "unknown format '" + Printable(arguments[i]) + "' (" + FormatNames(~0U) + ")";
        }
        break;
    }
  }
  read.inputs.insert(read.inputs.end(), read.endedInputs.begin(), read.endedInputs.end());
  return std::nullopt;
}

struct SweepOptions {
  SweepVariable variable = SweepVariable::Flow;
  std::string input;
  int points = kDefaultSweepPoints;
  std::optional<double> from;
  std::optional<double> to;
};

// What the command line is to do: the options read and checked together.
struct Options {
  unsigned mode = kCalculateMode;
  std::vector<std::string> inputs;
  std::string batch;
  SweepOptions sweep;
  Format format = Format::Text;
  std::optional<std::string> output;  // none: standard output
  bool working = false;               // the text report shows the working
  // The PDF ends with the chart of the relative error page over this variable's operating range.
  std::optional<SweepVariable> plot;
  std::optional<std::string> catalogue;  // none: the window's own
};

constexpr std::string_view kWorkingProblem =
    "--working belongs to --calculate with the text format";

// Checks the combination of the options read; the first problem, or nothing.
Problem CheckCombination(const ReadOptions& read, std::size_t argumentCount, Options& options) {
  if (read.Has("--help") || read.Has("--version")) {
    if (argumentCount != 1) return "--help and --version take no other argument";
    options.mode = read.Has("--help") ? kHelpMode : kVersionMode;
    return std::nullopt;
  }
  options.mode = read.Has("--sweep")     ? kSweepMode
                 : read.Has("--batch")   ? kBatchMode
                 : read.Has("--compare") ? kCompareMode
                                         : kCalculateMode;
  options.catalogue = read.catalogue;
  if (read.Has("--compare") &&
      (read.Has("--calculate") || read.Has("--batch") || read.Has("--sweep"))) {
    return "--compare excludes --calculate, --batch and --sweep";
  }
  if (options.mode == kSweepMode) {
    if (read.Has("--calculate") || read.Has("--batch")) {
      return "--sweep excludes --calculate and --batch";
    }
    if (read.from.has_value() != read.to.has_value()) return "--from and --to go together";
  }
  for (const OptionSpec* option : read.given) {
    if ((option->modes & options.mode) != 0) continue;
    if (option->name == "--calculate") return "--batch and --calculate exclude each other";
    if (option->name == "--format") return "--batch writes CSV; it takes no --format";
    if (option->name == "--working") return std::string(kWorkingProblem);
    if (option->name == "--plot") return "--plot belongs to --calculate with --format pdf";
    return std::string(option->name) + " belongs to --sweep";
  }
  if (read.format != nullptr && (read.format->modes & options.mode) == 0) {
    if (options.mode == kCompareMode) return "--compare writes " + FormatNames(kCompareMode);
    return options.mode == kSweepMode
               ? "--sweep writes " + FormatNames(kSweepMode, Format::Csv)
               : "--format " + std::string(read.format->name) + " belongs to --sweep";
  }
  const bool takesFiles = options.mode == kCalculateMode || options.mode == kCompareMode;
  if (!takesFiles && !read.endedInputs.empty()) {
    return "unexpected argument '" + Printable(read.endedInputs.front()) + "'";
  }
  if (read.output && *read.output != "-") options.output = read.output;
  switch (options.mode) {
    case kSweepMode:
      options.sweep = {*read.sweepVariable, read.sweepInput,
                       read.points.value_or(kDefaultSweepPoints), read.from, read.to};
      options.format = read.format != nullptr ? read.format->format : Format::Csv;
      return std::nullopt;
    case kBatchMode:
      options.batch = *read.batch;
      return std::nullopt;
    default:
      break;
  }
  if (options.mode == kCompareMode) {
    if (read.inputs.size() < kMinComparedColumns) {
      return "--compare needs two to five input files";
    }
    if (read.inputs.size() > kMaxComparedColumns) {
      return "--compare takes at most five input files";
    }
  }
  if (read.inputs.empty()) return "--calculate needs an input file";
  if (std::ranges::count(read.inputs, "-") > 1) return "standard input given twice";
  options.inputs = read.inputs;
  if (read.format != nullptr) {
    options.format = read.format->format;
    // The comparison is one document of all its sets.
    if (options.mode == kCalculateMode && read.format->oneInput && options.inputs.size() > 1) {
      return "--format " + std::string(read.format->name) + " takes one input file";
    }
  }
  options.working = read.Has("--working");
  options.plot = read.plotVariable;
  if (options.plot && options.format != Format::Pdf) return "--plot belongs to --format pdf";
  if (options.working && options.format != Format::Text) return std::string(kWorkingProblem);
  return std::nullopt;
}

// Reads the arguments, then checks them together; nullopt after printing the first problem.
std::optional<Options> ParseOptions(const std::vector<std::string>& arguments,
                                    std::ostream& errors) {
  ReadOptions read;
  Options options;
  Problem problem = ReadArguments(arguments, read);
  if (!problem) problem = CheckCombination(read, arguments.size(), options);
  if (problem) {
    errors << "gascalc: " << *problem << "\n" << kTryHelp;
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
  std::vector<InputEntry> inputs;    // every input as calculated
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
  Calculator calculator;
  CheckedSet set = ReadCheckedSet(name, calculator.root(), errors);
  if (!set.refusal.empty()) {
    outcome.refusal = std::move(set.refusal);
    outcome.exitCode = kExitBadInput;
    return outcome;
  }
  calculator.Apply(set.entries);
  calculator.Calculate();
  for (const std::string& message : calculator.messages()) {
    errors << "gascalc: " << OneLine(message) << "\n";
  }
  outcome.exitCode = calculator.failed() ? kExitFormulaFailed : kExitOk;
  outcome.report = CollectReport(outcome.source, calculator);
  outcome.inputs = calculator.Inputs();
  return outcome;
}

// How bad an exit code is: a refused input is worse than a failed formula.
int Severity(int exitCode) {
  return exitCode == kExitBadInput ? 2 : exitCode == kExitFormulaFailed ? 1 : 0;
}

// What a mode wrote: its exit code, and whether the output is whole, to be kept (an output
// file then replaces OUT; otherwise OUT stays as it was).
struct Written {
  int exitCode = kExitOk;
  bool keep = true;
};

// Several input sets, each written as soon as it is calculated, so that memory stays flat
// whatever their number; stops when the output has failed.
Written WriteEach(const std::vector<std::string>& inputs, Format format, bool working,
                  std::ostream& stream, std::ostream& errors) {
  Written written;
  for (std::size_t i = 0; i < inputs.size() && stream; ++i) {
    const Outcome outcome = CalculateOne(inputs[i], errors);
    if (Severity(outcome.exitCode) > Severity(written.exitCode)) {
      written.exitCode = outcome.exitCode;
    }
    if (format == Format::Json) {
      stream << RenderJsonArrayElement(
          {outcome.source, outcome.report ? &*outcome.report : nullptr, outcome.refusal}, i == 0);
      continue;
    }
    if (i > 0) stream << "\n";
    if (outcome.report) {
      stream << RenderText(*outcome.report, working);
    } else {
      stream << "gascalc " GASCALC_VERSION " - " << Printable(outcome.source, std::string::npos)
             << "\n\nRefused\n";
      for (const std::string& problem : outcome.refusal) stream << "  " << problem << "\n";
    }
  }
  if (format == Format::Json) stream << kJsonArrayEnd;
  return written;
}

Written WriteCalculated(const Options& options, std::ostream& stream, std::ostream& errors,
                        const PdfRenderer& pdf) {
  if (options.inputs.size() > 1) {
    return WriteEach(options.inputs, options.format, options.working, stream, errors);
  }
  const Outcome outcome = CalculateOne(options.inputs.front(), errors);
  // A refused set refuses a single-file run whole: nothing is written.
  if (!outcome.report) return {kExitBadInput, false};
  const Report& report = *outcome.report;
  switch (options.format) {
    case Format::Pdf: {
      std::optional<Sweep> plot;
      if (options.plot) {
        // Over the operating range the set gives, as the plot window opens.
        const std::optional<SweepRange> range = OperatingRange(outcome.inputs, *options.plot);
        const SweepRequest request{*options.plot, range ? range->from : 0,
                                   range ? range->to : INFINITY, kDefaultSweepPoints};
        if (const std::string problem = CheckSweepRequest(request); !range || !problem.empty()) {
          errors << "gascalc: --plot: the operating range of " << InfoOf(*options.plot).name
                 << " in '" << Printable(outcome.source, std::string::npos) << "' gives no chart: "
                 << (problem.empty() ? "its ends are not complete numbers" : problem) << "\n";
          return {kExitBadInput, false};
        }
        plot = RunSweep(outcome.inputs, request);
      }
      const std::string bytes = pdf(report, plot ? &*plot : nullptr);
      if (bytes.empty()) {
        errors << "gascalc: the PDF could not be made\n";
        return {kExitBadInput, false};
      }
      stream << bytes;
      break;
    }
    case Format::Json:
      stream << RenderJson(report);
      break;
    case Format::Html:
      stream << RenderHtml(report);
      break;
    default:
      stream << RenderText(report, options.working);
  }
  return {outcome.exitCode, true};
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
// OUT is replaced only by an output that `write` keeps. `note`, when `write` has filled it, is
// said on standard error once the output is in place.
int WriteOutput(const std::optional<std::string>& path, std::ostream& output, std::ostream& errors,
                const std::function<Written(std::ostream&)>& write,
                const std::string* note = nullptr) {
  if (path) {
    const auto cannotWrite = [&](const std::string& problem) {
      errors << "gascalc: cannot write '" << Printable(*path, std::string::npos) << "': " << problem
             << "\n";
      return kExitBadInput;
    };
    AtomicOutputFile out(*path);
    // Nothing is read or calculated for an output that cannot be made.
    if (!out.error().empty()) return cannotWrite(out.error());
    AtomicFileBuffer buffer(out);
    std::ostream stream(&buffer);
    const Written written = write(stream);
    stream.flush();
    if (!out.error().empty()) return cannotWrite(out.error());
    if (!written.keep) return written.exitCode;
    const std::string problem = out.Commit();
    if (!problem.empty()) return cannotWrite(problem);
    if (note != nullptr && !note->empty()) errors << "gascalc: " << *note << "\n";
    return written.exitCode;
  }
  errno = 0;
  const Written written = write(output);
  output.flush();
  if (!output) {
    const int error = errno;
    errors << "gascalc: cannot write to standard output: "
           << (error != 0 ? std::strerror(error) : "the write failed") << "\n";
    return kExitBadInput;
  }
  if (note != nullptr && !note->empty()) errors << "gascalc: " << *note << "\n";
  return written.exitCode;
}

// Reads a file descriptor for a stream. A failed read throws with the system's reason, which
// the stream passes on when its exceptions() include badbit: a table says why it cannot be
// read ("Is a directory", "Bad file descriptor").
class DescriptorBuffer : public std::streambuf {
 public:
  explicit DescriptorBuffer(int descriptor) : descriptor_(descriptor) {}

 protected:
  int_type underflow() override {
    for (;;) {
      const auto count = ReadDescriptor(descriptor_, buffer_, sizeof buffer_);
      if (count > 0) {
        setg(buffer_, buffer_, buffer_ + count);
        return traits_type::to_int_type(buffer_[0]);
      }
      if (count == 0) return traits_type::eof();
      if (errno != EINTR) throw std::system_error(errno, std::generic_category());
    }
  }

 private:
  int descriptor_;
  char buffer_[64 * 1024];
};

// "t.csv: 2 of 5 rows refused ...; the result table was written to ...", or "" when no row of a
// finished table was refused.
std::string RefusedRowsNote(const BatchResult& result, const std::string& table,
                            const std::optional<std::string>& output) {
  if (!result.finished || result.refusedRows == 0) return {};
  return table + ": " + std::to_string(result.refusedRows) + " of " + std::to_string(result.rows) +
         (result.rows == 1 ? " row" : " rows") +
         " refused (each row's reason is in its reason column); the result table was written to " +
         (output ? "'" + Printable(*output, std::string::npos) + "'" : "standard output");
}

int RunBatchOptions(const Options& options, std::ostream& output, std::ostream& errors) {
  const std::string& name = options.batch;
  const std::string shown = name == "-" ? "<stdin>" : Printable(name, std::string::npos);
  const int descriptor = name == "-" ? 0 : OpenForReading(name);
  if (descriptor < 0) {
    errors << "gascalc: cannot read '" << shown << "': " << std::strerror(errno) << "\n";
    return kExitBadInput;
  }
  DescriptorBuffer buffer(descriptor);
  std::istream table(&buffer);
  table.exceptions(std::ios::badbit);
  const std::string source = name == "-" ? "<stdin>" : name;
  std::string note;
  const int exitCode = WriteOutput(
      options.output, output, errors,
      [&](std::ostream& stream) {
        const BatchResult result = RunBatch(table, source, stream, errors);
        note = RefusedRowsNote(result, shown, options.output);
        return Written{result.exitCode, result.finished};
      },
      &note);
  if (descriptor != 0) CloseDescriptor(descriptor);
  return exitCode;
}

// Sweeps the input set's calculator over the asked range (by default the operating range
// its conditions page holds). Failed points stay in the output as such; each is named on
// standard error and the exit code is then kExitFormulaFailed, as for a failed Calculate.
int RunSweepOptions(const Options& options, std::ostream& output, std::ostream& errors) {
  const SweepOptions& asked = options.sweep;
  Calculator calculator;
  const CheckedSet set = ReadCheckedSet(asked.input, calculator.root(), errors);
  if (!set.refusal.empty()) return kExitBadInput;
  calculator.Apply(set.entries);

  SweepRequest request{.variable = asked.variable, .points = asked.points};
  if (asked.from) {
    request.from = *asked.from;
    request.to = *asked.to;
  } else {
    const std::optional<SweepRange> range = OperatingRange(calculator.Inputs(), asked.variable);
    if (!range) {
      errors << "gascalc: " << set.shown << ": the operating range of "
             << AxisTitleOf(asked.variable) << " does not hold numbers; give --from and --to\n";
      return kExitBadInput;
    }
    request.from = range->from;
    request.to = range->to;
  }
  // Ends too large for a double (1e999, in FILE or typed) would give points that are no
  // numbers.
  if (const std::string problem = CheckSweepRequest(request); !problem.empty()) {
    errors << "gascalc: " << set.shown << ": " << problem << " (from " << RealToText(request.from)
           << " to " << RealToText(request.to) << ")\n";
    return kExitBadInput;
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
    return Written{exitCode, true};
  });
}

// Compares two to five input sets, each read and checked as --calculate reads it: a refused set
// is a refused column, the others are calculated; the exit code is the worst of the columns.
int RunCompareOptions(const Options& options, std::ostream& output, std::ostream& errors,
                      const ComparisonPdfRenderer& pdf) {
  return WriteOutput(options.output, output, errors, [&](std::ostream& stream) {
    Written written;
    std::vector<ComparisonColumn> columns;
    for (const std::string& name : options.inputs) {
      const std::string source = name == "-" ? "<stdin>" : name;
      int exitCode = kExitOk;
      Calculator check;
      CheckedSet set = ReadCheckedSet(name, check.root(), errors);
      if (!set.refusal.empty()) {
        columns.push_back(RefusedColumn(source, std::move(set.refusal)));
        exitCode = kExitBadInput;
      } else {
        columns.push_back(CalculateColumn(source, set.entries));
        for (const std::string& message : columns.back().report->messages) {
          errors << "gascalc: " << OneLine(message) << "\n";
        }
        if (columns.back().failed()) exitCode = kExitFormulaFailed;
      }
      if (Severity(exitCode) > Severity(written.exitCode)) written.exitCode = exitCode;
    }
    switch (options.format) {
      case Format::Pdf: {
        const std::string bytes = pdf(columns);
        if (bytes.empty()) {
          errors << "gascalc: the PDF could not be made\n";
          return Written{kExitBadInput, false};
        }
        stream << bytes;
        break;
      }
      case Format::Json:
        stream << RenderComparisonJson(columns);
        break;
      case Format::Html:
        stream << RenderComparisonHtml(columns);
        break;
      default:
        stream << RenderComparisonText(columns);
    }
    return written;
  });
}

// The identity of a regular file, to tell whether OUT is one of the inputs.
struct FileIdentity {
  unsigned long long device = 0;
  unsigned long long inode = 0;
  bool operator==(const FileIdentity&) const = default;
};

std::optional<FileIdentity> RegularFile(const std::string& name) {
#ifdef _WIN32
  (void)name;
  return std::nullopt;
#else
  struct stat status {};
  const int result = name == "-" ? ::fstat(0, &status) : ::stat(name.c_str(), &status);
  if (result != 0 || !S_ISREG(status.st_mode)) return std::nullopt;
  return FileIdentity{static_cast<unsigned long long>(status.st_dev),
                      static_cast<unsigned long long>(status.st_ino)};
#endif
}

// The input that OUT would replace (the same file, by device and inode), or nothing.
std::optional<std::string> InputReplacedByOutput(const Options& options) {
  if (!options.output) return std::nullopt;
  const std::optional<FileIdentity> output = RegularFile(*options.output);
  if (!output) return std::nullopt;
  std::vector<std::string> inputs = options.inputs;
  if (options.mode == kBatchMode) inputs.push_back(options.batch);
  if (options.mode == kSweepMode) inputs.push_back(options.sweep.input);
  for (const std::string& input : inputs) {
    if (RegularFile(input) == output) return input;
  }
  return std::nullopt;
}

}  // namespace

bool IsCommandLineMode(const std::vector<std::string>& arguments) {
  for (const std::string& argument : arguments) {
    if (argument == kEndOfOptions) break;  // file names follow
    if (FindOption(OptionPart(argument)) != nullptr) return true;
    // A file name, "-", or the window's picture option.
    if (!IsOption(argument) || argument.starts_with("--grab=")) continue;
    // Any other "-x" or "--x" is an option of the window or of the toolkit, or it is refused
    // here: the toolkit would end the program on one it does not know ("-v") without a display.
    const std::string asLong = argument.starts_with("--") ? argument : "-" + argument;
    if (std::ranges::find(kWindowOptions, OptionPart(asLong)) == std::end(kWindowOptions)) {
      return true;
    }
  }
  return false;
}

int RunCommandLine(const std::vector<std::string>& arguments, std::ostream& output,
                   std::ostream& errors, const PdfRenderer& pdf,
                   const ComparisonPdfRenderer& comparisonPdf) {
#ifdef _WIN32
  // Windows opens the standard streams in text mode: input would end at the first Ctrl+Z byte
  // and lose its CRs, output would gain a CR before each LF. Input sets, tables and reports go
  // through them byte for byte, as on Linux and as the files given by name.
  _setmode(_fileno(stdin), _O_BINARY);
  _setmode(_fileno(stdout), _O_BINARY);
#else
  // Past a file-size limit a write fails with "File too large" and exit 2, standard output
  // included, instead of the process ending without a word.
  std::signal(SIGXFSZ, SIG_IGN);
#endif
  const std::optional<Options> options = ParseOptions(arguments, errors);
  if (!options) return kExitBadInput;
  if (options->format == Format::Pdf && (options->mode == kCompareMode ? !comparisonPdf : !pdf)) {
    errors << "gascalc: --format pdf needs the program built with the window; this build has "
              "none (try --format html)\n";
    return kExitBadInput;
  }
  if (const std::optional<std::string> input = InputReplacedByOutput(*options)) {
    errors << "gascalc: --output '" << Printable(*options->output, std::string::npos)
           << "' is the input '" << Printable(*input, std::string::npos)
           << "'; the results would replace it: write them to another file\n";
    return kExitBadInput;
  }
  if (options->mode != kHelpMode && options->mode != kVersionMode &&
      !ReadOwnModels(options->catalogue, errors)) {
    return kExitBadInput;
  }
  switch (options->mode) {
    case kHelpMode:
      return WriteOutput(options->output, output, errors, [](std::ostream& stream) {
        PrintHelp(stream);
        return Written{};
      });
    case kVersionMode:
      return WriteOutput(options->output, output, errors, [](std::ostream& stream) {
        stream << "gascalc " GASCALC_VERSION "\n";
        return Written{};
      });
    case kBatchMode:
      return RunBatchOptions(*options, output, errors);
    case kSweepMode:
      return RunSweepOptions(*options, output, errors);
    case kCompareMode:
      return RunCompareOptions(*options, output, errors, comparisonPdf);
    default:
      return WriteOutput(options->output, output, errors, [&](std::ostream& stream) {
        return WriteCalculated(*options, stream, errors, pdf);
      });
  }
}

}  // namespace gascalc::cli
