#include "sheets/error_limit_sheet.h"

#include <algorithm>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace gascalc {
namespace {

struct Step {
  const char* formula;
  int argumentCount;
  int row;  // 0: evaluated but not shown
  // What a failure's message names %1..%n ({} for a fixed factor or an unused argument).
  std::vector<ArgumentName> arguments;
  const char* symbols;  // how a printed calculation names %1, %2, ... (blank-separated)
};

// The inputs by their labels and pages (each read through the named value its field
// mirrors); the ranges are worked out from the inputs on the operating conditions page.
const ArgumentName kAccuracyClass{"класс точности первичного преобразователя абсолютного давления",
                                  "%", kPressurePage};
const ArgumentName kPressureUpperLimit{"верхний предел измерений абсолютного давления", "МПа",
                                       kPressurePage};
const ArgumentName kMinimumPressure{"Давление газа, Мин.", "МПа", kConditionsPage};
const ArgumentName kMinimumTemperature{"температура газа, Мин.", "°C", kConditionsPage};
const ArgumentName kFlowCorrectorError{
    "приведенная погрешность вычислителя, нормированная по каналу измерения расхода", "%",
    kFlowPage};
const ArgumentName kMeterUpperLimit{"Верхний предел измерения счетчика", "м3/час", kFlowPage};
const ArgumentName kMinimumFlow{"Расход газа, Мин.", "м3/час", kConditionsPage};
const ArgumentName kMethodComponent{"составляющая методики", "%", "", true};

// E1..E8 in the order of evaluation.
const std::array<Step, ErrorLimitSheet::kStepCount> kSteps = {{
    // E1: pressure transducer at the minimum pressure, with the additional ambient error.
    {"((%1*%2/%3)^2+(0.025*%2/%3+0.125)^2*(%4/%5)^2)^0.5",
     5,
     1,
     {kAccuracyClass,
      kPressureUpperLimit,
      kMinimumPressure,
      {"диапазон температуры окружающей среды", "°C"},
      {"диапазон температуры газа", "°C"}},
     "K Pв Pmin Δt Δtн"},
    // E2: with the corrector's pressure channel error.
    {"(%1^2+(%2*%3/%4)^2)^0.5",
     4,
     2,
     {{"строка 1", "%"},
      {"приведенная погрешность вычислителя, нормированная по каналу измерения давления", "%",
       kPressurePage},
      kPressureUpperLimit,
      kMinimumPressure},
     "δ'P γвP Pв Pmin"},
    // E3: temperature transducer at the minimum temperature and the largest deviation.
    {"((%1+(%2*%3))/(273.15+%4))*100",
     4,
     3,
     {{"абсолютная погрешность преобразователя температуры, постоянная часть", "°C",
       kTemperaturePage},
      {"абсолютная погрешность преобразователя температуры, множитель при /t/", "",
       kTemperaturePage},
      {"наибольшее отклонение температуры газа от 20 °C", "°C"},
      kMinimumTemperature},
     "Δ0 k Δtmax tmin"},
    // E4: with the corrector's temperature error.
    {"(%1^2+((%2/(273.15+%3))*100)^2)^0.5",
     3,
     4,
     {{"строка 3", "%"},
      {"абсолютная погрешность вычислителя по показаниям и регистрации температуры", "°C",
       kTemperaturePage},
      kMinimumTemperature},
     "δ't Δвt tmin"},
    // E5: meter error with the corrector's flow channel error at the minimum flow.
    {"(%1^2+(%2*%3/%4)^2)^0.5",
     4,
     5,
     {{"Погрешность счетчика при расчетном расходе", "%", kFlowPage},
      kFlowCorrectorError,
      kMeterUpperLimit,
      kMinimumFlow},
     "δсч γвQ Qв Qmin"},
    // E6: the flow channel term alone.
    {"%2*%3/%4", 4, 0, {{}, kFlowCorrectorError, kMeterUpperLimit, kMinimumFlow}, "- γвQ Qв Qmin"},
    // E7: volume at standard conditions, from the shown pressure and temperature errors.
    {"(%1^2+%2^2+%3^2*%4^2+%5^2*%6^2+%7^2)^0.5",
     7,
     6,
     {{"строка 5", "%"},
      {"составляющая вычислителя по расходу", "%"},
      {},
      {"строка 2", "%"},
      {},
      {"строка 4", "%"},
      kMethodComponent},
     "δV δQ θP δP θt δt δ0"},
    // E8: energy content.
    {"(%1^2+%2^2)^0.5", 2, 7, {{"строка 6", "%"}, kMethodComponent}, "δVс δHs"},
}};

}  // namespace

FormulaEvaluator& ErrorLimitSheet::rowFormula(int row) {
  for (std::size_t i = 0; i < kSteps.size(); ++i) {
    if (kSteps[i].row == row) return *steps_[i];
  }
  throw std::out_of_range("no error limit row " + std::to_string(row));
}

NamedValue& ErrorLimitSheet::Read(Name id) {
  return *names_[static_cast<std::size_t>(id)];
}

ErrorLimitSheet::ErrorLimitSheet(SheetContext& context, SheetContainer& container)
    : Sheet(context, container),
      rows_({
          "Составляющая относительной погрешности измерения абсолютного давления ",
          "Относительная погрешность измерения абсолютного давления",
          "Составляющая относительной погрешности измерения температуры",
          "Относительная погрешность измерения температуры с помощью комплекта, состоящего из "
          "датчика температуры и измерительного канала вычислителя",
          "Относительная погрешность измерения объема газа при рабочих условиях ",
          "Относительная погрешность определения объема газа, приведенного к стандартным "
          "условиям при Tmin, Pmin",
          "Наибольшая погрешность определения энергосодержания газа",
      }) {
  const DispatchSwitch* gate = &context.dispatch;
  // The fifteen values this sheet reads, each declared with its initial text.
  for (Name id : {Name::PressureAccuracyClass, Name::PressureUpperLimit, Name::GasPressure,
                  Name::AmbientRange, Name::NormalisedAmbientRange, Name::PressureCorrectorError,
                  Name::TemperatureTransducerError, Name::TemperatureCoefficient,
                  Name::LargestTemperatureDeviation, Name::MinimumTemperature,
                  Name::TemperatureCorrectorError, Name::MeterError,
                  Name::FlowCorrectorReducedError, Name::MeterUpperLimit, Name::MinimumFlow}) {
    names_[static_cast<std::size_t>(id)] =
        std::make_unique<NamedValue>(DeclareName(context.names, id));
  }

  for (std::size_t i = 0; i < kSteps.size(); ++i) {
    steps_[i] = std::make_unique<FormulaEvaluator>(kSteps[i].formula, kSteps[i].argumentCount,
                                                   context.reporter);
    // E6 is not shown: it is named as the part of row 6 it computes.
    steps_[i]->SetContext(
        kSteps[i].row != 0 ? PageRow(kErrorLimitPage, kSteps[i].row)
                           : PageRow(kErrorLimitPage, 6) + ", составляющая вычислителя по расходу",
        kSteps[i].arguments);
    std::vector<std::string> symbols;
    for (std::string_view rest = kSteps[i].symbols; !rest.empty();) {
      const std::size_t blank = std::min(rest.find(' '), rest.size());
      symbols.emplace_back(rest.substr(0, blank));
      rest.remove_prefix(std::min(blank + 1, rest.size()));
    }
    steps_[i]->SetArgumentSymbols(std::move(symbols));
    const int row = kSteps[i].row;
    if (row == 0) continue;
    rounding_[i] = std::make_unique<RoundedResult>(rows_.field(row), nullptr, context.dispatch);
    steps_[i]->result.Connect(rounding_[i]->Input(), gate);
  }

  auto bind = [&](int stepNumber, int k, DataInput::Source source) {
    step(stepNumber).Argument(k).Connect(std::move(source), gate);
  };
  bind(1, 1, NameSource(Read(Name::PressureAccuracyClass)));
  bind(1, 2, NameSource(Read(Name::PressureUpperLimit)));
  bind(1, 3, NameSource(Read(Name::GasPressure)));
  bind(1, 4, NameSource(Read(Name::AmbientRange)));
  bind(1, 5, NameSource(Read(Name::NormalisedAmbientRange)));

  bind(2, 1, ResultSource(step(1)));
  bind(2, 2, NameSource(Read(Name::PressureCorrectorError)));
  bind(2, 3, NameSource(Read(Name::PressureUpperLimit)));
  bind(2, 4, NameSource(Read(Name::GasPressure)));

  bind(3, 1, NameSource(Read(Name::TemperatureTransducerError)));
  bind(3, 2, NameSource(Read(Name::TemperatureCoefficient)));
  bind(3, 3, NameSource(Read(Name::LargestTemperatureDeviation)));
  bind(3, 4, NameSource(Read(Name::MinimumTemperature)));

  bind(4, 1, ResultSource(step(3)));
  bind(4, 2, NameSource(Read(Name::TemperatureCorrectorError)));
  bind(4, 3, NameSource(Read(Name::MinimumTemperature)));

  bind(5, 1, NameSource(Read(Name::MeterError)));
  bind(5, 2, NameSource(Read(Name::FlowCorrectorReducedError)));
  bind(5, 3, NameSource(Read(Name::MeterUpperLimit)));
  bind(5, 4, NameSource(Read(Name::MinimumFlow)));

  // E6 does not use its first argument, which stays unbound.
  bind(6, 2, NameSource(Read(Name::FlowCorrectorReducedError)));
  bind(6, 3, NameSource(Read(Name::MeterUpperLimit)));
  bind(6, 4, NameSource(Read(Name::MinimumFlow)));

  // E7 reads the pressure and temperature errors as shown in rows 2 and 4 (rounded).
  bind(7, 1, ResultSource(step(5)));
  bind(7, 2, ResultSource(step(6)));
  bind(7, 3, pressureWeight_.Source());
  bind(7, 4, FieldSource(rows_.field(2)));
  bind(7, 5, temperatureWeight_.Source());
  bind(7, 6, FieldSource(rows_.field(4)));
  bind(7, 7, volumeComponent_.Source());

  bind(8, 1, ResultSource(step(7)));
  bind(8, 2, energyComponent_.Source());

  box_ = GroupBoxControl("Предел погрешности", {12, 447, 575, 232});
  rows_.Declare(box_);

  container.AttachEventInput(0, [this](TData&) { Calculate(); });
  container.AttachEventInput(1, [this](TData&) { BringToFront(); });
  Place();
}

void ErrorLimitSheet::Calculate() {
  // A row that no step writes keeps an older text: stale. A written row is current unless it
  // was computed from a stale one (row 6 reads the shown rows 2 and 4, row 7 reads row 6).
  for (int row = 1; row <= kResultRowCount; ++row) rows_.field(row).MarkStale(true);
  // Every step runs; one that reads a failed step's result fails in turn.
  for (auto& formula : steps_) formula->Calculate(TData{});
  if (rows_.field(2).stale() || rows_.field(4).stale()) rows_.field(6).MarkStale(true);
  if (rows_.field(6).stale()) rows_.field(7).MarkStale(true);
}

}  // namespace gascalc
