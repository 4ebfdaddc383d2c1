/*
 * Adds the gas section to a comparison table: a heading row, then four result rows built by one
 * lambda, each with one cell per column in the columns' order.
 */
#include "report/gas_comparison.h"

#include <functional>
#include <string>

#include "report/gas_properties.h"

namespace gascalc {

void AppendGasRows(const std::vector<ComparisonColumn>& columns, ComparisonTable& table) {
  table.rows.push_back({ComparisonRowKind::Heading, "", kGasPropertiesTitle, "", {}});
  using Figure = std::function<std::string(const GasMethodResult&)>;
  // A refused column gets an empty cell, and a report with no chosen method gets "—", so each row
  // keeps one cell per column.
  const auto row = [&](const char* key, const char* caption, const char* unit,
                       const Figure& figure) {
    ComparisonRow line{ComparisonRowKind::Result, key, caption, unit, {}};
    for (const ComparisonColumn& column : columns) {
      if (column.refused()) {
        line.cells.push_back({});
        continue;
      }
      const GasMethodResult* answer = column.report->gas.Answer();
      line.cells.push_back({answer ? figure(*answer) : std::string(kNoFigure), false, false});
    }
    table.rows.push_back(std::move(line));
  };
  row("gas.k", "Коэффициент сжимаемости K в рабочей точке, принятый метод", "",
      [](const GasMethodResult& r) { return GasFigure(r.points.front().k, 5); });
  row("gas.design_flow_standard", "Расчетный расход при стандартных условиях", "м3/час",
      [](const GasMethodResult& r) { return GasFigure(r.designFlow, 2); });
  row("gas.smallest_flow_standard", "Наименьший расход при стандартных условиях", "м3/час",
      [](const GasMethodResult& r) { return GasFigure(r.smallestFlow, 2); });
  row("gas.largest_flow_standard", "Наибольший расход при стандартных условиях", "м3/час",
      [](const GasMethodResult& r) { return GasFigure(r.largestFlow, 2); });
}

}  // namespace gascalc
