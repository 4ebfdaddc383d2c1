// Random user sessions on a headless schema root, played by the session driver that the
// session fuzz target uses: seeded sessions of every kind of step, and sessions that type
// only sensible values and must never see a formula failure.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "testing/number_rule_model.h"
#include "testing/session_driver.h"
#include "values/edit_field.h"

namespace gascalc::session {
namespace {

// Under AddressSanitizer a step costs about ten times as much: fewer sessions keep the
// sanitizer run of the suite short.
#if defined(__SANITIZE_ADDRESS__)
constexpr int kSessionShare = 4;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr int kSessionShare = 4;
#else
constexpr int kSessionShare = 1;
#endif
#else
constexpr int kSessionShare = 1;
#endif

struct Totals {
  std::size_t calculates = 0;
  std::size_t sensibleCalculates = 0;
  std::size_t failedCalculates = 0;
};

// Plays `sessions` sessions of `steps` steps, each on a fresh root, from consecutive seeds.
Totals PlaySessions(std::uint32_t firstSeed, int sessions, std::size_t steps,
                    SessionDriver::Options options) {
  Totals totals;
  for (std::uint32_t seed = firstSeed; seed < firstSeed + sessions; ++seed) {
    SeededSource source(seed);
    SessionDriver driver(source, options);
    EXPECT_TRUE(driver.Run(steps)) << "seed " << seed << ": " << driver.Report();
    EXPECT_EQ(driver.steps(), steps);
    totals.calculates += driver.calculates();
    totals.sensibleCalculates += driver.sensibleCalculates();
    totals.failedCalculates += driver.failedCalculates();
  }
  return totals;
}

TEST(SessionDriver, RandomSessionsKeepFieldsMirrorsAndResultsConsistent) {
  // Many short sessions, as a user starts afresh, and a few long ones in which long texts
  // pile up in the fields; about 56,000 steps, a second or two in an optimised build.
  const Totals shortSessions = PlaySessions(1, 120 / kSessionShare, 300, {});
  const Totals longSessions = PlaySessions(1000, 5, 4000 / kSessionShare, {});
  // Both kinds of Calculate are reached, or the checks prove little.
  for (const Totals& totals : {shortSessions, longSessions}) {
    EXPECT_GT(totals.sensibleCalculates, 0u);
    EXPECT_GT(totals.failedCalculates, 0u);
  }
}

TEST(SessionDriver, SensibleSessionsReportNoFailure) {
  SessionDriver::Options sensible;
  sensible.sensibleOnly = true;
  const Totals totals = PlaySessions(100, 10, 1000 / kSessionShare, sensible);
  EXPECT_GT(totals.calculates, 1000u / kSessionShare);
  EXPECT_EQ(totals.sensibleCalculates, totals.calculates);
  EXPECT_EQ(totals.failedCalculates, 0u);
}

// The tests' model of the field rule, which the session driver and the numeric field fuzzer
// share, agrees with the field itself on texts at every turn of the rule.
TEST(NumberRuleModel, AgreesWithTheFieldOnEveryKindOfText) {
  struct Case {
    std::string typed;
    std::string shown;  // what the field then holds
    bool fires;
  };
  const std::string longest = "0." + std::string(kMaxNumberTextLength - 2, '7');
  const std::string longPrefix = std::string(kMaxNumberTextLength - 1, '7') + "e";
  const Case cases[] = {
      {"12.5", "12.5", true},
      {"-", "-", false},
      {"1e", "1e", false},
      {"1 E - 3", "1 E - 3", true},
      {"0,25", "0.25", true},
      {"1,2,3", "12.5", false},
      {"", "0", false},
      {"x", "12.5", false},
      {".", ".", false},
      {"1.", "1.", true},
      {"+.5", "+.5", true},
      {longest, longest, true},
      {longest + "7", "12.5", false},
      {longPrefix, "12.5", false},
      {"1e308", "1e308", true},
      {"1e309", "12.5", false},  // too large for a double
      {"-1,5e999", "12.5", false},
      {std::string(kMaxNumberTextLength, '7'), "12.5", false},
  };
  for (const Case& c : cases) {
    EditField field("12.5", FieldMode::Numeric);
    int fired = 0;
    field.changed.Connect([&fired](TData&) { ++fired; });
    field.UserEdit(c.typed, static_cast<int>(c.typed.size()));
    model::FieldState state{"12.5", 0, "12.5", 0};
    const model::EditOutcome outcome =
        model::ApplyEdit(state, c.typed, static_cast<int>(c.typed.size()));
    const std::string typed = c.typed.substr(0, 20);
    EXPECT_EQ(state.text, c.shown) << typed;
    EXPECT_EQ(field.text(), state.text) << typed;
    EXPECT_EQ(field.caret(), state.caret) << typed;
    EXPECT_EQ(outcome.changed.has_value(), c.fires) << typed;
    EXPECT_EQ(fired, c.fires ? 1 : 0) << typed;
  }
}

}  // namespace
}  // namespace gascalc::session
