#pragma once
// Reading a whole file, read-only, with the program's own failures.

#include <string>

namespace testron {

// The bytes of the regular file `name`. Throws EFOpenError ("Cannot open file <name>",
// the name exactly as given) when it cannot be opened or is not a regular file (a
// directory, a FIFO, a device), EOutOfResources ("Failed to Load Stream") when reading fails.
std::string ReadWholeFile(const std::string& name);

}  // namespace testron
