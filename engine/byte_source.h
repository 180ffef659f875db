#pragma once
// Where a reader takes bytes from when it reads a piece at a time instead of holding
// the whole input: a file being read, in the program.

#include <algorithm>
#include <cstddef>
#include <string_view>

namespace testron {

class ByteSource {
  public:
    virtual ~ByteSource() = default;
    // Writes up to `size` bytes to `into` and returns how many; 0 only at the end.
    virtual std::size_t Read(char* into, std::size_t size) = 0;
};

// Bytes held in memory, handed out at most `piece` at a time: how tests and fuzz targets
// make piece ends fall inside escapes, words and numbers, as a file's pieces may.
class PiecesOf final : public ByteSource {
  public:
    PiecesOf(std::string_view bytes, std::size_t piece) : bytes_(bytes), piece_(piece) {}
    std::size_t Read(char* into, std::size_t size) override {
        const std::size_t take = std::min({size, piece_, bytes_.size()});
        bytes_.copy(into, take);
        bytes_.remove_prefix(take);
        return take;
    }

  private:
    std::string_view bytes_;
    std::size_t piece_;
};

}  // namespace testron
