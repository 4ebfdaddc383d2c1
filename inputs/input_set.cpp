#include "inputs/input_set.h"

#include <algorithm>
#include <map>

#include "inputs/input_keys.h"
#include "schema/choice.h"
#include "values/conversions.h"
#include "values/edit_field.h"

namespace gascalc {
namespace {

std::string_view Trim(std::string_view text) {
  const auto isBlank = [](char c) { return c == ' ' || c == '\t' || c == '\r'; };
  while (!text.empty() && isBlank(text.front())) text.remove_prefix(1);
  while (!text.empty() && isBlank(text.back())) text.remove_suffix(1);
  return text;
}

// The length of the UTF-8 sequence starting at text[at] (1 to 4), or 0 when it is not one.
std::size_t Utf8SequenceLength(std::string_view text, std::size_t at) {
  const auto byte = [&text](std::size_t i) { return static_cast<unsigned char>(text[i]); };
  const unsigned char lead = byte(at);
  if (lead < 0x80) return 1;
  std::size_t length = 0;
  unsigned char low = 0x80;
  unsigned char high = 0xBF;
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    if (lead == 0xE0) low = 0xA0;   // no overlong forms
    if (lead == 0xED) high = 0x9F;  // no surrogates
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    if (lead == 0xF0) low = 0x90;
    if (lead == 0xF4) high = 0x8F;  // nothing above U+10FFFF
  } else {
    return 0;
  }
  if (at + length > text.size()) return 0;
  if (byte(at + 1) < low || byte(at + 1) > high) return 0;
  for (std::size_t i = 2; i < length; ++i) {
    if (byte(at + i) < 0x80 || byte(at + i) > 0xBF) return 0;
  }
  return length;
}

// Characters (code points) of UTF-8 text.
std::size_t CharacterCount(std::string_view text) {
  return static_cast<std::size_t>(std::ranges::count_if(
      text, [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }));
}

bool IsUtf8(std::string_view text) {
  for (std::size_t at = 0; at < text.size();) {
    const std::size_t length = Utf8SequenceLength(text, at);
    if (length == 0) return false;
    at += length;
  }
  return true;
}

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

std::string KeyPrefix(const InputEntry& entry) {
  return "key '" + Printable(entry.key) + "': ";
}

}  // namespace

ParsedInputSet ParseInputSet(std::string_view text) {
  ParsedInputSet set;
  std::map<std::string, std::size_t, std::less<>> seen;
  std::size_t number = 0;
  if (text.starts_with(kByteOrderMark)) text.remove_prefix(kByteOrderMark.size());
  while (!text.empty()) {
    ++number;
    const std::size_t end = text.find('\n');
    const std::string_view line = Trim(text.substr(0, end));
    text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
    if (line.find('\0') != std::string_view::npos) {
      set.problems.push_back({number, "a NUL byte: an input set is text"});
      continue;
    }
    if (!IsUtf8(line)) {
      set.problems.push_back({number, "not UTF-8 text: '" + Printable(line) + "'"});
      continue;
    }
    if (line.empty() || line.front() == '#') continue;
    const std::size_t equals = line.find('=');
    if (equals == std::string_view::npos) {
      set.problems.push_back({number, "expected 'key = value'"});
      continue;
    }
    InputEntry entry{std::string(Trim(line.substr(0, equals))),
                     std::string(Trim(line.substr(equals + 1))), number};
    const auto [at, inserted] = seen.emplace(entry.key, number);
    if (!inserted) {
      set.problems.push_back({number, "key '" + Printable(entry.key) +
                                          "' given again (first on line " +
                                          std::to_string(at->second) + ")"});
      continue;
    }
    set.entries.push_back(std::move(entry));
  }
  return set;
}

std::vector<InputProblem> CheckInputSet(const std::vector<InputEntry>& entries, SchemaRoot& root) {
  std::vector<InputProblem> problems;
  for (const InputEntry& entry : entries) {
    if (FindFieldKey(entry.key) != nullptr) {
      // Entered as typed: a decimal comma reads as the point.
      if (!IsCompleteNumber(LowerAscii(WithDecimalPoint(entry.value)))) {
        problems.push_back({entry.line, KeyPrefix(entry) + "'" + Printable(entry.value) +
                                            "' is not a complete number"});
      }
    } else if (FindTextKey(entry.key) != nullptr) {
      if (CharacterCount(entry.value) > kMaxReportTextLength) {
        problems.push_back({entry.line, KeyPrefix(entry) + "longer than " +
                                            std::to_string(kMaxReportTextLength) + " characters"});
      }
    } else if (const ChoiceKey* choice = FindChoiceKey(entry.key)) {
      if (choice->choice(root).Find(entry.value) < 0) {
        problems.push_back(
            {entry.line, KeyPrefix(entry) + "'" + Printable(entry.value) + "' is not in its list"});
      }
    } else {
      problems.push_back({entry.line, KeyPrefix(entry) + "unknown key"});
    }
  }
  return problems;
}

ParsedInputSet ParseAndCheckInputSet(std::string_view text, SchemaRoot& root) {
  ParsedInputSet set = ParseInputSet(text);
  if (set.problems.empty()) set.problems = CheckInputSet(set.entries, root);
  return set;
}

void ApplyInputSet(const std::vector<InputEntry>& entries, SchemaRoot& root) {
  for (const InputEntry& entry : entries) {
    if (const FieldKey* field = FindFieldKey(entry.key)) {
      field->field(root).UserEdit(entry.value, static_cast<int>(entry.value.size()));
    } else if (const TextKey* text = FindTextKey(entry.key)) {
      text->field(root).SetText(TData::Str(entry.value));
    } else if (const ChoiceKey* choice = FindChoiceKey(entry.key)) {
      ChoiceGroup& group = choice->choice(root);
      group.Select(group.Find(entry.value));
    }
  }
}

WrittenInputSet WriteInputSet(SchemaRoot& root, std::string_view date) {
  WrittenInputSet written;
  std::string text = "# gascalc " GASCALC_VERSION ", input set of " + std::string(date) + "\n";
  for (const TextKey& key : TextKeys()) {
    const std::string value(Trim(key.field(root).text()));
    if (!value.empty()) text += std::string(key.key) + " = " + value + "\n";
  }
  for (const FieldKey& key : FieldKeys()) {
    const std::string value(Trim(key.field(root).text()));
    if (!IsCompleteNumber(LowerAscii(value))) {
      written.incompleteKeys.emplace_back(key.key);
      continue;
    }
    text += std::string(key.key) + " = " + value + "\n";
  }
  for (const ChoiceKey& key : ChoiceKeys()) {
    const ChoiceGroup& group = key.choice(root);
    if (group.selected() < 0) continue;
    text += std::string(key.key) + " = " +
            group.items()[static_cast<std::size_t>(group.selected())] + "\n";
  }
  if (written.incompleteKeys.empty()) written.text = std::move(text);
  return written;
}

std::string FormatProblem(std::string_view source, const InputProblem& problem) {
  return std::string(source) + ":" + std::to_string(problem.line) + ": " + problem.message;
}

std::string Printable(std::string_view text, std::size_t limit) {
  static constexpr char kHex[] = "0123456789abcdef";
  std::string out;
  std::size_t characters = 0;
  for (std::size_t at = 0; at < text.size();) {
    if (characters == limit) return out + "…";
    const unsigned char c = static_cast<unsigned char>(text[at]);
    const std::size_t length = Utf8SequenceLength(text, at);
    if (length > 1) {
      out.append(text.substr(at, length));
    } else if (c == 0) {
      out += "\\0";
    } else if (c == '\r') {
      out += "\\r";
    } else if (c == '\n') {
      out += "\\n";
    } else if (c == '\t') {
      out += "\\t";
    } else if (c < 0x20 || c == 0x7F || length == 0) {
      out += "\\x";
      out += kHex[c >> 4];
      out += kHex[c & 0xF];
    } else {
      out += static_cast<char>(c);
    }
    at += length == 0 ? 1 : length;
    ++characters;
  }
  return out;
}

}  // namespace gascalc
