// FormulaEvaluator: the formula element (its calculate event, result and error outputs) and the
// one place that builds its failure messages.
#include "formula/formula_evaluator.h"

#include <algorithm>

#include "formula/formula_functions.h"
#include "formula/formula_reader.h"
#include "formula/formula_scanner.h"
#include "values/conversions.h"

namespace gascalc {

// Builds two lines joined by "\r\n": the kind's heading, then the position. For example, Syntax at
// position 7 gives the syntax heading, then "Обнаружена в позиции 7". None gives an empty text,
// which failureMessage takes as "no failure".
std::string FormulaErrorMessage(FormulaError kind, int position) {
  const char* firstLine = nullptr;
  switch (kind) {
    case FormulaError::Syntax:
      firstLine = "Ошибка синтаксиса в элементе MathParser";
      break;
    case FormulaError::Calculation:
      firstLine = "Ошибка вычисления в элементе MathParser";
      break;
    case FormulaError::None:
      return {};
  }
  return std::string(firstLine) + "\r\nОбнаружена в позиции " + IntegerToText(position);
}

std::string_view FaultText(FormulaFault fault) {
  switch (fault) {
    case FormulaFault::None:
      return {};
    case FormulaFault::Syntax:
      return "ошибка в записи формулы";
    case FormulaFault::DivisionByZero:
      return "деление на ноль";
    case FormulaFault::NegativeRoot:
      return "корень из отрицательного числа";
    case FormulaFault::NegativePower:
      return "дробная степень отрицательного числа";
    case FormulaFault::Overflow:
      return "переполнение";
    case FormulaFault::InvalidOperation:
      return "недопустимая операция";
    case FormulaFault::ArgumentNotCalculated:
      return "не вычислено значение";
  }
  // Reached only for a value outside the listed enumerators.
  return {};
}

std::string FailureDetail(FormulaFault fault, int faultArgument,
                          const std::vector<ArgumentName>& names,
                          const std::vector<std::optional<double>>& read) {
  std::string detail(FaultText(fault));
  // Argument numbers are 1-based. An out-of-range number, or an entry with an empty name, counts
  // as unnamed.
  const auto named = [&names](int k) -> const ArgumentName* {
    if (k < 1 || static_cast<std::size_t>(k) > names.size()) return nullptr;
    const ArgumentName& name = names[static_cast<std::size_t>(k - 1)];
    return name.name.empty() ? nullptr : &name;
  };
  // The value that was not calculated is named, and lists no value.
  if (fault == FormulaFault::ArgumentNotCalculated) {
    const ArgumentName* missing = named(faultArgument);
    detail += missing != nullptr ? " «" + missing->name + "»" : " аргумента";
  }
  // Inputs of one page follow one "«page» →"; a value of another page, or none, after "; ".
  const std::string* group = nullptr;
  // Only positions covered by both vectors are listed. Arguments that are unnamed or were not read
  // this time are skipped.
  for (std::size_t k = 0; k < names.size() && k < read.size(); ++k) {
    const ArgumentName* name = named(static_cast<int>(k + 1));
    if (name == nullptr || !read[k]) continue;
    // group points at the page of the last value listed. For example, fault DivisionByZero with P
    // and T read on page "A" and Q on page "B" gives "деление на ноль; «A» → P = …, T = …; «B» → Q
    // = …". A value with an empty page gets no page label.
    const bool samePage = group != nullptr && *group == name->page;
    if (!detail.empty()) detail += samePage ? ", " : "; ";
    if (!samePage && !name->page.empty()) detail += "«" + name->page + "» → ";
    group = &name->page;
    detail += name->name + " = " + RealToText(*read[k]);
    if (!name->unit.empty()) detail += " " + name->unit;
  }
  return detail;
}

// Empty after a successful calculation; otherwise the detail of the last failure.
std::string FormulaEvaluator::failureDetail() const {
  if (errorKind_ == FormulaError::None) return {};
  return FailureDetail(fault_, faultArgument_, argumentNames_, pulled_);
}

std::string FormulaEvaluator::failureMessage() const {
  std::string message = FormulaErrorMessage(errorKind_, position_);
  // The third line, with the place and the detail, is added only when where_ is set.
  if (!message.empty() && !where_.empty()) message += "\r\n" + where_ + ": " + failureDetail();
  return message;
}

// A negative argument count is treated as zero. pulled_ gets one slot per argument.
FormulaEvaluator::FormulaEvaluator(std::string formula, int argumentCount,
                                   const MessageReporter* reporter)
    : formula_(std::move(formula)),
      arguments_(static_cast<std::size_t>(argumentCount > 0 ? argumentCount : 0)),
      reporter_(reporter),
      pulled_(arguments_.size()) {
  // The end mark is appended once here, so the text given to ReadFormula always ends with it.
  formula_.push_back(formula::kEndMark);
  StateKeeper::Join(*this);
}

// The guard against a loop lives only during one calculation; the arguments pulled are those
// of the last one, and an element put back as built has had none.
void FormulaEvaluator::Restore(const KeptState& state) {
  // A kept state with a different argument count is not copied. Its slots are cleared instead.
  if (state.pulled.size() == pulled_.size()) {
    pulled_ = state.pulled;
  } else {
    std::fill(pulled_.begin(), pulled_.end(), std::nullopt);
  }
  resultKind_ = state.resultKind;
  default_ = state.defaultValue;
  angleUnit_ = state.angleUnit;
  lastResult_ = state.lastResult;
  errorKind_ = state.errorKind;
  position_ = state.position;
  calculated_ = state.calculated;
  fault_ = state.fault;
  faultArgument_ = state.faultArgument;
}

// Without a stored symbol, argument k is shown as "x" and its number, e.g. "x3" for k = 3.
std::string FormulaEvaluator::argumentSymbol(int k) const {
  if (k >= 1 && static_cast<std::size_t>(k) <= symbols_.size() &&
      !symbols_[static_cast<std::size_t>(k - 1)].empty()) {
    return symbols_[static_cast<std::size_t>(k - 1)];
  }
  return "x" + IntegerToText(k);
}

void FormulaEvaluator::SetDefault(double value) {
  // Before the first calculation the last result (and so %0) is the default.
  if (!calculated_) lastResult_ = value;
  default_ = value;
}

TData FormulaEvaluator::Result() const {
  TData result;
  ResultInto(result);
  return result;
}

void FormulaEvaluator::ResultInto(TData& out) const {
  out.Reset();
  // On failure, the integer field holds the error kind and the text holds kFailedResultText. The
  // kind stays as Reset left it.
  if (errorKind_ != FormulaError::None) {
    out.integer = static_cast<std::int32_t>(errorKind_);
    out.text = kFailedResultText;
  } else if (resultKind_ == ResultKind::Integer) {
    out.kind = Kind::Integer;
    out.integer = ValueToInteger(TData::Real(lastResult_));
  } else {
    out.kind = Kind::Real;
    out.real = lastResult_;
  }
}

void FormulaEvaluator::Calculate(TData& incoming) {
  // A nested call made while this element is calculating, such as through a loop of connections,
  // returns at once and changes nothing.
  if (calculating_) return;
  calculating_ = true;

  // Fault flags that someone else left raised are put aside and given back at the end.
  const unsigned foreignFaults = formula::PendingFaults();
  if (foreignFaults != 0) formula::ClearFaults();

  calculated_ = true;
  // A non-negative position means the last calculation failed, so %0 falls back to the default.
  if (position_ >= 0) lastResult_ = default_;
  position_ = 1;
  errorKind_ = FormulaError::None;
  fault_ = FormulaFault::None;
  faultArgument_ = 0;

  // Unconnected arguments consume a copy of the incoming value, never the caller's record.
  TData unconsumed = incoming;
  // Only the arguments read during this calculation are reported in the failure detail.
  std::fill(pulled_.begin(), pulled_.end(), std::nullopt);
  formula::ReaderInputs inputs{arguments_, pulled_, unconsumed, lastResult_, angleUnit_};
  const formula::Reading reading = formula::ReadFormula(formula_.c_str(), inputs);
  const bool ok = reading.kind == FormulaError::None;
  // This formula's own fault flags are cleared before the other flags are restored.
  if (!ok) formula::ClearFaults();
  if (foreignFaults != 0) formula::GiveBackFaults(foreignFaults);
  // The guard is dropped before any output fires, so a handler may start another calculation.
  calculating_ = false;

  if (ok) {
    lastResult_ = reading.value;
    // A position of -1 marks success, and the next calculation keeps lastResult_ as %0.
    position_ = -1;
    result.Fire(resultKind_ == ResultKind::Integer
                    ? TData::Int(ValueToInteger(TData::Real(reading.value)))
                    : TData::Real(reading.value));
    return;
  }
  errorKind_ = reading.kind;
  position_ = reading.position;
  fault_ = reading.fault;
  faultArgument_ = reading.faultArgument;
  // A connected error output takes the failure. Otherwise the reporter shows the message. With
  // neither, the failure is seen only through Result.
  if (error.connected()) {
    error.Fire(TData::Int(static_cast<std::int32_t>(errorKind_)));
  } else if (reporter_ != nullptr && *reporter_) {
    (*reporter_)(std::string(kFormulaMessageCaption), failureMessage());
  }
}

}  // namespace gascalc
