/*
 * Reads, checks, writes and describes the JSON catalogue of instrument data. LoadCatalogueFile
 * reads the file through descriptors up to a size cap and hands the text to ParseCatalogue.
 * ParseCatalogue checks the outer object and runs Check on each entry in order; Check appends
 * problems tagged with the entry's number and adds the entry only if it raised none. Any problem
 * at all then empties the result, so callers get either a full catalogue or just the list of
 * problems. WriteCatalogue writes the same layout back, and the two Format functions render each
 * problem kind in English or Russian.
 */
#include "inputs/catalogue_file.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <nlohmann/json.hpp>

#include "inputs/input_file.h"
#include "values/message_text.h"

namespace gascalc {
namespace {

using Json = nlohmann::ordered_json;

// Checks one entry and records its problems. The kind is checked first and stops the check if bad,
// since the inputs can only be judged once the kind is known. After that, all model, value and
// note problems of the entry are collected rather than stopping at the first.
void Check(const Json& entry, std::size_t number, InstrumentCatalogue& catalogue,
           std::vector<CatalogueProblem>& problems) {
  const auto problem = [&](CatalogueProblemKind kind, std::string detail = {},
                           std::string value = {}, NameProblem name = NameProblem::None) {
    problems.push_back({kind, number, std::move(detail), std::move(value), name});
  };
  // Without text "kind" and "model" nothing else in the entry is examined.
  if (!entry.is_object() || !entry.contains("kind") || !entry["kind"].is_string() ||
      !entry.contains("model") || !entry["model"].is_string()) {
    problem(CatalogueProblemKind::BadEntry);
    return;
  }
  const std::string kindName = entry["kind"].get<std::string>();
  const std::optional<InstrumentKind> kind = KindNamed(kindName);
  if (!kind) {
    problem(CatalogueProblemKind::UnknownKind, kindName);
    return;
  }
  CatalogueEntry read{*kind, entry["model"].get<std::string>(), {}};
  const std::size_t before = problems.size();
  // A duplicate is looked up only for a well-formed name. Rejected entries are never put, so
  // repeating an entry that was itself rejected is not reported as Repeated.
  if (const NameProblem name = ModelNameProblem(read.model); name != NameProblem::None) {
    problem(CatalogueProblemKind::BadModel, {}, read.model, name);
  } else if (catalogue.Find(read.kind, read.model) != nullptr) {
    problem(CatalogueProblemKind::Repeated, {}, read.model);
  }
  // "values" may be absent, giving an entry with no values.
  if (entry.contains("values")) {
    const Json& values = entry["values"];
    if (!values.is_object()) {
      problem(CatalogueProblemKind::BadEntry);
    } else {
      // ordered_json keeps the keys in file order, so problems are listed as they appear. An
      // unknown key does not stop the remaining keys from being checked.
      for (const auto& [key, value] : values.items()) {
        if (FindInstrumentInput(read.kind, key) == nullptr) {
          problem(CatalogueProblemKind::UnknownInput, key);
          continue;
        }
        // Only strings are passed to CatalogueValue. A JSON number such as 25 is rejected, and its
        // dump "25" is reported as the value.
        const std::optional<std::string> text =
            value.is_string() ? CatalogueValue(key, value.get<std::string>()) : std::nullopt;
        if (!text) {
          problem(CatalogueProblemKind::BadValue, key,
                  value.is_string() ? value.get<std::string>() : value.dump());
          continue;
        }
        // Stores the text as returned by CatalogueValue rather than the raw string.
        read.data.SetValue(read.kind, key, *text);
      }
    }
  }
  if (entry.contains("note")) {
    if (entry["note"].is_string()) {
      read.data.note = entry["note"].get<std::string>();
    } else {
      problem(CatalogueProblemKind::BadNote);
    }
  }
  // Only problems raised by this entry count, since `before` is taken after the earlier entries
  // were checked.
  if (problems.size() == before) catalogue.Put(std::move(read));
}

}  // namespace

ReadCatalogue ParseCatalogue(std::string_view text) {
  ReadCatalogue result;
  // The size is checked before parsing, so an oversized file is never handed to the parser.
  if (text.size() > kMaxCatalogueBytes) {
    result.problems.push_back({CatalogueProblemKind::TooLarge, 0, {}, {}, NameProblem::None});
    return result;
  }
  Json json;
  try {
    json = Json::parse(text);
  } catch (const Json::exception& error) {
    result.problems.push_back(
        {CatalogueProblemKind::NotJson, 0, error.what(), {}, NameProblem::None});
    return result;
  }
  // The version must compare equal to kCatalogueVersion; a missing version or a non-array
  // "instruments" is reported as NotACatalogue.
  if (!json.is_object() || !json.contains("version") || json["version"] != kCatalogueVersion ||
      !json.contains("instruments") || !json["instruments"].is_array()) {
    result.problems.push_back({CatalogueProblemKind::NotACatalogue, 0, {}, {}, NameProblem::None});
    return result;
  }
  // Entries are numbered from 1, because 0 marks problems with the whole file.
  std::size_t number = 0;
  for (const Json& entry : json["instruments"])
    Check(entry, ++number, result.catalogue, result.problems);
  // All or nothing: entries already put are dropped if any entry had a problem.
  if (!result.problems.empty()) result.catalogue = {};
  return result;
}

// Every entry is written with a "values" object, even an empty one, while "note" is written only
// when non-empty.
std::string WriteCatalogue(const InstrumentCatalogue& catalogue) {
  Json instruments = Json::array();
  for (const CatalogueEntry& entry : catalogue.entries()) {
    Json values = Json::object();
    for (const auto& [key, text] : entry.data.values) values[key] = text;
    Json written = {{"kind", KindName(entry.kind)}, {"model", entry.model}, {"values", values}};
    if (!entry.data.note.empty()) written["note"] = entry.data.note;
    instruments.push_back(std::move(written));
  }
  const Json json = {{"version", kCatalogueVersion}, {"instruments", std::move(instruments)}};
  // Indented by two spaces, with non-ASCII text kept as UTF-8 rather than escaped, invalid UTF-8
  // replaced instead of throwing, and a final newline.
  return json.dump(2, ' ', false, Json::error_handler_t::replace) + "\n";
}

std::string FormatCatalogueProblem(const CatalogueProblem& problem) {
  // Whole-file problems (entry 0) get no prefix.
  const std::string where =
      problem.entry == 0 ? std::string() : "entry " + std::to_string(problem.entry) + ": ";
  switch (problem.kind) {
    case CatalogueProblemKind::Unreadable:
      return problem.detail;
    case CatalogueProblemKind::TooLarge:
      return "larger than " + std::to_string(kMaxCatalogueBytes) + " bytes";
    case CatalogueProblemKind::NotJson:
      return "not JSON: " + Printable(problem.detail, std::string::npos);
    case CatalogueProblemKind::NotACatalogue:
      return "not an instrument catalogue: expected {\"version\": 1, \"instruments\": [...]}";
    case CatalogueProblemKind::BadEntry:
      return where + "expected {\"kind\", \"model\", \"values\": {key: text}, \"note\"}";
    case CatalogueProblemKind::UnknownKind:
      return where + "unknown kind '" + Printable(problem.detail) +
             "' (corrector, meter, pressure_sensor or temperature_sensor)";
    case CatalogueProblemKind::BadModel:
      return where + NameProblemText(problem.name) + ": '" + Printable(problem.value) + "'";
    case CatalogueProblemKind::Repeated:
      return where + "model '" + Printable(problem.value) + "' given again";
    case CatalogueProblemKind::UnknownInput:
      return where + "'" + Printable(problem.detail) + "' is no input of this kind";
    case CatalogueProblemKind::BadValue:
      // A BadValue key has already matched an input of the kind, so it is shown as it stands.
      return where + "'" + problem.detail + "' is not a complete number: '" +
             Printable(problem.value) + "'";
    case CatalogueProblemKind::BadNote:
      return where + "the note is not a text";
  }
  // Reached only for a value outside the enumerators; it gives an empty text.
  return {};
}

std::string FormatCatalogueProblemInRussian(const CatalogueProblem& problem) {
  const std::string where =
      problem.entry == 0 ? std::string() : "запись " + std::to_string(problem.entry) + ": ";
  switch (problem.kind) {
    case CatalogueProblemKind::Unreadable:
      return problem.detail;
    case CatalogueProblemKind::TooLarge:
      return "файл больше " + std::to_string(kMaxCatalogueBytes) + " байт";
    case CatalogueProblemKind::NotJson:
      return "файл не в формате JSON: " + Printable(problem.detail, std::string::npos);
    case CatalogueProblemKind::NotACatalogue:
      return "файл не является справочником приборов (ожидается {\"version\": 1, "
             "\"instruments\": [...]})";
    case CatalogueProblemKind::BadEntry:
      return where + "ожидается {\"kind\", \"model\", \"values\": {ключ: текст}, \"note\"}";
    case CatalogueProblemKind::UnknownKind:
      return where + "неизвестный вид прибора «" + Printable(problem.detail) + "»";
    case CatalogueProblemKind::BadModel:
      return where + NameProblemInRussian(problem.name) + ": «" + Printable(problem.value) + "»";
    case CatalogueProblemKind::Repeated:
      return where + "модель «" + Printable(problem.value) + "» задана повторно";
    case CatalogueProblemKind::UnknownInput:
      return where + "«" + Printable(problem.detail) + "» не относится к этому виду приборов";
    case CatalogueProblemKind::BadValue:
      return where + "[" + problem.detail + "]: «" + Printable(problem.value) +
             "» не является числом";
    case CatalogueProblemKind::BadNote:
      return where + "примечание не является текстом";
  }
  return {};
}

LoadedCatalogue LoadCatalogueFile(const std::string& path) {
  LoadedCatalogue loaded;
  // A negative descriptor means failure. ENOENT (no such file) counts as no catalogue and no
  // problem; any other error counts as an existing but unreadable file.
  const int file = OpenForReading(path);
  if (file < 0) {
    loaded.exists = errno != ENOENT;
    if (loaded.exists) {
      loaded.read.problems.push_back(
          {CatalogueProblemKind::Unreadable, 0, std::strerror(errno), {}, NameProblem::None});
    }
    return loaded;
  }
  loaded.exists = true;
  std::string text;
  char buffer[65536];
  while (true) {
    const std::ptrdiff_t got = ReadDescriptor(file, buffer, sizeof buffer);
    if (got < 0) {
      // errno is saved before CloseDescriptor can overwrite it.
      const int error = errno;
      CloseDescriptor(file);
      loaded.read.problems.push_back(
          {CatalogueProblemKind::Unreadable, 0, std::strerror(error), {}, NameProblem::None});
      return loaded;
    }
    if (got == 0) break;
    text.append(buffer, static_cast<std::size_t>(got));
    // With a 64 KiB buffer and a 1 MiB cap, reading stops after at most one buffer past the cap.
    // The oversized text then makes ParseCatalogue report TooLarge.
    if (text.size() > kMaxCatalogueBytes) break;  // refused without reading on
  }
  CloseDescriptor(file);
  loaded.read = ParseCatalogue(text);
  return loaded;
}

std::string DefaultCataloguePath() {
  const auto variable = [](const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr ? std::string(value) : std::string();
  };
#ifdef _WIN32
  std::string folder = variable("LOCALAPPDATA");
#else
  std::string folder = variable("XDG_DATA_HOME");
  // A relative or empty XDG_DATA_HOME is ignored in favour of $HOME/.local/share.
  if (folder.empty() || folder.front() != '/') {
    const std::string home = variable("HOME");
    folder = home.empty() ? std::string() : home + "/.local/share";
  }
#endif
  // With neither variable set there is no path, and the result is empty.
  if (folder.empty()) return {};
  return folder + "/gascalc/" + kCatalogueFileName;
}

}  // namespace gascalc
