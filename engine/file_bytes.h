#pragma once
// Reading a whole file, read-only, with the program's own failures.

#include <cstddef>
#include <string>

namespace testron {

// The most bytes read from one file: 256 MiB (268,435,456 bytes), far more than any
// test's text, and a bound on memory for a file that grows while it is read or a
// /proc file without end.
inline constexpr std::size_t MaxFileBytes = std::size_t{256} << 20;

// The bytes of the regular file `name`. Throws EFOpenError ("Cannot open file <name>",
// the name exactly as given) when it cannot be opened or is not a regular file (a
// directory, a FIFO, a device), EOutOfResources ("Failed to Load Stream") when reading
// fails or the file holds more than `maxBytes`.
std::string ReadWholeFile(const std::string& name, std::size_t maxBytes = MaxFileBytes);

}  // namespace testron
