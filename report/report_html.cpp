// The report as a one-page HTML document for a browser and for printing on A4.
#include <algorithm>
#include <sstream>
#include <string_view>

#include "report/printed_report.h"
#include "report/report.h"

namespace gascalc {
std::string HtmlEscaped(std::string_view text) {
  std::string escaped;
  // Works byte by byte: every byte of a multibyte UTF-8 character is 0x80 or above, so Cyrillic
  // text passes through untouched and only the five ASCII characters are replaced, each once, with
  // no double escaping.
  for (char c : text) {
    switch (c) {
      case '&':
        escaped += "&amp;";
        break;
      case '<':
        escaped += "&lt;";
        break;
      case '>':
        escaped += "&gt;";
        break;
      case '"':
        escaped += "&quot;";
        break;
      case '\'':
        escaped += "&#39;";
        break;
      default:
        escaped.push_back(c);
    }
  }
  return escaped;
}

std::string RenderHtml(const Report& report) {
  // All content comes from LayOutReport, the same layout the printed page uses; this function adds
  // only markup and the A4 stylesheet, in the order facts, incomplete mark, sections, working,
  // messages, warnings, conclusion, signatures.
  const PrintedReport printed = LayOutReport(report);
  std::ostringstream out;
  out << R"(<!DOCTYPE html>
<html lang="ru">
<head>
<meta charset="utf-8">
<title>)"
      << HtmlEscaped(printed.title) << R"(</title>
<style>
@page { size: A4; margin: 15mm; }
body { font-family: "Liberation Sans", Arial, sans-serif; font-size: 10pt; color: #000; margin: 0; }
h1 { font-size: 14pt; margin: 0 0 2mm 0; }
h2 { font-size: 11pt; margin: 6mm 0 2mm 0; page-break-after: avoid; }
h3 { font-size: 10pt; margin: 3mm 0 1mm 0; page-break-after: avoid; }
ol.working { font-size: 9pt; margin: 0; padding-left: 6mm; }
ol.working li { page-break-inside: avoid; }
table { border-collapse: collapse; width: 100%; table-layout: fixed; page-break-inside: avoid; }
tr { page-break-inside: avoid; }
td { border: 0.3mm solid #888; padding: 1mm 2mm; vertical-align: top; text-align: left; }
table.facts td { border: none; padding: 0 2mm 0 0; }
td.value { text-align: right; width: 38mm; }
table.results td.value { font-weight: bold; }
td.unit { width: 15mm; }
table.results tr.stale td.value { font-weight: normal; font-style: italic; color: #666; }
p.incomplete { border: 0.5mm solid #a00000; color: #a00000; padding: 2mm; font-weight: bold; }
.messages li { color: #a00000; }
td.verdict { width: 80mm; font-weight: bold; }
table.budget td.share { width: 45mm; white-space: nowrap; }
span.bar { display: inline-block; height: 3mm; background: #4a78b0; vertical-align: middle; }
p.verdict { margin: 3mm 0; font-weight: bold; }
p.required { margin: 3mm 0 1mm 0; font-weight: bold; }
p.note { color: #a00000; margin: 1mm 0; }
.signature { margin-top: 10mm; page-break-inside: avoid; }
.signature span { display: inline-block; border-top: 0.3mm solid #000; width: 45mm; margin-left: 6mm;
  text-align: center; font-size: 7pt; padding-top: 0.5mm; }
@media screen { body { max-width: 180mm; margin: 10mm auto; } }
</style>
</head>
<body>
<h1>)" << HtmlEscaped(printed.title)
      << "</h1>\n<table class=\"facts\">\n";
  for (const auto& [label, text] : printed.facts) {
    out << "<tr><td>" << HtmlEscaped(label) << "</td><td>" << HtmlEscaped(text) << "</td></tr>\n";
  }
  out << "</table>\n";
  if (!printed.incompleteMark.empty()) {
    out << "<p class=\"incomplete\">" << HtmlEscaped(printed.incompleteMark) << "</p>\n";
  }
  for (const PrintedSection& section : printed.sections) {
    out << "<h2>" << HtmlEscaped(section.title) << "</h2>\n"
        << (section.results ? "<table class=\"results\">\n" : "<table>\n");
    for (const PrintedRow& row : section.rows) {
      // A stale row gets class stale, which the stylesheet turns italic and grey within result
      // tables.
      out << (row.current ? "<tr>" : "<tr class=\"stale\">") << "<td>" << HtmlEscaped(row.caption)
          << "</td><td class=\"value\">" << HtmlEscaped(row.value) << "</td><td class=\"unit\">"
          << HtmlEscaped(row.unit) << "</td></tr>\n";
    }
    out << "</table>\n";
  }
  out << "<h2>" << HtmlEscaped(printed.workingTitle) << "</h2>\n";
  for (const PrintedWorking& page : printed.working) {
    out << "<h3>" << HtmlEscaped(page.title) << "</h3>\n<ol class=\"working\">\n";
    // Each line arrives as "N. text"; taking what follows the first blank drops that number, and a
    // line with no blank would be kept whole since npos + 1 wraps to 0.
    for (const std::string& line : page.lines) {
      // The row number is the list's own.
      out << "<li>" << HtmlEscaped(line.substr(line.find(' ') + 1)) << "</li>\n";
    }
    out << "</ol>\n";
  }
  if (!printed.messages.empty()) {
    out << "<h2>" << HtmlEscaped(printed.messagesTitle) << "</h2>\n<ul class=\"messages\">\n";
    for (const std::string& message : printed.messages) {
      out << "<li>" << HtmlEscaped(message) << "</li>\n";
    }
    out << "</ul>\n";
  }
  if (!printed.warnings.empty()) {
    out << "<h2>" << kWarningsTitle << "</h2>\n<ul class=\"warnings\">\n";
    for (const std::string& warning : printed.warnings)
      out << "<li>" << HtmlEscaped(warning) << "</li>\n";
    out << "</ul>\n";
  }
  // The conclusion closes the report, before the signatures.
  const Conclusion& conclusion = printed.conclusion;
  // The conclusion reuses the results table class so its values stand out, with td.verdict
  // widening the value column.
  out << "<h2>" << HtmlEscaped(conclusion.title) << "</h2>\n<table class=\"results\">\n";
  for (const ConclusionRow& row : conclusion.rows) {
    out << "<tr><td>" << HtmlEscaped(row.caption) << "</td><td class=\"verdict\">"
        << HtmlEscaped(row.value) << "</td><td class=\"unit\">" << HtmlEscaped(row.unit)
        << "</td></tr>\n";
  }
  out << "</table>\n<p class=\"verdict\">" << HtmlEscaped(conclusion.sentence) << "</p>\n";
  // The budget table appears only when there are shares; its header row names the budget and the
  // two judged columns.
  if (!conclusion.budget.empty()) {
    out << "<table class=\"budget\">\n<tr><td>" << HtmlEscaped(conclusion.budgetTitle)
        << "</td><td class=\"share\">" << HtmlEscaped(conclusion.workingColumn)
        << "</td><td class=\"share\">" << HtmlEscaped(conclusion.edgeColumn) << "</td></tr>\n";
    const auto cell = [&out](const std::optional<double>& share) {
      out << "<td class=\"share\">";
      if (share) {
        // The bar's CSS width is the share clamped to 0–100 and scaled by 0.7, kept with a decimal
        // point for CSS, while the label uses a comma: share 55.06 gives width 38.5% and label
        // "55,1"; 130 gives a 70% bar labelled "130,0". An absent share leaves the cell empty.
        const double width = std::clamp(*share, 0.0, 100.0);
        out << "<span class=\"bar\" style=\"width: " << OneDecimal(width * 0.7) << "%\"></span> "
            << DecimalComma(OneDecimal(*share));
      }
      out << "</td>";
    };
    for (const ConclusionShare& share : conclusion.budget) {
      out << "<tr><td>" << HtmlEscaped(share.caption) << "</td>";
      cell(share.working);
      cell(share.edge);
      out << "</tr>\n";
    }
    out << "</table>\n";
  }
  if (!conclusion.required.empty()) {
    out << "<p class=\"required\">" << HtmlEscaped(conclusion.requiredTitle) << "</p>\n<ul>\n";
    for (const std::string& line : conclusion.required)
      out << "<li>" << HtmlEscaped(line) << "</li>\n";
    out << "</ul>\n";
  }
  // These notes include the warnings count LayOutReport appends, so it is the last text of the
  // conclusion.
  for (const std::string& note : conclusion.notes) {
    out << "<p class=\"note\">" << HtmlEscaped(note) << "</p>\n";
  }
  for (std::size_t i = 0; i < printed.signatures.size(); ++i) {
    // A signature line without a matching name, or with an empty one, shows the kSignatureName
    // placeholder; it and the sign and date captions are constants written without escaping.
    const std::string name =
        i < printed.signatureNames.size() ? printed.signatureNames[i] : std::string();
    out << "<p class=\"signature\">" << HtmlEscaped(printed.signatures[i]) << "<span>"
        << (name.empty() ? std::string(kSignatureName) : HtmlEscaped(name)) << "</span><span>"
        << kSignatureSign << "</span><span>" << kSignatureDate << "</span></p>\n";
  }
  out << "</body>\n</html>\n";
  return out.str();
}

}  // namespace gascalc
