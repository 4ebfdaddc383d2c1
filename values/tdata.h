// TData: the one value record carried by every link of the schema, with its kinds and the
// optional chained next value of a multi-value datum.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace gascalc {

// Kind numbers follow the element pack's kind-name table, 0 to 22 in order.
enum class Kind : std::uint8_t {
  Null = 0,
  Integer = 1,
  String = 2,
  Data = 3,
  Combo = 4,
  StrList = 5,
  Icon = 6,
  Real = 7,
  Color = 8,
  Script = 9,
  Stream = 10,
  Bitmap = 11,
  Wave = 12,
  Array = 13,
  ComboEx = 14,
  Font = 15,
  Matrix = 16,
  Jpeg = 17,
  Menu = 18,
  Code = 19,
  Object = 20,
  Type = 21,
  Break = 22,
};

inline constexpr int kKindCount = 23;

// The kind's name from the kind-name table ("NULL", "Integer", ... "Break"); "" out of range.
std::string_view KindName(Kind kind);

struct TData;

// An indexable source delivered by a value of kind Array or Matrix. Only the formula
// element reads such sources; each answers one element per request.
class IndexedSource {
 public:
  virtual ~IndexedSource() = default;
  // Array access: element `index`; false reports a failure.
  virtual bool ArrayElement(double index, TData& out) const = 0;
  // Matrix access: element (row, column); a NULL answer is a failure.
  virtual TData MatrixElement(std::int64_t row, std::int64_t column) const = 0;
};

struct TData {
  Kind kind = Kind::Null;
  std::int32_t integer = 0;
  std::string text;  // UTF-8 inside the program
  double real = 0.0;
  std::shared_ptr<const IndexedSource> source;  // for Array and Matrix
  std::shared_ptr<TData> next;                  // chained following value, or none

  static TData Null() { return TData{}; }
  static TData Break() {
    TData d;
    d.kind = Kind::Break;
    return d;
  }
  static TData Int(std::int32_t value) {
    TData d;
    d.kind = Kind::Integer;
    d.integer = value;
    return d;
  }
  static TData Str(std::string value) {
    TData d;
    d.kind = Kind::String;
    d.text = std::move(value);
    return d;
  }
  static TData Real(double value) {
    TData d;
    d.kind = Kind::Real;
    d.real = value;
    return d;
  }

  // Makes this record a Real (or NULL, see Reset) in place, releasing only what it holds:
  // cheaper than assigning a new record where a record is filled again and again.
  [[gnu::always_inline]] void SetReal(double value) {
    Reset();
    kind = Kind::Real;
    real = value;
  }
  [[gnu::always_inline]] void Reset() {
    kind = Kind::Null;
    integer = 0;
    real = 0.0;
    if (!text.empty()) text.clear();
    if (source) source.reset();
    if (next) next.reset();
  }

  bool IsNull() const { return kind == Kind::Null; }
  bool IsBreak() const { return kind == Kind::Break; }

  // A copy of this value without its next reference.
  TData Single() const {
    TData d = *this;
    d.next.reset();
    return d;
  }
  // Appends `value` at the end of this value's chain.
  void Chain(TData value);
};

}  // namespace gascalc
