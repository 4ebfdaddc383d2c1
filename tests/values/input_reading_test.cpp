// Reading a data input with a default: connected input, set default, incoming value.
#include <gtest/gtest.h>

#include <string>

#include "values/conversions.h"
#include "values/link.h"

namespace gascalc {
namespace {

// A data input whose source answers `answer` and counts how often it was pulled.
struct AnsweringInput {
  // Each pull copies answer into the pulled value and counts the pull. The optional gate goes to
  // Connect, so a DispatchSwitch that is off keeps pulls from reaching the source.
  explicit AnsweringInput(TData value, const DispatchSwitch* gate = nullptr)
      : answer(std::move(value)) {
    input.Connect(
        [this](TData& out) {
          ++pulls;
          out = answer;
        },
        gate);
  }
  TData answer;
  int pulls = 0;
  DataInput input;
};

// TData::Chain appends at the end of first's chain, so nested calls keep their order.
// Chain(Chain(2.5, 0.21), 7) reads as 2.5, then 0.21, then 7.
TData Chain(TData first, TData second) {
  first.Chain(std::move(second));
  return first;
}

TEST(InputReading, SetDefaultWinsOverIncomingValue) {
  const DataInput unconnected;
  TData incoming = TData::Real(5.0);
  // Any nonzero default counts as set, so an unconnected reader returns it and leaves incoming
  // untouched.
  EXPECT_EQ(InputAsReal(incoming, unconnected, 2.5), 2.5);
  EXPECT_EQ(InputAsInteger(incoming, unconnected, 3), 3);
  EXPECT_EQ(InputAsText(incoming, unconnected, "x"), "x");
  const TData value = InputAsValue(incoming, unconnected, TData::Int(4));
  EXPECT_EQ(value.kind, Kind::Integer);
  EXPECT_EQ(value.integer, 4);
  // A default that was used leaves the incoming value as it was.
  EXPECT_EQ(incoming.kind, Kind::Real);
  EXPECT_EQ(incoming.real, 5.0);
}

TEST(InputReading, ZeroDefaultTakesChainedIncomingValuesInTurn) {
  const DataInput unconnected;
  TData incoming = Chain(TData::Real(1.5), TData::Str("2.5"));
  // A default of 0.0 counts as unset, so each read converts the head of incoming and advances it
  // to its next link. The String "2.5" is read as 2.5.
  EXPECT_EQ(InputAsReal(incoming, unconnected, 0.0), 1.5);
  EXPECT_EQ(InputAsReal(incoming, unconnected, 0.0), 2.5);
  // The chain is used up: the incoming value is NULL and the default answers.
  EXPECT_TRUE(incoming.IsNull());
  EXPECT_EQ(InputAsReal(incoming, unconnected, 0.0), 0.0);
}

TEST(InputReading, EachReaderConvertsTheIncomingValue) {
  const DataInput unconnected;
  TData incoming = Chain(Chain(TData::Real(2.5), TData::Real(0.21)), TData::Int(7));
  // 2.5 rounds half to even to 2. The Real 0.21 is written with fifteen significant digits, and
  // its trailing zeros are cut to give "0.21".
  EXPECT_EQ(InputAsInteger(incoming, unconnected, 0), 2);  // ties to even
  EXPECT_EQ(InputAsText(incoming, unconnected, ""), "0.21");
  const TData value = InputAsValue(incoming, unconnected);
  EXPECT_EQ(value.kind, Kind::Integer);
  EXPECT_EQ(value.integer, 7);
  EXPECT_TRUE(incoming.IsNull());
}

TEST(InputReading, IncomingValueIsTakenWithoutItsChain) {
  const DataInput unconnected;
  TData incoming = Chain(TData::Real(1.0), TData::Real(2.0));
  // A NULL fallback counts as unset. Single gives the head without its chain, while incoming moves
  // on to 2.0.
  const TData value = InputAsValue(incoming, unconnected, TData::Null());
  EXPECT_EQ(value.kind, Kind::Real);
  EXPECT_EQ(value.real, 1.0);
  EXPECT_EQ(value.next, nullptr);
  EXPECT_EQ(incoming.real, 2.0);
}

TEST(InputReading, NullIncomingValueGivesTheDefault) {
  const DataInput unconnected;
  TData incoming;
  EXPECT_EQ(InputAsReal(incoming, unconnected, 0.0), 0.0);
  EXPECT_EQ(InputAsText(incoming, unconnected, ""), "");
  EXPECT_TRUE(InputAsValue(incoming, unconnected).IsNull());
}

TEST(InputReading, ConnectedInputWinsOverDefaultAndIncomingValue) {
  AnsweringInput source(Chain(TData::Str("0.21"), TData::Real(9.0)));
  TData incoming = TData::Real(5.0);
  // Each read pulls the source's whole chain and converts only its head, the String "0.21".
  // TextToInteger stops at the point, so the integer read gives 0.
  EXPECT_EQ(InputAsReal(incoming, source.input, 2.5), TextToReal("0.21"));
  EXPECT_EQ(InputAsText(incoming, source.input, "x"), "0.21");
  EXPECT_EQ(InputAsInteger(incoming, source.input, 3), 0);
  const TData value = InputAsValue(incoming, source.input, TData::Int(4));
  EXPECT_EQ(value.kind, Kind::String);
  EXPECT_EQ(value.next, nullptr);
  // One pull per read, and no default or incoming value is used.
  EXPECT_EQ(source.pulls, 4);
  EXPECT_EQ(incoming.real, 5.0);  // not consumed
}

TEST(InputReading, ConnectedInputAnsweringBreakFallsBack) {
  AnsweringInput source(TData::Break());
  TData incoming = Chain(TData::Real(1.0), TData::Real(2.0));
  // Each read pulls first, gets Break and falls back. The nonzero default 2.5 is returned without
  // consuming anything. The zero default then takes 1.0, and the empty text default takes 2.0,
  // shown as "2".
  EXPECT_EQ(InputAsReal(incoming, source.input, 2.5), 2.5);
  EXPECT_EQ(InputAsReal(incoming, source.input, 0.0), 1.0);
  EXPECT_EQ(InputAsText(incoming, source.input, ""), "2");
  EXPECT_TRUE(incoming.IsNull());
  EXPECT_TRUE(InputAsValue(incoming, source.input).IsNull());
  EXPECT_EQ(source.pulls, 4);
}

// While dispatch is off a pull does nothing: the NULL preset comes back, is not Break, and
// is converted like any pulled value.
TEST(InputReading, GatedInputWithDispatchOffGivesTheNullPreset) {
  DispatchSwitch dispatch;  // off
  AnsweringInput source(TData::Real(9.0), &dispatch);
  TData incoming = TData::Real(5.0);
  // The gated pull returns the NULL preset, which is not Break, so it is converted to 0.0, 0, ""
  // or NULL. The defaults and the incoming value are ignored.
  EXPECT_EQ(InputAsReal(incoming, source.input, 2.5), 0.0);
  EXPECT_EQ(InputAsInteger(incoming, source.input, 3), 0);
  EXPECT_EQ(InputAsText(incoming, source.input, "x"), "");
  EXPECT_TRUE(InputAsValue(incoming, source.input, TData::Int(4)).IsNull());
  EXPECT_EQ(source.pulls, 0);
  EXPECT_EQ(incoming.real, 5.0);

  // With the gate open the pull reaches the source and returns its 9.0.
  dispatch.on = true;
  EXPECT_EQ(InputAsReal(incoming, source.input, 2.5), 9.0);
  EXPECT_EQ(source.pulls, 1);
}

TEST(Links, EventOutputFiresOnlyThroughAnOpenGate) {
  DispatchSwitch dispatch;
  EventOutput output;
  int fired = 0;
  // Each delivery adds the fired integer 1, so fired counts how many values got through the gate.
  output.Connect([&](TData& value) { fired += value.integer; }, &dispatch);
  output.Fire(TData::Int(1));
  EXPECT_EQ(fired, 0);
  dispatch.on = true;
  output.Fire(TData::Int(1));
  EXPECT_EQ(fired, 1);
  EventOutput unconnected;
  unconnected.Fire(TData::Int(1));  // does nothing
  EXPECT_FALSE(unconnected.connected());
}

}  // namespace
}  // namespace gascalc
