// The data of instrument models: for each kind of instrument the inputs that are the
// instrument's own (a meter's flow limits, a sensor's accuracy), and what is known of each
// model. The program ships only what a model's designation states (a meter's upper limit); the
// engineer's catalogue holds the rest, and the engineer's own models. Choosing a model in the
// window types its data into its fields.
#pragma once

#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "catalogue/instrument_models.h"

namespace gascalc {

struct FieldKey;

// One input of a kind, as the line about a fill names it ("верхний предел 25 м³/ч").
struct InstrumentInput {
  std::string_view key;
  std::string_view name;
  std::string_view unit;  // "" for a plain factor
};

// The inputs of a kind's model, in the order of the key table.
std::span<const InstrumentInput> InputsOf(InstrumentKind kind);
// The kind's name in the catalogue file ("meter"), its list's key in an input set
// ("instrument.meter") and its name for the user ("Счетчик").
std::string_view KindName(InstrumentKind kind);
std::string_view ChoiceKeyOf(InstrumentKind kind);
std::string_view KindCaption(InstrumentKind kind);
std::optional<InstrumentKind> KindNamed(std::string_view name);
// The input of `kind` named `key`, or nullptr.
const InstrumentInput* FindInstrumentInput(InstrumentKind kind, std::string_view key);

// What is known of a model: values of some of its kind's inputs (texts as typed, in the order
// of InputsOf) and a note saying where they come from.
struct ModelData {
  std::vector<std::pair<std::string, std::string>> values;
  std::string note;

  const std::string* Value(std::string_view key) const;
  // Sets (or, with an empty text, removes) the value of `key`, keeping the kind's order.
  void SetValue(InstrumentKind kind, std::string_view key, std::string text);
  bool empty() const { return values.empty() && note.empty(); }
  bool operator==(const ModelData&) const = default;
};

struct CatalogueEntry {
  InstrumentKind kind = InstrumentKind::Meter;
  std::string model;
  ModelData data;
  bool operator==(const CatalogueEntry&) const = default;
};

// The engineer's catalogue: an entry per model given data or added as an own model (a model
// not in the fixed catalogue of its kind), in the order given.
class InstrumentCatalogue {
 public:
  const std::vector<CatalogueEntry>& entries() const { return entries_; }
  const CatalogueEntry* Find(InstrumentKind kind, std::string_view model) const;
  // Puts the entry in place of the one of its model, or adds it at the end.
  void Put(CatalogueEntry entry);
  // Takes the model's entry away (an own model leaves its list).
  bool Remove(InstrumentKind kind, std::string_view model);
  // The models of `kind` that are not in its fixed catalogue, in order.
  std::vector<std::string> OwnModels(InstrumentKind kind) const;
  // Makes the own models of every kind those that every strip built from now on lists.
  void Publish() const;
  bool operator==(const InstrumentCatalogue&) const = default;

 private:
  std::vector<CatalogueEntry> entries_;
};

// The note of what the program ships.
inline constexpr std::string_view kFromDesignation = "из обозначения модели";
// The note of the engineer's data that carries none.
inline constexpr std::string_view kFromUserCatalogue = "из справочника приборов";

// What the program ships for a model of the fixed catalogue: a meter's upper limit read from
// its designation, with the note "из обозначения модели"; nothing for any other model.
std::optional<ModelData> ShippedData(InstrumentKind kind, std::string_view model);

// One value a choice of the model types into its field, and where it comes from.
struct FilledValue {
  std::string key;
  std::string text;
  std::string source;  // the note of its data
};
// What choosing the model fills, in the order of the kind's inputs: the engineer's value of an
// input where there is one, else the shipped one.
std::vector<FilledValue> DataToFill(const InstrumentCatalogue& catalogue, InstrumentKind kind,
                                    std::string_view model);
// The line about it: "Счетчик RVG G16: верхний предел 25 м³/ч — из обозначения модели" (values
// of one source together, sources apart by "; "); for a model without data
// "Счетчик X: данных о модели в справочнике нет".
std::string DescribeFill(InstrumentKind kind, std::string_view model,
                         const std::vector<FilledValue>& filled);

// A value of an input as the catalogue keeps it: the text as the field would take it typed
// (trimmed, a decimal comma read as the point), or nothing when the field would not hold it as a
// complete number.
std::optional<std::string> CatalogueValue(std::string_view key, std::string_view text);
// What may be wrong with a model's name: it must not be empty, have blanks at its ends or
// control characters, and may have at most kMaxModelNameLength characters.
inline constexpr std::size_t kMaxModelNameLength = 60;
enum class NameProblem { None, Empty, Blanks, NotUtf8, Controls, TooLong };
NameProblem ModelNameProblem(std::string_view model);
// The problem as the window words it ("управляющие символы в названии") and the command line.
std::string NameProblemInRussian(NameProblem problem);
std::string NameProblemText(NameProblem problem);

// Import: each entry of `imported` joins `catalogue`; one whose model already has other data
// keeps the catalogue's unless `replace` says to take the imported. Returns how many entries
// were added or replaced.
struct MergeCount {
  int added = 0;
  int replaced = 0;
  int kept = 0;  // conflicts left as they were
};
MergeCount MergeCatalogue(InstrumentCatalogue& catalogue, const InstrumentCatalogue& imported,
                          const std::function<bool(const CatalogueEntry& current,
                                                   const CatalogueEntry& incoming)>& replace);

}  // namespace gascalc
