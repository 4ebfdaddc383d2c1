/*
 * Tables each instrument kind's own inputs and keeps the engineer's data on models, and turns that
 * data into the values a choice of model fills. Each kind's row table fixes the order of ModelData
 * values, of filled values and of the line that describes a fill, because InputIndex ranks keys by
 * their position in it. InstrumentCatalogue holds at most one entry per kind and model, as long as
 * entries arrive through Put. DataToFill puts the catalogue's values ahead of ShippedData's, and
 * DescribeFill words the result. MergeCatalogue joins an imported catalogue entry by entry and
 * asks its callback only about real conflicts.
 */
#include "inputs/instrument_catalogue.h"

#include <algorithm>

#include "inputs/input_keys.h"
#include "values/conversions.h"
#include "values/edit_field.h"
#include "values/message_text.h"

namespace gascalc {
namespace {

// clang-format off
constexpr InstrumentInput kCorrectorInputs[] = {
    {"pressure.corrector_error", "приведенная погрешность по давлению", "%"},
    {"temperature.corrector_relative_error", "относительная погрешность по температуре", "%"},
    {"temperature.corrector_absolute_error", "абсолютная погрешность по температуре", "°C"},
    {"flow.corrector_relative_error", "относительная погрешность по расходу", "%"},
    {"flow.corrector_reduced_error", "приведенная погрешность по расходу", "%"},
};
// The order of rows in each table is the order SetValue keeps values in and the order DataToFill
// fills them, so moving a row reorders both.
constexpr InstrumentInput kMeterInputs[] = {
    {"flow.upper_limit", "верхний предел", "м³/ч"},
    {"flow.lower_limit", "нижний предел", "м³/ч"},
};
constexpr InstrumentInput kPressureSensorInputs[] = {
    {"pressure.accuracy_class", "класс точности", "%"},
    {"pressure.upper_limit", "верхний предел", "МПа"},
    {"pressure.normalised_range", "диапазон нормирования дополнительной погрешности", "°C"},
};
constexpr InstrumentInput kTemperatureSensorInputs[] = {
    {"temperature.constant_term", "постоянная часть погрешности", "°C"},
    {"temperature.coefficient", "множитель при |t|", ""},
};
// clang-format on

std::size_t InputIndex(InstrumentKind kind, std::string_view key) {
  // The key's position in the kind's table, or inputs.size() when the key is not there. That puts
  // an unknown key after every known one when SetValue orders by it.
  const auto inputs = InputsOf(kind);
  return static_cast<std::size_t>(std::ranges::find(inputs, key, &InstrumentInput::key) -
                                  inputs.begin());
}

}  // namespace

std::span<const InstrumentInput> InputsOf(InstrumentKind kind) {
  switch (kind) {
    case InstrumentKind::Corrector:
      return kCorrectorInputs;
    case InstrumentKind::Meter:
      return kMeterInputs;
    case InstrumentKind::PressureSensor:
      return kPressureSensorInputs;
    case InstrumentKind::TemperatureSensor:
      return kTemperatureSensorInputs;
  }
  // Reached only for a value outside the enumerators; the same holds for the fallbacks of the
  // switches below.
  return {};
}

std::string_view KindName(InstrumentKind kind) {
  switch (kind) {
    case InstrumentKind::Corrector:
      return "corrector";
    case InstrumentKind::Meter:
      return "meter";
    case InstrumentKind::PressureSensor:
      return "pressure_sensor";
    case InstrumentKind::TemperatureSensor:
      return "temperature_sensor";
  }
  return {};
}

std::string_view ChoiceKeyOf(InstrumentKind kind) {
  switch (kind) {
    case InstrumentKind::Corrector:
      return "instrument.corrector";
    case InstrumentKind::Meter:
      return "instrument.meter";
    case InstrumentKind::PressureSensor:
      return "instrument.pressure_sensor";
    case InstrumentKind::TemperatureSensor:
      return "instrument.temperature_sensor";
  }
  return {};
}

std::string_view KindCaption(InstrumentKind kind) {
  switch (kind) {
    case InstrumentKind::Corrector:
      return "Корректор";
    case InstrumentKind::Meter:
      return "Счетчик";
    case InstrumentKind::PressureSensor:
      return "Датчик давления";
    case InstrumentKind::TemperatureSensor:
      return "Датчик температуры";
  }
  return {};
}

std::optional<InstrumentKind> KindNamed(std::string_view name) {
  // Matches the catalogue file's kind names exactly, case included; any other name gives nullopt.
  for (InstrumentKind kind : kInstrumentKinds) {
    if (KindName(kind) == name) return kind;
  }
  return std::nullopt;
}

const InstrumentInput* FindInstrumentInput(InstrumentKind kind, std::string_view key) {
  const auto inputs = InputsOf(kind);
  const std::size_t index = InputIndex(kind, key);
  // InputIndex gives size() for an unknown key, and that becomes nullptr here.
  return index < inputs.size() ? &inputs[index] : nullptr;
}

const std::string* ModelData::Value(std::string_view key) const {
  // With several values of one key, the first is returned; SetValue keeps one per key.
  const auto at = std::ranges::find(values, key, &std::pair<std::string, std::string>::first);
  return at == values.end() ? nullptr : &at->second;
}

void ModelData::SetValue(InstrumentKind kind, std::string_view key, std::string text) {
  // Erasing first makes SetValue replace rather than add, and an empty text ends as a removal.
  std::erase_if(values, [key](const auto& value) { return value.first == key; });
  if (text.empty()) return;
  const std::size_t index = InputIndex(kind, key);
  // Inserts before the first value ranked after `key`. Example: meter values {lower_limit} and
  // setting upper_limit (index 0): lower_limit ranks 1 > 0, giving {upper_limit, lower_limit}. An
  // unknown key ranks size(), so nothing ranks after it and it goes to the end.
  const auto at = std::ranges::find_if(
      values, [&](const auto& value) { return InputIndex(kind, value.first) > index; });
  values.insert(at, {std::string(key), std::move(text)});
}

const CatalogueEntry* InstrumentCatalogue::Find(InstrumentKind kind, std::string_view model) const {
  // A linear search in catalogue order.
  const auto at = std::ranges::find_if(
      entries_, [&](const CatalogueEntry& e) { return e.kind == kind && e.model == model; });
  return at == entries_.end() ? nullptr : &*at;
}

void InstrumentCatalogue::Put(CatalogueEntry entry) {
  for (CatalogueEntry& each : entries_) {
    if (each.kind == entry.kind && each.model == entry.model) {
      // Replacing in place keeps the entry's position in the catalogue's order.
      each = std::move(entry);
      return;
    }
  }
  entries_.push_back(std::move(entry));
}

bool InstrumentCatalogue::Remove(InstrumentKind kind, std::string_view model) {
  // True when an entry was erased; false leaves the catalogue as it was.
  return std::erase_if(entries_, [&](const CatalogueEntry& e) {
           return e.kind == kind && e.model == model;
         }) > 0;
}

std::vector<std::string> InstrumentCatalogue::OwnModels(InstrumentKind kind) const {
  std::vector<std::string> models;
  for (const CatalogueEntry& entry : entries_) {
    // Entries for models of the fixed catalogue hold data only and are not own models, whatever
    // data they carry.
    if (entry.kind == kind && !IsFixedModel(kind, entry.model)) models.push_back(entry.model);
  }
  return models;
}

void InstrumentCatalogue::Publish() const {
  // Passes every kind's list to SetOwnModels, including empty ones.
  for (InstrumentKind kind : kInstrumentKinds) SetOwnModels(kind, OwnModels(kind));
}

std::optional<ModelData> ShippedData(InstrumentKind kind, std::string_view model) {
  // Only a meter from the fixed catalogue can have shipped data, and only when its designation
  // yields an upper limit; the limit is written as a whole number.
  if (kind != InstrumentKind::Meter || !IsFixedModel(kind, model)) return std::nullopt;
  const std::optional<int> upperLimit = UpperLimitFromDesignation(model);
  if (!upperLimit) return std::nullopt;
  ModelData data;
  data.values.emplace_back("flow.upper_limit", std::to_string(*upperLimit));
  data.note = kFromDesignation;
  return data;
}

std::vector<FilledValue> DataToFill(const InstrumentCatalogue& catalogue, InstrumentKind kind,
                                    std::string_view model) {
  const CatalogueEntry* own = catalogue.Find(kind, model);
  const std::optional<ModelData> shipped = ShippedData(kind, model);
  std::vector<FilledValue> filled;
  for (const InstrumentInput& input : InputsOf(kind)) {
    // The engineer's value wins input by input, so an own entry that lacks an input still lets the
    // shipped value of that input through. An input with neither value is left out.
    if (const std::string* value = own != nullptr ? own->data.Value(input.key) : nullptr) {
      const std::string& note = own->data.note;
      // Data without a note is credited to the engineer's catalogue.
      filled.push_back(
          {std::string(input.key), *value, note.empty() ? std::string(kFromUserCatalogue) : note});
    } else if (const std::string* value = shipped ? shipped->Value(input.key) : nullptr) {
      filled.push_back({std::string(input.key), *value, shipped->note});
    }
  }
  return filled;
}

std::string DescribeFill(InstrumentKind kind, std::string_view model,
                         const std::vector<FilledValue>& filled) {
  std::string line = std::string(KindCaption(kind)) + " " + std::string(model) + ": ";
  // With no values, only the prefix and the no-data phrase are returned.
  if (filled.empty()) return line + "данных о модели в справочнике нет";
  // The values of one source together, the sources in the order of their first value.
  std::vector<std::string> sources;
  for (const FilledValue& value : filled) {
    // Collects distinct sources in the order of their first value. Example: [upper 25 from the
    // designation, lower 1 from the catalogue, upper-source again] gives two groups, joined by ";
    // ".
    if (std::ranges::find(sources, value.source) == sources.end()) sources.push_back(value.source);
  }
  for (std::size_t s = 0; s < sources.size(); ++s) {
    if (s > 0) line += "; ";
    bool first = true;
    for (const FilledValue& value : filled) {
      if (value.source != sources[s]) continue;
      // Every key in `filled` must be an input of `kind`, as DataToFill guarantees, since `input`
      // is dereferenced without a check.
      const InstrumentInput* input = FindInstrumentInput(kind, value.key);
      if (!first) line += ", ";
      first = false;
      line += std::string(input->name) + " " + value.text;
      // A unitless factor gets no trailing blank.
      if (!input->unit.empty()) line += " " + std::string(input->unit);
    }
    line += " — " + sources[s];
  }
  return line;
}

std::optional<std::string> CatalogueValue(std::string_view key, std::string_view text) {
  const FieldKey* field = FindFieldKey(key);
  // nullopt for a key outside the key table, and for a text that IsFieldValue rejects for that
  // field.
  if (field == nullptr || !IsFieldValue(*field, text)) return std::nullopt;
  return WithDecimalPoint(std::string(Trimmed(text)));
}

NameProblem ModelNameProblem(std::string_view model) {
  // The checks run in this order and the first failure is reported, so an all-blank name is Empty,
  // not Blanks.
  if (Trimmed(model).empty()) return NameProblem::Empty;
  if (Trimmed(model) != model) return NameProblem::Blanks;
  if (!IsUtf8(model)) return NameProblem::NotUtf8;
  std::size_t characters = 0;
  for (std::size_t i = 0; i < model.size(); ++i) {
    const auto byte = static_cast<unsigned char>(model[i]);
    // C0 controls and DEL; the C1 controls U+0080..U+009F are "\xC2\x80".."\xC2\x9F".
    const bool c1 =
        byte == 0xC2 && i + 1 < model.size() && static_cast<unsigned char>(model[i + 1]) <= 0x9F;
    if (byte < 0x20 || byte == 0x7F || c1) return NameProblem::Controls;
    // Counts characters by skipping continuation bytes: "Счетчик" is 14 bytes but 7 characters.
    if ((byte & 0xC0) != 0x80) ++characters;
  }
  return characters > kMaxModelNameLength ? NameProblem::TooLong : NameProblem::None;
}

std::string NameProblemInRussian(NameProblem problem) {
  // The wording here and in NameProblemText must stay in step, one case for each problem.
  switch (problem) {
    case NameProblem::None:
      return {};
    case NameProblem::Empty:
      return "пустое название";
    case NameProblem::Blanks:
      return "пробелы в начале или в конце названия";
    case NameProblem::NotUtf8:
      return "название не в кодировке UTF-8";
    case NameProblem::Controls:
      return "управляющие символы в названии";
    case NameProblem::TooLong:
      return "название длиннее " + std::to_string(kMaxModelNameLength) + " символов";
  }
  return {};
}

std::string NameProblemText(NameProblem problem) {
  switch (problem) {
    case NameProblem::None:
      return {};
    case NameProblem::Empty:
      return "an empty model name";
    case NameProblem::Blanks:
      return "blanks at the ends of the model name";
    case NameProblem::NotUtf8:
      return "a model name that is not UTF-8";
    case NameProblem::Controls:
      return "control characters in the model name";
    case NameProblem::TooLong:
      return "a model name longer than " + std::to_string(kMaxModelNameLength) + " characters";
  }
  return {};
}

MergeCount MergeCatalogue(InstrumentCatalogue& catalogue, const InstrumentCatalogue& imported,
                          const std::function<bool(const CatalogueEntry& current,
                                                   const CatalogueEntry& incoming)>& replace) {
  MergeCount count;
  // Entries are taken in the imported catalogue's order, and new ones go to the end of
  // `catalogue`.
  for (const CatalogueEntry& incoming : imported.entries()) {
    const CatalogueEntry* current = catalogue.Find(incoming.kind, incoming.model);
    if (current == nullptr) {
      catalogue.Put(incoming);
      ++count.added;
    } else if (current->data == incoming.data || incoming.data.empty()) {
      continue;  // nothing new: the same data, or an own model already there
    } else if (current->data.empty() || replace(*current, incoming)) {
      catalogue.Put(incoming);
      ++count.replaced;
    } else {
      // A conflict refused by `replace` leaves the current entry untouched.
      ++count.kept;
    }
  }
  return count;
}

}  // namespace gascalc
