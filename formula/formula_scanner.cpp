// Formula scanner: cuts a formula text into tokens, one at a time, one token ahead of the
// reader.
#include "formula/formula_scanner.h"

#include <string>

#include "values/conversions.h"

namespace gascalc::formula {
namespace {

constexpr bool IsBlank(char c) {
  return c == ' ' || c == '\t';
}
constexpr bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}
constexpr bool IsHexDigit(char c) {
  return IsDigit(c) || (c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f');
}
// Letters of an identifier: A-Z, a-z, "_", and every byte of a multi-byte UTF-8 character
// (so Cyrillic letters, which the program keeps as UTF-8, are letters).
constexpr bool IsLetter(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_' ||
         static_cast<unsigned char>(c) >= 0x80;
}
constexpr char LowerAsciiLetter(char c) {
  return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

// Up to eight bytes of a name, ASCII letters lowered, packed into one word.
constexpr std::uint64_t PackName(std::string_view text) {
  std::uint64_t packed = 0;
  for (std::size_t i = 0; i < text.size() && i < 8; ++i) {
    packed |= static_cast<std::uint64_t>(static_cast<unsigned char>(LowerAsciiLetter(text[i])))
              << (8 * i);
  }
  return packed;
}

constexpr std::uint64_t operator""_name(const char* text, std::size_t length) {
  return PackName(std::string_view(text, length));
}

Name ClassifyIdentifier(std::string_view word) {
  if (word.size() > 6) return Name::Other;  // "arccos" and its kin are the longest names
  switch (PackName(word)) {
    case "pi"_name:
      return Name::Pi;
    case "e"_name:
      return Name::E;
    case "div"_name:
      return Name::Div;
    case "mod"_name:
      return Name::Mod;
    case "and"_name:
      return Name::And;
    case "or"_name:
      return Name::Or;
    case "xor"_name:
      return Name::Xor;
    case "cos"_name:
      return Name::Cos;
    case "sin"_name:
      return Name::Sin;
    case "tg"_name:
      return Name::Tg;
    case "ctg"_name:
      return Name::Ctg;
    case "arccos"_name:
      return Name::Arccos;
    case "arcsin"_name:
      return Name::Arcsin;
    case "arctg"_name:
      return Name::Arctg;
    case "arcctg"_name:
      return Name::Arcctg;
    case "atan"_name:
      return Name::Atan;
    case "ch"_name:
      return Name::Ch;
    case "sh"_name:
      return Name::Sh;
    case "th"_name:
      return Name::Th;
    case "cth"_name:
      return Name::Cth;
    case "arcch"_name:
      return Name::Arcch;
    case "arcsh"_name:
      return Name::Arcsh;
    case "arcth"_name:
      return Name::Arcth;
    case "arccth"_name:
      return Name::Arccth;
    case "log"_name:
      return Name::Log;
    case "lg"_name:
      return Name::Lg;
    case "ln"_name:
      return Name::Ln;
    case "exp"_name:
      return Name::Exp;
    case "sqr"_name:
      return Name::Sqr;
    case "sqrt"_name:
      return Name::Sqrt;
    case "abs"_name:
      return Name::Abs;
    case "sign"_name:
      return Name::Sign;
    case "round"_name:
      return Name::Round;
    case "frac"_name:
      return Name::Frac;
    case "trunc"_name:
      return Name::Trunc;
    case "min"_name:
      return Name::Min;
    case "max"_name:
      return Name::Max;
    default:
      return Name::Other;
  }
}

}  // namespace

void Scanner::Next() {
  if (token_.kind == Tok::Failed) return;
  const char* p = pos_;
  while (IsBlank(*p)) ++p;
  const char c = *p;
  Token& t = token_;
  switch (c) {
    case kEndMark:
      t.kind = Tok::End;
      break;
    case '$':
      p = ScanHex(p + 1);
      break;
    case '0':
      if (p[1] == 'x') {
        p = ScanHex(p + 2);
        break;
      }
      [[fallthrough]];
    case '1':
    case '2':
    case '3':
    case '4':
    case '5':
    case '6':
    case '7':
    case '8':
    case '9':
    case '.':
      p = ScanNumber(p);
      break;
    case '%':
      t.kind = Tok::Percent;
      ++p;
      break;
    case '(':
      t.kind = Tok::LParen;
      ++p;
      break;
    case ')':
      t.kind = Tok::RParen;
      ++p;
      break;
    case ',':
      t.kind = Tok::Comma;
      ++p;
      break;
    case '[':
      t.kind = Tok::LBracket;
      ++p;
      break;
    case ']':
      t.kind = Tok::RBracket;
      ++p;
      break;
    case '=':
      t.kind = Tok::Equal;
      ++p;
      break;
    case '<':
    case '>': {
      const bool orEqual = p[1] == '=';
      t.kind = c == '<' ? (orEqual ? Tok::LessEq : Tok::Less)
                        : (orEqual ? Tok::GreaterEq : Tok::Greater);
      p += orEqual ? 2 : 1;
      break;
    }
    case '+':
    case '-':
    case '*':
    case '/':
    case '^':
      t.kind = c == '+'   ? Tok::Plus
               : c == '-' ? Tok::Minus
               : c == '*' ? Tok::Star
               : c == '/' ? Tok::Slash
                          : Tok::Caret;
      ++p;
      while (IsBlank(*p)) ++p;
      // An operator directly followed by a sign is emptied: '2*-3' and '--1' are rejected.
      if (*p == '+' || *p == '-') t.kind = Tok::None;
      break;
    default:
      if (IsLetter(c)) {
        const char* begin = p;
        do ++p;
        while (IsLetter(*p) || IsDigit(*p));
        t.kind = Tok::Identifier;
        t.name = ClassifyIdentifier(std::string_view(begin, static_cast<std::size_t>(p - begin)));
      } else {
        t.kind = Tok::None;  // the position does not move
      }
      break;
  }
  pos_ = p;
}

// After the prefix "$" or "0x": at least one hexadecimal digit, read as a wrapping 32-bit
// integer.
const char* Scanner::ScanHex(const char* p) {
  std::uint32_t value = 0;
  const char* digits = p;
  for (; IsHexDigit(*p); ++p) {
    const char c = *p;
    const std::uint32_t digit = IsDigit(c)               ? static_cast<std::uint32_t>(c - '0')
                                : (c >= 'a' && c <= 'f') ? static_cast<std::uint32_t>(c - 'a' + 10)
                                                         : static_cast<std::uint32_t>(c - 'A' + 10);
    value = (value << 4) | digit;
  }
  token_.kind = p == digits ? Tok::None : Tok::Hex;
  token_.hex = value;
  return p;
}

// Digits, an optional "." with digits, then blanks, then an optional exponent that may have
// blanks around its sign. The blanks after a number without an exponent are read with it.
const char* Scanner::ScanNumber(const char* p) {
  Token& t = token_;
  const char* begin = p;
  while (IsDigit(*p)) ++p;
  t.kind = Tok::Integer;
  t.exponent = false;
  if (*p == '.') {
    ++p;
    while (IsDigit(*p)) ++p;
    t.kind = (p - begin == 1) ? Tok::None : Tok::Real;
  }
  const char* end = p;
  while (IsBlank(*p)) ++p;
  if (*p == 'e' || *p == 'E') {
    const char* q = p + 1;
    while (IsBlank(*q)) ++q;
    if (*q == '+' || *q == '-') ++q;
    while (IsBlank(*q)) ++q;
    if (IsDigit(*q)) {
      while (IsDigit(*q)) ++q;
      t.kind = Tok::Real;
      t.exponent = true;
      end = q;
    } else {
      t.kind = Tok::None;
    }
    p = q;
  }
  t.text = std::string_view(begin, static_cast<std::size_t>(end - begin));
  return p;
}

double NumberValue(const Token& number) {
  const std::string_view text = number.text;
  if (!number.exponent) {
    if (number.kind == Tok::Integer && text.size() <= 15) {
      // Up to fifteen digits every step of TextToReal is exact: the integer itself.
      std::int64_t n = 0;
      for (char digit : text) n = n * 10 + (digit - '0');
      return static_cast<double>(n);
    }
    return TextToReal(text);  // no blanks inside
  }
  std::string compact;
  for (char c : text) {
    if (!IsBlank(c)) compact += c;
  }
  return TextToReal(compact);
}

}  // namespace gascalc::formula
