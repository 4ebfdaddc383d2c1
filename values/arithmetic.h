// The arithmetic element: one operation on two operands read through data inputs with
// defaults; used to round results to a multiple of 0.01 and for temperature deviations.
#pragma once

#include "values/link.h"
#include "values/state_keeper.h"
#include "values/tdata.h"

namespace gascalc {

enum class ArithmeticOp { Subtract, AbsoluteValue, RoundToMultiple };

class ArithmeticElement {
 public:
  ArithmeticElement(ArithmeticOp op, double firstDefault = 0.0, double secondDefault = 0.0)
      : op_(op), firstDefault_(firstDefault), secondDefault_(secondDefault) {
    StateKeeper::Join(*this);
  }
  ArithmeticElement(const ArithmeticElement&) = delete;
  ArithmeticElement& operator=(const ArithmeticElement&) = delete;

  // Event input calculate: reads a (then b), computes, fires result or error.
  void Calculate(TData& incoming);
  void Calculate(TData&& incoming) { Calculate(incoming); }
  // Data output result: Real of the stored result, or NULL while marked failed.
  TData Result() const { return failed_ ? TData::Null() : TData::Real(stored_); }
  bool failed() const { return failed_; }

  DataInput first;
  DataInput second;
  EventOutput result;
  EventOutput error;

  // What a state keeper takes and puts back.
  struct KeptState {
    double errorResult;
    double stored;
    bool failed;
  };
  KeptState Keep() const { return {errorResult_, stored_, failed_}; }
  void Restore(const KeptState& state) {
    errorResult_ = state.errorResult;
    stored_ = state.stored;
    failed_ = state.failed;
  }

 private:
  ArithmeticOp op_;
  double firstDefault_;
  double secondDefault_;
  double errorResult_ = 0.0;
  double stored_ = 0.0;
  bool failed_ = false;
};

}  // namespace gascalc
