// Plausibility checks: inputs that the calculation takes without a word but that an engineer
// would not mean (a sensor's upper limit of 0, a gas pressure above it, "Мин." above "Макс."),
// told as warnings. They never refuse and never change a result; they are evaluated from the
// values as typed, every time the Calculate sequence runs.
#pragma once

#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace gascalc {

class SchemaRoot;
struct GasProperties;

struct Warning {
  std::vector<std::string> keys;  // the input keys it names, in the order the text names them
  std::string text;               // one Russian sentence
};

// One check of the table: fires when `fails` holds for the numbers of `keys` (as typed).
struct PlausibilityCheck {
  std::vector<std::string_view> keys;
  bool (*fails)(const std::vector<double>& values);
  // "%1", "%2" stand for the texts of the keys as typed.
  std::string_view pattern;
  // The pattern names the compressibility method after the keys' texts ("метода NX19 мод."),
  // as the method choice stands.
  bool namesMethod = false;
};

std::span<const PlausibilityCheck> PlausibilityChecks();

// The warnings for the inputs whose texts `textOf` gives (a key's text as its field holds it);
// a check whose inputs are not all complete numbers stays silent.
std::vector<Warning> CheckPlausibility(const std::function<std::string(std::string_view)>& textOf);
// The same for the fields of `root` as they stand, after a warning for each field that holds
// no number (IncompleteNumberWarnings).
std::vector<Warning> CheckPlausibility(SchemaRoot& root);
// Each with the gas properties of those same inputs, when the caller has them already (a
// report, a batch row): they are not computed twice.
std::vector<Warning> CheckPlausibility(const std::function<std::string(std::string_view)>& textOf,
                                       const GasProperties& gas);
std::vector<Warning> CheckPlausibility(SchemaRoot& root, const GasProperties& gas);

// What the conclusion says when there are `count` warnings: "есть предупреждения: 2", or ""
// without any.
std::string WarningsNote(std::size_t count);
// The text of the input `key` of `root`: a field's text, or a list's chosen item ("method").
std::string InputText(SchemaRoot& root, std::string_view key);
// The texts of the warnings of `root` that name the input `key` (those a sweep's point carries).
std::vector<std::string> WarningsNaming(SchemaRoot& root, std::string_view key);

// The section title the reports give the warnings.
inline constexpr const char* kWarningsTitle = "Предупреждения";

}  // namespace gascalc
