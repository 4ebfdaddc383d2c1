// The numeric text rule, the edit field in both modes, and the display label.
#include "values/edit_field.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "values/conversions.h"
#include "values/label.h"

namespace gascalc {
namespace {

enum class Accept { Complete, Prefix, Rejected };

TEST(NumericTextRule, SortsTextsIntoCompletePrefixAndRejected) {
  struct Case {
    std::string text;  // already lowered
    Accept expected;
  };
  const Case cases[] = {
      {"0", Accept::Complete},
      {"12", Accept::Complete},
      {"+7", Accept::Complete},
      {"-7", Accept::Complete},
      {"5.", Accept::Complete},
      {".5", Accept::Complete},
      {"-.5", Accept::Complete},
      // Blanks may follow the mantissa, but not the exponent digits.
      {"0.25 ", Accept::Complete},
      {"0.25\t", Accept::Complete},
      {"1e5", Accept::Complete},
      {"1 e 5", Accept::Complete},
      {"1e- 5", Accept::Complete},
      {"1e + 5", Accept::Complete},
      {"1e400", Accept::Complete},
      {"", Accept::Prefix},
      {"-", Accept::Prefix},
      {"+", Accept::Prefix},
      {".", Accept::Prefix},
      {"-.", Accept::Prefix},
      {"1e", Accept::Prefix},
      {"1e-", Accept::Prefix},
      {"1e ", Accept::Prefix},
      {"1 e", Accept::Prefix},
      {"1e5 ", Accept::Rejected},
      {"1,2", Accept::Rejected},
      {".5.5", Accept::Rejected},  // one point at most
      {"1.2.3", Accept::Rejected},
      {" 1", Accept::Rejected},
      {"e5", Accept::Rejected},
      {"1e5e", Accept::Rejected},
      {"1e5.", Accept::Rejected},
      {"--1", Accept::Rejected},
      {"1 2", Accept::Rejected},
      {"1E5", Accept::Rejected},  // the rule sees lowered text only
      {"abc", Accept::Rejected},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("text '" + c.text + "'");
    EXPECT_EQ(IsCompleteNumber(c.text), c.expected == Accept::Complete);
    EXPECT_EQ(IsNumberPrefix(c.text), c.expected == Accept::Prefix);
  }
}

// A field with a recorder on its changed event.
class FieldTest : public ::testing::Test {
 protected:
  void Watch(EditField& field) {
    field.changed.Connect([this](TData& value) { events.push_back(value); });
  }
  std::vector<TData> events;
};

TEST_F(FieldTest, CompleteTextFiresItsValue) {
  struct Case {
    std::string text;
    double expected;
  };
  const Case cases[] = {
      {"0.25 ", 0.25},
      {"0.21", TextToReal("0.21")},
      {"-.5", -0.5},
      {"+7", 7.0},
      {"1E5", 100000.0},    // letters are lowered before reading
      {"1 e 5", 100000.0},  // the shown number, blanks and all
      {"1e- 2", TextToReal("1e-2")},
      {"1e308", 1e308},
      {"1e-400", 0.0},  // too small for a double is zero, a number
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("text '" + c.text + "'");
    EditField field("1", FieldMode::Numeric);
    Watch(field);
    events.clear();
    field.UserEdit(c.text, 2);
    EXPECT_EQ(field.text(), c.text);
    EXPECT_EQ(field.caret(), 2);
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].kind, Kind::Real);
    EXPECT_EQ(events[0].real, c.expected);
    const TData value = field.Value();
    EXPECT_EQ(value.kind, Kind::Real);
    EXPECT_EQ(value.real, c.expected);
    EXPECT_EQ(events.size(), 1u);  // reading fires nothing
  }
}

TEST_F(FieldTest, PrefixIsKeptWithoutEventAndReadsNull) {
  for (const char* prefix : {"-", ".", "-.", "1e", "1e-", "1E+", "+"}) {
    SCOPED_TRACE(prefix);
    EditField field("3", FieldMode::Numeric);
    Watch(field);
    events.clear();
    field.UserEdit(prefix, 1);
    EXPECT_EQ(field.text(), prefix);
    EXPECT_EQ(field.caret(), 1);
    EXPECT_TRUE(events.empty());
    EXPECT_TRUE(field.Value().IsNull());
    EXPECT_EQ(field.text(), prefix);  // reading a prefix leaves it in place
  }
}

TEST_F(FieldTest, RejectedTextGoesBackToLastCompleteTextAndCaret) {
  EditField field("0", FieldMode::Numeric);
  Watch(field);
  field.UserEdit("12", 1);   // complete: remembered with caret 1
  field.UserEdit("12e", 3);  // a prefix does not replace the remembered text
  events.clear();
  for (const char* rejected : {"1,2,", "12e5 ", "12.3.", "x"}) {
    SCOPED_TRACE(rejected);
    field.UserEdit(rejected, 3);
    EXPECT_EQ(field.text(), "12");
    EXPECT_EQ(field.caret(), 1);
    EXPECT_TRUE(events.empty());
  }
}

// A number too large for a double is written as one but reads as none: the field refuses it
// as it refuses any text that is no number, so no figure (a caption, a result, a file) ever
// shows an infinity.
TEST_F(FieldTest, NumberTooLargeForADoubleIsUndone) {
  const std::string digits309 = "1" + std::string(309, '0');
  for (const std::string& tooLarge :
       {std::string("1e400"), std::string("-1e400"), std::string("1E99999"), std::string("1 e 999"),
        std::string("1,5e999"), digits309, "-" + digits309 + ".5"}) {
    SCOPED_TRACE(tooLarge);
    EditField field("0", FieldMode::Numeric);
    Watch(field);
    field.UserEdit("1e30", 4);
    events.clear();
    field.UserEdit(tooLarge, 2);
    EXPECT_EQ(field.text(), "1e30");
    EXPECT_EQ(field.caret(), 4);
    EXPECT_TRUE(events.empty());
    EXPECT_FALSE(IsFieldNumber(LowerAscii(tooLarge)));
    EXPECT_EQ(field.Value().real, 1e30);
  }
  // In a field whose empty text means "none" and that never held a number, it stays empty.
  EditField permitted("", FieldMode::Numeric);
  permitted.KeepEmpty();
  permitted.UserEdit("1e999", 5);
  EXPECT_EQ(permitted.text(), "");
  EXPECT_TRUE(permitted.Value().IsNull());
}

// A comma where a decimal point could stand is the point; anywhere else it is undone.
TEST_F(FieldTest, DecimalCommaReadsAsThePointWhereAPointCouldStand) {
  struct Case {
    const char* typed;
    const char* shown;
    std::size_t events;
  };
  const Case cases[] = {
      {"0,25", "0.25", 1},    // typed or pasted whole
      {"15,", "15.", 1},      // the comma just typed after the digits
      {",5", ".5", 1},        //
      {"-,", "-.", 0},        // a prefix, kept
      {"1,5e3", "1.5e3", 1},  //
      {"1,5,", "15", 0},      // two points are no number: undone
      {"1.5,", "15", 0},      //
      {"1e,5", "15", 0},      // no point in an exponent
      {",", ".", 0},          //
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    EditField field("1", FieldMode::Numeric);
    field.UserEdit("15", 2);
    Watch(field);
    events.clear();
    field.UserEdit(c.typed, 2);
    EXPECT_EQ(field.text(), c.shown);
    EXPECT_EQ(events.size(), c.events);
  }
  EXPECT_EQ(WithDecimalPoint("0,687"), "0.687");
  EXPECT_EQ(WithDecimalPoint("1,2,3"), "1,2,3");
}

TEST_F(FieldTest, EmptiedFieldShowsZeroWithoutEvent) {
  EditField field("25", FieldMode::Numeric);
  Watch(field);
  field.UserEdit("", 0);
  EXPECT_EQ(field.text(), "0");
  EXPECT_EQ(field.caret(), 1);
  EXPECT_TRUE(events.empty());
  // "0" is now the last complete text.
  field.UserEdit("0x", 2);
  EXPECT_EQ(field.text(), "0");
  const TData value = field.Value();
  EXPECT_EQ(value.kind, Kind::Real);
  EXPECT_EQ(value.real, 0.0);
  EXPECT_TRUE(events.empty());
}

TEST_F(FieldTest, FieldBuiltEmptyShowsZeroOnReadAndOnUndo) {
  EditField readField("", FieldMode::Numeric);
  Watch(readField);
  const TData value = readField.Value();
  EXPECT_EQ(value.kind, Kind::Real);
  EXPECT_EQ(value.real, 0.0);
  EXPECT_EQ(readField.text(), "0");

  EditField typedField("", FieldMode::Numeric);
  Watch(typedField);
  typedField.UserEdit("x", 1);  // undone to the empty initial text, which shows "0"
  EXPECT_EQ(typedField.text(), "0");
  EXPECT_EQ(typedField.caret(), 1);
  EXPECT_TRUE(events.empty());
}

// A field whose empty text means "none" (the permitted error: empty, no verdict): emptied it
// stays empty and reads NULL; an undone change goes back to the empty text.
TEST_F(FieldTest, FieldKeepingEmptyStaysEmptyAndReadsNull) {
  struct Case {
    const char* built;
    std::vector<std::string> typed;  // each typed over the whole text
    std::string shown;
    Kind read;
    std::vector<Kind> fired;
  };
  const Case cases[] = {
      {"2.5", {""}, "", Kind::Null, {Kind::Null}},
      {"", {}, "", Kind::Null, {}},
      {"", {"x"}, "", Kind::Null, {}},
      {"", {"-"}, "-", Kind::Null, {}},
      {"2.5", {"", "3"}, "3", Kind::Real, {Kind::Null, Kind::Real}},
      {"2.5", {"2.5x"}, "2.5", Kind::Real, {}},
      {"2.5", {"-", "-x"}, "2.5", Kind::Real, {}},
      {"2.5", {"", "x"}, "", Kind::Null, {Kind::Null}},
      {"", {"-", "-x"}, "", Kind::Null, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string("built '") + c.built + "', typed " + std::to_string(c.typed.size()));
    events.clear();
    EditField field(c.built, FieldMode::Numeric);
    field.KeepEmpty();
    Watch(field);
    for (const std::string& text : c.typed) field.UserEdit(text, static_cast<int>(text.size()));
    EXPECT_EQ(field.Value().kind, c.read);
    EXPECT_EQ(field.text(), c.shown);
    std::vector<Kind> fired;
    for (const TData& value : events) fired.push_back(value.kind);
    EXPECT_EQ(fired, c.fired);
  }
}

TEST_F(FieldTest, CreationTextFiresNothing) {
  EditField field("101.325", FieldMode::Numeric);
  Watch(field);
  EXPECT_EQ(field.text(), "101.325");
  EXPECT_EQ(field.caret(), 0);
  EXPECT_TRUE(events.empty());
  EXPECT_EQ(field.Value().real, TextToReal("101.325"));
  EXPECT_TRUE(events.empty());
  // The creation text is the last complete text until another one is accepted.
  field.UserEdit("101.325,", 8);
  EXPECT_EQ(field.text(), "101.325");
  EXPECT_EQ(field.caret(), 0);
}

TEST_F(FieldTest, SetTextShowsIncomingValueAndKeepsCaret) {
  EditField field("12345", FieldMode::Numeric);
  Watch(field);
  field.UserEdit("12345", 3);
  events.clear();
  field.SetText(TData::Real(TextToReal("0.21")));
  EXPECT_EQ(field.text(), "0.21");
  EXPECT_EQ(field.caret(), 3);
  ASSERT_EQ(events.size(), 1u);
  EXPECT_EQ(events[0].real, TextToReal("0.21"));

  field.SetText(TData::Real(TextToReal("0.21")));  // the same text fires again
  EXPECT_EQ(events.size(), 2u);

  field.SetText(TData::Int(7));
  EXPECT_EQ(field.text(), "7");
  EXPECT_EQ(field.caret(), 1);  // kept where it was, within the shorter text
  EXPECT_EQ(events.size(), 3u);

  field.SetText(TData::Str("abc"));  // not a number: undone, no event
  EXPECT_EQ(field.text(), "7");
  EXPECT_EQ(events.size(), 3u);

  field.SetText(TData::Null());  // empty text: "0", no event
  EXPECT_EQ(field.text(), "0");
  EXPECT_EQ(events.size(), 3u);
}

TEST_F(FieldTest, SetTextReadsConnectedTextInput) {
  EditField field("0", FieldMode::Numeric);
  Watch(field);
  TData published = TData::Str("4.75");
  field.textInput.Connect([&](TData& out) { out = published; });
  field.SetText(TData::Real(1.0));
  EXPECT_EQ(field.text(), "4.75");
  ASSERT_EQ(events.size(), 1u);
  EXPECT_EQ(events[0].real, 4.75);

  published = TData::Break();  // no value there: the incoming value is shown
  field.SetText(TData::Real(2.5));
  EXPECT_EQ(field.text(), "2.5");
  EXPECT_EQ(events.size(), 2u);
}

TEST_F(FieldTest, TextModeAcceptsAnyTextAndAlwaysFires) {
  EditField field("start", FieldMode::Text);
  Watch(field);
  EXPECT_EQ(field.Value().text, "start");
  EXPECT_TRUE(events.empty());
  for (const std::string text : {"1,2", "", "abc", "abc", "\xd0\x94"}) {
    SCOPED_TRACE("text '" + text + "'");
    events.clear();
    field.UserEdit(text, 0);
    EXPECT_EQ(field.text(), text);
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].kind, Kind::String);
    EXPECT_EQ(events[0].text, text);
    const TData value = field.Value();
    EXPECT_EQ(value.kind, Kind::String);
    EXPECT_EQ(value.text, text);
  }
  events.clear();
  field.SetText(TData::Real(0.5));
  field.SetText(TData::Real(0.5));
  EXPECT_EQ(field.text(), "0.5");
  EXPECT_EQ(events.size(), 2u);
}

TEST(DisplayLabel, SetTextShowsTheIncomingValue) {
  Label label("caption");
  int redraws = 0;
  label.onDisplayChanged = [&] { ++redraws; };
  EXPECT_EQ(label.caption(), "caption");

  struct Case {
    TData value;
    std::string expected;
  };
  const Case cases[] = {
      {TData::Real(1.0 / 3.0), "0." + std::string(15, '3')},
      {TData::Real(-2.5), "-2.5"},
      {TData::Int(-4), "-4"},
      {TData::Str("1,2 abc"), "1,2 abc"},
      {TData::Null(), ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.expected);
    TData incoming = c.value;
    label.SetText(incoming);
    EXPECT_EQ(label.caption(), c.expected);
  }
  EXPECT_EQ(redraws, 5);
}

TEST(DisplayLabel, SetTextReadsConnectedTextInput) {
  Label label("");
  label.textInput.Connect([](TData& out) { out = TData::Real(100.0); });
  label.SetText(TData::Str("ignored"));
  EXPECT_EQ(label.caption(), "100");
}

}  // namespace
}  // namespace gascalc
