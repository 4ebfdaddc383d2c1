// The one table of input keys: every editable field of the four input pages and of the
// conclusion page, and every list (and the method choice), each named by the key an input set
// uses, in the fixed order in which a set is written and a report lists its inputs (page by
// page, the design flow before the meter error).
#pragma once

#include <span>
#include <string_view>

namespace gascalc {

class SchemaRoot;
class EditField;
class ChoiceGroup;

enum class InputPage { Pressure, Temperature, Flow, Conditions, Assessment };

struct FieldKey {
  std::string_view key;
  InputPage page;
  // How the field is named to the user: the label beside it on its page, trimmed (a field
  // sharing its label with another, or captioned by its panel, says which one it is).
  std::string_view caption;
  // The unit its number is in, printed beside it in a report ("" for a plain factor).
  std::string_view unit;
  EditField& (*field)(SchemaRoot&);
  // The permitted error of the conclusion page: empty until typed (empty means no limit; a
  // set leaves it out), and only a number >= 0 is a value of it.
  bool emptyOrNonNegative = false;
};

// A free text that the input set carries for the report (no field of a page shows it).
struct TextKey {
  std::string_view key;
  std::string_view caption;  // its label in the report's title block
  EditField& (*field)(SchemaRoot&);
};
// The longest text of a TextKey, in characters.
inline constexpr std::size_t kMaxReportTextLength = 200;

struct ChoiceKey {
  std::string_view key;
  // The label beside the list in the instrument box; the method choice, which has no label,
  // is named after its box.
  std::string_view caption;
  ChoiceGroup& (*choice)(SchemaRoot&);
};

// The caption of the page's tab.
std::string_view PageCaption(InputPage page);

// The 29 numeric input fields in page order.
std::span<const FieldKey> FieldKeys();
// The four instrument lists and the method choice.
std::span<const ChoiceKey> ChoiceKeys();

// "report.object" and "report.unit".
std::span<const TextKey> TextKeys();

// The entry of `key`, or nullptr.
const FieldKey* FindFieldKey(std::string_view key);
const TextKey* FindTextKey(std::string_view key);
const ChoiceKey* FindChoiceKey(std::string_view key);

// Whether `text`, as typed into the field of `key`, is a value of it (trimmed, a decimal
// comma read as the point): a complete number that reads as a finite one, and for the
// permitted error one >= 0.
bool IsFieldValue(const FieldKey& key, std::string_view text);
// Whether `text` is written as a complete number but reads as no finite one ("1e999").
bool IsInfiniteNumber(std::string_view text);
// The field of `key` holds no value and none is wanted: the permitted error left empty.
bool IsLeftEmpty(const FieldKey& key, std::string_view text);

}  // namespace gascalc
