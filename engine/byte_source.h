#pragma once
// Where a reader takes bytes from when it reads a piece at a time instead of holding
// the whole input: a file being read, in the program.

#include <cstddef>

namespace testron {

class ByteSource {
  public:
    virtual ~ByteSource() = default;
    // Writes up to `size` bytes to `into` and returns how many; 0 only at the end.
    virtual std::size_t Read(char* into, std::size_t size) = 0;
};

}  // namespace testron
