// Random user sessions through the real window: whatever is typed, pasted or clicked, every
// field keeps showing its model's number and no box blocks (saving, loading and printing included).
#include "testing/gui_session.h"

#include "tests/app/window_fixture.h"

namespace gascalc::app::testing {
namespace {

class GuiSessionTest : public WindowTest, public ::testing::WithParamInterface<std::uint32_t> {
 protected:
  std::vector<std::string> FieldTexts() const {
    std::vector<std::string> texts;
    for (FieldEdit* edit : AllSheetWidgets<FieldEdit*>()) {
      texts.push_back(edit->model().text());
    }
    return texts;
  }
};

TEST_P(GuiSessionTest, KeepsEveryFieldShowingItsModelsNumberThroughARandomSession) {
  constexpr int kSteps = 300;
  const std::vector<std::string> defaults = FieldTexts();
  GuiSession session(root_, window_, GetParam());
  ASSERT_EQ(session.Check(), std::vector<std::string>{}) << "before the first step";
  for (int step = 0; step < kSteps; ++step) {
    session.Step();
    const std::vector<std::string> broken = session.Check();
    ASSERT_TRUE(broken.empty()) << broken.front() << "\nafter:\n" << session.RecentActions();
  }
  // The keys and clicks did reach the fields.
  EXPECT_NE(FieldTexts(), defaults);
  EXPECT_TRUE(reports_.empty()) << "failures go to the session's own reporter";
}

INSTANTIATE_TEST_SUITE_P(Seeds, GuiSessionTest, ::testing::Values(1U, 2U, 20240613U));

}  // namespace
}  // namespace gascalc::app::testing
