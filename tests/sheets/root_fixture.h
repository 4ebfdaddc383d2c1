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

// The message of one Calculate: its first two lines (the first failure as the formula element
// words it) and the positions of all its failures, the first included, in order.
inline std::string FirstFailure(const std::string& message) {
  const std::size_t second = message.find("\r\n");
  return message.substr(0, message.find("\r\n", second == std::string::npos ? 0 : second + 2));
}
inline std::vector<int> FailurePositions(const std::string& message) {
  std::vector<int> positions;
  const std::string first = FirstFailure(message);
  positions.push_back(std::stoi(first.substr(first.rfind(' ') + 1)));
  const std::string later = "(ошибка в позиции ";
  for (std::size_t at = message.find(later); at != std::string::npos;
       at = message.find(later, at + 1)) {
    positions.push_back(std::stoi(message.substr(at + later.size())));
  }
  return positions;
}
// Its third line: where the first failure stands and what it read.
inline std::string FailureContext(const std::string& message) {
  const std::size_t second = message.find("\r\n");
  const std::size_t third = message.find("\r\n", second + 2);
  if (third == std::string::npos) return {};
  return message.substr(third + 2, message.find("\r\n", third + 2) - third - 2);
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
