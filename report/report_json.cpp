// The report as JSON, for other programs.
#include <nlohmann/json.hpp>

#include "report/report.h"

namespace gascalc {
namespace {

void AddReport(nlohmann::ordered_json& json, const Report& report) {
  json["inputs"] = nlohmann::ordered_json::object();
  for (const ReportInput& input : report.inputs) json["inputs"][input.key] = input.text;
  // The report's own texts only when given: a set without them reads as it always did.
  if (!report.object.empty()) json["inputs"]["report.object"] = report.object;
  if (!report.unit.empty()) json["inputs"]["report.unit"] = report.unit;
  json["meter_error_caption"] = report.meterErrorCaption;
  const auto rows = [](const std::vector<ReportRow>& page) {
    nlohmann::ordered_json array = nlohmann::ordered_json::array();
    for (const ReportRow& row : page) {
      nlohmann::ordered_json json{{"caption", row.caption}, {"value", row.value}};
      // Only a row that is not of this calculation says so: a report without a failure reads
      // as it always did.
      if (!row.current) json["current"] = false;
      nlohmann::ordered_json working{{"formula", row.working.formula}};
      if (row.working.unrounded) {
        working["substituted"] = row.working.substituted;
        working["unrounded"] = *row.working.unrounded;
      } else {
        working["message"] = row.working.message;
      }
      json["working"] = std::move(working);
      array.push_back(std::move(json));
    }
    return array;
  };
  json["relative_error"] = rows(report.relative);
  json["error_limit"] = rows(report.limit);
  json["messages"] = report.messages;
}

// Invalid UTF-8 in a typed value cannot reach here (every value is a checked number or a list
// item), but replace rather than throw should it ever happen.
std::string Dump(const nlohmann::ordered_json& json) {
  return json.dump(2, ' ', false, nlohmann::json::error_handler_t::replace) + "\n";
}

}  // namespace

std::string RenderJson(const Report& report) {
  nlohmann::ordered_json json;
  AddReport(json, report);
  return Dump(json);
}

std::string RenderJsonArray(const std::vector<ReportOrRefusal>& entries) {
  nlohmann::ordered_json array = nlohmann::ordered_json::array();
  for (const ReportOrRefusal& entry : entries) {
    nlohmann::ordered_json json;
    json["source"] = entry.source;
    if (entry.report != nullptr) {
      AddReport(json, *entry.report);
    } else {
      json["refused"] = entry.refusal;
    }
    array.push_back(std::move(json));
  }
  return Dump(array);
}

}  // namespace gascalc
