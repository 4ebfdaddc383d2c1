// Named values: cells shared by name between the sheets of one schema root. Keys fold the
// ASCII letters A-Z only; every other byte, trailing blanks included, is compared as is.
#pragma once

#include <cstddef>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "values/link.h"
#include "values/tdata.h"

namespace gascalc {

class NamedValueTable {
 public:
  // The cell for `name`, created holding NULL on first use. Its address never changes.
  TData& Cell(std::string_view name);
  // The cell for `name`, or nullptr when no element has named it yet.
  const TData* Find(std::string_view name) const;
  // Whether the value of `name` is stale: a calculation that writes it did not (see
  // NamedValue::MarkStale). Its address never changes either.
  bool& StaleFlag(std::string_view name);
  std::size_t size() const { return cells_.size(); }

  // Every cell's value and stale flag at one moment, in the order of their names.
  struct Snapshot {
    std::vector<TData> cells;
    std::vector<bool> staleFlags;
  };
  Snapshot Take() const;
  void TakeInto(Snapshot& snapshot) const;
  // Puts back a snapshot of this table or of another holding the same names (names are
  // declared only while a root is built, so tables of roots built alike hold the same);
  // std::logic_error for another, nothing changed.
  void Restore(const Snapshot& snapshot);

  // Takes the state RestoreState puts back: the cells as built.
  void KeepState() { kept_ = Take(); }
  void RestoreState() { Restore(kept_); }

 private:
  std::map<std::string, TData, std::less<>> cells_;
  std::map<std::string, bool, std::less<>> staleFlags_;
  Snapshot kept_;
};

// The named value element: binds to its cell when built; an initial text, when given, is
// stored in the cell at once as a String, with no event.
class NamedValue {
 public:
  NamedValue(NamedValueTable& table, std::string name,
             std::optional<std::string> initialText = std::nullopt);

  const std::string& name() const { return name_; }
  // Event input write: the cell receives a copy of the value without its next reference and
  // is current again; then written fires with the incoming value.
  void Write(TData& incoming);
  void Write(TData&& incoming) { Write(incoming); }
  // Data output value: a copy of the cell.
  TData Value() const { return cell_->Single(); }
  // The writer of a result marks it stale when a calculation begins (and again when it wrote
  // it from a stale value); a write makes it current. Readers ask whether what they show is
  // of this calculation.
  void MarkStale() { *stale_ = true; }
  bool stale() const { return *stale_; }

  EventOutput written;

 private:
  std::string name_;
  TData* cell_;
  bool* stale_;
};

}  // namespace gascalc
