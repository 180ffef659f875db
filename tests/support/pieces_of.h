#pragma once
// Bytes held in memory, handed out at most `piece` at a time: how tests and fuzz targets
// make piece ends fall inside escapes, words and numbers, as a file's pieces may.

#include <algorithm>
#include <cstddef>
#include <string_view>

#include "byte_source.h"

namespace testron::test_support {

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

}  // namespace testron::test_support
