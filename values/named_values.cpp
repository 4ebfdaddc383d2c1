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
