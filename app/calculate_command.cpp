/*
 * Calculates an input set without a window and prints a report of what the result pages show. It
 * parses the arguments after --calculate and reads "key = value" lines from a file or standard
 * input. Every entry is checked against a fresh SchemaRoot, and only when all pass are the values
 * typed into its fields and lists in file order. Calculate then runs once, and the page captions
 * and values are rendered as text, JSON or HTML. The kFieldKeys and kChoiceKeys tables drive
 * checking, entering, the report's input list and --help alike. Messages from the root's reporter
 * go to standard error and into the report, and they make the exit code kExitFormulaFailed.
 */
#include "app/calculate_command.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <ctime>
#include <fstream>
#include <iostream>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <sstream>
#include <string_view>

#include "catalogue/instrument_sheet.h"
#include "catalogue/method_selector.h"
#include "sheets/error_limit_sheet.h"
#include "sheets/flow_sheet.h"
#include "sheets/operating_conditions_sheet.h"
#include "sheets/pressure_sheet.h"
#include "sheets/relative_error_sheet.h"
#include "sheets/schema_root.h"
#include "sheets/temperature_sheet.h"
#include "values/conversions.h"

namespace gascalc::app {
namespace {

// Printed by --help ahead of the key list that PrintHelp builds from the two tables.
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

// The editable inputs of the four input pages, in page order.
struct FieldKey {
  // The key as written in an input file; the accessor below returns that input's field on a given
  // root and is a plain function pointer, so each table entry uses a captureless lambda.
  std::string_view key;
  EditField& (*field)(SchemaRoot&);
};

// clang-format off
const FieldKey kFieldKeys[] = {
    {"pressure.accuracy_class", [](SchemaRoot& r) -> EditField& { return r.pressure().accuracyClass(); }},
    {"pressure.upper_limit", [](SchemaRoot& r) -> EditField& { return r.pressure().upperLimit(); }},
    {"pressure.gas_pressure", [](SchemaRoot& r) -> EditField& { return r.pressure().gasPressure(); }},
    {"pressure.ambient_deviation", [](SchemaRoot& r) -> EditField& { return r.pressure().ambientDeviation(); }},
    {"pressure.normalised_range", [](SchemaRoot& r) -> EditField& { return r.pressure().normalisedRange(); }},
    {"pressure.corrector_error", [](SchemaRoot& r) -> EditField& { return r.pressure().correctorError(); }},
    {"temperature.constant_term", [](SchemaRoot& r) -> EditField& { return r.temperature().constantTerm(); }},
    {"temperature.coefficient", [](SchemaRoot& r) -> EditField& { return r.temperature().coefficient(); }},
    {"temperature.gas_temperature", [](SchemaRoot& r) -> EditField& { return r.temperature().gasTemperature(); }},
    {"temperature.corrector_relative_error", [](SchemaRoot& r) -> EditField& { return r.temperature().correctorRelativeError(); }},
    {"temperature.corrector_absolute_error", [](SchemaRoot& r) -> EditField& { return r.temperature().correctorAbsoluteError(); }},
    {"flow.upper_limit", [](SchemaRoot& r) -> EditField& { return r.flow().meterUpperLimit(); }},
    {"flow.lower_limit", [](SchemaRoot& r) -> EditField& { return r.flow().meterLowerLimit(); }},
    {"flow.design_flow", [](SchemaRoot& r) -> EditField& { return r.flow().designFlow(); }},
    {"flow.meter_error", [](SchemaRoot& r) -> EditField& { return r.flow().meterError(); }},
    {"flow.corrector_relative_error", [](SchemaRoot& r) -> EditField& { return r.flow().correctorRelativeError(); }},
    {"flow.corrector_reduced_error", [](SchemaRoot& r) -> EditField& { return r.flow().correctorReducedError(); }},
    {"conditions.density", [](SchemaRoot& r) -> EditField& { return r.operatingConditions().density(); }},
    {"conditions.nitrogen", [](SchemaRoot& r) -> EditField& { return r.operatingConditions().nitrogen(); }},
    {"conditions.carbon_dioxide", [](SchemaRoot& r) -> EditField& { return r.operatingConditions().carbonDioxide(); }},
    {"conditions.ambient_upper", [](SchemaRoot& r) -> EditField& { return r.operatingConditions().ambientUpper(); }},
    {"conditions.ambient_lower", [](SchemaRoot& r) -> EditField& { return r.operatingConditions().ambientLower(); }},
    {"conditions.flow_max", [](SchemaRoot& r) -> EditField& { return r.operatingConditions().flowRange().maximum(); }},
    {"conditions.flow_min", [](SchemaRoot& r) -> EditField& { return r.operatingConditions().flowRange().minimum(); }},
    {"conditions.temperature_max", [](SchemaRoot& r) -> EditField& { return r.operatingConditions().temperatureRange().maximum(); }},
    {"conditions.temperature_min", [](SchemaRoot& r) -> EditField& { return r.operatingConditions().temperatureRange().minimum(); }},
    {"conditions.pressure_max", [](SchemaRoot& r) -> EditField& { return r.operatingConditions().pressureRange().maximum(); }},
    {"conditions.pressure_min", [](SchemaRoot& r) -> EditField& { return r.operatingConditions().pressureRange().minimum(); }},
};
// clang-format on

// The instrument lists and the method choice.
struct ChoiceKey {
  std::string_view key;
  ChoiceGroup& (*choice)(SchemaRoot&);
};

// The order here is the order of these keys in the report's inputs (after every field) and in
// --help.
const ChoiceKey kChoiceKeys[] = {
    {"instrument.corrector",
     [](SchemaRoot& r) -> ChoiceGroup& { return r.instruments().correctors(); }},
    {"instrument.meter", [](SchemaRoot& r) -> ChoiceGroup& { return r.instruments().meters(); }},
    {"instrument.pressure_sensor",
     [](SchemaRoot& r) -> ChoiceGroup& { return r.instruments().pressureSensors(); }},
    {"instrument.temperature_sensor",
     [](SchemaRoot& r) -> ChoiceGroup& { return r.instruments().temperatureSensors(); }},
    {"method", [](SchemaRoot& r) -> ChoiceGroup& { return r.methodSelector().methods(); }},
};

enum class Format { Text, Json, Html };

// An unset outputPath means the report goes to the output stream.
struct Options {
  std::string inputPath;
  Format format = Format::Text;
  std::optional<std::string> outputPath;
};

// line is the entry's line number in the file, counting blank and comment lines, and is used in
// every message about the entry.
struct Entry {
  std::string key;
  std::string value;
  int line = 0;
};

struct Row {
  std::string caption;
  std::string value;
};

// Everything the three renderers need, gathered after Calculate: the inputs as key and text pairs
// in table order, and each result page as a title with its rows.
struct Report {
  std::string source;
  std::vector<std::pair<std::string, std::string>> inputs;
  std::string meterErrorCaption;
  std::string relativeTitle;
  std::vector<Row> relative;
  std::string limitTitle;
  std::vector<Row> limit;
  std::vector<std::string> messages;
};

// Strips only spaces, tabs and carriage returns, so a file with CRLF line ends reads like one with
// LF.
std::string_view Trim(std::string_view text) {
  const auto isBlank = [](char c) { return c == ' ' || c == '\t' || c == '\r'; };
  while (!text.empty() && isBlank(text.front())) text.remove_prefix(1);
  while (!text.empty() && isBlank(text.back())) text.remove_suffix(1);
  return text;
}

// Parses the command-line arguments after "--calculate"; nullopt after printing the problem.
std::optional<Options> ParseOptions(const std::vector<std::string>& arguments,
                                    std::ostream& errors) {
  // The arguments start with "--calculate" itself, and it is matched like any other option.
  Options options;
  bool haveInput = false;
  for (std::size_t i = 0; i < arguments.size(); ++i) {
    const std::string& argument = arguments[i];
    const bool hasValue = i + 1 < arguments.size();
    // --calculate is taken only once and only with a value after it; a second one, or any option
    // given last with no value (as in "--calculate a --output"), falls through to unexpected
    // argument.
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
  // Reached only when no --calculate came at all, as with no arguments or "--format json" alone.
  if (!haveInput) {
    errors << "gascalc: --calculate needs an input file\n";
    return std::nullopt;
  }
  return options;
}

// Reads the input set; false after printing every problem found.
bool ReadEntries(const std::string& name, std::istream& stream, std::vector<Entry>& entries,
                 std::ostream& errors) {
  // Maps each key to the line it first appeared on; std::less<> lets it be searched without
  // building a string.
  std::map<std::string, int, std::less<>> seen;
  bool ok = true;
  std::string text;
  // Every line read is counted, skipped ones included, so the numbers match the lines of the file.
  for (int number = 1; std::getline(stream, text); ++number) {
    const std::string_view line = Trim(text);
    if (line.empty() || line.front() == '#') continue;
    // Splits at the first '=': "a = b = c" gives key "a" and value "b = c". An empty key or value
    // passes here and is left for CheckEntries.
    const std::size_t equals = line.find('=');
    if (equals == std::string_view::npos) {
      errors << name << ":" << number << ": expected 'key = value'\n";
      ok = false;
      continue;
    }
    Entry entry{std::string(Trim(line.substr(0, equals))),
                std::string(Trim(line.substr(equals + 1))), number};
    // A repeated key is reported with both line numbers, and the first entry is the one kept.
    auto [at, inserted] = seen.emplace(entry.key, number);
    if (!inserted) {
      errors << name << ":" << number << ": key '" << entry.key << "' given again (first on line "
             << at->second << ")\n";
      ok = false;
      continue;
    }
    entries.push_back(std::move(entry));
  }
  return ok;
}

// A linear search of the small table; the choice keys are searched separately by FindChoice.
const FieldKey* FindField(std::string_view key) {
  for (const FieldKey& field : kFieldKeys) {
    if (field.key == key) return &field;
  }
  return nullptr;
}

const ChoiceKey* FindChoice(std::string_view key) {
  for (const ChoiceKey& choice : kChoiceKeys) {
    if (choice.key == key) return &choice;
  }
  return nullptr;
}

// Checks every entry before anything is entered; false after printing every problem.
bool CheckEntries(const std::string& name, const std::vector<Entry>& entries, SchemaRoot& root,
                  std::ostream& errors) {
  bool ok = true;
  for (const Entry& entry : entries) {
    const std::string where = name + ":" + std::to_string(entry.line) + ": key '" + entry.key + "'";
    if (FindField(entry.key) != nullptr) {
      // Only the check sees the lowercased value; Enter types the text exactly as written.
      if (!IsCompleteNumber(LowerAscii(entry.value))) {
        errors << where << ": '" << entry.value << "' is not a complete number\n";
        ok = false;
      }
    } else if (const ChoiceKey* choice = FindChoice(entry.key)) {
      // A negative Find means the value is not among the group's items.
      if (choice->choice(root).Find(entry.value) < 0) {
        errors << where << ": '" << entry.value << "' is not in its list\n";
        ok = false;
      }
    } else {
      errors << where << ": unknown key\n";
      ok = false;
    }
  }
  return ok;
}

// Assumes CheckEntries has passed, since the result of Find goes straight to Select.
void Enter(const Entry& entry, SchemaRoot& root) {
  if (const FieldKey* field = FindField(entry.key)) {
    // Typed over the whole text of the field: the field's own rules (mirrors, the design flow
    // rule) run as they do in the window.
    field->field(root).UserEdit(entry.value, static_cast<int>(entry.value.size()));
  } else if (const ChoiceKey* choice = FindChoice(entry.key)) {
    ChoiceGroup& group = choice->choice(root);
    group.Select(group.Find(entry.value));
  }
}

// Result rows are numbered from 1 through kResultRowCount, and each one is taken with its caption
// and the text of its field.
std::vector<Row> RowsOf(ResultRows& rows) {
  std::vector<Row> result;
  for (int row = 1; row <= kResultRowCount; ++row) {
    result.push_back({rows.caption(row), rows.field(row).text()});
  }
  return result;
}

// Reads back the text each field holds after Calculate, not the values of the file, so the report
// shows what the field rules made of them. A list with nothing selected (selected() below zero)
// reports an empty string.
Report Collect(const std::string& source, SchemaRoot& root, std::vector<std::string> messages) {
  Report report;
  report.source = source;
  for (const FieldKey& field : kFieldKeys) {
    report.inputs.emplace_back(field.key, field.field(root).text());
  }
  for (const ChoiceKey& choice : kChoiceKeys) {
    const ChoiceGroup& group = choice.choice(root);
    const int selected = group.selected();
    report.inputs.emplace_back(
        choice.key, selected >= 0 ? group.items()[static_cast<std::size_t>(selected)] : "");
  }
  report.meterErrorCaption = root.flow().meterErrorCaption().caption();
  report.relativeTitle = root.relativeError().box().text;
  report.relative = RowsOf(root.relativeError().rows());
  report.limitTitle = root.errorLimit().box().text;
  report.limit = RowsOf(root.errorLimit().rows());
  report.messages = std::move(messages);
  return report;
}

// Number of characters (code points) of a UTF-8 text, for aligning columns.
std::size_t Width(std::string_view text) {
  // Counts every byte that is not a UTF-8 continuation byte, so a two-byte Cyrillic letter counts
  // once.
  return static_cast<std::size_t>(std::count_if(text.begin(), text.end(), [](char c) {
    return (static_cast<unsigned char>(c) & 0xC0) != 0x80;
  }));
}

std::string Pad(std::string_view text, std::size_t width, bool right) {
  // Text already as wide as width, or wider, is returned unpadded and uncut.
  const std::size_t fill = width > Width(text) ? width - Width(text) : 0;
  // right puts the fill before the text: Pad("1.5", 5, true) gives "  1.5".
  return right ? std::string(fill, ' ') + std::string(text)
               : std::string(text) + std::string(fill, ' ');
}

std::string OneLine(std::string text) {
  // Turns each CRLF into "; " so that a message fits on one line; a lone LF is left as it is.
  for (std::size_t at; (at = text.find("\r\n")) != std::string::npos;) text.replace(at, 2, "; ");
  return text;
}

std::string RenderText(const Report& report) {
  std::ostringstream out;
  out << "gascalc " << GASCALC_VERSION << " - " << report.source << "\n\n";
  std::size_t keyWidth = 0;
  // The key column is as wide as the longest key in the tables; the meter error caption line below
  // is padded to that same width.
  for (const auto& [key, value] : report.inputs) keyWidth = std::max(keyWidth, Width(key));
  out << "Inputs\n";
  for (const auto& [key, value] : report.inputs) {
    out << "  " << Pad(key, keyWidth, false) << "  " << value << "\n";
  }
  out << "  " << Pad("meter error caption", keyWidth, false) << "  " << report.meterErrorCaption
      << "\n";
  const auto page = [&out](const std::string& title, const std::vector<Row>& rows) {
    // Starts at 1, so an all-empty page still keeps a one-character column before " %".
    std::size_t valueWidth = 1;
    for (const Row& row : rows) valueWidth = std::max(valueWidth, Width(row.value));
    out << "\n" << title << "\n";
    for (const Row& row : rows) {
      // Values are right-aligned to the widest one on the page, each followed by " %" and then the
      // caption.
      out << "  " << Pad(row.value, valueWidth, true) << " %  " << row.caption << "\n";
    }
  };
  page(report.relativeTitle, report.relative);
  page(report.limitTitle, report.limit);
  if (!report.messages.empty()) {
    out << "\nMessages\n";
    for (const std::string& message : report.messages) out << "  " << OneLine(message) << "\n";
  }
  return out.str();
}

std::string RenderJson(const Report& report) {
  // ordered_json keeps insertion order, so the keys come out in the order of the tables.
  nlohmann::ordered_json json;
  // Created explicitly, so "inputs" is always an object.
  json["inputs"] = nlohmann::ordered_json::object();
  for (const auto& [key, value] : report.inputs) json["inputs"][key] = value;
  json["meter_error_caption"] = report.meterErrorCaption;
  const auto rows = [](const std::vector<Row>& page) {
    nlohmann::ordered_json array = nlohmann::ordered_json::array();
    for (const Row& row : page) array.push_back({{"caption", row.caption}, {"value", row.value}});
    return array;
  };
  json["relative_error"] = rows(report.relative);
  json["error_limit"] = rows(report.limit);
  json["messages"] = report.messages;
  // Invalid UTF-8 in a typed value cannot reach here (every value is a checked number or a
  // list item), but replace rather than throw should it ever happen.
  return json.dump(2, ' ', false, nlohmann::json::error_handler_t::replace) + "\n";
}

// Works byte by byte; UTF-8 text passes through unchanged because none of the escaped characters
// occurs inside a multibyte sequence.
std::string Escape(std::string_view text) {
  std::string escaped;
  for (char c : text) {
    switch (c) {
      case '&':
        escaped += "&amp;";
        break;
      case '<':
        escaped += "&lt;";
        break;
      case '>':
        escaped += "&gt;";
        break;
      case '"':
        escaped += "&quot;";
        break;
      case '\'':
        escaped += "&#39;";
        break;
      default:
        escaped.push_back(c);
    }
  }
  return escaped;
}

// The local time to the minute, for the HTML header line; localtime_r is the POSIX reentrant form.
std::string Now() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char text[32];
  std::strftime(text, sizeof text, "%Y-%m-%d %H:%M", &local);
  return text;
}

std::string RenderHtml(const Report& report) {
  std::ostringstream out;
  out << R"(<!DOCTYPE html>
<html lang="ru">
<head>
<meta charset="utf-8">
<title>Расчет погрешностей узла учета газа</title>
<style>
@page { size: A4; margin: 15mm; }
body { font-family: "Liberation Sans", Arial, sans-serif; font-size: 10pt; color: #000; margin: 0; }
h1 { font-size: 14pt; margin: 0 0 2mm 0; }
h2 { font-size: 11pt; margin: 6mm 0 2mm 0; page-break-after: avoid; }
p.meta { margin: 0 0 4mm 0; color: #333; }
table { border-collapse: collapse; width: 100%; table-layout: fixed; page-break-inside: avoid; }
td, th { border: 0.3mm solid #888; padding: 1mm 2mm; vertical-align: top; text-align: left; }
th { background: #e6e6e6; }
td.value { text-align: right; white-space: nowrap; width: 34mm; font-weight: bold; }
td.key { font-family: "Liberation Mono", monospace; font-size: 8.5pt; width: 80mm; overflow-wrap: anywhere; }
.messages li { color: #a00000; }
@media screen { body { max-width: 180mm; margin: 10mm auto; } }
</style>
</head>
<body>
<h1>Расчет погрешностей узла учета газа</h1>
<p class="meta">gascalc )"
      << GASCALC_VERSION << " &middot; " << Escape(Now()) << " &middot; " << Escape(report.source)
      << "</p>\n";
  // Unlike the text report, an empty value gets no " %" here.
  const auto page = [&out](const std::string& title, const std::vector<Row>& rows) {
    out << "<h2>" << Escape(title) << "</h2>\n<table>\n";
    for (const Row& row : rows) {
      // An empty field (a value never published) stays empty, as in the window.
      out << "<tr><td>" << Escape(row.caption) << "</td><td class=\"value\">" << Escape(row.value)
          << (row.value.empty() ? "" : " %") << "</td></tr>\n";
    }
    out << "</table>\n";
  };
  page(report.relativeTitle, report.relative);
  page(report.limitTitle, report.limit);
  if (!report.messages.empty()) {
    out << "<h2>Сообщения</h2>\n<ul class=\"messages\">\n";
    for (const std::string& message : report.messages) {
      out << "<li>" << Escape(OneLine(message)) << "</li>\n";
    }
    out << "</ul>\n";
  }
  // The HTML puts the inputs after the results and the messages, whereas the text report puts them
  // first.
  out << "<h2>Исходные данные</h2>\n<table>\n";
  for (const auto& [key, value] : report.inputs) {
    out << "<tr><td class=\"key\">" << Escape(key) << "</td><td>" << Escape(value)
        << "</td></tr>\n";
  }
  out << "<tr><td class=\"key\">flow.meter_error_caption</td><td>"
      << Escape(report.meterErrorCaption) << "</td></tr>\n</table>\n</body>\n</html>\n";
  return out.str();
}

void PrintHelp(std::ostream& output) {
  output << kUsage;
  for (const FieldKey& field : kFieldKeys) output << "  " << field.key << "\n";
  for (const ChoiceKey& choice : kChoiceKeys) {
    output << "  " << choice.key << "   (the exact text of an item)\n";
  }
  output << kExitCodes;
}

}  // namespace

// Only the first argument decides, so "--format json --calculate f" does not enter this mode.
bool IsCommandLineMode(const std::vector<std::string>& arguments) {
  return !arguments.empty() && (arguments[0] == "--calculate" || arguments[0] == "--help");
}

int RunCommandLine(const std::vector<std::string>& arguments, std::istream& input,
                   std::ostream& output, std::ostream& errors) {
  // --help must stand alone; anything after it is a bad-arguments exit.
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

  std::vector<Entry> entries;
  const std::string& name = options->inputPath;
  if (name == "-") {
    if (!ReadEntries("<stdin>", input, entries, errors)) return kExitBadInput;
  } else {
    // Opened in binary mode, so CR characters reach Trim, which removes them.
    std::ifstream file(name, std::ios::binary);
    if (!file) {
      errors << "gascalc: cannot read '" << name << "': " << std::strerror(errno) << "\n";
      return kExitBadInput;
    }
    if (!ReadEntries(name, file, entries, errors)) return kExitBadInput;
    // bad() tells a read error apart from the end of the file, which getline also stops at.
    if (file.bad()) {
      errors << "gascalc: cannot read '" << name << "'\n";
      return kExitBadInput;
    }
  }

  SchemaRoot root;
  std::vector<std::string> messages;
  // The reporter is set before Start, so every message the root reports from then on lands in
  // messages.
  root.SetReporter(
      [&messages](const std::string&, const std::string& text) { messages.push_back(text); });
  root.Start();
  // The check needs the root because choice values are looked up in its lists; on any problem
  // nothing is entered.
  if (!CheckEntries(name == "-" ? "<stdin>" : name, entries, root, errors)) return kExitBadInput;
  // Entered in file order, and each field's own rules run as that entry is typed, so a later entry
  // can be affected by an earlier one.
  for (const Entry& entry : entries) Enter(entry, root);
  root.Calculate();
  // Messages go to standard error here and also into the report built below.
  for (const std::string& message : messages) errors << "gascalc: " << OneLine(message) << "\n";

  const Report report = Collect(name == "-" ? "<stdin>" : name, root, messages);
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
    // Truncates any existing file and writes the report to it directly.
    std::ofstream file(*options->outputPath, std::ios::binary | std::ios::trunc);
    if (!file || !(file << rendered) || !file.flush()) {
      errors << "gascalc: cannot write '" << *options->outputPath << "': " << std::strerror(errno)
             << "\n";
      // A failed write counts as a bad output file, exit code 2 as kExitCodes describes.
      return kExitBadInput;
    }
  } else {
    output << rendered << std::flush;
  }
  root.Close();
  // Any reported message gives exit code 3, even though the report was written in full.
  return messages.empty() ? kExitOk : kExitFormulaFailed;
}

}  // namespace gascalc::app
