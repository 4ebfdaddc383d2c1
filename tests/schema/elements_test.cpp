// The routing elements of the schema: hub, index router, sheet container, constant cell,
// stacking order, and the dispatch switch behind every link.
#include "schema/elements.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "schema/sheet.h"
#include "schema/sheet_container.h"
#include "values/conversions.h"

namespace gascalc {
namespace {

// Output 0's handler, including the nested hub it fires, finishes before output 1 starts, which
// gives the log 0:7, 0.0, 0.1, 1:7. Output 1 still logs 7 after output 0 reassigned its argument,
// and the unconnected output 2 adds nothing.
TEST(Hub, FiresEveryOutputInOrderEachFinishingBeforeTheNext) {
  DispatchSwitch dispatch{true};
  Hub hub(3);
  Hub nested(2);
  std::vector<std::string> log;
  hub.Output(0).Connect(
      [&](TData& v) {
        log.push_back("0:" + ValueToText(v));
        v = TData::Str("changed by 0");  // each output gets its own copy
        nested.Fire(TData::Str("n"));
      },
      &dispatch);
  hub.Output(1).Connect([&](TData& v) { log.push_back("1:" + ValueToText(v)); }, &dispatch);
  // Output 2 stays unconnected.
  nested.Output(0).Connect([&](TData&) { log.push_back("0.0"); }, &dispatch);
  nested.Output(1).Connect([&](TData&) { log.push_back("0.1"); }, &dispatch);
  hub.Fire(TData::Int(7));
  EXPECT_EQ(log, (std::vector<std::string>{"0:7", "0.0", "0.1", "1:7"}));
}

// Only three of the seven values fire an output. Int 2 picks output 2, Real 0.6 picks output 1 (so
// it is rounded, not truncated), and Str "1" picks output 1. Int 3 and -1 lie outside the three
// outputs, and "x" and the null value name no index. Every handler receives a null value, whatever
// value was routed.
TEST(IndexRouter, FiresTheIndexedOutputOnceWithAnEmptyValue) {
  DispatchSwitch dispatch{true};
  IndexRouter router(3);
  std::vector<std::string> log;
  for (int i = 0; i < 3; ++i) {
    router.Output(i).Connect(
        [&log, i](TData& v) { log.push_back(std::to_string(i) + KindName(v.kind).data()); },
        &dispatch);
  }
  for (const TData& value : {TData::Int(2), TData::Int(3), TData::Int(-1), TData::Real(0.6),
                             TData::Str("1"), TData::Str("x"), TData{}}) {
    router.Route(value);
  }
  EXPECT_EQ(log, (std::vector<std::string>{"2NULL", "1NULL", "1NULL"}));
}

// The switch is read on each Fire and Pull, not at Connect. While it is off, no handler runs and
// Pull returns null without calling the source; setting the same switch on enables both links.
TEST(DispatchSwitch, OffMeansNoFiringAndNoPulling) {
  DispatchSwitch dispatch{false};
  int fired = 0;
  EventOutput output;
  output.Connect([&](TData&) { ++fired; }, &dispatch);
  DataInput input;
  input.Connect([](TData& out) { out = TData::Int(5); }, &dispatch);
  output.Fire(TData{});
  EXPECT_EQ(fired, 0);
  EXPECT_TRUE(input.Pull().IsNull());
  dispatch.on = true;
  output.Fire(TData{});
  EXPECT_EQ(fired, 1);
  EXPECT_EQ(input.Pull().integer, 5);
}

TEST(SheetContainer, RoutesNumberedPoints) {
  DispatchSwitch dispatch{true};
  SheetContainer container(dispatch);
  std::string seen;
  container.AttachEventInput(1, [&](TData& v) { seen = ValueToText(v); });
  EventOutput fromOutside;
  fromOutside.Connect(container.EventInput(1), &dispatch);
  fromOutside.Fire(TData::Str("calc"));
  EXPECT_EQ(seen, "calc");
  // Firing a point the sheet did not attach does nothing.
  TData empty;
  container.FireEventInput(0, empty);
  // An unconnected data input yields Break; a connected one pulls.
  EXPECT_TRUE(container.PullDataInput(0).IsBreak());
  container.DataInputAt(0).Connect([](TData& out) { out = TData::Real(2.5); }, &dispatch);
  EXPECT_EQ(container.PullDataInput(0).real, 2.5);
  container.AttachDataOutput(0, [](TData& out) { out = TData::Int(9); });
  TData pulled;
  container.DataOutput(0)(pulled);
  EXPECT_EQ(pulled.integer, 9);
}

TEST(ConstantCell, AlwaysGivesItsText) {
  ConstantCell cell("0.21");
  // Starting from an Int shows that Source replaces the whole value: the result has String kind
  // and the cell's text, and that text converts to the same real as the literal.
  TData out = TData::Int(1);
  cell.Source()(out);
  EXPECT_EQ(out.kind, Kind::String);
  EXPECT_EQ(out.text, "0.21");
  EXPECT_EQ(ValueToReal(out), TextToReal("0.21"));
}

TEST(StackingOrder, RaisingMovesToTheTopAndNotifies) {
  Control a, b, c;
  StackingOrder stack;
  std::vector<Control*> raised;
  stack.onRaised = [&](Control& control) { raised.push_back(&control); };
  stack.Add(a);
  stack.Add(b);
  stack.Add(c);
  stack.Raise(a);
  EXPECT_EQ(stack.order(), (std::vector<Control*>{&b, &c, &a}));
  // Raising the control that is already on top leaves the order unchanged but still calls
  // onRaised, so two notifications are counted. IsAbove compares positions, with later entries
  // higher in the stack.
  stack.Raise(a);
  EXPECT_EQ(stack.order(), (std::vector<Control*>{&b, &c, &a}));
  EXPECT_EQ(raised.size(), 2U);
  EXPECT_TRUE(stack.IsAbove(a, c));
  EXPECT_FALSE(stack.IsAbove(b, c));
}

}  // namespace
}  // namespace gascalc
