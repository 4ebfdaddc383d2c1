#include "catalogue/text_resources.h"

#include <array>

#include "catalogue/embedded_texts.h"

namespace gascalc {
namespace {

// Code page 1251, bytes 0x80..0xBF. Byte 0x98 has no character in the code page; it decodes to
// the replacement character so that a stray byte stays visible instead of vanishing.
constexpr std::array<char16_t, 64> kUpperPunctuationAndLetters = {
    0x0402, 0x0403, 0x201A, 0x0453, 0x201E, 0x2026, 0x2020, 0x2021,  // 0x80
    0x20AC, 0x2030, 0x0409, 0x2039, 0x040A, 0x040C, 0x040B, 0x040F,  // 0x88
    0x0452, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,  // 0x90
    0xFFFD, 0x2122, 0x0459, 0x203A, 0x045A, 0x045C, 0x045B, 0x045F,  // 0x98
    0x00A0, 0x040E, 0x045E, 0x0408, 0x00A4, 0x0490, 0x00A6, 0x00A7,  // 0xA0
    0x0401, 0x00A9, 0x0404, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x0407,  // 0xA8
    0x00B0, 0x00B1, 0x0406, 0x0456, 0x0491, 0x00B5, 0x00B6, 0x00B7,  // 0xB0
    0x0451, 0x2116, 0x0454, 0x00BB, 0x0458, 0x0405, 0x0455, 0x0457,  // 0xB8
};

char16_t DecodeCp1251(unsigned char byte) {
  if (byte < 0x80) return byte;
  if (byte < 0xC0) return kUpperPunctuationAndLetters[byte - 0x80];
  return static_cast<char16_t>(0x0410 + (byte - 0xC0));  // А..я in alphabetical order
}

void AppendUtf8(std::string& out, char16_t code) {
  if (code < 0x80) {
    out += static_cast<char>(code);
  } else if (code < 0x800) {
    out += static_cast<char>(0xC0 | (code >> 6));
    out += static_cast<char>(0x80 | (code & 0x3F));
  } else {
    out += static_cast<char>(0xE0 | (code >> 12));
    out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (code & 0x3F));
  }
}

}  // namespace

std::optional<std::string_view> FindTextResource(std::string_view name) {
  for (const EmbeddedText& text : EmbeddedTexts()) {
    if (text.name == name) {
      return std::string_view(reinterpret_cast<const char*>(text.bytes), text.size);
    }
  }
  return std::nullopt;
}

std::string Cp1251ToUtf8(std::string_view bytes) {
  std::string out;
  out.reserve(bytes.size() * 2);
  for (char byte : bytes) AppendUtf8(out, DecodeCp1251(static_cast<unsigned char>(byte)));
  return out;
}

const std::string& LoadTextResource(std::string_view name) {
  // Decoded once per process: every schema root (one a batch row) reads the same texts.
  static const std::vector<std::pair<std::string_view, std::string>> decoded = [] {
    std::vector<std::pair<std::string_view, std::string>> texts;
    for (const EmbeddedText& text : EmbeddedTexts()) {
      const std::string_view bytes(reinterpret_cast<const char*>(text.bytes), text.size);
      texts.emplace_back(text.name, Cp1251ToUtf8(bytes.substr(0, bytes.find('\0'))));
    }
    return texts;
  }();
  for (const auto& [resource, text] : decoded) {
    if (resource == name) return text;
  }
  static const std::string missing;
  return missing;
}

std::vector<std::string> SplitItemLines(std::string_view text) {
  // A line break ends a line: a text ending in CR LF has no empty item after it, while an
  // empty line between two others is an item of its own.
  std::vector<std::string> items;
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find("\r\n", start);
    if (end == std::string_view::npos) {
      items.emplace_back(text.substr(start));
      break;
    }
    items.emplace_back(text.substr(start, end - start));
    start = end + 2;
  }
  return items;
}

}  // namespace gascalc
