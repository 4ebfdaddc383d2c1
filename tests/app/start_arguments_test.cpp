// The start decision: only "/ih", whole and case-sensitive, as the first argument shows the
// maker's information box instead of the window.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/program.h"

namespace gascalc::app {
namespace {

// One case: a name that also becomes the test's suffix, the arguments to parse, and the mode they
// must choose.
struct StartCase {
  const char* name;
  std::vector<std::string> arguments;
  StartMode expected;
};

class StartArgumentsTest : public ::testing::TestWithParam<StartCase> {};

TEST_P(StartArgumentsTest, DecidesBetweenTheInformationBoxAndTheWindow) {
  EXPECT_EQ(ParseStartArguments(GetParam().arguments).mode, GetParam().expected);
}

// The last lambda names each instance by its case's name, so every name must be unique and usable
// in a test name.
INSTANTIATE_TEST_SUITE_P(
    Arguments, StartArgumentsTest,
    ::testing::Values(StartCase{"no_arguments", {}, StartMode::Window},
                      StartCase{"ih_first", {"/ih"}, StartMode::MakerInfo},
                      StartCase{"ih_first_with_more_after", {"/ih", "x"}, StartMode::MakerInfo},
                      StartCase{"upper_case", {"/IH"}, StartMode::Window},
                      StartCase{"mixed_case", {"/Ih"}, StartMode::Window},
                      StartCase{"longer_switch", {"/ih2"}, StartMode::Window},
                      StartCase{"trailing_blank", {"/ih "}, StartMode::Window},
                      StartCase{"without_slash", {"ih"}, StartMode::Window},
                      StartCase{"dash_form", {"-ih"}, StartMode::Window},
                      StartCase{"ih_second", {"x", "/ih"}, StartMode::Window},
                      StartCase{"empty_first", {"", "/ih"}, StartMode::Window}),
    [](const ::testing::TestParamInfo<StartCase>& info) { return std::string(info.param.name); });

// The hidden paint options never change the mode; a grab path turns on exitAfterPaint too, and a
// plain start leaves both options off.
TEST(StartArguments, HiddenPaintOptionsNeverReplaceTheWindow) {
  const StartOptions plain = ParseStartArguments({});
  EXPECT_FALSE(plain.exitAfterPaint);
  EXPECT_TRUE(plain.grabPath.isEmpty());

  const StartOptions exit = ParseStartArguments({"--exit-after-paint"});
  EXPECT_EQ(exit.mode, StartMode::Window);
  EXPECT_TRUE(exit.exitAfterPaint);

  const StartOptions grab = ParseStartArguments({"--grab=/tmp/w.png"});
  EXPECT_EQ(grab.mode, StartMode::Window);
  EXPECT_TRUE(grab.exitAfterPaint);
  EXPECT_EQ(grab.grabPath, QStringLiteral("/tmp/w.png"));

  // The switch counts only as the first argument, even after a hidden option.
  EXPECT_EQ(ParseStartArguments({"--exit-after-paint", "/ih"}).mode, StartMode::Window);
}

}  // namespace
}  // namespace gascalc::app
