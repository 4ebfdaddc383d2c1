/*
 * Tracks the keeper being built through a thread-local pointer that nested Building scopes save
 * and put back. Takes and restores the states of the elements registered before Seal.
 */
#include "values/state_keeper.h"

#include <stdexcept>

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

StateKeeper::Snapshot StateKeeper::Take() const {
  Snapshot snapshot;
  // Before Seal, sealed_ is 0 and the snapshot is empty.
  snapshot.states_.reserve(sealed_);
  for (std::size_t i = 0; i < sealed_; ++i) snapshot.states_.push_back(elements_[i]->Take());
  return snapshot;
}

void StateKeeper::TakeInto(Snapshot& snapshot) const {
  // E.g. a default-constructed snapshot has size 0, so with five sealed elements it is taken anew.
  bool alike = snapshot.states_.size() == sealed_;
  for (std::size_t i = 0; alike && i < sealed_; ++i) {
    alike = snapshot.states_[i]->kind == elements_[i]->kind();
  }
  if (!alike) {
    snapshot = Take();
    return;
  }
  for (std::size_t i = 0; i < sealed_; ++i) elements_[i]->TakeInto(*snapshot.states_[i]);
}

void StateKeeper::Restore(const Snapshot& snapshot) const {
  if (snapshot.states_.size() != sealed_) {
    throw std::logic_error("a snapshot of another kind of root");
  }
  // Every kind is checked before any element is restored, so a mismatch throws with nothing
  // changed.
  for (std::size_t i = 0; i < sealed_; ++i) {
    if (snapshot.states_[i]->kind != elements_[i]->kind()) {
      throw std::logic_error("a snapshot of another kind of root");
    }
  }
  for (std::size_t i = 0; i < sealed_; ++i) elements_[i]->Restore(*snapshot.states_[i]);
}

void StateKeeper::Seal() {
  sealed_ = elements_.size();
  built_ = Take();
}

}  // namespace gascalc
