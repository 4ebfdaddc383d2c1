#include "values/state_keeper.h"

namespace gascalc {
namespace {

thread_local StateKeeper* building = nullptr;

}  // namespace

StateKeeper::Building::Building(StateKeeper& keeper) : previous_(building) {
  building = &keeper;
}

StateKeeper::Building::~Building() {
  building = previous_;
}

StateKeeper* StateKeeper::Current() {
  return building;
}

void StateKeeper::Seal() {
  kept_.reserve(kept_.size() + pending_.size());
  for (const auto& keep : pending_) kept_.push_back(keep());
  pending_.clear();
  pending_.shrink_to_fit();
}

void StateKeeper::Restore() const {
  for (const std::unique_ptr<Kept>& kept : kept_) kept->Restore();
}

}  // namespace gascalc
