// An input set: `key = value` lines naming fields and lists of the input pages. Reading finds
// every problem with its line and key; applying enters each value as if typed over the whole
// text of its field, in the order of the set, so the fields' own rules (mirrors, the design
// flow rule) run as they do in the window.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "values/message_text.h"

namespace gascalc {

class SchemaRoot;

struct InputEntry {
  std::string key;
  std::string value;
  std::size_t line = 0;
};

enum class InputProblemKind {
  NulByte,
  NotUtf8,
  NoEquals,
  Repeated,
  NotANumber,
  NotInList,
  TooLong,
  UnknownKey
};

// One problem of a set: its line and the text after "FILE:LINE: ", and the same as data for
// the window's Russian wording.
struct InputProblem : LineProblem {
  InputProblemKind kind = InputProblemKind::NoEquals;
  std::string key;            // the entry's key, when the line has one
  std::string value;          // its value, when that is what is wrong
  std::size_t firstLine = 0;  // a repeated key: the line that gave it first
};

struct ParsedInputSet {
  std::vector<InputEntry> entries;
  std::vector<InputProblem> problems;
};

// Splits the text into entries: a leading UTF-8 byte-order mark, blank lines and lines
// starting with '#' are skipped, blanks around key and value are trimmed (so CR LF line ends
// read as LF). A line without '=', a key given again, a NUL byte and bytes that are not UTF-8
// are problems.
ParsedInputSet ParseInputSet(std::string_view text);

// The problems of entries that parsed: an unknown key, a value its field would not accept as
// a complete number (or, for the permitted error, one that is not >= 0), an item not in its
// list. Nothing is entered.
std::vector<InputProblem> CheckInputSet(const std::vector<InputEntry>& entries, SchemaRoot& root);

// Parses `text` and, when it parses clean, checks the entries against `root`: the entries
// and every problem of whichever step found some.
ParsedInputSet ParseAndCheckInputSet(std::string_view text, SchemaRoot& root);

// Enters checked entries into the root, in order.
void ApplyInputSet(const std::vector<InputEntry>& entries, SchemaRoot& root);

// The inverse of ApplyInputSet: the inputs as `root` holds them, so that applied to a root as
// built they give the same texts. The report's texts when not empty, then every field's text
// as it stands in the key table's order (the design flow before the meter error it sets; the
// permitted error left out while empty, as a root is built), then the lists and the method by
// their chosen item.
std::vector<InputEntry> ReadInputSet(SchemaRoot& root);

// A written input set: every key in the order of the key table, each field's text trimmed
// (the permitted error left out while empty), the lists and the method by their item text,
// after a comment line naming the program, its version and `date`. Fields that do not hold a
// value (a complete number; for the permitted error one >= 0) cannot be written: their keys
// come back instead, and the text is empty.
struct WrittenInputSet {
  std::string text;
  std::vector<std::string> incompleteKeys;
};
WrittenInputSet WriteInputSet(SchemaRoot& root, std::string_view date);

// The window's wording in Russian: "строка 3: поле «давление газа (МПа)», страница «Давление
// газа» [pressure.gas_pressure]: «1e» не является числом". The command line keeps FormatProblem.
std::string FormatProblemInRussian(const InputProblem& problem);

}  // namespace gascalc
