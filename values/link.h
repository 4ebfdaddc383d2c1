// Links between elements: an event output fires one target, a data input pulls one source.
// Both pass through the dispatch switch of their schema root, so that nothing fires or
// pulls while the schema is being built or closed.
#pragma once

#include <functional>
#include <utility>
#include <vector>

#include "values/tdata.h"

namespace gascalc {

// Owned by a schema root. A link without a switch always dispatches (handy in unit tests).
struct DispatchSwitch {
  bool on = false;
};

// An event output: fires its one link with a value. The target receives its own copy,
// which it may change (readers consume chained incoming values).
class EventOutput {
 public:
  using Target = std::function<void(TData&)>;

  EventOutput() = default;
  void Connect(Target target, const DispatchSwitch* gate = nullptr) {
    target_ = std::move(target);
    gate_ = gate;
  }
  bool connected() const { return static_cast<bool>(target_); }
  void Fire(TData value) const {
    if (!target_ || (gate_ != nullptr && !gate_->on)) return;
    target_(value);
  }

 private:
  Target target_;
  const DispatchSwitch* gate_ = nullptr;
};

// The views that follow a model without showing it (the plot window, the main window's record
// of changed inputs), each known by its owner so that it can stop following.
class Followers {
 public:
  void Add(const void* owner, std::function<void()> notify) {
    list_.emplace_back(owner, std::move(notify));
  }
  void Remove(const void* owner) {
    std::erase_if(list_, [owner](const auto& each) { return each.first == owner; });
  }
  // On a copy: a follower may start or stop following while it is told.
  void Notify() const {
    if (list_.empty()) return;
    const auto told = list_;
    for (const auto& [owner, notify] : told) notify();
  }

 private:
  std::vector<std::pair<const void*, std::function<void()>>> list_;
};

// A data input: pulls one value through its link. The puller presets the record to NULL and
// the source fills it in; with dispatch off the preset comes back unchanged.
class DataInput {
 public:
  using Source = std::function<void(TData&)>;

  DataInput() = default;
  void Connect(Source source, const DispatchSwitch* gate = nullptr) {
    source_ = std::move(source);
    gate_ = gate;
  }
  bool connected() const { return static_cast<bool>(source_); }
  // Pulls into `preset`, which the source may read first (a formula's %k(x) presets a Real).
  TData Pull(TData preset = TData{}) const {
    PullInto(preset);
    return preset;
  }
  // The same into a record the caller keeps and has preset (no temporary records: the
  // formula element pulls its arguments this way on every calculation).
  void PullInto(TData& preset) const {
    if (source_ && (gate_ == nullptr || gate_->on)) source_(preset);
  }

 private:
  Source source_;
  const DispatchSwitch* gate_ = nullptr;
};

}  // namespace gascalc
