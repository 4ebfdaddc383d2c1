#include "report/sweep.h"

#include <cmath>

#include "inputs/input_keys.h"
#include "report/assessment.h"
#include "report/calculator.h"
#include "report/plausibility.h"
#include "report/report.h"
#include "schema/choice.h"
#include "schema/elements.h"
#include "sheets/assessment_sheet.h"
#include "sheets/error_limit_sheet.h"
#include "sheets/range_panel.h"
#include "sheets/relative_error_sheet.h"
#include "sheets/result_rows.h"
#include "sheets/schema_root.h"
#include "values/conversions.h"
#include "values/edit_field.h"

namespace gascalc {
namespace {

constexpr SweepVariableInfo kVariables[] = {
    {SweepVariable::Flow, "flow", "flow.design_flow", "conditions.flow_min", "conditions.flow_max",
     "м3/час"},
    {SweepVariable::Pressure, "pressure", "pressure.gas_pressure", "conditions.pressure_min",
     "conditions.pressure_max", "МПа"},
    {SweepVariable::Temperature, "temperature", "temperature.gas_temperature",
     "conditions.temperature_min", "conditions.temperature_max", "С"},
};

std::optional<double> CompleteNumber(const std::vector<InputEntry>& inputs, std::string_view key) {
  for (const InputEntry& entry : inputs) {
    if (entry.key != key) continue;
    if (!IsCompleteNumber(LowerAscii(entry.value))) return std::nullopt;
    return TextToReal(entry.value);
  }
  return std::nullopt;
}

// The calculator a sweep types into: the inputs, then one value after another into the swept
// field.
struct SweepCalculator {
  SweepCalculator(const std::vector<InputEntry>& inputs, SweepVariable variable)
      : key(InfoOf(variable).typedKey) {
    calculator.Apply(inputs);
  }

  // Types `typed` over the field's whole text, as the user does, and calculates.
  SweepPoint Calculate(std::string typed) {
    calculator.Type(key, typed);
    return CalculateAsTyped(std::move(typed));
  }

  // Calculates with the field as it stands: the steps of the Calculate sequence as "Расчет"
  // runs them, up to the relative error page.
  SweepPoint CalculateAsTyped(std::string typed) {
    SweepPoint point;
    calculator.Calculate(Calculator::Part::ThroughRelativeError);
    point.typed = std::move(typed);
    point.value = TextToReal(FindFieldKey(key)->field(calculator.root()).text());
    point.relative.reserve(kResultRowCount);
    for (int row = 1; row <= kResultRowCount; ++row) {
      // A row not of this point's calculation is none of its results: empty.
      const EditField& shown = calculator.Row(ResultPage::RelativeError, row);
      point.relative.push_back(shown.stale() ? std::string() : shown.text());
    }
    point.messages = calculator.messages();
    point.warnings = WarningsNaming(calculator.root(), key);
    return point;
  }

  Calculator calculator;
  std::string_view key;
};

}  // namespace

const SweepVariableInfo& InfoOf(SweepVariable variable) {
  return kVariables[static_cast<int>(variable)];
}

const SweepVariableInfo* FindSweepVariable(std::string_view name) {
  for (const SweepVariableInfo& info : kVariables) {
    if (info.name == name) return &info;
  }
  return nullptr;
}

std::string AxisTitleOf(SweepVariable variable) {
  switch (variable) {
    case SweepVariable::Flow:
      return FlowRangePanel().caption;
    case SweepVariable::Pressure:
      return PressureRangePanel().caption;
    case SweepVariable::Temperature:
      return TemperatureRangePanel().caption;
  }
  return {};
}

std::optional<SweepRange> OperatingRange(const std::vector<InputEntry>& inputs,
                                         SweepVariable variable) {
  const SweepVariableInfo& info = InfoOf(variable);
  const std::optional<double> from = CompleteNumber(inputs, info.fromKey);
  const std::optional<double> to = CompleteNumber(inputs, info.toKey);
  if (!from || !to) return std::nullopt;
  return SweepRange{*from, *to};
}

std::string CheckSweepRequest(const SweepRequest& request) {
  if (request.points < kMinSweepPoints || request.points > kMaxSweepPoints) {
    return "the number of points must be from " + std::to_string(kMinSweepPoints) + " to " +
           std::to_string(kMaxSweepPoints);
  }
  // The last point is from + (to - from) * (points - 1) / (points - 1): every product on the
  // way must be a number too.
  if (!std::isfinite(request.from) || !std::isfinite(request.to) ||
      !std::isfinite((request.to - request.from) * (request.points - 1))) {
    return "the range must have finite ends and steps";
  }
  return {};
}

Sweep RunSweep(const std::vector<InputEntry>& inputs, const SweepRequest& request) {
  Sweep sweep;
  sweep.request = request;
  SweepCalculator sweeping(inputs, request.variable);
  Calculator& calculator = sweeping.calculator;
  for (int row = 1; row <= kResultRowCount; ++row) {
    sweep.captions.push_back(calculator.root().relativeError().rows().caption(row));
  }

  // Typing the field's own text again would run its rules again (the design flow's would undo
  // a meter error typed after it): the current point is calculated as it stands.
  sweep.current =
      sweeping.CalculateAsTyped(FindFieldKey(sweeping.key)->field(calculator.root()).text());
  // The rest of the sequence at the inputs: the error limit page, for the limit line.
  calculator.Calculate(Calculator::Part::ErrorLimit);
  sweep.limitMessages = calculator.messages();
  sweep.limitCaption = calculator.root().errorLimit().rows().caption(kStandardVolumeRow);
  sweep.limitText = calculator.Row(ResultPage::ErrorLimit, kStandardVolumeRow).text();

  const PermittedError permitted = ReadPermittedError(calculator.root());
  if (permitted.value) {
    sweep.permittedText = permitted.text;
    sweep.permitted = permitted.value;
  }
  const auto judge = [&sweep](SweepPoint& point) {
    if (!sweep.permitted || point.failed()) return;
    point.passes = WithinPermitted(point.relative.at(kStandardVolumeRow - 1), *sweep.permitted);
  };
  judge(sweep.current);

  const int count = request.points;
  sweep.points.reserve(static_cast<std::size_t>(count));
  for (int i = 0; i < count; ++i) {
    // Both edges exactly as asked; the points between evenly spaced.
    const double value =
        i == count - 1 ? request.to : request.from + (request.to - request.from) * i / (count - 1);
    SweepPoint point = sweeping.Calculate(RealToText(value));
    if (point.failed()) {
      // A failed step publishes nothing and leaves its rows as they were, which here are the
      // previous point's: the rows of a failed point come from a calculator that only ever
      // saw this value. A point that calculates whole reads only what its own Calculate
      // published, so it needs no fresh calculator.
      SweepCalculator fresh(inputs, request.variable);
      point = fresh.Calculate(std::move(point.typed));
    }
    judge(point);
    sweep.points.push_back(std::move(point));
  }
  return sweep;
}

std::vector<std::string> FailingRanges(const Sweep& sweep) {
  static constexpr std::string_view kAt[] = {"расходе", "давлении", "температуре"};
  const SweepVariableInfo& info = InfoOf(sweep.request.variable);
  const std::string at = std::string(kAt[static_cast<int>(sweep.request.variable)]);
  std::vector<std::string> lines;
  const auto& points = sweep.points;
  for (std::size_t i = 0; i < points.size(); ++i) {
    if (points[i].passes != false) continue;
    std::size_t last = i;
    while (last + 1 < points.size() && points[last + 1].passes == false) ++last;
    std::string line = std::string(kFails) + " при " + at + " ";
    line += last == i ? points[i].typed : "от " + points[i].typed + " до " + points[last].typed;
    lines.push_back(line + " " + std::string(info.unit));
    i = last;
  }
  return lines;
}

std::vector<std::string> FailureLines(const Sweep& sweep) {
  std::vector<std::string> lines;
  const std::string_view unit = InfoOf(sweep.request.variable).unit;
  for (const SweepPoint& point : sweep.points) {
    if (!point.failed()) continue;
    // The first failure is the cause; the steps after it that read its result fail with it.
    lines.push_back("при " + point.typed + " " + std::string(unit) + ": " +
                    OneLine(point.messages.front()));
  }
  return lines;
}

}  // namespace gascalc
