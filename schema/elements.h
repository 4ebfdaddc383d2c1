// The small routing elements of the schema: hub, index router, constant cell.
#pragma once

#include <string>
#include <vector>

#include "values/link.h"
#include "values/tdata.h"

namespace gascalc {

// Fires its outputs 0..N-1 in index order, each with a copy of the incoming value; an output
// starts only after everything the previous one triggered has finished.
class Hub {
 public:
  explicit Hub(int outputCount) : outputs_(static_cast<std::size_t>(outputCount)) {}
  EventOutput& Output(int index) { return outputs_.at(static_cast<std::size_t>(index)); }
  int outputCount() const { return static_cast<int>(outputs_.size()); }
  void Fire(const TData& incoming) const {
    for (const EventOutput& output : outputs_) output.Fire(incoming);
  }

 private:
  std::vector<EventOutput> outputs_;
};

// Takes an index from the incoming value and, when 0 <= index < N, fires that output once
// with an empty value; any other index is ignored.
class IndexRouter {
 public:
  explicit IndexRouter(int outputCount) : outputs_(static_cast<std::size_t>(outputCount)) {}
  EventOutput& Output(int index) { return outputs_.at(static_cast<std::size_t>(index)); }
  int outputCount() const { return static_cast<int>(outputs_.size()); }
  void Route(const TData& incoming) const;

 private:
  std::vector<EventOutput> outputs_;
};

// A constant cell: a data output that always gives its text.
class ConstantCell {
 public:
  explicit ConstantCell(std::string text) : value_(TData::Str(std::move(text))) {}
  const TData& value() const { return value_; }
  DataInput::Source Source() const {
    return [this](TData& out) { out = value_; };
  }

 private:
  TData value_;
};

}  // namespace gascalc
