#include "values/named_values.h"

#include "values/conversions.h"

namespace gascalc {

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

void NamedValueTable::KeepState() {
  keptCells_.clear();
  keptFlags_.clear();
  for (auto& [name, cell] : cells_) keptCells_.emplace_back(&cell, cell);
  for (auto& [name, flag] : staleFlags_) keptFlags_.emplace_back(&flag, flag);
}

void NamedValueTable::RestoreState() {
  for (auto& [cell, value] : keptCells_) *cell = value;
  for (auto& [flag, value] : keptFlags_) *flag = value;
}

NamedValue::NamedValue(NamedValueTable& table, std::string name,
                       std::optional<std::string> initialText)
    : name_(std::move(name)), cell_(&table.Cell(name_)), stale_(&table.StaleFlag(name_)) {
  if (initialText) *cell_ = TData::Str(*initialText);
}

void NamedValue::Write(TData& incoming) {
  *cell_ = incoming.Single();
  *stale_ = false;
  written.Fire(incoming);
}

}  // namespace gascalc
