#include "formula/formula_notation.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <vector>

#include "formula/formula_scanner.h"
#include "values/conversions.h"

namespace gascalc {
namespace {

using formula::Tok;

struct Piece {
  Tok kind;
  std::string text;  // a number's or a name's characters; an argument's rendered text
};

// The tokens of the formula up to its end mark, an argument reference %k as one piece.
std::vector<Piece> Pieces(std::string_view formula, const ArgumentText& argument,
                          std::string& rest) {
  std::string text(formula);
  if (!text.empty() && text.back() == formula::kEndMark) text.pop_back();
  text.push_back(formula::kEndMark);
  formula::Scanner scanner(text.c_str());
  // Each token's characters: what the scanner consumed for it, without the blanks around.
  std::size_t before = 0;
  const auto characters = [&] {
    const auto after = static_cast<std::size_t>(scanner.consumed());
    std::string_view read = std::string_view(text).substr(before, after - before);
    before = after;
    while (!read.empty() && (read.front() == ' ' || read.front() == '\t')) read.remove_prefix(1);
    while (!read.empty() && (read.back() == ' ' || read.back() == '\t')) read.remove_suffix(1);
    return std::string(read);
  };
  std::vector<Piece> pieces;
  for (scanner.Next(); scanner.token().kind != Tok::End; scanner.Next()) {
    const Tok kind = scanner.token().kind;
    if (kind == Tok::Failed || kind == Tok::None) {
      rest = text.substr(before, text.size() - 1 - before);
      while (!rest.empty() && rest.front() == ' ') rest.erase(0, 1);
      break;
    }
    std::string read = characters();
    if (kind == Tok::Percent) {
      scanner.Next();
      read = characters();
      int k = 0;
      for (char digit : read) {
        if (digit < '0' || digit > '9') break;
        k = k > 100000 ? k : k * 10 + (digit - '0');
      }
      pieces.push_back({Tok::Percent, k > 0 ? argument(k) : "%" + read});
      continue;
    }
    pieces.push_back({kind, std::move(read)});
  }
  return pieces;
}

bool IsOperand(const std::string& item) {
  return !item.empty() && item != " + " && item != " − " && item != "·" && item != "/" &&
         item != "^" && item != "−";
}

// Renders pieces[at..] up to the closing parenthesis of the group it is in (or the end).
std::string Render(const std::vector<Piece>& pieces, std::size_t& at) {
  std::vector<std::string> items;
  const auto previousIsOperand = [&items] { return !items.empty() && IsOperand(items.back()); };
  while (at < pieces.size() && pieces[at].kind != Tok::RParen) {
    const Piece& piece = pieces[at++];
    switch (piece.kind) {
      case Tok::LParen: {
        std::string inner = Render(pieces, at);
        if (at < pieces.size()) ++at;  // its closing parenthesis
        // A function's parentheses belong to its name.
        if (!items.empty() && items.back().ends_with("(")) {
          items.back() += inner + ")";
        } else {
          items.push_back("(" + inner + ")");
        }
        break;
      }
      case Tok::Identifier:
        items.push_back(piece.text + "(");
        if (at < pieces.size() && pieces[at].kind == Tok::LParen) {
          ++at;
          items.back() += Render(pieces, at);
          if (at < pieces.size()) ++at;
          items.back() += ")";
        } else {
          items.back().pop_back();
        }
        break;
      case Tok::Caret: {
        const bool number =
            at < pieces.size() && (pieces[at].kind == Tok::Integer || pieces[at].kind == Tok::Real);
        if (number && previousIsOperand()) {
          const std::string& power = pieces[at].text;
          if (power == "2") {
            items.back() += "²";
            ++at;
            break;
          }
          if (power == "3") {
            items.back() += "³";
            ++at;
            break;
          }
          if (power == "0.5" && items.back().starts_with("(")) {
            items.back() = "√" + items.back();
            ++at;
            break;
          }
          if (power == "0.5") {
            items.back() = "√(" + items.back() + ")";
            ++at;
            break;
          }
        }
        items.push_back("^");
        break;
      }
      case Tok::Star:
        items.push_back("·");
        break;
      case Tok::Slash:
        items.push_back("/");
        break;
      case Tok::Plus:
        if (previousIsOperand()) items.push_back(" + ");
        break;
      case Tok::Minus:
        items.push_back(previousIsOperand() ? " − " : "−");
        break;
      default:
        items.push_back(piece.text);
    }
  }
  std::string text;
  for (const std::string& item : items) text += item;
  return text;
}

}  // namespace

std::string OrdinaryNotation(std::string_view formula, const ArgumentText& argument) {
  std::string rest;
  const std::vector<Piece> pieces = Pieces(formula, argument, rest);
  std::string text;
  for (std::size_t at = 0; at < pieces.size();) {
    text += Render(pieces, at);
    if (at < pieces.size()) {
      text += ")";  // one closing parenthesis too many: shown as written
      ++at;
    }
  }
  return text + rest;
}

constexpr int kShownDigits = 15;

std::string ArgumentValueText(double value) {
  if (!std::isfinite(value)) return RealToText(value);
  const double magnitude = std::fabs(value);
  char buffer[64];
  const auto shortest = std::to_chars(buffer, buffer + sizeof buffer, magnitude);
  std::string text(buffer, shortest.ptr);
  const std::size_t digits = static_cast<std::size_t>(std::ranges::count_if(
      text.substr(0, text.find('e')), [](char c) { return c >= '0' && c <= '9'; }));
  const bool shortestReadsBack = TextToReal(text) == magnitude && digits <= kShownDigits;
  // The fewest significant digits, up to the fifteen the program shows a number with, whose
  // text the reader takes back exactly: a typed value comes back as typed (the reader's
  // conversion is not the C library's, so the shortest text of its double may be longer).
  // A computed value with no such text (a result rounded to 0.01, 1.1400000000000001; an
  // unrounded intermediate) is shown with fifteen digits, as the program shows numbers.
  for (int precision = 1; !shortestReadsBack && precision <= kShownDigits; ++precision) {
    const auto written = std::to_chars(buffer, buffer + sizeof buffer, magnitude,
                                       std::chars_format::general, precision);
    text.assign(buffer, written.ptr);
    if (TextToReal(text) == magnitude) break;
  }
  return std::signbit(value) && value != 0.0 ? "(−" + text + ")" : text;
}

}  // namespace gascalc
