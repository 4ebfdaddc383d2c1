/*
 * Turns the text of an input set into key and value entries, checks them against the key tables
 * and the current schema, and applies them. It also writes the schema's current values back out as
 * a set. ParseInputSet handles lines, comments, encodings and repeated keys, and CheckInputSet
 * judges each surviving entry by the kind of key it names. ParseAndCheckInputSet merges both
 * problem lists in line order. ApplyInputSet validates nothing itself, so entries reach it after
 * parsing and checking; writing goes through ReadInputSet and then WriteInputSet. Each problem
 * carries its kind, key, value and first line, so FormatProblemInRussian can rebuild it in
 * Russian.
 */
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
  // CR counts as a blank so that files with CR LF line ends parse like files with LF.
  const auto isBlank = [](char c) { return c == ' ' || c == '\t' || c == '\r'; };
  while (!text.empty() && isBlank(text.front())) text.remove_prefix(1);
  while (!text.empty() && isBlank(text.back())) text.remove_suffix(1);
  return text;
}

// Characters (code points) of UTF-8 text.
std::size_t CharacterCount(std::string_view text) {
  // Counts every byte that is not a UTF-8 continuation byte (10xxxxxx), so each code point is
  // counted once. For example, "Узел" is eight bytes and four characters.
  return static_cast<std::size_t>(std::ranges::count_if(
      text, [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }));
}

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

std::string KeyPrefix(const InputEntry& entry) {
  return "key '" + Printable(entry.key) + "': ";
}

}  // namespace

ParsedInputSet ParseInputSet(std::string_view text) {
  ParsedInputSet set;
  // Maps each accepted key to the line where it first appeared, for the message about a repeat.
  std::map<std::string, std::size_t, std::less<>> seen;
  // Every physical line is counted, blank and comment lines included, so problems point at the
  // file's real line numbers. A final newline adds no empty line, because the loop stops when the
  // text runs out.
  std::size_t number = 0;
  // A UTF-8 byte order mark at the very start is dropped so that the first key does not begin with
  // it.
  if (text.starts_with(kByteOrderMark)) text.remove_prefix(kByteOrderMark.size());
  while (!text.empty()) {
    ++number;
    const std::size_t end = text.find('\n');
    const std::string_view line = Trim(text.substr(0, end));
    // The rest of the text starts after the newline; a last line without a newline takes
    // everything that remains.
    text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
    // A NUL is valid UTF-8 but is still not text, so it is tested first and the line is dropped.
    if (line.find('\0') != std::string_view::npos) {
      set.problems.push_back(
          {{number, "a NUL byte: an input set is text"}, InputProblemKind::NulByte, {}, {}, 0});
      continue;
    }
    if (!IsUtf8(line)) {
      set.problems.push_back({{number, "not UTF-8 text: '" + Printable(line) + "'"},
                              InputProblemKind::NotUtf8,
                              {},
                              {},
                              0});
      continue;
    }
    // Blank lines and lines that start with # after trimming are skipped, though they are still
    // counted.
    if (line.empty() || line.front() == '#') continue;
    // The line is split at the first '=', so a value may itself contain '=': "a = b = c" gives key
    // "a" and value "b = c".
    const std::size_t equals = line.find('=');
    if (equals == std::string_view::npos) {
      set.problems.push_back(
          {{number, "expected 'key = value'"}, InputProblemKind::NoEquals, {}, {}, 0});
      continue;
    }
    // An empty key, as in "= 5", is kept here and later reported by the check as unknown.
    InputEntry entry{std::string(Trim(line.substr(0, equals))),
                     std::string(Trim(line.substr(equals + 1))), number};
    const auto [at, inserted] = seen.emplace(entry.key, number);
    // The first occurrence wins: a repeat is reported with the first line's number, and its value
    // is not kept.
    if (!inserted) {
      set.problems.push_back(
          {{number, "key '" + Printable(entry.key) + "' given again (first on line " +
                        std::to_string(at->second) + ")"},
           InputProblemKind::Repeated,
           entry.key,
           {},
           at->second});
      continue;
    }
    set.entries.push_back(std::move(entry));
  }
  return set;
}

std::vector<InputProblem> CheckInputSet(const std::vector<InputEntry>& entries, SchemaRoot& root) {
  std::vector<InputProblem> problems;
  // Each entry is matched against the numeric fields first, then the report texts, then the lists;
  // a key found in none of them is unknown. Only failing entries produce problems, each with
  // firstLine 0.
  for (const InputEntry& entry : entries) {
    if (const FieldKey* field = FindFieldKey(entry.key)) {
      // Entered as typed: a decimal comma reads as the point.
      if (!IsFieldValue(*field, entry.value)) {
        // The wording is chosen in this order: an infinite number first, then the non-negative
        // rule of the permitted error, then the general case. FormatProblemInRussian makes the
        // same choice.
        problems.push_back(
            {{entry.line, KeyPrefix(entry) + "'" + Printable(entry.value) +
                              (IsInfiniteNumber(entry.value) ? "' is not a finite number"
                               : field->emptyOrNonNegative   ? "' is not a number >= 0"
                                                             : "' is not a complete number")},
             InputProblemKind::NotANumber,
             entry.key,
             entry.value,
             0});
      }
    } else if (FindTextKey(entry.key) != nullptr) {
      // The length is measured in characters, not bytes, so Cyrillic text gets the full limit: 200
      // Cyrillic letters are 400 bytes and still pass.
      if (CharacterCount(entry.value) > kMaxReportTextLength) {
        problems.push_back({{entry.line, KeyPrefix(entry) + "longer than " +
                                             std::to_string(kMaxReportTextLength) + " characters"},
                            InputProblemKind::TooLong,
                            entry.key,
                            {},
                            0});
      }
    } else if (const ChoiceKey* choice = FindChoiceKey(entry.key)) {
      // The allowed items are those of the groups in the given root; a negative index means no
      // item matched.
      if (choice->choice(root).Find(entry.value) < 0) {
        problems.push_back(
            {{entry.line, KeyPrefix(entry) + "'" + Printable(entry.value) + "' is not in its list"},
             InputProblemKind::NotInList,
             entry.key,
             entry.value,
             0});
      }
    } else {
      problems.push_back({{entry.line, KeyPrefix(entry) + "unknown key"},
                          InputProblemKind::UnknownKey,
                          entry.key,
                          {},
                          0});
    }
  }
  return problems;
}

ParsedInputSet ParseAndCheckInputSet(std::string_view text, SchemaRoot& root) {
  ParsedInputSet set = ParseInputSet(text);
  // The lines that parsed are checked even when others did not: one message lists every
  // problem of the file, in the order of its lines.
  std::vector<InputProblem> checked = CheckInputSet(set.entries, root);
  set.problems.insert(set.problems.end(), std::make_move_iterator(checked.begin()),
                      std::make_move_iterator(checked.end()));
  // The sort is stable by line, so all problems come back in file order. Each line yields at most
  // one problem, because a line that fails parsing leaves no entry to check.
  std::ranges::stable_sort(set.problems, {}, &InputProblem::line);
  return set;
}

void ApplyInputSet(const std::vector<InputEntry>& entries, SchemaRoot& root) {
  // Entries are applied in file order without any filtering. An unknown key is passed over
  // silently, and a value missing from its list reaches Select with Find's result.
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

// Collects the schema's state in the written order: texts, then numeric fields, then lists. line
// is 0, because these entries come from no file.
std::vector<InputEntry> ReadInputSet(SchemaRoot& root) {
  std::vector<InputEntry> entries;
  for (const TextKey& key : TextKeys()) {
    const std::string& text = key.field(root).text();
    // A blank text is left out, but a text with content is kept untrimmed; WriteInputSet trims it.
    if (!Trim(text).empty()) entries.push_back({std::string(key.key), text, 0});
  }
  for (const FieldKey& key : FieldKeys()) {
    // Typing an empty text would make the field show "0".
    if (IsLeftEmpty(key, key.field(root).text())) continue;
    entries.push_back({std::string(key.key), key.field(root).text(), 0});
  }
  for (const ChoiceKey& key : ChoiceKeys()) {
    const ChoiceGroup& group = key.choice(root);
    // A list with nothing selected is left out, so loading the set again leaves that list
    // untouched.
    if (group.selected() < 0) continue;
    entries.push_back(
        {std::string(key.key), group.items()[static_cast<std::size_t>(group.selected())], 0});
  }
  return entries;
}

WrittenInputSet WriteInputSet(SchemaRoot& root, std::string_view date) {
  WrittenInputSet written;
  // The first line is a comment with the program version and the given date, which the parser
  // skips when reading.
  std::string text = "# gascalc " GASCALC_VERSION ", input set of " + std::string(date) + "\n";
  for (const InputEntry& entry : ReadInputSet(root)) {
    const std::string value(Trim(entry.value));
    const FieldKey* field = FindFieldKey(entry.key);
    // Only numeric fields are checked here. A field whose text is not a value is recorded in
    // incompleteKeys, and nothing is written for it.
    if (field != nullptr && !IsFieldValue(*field, value)) {
      written.incompleteKeys.push_back(entry.key);
      continue;
    }
    text += entry.key + " = " + value + "\n";
  }
  // The text is handed out only when every numeric field held a value; otherwise it stays empty
  // and the caller gets only the list of incomplete keys. A permitted error left empty never lands
  // in that list, because ReadInputSet already skipped it.
  if (written.incompleteKeys.empty()) written.text = std::move(text);
  return written;
}

namespace {

// How a problem names its key, and whether the verb after it is neuter ("поле … задано") or
// masculine ("список … задан").
struct RussianName {
  std::string text;
  // Grammatical gender sets the verb form: neuter for a field, masculine for a list or a bare key.
  bool neuter = true;
};

// "поле «caption», страница «page» [key]" for a field, "список «caption»" for a list or the
// method, "ключ «key»" for a key the program does not know.
RussianName NamedInRussian(const std::string& key) {
  // Numeric fields are named by caption, page tab and key; report texts by caption and key, since
  // no page shows them; lists by caption only.
  if (const FieldKey* field = FindFieldKey(key)) {
    return {"поле «" + std::string(field->caption) + "», страница «" +
                std::string(PageCaption(field->page)) + "» [" + key + "]",
            true};
  }
  if (const TextKey* text = FindTextKey(key)) {
    return {"поле «" + std::string(text->caption) + "» [" + key + "]", true};
  }
  if (const ChoiceKey* choice = FindChoiceKey(key)) {
    return {"список «" + std::string(choice->caption) + "»", false};
  }
  return {"ключ «" + Printable(key) + "»", false};
}

}  // namespace

std::string FormatProblemInRussian(const InputProblem& problem) {
  std::string text = "строка " + std::to_string(problem.line) + ": ";
  switch (problem.kind) {
    case InputProblemKind::NulByte:
      return text + "нулевой байт: набор исходных данных должен быть текстом";
    case InputProblemKind::NotUtf8:
      return text + "текст не в кодировке UTF-8";
    case InputProblemKind::NoEquals:
      return text + "ожидается «ключ = значение»";
    case InputProblemKind::Repeated: {
      const RussianName name = NamedInRussian(problem.key);
      return text + name.text + (name.neuter ? " задано" : " задан") +
             " повторно (впервые в строке " + std::to_string(problem.firstLine) + ")";
    }
    case InputProblemKind::NotANumber: {
      const FieldKey* field = FindFieldKey(problem.key);
      // The wording is picked by the same tests as in CheckInputSet, run again on the stored
      // value.
      return text + NamedInRussian(problem.key).text + ": «" + Printable(problem.value) +
             (IsInfiniteNumber(problem.value) ? "» не является конечным числом"
              : field != nullptr && field->emptyOrNonNegative ? "» не является числом ≥ 0"
                                                              : "» не является числом");
    }
    case InputProblemKind::NotInList:
      return text + NamedInRussian(problem.key).text + ": «" + Printable(problem.value) +
             "» нет в списке";
    case InputProblemKind::TooLong:
      return text + NamedInRussian(problem.key).text + ": длиннее " +
             std::to_string(kMaxReportTextLength) + " символов";
    case InputProblemKind::UnknownKey:
      return text + "неизвестный ключ «" + Printable(problem.key) + "»";
  }
  // A kind not handled by the cases above gets the English message after the line prefix.
  return text + problem.message;
}

}  // namespace gascalc
