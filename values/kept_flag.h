// A yes or no that a sheet remembers with its fields: a state keeper takes it and puts it back
// with them (a snapshot, a reset, a fresh start).
#pragma once

#include "values/state_keeper.h"

namespace gascalc {

class KeptFlag {
 public:
  KeptFlag() { StateKeeper::Join(*this); }
  KeptFlag(const KeptFlag&) = delete;
  KeptFlag& operator=(const KeptFlag&) = delete;

  bool value() const { return value_; }
  void Set(bool value) { value_ = value; }

  using KeptState = bool;
  KeptState Keep() const { return value_; }
  void Restore(const KeptState& value) { value_ = value; }

 private:
  bool value_ = false;
};

}  // namespace gascalc
