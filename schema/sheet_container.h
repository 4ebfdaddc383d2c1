// The sheet container: hosts one sheet and exposes its numbered points. Event input k runs
// what the sheet attached to it; an unconnected data input yields Break.
#pragma once

#include <functional>
#include <map>

#include "values/link.h"
#include "values/tdata.h"

namespace gascalc {

class SheetContainer {
 public:
  using Action = std::function<void(TData&)>;

  explicit SheetContainer(const DispatchSwitch& dispatch) : dispatch_(&dispatch) {}

  // Inside: the sheet attaches its actions and sources.
  void AttachEventInput(int index, Action action) { eventInputs_[index] = std::move(action); }
  void AttachDataOutput(int index, DataInput::Source source) {
    dataOutputs_[index] = std::move(source);
  }
  EventOutput& EventOutputAt(int index) { return eventOutputs_[index]; }
  // The sheet reads data input k: Break when nothing outside is connected to it.
  TData PullDataInput(int index) const {
    auto it = dataInputs_.find(index);
    if (it == dataInputs_.end() || !it->second.connected()) return TData::Break();
    return it->second.Pull();
  }

  // Outside: links into the container's points.
  EventOutput::Target EventInput(int index) {
    return [this, index](TData& value) { FireEventInput(index, value); };
  }
  void FireEventInput(int index, TData& value) const {
    auto it = eventInputs_.find(index);
    if (it != eventInputs_.end() && it->second) it->second(value);
  }
  DataInput& DataInputAt(int index) { return dataInputs_[index]; }
  DataInput::Source DataOutput(int index) {
    return [this, index](TData& out) {
      auto it = dataOutputs_.find(index);
      if (it != dataOutputs_.end() && it->second) it->second(out);
    };
  }
  const DispatchSwitch& dispatch() const { return *dispatch_; }

 private:
  const DispatchSwitch* dispatch_;
  std::map<int, Action> eventInputs_;
  std::map<int, EventOutput> eventOutputs_;
  std::map<int, DataInput> dataInputs_;
  std::map<int, DataInput::Source> dataOutputs_;
};

}  // namespace gascalc
