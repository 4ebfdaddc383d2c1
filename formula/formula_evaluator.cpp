#include "formula/formula_evaluator.h"

#include <array>
#include <climits>
#include <cmath>
#include <limits>
#include <numbers>

#include "formula/formula_fp.h"
#include "formula/formula_math.h"
#include "values/conversions.h"

// The fault flags are read by this file: clang must neither drop nor move a floating-point
// operation for being free of side effects (GCC keeps them, -ftrapping-math being its default).
#if defined(__clang__)
#pragma STDC FENV_ACCESS ON
#endif

#if defined(__GNUC__) || defined(__clang__)
#define GASCALC_INLINE __attribute__((always_inline)) inline
#define GASCALC_OUT_OF_LINE __attribute__((noinline))
#define GASCALC_UNREACHABLE() __builtin_unreachable()
#else
#define GASCALC_UNREACHABLE() break
#define GASCALC_INLINE inline
#define GASCALC_OUT_OF_LINE
#endif

namespace gascalc {

std::string FormulaErrorMessage(FormulaError kind, int position) {
  const char* firstLine = nullptr;
  switch (kind) {
    case FormulaError::Syntax:
      firstLine = "Ошибка синтаксиса в элементе MathParser";
      break;
    case FormulaError::Calculation:
      firstLine = "Ошибка вычисления в элементе MathParser";
      break;
    case FormulaError::None:
      return {};
  }
  return std::string(firstLine) + "\r\nОбнаружена в позиции " + IntegerToText(position);
}

namespace {

using formula_fp::AllFaultsAfter;
using formula_fp::X87FaultsAfter;

// ---------------------------------------------------------------------------------------------
// Tokens

enum class Tok : std::uint8_t {
  None,    // an empty token: every rule rejects it
  End,     // the end mark, code 1
  Failed,  // stands in for every token once the calculation has failed
  Integer,
  Real,
  Hex,
  Identifier,
  Percent,
  Argument,      // "%k" in one piece
  CaretInteger,  // "^k" in one piece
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

// Identifiers that mean something; every other identifier is Other.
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

constexpr char kEndMark = '\x01';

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

// What a token starting with a character can be: one table lookup picks the scanner's path.
enum class Lead : std::uint8_t {
  Other,
  Blank,
  End,
  Dollar,
  Zero,
  Digit,
  Point,
  Percent,
  LParen,
  RParen,
  Comma,
  LBracket,
  RBracket,
  Equal,
  Relation,  // < >
  Caret,
  Operator,  // + - * /
  Letter,
};

constexpr std::array<Lead, 256> MakeLeadTable() {
  std::array<Lead, 256> table{};
  for (int i = 0; i < 256; ++i) {
    const char c = static_cast<char>(i);
    Lead lead = Lead::Other;
    if (IsBlank(c)) {
      lead = Lead::Blank;
    } else if (c == kEndMark) {
      lead = Lead::End;
    } else if (c == '0') {
      lead = Lead::Zero;
    } else if (IsDigit(c)) {
      lead = Lead::Digit;
    } else if (IsLetter(c)) {
      lead = Lead::Letter;
    } else {
      switch (c) {
        case '$':
          lead = Lead::Dollar;
          break;
        case '.':
          lead = Lead::Point;
          break;
        case '%':
          lead = Lead::Percent;
          break;
        case '(':
          lead = Lead::LParen;
          break;
        case ')':
          lead = Lead::RParen;
          break;
        case ',':
          lead = Lead::Comma;
          break;
        case '[':
          lead = Lead::LBracket;
          break;
        case ']':
          lead = Lead::RBracket;
          break;
        case '=':
          lead = Lead::Equal;
          break;
        case '<':
        case '>':
          lead = Lead::Relation;
          break;
        case '^':
          lead = Lead::Caret;
          break;
        case '+':
        case '-':
        case '*':
        case '/':
          lead = Lead::Operator;
          break;
        default:
          break;
      }
    }
    table[static_cast<std::size_t>(i)] = lead;
  }
  return table;
}
inline constexpr std::array<Lead, 256> kLeadTable = MakeLeadTable();
constexpr Lead LeadOf(char c) {
  return kLeadTable[static_cast<unsigned char>(c)];
}

// Tokens after which a run of digits is a whole integer literal that nothing at the level of a
// primary continues (no point, exponent, blank, letter or hexadecimal prefix): an operator, a
// relation, a closing bracket, a comma or the end.
constexpr bool EndsPowerInteger(Lead next) {
  switch (next) {
    case Lead::RParen:
    case Lead::RBracket:
    case Lead::Comma:
    case Lead::Operator:
    case Lead::Caret:
    case Lead::Relation:
    case Lead::Equal:
    case Lead::End:
      return true;
    default:
      return false;
  }
}

// Up to eight bytes of a name packed into one word, for a switch over the known names.
constexpr std::uint64_t PackName(const char* text, std::size_t length) {
  std::uint64_t packed = 0;
  for (std::size_t i = 0; i < length; ++i) {
    packed |= static_cast<std::uint64_t>(static_cast<unsigned char>(LowerAsciiLetter(text[i])))
              << (8 * i);
  }
  return packed;
}
constexpr std::uint64_t operator""_name(const char* text, std::size_t length) {
  return PackName(text, length);
}

Name ClassifyIdentifier(const char* text, std::size_t length) {
  if (length > 6) return Name::Other;  // "arccos" and its kin are the longest names
  switch (PackName(text, length)) {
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

struct Token {
  Tok kind = Tok::None;
  Name name = Name::Other;  // identifiers
  bool spaced = false;      // a number whose exponent part has blanks inside
  bool exponent = false;    // a number with an exponent part
  std::uint32_t hex = 0;    // hexadecimal numbers
  int argument = 0;         // "%k" in one piece: k
  bool small = false;       // an integer of at most fifteen digits, whose value is below
  std::int64_t integer = 0;
  const char* begin = nullptr;  // numbers: the characters of the token, blanks included
  const char* end = nullptr;
};

// ---------------------------------------------------------------------------------------------
// Extended-precision mathematics. Every function computes in 80-bit precision; the caller
// stores the result to double and tests the fault flags.

constexpr long double kPi = std::numbers::pi_v<long double>;
constexpr long double kTwoTo63 = 9223372036854775808.0L;

using formula_math::Exp;
using formula_math::kLog2Of10;
using formula_math::Ln;
using formula_math::Log2;

// Round half to even to a 64-bit integer; false when the value lies outside that range (the
// conversion is then an invalid operation).
bool RoundToInt64(long double value, std::int64_t& out) {
  const long double rounded = RoundHalfEven(value);
  if (!(rounded >= -kTwoTo63 && rounded < kTwoTo63)) return false;
  out = static_cast<std::int64_t>(rounded);
  return true;
}
// The same for a double, without library calls: the conversion truncates, the remainder is
// exact, and it decides the rounding.
bool RoundToInt64(double value, std::int64_t& out) {
  if (!(value >= -9223372036854775808.0 && value < 9223372036854775808.0)) return false;
  std::int64_t n = static_cast<std::int64_t>(value);
  const double remainder = value - static_cast<double>(n);
  if (remainder > 0.5 || (remainder == 0.5 && (n & 1) != 0)) {
    ++n;
  } else if (remainder < -0.5 || (remainder == -0.5 && (n & 1) != 0)) {
    --n;
  }
  out = n;
  return true;
}
bool TruncToInt64(long double value, std::int64_t& out) {
  const long double truncated = std::trunc(value);
  if (!(truncated >= -kTwoTo63 && truncated < kTwoTo63)) return false;
  out = static_cast<std::int64_t>(truncated);
  return true;
}

// ---------------------------------------------------------------------------------------------

// Number text of a token whose exponent has blanks inside: the token's characters without the
// blanks, which is the text the scanner collected.
double SpacedNumberValue(const char* begin, const char* end) {
  char small[128];
  std::string large;
  char* out = small;
  const auto length = static_cast<std::size_t>(end - begin);
  if (length > sizeof small) {
    large.resize(length);
    out = large.data();
  }
  std::size_t n = 0;
  for (const char* p = begin; p != end; ++p) {
    if (!IsBlank(*p)) out[n++] = *p;
  }
  return TextToReal(std::string_view(out, n));
}

const DataInput kUnconnected{};

}  // namespace

// The reader of one calculation: scanner state, the current token and the failure, if any.
class FormulaReader {
 public:
  // `precise`: test the fault flags after every operation. `replay`: take the values of
  // %k(x) and %k[i] from the ones this calculation already pulled.
  FormulaReader(FormulaEvaluator& element, bool precise, bool replay)
      : element_(element),
        precise_(precise),
        replayEnd_(replay ? element.suffixValues_.size() : 0),
        text_(element.formula_.data()),
        pos_(text_),
        argumentCount_(static_cast<int>(element.arguments_.size())),
        fuse_(element.tokenFusion_) {}

  // Reads the whole formula; false on failure (kind() and reportedPosition() tell which, or
  // needsPreciseReading() asks for a second reading).
  bool Run(double& value) {
    Next();
    const double result = Comparison();
    if (!failed_ && token_.kind != Tok::End) SyntaxError();
    if (!failed_ && !precise_ && unchecked_ && AllFaultsAfter(result) != 0) {
      Fail(FormulaError::Calculation);
    }
    if (!failed_ && !std::isfinite(result)) CalculationError();
    value = result;
    return !failed_;
  }

  // A deferred reading met a fault flag: its outcome stands for nothing, and a precise
  // reading has to find where the first fault happened.
  bool needsPreciseReading() const { return deferredFault_; }
  FormulaError kind() const { return kind_; }
  int reportedPosition() const { return reported_; }

 private:
  // ------------------------------------------------------------------------------ failures

  // `certain`: the failure does not depend on what came before it in this reading (a source's
  // answer, a conversion made on clean flags); otherwise a deferred reading that has a fault
  // flag raised may have read on past an unnoticed fault, and the precise reading decides.
  GASCALC_OUT_OF_LINE void Fail(FormulaError kind, bool certain = false) {
    if (failed_) return;
    if (!precise_ && !certain && formula_fp::PendingFaults() != 0) deferredFault_ = true;
    failed_ = true;
    kind_ = kind;
    // The position counter (1-based index of the next unread character) less one: the number
    // of characters consumed. A formula longer than an int reports the largest int.
    // A token read in one piece ("%k", "^k") that the reader has not taken yet stands for
    // its first character, which the scanner would have read alone.
    const char* after = (token_.kind == Tok::Argument || token_.kind == Tok::CaretInteger)
                            ? token_.begin + 1
                            : pos_;
    const std::ptrdiff_t consumed = after - text_;
    reported_ = consumed > INT_MAX ? INT_MAX : static_cast<int>(consumed);
    token_.kind = Tok::Failed;
  }
  void SyntaxError() { Fail(FormulaError::Syntax); }
  void CalculationError() { Fail(FormulaError::Calculation); }

  // The result of a sum, difference, product, quotient or square of finite operands, stored
  // to double. Such an operation faults exactly when the stored result is not finite
  // (overflow and division by zero give an infinity, 0/0 a NaN; the extended intermediate
  // itself cannot overflow), so its fault is told by the value, at once and in either
  // reading, without reading the flags. Its operands are finite: every value that enters
  // the calculation is admitted only finite, and each operation's result is checked, except
  // in a deferred reading after a library function; an infinity from one of those fails
  // here, and the flags it raised send the calculation to the precise reading, which finds
  // the function's fault first.
  GASCALC_INLINE double CheckedBasic(long double exact) {
    const double stored = static_cast<double>(exact);
    if (!std::isfinite(stored)) CalculationError();
    return stored;
  }

  // The result of an x87-only operation, stored to double; a fault fails the calculation.
  GASCALC_INLINE double Checked87(long double exact) {
    const double stored = static_cast<double>(exact);
    if (!precise_) {
      unchecked_ = true;
    } else if (X87FaultsAfter(stored) != 0) {
      CalculationError();
    }
    return stored;
  }
  // The same after library functions, which may fault in either unit.
  GASCALC_INLINE double CheckedAll(long double exact) {
    const double stored = static_cast<double>(exact);
    if (!precise_) {
      unchecked_ = true;
    } else if (AllFaultsAfter(stored) != 0) {
      CalculationError();
    }
    return stored;
  }
  // Before anything that pulls a source or converts text with an exponent: a deferred reading
  // that has computed since its last look at the flags looks now and stops at a fault, so
  // that no source is pulled after the point where the calculation failed and no conversion
  // is blamed for an earlier fault. (Flags raised by a source are not looked at after each
  // pull; they only cost a precise reading.)
  GASCALC_INLINE bool FaultPending() {
    if (precise_ || !unchecked_) return false;
    unchecked_ = false;
    if (formula_fp::PendingFaults() == 0) return false;
    Fail(FormulaError::Calculation);
    return true;
  }
  // A number that enters the calculation from outside the arithmetic (a literal, an argument,
  // %0): one that is not finite cannot be computed with.
  double Admit(double value) {
    if (!std::isfinite(value)) Fail(FormulaError::Calculation, true);
    return value;
  }
  // The same for a number just converted from text or from a value: the conversion runs
  // inside the calculation, so a fault in it (an exponent beyond the extended range) counts.
  // The flags must be clean before the conversion (FaultPending, then SettleAfterPull).
  double AdmitConverted(double value) {
    if (AllFaultsAfter(value) != 0) {
      formula_fp::ClearFaults();  // the conversion's own fault
      Fail(FormulaError::Calculation, true);
    }
    return Admit(value);
  }

  // ------------------------------------------------------------------------------ scanner

  void Next() {
    if (failed_) return;
    const char* p = pos_;
    Lead lead = LeadOf(*p);
    while (lead == Lead::Blank) lead = LeadOf(*++p);
    const char c = *p;
    Token& t = token_;
    switch (lead) {
      case Lead::End:
        t.kind = Tok::End;
        break;
      case Lead::Dollar:
        p = ScanHex(p + 1);
        break;
      case Lead::Zero:
        if (p[1] == 'x') {
          p = ScanHex(p + 2);
          break;
        }
        [[fallthrough]];
      case Lead::Digit:
      case Lead::Point:
        p = ScanNumber(p);
        break;
      case Lead::Percent: {
        // "%k" written without blanks between is one token: it reads exactly as "%" followed
        // by the integer k would, and saves the reader a token. Anything that would make the
        // number more than digits (a point, an exponent, a hexadecimal prefix) is left to the
        // general path.
        const char* q = p + 1;
        if (fuse_ && IsDigit(*q) && !(q[0] == '0' && q[1] == 'x')) {
          int k = 0;
          do {
            k = k > 100000000 ? k : k * 10 + (*q - '0');  // saturated far above any count
            ++q;
          } while (IsDigit(*q));
          // Blanks after the digits belong to the number token, unless an exponent follows.
          const char* next = q;
          while (IsBlank(*next)) ++next;
          if (*q != '.' && *next != 'e' && *next != 'E') {
            t.kind = Tok::Argument;
            t.begin = p;
            t.argument = k;
            p = next;
            break;
          }
        }
        t.kind = Tok::Percent;
        ++p;
        break;
      }
      case Lead::LParen:
        t.kind = Tok::LParen;
        ++p;
        break;
      case Lead::RParen:
        t.kind = Tok::RParen;
        ++p;
        break;
      case Lead::Comma:
        t.kind = Tok::Comma;
        ++p;
        break;
      case Lead::LBracket:
        t.kind = Tok::LBracket;
        ++p;
        break;
      case Lead::RBracket:
        t.kind = Tok::RBracket;
        ++p;
        break;
      case Lead::Equal:
        t.kind = Tok::Equal;
        ++p;
        break;
      case Lead::Relation: {
        const bool orEqual = p[1] == '=';
        t.kind = c == '<' ? (orEqual ? Tok::LessEq : Tok::Less)
                          : (orEqual ? Tok::GreaterEq : Tok::Greater);
        p += orEqual ? 2 : 1;
        break;
      }
      case Lead::Caret:
        if (fuse_ && IsDigit(p[1])) {
          // "^k" with a short run of digits that only blanks and then an operator, a closing
          // bracket, a comma or the end follow is one token: the reader then has the exponent
          // at hand, and reads exactly what "^" followed by the integer literal k would give.
          const char* q = p + 1;
          std::int64_t k = 0;
          do {
            k = k * 10 + (*q - '0');
            ++q;
          } while (IsDigit(*q) && q - p <= 9);
          const char* next = q;
          while (IsBlank(*next)) ++next;
          if (EndsPowerInteger(LeadOf(*next))) {
            t.kind = Tok::CaretInteger;
            t.begin = p;
            t.integer = k;
            p = next;
            break;
          }
        }
        [[fallthrough]];
      case Lead::Operator: {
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
      }
      case Lead::Letter: {
        const char* begin = p;
        do ++p;
        while (IsLetter(*p) || IsDigit(*p));
        t.kind = Tok::Identifier;
        t.name = ClassifyIdentifier(begin, static_cast<std::size_t>(p - begin));
        break;
      }
      case Lead::Blank:  // skipped above
      case Lead::Other:
        t.kind = Tok::None;  // the position does not move
        break;
      default:
        GASCALC_UNREACHABLE();  // the table holds nothing else
    }
    pos_ = p;
  }

  // After the prefix "$" or "0x": at least one hexadecimal digit, read as a wrapping 32-bit
  // integer.
  const char* ScanHex(const char* p) {
    std::uint32_t value = 0;
    const char* digits = p;
    for (; IsHexDigit(*p); ++p) {
      const char c = *p;
      const std::uint32_t digit = IsDigit(c) ? static_cast<std::uint32_t>(c - '0')
                                  : (c >= 'a' && c <= 'f')
                                      ? static_cast<std::uint32_t>(c - 'a' + 10)
                                      : static_cast<std::uint32_t>(c - 'A' + 10);
      value = (value << 4) | digit;
    }
    token_.kind = p == digits ? Tok::None : Tok::Hex;
    token_.hex = value;
    return p;
  }

  // Digits, an optional "." with digits, then blanks, then an optional exponent that may have
  // blanks around its sign.
  GASCALC_INLINE const char* ScanNumber(const char* p) {
    Token& t = token_;
    t.begin = p;
    // The digits before any point; up to fifteen of them are also summed exactly, the value
    // of a plain integer literal.
    std::int64_t n = 0;
    while (IsDigit(*p)) {
      n = n * 10 + (*p - '0');
      ++p;
      if (p - t.begin == 15) break;
    }
    const char c = *p;
    if (!IsDigit(c) && c != '.' && c != 'e' && c != 'E' && !IsBlank(c)) {
      // The common case: a run of at most fifteen digits and nothing more.
      t.kind = Tok::Integer;
      t.small = true;
      t.integer = n;
      t.end = p;
      return p;
    }
    return ScanLongNumber(p);
  }

  // The rest of a number that is more than a short run of digits.
  const char* ScanLongNumber(const char* p) {
    Token& t = token_;
    t.small = false;
    t.spaced = false;
    t.exponent = false;
    while (IsDigit(*p)) ++p;
    t.kind = Tok::Integer;
    if (*p == '.') {
      ++p;
      while (IsDigit(*p)) ++p;
      t.kind = (p - t.begin == 1) ? Tok::None : Tok::Real;
    }
    t.end = p;
    while (IsBlank(*p)) ++p;
    if (*p == 'e' || *p == 'E') {
      const char* q = p + 1;
      bool spaced = p != t.end;
      const char* afterBlanks = q;
      while (IsBlank(*afterBlanks)) ++afterBlanks;
      spaced = spaced || afterBlanks != q;
      q = afterBlanks;
      if (*q == '+' || *q == '-') {
        ++q;
        afterBlanks = q;
        while (IsBlank(*afterBlanks)) ++afterBlanks;
        spaced = spaced || afterBlanks != q;
        q = afterBlanks;
      }
      if (IsDigit(*q)) {
        while (IsDigit(*q)) ++q;
        t.kind = Tok::Real;
        t.end = q;
        t.spaced = spaced;
        t.exponent = true;
      } else {
        t.kind = Tok::None;
      }
      p = q;
    }
    return p;
  }

  // The value of a number token, TextToReal of its text.
  double LiteralValue() {
    const char* begin = token_.begin;
    const auto length = static_cast<std::size_t>(token_.end - begin);
    if (token_.kind == Tok::Integer && length <= 15) {
      // Up to fifteen digits every step of TextToReal is exact: the integer itself.
      std::int64_t n = 0;
      for (const char* p = begin; p != token_.end; ++p) n = n * 10 + (*p - '0');
      return static_cast<double>(n);
    }
    return DecimalLiteralValue(begin, length);
  }

  double DecimalLiteralValue(const char* begin, std::size_t length) {
    if (!token_.exponent && length <= 300) {
      // Fewer than 309 digits and no exponent: no step of the conversion can fault, and the
      // value depends on the characters alone, so each literal is converted once per element.
      // The k-th such literal read is always the k-th one of the text (the reader never skips
      // a token), so the memo is walked in order; its offsets guard that.
      const auto offset = static_cast<std::size_t>(begin - text_);
      std::vector<FormulaEvaluator::ConvertedLiteral>& memo = element_.literals_;
      const std::size_t at = literalAt_++;
      if (at < memo.size() && memo[at].offset == offset) return memo[at].value;
      const double value = TextToReal(std::string_view(begin, length));
      if (at == memo.size()) memo.push_back({offset, value});
      return value;
    }
    if (FaultPending()) return 0.0;
    SettleAfterPull();
    return AdmitConverted(token_.spaced ? SpacedNumberValue(begin, token_.end)
                                        : TextToReal(std::string_view(begin, length)));
  }

  // "token must be current" rules: a syntax error otherwise.
  bool Expect(Tok kind) {
    if (token_.kind == kind) return true;
    SyntaxError();
    return false;
  }

  // ------------------------------------------------------------------------------ levels

  // Level 1: comparisons, 1 when the relation holds, else 0. Every nested expression (in
  // parentheses, function arguments, argument suffixes) enters here, so the depth is counted
  // here: the whole formula is depth 0, and kMaxNesting nested levels are allowed.
  double Comparison() {
    if (depth_ > FormulaEvaluator::kMaxNesting) {
      SyntaxError();
      return 0.0;
    }
    ++depth_;
    double a = Additive();
    for (;;) {
      const Tok op = token_.kind;
      if (op != Tok::Less && op != Tok::Greater && op != Tok::Equal && op != Tok::LessEq &&
          op != Tok::GreaterEq) {
        break;
      }
      Next();
      const double b = Additive();
      if (failed_) break;
      bool holds = false;
      switch (op) {
        case Tok::Less:
          holds = a < b;
          break;
        case Tok::Greater:
          holds = a > b;
          break;
        case Tok::Equal:
          holds = a == b;
          break;
        case Tok::LessEq:
          holds = a <= b;
          break;
        default:
          holds = a >= b;
          break;
      }
      a = holds ? 1.0 : 0.0;
    }
    --depth_;
    return a;
  }

  // Level 2: sum and difference.
  GASCALC_INLINE double Additive() {
    double a = Multiplicative();
    for (;;) {
      const Tok op = token_.kind;
      if (op != Tok::Plus && op != Tok::Minus) break;
      Next();
      const double b = Multiplicative();
      if (failed_) break;
      const long double la = a;
      a = CheckedBasic(op == Tok::Plus ? la + b : la - b);
    }
    return a;
  }

  // Level 3: product, quotient, div, mod.
  GASCALC_INLINE double Multiplicative() {
    double a = Power();
    for (;;) {
      const Tok op = token_.kind;
      bool integerOp = false;
      if (op == Tok::Identifier && (token_.name == Name::Div || token_.name == Name::Mod)) {
        integerOp = true;
      } else if (op != Tok::Star && op != Tok::Slash) {
        break;
      }
      const bool isMod = integerOp && token_.name == Name::Mod;
      Next();
      const double b = Power();
      if (failed_) break;
      if (integerOp) {
        a = IntegerDivision(a, b, isMod);
      } else {
        const long double la = a;
        a = CheckedBasic(op == Tok::Star ? la * b : la / b);
      }
    }
    return a;
  }

  // div and mod: both operands rounded to 64-bit integers (the right one first), the quotient
  // truncated toward zero or the remainder with the sign of the left operand.
  double IntegerDivision(double a, double b, bool remainder) {
    std::int64_t right = 0;
    std::int64_t left = 0;
    if (!RoundToInt64(b, right) || !RoundToInt64(a, left)) {
      CalculationError();  // invalid operation: outside the 64-bit range
      return 0.0;
    }
    if (right == 0 || (right == -1 && left == std::numeric_limits<std::int64_t>::min())) {
      CalculationError();  // integer division fault
      return 0.0;
    }
    return static_cast<double>(remainder ? left % right : left / right);
  }

  // Level 4: power, left to right.
  GASCALC_INLINE double Power() {
    double a = Sign();
    for (;;) {
      double b = 0.0;
      if (token_.kind == Tok::CaretInteger) {
        b = static_cast<double>(token_.integer);
        Next();
      } else if (token_.kind == Tok::Caret) {
        Next();
        b = Sign();
        if (failed_) break;
      } else {
        break;
      }
      // The square, the commonest power, is the exponent rule's result for k = 2: one
      // extended multiplication stored to double.
      a = b == 2.0 ? CheckedBasic(static_cast<long double>(a) * a) : Raise(a, b);
    }
    return a;
  }

  double Raise(double a, double b) {
    std::int64_t nearest = 0;
    if (!RoundToInt64(b, nearest)) {
      CalculationError();  // invalid operation: the exponent is outside the 64-bit range
      return 0.0;
    }
    // The nearest integer in its low 32 bits, taken as signed.
    const auto k = static_cast<std::int32_t>(static_cast<std::uint32_t>(nearest));
    if (static_cast<double>(k) == b) {
      long double base = a;
      if (k <= 0) {
        base = 1.0L / base;      // 0^0 and 0^(-1) divide by zero here
        formula_fp::Keep(base);  // even when a^0 then never uses it
      }
      std::uint32_t n = k < 0 ? 0U - static_cast<std::uint32_t>(k) : static_cast<std::uint32_t>(k);
      long double result = 1.0L;
      while (n != 0) {
        if (n & 1U) result *= base;
        n >>= 1U;
        if (n != 0) base *= base;
      }
      return Checked87(result);
    }
    if (a == 0.0 && b > 0.0) return 0.0;
    double root = 0.0;
    if (b == 0.5 && formula_math::SquareRootDecides(a, root)) return root;
    return Checked87(formula_math::PowerByLogarithm(a, b));
  }

  // Level 5: at most one sign, applied to the whole of level 6.
  GASCALC_INLINE double Sign() {
    const Tok op = token_.kind;
    if (op == Tok::Plus || op == Tok::Minus) {
      Next();
      const double v = Logical();
      return op == Tok::Minus ? -v : v;
    }
    return Logical();
  }

  // Level 6: and, or, xor of primaries; 1 or 0.
  GASCALC_INLINE double Logical() {
    double a = Primary();
    while (token_.kind == Tok::Identifier &&
           (token_.name == Name::And || token_.name == Name::Or || token_.name == Name::Xor)) {
      const Name op = token_.name;
      Next();
      const double b = Primary();
      if (failed_) break;
      const bool x = a != 0.0;
      const bool y = b != 0.0;
      const bool r = op == Name::And ? (x && y) : op == Name::Or ? (x || y) : (x != y);
      a = r ? 1.0 : 0.0;
    }
    return a;
  }

  // Level 7: primary.
  GASCALC_INLINE double Primary() {
    switch (token_.kind) {
      case Tok::Percent:
        return ArgumentReference();
      case Tok::Argument:
        // Taken: from here on the current token is the number k, as after "%" alone.
        token_.kind = Tok::Integer;
        return NumberedArgument(token_.argument);
      case Tok::LParen: {
        Next();
        const double v = Comparison();
        if (!Expect(Tok::RParen)) return 0.0;
        Next();
        return v;
      }
      case Tok::Integer:
        if (token_.small) {
          // Up to fifteen digits every step of TextToReal is exact: the integer itself.
          const auto v = static_cast<double>(token_.integer);
          Next();
          return v;
        }
        [[fallthrough]];
      case Tok::Real: {
        const double v = LiteralValue();
        Next();
        return v;
      }
      case Tok::Hex: {
        const double v = static_cast<std::int32_t>(token_.hex);
        Next();
        return v;
      }
      case Tok::Identifier:
        switch (token_.name) {
          case Name::Pi:
            Next();
            return std::numbers::pi;
          case Name::E:
            Next();
            return std::numbers::e;
          case Name::Other:
          case Name::Div:
          case Name::Mod:
          case Name::And:
          case Name::Or:
          case Name::Xor:
            SyntaxError();
            return 0.0;
          default:
            return FunctionCall(token_.name);
        }
      case Tok::Failed:
        return 0.0;
      default:
        SyntaxError();
        return 0.0;
    }
  }

  // ------------------------------------------------------------------------------ arguments

  double ArgumentReference() {
    Next();
    if (token_.kind != Tok::Integer) {
      SyntaxError();
      return 0.0;
    }
    // k, saturated far above any argument count.
    int k = 0;
    for (const char* p = token_.begin; p != token_.end; ++p) {
      k = k > 100000000 ? k : k * 10 + (*p - '0');
    }
    return NumberedArgument(k);
  }

  // The argument reference whose number k is the current token.
  GASCALC_INLINE double NumberedArgument(int k) {
    if (k == 0) {
      Next();
      return Admit(element_.lastResult_);
    }
    if (k > argumentCount_) {
      SyntaxError();
      return 0.0;
    }
    Next();
    if (token_.kind == Tok::LParen) return CalledArgument(k);
    if (token_.kind == Tok::LBracket) return IndexedArgument(k);
    return PlainArgument(k);
  }

  // The copy of the incoming value, made when an argument first reads it.
  TData& Incoming() {
    if (!element_.incomingCopied_) {
      element_.incoming_ = *element_.incomingOriginal_;
      element_.incomingCopied_ = true;
    }
    return element_.incoming_;
  }

  const DataInput& Input(int k) const {
    return element_.arguments_[static_cast<std::size_t>(k - 1)];
  }

  // Anything a source computed may have left fault flags behind; they are not ours.
  static void SettleAfterPull() {
    if (formula_fp::PendingFaults() != 0) formula_fp::ClearFaults();
  }

  // %k: pulled once per calculation, in the order of first occurrence, then cached.
  GASCALC_INLINE double PlainArgument(int k) {
    FormulaEvaluator::CachedArgument& entry = element_.cache_[static_cast<std::size_t>(k - 1)];
    if (entry.stamp == element_.stamp_) return entry.value;
    if (FaultPending()) return 0.0;
    const DataInput& input = Input(k);
    double value = 0.0;
    if (input.connected()) {
      TData& pulled = element_.pulled_;
      pulled.Reset();
      input.PullInto(pulled);
      if (precise_) SettleAfterPull();
      // A finite Real, what sources deliver nearly always, is the number itself.
      value = (pulled.kind == Kind::Real && std::isfinite(pulled.real)) ? pulled.real
                                                                        : PulledValue(pulled);
    } else {
      value = ArgumentValue(InputAsValue(Incoming(), input));
    }
    entry.value = value;
    entry.stamp = element_.stamp_;
    return value;
  }

  // The number of any other answer; Break reads the incoming value instead.
  double PulledValue(const TData& pulled) {
    return pulled.IsBreak() ? ArgumentValue(InputAsValue(Incoming(), kUnconnected))
                            : ArgumentValue(pulled);
  }

  // The number of an argument's value: a failed formula element's record fails this
  // calculation the same way; text is read by TextToReal, which may fault.
  double ArgumentValue(const TData& v) {
    switch (v.kind) {
      case Kind::Real:
        return Admit(v.real);
      case Kind::Integer:
        return v.integer;
      case Kind::Null:
        if (v.text == kFailedResultText) {
          Fail(v.integer <= 0 ? FormulaError::Syntax : FormulaError::Calculation, true);
        }
        return 0.0;
      default:
        return NumberOf(v);
    }
  }

  // ValueToReal of a value that a source delivered. Text is read by TextToReal, which may
  // fault; flags still raised then are the source's (a deferred reading looked at its own
  // before the pull), so they are put aside first.
  double NumberOf(const TData& v) {
    switch (v.kind) {
      case Kind::Real:
        return Admit(v.real);
      case Kind::Integer:
        return v.integer;
      case Kind::String:
        SettleAfterPull();
        return AdmitConverted(TextToReal(v.text));
      default:
        return 0.0;
    }
  }

  // %k(a): Xk pulled with a Real a preset; not cached.
  double CalledArgument(int k) {
    Next();
    const double a = Comparison();
    if (!Expect(Tok::RParen)) return 0.0;
    double value = 0.0;
    if (!Replayed(value)) {
      if (FaultPending()) return 0.0;
      const DataInput& input = Input(k);
      TData& answer = element_.pulled_;
      if (input.connected()) {
        answer.SetReal(a);
        input.PullInto(answer);
        SettleAfterPull();
      } else {
        answer.Reset();
        answer.kind = Kind::Break;  // what an unconnected input answers
      }
      if (answer.IsNull()) {
        Fail(FormulaError::Calculation, true);
        return 0.0;
      }
      value = NumberOf(answer);
      if (failed_) return 0.0;
      element_.suffixValues_.push_back(value);
    }
    Next();
    return value;
  }

  // A second reading takes the values the first one pulled, in the same order.
  bool Replayed(double& value) {
    if (replayAt_ >= replayEnd_) return false;  // beyond what the first reading pulled
    value = element_.suffixValues_[replayAt_++];
    return true;
  }

  // %k[i] from an Array source, %k[i, j] from a Matrix source.
  double IndexedArgument(int k) {
    Next();
    const double i = Comparison();
    bool matrix = false;
    double j = 0.0;
    if (token_.kind == Tok::Comma) {
      matrix = true;
      Next();
      j = Comparison();
    }
    if (!Expect(Tok::RBracket)) return 0.0;
    double value = 0.0;
    if (!Replayed(value)) {
      if (FaultPending()) return 0.0;
      if (!PullIndexed(k, matrix, i, j, value)) return 0.0;
      element_.suffixValues_.push_back(value);
    }
    Next();
    return value;
  }

  bool PullIndexed(int k, bool matrix, double i, double j, double& value) {
    const DataInput& input = Input(k);
    TData source = TData::Break();
    if (input.connected()) {
      source = input.Pull();
      SettleAfterPull();
    }
    TData element;
    if (matrix) {
      std::int64_t row = 0;
      std::int64_t column = 0;
      if (source.kind != Kind::Matrix || !source.source || !RoundToInt64(i, row) ||
          !RoundToInt64(j, column)) {
        Fail(FormulaError::Calculation, true);
        return false;
      }
      element = source.source->MatrixElement(row, column);
      SettleAfterPull();
      if (element.IsNull()) {
        Fail(FormulaError::Calculation, true);
        return false;
      }
    } else {
      if (source.kind != Kind::Array || !source.source) {
        Fail(FormulaError::Calculation, true);
        return false;
      }
      const bool found = source.source->ArrayElement(i, element);
      SettleAfterPull();
      if (!found) {
        Fail(FormulaError::Calculation, true);
        return false;
      }
    }
    value = NumberOf(element);
    return !failed_;
  }

  // ------------------------------------------------------------------------------ functions

  double FunctionCall(Name name) {
    Next();
    if (!Expect(Tok::LParen)) return 0.0;
    Next();
    double x = Comparison();
    double y = 0.0;
    bool second = false;
    switch (name) {
      case Name::Atan:
      case Name::Log:
        if (!Expect(Tok::Comma)) return 0.0;
        Next();
        y = Comparison();
        second = true;
        break;
      case Name::Round:
      case Name::Frac:
      case Name::Trunc:
        if (token_.kind == Tok::Comma) {
          Next();
          y = Comparison();
          second = true;
        }
        break;
      case Name::Min:
      case Name::Max:
        while (token_.kind == Tok::Comma) {
          Next();
          const double next = Comparison();
          if (failed_) return 0.0;
          if (name == Name::Min ? x > next : x < next) x = next;
        }
        break;
      default:
        break;
    }
    if (!Expect(Tok::RParen)) return 0.0;
    const double value = Apply(name, x, second ? y : 1.0);
    Next();
    return value;
  }

  // The value of function `name`; y is the second argument (1 when round, frac or trunc had
  // none).
  double Apply(Name name, double xd, double yd) {
    const long double x = xd;
    const long double y = yd;
    // The factor that turns the angle unit into radians.
    const long double f = element_.angleUnit_ == AngleUnit::Degrees ? kPi / 180.0L : 1.0L;
    switch (name) {
      case Name::Cos:
      case Name::Sin: {
        const long double t = x * f;
        if (!(std::fabs(t) < kTwoTo63)) return Checked87(0.0L);
        return CheckedAll(name == Name::Cos ? std::cos(t) : std::sin(t));
      }
      case Name::Tg:
        return CheckedAll(std::tan(x * f));
      case Name::Ctg:
        return CheckedAll(1.0L / std::tan(x * f));
      case Name::Arccos:
        return CheckedAll(std::atan2(std::sqrt(1.0L - x * x), x) / f);
      case Name::Arcsin:
        return CheckedAll(std::atan2(x, std::sqrt(1.0L - x * x)) / f);
      case Name::Arctg:
        return CheckedAll(std::atan2(x, 1.0L) / f);
      case Name::Arcctg:
        return CheckedAll(std::atan2(1.0L, x) / f);
      case Name::Atan:
        return CheckedAll(std::atan2(x, y) / f);
      case Name::Ch:
      case Name::Sh: {
        const long double c = CheckedAll(Exp(x));
        if (failed_) return 0.0;
        return Checked87(name == Name::Ch ? (c + 1.0L / c) / 2.0L : (c - 1.0L / c) / 2.0L);
      }
      case Name::Th:
      case Name::Cth: {
        const long double c = CheckedAll(Exp(2.0L * x));
        if (failed_) return 0.0;
        return Checked87(name == Name::Th ? (c - 1.0L) / (c + 1.0L) : (c + 1.0L) / (c - 1.0L));
      }
      case Name::Arcch:
        return CheckedAll(Ln(x + std::sqrt(x * x - 1.0L)));
      case Name::Arcsh:
        return CheckedAll(Ln(x + std::sqrt(x * x + 1.0L)));
      case Name::Arcth:
        return CheckedAll(Ln((1.0L + x) / (1.0L - x)) / 2.0L);
      case Name::Arccth:
        return CheckedAll(Ln((x + 1.0L) / (x - 1.0L)) / 2.0L);
      case Name::Log:
        // log(b, x): the base comes first.
        return CheckedAll(Log2(y) / Log2(x));
      case Name::Lg:
        return CheckedAll(Log2(x) / kLog2Of10);
      case Name::Ln:
        return CheckedAll(Ln(x));
      case Name::Exp:
        return CheckedAll(Exp(x));
      case Name::Sqr:
        return Checked87(x * x);
      case Name::Sqrt:
        return CheckedAll(std::sqrt(x));
      case Name::Abs:
        return xd >= 0.0 ? xd : -xd;
      case Name::Sign:
        return xd < 0.0 ? -1.0 : xd > 0.0 ? 1.0 : xd;
      case Name::Round:
      case Name::Trunc: {
        // A multiple of d: the quotient in 80-bit precision, then to a 64-bit integer.
        const long double q = x / y;
        if (precise_ && X87FaultsAfter(q) != 0) {
          CalculationError();
          return 0.0;
        }
        std::int64_t n = 0;
        if (!(name == Name::Round ? RoundToInt64(q, n) : TruncToInt64(q, n))) {
          CalculationError();  // invalid operation: outside the 64-bit range
          return 0.0;
        }
        return Checked87(y * static_cast<long double>(n));
      }
      case Name::Frac: {
        const long double q = x / y;
        return Checked87(y * (q - std::trunc(q)));
      }
      case Name::Min:
      case Name::Max:
        return xd;  // folded while the arguments were read
      default:
        SyntaxError();
        return 0.0;
    }
  }

  FormulaEvaluator& element_;
  const bool precise_;
  const std::size_t replayEnd_;  // the values of the first reading that a second one replays
  std::size_t replayAt_ = 0;
  std::size_t literalAt_ = 0;  // the literals converted so far in this reading
  bool deferredFault_ = false;
  bool unchecked_ = false;  // a deferred reading has computed since it last read the flags
  const char* const text_;
  const char* pos_;  // the next unread character
  Token token_;
  bool failed_ = false;
  FormulaError kind_ = FormulaError::None;
  int reported_ = -1;
  int depth_ = 0;
  const int argumentCount_;
  const bool fuse_;  // "%k" and "^k" read as one token each
};

FormulaEvaluator::FormulaEvaluator(std::string formula, int argumentCount)
    : formula_(std::move(formula)),
      arguments_(static_cast<std::size_t>(argumentCount > 0 ? argumentCount : 0)),
      cache_(arguments_.size()) {
  formula_.push_back(kEndMark);
}

void FormulaEvaluator::SetDefault(double value) {
  // Before the first calculation the last result (and so %0) is the default.
  if (stamp_ == 0) lastResult_ = value;
  default_ = value;
}

TData FormulaEvaluator::Result() const {
  TData result;
  ResultInto(result);
  return result;
}

void FormulaEvaluator::ResultInto(TData& out) const {
  out.Reset();
  if (errorKind_ != FormulaError::None) {
    out.integer = static_cast<std::int32_t>(errorKind_);
    out.text = kFailedResultText;
  } else if (resultKind_ == ResultKind::Integer) {
    out.kind = Kind::Integer;
    out.integer = ValueToInteger(TData::Real(lastResult_));
  } else {
    out.kind = Kind::Real;
    out.real = lastResult_;
  }
}

void FormulaEvaluator::Calculate(TData& incoming) {
  if (calculating_) return;
  calculating_ = true;

  // Fault flags that someone else left raised are put aside and given back at the end.
  const bool foreignFaults = formula_fp::PendingFaults() != 0;
  std::fexcept_t foreign{};
  if (foreignFaults) {
    std::fegetexceptflag(&foreign, static_cast<int>(formula_fp::kFaults));
    formula_fp::ClearFaults();
  }

  // The incoming value is copied when an unconnected argument first reads it (Incoming()):
  // nothing but this calculation can change the caller's value meanwhile.
  incomingOriginal_ = &incoming;
  incomingCopied_ = false;
  if (++stamp_ == 0) {  // the stamps wrapped: forget every entry explicitly
    for (CachedArgument& entry : cache_) entry.stamp = 0;
    stamp_ = 1;
  }
  if (position_ >= 0) lastResult_ = default_;
  position_ = 1;
  errorKind_ = FormulaError::None;

  suffixValues_.clear();
  const bool precise = faultChecks_ == FaultChecks::EachOperation;
  FormulaReader reader(*this, precise, false);
  double value = 0.0;
  bool ok = reader.Run(value);
  FormulaError kind = reader.kind();
  int reported = reader.reportedPosition();
  if (reader.needsPreciseReading()) {
    // The same calculation once more, testing after every operation: the arguments come
    // from the cache and the suffix values from the first reading, so nothing is pulled
    // twice, and the first fault is found where it happened.
    formula_fp::ClearFaults();
    FormulaReader second(*this, true, true);
    ok = second.Run(value);
    kind = second.kind();
    reported = second.reportedPosition();
  }
  if (!ok) formula_fp::ClearFaults();
  if (foreignFaults) std::fesetexceptflag(&foreign, static_cast<int>(formula_fp::kFaults));
  if (incomingCopied_) incoming_ = TData{};
  incomingOriginal_ = nullptr;
  calculating_ = false;

  if (ok) {
    lastResult_ = value;
    position_ = -1;
    result.Fire(resultKind_ == ResultKind::Integer ? TData::Int(ValueToInteger(TData::Real(value)))
                                                   : TData::Real(value));
    return;
  }
  errorKind_ = kind;
  position_ = reported;
  if (error.connected()) {
    error.Fire(TData::Int(static_cast<std::int32_t>(errorKind_)));
  } else if (reporter_ != nullptr && *reporter_) {
    (*reporter_)(std::string(kFormulaMessageCaption), FormulaErrorMessage(errorKind_, position_));
  }
}

}  // namespace gascalc
