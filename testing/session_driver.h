// Random user sessions on a headless schema root: typing key by key at the caret, pasting,
// deleting, moving the caret, Calculate, tabs, lists, the method choice and the menu, in any
// order, with the steps drawn from a byte stream (a fuzzer's input) or a seeded generator.
// A model of what the user has done runs beside the root, and after every step the driver
// checks:
//   - every numeric input field holds exactly the text and caret the field rule gives for the
//     edits so far: a complete number or a non-empty accepted prefix;
//   - every input mirror holds the value of the last text of its field that fired a change
//     (an emptied field shows "0" without a change, and its mirror receives 0), or its initial
//     text while neither has happened;
//   - the design flow rule has set the meter error and its caption as the typed flow says;
//   - every result field shows a number as RealToText writes it (never "INF" or "NAN"), the
//     channel results equal their named values and the summary rows show those values;
//   - tabs, lists, the method choice and the menu change no text;
//   - a second Calculate with no edit in between changes nothing and reports the same;
//   - a Calculate with every input sensible reports no failure at all.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <random>
#include <string>

namespace gascalc {
class SchemaRoot;
}

namespace gascalc::session {

// ------------------------------------------------------------------------------ step sources

class StepSource {
 public:
  virtual ~StepSource() = default;
  virtual bool exhausted() const = 0;
  virtual std::uint8_t Byte() = 0;
  // A number in [0, bound); 0 for a bound of 0 or 1.
  std::uint32_t Below(std::uint32_t bound) {
    if (bound <= 1) return 0;
    std::uint32_t value = Byte();
    if (bound > 0x100) value = (value << 8) | Byte();
    if (bound > 0x10000) value = (value << 8) | Byte();
    return value % bound;
  }
  bool Chance(std::uint32_t percent) { return Below(100) < percent; }
};

// The bytes of a fuzzer's input; reads 0 once they run out.
class ByteSource : public StepSource {
 public:
  ByteSource(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}
  bool exhausted() const override { return position_ >= size_; }
  std::uint8_t Byte() override { return position_ < size_ ? data_[position_++] : 0; }

 private:
  const std::uint8_t* data_;
  std::size_t size_;
  std::size_t position_ = 0;
};

class SeededSource : public StepSource {
 public:
  explicit SeededSource(std::uint32_t seed) : generator_(seed) {}
  bool exhausted() const override { return false; }
  std::uint8_t Byte() override { return static_cast<std::uint8_t>(generator_() >> 24); }

 private:
  std::mt19937 generator_;
};

// --------------------------------------------------------------------------------- driver

class SessionDriver {
 public:
  struct Options {
    // Only sensible values are typed; before each Calculate any field or mirror that is not
    // sensible is typed over with one that is.
    bool sensibleOnly = false;
    std::size_t traceLength = 40;
  };

  SessionDriver(StepSource& source, Options options);
  explicit SessionDriver(StepSource& source) : SessionDriver(source, Options{}) {}
  ~SessionDriver();
  SessionDriver(const SessionDriver&) = delete;
  SessionDriver& operator=(const SessionDriver&) = delete;

  // Plays one step and checks everything; false once a check failed or the source ran dry.
  bool Step();
  // Plays up to `count` steps; false when a check failed.
  bool Run(std::size_t count);

  const std::string& failure() const;
  // The failure with the steps that led to it.
  std::string Report() const;
  std::size_t steps() const;
  std::size_t calculates() const;
  std::size_t sensibleCalculates() const;
  std::size_t failedCalculates() const;
  SchemaRoot& root();

 private:
  class Session;
  std::unique_ptr<Session> session_;
};

}  // namespace gascalc::session
