// The report as a one-page HTML document for a browser and for printing on A4.
#include <sstream>
#include <string_view>

#include "report/report.h"

namespace gascalc {
namespace {

std::string Escape(std::string_view text) {
  std::string escaped;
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

}  // namespace

std::string RenderHtml(const Report& report) {
  std::ostringstream out;
  out << R"(<!DOCTYPE html>
<html lang="ru">
<head>
<meta charset="utf-8">
<title>Расчет погрешностей узла учета газа</title>
<style>
@page { size: A4; margin: 15mm; }
body { font-family: "Liberation Sans", Arial, sans-serif; font-size: 10pt; color: #000; margin: 0; }
h1 { font-size: 14pt; margin: 0 0 2mm 0; }
h2 { font-size: 11pt; margin: 6mm 0 2mm 0; page-break-after: avoid; }
p.meta { margin: 0 0 4mm 0; color: #333; }
table { border-collapse: collapse; width: 100%; table-layout: fixed; page-break-inside: avoid; }
td, th { border: 0.3mm solid #888; padding: 1mm 2mm; vertical-align: top; text-align: left; }
th { background: #e6e6e6; }
td.value { text-align: right; white-space: nowrap; width: 34mm; font-weight: bold; }
td.key { font-family: "Liberation Mono", monospace; font-size: 8.5pt; width: 80mm; overflow-wrap: anywhere; }
.messages li { color: #a00000; }
@media screen { body { max-width: 180mm; margin: 10mm auto; } }
</style>
</head>
<body>
<h1>Расчет погрешностей узла учета газа</h1>
<p class="meta">gascalc )"
      << GASCALC_VERSION << " &middot; " << Escape(report.createdAt) << " &middot; "
      << Escape(report.source) << "</p>\n";
  const auto page = [&out](const std::string& title, const std::vector<ReportRow>& rows) {
    out << "<h2>" << Escape(title) << "</h2>\n<table>\n";
    for (const ReportRow& row : rows) {
      // An empty field (a value never published) stays empty, as in the window.
      out << "<tr><td>" << Escape(row.caption) << "</td><td class=\"value\">" << Escape(row.value)
          << (row.value.empty() ? "" : " %") << "</td></tr>\n";
    }
    out << "</table>\n";
  };
  page(report.relativeTitle, report.relative);
  page(report.limitTitle, report.limit);
  if (!report.messages.empty()) {
    out << "<h2>Сообщения</h2>\n<ul class=\"messages\">\n";
    for (const std::string& message : report.messages) {
      out << "<li>" << Escape(OneLine(message)) << "</li>\n";
    }
    out << "</ul>\n";
  }
  out << "<h2>Исходные данные</h2>\n<table>\n";
  for (const auto& [key, value] : report.inputs) {
    out << "<tr><td class=\"key\">" << Escape(key) << "</td><td>" << Escape(value)
        << "</td></tr>\n";
  }
  out << "<tr><td class=\"key\">flow.meter_error_caption</td><td>"
      << Escape(report.meterErrorCaption) << "</td></tr>\n</table>\n</body>\n</html>\n";
  return out.str();
}

}  // namespace gascalc
