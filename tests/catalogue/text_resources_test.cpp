/*
 * Checks the text-resource helpers. Cp1251ToUtf8 turns single-byte code page 1251 text into UTF-8.
 * SplitItemLines cuts a text into list items at CR LF pairs. FindTextResource and LoadTextResource
 * look up the program's built-in texts by exact name: the first gives the raw bytes and the second
 * the decoded text. Each shipped text is checked first for its form (CR LF line ends, one closing
 * zero byte, no undefined byte) and then for its content. The content is read through
 * LoadTextResource and SplitItemLines, so the content checks also depend on the splitting rules.
 */
#include "catalogue/text_resources.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace gascalc {
namespace {

using Lines = std::vector<std::string>;

// ---- Code page 1251 ----

struct DecodeCase {
  // Label streamed after a failed expectation, so the failing row of the table can be told apart.
  const char* what;
  std::string cp1251;
  std::string utf8;
};

// Builds the bytes first..last (inclusive), skipping `hole` when it lies in the range.
std::string ByteRange(int first, int last, int hole = -1) {
  std::string bytes;
  for (int b = first; b <= last; ++b) {
    // The default hole of -1 matches no byte, so the whole range is built. For example,
    // ByteRange(0x80, 0xBF, 0x98) gives 63 bytes: the 64 of the range less the hole.
    if (b != hole) bytes += static_cast<char>(b);
  }
  return bytes;
}

TEST(Cp1251ToUtf8, DecodesEveryRange) {
  // Besides the whole letter blocks, the table covers empty input and ASCII that passes through
  // unchanged. It also covers the byte with no character, which becomes U+FFFD so that it stays
  // visible, and an embedded zero byte that must not cut the text short. That last case builds its
  // strings with an explicit length of 3, since a literal alone would end at the zero.
  const DecodeCase cases[] = {
      {"empty", "", ""},
      {"ASCII passes through", "Version 0.31: %1+2*(x-y)/z\r\n", "Version 0.31: %1+2*(x-y)/z\r\n"},
      {"capital letters", ByteRange(0xC0, 0xDF), "АБВГДЕЖЗИЙКЛМНОПРСТУФХЦЧШЩЪЫЬЭЮЯ"},
      {"small letters", ByteRange(0xE0, 0xFF), "абвгдежзийклмнопрстуфхцчшщъыьэюя"},
      {"yo and the number sign", "\xA8\xB8\xB9", "Ёё№"},
      {"punctuation and other letters", ByteRange(0x80, 0xBF, 0x98),
       "ЂЃ‚ѓ„…†‡€‰Љ‹ЊЌЋЏђ‘’“”•–—™љ›њќћџ\u00A0ЎўЈ¤Ґ¦§Ё©Є«¬\u00AD®Ї°±Ііґµ¶·ё№є»јЅѕї"},
      {"a word with a digit", "\xD1\xCF\xC3-741", "СПГ-741"},
      {"the undefined byte stays visible", "a\x98z", "a\uFFFDz"},
      {"a zero byte is kept", std::string("a\0b", 3), std::string("a\0b", 3)},
  };
  for (const DecodeCase& c : cases) {
    EXPECT_EQ(Cp1251ToUtf8(c.cp1251), c.utf8) << c.what;
  }
}

// ---- Splitting a text into list items ----

struct SplitCase {
  const char* text;
  Lines items;
};

// An item ends only at CR followed by LF. A final CR LF adds no empty item, but each earlier one
// does: "\r\n" gives one empty item and "\r\n\r\n" gives two. A lone LF, a lone CR or an LF before
// a CR stays inside its item, and the blanks around an item are kept.
TEST(SplitItemLines, SplitsAtCrLfOnly) {
  const SplitCase cases[] = {
      {"", {}},
      {"one", {"one"}},
      {"one\r\ntwo", {"one", "two"}},
      {"one\r\ntwo\r\n", {"one", "two"}},
      {"one\r\n\r\nthree", {"one", "", "three"}},
      {"\r\n", {""}},
      {"\r\n\r\n", {"", ""}},
      {"lone\nfeed", {"lone\nfeed"}},
      {"lone\rreturn", {"lone\rreturn"}},
      {"reversed\n\rpair", {"reversed\n\rpair"}},
      {" blank kept \r\n", {" blank kept "}},
  };
  for (const SplitCase& c : cases) {
    EXPECT_EQ(SplitItemLines(c.text), c.items) << '"' << c.text << '"';
  }
}

// ---- The resources of the program ----

TEST(TextResources, AMissingNameGivesNothing) {
  // Lookup is exact: a different letter case, a trailing blank, a shorter name and unrelated names
  // all miss.
  for (const char* name :
       {"Str3", "metercatalogue", "METERCATALOGUE", "Meter", "", "MeterCatalogue ", "ICON0"}) {
    EXPECT_FALSE(FindTextResource(name).has_value()) << '"' << name << '"';
    // A missing name loads as an empty string, which in turn splits into no items.
    EXPECT_EQ(LoadTextResource(name), "") << '"' << name << '"';
    EXPECT_TRUE(SplitItemLines(LoadTextResource(name)).empty()) << '"' << name << '"';
  }
}

// Value-parameterised fixture; GetParam() is one of the resource names given to
// INSTANTIATE_TEST_SUITE_P below.
class ShippedText : public testing::TestWithParam<const char*> {};

TEST_P(ShippedText, IsCp1251WithCrLfEndedByOneZeroByte) {
  std::optional<std::string_view> bytes = FindTextResource(GetParam());
  ASSERT_TRUE(bytes.has_value());
  // At least one text byte plus the closing zero, so back() and the substr of all but the last
  // byte below are valid.
  ASSERT_GE(bytes->size(), 2u);
  EXPECT_EQ(bytes->back(), '\0');
  // When the first zero byte is at the last index, the closing zero is the only one.
  EXPECT_EQ(bytes->find('\0'), bytes->size() - 1) << "a zero byte inside the text";
  // The bound i + 1 < size stops before the closing zero and keeps the look-ahead at i + 1 in
  // range; the look-back is guarded by i > 0.
  for (std::size_t i = 0; i + 1 < bytes->size(); ++i) {
    if ((*bytes)[i] == '\r') {
      EXPECT_EQ((*bytes)[i + 1], '\n') << "CR without LF at " << i;
    }
    if ((*bytes)[i] == '\n') {
      EXPECT_TRUE(i > 0 && (*bytes)[i - 1] == '\r') << "LF without CR at " << i;
    }
    // The byte that decodes to U+FFFD must never appear in a shipped text.
    EXPECT_NE(static_cast<unsigned char>((*bytes)[i]), 0x98) << "undefined byte at " << i;
  }
  // Loading stops before the zero byte and decodes the rest.
  std::string text = LoadTextResource(GetParam());
  EXPECT_EQ(text, Cp1251ToUtf8(bytes->substr(0, bytes->size() - 1)));
  EXPECT_EQ(text.find('\0'), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(AllTexts, ShippedText,
                         testing::Values("LicenceText", "AboutText", "MeterCatalogue"));

TEST(TextResources, AboutTextOpensWithItsTwoParagraphsAndClosesWithThreeLines) {
  const std::string opening =
      "Программа для расчета погрешностей узла учета газа согласно ПР50.2.019-2006.\r\n"
      "\r\n"
      "С помощью программы Вы сможете быстро подобрать комплект необходимых приборов "
      "(датчиков) входящих в узел учета газа с допустимыми пределами погрешности.\r\n"
      "\r\n";
  std::string text = LoadTextResource("AboutText");
  // ASSERT rather than EXPECT: the remainder is cut at opening.size(), which only means something
  // when the opening matched.
  ASSERT_EQ(text.substr(0, opening.size()), opening);
  // The remainder must split into exactly three non-empty items; a closing CR LF adds no item.
  Lines closing = SplitItemLines(std::string_view(text).substr(opening.size()));
  ASSERT_EQ(closing.size(), 3u);
  for (const std::string& line : closing) EXPECT_FALSE(line.empty());
}

TEST(TextResources, AgreementNamesItselfAndEndsWithTheMakersContacts) {
  Lines lines = SplitItemLines(LoadTextResource("LicenceText"));
  // With six or more lines, lines[0], lines[1] and the last three are all distinct lines.
  ASSERT_GE(lines.size(), 6u);
  EXPECT_FALSE(lines[0].empty());
  EXPECT_NE(lines[1].find("Лицензионное соглашение"), std::string::npos) << lines[1];
  const std::size_t n = lines.size();
  EXPECT_EQ(lines[n - 3], "Тевора");
  EXPECT_NE(lines[n - 2].find("https://www.example.com"), std::string::npos) << lines[n - 2];
  EXPECT_NE(lines[n - 1].find("info@example.com"), std::string::npos) << lines[n - 1];
  // Seven numbered terms, each a paragraph of its own.
  for (int term = 1; term <= 7; ++term) {
    const std::string start = std::to_string(term) + ". ";
    int found = 0;
    // rfind(start, 0) == 0 is a prefix test. Every line is counted rather than stopping at the
    // first match, so a term number used twice is caught. "1. " is not a prefix of "10. ", so the
    // numbers do not overlap.
    for (const std::string& line : lines) found += line.rfind(start, 0) == 0 ? 1 : 0;
    EXPECT_EQ(found, 1) << "term " << term;
  }
}

TEST(TextResources, MeterCatalogueHoldsTheModelsInOrder) {
  const Lines meters = {
      "СГ-16МТ-100",  "СГ-16МТ-160",  "СГ-16МТ-200",  "СГ-16МТ-250",  "СГ-16МТ-400", "СГ-16МТ-650",
      "СГ-16МТ-800",  "СГ-16МТ-1000", "СГ-16МТ-1600", "СГ-16МТ-2500", "СТГ-50-100",  "СТГ-80-160",
      "СТГ-80-250",   "СТГ-80-400",   "СТГ-100-250",  "СТГ-100-400",  "СТГ-100-650", "СТГ-150-650",
      "СТГ-150-1000", "СТГ-150-1600", "RVG G16",      "RVG G25",      "RVG G40",     "RVG G65",
      "RVG G100",     "RVG G160",     "RVG G250",     "RVG G400",
  };
  // Compared element by element, so a missing, extra, duplicated or reordered model fails.
  EXPECT_EQ(SplitItemLines(LoadTextResource("MeterCatalogue")), meters);
}

}  // namespace
}  // namespace gascalc
