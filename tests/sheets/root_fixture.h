// A started schema root whose formula failures are recorded instead of shown, and the small
// user actions the sheet tests need.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "sheets/names.h"
#include "sheets/schema_root.h"
#include "values/conversions.h"
#include "values/edit_field.h"

namespace gascalc::testing {

struct Message {
  std::string caption;
  std::string text;
};

inline std::string CalculationError(int position) {
  return "Ошибка вычисления в элементе MathParser\r\nОбнаружена в позиции " +
         std::to_string(position);
}

class RootTest : public ::testing::Test {
 protected:
  RootTest() {
    root_.SetReporter([this](const std::string& caption, const std::string& text) {
      messages_.push_back({caption, text});
    });
    root_.Start();
  }

  // The named value as text (empty for NULL), or "<none>" when no sheet declared it.
  std::string Named(Name id) const {
    const TData* cell = const_cast<SchemaRoot&>(root_).names().Find(TextOf(id));
    return cell == nullptr ? "<none>" : ValueToText(*cell);
  }
  const TData& Cell(Name id) { return root_.names().Cell(TextOf(id)); }

  // Selects the whole text and types `text` key by key.
  static void Retype(EditField& field, std::string_view text) {
    for (std::size_t i = 1; i <= text.size(); ++i) {
      field.UserEdit(std::string(text.substr(0, i)), static_cast<int>(i));
    }
  }
  // Pastes `text` over the whole text of the field.
  static void Paste(EditField& field, const std::string& text) {
    field.UserEdit(text, static_cast<int>(text.size()));
  }

  SchemaRoot root_;
  std::vector<Message> messages_;
};

}  // namespace gascalc::testing
