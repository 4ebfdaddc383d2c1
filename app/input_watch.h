// What the main window knows of its inputs beside the root: whether they differ from the input
// set last loaded or saved (or, before any, from the inputs the window started with), and how
// the results shown relate to them: none calculated yet, current, or calculated from inputs
// that have changed since.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace gascalc {
class SchemaRoot;
}

namespace gascalc::app {

enum class ResultsAge { NotCalculated, Current, InputsChanged };

class InputWatch {
 public:
  // `changed` is told whenever modified() or age() changes.
  explicit InputWatch(std::function<void()> changed) : changed_(std::move(changed)) {}
  ~InputWatch() { Unfollow(); }
  InputWatch(const InputWatch&) = delete;
  InputWatch& operator=(const InputWatch&) = delete;

  // Follows the inputs and calculations of `root` (the one before is let go), whose results
  // are not calculated yet. The inputs as they stand count as saved when `asSaved`.
  void Follow(SchemaRoot& root, bool asSaved);
  void Unfollow();
  // The inputs as they stand now are those of the file just loaded or saved.
  void MarkSaved();

  bool modified() const { return modified_; }
  ResultsAge age() const { return age_; }

 private:
  std::vector<std::string> Inputs() const;
  void InputsChanged();
  void Calculated();

  std::function<void()> changed_;
  SchemaRoot* root_ = nullptr;
  std::vector<std::string> saved_;
  bool modified_ = false;
  ResultsAge age_ = ResultsAge::NotCalculated;
};

}  // namespace gascalc::app
