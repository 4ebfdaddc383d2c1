#include "schema/menu_text.h"

namespace gascalc {
namespace {

std::vector<std::string_view> SplitLines(std::string_view text) {
  std::vector<std::string_view> lines;
  if (text.empty()) return lines;
  std::size_t start = 0;
  while (true) {
    const std::size_t end = text.find('\n', start);
    std::string_view line =
        text.substr(start, end == std::string_view::npos ? text.npos : end - start);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    lines.push_back(line);
    if (end == std::string_view::npos) break;
    start = end + 1;
  }
  return lines;
}

}  // namespace

std::vector<MenuItem> ParseMenuText(std::string_view text) {
  std::vector<MenuItem> top;
  // The open levels, outermost first; each points into the item list that receives new lines.
  std::vector<std::vector<MenuItem>*> levels{&top};
  int nextIndex = 0;
  for (std::string_view line : SplitLines(text)) {
    std::vector<MenuItem>& level = *levels.back();
    if (line == "(") {
      if (!level.empty()) levels.push_back(&level.back().submenu);
      continue;
    }
    if (line == ")") {
      if (levels.size() > 1) levels.pop_back();
      continue;
    }
    // Pointers into `level` stay valid: only the innermost open level grows.
    level.push_back(MenuItem{std::string(line), nextIndex++, {}});
  }
  return top;
}

}  // namespace gascalc
