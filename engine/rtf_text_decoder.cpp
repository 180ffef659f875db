/*
 * Builds a page's byte table on its first request and joins a two-byte character whose lead byte
 * may have arrived in an earlier call.
 */
#include "rtf_text_decoder.h"

#include "codepage.h"

namespace testron {

const PageMeaning& PageMeanings::Of(int codePage) {
    for (const PageMeaning& page : pages_)
        if (page.codePage == codePage) return page;
    PageMeaning& page = pages_.emplace_back();
    page.codePage = codePage;
    for (unsigned b = 0; b < 256; ++b) {
        const auto byte = static_cast<unsigned char>(b);
        page.leads[b] = IsLeadByte(codePage, byte);
        const char32_t c = page.leads[b] ? 0 : DecodeByte(codePage, byte);
        page.characters[b] = c < 0x20 && c != 0x0009 ? 0 : c;
    }
    return page;
}

// Expects a held lead; its own page decodes the pair, whatever page is current now.
char32_t RtfTextDecoder::JoinLead(unsigned char trail) {
    const unsigned char lead = *lead_;
    lead_.reset();
    return DecodeBytePair(leadPage_, lead, trail);
}

}  // namespace testron
