// The report as JSON, for other programs.
#include <nlohmann/json.hpp>

#include "report/report.h"

namespace gascalc {

std::string RenderJson(const Report& report) {
  nlohmann::ordered_json json;
  json["inputs"] = nlohmann::ordered_json::object();
  for (const auto& [key, value] : report.inputs) json["inputs"][key] = value;
  json["meter_error_caption"] = report.meterErrorCaption;
  const auto rows = [](const std::vector<ReportRow>& page) {
    nlohmann::ordered_json array = nlohmann::ordered_json::array();
    for (const ReportRow& row : page) {
      array.push_back({{"caption", row.caption}, {"value", row.value}});
    }
    return array;
  };
  json["relative_error"] = rows(report.relative);
  json["error_limit"] = rows(report.limit);
  json["messages"] = report.messages;
  // Invalid UTF-8 in a typed value cannot reach here (every value is a checked number or a
  // list item), but replace rather than throw should it ever happen.
  return json.dump(2, ' ', false, nlohmann::json::error_handler_t::replace) + "\n";
}

}  // namespace gascalc
