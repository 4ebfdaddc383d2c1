// Reading the bytes of an input set from a file or a descriptor, within the limits of an
// input set: a set is a few kilobytes of text, so anything over 1 MiB or with a line over
// 4 KiB is refused as soon as the limit is passed, without reading the rest (an endless
// source such as /dev/zero ends there too).
#pragma once

#include <cstddef>
#include <string>

namespace gascalc {

inline constexpr std::size_t kMaxInputSetBytes = 1024 * 1024;
inline constexpr std::size_t kMaxInputLineBytes = 4096;

struct InputRead {
  bool ok = false;
  std::string text;
  std::string problem;  // why it was refused: the system's reason or the limit passed
};

// Reads an open descriptor to its end (standard input is descriptor 0).
InputRead ReadInputDescriptor(int descriptor);
// Opens, reads and closes a file.
InputRead ReadInputFile(const std::string& path);

}  // namespace gascalc
