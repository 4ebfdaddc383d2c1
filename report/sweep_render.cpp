// A sweep's points as CSV and JSON, for spreadsheets and other programs.
#include <nlohmann/json.hpp>

#include "inputs/csv_table.h"
#include "report/plausibility.h"
#include "report/printed_report.h"
#include "report/report.h"
#include "report/sweep.h"
#include "values/conversions.h"

namespace gascalc {
namespace {

// Joins the point's failure messages with "; ", each flattened by OneLine. For example, messages
// "a" and "b" give "a; b". A point with no messages gives an empty reason.
std::string Reason(const SweepPoint& point) {
  std::string reason;
  for (const std::string& message : point.messages) {
    reason += (reason.empty() ? "" : "; ") + OneLine(message);
  }
  return reason;
}

// Joined the same way, but the warning texts are not flattened.
std::string Warnings(const SweepPoint& point) {
  std::string joined;
  for (const std::string& warning : point.warnings)
    joined += (joined.empty() ? "" : "; ") + warning;
  return joined;
}

}  // namespace

// The header holds the typed key, "status" and "reason", then relative_error.N for N from 1 to the
// number of captions, then "warnings". A record matches it column for column only while each point
// holds one text per caption.
std::string RenderSweepCsv(const Sweep& sweep) {
  std::vector<std::string> header = {std::string(InfoOf(sweep.request.variable).typedKey), "status",
                                     "reason"};
  for (std::size_t row = 1; row <= sweep.captions.size(); ++row) {
    header.push_back("relative_error." + std::to_string(row));
  }
  header.push_back("warnings");
  std::string csv = CsvRecord(header);
  for (const SweepPoint& point : sweep.points) {
    std::vector<std::string> record = {point.typed, point.failed() ? "failed" : "ok",
                                       Reason(point)};
    record.insert(record.end(), point.relative.begin(), point.relative.end());
    record.push_back(Warnings(point));
    csv += CsvRecord(record);
  }
  return csv;
}

std::string RenderSweepSpreadsheetCsv(const Sweep& sweep) {
  constexpr char kSeparator = ';';
  // Trailing spaces are stripped from a caption before ", %" is appended, so the unit follows the
  // words directly.
  const auto trimmed = [](std::string text) {
    while (!text.empty() && text.back() == ' ') text.pop_back();
    return text;
  };
  std::vector<std::string> header = {AxisTitleOf(sweep.request.variable), "Расчет", "Причина"};
  for (const std::string& caption : sweep.captions) header.push_back(trimmed(caption) + ", %");
  header.push_back(kWarningsTitle);
  // The byte order mark tells the spreadsheet that the text is UTF-8.
  std::string csv = "\xEF\xBB\xBF" + CsvRecord(header, kSeparator);
  for (const SweepPoint& point : sweep.points) {
    // DecimalComma is applied to the typed value, the reason, every row text and the warnings.
    // Only the fixed status words are written unchanged.
    std::vector<std::string> record = {DecimalComma(point.typed),
                                       point.failed() ? "ошибка" : "выполнен",
                                       DecimalComma(Reason(point))};
    for (const std::string& text : point.relative) record.push_back(DecimalComma(text));
    record.push_back(DecimalComma(Warnings(point)));
    csv += CsvRecord(record, kSeparator);
  }
  return csv;
}

std::string RenderSweepJson(const Sweep& sweep) {
  using Json = nlohmann::ordered_json;
  const auto pointJson = [](const SweepPoint& point) {
    // "passes" is null when there is no permitted limit or the point failed, because judging
    // leaves it empty in both cases.
    return Json{{"value", point.typed},
                {"status", point.failed() ? "failed" : "ok"},
                {"reason", Reason(point)},
                {"relative_error", point.relative},
                {"passes", point.passes ? Json(*point.passes) : Json(nullptr)},
                {"warnings", point.warnings}};
  };
  Json json;
  const SweepVariableInfo& info = InfoOf(sweep.request.variable);
  json["variable"] = info.name;
  json["key"] = info.typedKey;
  // The ends are written as text by RealToText, the same form as each point's typed value.
  json["from"] = RealToText(sweep.request.from);
  json["to"] = RealToText(sweep.request.to);
  json["captions"] = sweep.captions;
  json["current"] = pointJson(sweep.current);
  // "messages" is always an array, empty when the error limit step reported nothing.
  json["error_limit"] = {
      {"caption", sweep.limitCaption}, {"value", sweep.limitText}, {"messages", Json::array()}};
  for (const std::string& message : sweep.limitMessages) {
    json["error_limit"]["messages"].push_back(OneLine(message));
  }
  json["permitted"] = sweep.permitted ? Json(sweep.permittedText) : Json(nullptr);
  json["points"] = Json::array();
  for (const SweepPoint& point : sweep.points) json["points"].push_back(pointJson(point));
  json["failures"] = FailureLines(sweep);
  // Indent 2. ensure_ascii false keeps Cyrillic as UTF-8 rather than escapes, and the replace
  // handler substitutes invalid UTF-8 sequences instead of throwing.
  return json.dump(2, ' ', false, nlohmann::json::error_handler_t::replace) + "\n";
}

}  // namespace gascalc
