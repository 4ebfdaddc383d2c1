// Fuzz target for the formula evaluator: a formula text, the values its arguments deliver and
// the element's options. Checks, beyond the absence of crashes and sanitizer reports:
//   - a success fires one finite result and leaves the position at -1;
//   - a failure reports a kind, a position inside the text and the exact message;
//   - no fault flag is left raised after a calculation (unless a source raised it).
//
// Input layout (missing bytes read as 0):
//   byte 0     options: bit 0 degrees, bit 1 Integer result, bit 2 error output connected,
//              bit 3 calculate a second time
//   byte 1     argument count n (mod 10)
//   n times    a source: mode byte (mod 11) and its payload
//                0 Real (8 bytes)   1 String (length byte, text)   2 Integer (4 bytes)
//                3 NULL             4 Break                        5 failed formula (kind byte)
//                6 unconnected      7 Array source                 8 Matrix source
//                9 Real that echoes the preset of %k(x) plus 1
//               10 Real (8 bytes) from a source that leaves fault flags raised
//   the rest   the formula text
#include <cfenv>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "formula/formula_evaluator.h"
#include "values/conversions.h"

namespace {

using gascalc::DataInput;
using gascalc::FormulaError;
using gascalc::FormulaEvaluator;
using gascalc::Kind;
using gascalc::TData;

class Reader {
 public:
  Reader(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}
  std::uint8_t Byte() { return at_ < size_ ? data_[at_++] : 0; }
  template <typename T>
  T Raw() {
    T value{};
    unsigned char bytes[sizeof(T)] = {};
    for (auto& b : bytes) b = Byte();
    std::memcpy(&value, bytes, sizeof(T));
    return value;
  }
  std::string Text(std::size_t length) {
    const std::size_t n = std::min(length, size_ - at_);
    std::string text(reinterpret_cast<const char*>(data_ + at_), n);
    at_ += n;
    return text;
  }
  std::string Rest() { return Text(size_ - at_); }

 private:
  const std::uint8_t* data_;
  std::size_t size_;
  std::size_t at_ = 0;
};

class EchoSource : public gascalc::IndexedSource {
 public:
  bool ArrayElement(double index, TData& out) const override {
    if (!(index >= 0.0) || index > 100.0) return false;
    out = TData::Real(index * 2.0);
    return true;
  }
  TData MatrixElement(std::int64_t row, std::int64_t column) const override {
    if (row < 0 || column < 0 || row > 10 || column > 10) return TData::Null();
    return TData::Int(static_cast<std::int32_t>(row * 10 + column));
  }
};

struct Source {
  int mode = 6;
  TData value;
};

struct Outcome {
  FormulaError kind = FormulaError::None;
  int position = -1;
  int fired = 0;
  std::string message;
};

void Check(bool condition, const char* what) {
  if (!condition) {
    std::fprintf(stderr, "fuzz_formula: %s\n", what);
    std::abort();
  }
}

// Builds one element, calculates once or twice and checks the invariants.
void Run(const std::string& formula, const std::vector<Source>& sources, std::uint8_t options) {
  FormulaEvaluator element(formula, static_cast<int>(sources.size()));
  if (options & 1U) element.SetAngleUnit(gascalc::AngleUnit::Degrees);
  if (options & 2U) element.SetResultKind(gascalc::ResultKind::Integer);
  Outcome outcome;
  gascalc::MessageReporter reporter = [&](const std::string& caption, const std::string& text) {
    Check(caption == gascalc::kFormulaMessageCaption, "caption");
    outcome.message = text;
  };
  element.SetReporter(&reporter);
  if (options & 4U) element.error.Connect([](TData&) {});
  element.result.Connect([&](TData& value) {
    ++outcome.fired;
    if (value.kind == Kind::Real) {
      Check(std::isfinite(value.real), "fired a result that is not finite");
    } else {
      Check(value.kind == Kind::Integer, "fired kind");
    }
  });
  for (std::size_t k = 0; k < sources.size(); ++k) {
    const Source& source = sources[k];
    if (source.mode == 6) continue;
    if (source.mode == 10) {
      element.Argument(static_cast<int>(k + 1)).Connect([&source](TData& out) {
        volatile double zero = 0.0;
        volatile double raised = 1.0 / zero + std::sqrt(-1.0 - zero);  // divide by zero, invalid
        (void)raised;
        out = source.value;
      });
      continue;
    }
    if (source.mode == 9) {
      element.Argument(static_cast<int>(k + 1)).Connect([](TData& out) {
        out = TData::Real(out.kind == Kind::Real ? out.real + 1.0 : 0.5);
      });
      continue;
    }
    element.Argument(static_cast<int>(k + 1)).Connect([&source](TData& out) {
      out = source.value;
    });
  }

  bool raisingSources = false;
  for (const Source& source : sources) raisingSources = raisingSources || source.mode == 10;
  const int rounds = (options & 8U) ? 2 : 1;
  for (int round = 0; round < rounds; ++round) {
    TData incoming = TData::Real(1.5);
    incoming.Chain(TData::Str("2.25"));
    outcome.fired = 0;
    outcome.message.clear();
    element.Calculate(incoming);
    if (!raisingSources) {
      Check(std::fetestexcept(FE_INVALID | FE_DIVBYZERO | FE_OVERFLOW) == 0,
            "fault flag left raised");
    }
    std::feclearexcept(FE_ALL_EXCEPT);
    outcome.kind = element.errorKind();
    outcome.position = element.position();
    if (outcome.kind == FormulaError::None) {
      Check(outcome.fired == 1, "success fires once");
      Check(element.position() == -1, "position after success");
      Check(std::isfinite(element.lastResult()), "last result not finite");
      Check(element.Result().kind != Kind::Null, "result output after success");
    } else {
      Check(outcome.fired == 0, "failure fires no result");
      Check(outcome.position >= 0 && static_cast<std::size_t>(outcome.position) <= formula.size(),
            "position outside the text");
      const TData record = element.Result();
      Check(record.IsNull() && record.text == gascalc::kFailedResultText &&
                record.integer == static_cast<int>(outcome.kind),
            "failure record");
      if (!(options & 4U)) {
        Check(outcome.message == gascalc::FormulaErrorMessage(outcome.kind, outcome.position),
              "message");
      }
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  Reader in(data, size);
  const std::uint8_t options = in.Byte();
  const int count = in.Byte() % 10;
  std::vector<Source> sources(static_cast<std::size_t>(count));
  auto indexed = std::make_shared<EchoSource>();
  for (Source& source : sources) {
    source.mode = in.Byte() % 11;
    switch (source.mode) {
      case 0:
      case 10:
        source.value = TData::Real(in.Raw<double>());
        break;
      case 1:
        source.value = TData::Str(in.Text(in.Byte() % 24));
        break;
      case 2:
        source.value = TData::Int(in.Raw<std::int32_t>());
        break;
      case 3:
        source.value = TData::Null();
        break;
      case 4:
        source.value = TData::Break();
        break;
      case 5:
        source.value.integer = static_cast<std::int8_t>(in.Byte());
        source.value.text = gascalc::kFailedResultText;
        break;
      case 7:
        source.value.kind = Kind::Array;
        source.value.source = indexed;
        break;
      case 8:
        source.value.kind = Kind::Matrix;
        source.value.source = indexed;
        break;
      default:
        break;
    }
  }
  const std::string formula = in.Rest();

  Run(formula, sources, options);
  return 0;
}
