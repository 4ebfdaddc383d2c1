// A choice among fixed items: the model behind a drop-down list or a group of radio buttons.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "values/link.h"
#include "values/state_keeper.h"

namespace gascalc {

class ChoiceGroup {
 public:
  ChoiceGroup() { StateKeeper::Join(*this); }
  explicit ChoiceGroup(std::vector<std::string> items) : ChoiceGroup() {
    SetItems(std::move(items));
  }
  ChoiceGroup(const ChoiceGroup&) = delete;
  ChoiceGroup& operator=(const ChoiceGroup&) = delete;

  // Loads the items; item 0 becomes selected (when there is one) without any notification.
  void SetItems(std::vector<std::string> items) {
    items_ = std::move(items);
    selected_ = items_.empty() ? -1 : 0;
  }
  // Loads other items while views show the list: `selected` becomes the selection (the same
  // item as before, for whoever calls it), and the views are told; no follower is.
  void ChangeItems(std::vector<std::string> items, int selected) {
    if (items == items_ && selected == selected_) return;
    items_ = std::move(items);
    selected_ = selected >= 0 && selected < static_cast<int>(items_.size()) ? selected : -1;
    if (onDisplayChanged) onDisplayChanged();
  }
  const std::vector<std::string>& items() const { return items_; }
  int selected() const { return selected_; }
  // The user picks an item; an index out of range is ignored.
  void Select(int index) {
    if (index < 0 || index >= static_cast<int>(items_.size())) return;
    selected_ = index;
    if (onDisplayChanged) onDisplayChanged();
    followers.Notify();
  }
  // Index of the item whose text is `text`, or -1.
  int Find(const std::string& text) const {
    for (std::size_t i = 0; i < items_.size(); ++i) {
      if (items_[i] == text) return static_cast<int>(i);
    }
    return -1;
  }

  std::function<void()> onDisplayChanged;
  // Told with onDisplayChanged: the views that follow the choice without showing it.
  Followers followers;

  // What a state keeper takes and puts back (the views are told when the selection changes).
  struct KeptState {
    std::vector<std::string> items;
    int selected = -1;
  };
  KeptState Keep() const { return {items_, selected_}; }
  void Restore(const KeptState& state) {
    if (items_ != state.items) items_ = state.items;
    if (selected_ == state.selected) return;
    selected_ = state.selected;
    if (onDisplayChanged) onDisplayChanged();
    followers.Notify();
  }

 private:
  std::vector<std::string> items_;
  int selected_ = -1;
};

}  // namespace gascalc
