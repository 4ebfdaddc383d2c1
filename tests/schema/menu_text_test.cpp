// The menu text: one item per line, "(" and ")" bracket a submenu, depth-first numbering.
#include "schema/menu_text.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace gascalc {
namespace {

// An item tree written flat: text, index and nesting depth, in text order.
struct FlatItem {
  std::string text;
  int index;
  int depth;
  friend bool operator==(const FlatItem&, const FlatItem&) = default;
};

// This is a pre-order walk: each item is emitted before its submenu, and the submenu goes one
// depth deeper. The flat list therefore follows text order, so whole trees compare as one vector.
void Flatten(const std::vector<MenuItem>& items, int depth, std::vector<FlatItem>& out) {
  for (const MenuItem& item : items) {
    out.push_back({item.text, item.index, depth});
    Flatten(item.submenu, depth + 1, out);
  }
}

std::vector<FlatItem> FlatMenu(std::string_view text) {
  std::vector<FlatItem> out;
  Flatten(ParseMenuText(text), 0, out);
  return out;
}

// The lambda at the end of the instantiation turns name into the gtest parameter name, so each
// name must be unique and use only letters, digits and underscores.
struct MenuCase {
  const char* name;
  std::string_view text;
  std::vector<FlatItem> expected;
};

class MenuTextTest : public ::testing::TestWithParam<MenuCase> {};

TEST_P(MenuTextTest, BuildsTheItemTreeWithDepthFirstIndices) {
  EXPECT_EQ(FlatMenu(GetParam().text), GetParam().expected);
}

// Trace of the nested case: A is 0. The first "(" opens a submenu under A, so B is 1 at depth 1.
// The next "(" nests C (2) at depth 2, ")" returns to depth 1 for D (3), and ")" returns to depth
// 0 for E (4). Indices count items across all levels. Only a line that is exactly "(" or ")" acts
// as a bracket, so "( " is an item.
INSTANTIATE_TEST_SUITE_P(
    Texts, MenuTextTest,
    ::testing::Values(
        MenuCase{"main_menu",
                 kMainMenuText,
                 {{"Файл", 0, 0},
                  {"Загрузить", 1, 1},
                  {"Сохранить", 2, 1},
                  {"О программе", 3, 0},
                  {"Лицензионное соглашение", 4, 0},
                  {"График", 5, 0}}},
        MenuCase{"empty_text_has_no_items", "", {}}, MenuCase{"one_item", "A", {{"A", 0, 0}}},
        MenuCase{"bare_line_feeds", "A\n(\nB\n)\nC", {{"A", 0, 0}, {"B", 1, 1}, {"C", 2, 0}}},
        MenuCase{"nested_submenus_number_depth_first",
                 "A\r\n(\r\nB\r\n(\r\nC\r\n)\r\nD\r\n)\r\nE",
                 {{"A", 0, 0}, {"B", 1, 1}, {"C", 2, 2}, {"D", 3, 1}, {"E", 4, 0}}},
        MenuCase{"open_bracket_without_item_is_ignored", "(\r\nA\r\nB", {{"A", 0, 0}, {"B", 1, 0}}},
        MenuCase{
            "close_bracket_without_submenu_is_ignored", "A\r\n)\r\nB", {{"A", 0, 0}, {"B", 1, 0}}},
        MenuCase{"submenu_left_open_ends_with_the_text",
                 "A\r\n(\r\nB\r\nC",
                 {{"A", 0, 0}, {"B", 1, 1}, {"C", 2, 1}}},
        MenuCase{"empty_line_is_an_item", "A\r\n\r\nB", {{"A", 0, 0}, {"", 1, 0}, {"B", 2, 0}}},
        MenuCase{"blanks_belong_to_the_text",
                 " A \r\n( \r\nB",
                 {{" A ", 0, 0}, {"( ", 1, 0}, {"B", 2, 0}}}),
    [](const ::testing::TestParamInfo<MenuCase>& info) { return std::string(info.param.name); });

// Checks the tree shape directly rather than through indices: there are four top items, and only
// the first holds a submenu, which has two items.
TEST(MainMenuText, GivesFileASubmenuAndLeavesAboutAgreementAndPlotWithoutOne) {
  const std::vector<MenuItem> menu = ParseMenuText(kMainMenuText);
  ASSERT_EQ(menu.size(), 4u);
  EXPECT_EQ(menu[0].submenu.size(), 2u);
  EXPECT_TRUE(menu[1].submenu.empty());
  EXPECT_TRUE(menu[2].submenu.empty());
  EXPECT_TRUE(menu[3].submenu.empty());
}

}  // namespace
}  // namespace gascalc
