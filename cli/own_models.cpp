/*
 * Reads the engineer's catalogue of own instrument models for the command line and publishes what
 * was read. A catalogue named with --catalogue must exist and be free of problems, or the run
 * fails. The default catalogue is only warned about, and a missing default file passes quietly.
 */
#include "cli/own_models.h"

#include <ostream>

#include "inputs/catalogue_file.h"
#include "values/message_text.h"

namespace gascalc::cli {

bool ReadOwnModels(const std::optional<std::string>& path, std::ostream& errors) {
  const std::string file = path ? *path : DefaultCataloguePath();
  // An empty default path means there is nothing to read, which counts as success.
  if (file.empty()) return true;
  const LoadedCatalogue loaded = LoadCatalogueFile(file);
  if (path && !loaded.exists) {
    errors << "gascalc: --catalogue '" << Printable(file, std::string::npos) << "': no such file\n";
    return false;
  }
  if (!loaded.read.problems.empty()) {
    const std::string head = path ? "gascalc: --catalogue '" : "gascalc: warning: catalogue '";
    for (const CatalogueProblem& problem : loaded.read.problems) {
      errors << head << Printable(file, std::string::npos)
             << "': " << FormatCatalogueProblem(problem) << "\n";
    }
    if (path) return false;
    errors << "gascalc: warning: the lists hold the fixed catalogue only\n";
  }
  loaded.read.catalogue.Publish();
  return true;
}

}  // namespace gascalc::cli
