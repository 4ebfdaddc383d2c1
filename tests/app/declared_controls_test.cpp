// The widgets made from the sheets' declared controls: fields leave every decision to their
// model, lists and radio buttons choose through their choice, captions fit their places.
#include <QButtonGroup>
#include <QComboBox>
#include <QLabel>
#include <QMessageBox>
#include <QRadioButton>
#include <QTimer>

#include "app/message_box_reporter.h"
#include "catalogue/instrument_sheet.h"
#include "catalogue/method_selector.h"
#include "sheets/pressure_sheet.h"
#include "tests/app/modal_watchdog.h"
#include "tests/app/window_fixture.h"

namespace gascalc::app::testing {
namespace {

using DeclaredControlsTest = WindowTest;

// Replaces the field's whole text by typing `keys` one by one.
void TypeInto(FieldEdit& edit, const char* keys) {
  // Focus and a full selection come first, so the keys replace the text instead of being inserted
  // at the caret.
  edit.setFocus();
  edit.selectAll();
  QTest::keyClicks(&edit, keys);
}

// One typing step: the keys typed over the field, the text left afterwards and the caret position
// expected in it.
struct TypingCase {
  const char* keys;
  const char* shown;  // the text the numeric field rule leaves
  int caret;
};

TEST_F(DeclaredControlsTest, ShowsWhatTheNumericFieldRuleLeavesAfterEachTyping) {
  // The cases run in order on the same field, so each starts from what the previous one left. That
  // is why "abc" brings back "1e-7".
  const TypingCase cases[] = {
      {"1.5", "1.5", 3},  // every step a number or the start of one
      {"-", "-", 1},      // the start of a number stays
      {"2x", "2", 1},     // "2x" is undone to the last number, "2"
      {"1e", "1e", 2},    // the start of an exponent stays
      {"1e-7", "1e-7", 4},
      {"abc", "1e-7", 4},  // nothing of it is a number: the last number comes back
  };
  FieldEdit* edit = WidgetOfField(root_.pressure().upperLimit());
  ASSERT_NE(edit, nullptr);
  for (const TypingCase& c : cases) {
    SCOPED_TRACE(c.keys);
    TypeInto(*edit, c.keys);
    // Widget and model must hold the same text after every step.
    EXPECT_EQ(edit->text(), QString::fromLatin1(c.shown));
    EXPECT_EQ(root_.pressure().upperLimit().text(), c.shown);
    EXPECT_EQ(edit->cursorPosition(), c.caret);
  }
}

TEST_F(DeclaredControlsTest, ShowsZeroWhenAFieldIsEmptied) {
  FieldEdit* edit = WidgetOfField(root_.pressure().gasPressure());
  ASSERT_NE(edit, nullptr);
  edit->setFocus();
  edit->selectAll();
  // Backspace over the whole selection empties the field; the model turns the empty text into 0,
  // and the widget shows it.
  QTest::keyClick(edit, Qt::Key_Backspace);
  EXPECT_EQ(edit->text(), QStringLiteral("0"));
  EXPECT_EQ(root_.pressure().gasPressure().text(), "0");
}

TEST_F(DeclaredControlsTest, MakesEveryFieldShowItsModelAndResultFieldsReadOnly) {
  // Every FieldEdit in the sheets is checked against its own model's text and read-only flag.
  const auto edits = AllSheetWidgets<FieldEdit*>();
  ASSERT_FALSE(edits.isEmpty());
  for (FieldEdit* edit : edits) {
    SCOPED_TRACE(edit->model().text());
    EXPECT_EQ(edit->text(), QString::fromStdString(edit->model().text()));
    EXPECT_EQ(edit->isReadOnly(), edit->model().readOnly());
  }
  FieldEdit* result = WidgetOfField(root_.pressure().channelResult());
  ASSERT_NE(result, nullptr);
  EXPECT_TRUE(result->isReadOnly());
  result->setFocus();
  // Typing into the read-only result field changes nothing, and its text stays "0".
  QTest::keyClicks(result, "12");
  EXPECT_EQ(result->text(), QStringLiteral("0"));
}

TEST_F(DeclaredControlsTest, PlacesSheetFieldsInTheirBoxInTheirColours) {
  FieldEdit* accuracyClass = WidgetOfField(root_.pressure().accuracyClass());
  ASSERT_NE(accuracyClass, nullptr);
  // The position, base colour and bold font follow the declared control. The trailing space in
  // "0.25 " is part of the model's text.
  EXPECT_EQ(accuracyClass->geometry(), QRect(10, 60, 165, 20));
  EXPECT_EQ(accuracyClass->palette().color(QPalette::Base), QColor(192, 220, 192));
  EXPECT_TRUE(accuracyClass->font().bold());
  EXPECT_EQ(accuracyClass->text(), QStringLiteral("0.25 "));
  // The field's parent is its sheet's group box, and that box sits directly in the window's client
  // area.
  auto* box = qobject_cast<SheetGroupBox*>(accuracyClass->parentWidget());
  ASSERT_NE(box, nullptr);
  EXPECT_EQ(box->title(), QString::fromUtf8("давление"));
  EXPECT_EQ(box->parentWidget(), &window_.clientArea());
}

TEST_F(DeclaredControlsTest, FitsEveryLabelCaptionIntoItsRectangle) {
  for (QLabel* label : AllSheetWidgets<QLabel*>()) {
    if (label->text().isEmpty()) continue;
    SCOPED_TRACE(label->text().toStdString());
    // The caption is laid out word-wrapped at the label's width with 10000 pixels of height to
    // grow into. The box it needs must fit the label in both width and height.
    const QRect needed = label->fontMetrics().boundingRect(
        QRect(0, 0, label->width(), 10000), Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap,
        label->text());
    EXPECT_LE(needed.width(), label->width());
    EXPECT_LE(needed.height(), label->height());
  }
}

TEST_F(DeclaredControlsTest, PicksAListItemThroughItsChoice) {
  ChoiceGroup& meters = root_.instruments().meters();
  ASSERT_GE(meters.items().size(), 2u);
  QComboBox* list = nullptr;
  for (QComboBox* each : AllSheetWidgets<QComboBox*>()) {
    // The list is found by its first item matching the meter choice's first item. If several lists
    // match, the last one found wins.
    if (each->count() > 0 && each->itemText(0) == QString::fromStdString(meters.items()[0])) {
      list = each;
    }
  }
  ASSERT_NE(list, nullptr);
  EXPECT_FALSE(list->isEditable());
  EXPECT_EQ(list->currentIndex(), 0);
  list->setFocus();
  // Key Down moves the list to item 1, and the choice model follows it.
  QTest::keyClick(list, Qt::Key_Down);
  EXPECT_EQ(meters.selected(), 1);
  EXPECT_EQ(list->currentIndex(), 1);
}

TEST_F(DeclaredControlsTest, SelectsOneMethodRadioButtonAtATime) {
  ChoiceGroup& methods = root_.methodSelector().methods();
  const auto buttons = AllSheetWidgets<QRadioButton*>();
  // Exactly three method radio buttons exist, and the first is checked at start.
  ASSERT_EQ(buttons.size(), 3);
  EXPECT_TRUE(buttons[0]->isChecked());
  QTest::mouseClick(buttons[1], Qt::LeftButton);
  EXPECT_EQ(methods.selected(), 1);
  EXPECT_FALSE(buttons[0]->isChecked());
  EXPECT_TRUE(buttons[1]->isChecked());
  methods.Select(2);  // the model leads, the buttons follow
  EXPECT_TRUE(buttons[2]->isChecked());
  EXPECT_FALSE(buttons[1]->isChecked());
}

// The reporter must show a modal QMessageBox. The timer's lambda records the box's title, text,
// parent and buttons, then accepts the box so the call returns.
TEST(MessageBoxReporter, ShowsAModalBoxWithOnlyOkOwnedByTheWindow) {
  QWidget owner;
  ExpectModalBox expected;
  QString caption, text;
  QWidget* parent = nullptr;
  QMessageBox::StandardButtons buttons;
  // A zero-delay timer fires only once the modal loop is running, so activeModalWidget is the box
  // by then.
  QTimer::singleShot(0, [&] {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    ASSERT_NE(box, nullptr);
    caption = box->windowTitle();
    text = box->text();
    parent = box->parentWidget();
    buttons = box->standardButtons();
    box->accept();
  });
  // Builds a reporter owned by owner and calls it at once. The CRLF in the message must come out
  // as a single "\n".
  MessageBoxReporter (&owner)("String-Debug", "Syntax error\r\nat 3");
  EXPECT_EQ(caption, QStringLiteral("String-Debug"));
  EXPECT_EQ(text, QStringLiteral("Syntax error\nat 3"));
  EXPECT_EQ(parent, &owner);
  EXPECT_EQ(buttons, QMessageBox::StandardButtons(QMessageBox::Ok));
}

}  // namespace
}  // namespace gascalc::app::testing
