#include "report/report.h"

#include <ctime>

#include "inputs/input_keys.h"
#include "schema/choice.h"
#include "sheets/error_limit_sheet.h"
#include "sheets/flow_sheet.h"
#include "sheets/relative_error_sheet.h"
#include "sheets/result_rows.h"
#include "sheets/schema_root.h"
#include "values/edit_field.h"

namespace gascalc {
namespace {

std::vector<ReportRow> RowsOf(ResultRows& rows) {
  std::vector<ReportRow> result;
  for (int row = 1; row <= kResultRowCount; ++row) {
    result.push_back({rows.caption(row), rows.field(row).text()});
  }
  return result;
}

std::string Now() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
#ifdef _WIN32
  localtime_s(&local, &now);
#else
  localtime_r(&now, &local);
#endif
  char text[32];
  std::strftime(text, sizeof text, "%Y-%m-%d %H:%M", &local);
  return text;
}

}  // namespace

Report CollectReport(const std::string& source, SchemaRoot& root,
                     std::vector<std::string> messages) {
  Report report;
  report.source = source;
  report.createdAt = Now();
  for (const FieldKey& field : FieldKeys()) {
    report.inputs.emplace_back(field.key, field.field(root).text());
  }
  for (const ChoiceKey& choice : ChoiceKeys()) {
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

std::string OneLine(std::string text) {
  for (std::size_t at; (at = text.find("\r\n")) != std::string::npos;) text.replace(at, 2, "; ");
  return text;
}

}  // namespace gascalc
