/*
 * Keeps named cells and their stale flags in two maps keyed by the ASCII-lowered name, and binds
 * each NamedValue to both entries when it is built. Snapshots hold values in key order, so they
 * only line up with tables that hold the same names.
 */
#include "values/named_values.h"

#include <stdexcept>

#include "values/conversions.h"

namespace gascalc {

// Map nodes never move, so the reference stays valid as names are added; "Flow" and "flow" share
// one cell.
TData& NamedValueTable::Cell(std::string_view name) {
  std::string key = LowerAscii(name);
  auto it = cells_.find(key);
  if (it == cells_.end()) it = cells_.emplace(std::move(key), TData{}).first;
  return it->second;
}

const TData* NamedValueTable::Find(std::string_view name) const {
  auto it = cells_.find(LowerAscii(name));
  return it == cells_.end() ? nullptr : &it->second;
}

bool& NamedValueTable::StaleFlag(std::string_view name) {
  std::string key = LowerAscii(name);
  auto it = staleFlags_.find(key);
  if (it == staleFlags_.end()) it = staleFlags_.emplace(std::move(key), false).first;
  return it->second;
}

NamedValueTable::Snapshot NamedValueTable::Take() const {
  Snapshot snapshot;
  snapshot.cells.reserve(cells_.size());
  for (const auto& [name, cell] : cells_) snapshot.cells.push_back(cell);
  snapshot.staleFlags.reserve(staleFlags_.size());
  for (const auto& [name, flag] : staleFlags_) snapshot.staleFlags.push_back(flag);
  return snapshot;
}

// Overwrites in key order, reusing the snapshot's storage.
void NamedValueTable::TakeInto(Snapshot& snapshot) const {
  snapshot.cells.resize(cells_.size());
  auto value = snapshot.cells.begin();
  for (const auto& [name, cell] : cells_) *value++ = cell;
  snapshot.staleFlags.resize(staleFlags_.size());
  auto flag = snapshot.staleFlags.begin();
  for (const auto& [name, stale] : staleFlags_) *flag++ = stale;
}

void NamedValueTable::Restore(const Snapshot& snapshot) {
  // Only the counts are compared, and values go back by position. The check runs before any write,
  // so a mismatch changes nothing.
  if (snapshot.cells.size() != cells_.size() || snapshot.staleFlags.size() != staleFlags_.size()) {
    throw std::logic_error("a snapshot of another table of named values");
  }
  auto value = snapshot.cells.begin();
  for (auto& [name, cell] : cells_) cell = *value++;
  auto flag = snapshot.staleFlags.begin();
  for (auto& [name, stale] : staleFlags_) stale = *flag++;
}

NamedValue::NamedValue(NamedValueTable& table, std::string name,
                       std::optional<std::string> initialText)
    : name_(std::move(name)), cell_(&table.Cell(name_)), stale_(&table.StaleFlag(name_)) {
  if (initialText) *cell_ = TData::Str(*initialText);
}

void NamedValue::Write(TData& incoming) {
  *cell_ = incoming.Single();
  *stale_ = false;
  // The cell is updated before firing, so a listener that reads Value sees the new value.
  written.Fire(incoming);
}

}  // namespace gascalc
