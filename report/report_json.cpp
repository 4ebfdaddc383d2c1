// The report as JSON, for other programs.
#include <nlohmann/json.hpp>

#include "report/comparison.h"
#include "report/report.h"

namespace gascalc {
namespace {

using Json = nlohmann::ordered_json;

Json VerdictJson(const std::optional<VerdictEntry>& entry) {
  if (!entry) return nullptr;
  return {{"value", entry->value}, {"passes", entry->passes}, {"margin", entry->margin}};
}

Json BudgetJson(const std::vector<BudgetShare>& budget) {
  Json array = Json::array();
  for (const BudgetShare& share : budget) {
    array.push_back({{"group", share.group}, {"caption", share.caption}, {"share", share.share}});
  }
  return array;
}

Json AssessmentJson(const Assessment& assessment) {
  Json json;
  json["permitted"] = assessment.permitted ? Json(assessment.permittedText) : Json(nullptr);
  json["verdict"] = {{"working", VerdictJson(assessment.working)},
                     {"edge", VerdictJson(assessment.edge)},
                     {"overall", assessment.overall ? Json(*assessment.overall) : Json(nullptr)}};
  json["budget"] = {{"working", BudgetJson(assessment.workingBudget)},
                    {"edge", BudgetJson(assessment.edgeBudget)}};
  json["required"] = Json::array();
  for (const RequiredAccuracy& required : assessment.required) {
    const bool ok = required.status == RequiredStatus::Ok;
    json["required"].push_back({{"key", required.key},
                                {"caption", required.caption},
                                {"current", required.current},
                                {"largest", ok ? Json(required.largest) : Json(nullptr)},
                                {"status", StatusName(required.status)}});
  }
  json["messages"] = assessment.messages;
  return json;
}

Json Number(const std::optional<double>& value) {
  return value ? Json(*value) : Json(nullptr);
}

// Both methods at the unit's points, unrounded; the answer is the chosen method or none.
Json GasJson(const GasProperties& gas) {
  Json results = Json::object();
  for (const GasMethodResult& result : gas.results) {
    Json points = Json::array();
    for (const GasPoint& point : result.points) {
      points.push_back({{"point", point.id},
                        {"pressure", Number(point.pressure)},
                        {"temperature", Number(point.temperature)},
                        {"z", Number(point.z)},
                        {"k", Number(point.k)},
                        {"c", Number(point.c)},
                        {"in_range", point.inRange}});
    }
    results[result.item] = {{"zc", Number(result.zc)},
                            {"points", std::move(points)},
                            {"standard_flow",
                             {{"design", Number(result.designFlow)},
                              {"smallest", Number(result.smallestFlow)},
                              {"largest", Number(result.largestFlow)}}},
                            {"messages", result.messages}};
  }
  const GasMethodResult* answer = gas.Answer();
  return {{"method", gas.method},
          {"answer", answer ? Json(answer->item) : Json(nullptr)},
          {"results", std::move(results)}};
}

Json RowsJson(const std::vector<ReportRow>& page) {
  Json array = Json::array();
  for (const ReportRow& row : page) {
    Json json{{"caption", row.caption}, {"value", row.value}};
    // Only a row that is not of this calculation says so: a report without a failure reads
    // as it always did.
    if (!row.current) json["current"] = false;
    Json working{{"formula", row.working.formula}};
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
}

Json InputsJson(const Report& report) {
  Json inputs = Json::object();
  for (const ReportInput& input : report.inputs) inputs[input.key] = input.text;
  // The report's own texts only when given: a set without them reads as it always did.
  if (!report.object.empty()) inputs["report.object"] = report.object;
  if (!report.unit.empty()) inputs["report.unit"] = report.unit;
  return inputs;
}

void AddReport(nlohmann::ordered_json& json, const Report& report) {
  json["inputs"] = InputsJson(report);
  json["meter_error_caption"] = report.meterErrorCaption;
  json["relative_error"] = RowsJson(report.relative);
  json["error_limit"] = RowsJson(report.limit);
  json["messages"] = report.messages;
  json["assessment"] = AssessmentJson(report.assessment);
  json["warnings"] = nlohmann::ordered_json::array();
  for (const Warning& warning : report.warnings) {
    json["warnings"].push_back({{"keys", warning.keys}, {"text", warning.text}});
  }
  json["gas"] = GasJson(report.gas);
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

std::string RenderJsonArrayElement(const ReportOrRefusal& entry, bool first) {
  nlohmann::ordered_json json;
  json["source"] = entry.source;
  if (entry.report != nullptr) {
    AddReport(json, *entry.report);
  } else {
    json["refused"] = entry.refusal;
  }
  // As the whole array dumps it: one level deeper, each line indented by two blanks more (a
  // dumped text holds a line end only between its lines; strings escape theirs).
  const std::string dumped = json.dump(2, ' ', false, nlohmann::json::error_handler_t::replace);
  std::string element = first ? "[\n  " : ",\n  ";
  for (char c : dumped) {
    element += c;
    if (c == '\n') element += "  ";
  }
  return element;
}

// The columns as `--calculate` writes each set (its inputs, caption and both pages), the
// conclusion cut to what the table shows: the verdicts with their margins and the group with
// the largest share of each judged error.
std::string RenderComparisonJson(const std::vector<ComparisonColumn>& columns) {
  Json json;
  json["columns"] = Json::array();
  for (const ComparisonColumn& column : columns) {
    Json entry;
    entry["source"] = column.source;
    if (column.refused()) {
      entry["refused"] = column.refusal;
      json["columns"].push_back(std::move(entry));
      continue;
    }
    const Report& report = *column.report;
    entry["inputs"] = InputsJson(report);
    entry["meter_error_caption"] = report.meterErrorCaption;
    entry["relative_error"] = RowsJson(report.relative);
    entry["error_limit"] = RowsJson(report.limit);
    const Assessment& assessment = report.assessment;
    const auto largest = [](const std::vector<BudgetShare>& budget) {
      const std::string group = LargestShare(budget);
      return group.empty() ? Json(nullptr) : Json(group);
    };
    entry["assessment"] = {
        {"permitted", assessment.permitted ? Json(assessment.permittedText) : Json(nullptr)},
        {"verdict",
         {{"working", VerdictJson(assessment.working)},
          {"edge", VerdictJson(assessment.edge)},
          {"overall", assessment.overall ? Json(*assessment.overall) : Json(nullptr)}}},
        {"largest",
         {{"working", largest(assessment.workingBudget)},
          {"edge", largest(assessment.edgeBudget)}}}};
    // A failed column says why, as its report would.
    if (report.incomplete()) entry["messages"] = report.messages;
    json["columns"].push_back(std::move(entry));
  }
  json["differs"] = DifferingKeys(columns);
  return Dump(json);
}

}  // namespace gascalc
