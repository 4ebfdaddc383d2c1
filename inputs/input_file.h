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
  std::string problem;           // why it was refused: the system's reason or the limit passed
  std::string problemInRussian;  // the same as the window's messages say it
};

// Reads an open descriptor to its end (standard input is descriptor 0).
InputRead ReadInputDescriptor(int descriptor);
// Opens, reads and closes a file.
InputRead ReadInputFile(const std::string& path);
// The same for a file that must be a regular one (the window's files): it is opened without
// waiting, so that a FIFO, a device or a socket never blocks the caller, and anything but a
// regular file is refused ("not a regular file"; a folder: "Is a directory").
InputRead ReadRegularInputFile(const std::string& path);

// The system's calls behind every reader of input files, alike on each platform. A file is
// opened for reading byte for byte, not inherited by child processes: its descriptor, or -1
// with errno set. A read gives the bytes read, 0 at the end, or -1 with errno set.
int OpenForReading(const std::string& path);
std::ptrdiff_t ReadDescriptor(int descriptor, char* buffer, std::size_t size);
void CloseDescriptor(int descriptor);

}  // namespace gascalc
