#include "sheets/channel_calculation.h"

namespace gascalc {

ChannelCalculation::ChannelCalculation(SheetContext& context, std::string formulaA, int argumentsA,
                                       Name resultA, std::string formulaB, int argumentsB,
                                       Name resultB)
    : dispatch_(context.dispatch),
      nameA_(DeclareName(context.names, resultA)),
      nameB_(DeclareName(context.names, resultB)),
      formulaA_(MakeFormula(std::move(formulaA), argumentsA, context.reporter)),
      roundedA_(resultFieldA_, &nameA_, context.dispatch),
      formulaB_(MakeFormula(std::move(formulaB), argumentsB, context.reporter)),
      roundedB_(resultFieldB_, &nameB_, context.dispatch) {
  formulaA_.result.Connect(roundedA_.Input(), &dispatch_);
  roundedA_.done.Connect([this](TData&) { formulaB_.Calculate(TData{}); }, &dispatch_);
  formulaB_.result.Connect(roundedB_.Input(), &dispatch_);
  // Formula B's first argument is formula A's unrounded result.
  BindB(1, ResultSource(formulaA_));
}

void ChannelCalculation::BindA(int k, DataInput::Source source) {
  formulaA_.Argument(k).Connect(std::move(source), &dispatch_);
}

void ChannelCalculation::BindB(int k, DataInput::Source source) {
  formulaB_.Argument(k).Connect(std::move(source), &dispatch_);
}

void ChannelCalculation::Run() {
  formulaA_.Calculate(TData{});
}

}  // namespace gascalc
