// Random user sessions on a headless schema root, played by the session driver that the
// session fuzz target uses: seeded sessions of every kind of step, and sessions that type
// only sensible values and must never see a formula failure.
#include <gtest/gtest.h>

#include <cstdint>

#include "testing/session_driver.h"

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

}  // namespace
}  // namespace gascalc::session
