// A test that opens a modal box on purpose says so; any other modal box fails the running
// test and is closed, so that no box can block the suite.
#pragma once

namespace gascalc::app::testing {

// While one of these lives, modal boxes are the test's own business.
class ExpectModalBox {
 public:
  ExpectModalBox();
  ~ExpectModalBox();
  ExpectModalBox(const ExpectModalBox&) = delete;
  ExpectModalBox& operator=(const ExpectModalBox&) = delete;
};

// Starts watching; called once by the test entry.
void StartModalWatchdog();

}  // namespace gascalc::app::testing
