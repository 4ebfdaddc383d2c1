// What the session driver knows of the schema beyond the input key table: for each input field
// (by its key) the quantity it holds and the named value that mirrors it; the result fields
// and how each gets its text; the lists; and what makes a value sensible for a calculation.
#pragma once

#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "sheets/names.h"

namespace gascalc {
class ChoiceGroup;
class EditField;
class SchemaRoot;
}  // namespace gascalc

namespace gascalc::session {

// What a quantity must be for a calculation with no failure: finite, zero or of a magnitude
// between 1e-6 and 1e6; pressures, flows and normalised ranges not zero; temperatures above
// -270 degrees.
enum class Quantity { Magnitude, Pressure, Flow, Temperature, NormalisedRange };
bool IsSensible(double value, Quantity quantity);

struct InputField {
  std::string_view key;
  Quantity quantity;
  std::optional<Name> mirror;
  EditField& (*field)(SchemaRoot&);
};

// Every numeric input field, in the order of the input key table. Each key of the table must
// have its entry here: MissingInputField names the first that has none ("" when all do).
std::span<const InputField> InputFields();
std::string MissingInputField();
// The position of `key` among InputFields().
std::size_t InputIndex(std::string_view key);

enum class ResultKind {
  Channel,     // a channel sheet's result: its text is written to its named value
  Summary,     // a summary row: shows its named value's text after a Calculate
  Calculated,  // a computed row: shows a number or keeps its text
};

struct ResultField {
  const char* key;
  EditField& (*get)(SchemaRoot&);
  ResultKind kind;
  std::optional<Name> name;
};
std::span<const ResultField> ResultFields();

// The instrument lists and the method choice.
inline constexpr std::size_t kChoiceCount = 5;
ChoiceGroup& ChoiceAt(SchemaRoot& root, std::size_t index);

// The meter error caption the design flow rule writes for `designFlow`.
std::string MeterErrorCaption(double designFlow);

// A text as RealToText writes some finite double.
bool IsShownNumber(const std::string& text);

}  // namespace gascalc::session
