/*
 * Chains the two steps of a channel Calculate: the component formula's result goes to its
 * rounding, whose completion starts the combined formula, whose result goes to its own rounding.
 * Run first marks both names and fields stale, so only what the roundings go on to write is
 * current, then starts the chain with the component step. Afterwards the combined result is marked
 * stale again if any name registered through CombinedReadsResult is still stale.
 */
#include "sheets/channel_calculation.h"

#include <algorithm>

namespace gascalc {

ChannelCalculation::ChannelCalculation(SheetContext& context, ChannelSteps steps)
    : dispatch_(context.dispatch),
      componentName_(DeclareName(context.names, steps.component.publishedAs)),
      combinedName_(DeclareName(context.names, steps.combined.publishedAs)),
      componentFormula_(std::move(steps.component.formula), steps.component.argumentCount,
                        context.reporter),
      componentRounded_(componentResult_, &componentName_, context.dispatch),
      combinedFormula_(std::move(steps.combined.formula), steps.combined.argumentCount,
                       context.reporter),
      combinedRounded_(combinedResult_, &combinedName_, context.dispatch) {
  componentFormula_.result.Connect(componentRounded_.Input(), &dispatch_);
  componentRounded_.done.Connect([this](TData&) { combinedFormula_.Calculate(TData{}); },
                                 &dispatch_);
  combinedFormula_.result.Connect(combinedRounded_.Input(), &dispatch_);
  // Combined argument 1 is the component's unrounded result, so callers bind the combined step
  // from argument 2.
  BindCombined(1, ResultSource(componentFormula_));
  componentFormula_.SetArgumentSymbols(std::move(steps.component.symbols));
  combinedFormula_.SetArgumentSymbols(std::move(steps.combined.symbols));
}

void ChannelCalculation::BindComponent(int k, DataInput::Source source) {
  componentFormula_.Argument(k).Connect(std::move(source), &dispatch_);
}

void ChannelCalculation::BindCombined(int k, DataInput::Source source) {
  combinedFormula_.Argument(k).Connect(std::move(source), &dispatch_);
}

void ChannelCalculation::Run() {
  // A write makes each result current again.
  componentName_.MarkStale();
  combinedName_.MarkStale();
  componentResult_.MarkStale(true);
  combinedResult_.MarkStale(true);
  componentFormula_.Calculate(TData{});
  // Checked after the whole chain has run, so a stale name that the combined step read overrides a
  // fresh combined write.
  if (std::ranges::any_of(combinedReads_, [](const NamedValue* name) { return name->stale(); })) {
    combinedName_.MarkStale();
    combinedResult_.MarkStale(true);
  }
}

}  // namespace gascalc
