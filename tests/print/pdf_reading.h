// Reading a printed report back from its PDF with poppler's tools, and checking that it holds
// the texts of the report's printed sections in order, each table row whole on one page.
#pragma once

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

#include "report/printed_report.h"

namespace gascalc::testing {

// What a shell command printed on standard output.
inline std::string CommandOutput(const std::string& command) {
  std::string output;
  FILE* pipe = ::popen(command.c_str(), "r");
  if (pipe == nullptr) return output;
  std::array<char, 4096> buffer{};
  std::size_t n = 0;
  while ((n = std::fread(buffer.data(), 1, buffer.size(), pipe)) > 0)
    output.append(buffer.data(), n);
  ::pclose(pipe);
  return output;
}

inline std::string Quoted(const std::string& text) {
  std::string quoted = "'";
  for (char c : text) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return quoted + "'";
}

// A text without its blanks and line breaks: where the page wraps a caption is the layout's
// business, what the words are is the report's.
inline std::string Squeezed(const std::string& text) {
  std::string squeezed;
  for (char c : text) {
    if (c != ' ' && c != '\n' && c != '\r' && c != '\t' && c != '\f') squeezed += c;
  }
  return squeezed;
}

// The text of each page, in the order the page was painted.
inline std::vector<std::string> PdfPages(const std::string& pdfPath) {
  const std::string text = CommandOutput("pdftotext -raw -enc UTF-8 " + Quoted(pdfPath) + " -");
  std::vector<std::string> pages;
  std::string page;
  for (char c : text) {
    if (c == '\f') {
      pages.push_back(page);
      page.clear();
    } else {
      page += c;
    }
  }
  if (!Squeezed(page).empty()) pages.push_back(page);
  return pages;
}

// The fonts the PDF uses, one line of pdffonts each: name, then whether it is embedded.
struct PdfFont {
  std::string name;
  bool embedded = false;
  bool unicode = false;  // the text can be read back
};
inline std::vector<PdfFont> PdfFonts(const std::string& pdfPath) {
  std::istringstream lines(CommandOutput("pdffonts " + Quoted(pdfPath)));
  std::vector<PdfFont> fonts;
  std::string line;
  int header = 2;  // the column names and their rule
  while (std::getline(lines, line)) {
    if (header > 0) {
      --header;
      continue;
    }
    std::istringstream words(line);
    std::vector<std::string> columns;
    for (std::string word; words >> word;) columns.push_back(word);
    // name, type (one or two words), encoding, emb, sub, uni, object number, generation
    if (columns.size() < 7) continue;
    const std::size_t n = columns.size();
    fonts.push_back({columns[0], columns[n - 5] == "yes", columns[n - 3] == "yes"});
  }
  return fonts;
}

// Every text of `printed`, in the order a reader meets it on the pages (with `footer` and
// "стр. N из M" closing each page), must be found in `pages` in that order; each table row's
// caption, value and unit must stand together on one page.
inline void ExpectPagesHold(const std::vector<std::string>& pages, const PrintedReport& printed) {
  std::string all;
  for (const std::string& page : pages) all += Squeezed(page);
  std::size_t at = 0;
  const auto expect = [&](const std::string& text, const std::string& what) {
    const std::string wanted = Squeezed(text);
    if (wanted.empty()) return;
    const std::size_t found = all.find(wanted, at);
    if (found == std::string::npos) {
      ADD_FAILURE() << what << " \"" << text << "\" not found after offset " << at;
      return;
    }
    at = found + wanted.size();
  };
  expect(printed.title, "title");
  for (const auto& [label, text] : printed.facts) {
    expect(label, "fact label");
    expect(text, "fact");
  }
  expect(printed.incompleteMark, "incomplete mark");
  for (const PrintedSection& section : printed.sections) {
    expect(section.title, "section title");
    for (const PrintedRow& row : section.rows) {
      // The three cells together: nothing (no page footer) comes between them.
      expect(row.caption + row.value + row.unit, "row of " + section.title);
    }
  }
  expect(printed.workingTitle, "working title");
  for (const PrintedWorking& page : printed.working) {
    expect(page.title, "working page title");
    for (const std::string& line : page.lines) expect(line, "working line");
  }
  if (!printed.messages.empty()) expect(printed.messagesTitle, "messages title");
  for (const std::string& message : printed.messages) expect(message, "message");
  if (!printed.warnings.empty()) expect(kWarningsTitle, "warnings title");
  for (const std::string& warning : printed.warnings) expect(warning, "warning");
  const Conclusion& conclusion = printed.conclusion;
  expect(conclusion.title, "conclusion title");
  for (const ConclusionRow& row : conclusion.rows) {
    expect(row.caption + row.value + row.unit, "row of the conclusion");
  }
  expect(conclusion.sentence, "verdict sentence");
  if (!conclusion.budget.empty()) {
    expect(conclusion.budgetTitle + conclusion.workingColumn + conclusion.edgeColumn,
           "budget header");
  }
  for (const ConclusionShare& share : conclusion.budget) {
    // The figures beside the bars, unless a share is missing.
    std::string line = share.caption;
    if (share.working) line += DecimalComma(OneDecimal(*share.working));
    if (share.edge) line += DecimalComma(OneDecimal(*share.edge));
    expect(line, "budget line");
  }
  if (!conclusion.required.empty()) expect(conclusion.requiredTitle, "required title");
  for (const std::string& line : conclusion.required) expect(line, "required accuracy");
  for (const std::string& note : conclusion.notes) expect(note, "conclusion note");
  for (std::size_t i = 0; i < printed.signatures.size(); ++i) {
    const std::string name = i < printed.signatureNames.size() ? printed.signatureNames[i] : "";
    expect(printed.signatures[i] + name + kSignatureName + kSignatureSign + kSignatureDate,
           "signature line");
  }
  // Each page is numbered "стр. N из M".
  for (std::size_t page = 0; page < pages.size(); ++page) {
    const std::string number =
        "стр." + std::to_string(page + 1) + "из" + std::to_string(pages.size());
    EXPECT_NE(Squeezed(pages[page]).find(number), std::string::npos) << "page " << page + 1;
  }
}

}  // namespace gascalc::testing
