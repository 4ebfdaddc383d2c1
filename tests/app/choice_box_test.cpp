// The drop-down list passes a font change to its pop-up only when the pop-up is first opened;
// opened, the pop-up must show the list's own font, whatever happened before.
#include <gtest/gtest.h>
#include <QAbstractItemView>
#include <QFont>
#include <QWidget>

#include "app/choice_box.h"

namespace gascalc::app::testing {
namespace {

QFont BoldLarge() {
  QFont font(QStringLiteral("Liberation Sans"));
  font.setPixelSize(13);
  font.setBold(true);
  return font;
}

TEST(ChoiceBoxTest, OpenedPopUpShowsTheFontSetBeforeItWasOpened) {
  QWidget parent;
  auto* list = new ChoiceBox(&parent);
  list->addItems({QStringLiteral("СПГ-741"), QStringLiteral("СПГ-742")});
  list->setFont(BoldLarge());
  list->showPopup();
  EXPECT_EQ(list->view()->font(), BoldLarge());
  list->hidePopup();
}

TEST(ChoiceBoxTest, PopUpMadeEarlyByAskingForItsViewStillGetsTheFont) {
  QWidget parent;
  auto* list = new ChoiceBox(&parent);
  list->addItem(QStringLiteral("NX-19"));
  ASSERT_NE(list->view(), nullptr);  // makes the pop-up with the font it had then
  list->setFont(BoldLarge());
  list->showPopup();
  EXPECT_EQ(list->view()->font(), BoldLarge());
  list->hidePopup();
}

TEST(ChoiceBoxTest, AFontSetAfterTheFirstOpeningReachesThePopUpAtOnce) {
  QWidget parent;
  auto* list = new ChoiceBox(&parent);
  list->addItem(QStringLiteral("GERG-91"));
  list->showPopup();
  list->hidePopup();
  list->setFont(BoldLarge());
  EXPECT_EQ(list->view()->font(), BoldLarge());
}

}  // namespace
}  // namespace gascalc::app::testing
