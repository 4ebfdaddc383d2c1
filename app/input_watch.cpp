/*
 * Tracks whether the root's inputs differ from a saved snapshot and how the results relate to
 * them, by following every field and choice of the root and its calculated notice. The snapshot is
 * a flat list of field texts followed by choice indices, compared whole on each change. The
 * changed_ callback is called only when modified_ or age_ actually moves.
 */
#include "app/input_watch.h"

#include "inputs/input_keys.h"
#include "schema/choice.h"
#include "sheets/schema_root.h"
#include "values/edit_field.h"

namespace gascalc::app {

void InputWatch::Follow(SchemaRoot& root, bool asSaved) {
  Unfollow();
  root_ = &root;
  for (const FieldKey& key : FieldKeys()) {
    key.field(root).followers.Add(this, [this] { InputsChanged(); });
  }
  for (const ChoiceKey& key : ChoiceKeys()) {
    key.choice(root).followers.Add(this, [this] { InputsChanged(); });
  }
  root.calculated.Add(this, [this] { Calculated(); });
  if (asSaved) saved_ = Inputs();
  const bool modified = Inputs() != saved_;
  // The notice is skipped only when nothing moves. A new root always starts with its age at
  // NotCalculated.
  if (modified == modified_ && age_ == ResultsAge::NotCalculated) return;
  modified_ = modified;
  age_ = ResultsAge::NotCalculated;
  changed_();
}

void InputWatch::Unfollow() {
  if (root_ == nullptr) return;
  for (const FieldKey& key : FieldKeys()) key.field(*root_).followers.Remove(this);
  for (const ChoiceKey& key : ChoiceKeys()) key.choice(*root_).followers.Remove(this);
  root_->calculated.Remove(this);
  root_ = nullptr;
}

void InputWatch::MarkSaved() {
  // With no root followed, the earlier snapshot stays and only the flag is cleared.
  if (root_ != nullptr) saved_ = Inputs();
  if (!modified_) return;
  modified_ = false;
  changed_();
}

std::vector<std::string> InputWatch::Inputs() const {
  std::vector<std::string> inputs;
  for (const FieldKey& key : FieldKeys()) inputs.push_back(key.field(*root_).text());
  for (const ChoiceKey& key : ChoiceKeys()) {
    inputs.push_back(std::to_string(key.choice(*root_).selected()));
  }
  return inputs;
}

void InputWatch::InputsChanged() {
  const bool modified = Inputs() != saved_;
  // Only Current turns into InputsChanged. NotCalculated stays as it is, since there are no
  // results to go stale.
  const ResultsAge age = age_ == ResultsAge::Current ? ResultsAge::InputsChanged : age_;
  if (modified == modified_ && age == age_) return;
  modified_ = modified;
  age_ = age;
  changed_();
}

void InputWatch::Calculated() {
  if (age_ == ResultsAge::Current) return;
  age_ = ResultsAge::Current;
  changed_();
}

}  // namespace gascalc::app
