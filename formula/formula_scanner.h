// Formula scanner: cuts a formula text into tokens, one at a time, one token ahead of the
// reader; a token is a view into the text (no copies).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace gascalc::formula {

// The end mark (code 1) that FormulaEvaluator appends to every formula text.
inline constexpr char kEndMark = '\x01';

enum class Tok : std::uint8_t {
  None,    // an empty token: every rule rejects it
  End,     // the end mark
  Failed,  // stands in for every token once the calculation has failed
  Integer,
  Real,
  Hex,
  Identifier,
  Percent,
  LParen,
  RParen,
  Comma,
  LBracket,
  RBracket,
  Less,
  Greater,
  Equal,
  LessEq,
  GreaterEq,
  Plus,
  Minus,
  Star,
  Slash,
  Caret,
};

// Identifiers that mean something (compared without regard to ASCII case); every other
// identifier is Other.
enum class Name : std::uint8_t {
  Other,
  Pi,
  E,
  Div,
  Mod,
  And,
  Or,
  Xor,
  Cos,
  Sin,
  Tg,
  Ctg,
  Arccos,
  Arcsin,
  Arctg,
  Arcctg,
  Atan,
  Ch,
  Sh,
  Th,
  Cth,
  Arcch,
  Arcsh,
  Arcth,
  Arccth,
  Log,
  Lg,
  Ln,
  Exp,
  Sqr,
  Sqrt,
  Abs,
  Sign,
  Round,
  Frac,
  Trunc,
  Min,
  Max,
};

struct Token {
  Tok kind = Tok::None;
  Name name = Name::Other;  // identifiers
  std::uint32_t hex = 0;    // hexadecimal numbers, wrapped to 32 bits
  std::string_view text;    // numbers: their characters, blanks inside an exponent included
  bool exponent = false;    // a number with an exponent part
};

class Scanner {
 public:
  // `text` ends with the end mark.
  explicit Scanner(const char* text) : text_(text), pos_(text) {}

  const Token& token() const { return token_; }
  // Reads the next token; once stopped, the current token stays Failed.
  void Next();
  void Stop() { token_.kind = Tok::Failed; }
  // The characters read so far, blanks after the current token included where the scanner
  // looked past them.
  std::ptrdiff_t consumed() const { return pos_ - text_; }

 private:
  const char* ScanHex(const char* p);
  const char* ScanNumber(const char* p);

  const char* const text_;
  const char* pos_;  // the next unread character
  Token token_;
};

// The value of a number token: TextToReal of its characters without blanks. A run of up to
// fifteen digits is summed directly (every step of TextToReal is exact there): the "2" of each
// square and the "20" of the temperature deviation would otherwise go through TextToReal's
// extended arithmetic digit by digit, which took "abs(%1 -20)" from 60 to 48 times muparser's
// speed.
double NumberValue(const Token& number);

}  // namespace gascalc::formula
