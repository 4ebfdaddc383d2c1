// The engineer's catalogue file of instrument data, JSON:
//   {"version": 1, "instruments": [{"kind": "meter", "model": "RVG G16",
//     "values": {"flow.upper_limit": "25"}, "note": "паспорт"}]}
// Values are texts as typed into their fields. Reading is all or nothing: a file with any
// problem gives no catalogue, and every problem is listed with its entry.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "inputs/instrument_catalogue.h"

namespace gascalc {

inline constexpr int kCatalogueVersion = 1;
inline constexpr std::size_t kMaxCatalogueBytes = 1024 * 1024;
inline constexpr const char* kCatalogueFileName = "instruments.json";

enum class CatalogueProblemKind {
  Unreadable,     // the system's reason in `detail`
  TooLarge,       // over kMaxCatalogueBytes
  NotJson,        // the parser's message in `detail`
  NotACatalogue,  // no object with "version" 1 and an "instruments" array
  BadEntry,       // an entry that is not an object with texts "kind" and "model"
  UnknownKind,    // `detail`: the kind
  BadModel,       // `name` says what is wrong
  Repeated,       // the same kind and model again
  UnknownInput,   // `detail`: a key that is no input of the kind
  BadValue,       // `detail`: the key, `value`: what it holds
  BadNote,        // a note that is not a text
};

struct CatalogueProblem {
  CatalogueProblemKind kind = CatalogueProblemKind::NotJson;
  std::size_t entry = 0;  // 1 for the first of "instruments"; 0 for the whole file
  std::string detail;
  std::string value;
  NameProblem name = NameProblem::None;
};

struct ReadCatalogue {
  InstrumentCatalogue catalogue;  // empty unless there is no problem
  std::vector<CatalogueProblem> problems;
};

ReadCatalogue ParseCatalogue(std::string_view text);
std::string WriteCatalogue(const InstrumentCatalogue& catalogue);

// "entry 2: 'flow.upper_limit' is not a complete number: '2 5x'" for the command line, "запись
// 2: ..." for the window.
std::string FormatCatalogueProblem(const CatalogueProblem& problem);
std::string FormatCatalogueProblemInRussian(const CatalogueProblem& problem);

// A file read from disk: a missing file is an empty catalogue, with no problem.
struct LoadedCatalogue {
  bool exists = false;
  ReadCatalogue read;
};
LoadedCatalogue LoadCatalogueFile(const std::string& path);

// Where the catalogue lives for the command line, as the window's toolkit names the user's
// data folder: $XDG_DATA_HOME (else ~/.local/share), on Windows %LOCALAPPDATA%, then
// gascalc/instruments.json. Empty when the environment names no such folder.
std::string DefaultCataloguePath();

}  // namespace gascalc
