// How texts from outside are shown in messages and reports.
#include "values/message_text.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>

namespace gascalc {
namespace {

TEST(Printable, EscapesWhatWouldChangeHowALineReads) {
  struct Case {
    std::string text;
    std::string shown;
  };
  const Case cases[] = {
      {"plain 0.25 Давление", "plain 0.25 Давление"},
      {"a\x1b[31mb", "a\\x1b[31mb"},
      {std::string("a\0b\r\n\t", 6), "a\\0b\\r\\n\\t"},
      {"a\x7f", "a\\x7f"},
      {"\xff\xc3", "\\xff\\xc3"},
      {"a\xc2\x85"
       "b\xc2\x9b",
       "a\\u0085b\\u009b"},  // C1 controls (NEL, CSI)
      {"x\xe2\x80\xae"
       "cod.exe",
       "x\\u202ecod.exe"},  // right-to-left override
      {"\xe2\x81\xa6"
       "a\xe2\x81\xa9",
       "\\u2066a\\u2069"},  // isolates
      {"\xe2\x80\x8f"
       "a\xe2\x80\x8e",
       "\\u200fa\\u200e"},  // right-to-left and left-to-right marks
      {"1\xc2\xa0"
       "000",
       "1\\u00a0000"},  // no-break space
      {"\xef\xbb\xbf"
       "key",
       "\\ufeffkey"},  // byte-order mark
      {"a\xe2\x80\xa8"
       "b",
       "a\\u2028b"},  // line separator
      {"\xc2\xab"
       "x"
       "\xc2\xbb",
       "\xc2\xab"
       "x"
       "\xc2\xbb"},  // guillemets stay
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.shown);
    EXPECT_EQ(Printable(c.text, std::string::npos), c.shown);
  }
}

TEST(Printable, CutsAfterTheLimitCountingCharacters) {
  EXPECT_EQ(Printable(std::string(80, '7')), std::string(80, '7'));
  EXPECT_EQ(Printable(std::string(81, '7')), std::string(80, '7') + "…");
  // Characters, not bytes: 80 Cyrillic letters are 160 bytes.
  std::string cyrillic;
  for (int i = 0; i < 81; ++i) cyrillic += "ж";
  EXPECT_EQ(Printable(cyrillic), cyrillic.substr(0, 160) + "…");
  EXPECT_EQ(Printable("1 2 3", 3), "1 2…");
}

TEST(FormatProblem, NamesSourceAndLine) {
  EXPECT_EQ(FormatProblem("set.gascalc", {12, "expected 'key = value'"}),
            "set.gascalc:12: expected 'key = value'");
}

TEST(SystemErrorInRussian, NamesTheCommonReasonsAndNumbersTheRest) {
  EXPECT_EQ(SystemErrorInRussian(ENOENT), "нет такого файла или каталога");
  EXPECT_EQ(SystemErrorInRussian(EACCES), "отказано в доступе");
  EXPECT_EQ(SystemErrorInRussian(ENOSPC), "на устройстве не осталось свободного места");
  // A reason without a Russian text here keeps the system's words after its number.
  const std::string other = SystemErrorInRussian(EDOM);
  EXPECT_EQ(other, "ошибка системы " + std::to_string(EDOM) + " (" + std::strerror(EDOM) + ")");
}

}  // namespace
}  // namespace gascalc
