/*
 * Checks UTF-8 one sequence at a time and turns outside text into something a message can show.
 * Printable walks the text with Utf8SequenceLength, decodes each multibyte sequence with
 * CodePoint, and escapes hidden formatting, controls and stray bytes. The small helpers write a
 * problem as source, line and message, fold CR LF pairs onto one line, and trim blanks and tabs.
 */
#include "values/message_text.h"

namespace gascalc {
namespace {

// Characters that print nothing, or reorder or break what follows them: a terminal or a
// browser would show the line otherwise than its bytes say.
bool IsHiddenFormatting(char32_t c) {
  return (c >= 0x80 && c <= 0x9F)          // C1 controls
         || c == 0xA0 || c == 0xAD         // no-break space, soft hyphen
         || c == 0x061C                    // Arabic letter mark
         || c == 0x180E                    // Mongolian vowel separator
         || (c >= 0x2000 && c <= 0x200F)   // sized blanks, zero-width, LRM, RLM
         || (c >= 0x2028 && c <= 0x202F)   // separators, embeddings, overrides
         || (c >= 0x205F && c <= 0x206F)   // invisible operators, isolates
         || c == 0xFEFF                    // byte-order mark
         || (c >= 0xFFF9 && c <= 0xFFFB);  // interlinear annotation
}

// Expects a sequence that Utf8SequenceLength accepted; the lead byte's payload bits sit above six
// bits per continuation, e.g. C3 A9 gives (0x03 << 6) | 0x29 = 0xE9.
char32_t CodePoint(std::string_view sequence) {
  const auto byte = [&sequence](std::size_t i) {
    return static_cast<char32_t>(static_cast<unsigned char>(sequence[i]));
  };
  switch (sequence.size()) {
    case 2:
      return ((byte(0) & 0x1F) << 6) | (byte(1) & 0x3F);
    case 3:
      return ((byte(0) & 0x0F) << 12) | ((byte(1) & 0x3F) << 6) | (byte(2) & 0x3F);
    case 4:
      return ((byte(0) & 0x07) << 18) | ((byte(1) & 0x3F) << 12) | ((byte(2) & 0x3F) << 6) |
             (byte(3) & 0x3F);
    default:
      return byte(0);
  }
}

constexpr char kHex[] = "0123456789abcdef";

}  // namespace

// Expects at < text.size(). The lead byte sets the length and the range allowed for the second
// byte, and later bytes must be continuations; the bounds check comes before any continuation is
// read, so a sequence cut off by the end gives 0.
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

// The empty text counts as UTF-8.
bool IsUtf8(std::string_view text) {
  for (std::size_t at = 0; at < text.size();) {
    const std::size_t length = Utf8SequenceLength(text, at);
    if (length == 0) return false;
    at += length;
  }
  return true;
}

std::string Printable(std::string_view text, std::size_t limit) {
  std::string out;
  std::size_t characters = 0;
  for (std::size_t at = 0; at < text.size();) {
    // Counts characters, not bytes, and only stops when more text follows: a text of exactly limit
    // characters gets no ellipsis, while limit 0 on a nonempty text gives just the ellipsis.
    if (characters == limit) return out + "…";
    const unsigned char c = static_cast<unsigned char>(text[at]);
    const std::size_t length = Utf8SequenceLength(text, at);
    if (length > 1) {
      const std::string_view sequence = text.substr(at, length);
      const char32_t point = CodePoint(sequence);
      if (IsHiddenFormatting(point)) {
        out += "\\u";
        for (int shift = 12; shift >= 0; shift -= 4) out += kHex[(point >> shift) & 0xF];
      } else {
        out.append(sequence);
      }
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

std::string FormatProblem(std::string_view source, const LineProblem& problem) {
  return std::string(source) + ":" + std::to_string(problem.line) + ": " + problem.message;
}

std::string OneLine(std::string text) {
  // The search restarts at the beginning each time, and "; " holds no CR LF, so the loop ends; a
  // lone CR or LF stays.
  for (std::size_t at; (at = text.find("\r\n")) != std::string::npos;) text.replace(at, 2, "; ");
  return text;
}

// Only blanks and tabs are trimmed, and the view points into the caller's text.
std::string_view Trimmed(std::string_view text) {
  const auto isBlank = [](char c) { return c == ' ' || c == '\t'; };
  while (!text.empty() && isBlank(text.front())) text.remove_prefix(1);
  while (!text.empty() && isBlank(text.back())) text.remove_suffix(1);
  return text;
}

}  // namespace gascalc
