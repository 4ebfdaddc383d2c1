// Named value cells shared by name, their write and read, and initial texts.
#include "values/named_values.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace gascalc {
namespace {

TEST(NamedValueTable, FoldsAsciiLettersOnly) {
  struct Case {
    const char* first;
    const char* second;
    bool sameCell;
  };
  const Case cases[] = {
      {"Xy", "xy", true},
      {"XY", "xY", true},
      {"Давление", "давление", false},  // Cyrillic letters keep their case
      {"давление", "давление", true},
      {"a", "a ", false},  // trailing blanks are part of the name
      {" a", "a", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.first) + " / " + c.second);
    NamedValueTable table;
    NamedValue first(table, c.first);
    NamedValue second(table, c.second);
    first.Write(TData::Real(1.5));
    EXPECT_EQ(second.Value().kind, c.sameCell ? Kind::Real : Kind::Null);
    EXPECT_EQ(table.size(), c.sameCell ? 1u : 2u);
    EXPECT_NE(table.Find(c.second), nullptr);
  }
}

TEST(NamedValueTable, CellIsCreatedOnFirstUseHoldingNull) {
  NamedValueTable table;
  EXPECT_EQ(table.Find("Name"), nullptr);
  NamedValue reader(table, "Name");
  EXPECT_TRUE(reader.Value().IsNull());
  ASSERT_NE(table.Find("NAME"), nullptr);
  EXPECT_TRUE(table.Find("name")->IsNull());
}

TEST(NamedValue, WriteStoresSingleValueThenFiresWithIncomingValue) {
  NamedValueTable table;
  NamedValue writer(table, "result A");
  NamedValue reader(table, "Result a");
  std::vector<TData> written;
  std::vector<TData> cellWhenFired;  // by then the cell already holds the new value
  writer.written.Connect([&](TData& value) {
    written.push_back(value);
    cellWhenFired.push_back(reader.Value());
  });
  TData incoming = TData::Real(2.0);
  incoming.Chain(TData::Real(3.0));
  writer.Write(incoming);

  const TData stored = reader.Value();
  EXPECT_EQ(stored.kind, Kind::Real);
  EXPECT_EQ(stored.real, 2.0);
  EXPECT_EQ(stored.next, nullptr);
  EXPECT_EQ(table.Find("result a")->next, nullptr);
  ASSERT_EQ(written.size(), 1u);
  EXPECT_EQ(cellWhenFired[0].real, 2.0);
  ASSERT_NE(written[0].next, nullptr);
  EXPECT_EQ(written[0].next->real, 3.0);

  writer.Write(TData::Str("7"));  // a later write replaces the value and its kind
  EXPECT_EQ(reader.Value().kind, Kind::String);
  EXPECT_EQ(reader.Value().text, "7");
  ASSERT_EQ(written.size(), 2u);
  EXPECT_EQ(cellWhenFired[1].text, "7");
}

TEST(NamedValue, InitialTextIsStoredAsStringWithoutEvent) {
  NamedValueTable table;
  NamedValue first(table, "Давление ", std::string("0.5"));
  int fired = 0;
  first.written.Connect([&](TData&) { ++fired; });
  EXPECT_EQ(first.Value().kind, Kind::String);
  EXPECT_EQ(first.Value().text, "0.5");

  first.Write(TData::Real(9.0));
  NamedValue plain(table, "Давление ");  // no initial text: the cell is left as it is
  EXPECT_EQ(plain.Value().real, 9.0);
  NamedValue again(table, "Давление ", std::string("1"));  // stores its text again
  EXPECT_EQ(first.Value().kind, Kind::String);
  EXPECT_EQ(first.Value().text, "1");
  EXPECT_EQ(fired, 1);  // only the write fired
}

}  // namespace
}  // namespace gascalc
