// The RTF reader on any bytes: a document whenever the signature is there, made only of
// what the layout can take, and never more characters and paragraphs than bytes read.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "fuzz_checks.h"
#include "rtf_reader.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace testron;
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const auto document = ReadRtf(bytes);
    fuzz::Require(document.has_value() == bytes.starts_with("{\\rtf"),
                  "RTF exactly when the signature starts the bytes");
    if (!document) return 0;
    const std::size_t characters = fuzz::CheckDocument(*document, fuzz::Reader::Rtf);
    // Every character and every paragraph end is written with at least one byte of its own.
    fuzz::Require(characters + document->paragraphs.size() <= size, "output within the input");
    return 0;
}
