// What one calculation shows, as data: the inputs as their fields hold them, the chosen list
// items, the meter error caption, both result pages row by row and the failure messages.
// Every rendering (text, JSON, HTML) is made from this and nothing else.
#pragma once

#include <string>
#include <utility>
#include <vector>

namespace gascalc {

class SchemaRoot;

struct ReportRow {
  std::string caption;
  std::string value;
};

struct Report {
  std::string source;     // the input set's name as given ("<stdin>" for standard input)
  std::string createdAt;  // local date and time, "YYYY-MM-DD HH:MM"
  std::vector<std::pair<std::string, std::string>> inputs;  // key, text (lists: item text)
  std::string meterErrorCaption;
  std::string relativeTitle;
  std::vector<ReportRow> relative;
  std::string limitTitle;
  std::vector<ReportRow> limit;
  std::vector<std::string> messages;
};

// Reads what the root shows now.
Report CollectReport(const std::string& source, SchemaRoot& root,
                     std::vector<std::string> messages);

// A message on one line: the message boxes' CR LF become "; ".
std::string OneLine(std::string text);

std::string RenderText(const Report& report);
std::string RenderJson(const Report& report);

// Several input sets, each calculated or refused, in order.
struct ReportOrRefusal {
  std::string source;
  const Report* report = nullptr;    // null when the set was refused
  std::vector<std::string> refusal;  // then: its problems
};
// A JSON array: each element the report with its "source" first, or {"source", "refused"}.
std::string RenderJsonArray(const std::vector<ReportOrRefusal>& entries);
std::string RenderHtml(const Report& report);

}  // namespace gascalc
