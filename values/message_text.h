// The texts of messages: how a text from outside (a typed value, a file name, a line of a
// file) is shown in a message or a report, and how a problem found on a line is written.
// Every layer that tells the user about a problem builds its text with these.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace gascalc {

// The length of the UTF-8 sequence starting at text[at] (1 to 4), or 0 when none starts there
// (a stray byte, an overlong form, a surrogate, a code point above U+10FFFF).
std::size_t Utf8SequenceLength(std::string_view text, std::size_t at);
bool IsUtf8(std::string_view text);

// A text from outside as a message shows it: control characters escaped (\0, \r, \x1b), and
// so are the characters that would change how the rest of a line reads without being seen
// (C1 controls, bidirectional embeddings, overrides, isolates and marks, no-break and other
// invisible blanks, line and paragraph separators, U+FEFF) as \u202e; bytes that are not
// UTF-8 as \xNN; and cut after `limit` characters with "…" (a typed value after 80; a file
// name is shown whole).
inline constexpr std::size_t kShownValueLength = 80;
std::string Printable(std::string_view text, std::size_t limit = kShownValueLength);

// One problem of a text read from outside: its line (from 1) and what is wrong there.
struct LineProblem {
  std::size_t line = 0;
  std::string message;
};

// "SOURCE:LINE: MESSAGE", as every problem is shown.
std::string FormatProblem(std::string_view source, const LineProblem& problem);

// A message on one line: the message boxes' CR LF become "; ".
std::string OneLine(std::string text);

// A text without the blanks and tabs around it: "0.25 " as a fresh field holds it and "0.25"
// as typed are the same input; a caption's trailing blanks are the window's, not its words'.
std::string_view Trimmed(std::string_view text);

}  // namespace gascalc
