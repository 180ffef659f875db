// The RTF reader on any bytes: a document whenever the signature is there, made only of
// what the layout can take, never more characters and paragraphs than bytes read, and
// the same document whether the bytes are held whole or read in pieces, as a file is.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "fuzz_checks.h"
#include "pieces_of.h"
#include "rtf_reader.h"

namespace {

bool SameDocument(const testron::Document& a, const testron::Document& b) {
    if (a.paragraphs.size() != b.paragraphs.size()) return false;
    for (std::size_t p = 0; p < a.paragraphs.size(); ++p) {
        const auto& runsA = a.paragraphs[p].runs;
        const auto& runsB = b.paragraphs[p].runs;
        if (runsA.size() != runsB.size()) return false;
        for (std::size_t r = 0; r < runsA.size(); ++r)
            if (runsA[r].text != runsB[r].text || !(runsA[r].font == runsB[r].font)) return false;
    }
    return true;
}

}  // namespace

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

    const std::size_t piece = 1 + size % 7;
    test_support::PiecesOf rest(bytes.substr(5), piece);
    DocumentCollector collector;
    fuzz::Require(ReadRtf(bytes.substr(0, 5), rest, collector), "RTF in pieces as well");
    fuzz::Require(SameDocument(collector.Take(), *document), "the same document in pieces");
    return 0;
}
