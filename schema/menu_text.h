// The menu bar is declared as one text: an item per line, a line "(" opens a submenu of the
// item before it and a line ")" closes it. Items are numbered from 0 in text order, depth
// first; that number is what choosing the item reports.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace gascalc {

struct MenuItem {
  std::string text;
  int index = 0;
  std::vector<MenuItem> submenu;
};

// Lines end at CR LF (a bare LF is taken as well). A "(" with no item before it on its level
// and a ")" with no submenu open are ignored; a submenu left open ends with the text.
std::vector<MenuItem> ParseMenuText(std::string_view text);

// The main window's menu: "Файл" with "Загрузить" and "Сохранить", "О программе",
// "Лицензионное соглашение", "График".
inline constexpr std::string_view kMainMenuText =
    "Файл\r\n(\r\nЗагрузить\r\nСохранить\r\n)\r\nО программе\r\nЛицензионное "
    "соглашение\r\nГрафик";

}  // namespace gascalc
