// Fuzz target for reading input sets: any bytes give either entries or a list of problems,
// each problem on a line of the text; a set that reads and checks clean is applied to a fresh
// schema, written, and read back into another fresh schema (both reset, see below), which
// must then hold the same numbers and choices.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "inputs/input_keys.h"
#include "inputs/input_set.h"
#include "schema/choice.h"
#include "sheets/schema_root.h"
#include "values/conversions.h"
#include "values/edit_field.h"

namespace {

std::vector<std::string> Shown(gascalc::SchemaRoot& root) {
  std::vector<std::string> shown;
  for (const gascalc::FieldKey& key : gascalc::FieldKeys()) {
    std::string text = gascalc::LowerAscii(key.field(root).text());
    std::erase_if(text, [](char c) { return c == ' ' || c == '\t'; });
    shown.push_back(gascalc::RealToText(static_cast<double>(gascalc::TextToReal(text))));
  }
  for (const gascalc::ChoiceKey& key : gascalc::ChoiceKeys()) {
    shown.push_back(std::to_string(key.choice(root).selected()));
  }
  return shown;
}

void Fail(const char* what, std::string_view text) {
  std::fprintf(stderr, "%s\n--- input ---\n%.*s\n", what, static_cast<int>(text.size()),
               text.data());
  std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const gascalc::ParsedInputSet set = gascalc::ParseInputSet(text);
  const std::size_t lines =
      static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n')) + 1;
  for (const gascalc::InputProblem& problem : set.problems) {
    if (problem.line == 0 || problem.line > lines) Fail("a problem outside the text", text);
  }
  if (!set.problems.empty()) return 0;

  // Two roots for the whole run, reset before each input: a reset root equals a new one (the
  // core tests prove it) and building two roots per input would cost most of the run.
  static gascalc::SchemaRoot original;
  static gascalc::SchemaRoot loaded;
  original.Reset();
  loaded.Reset();
  original.Start();
  loaded.Start();
  if (!gascalc::CheckInputSet(set.entries, original).empty()) return 0;
  gascalc::ApplyInputSet(set.entries, original);
  const gascalc::WrittenInputSet written = gascalc::WriteInputSet(original, "fuzz");
  if (!written.incompleteKeys.empty()) Fail("a checked set left a field incomplete", text);

  const gascalc::ParsedInputSet again = gascalc::ParseInputSet(written.text);
  if (!again.problems.empty() || !gascalc::CheckInputSet(again.entries, loaded).empty()) {
    Fail("a written set does not read back", written.text);
  }
  gascalc::ApplyInputSet(again.entries, loaded);
  if (Shown(loaded) != Shown(original)) Fail("a written set reads back to other values", text);
  return 0;
}
