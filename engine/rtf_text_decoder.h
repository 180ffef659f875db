#pragma once
// Turns the bytes of RTF text into characters, in whatever code page the current font or
// the document names: the one place a text byte becomes a character, whether it was
// written raw or as \'hh, in a run of the body or in a font's name.

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

namespace testron {

// What each byte of a page means, worked out once, the first time the page is read: a
// document names a few pages and reads millions of bytes in them.
struct PageMeaning {
    int codePage = 0;
    // The character of each byte that is no lead byte. A control character other than
    // the tab is stored as U+0000, itself a control character: a break comes from
    // control words only, so such a byte is never text.
    std::array<char32_t, 256> characters{};
    // Bytes that open a two-byte character (the East Asian pages only).
    std::array<bool, 256> leads{};
};

// The meanings of the pages met so far, shared by every decoder of one document.
class PageMeanings {
  public:
    const PageMeaning& Of(int codePage);

  private:
    std::vector<PageMeaning> pages_;
};

class RtfTextDecoder {
  public:
    explicit RtfTextDecoder(PageMeanings& pages) : pages_(pages) {}

    // Calls out(c) with the character of each byte of `bytes` read in `codePage`, in
    // order, leaving out control characters other than the tab. A lead byte waits for
    // the byte after it, in this call or the next.
    template <class Out>
    void Decode(std::string_view bytes, int codePage, Out&& out);

    // Whether a lead byte was left without its trail byte (which is then dropped).
    bool DropLead() {
        const bool had = lead_.has_value();
        lead_.reset();
        return had;
    }

  private:
    static bool IsText(char32_t c) { return c >= 0x20 || c == 0x0009; }
    char32_t JoinLead(unsigned char trail);

    PageMeanings& pages_;
    std::optional<unsigned char> lead_;
    int leadPage_ = 0;  // the page the lead byte was read in
};

template <class Out>
void RtfTextDecoder::Decode(std::string_view bytes, int codePage, Out&& out) {
    const PageMeaning& page = pages_.Of(codePage);
    std::size_t i = 0;
    if (lead_ && !bytes.empty()) {
        const char32_t c = JoinLead(static_cast<unsigned char>(bytes[i++]));
        if (IsText(c)) out(c);
    }
    for (; i < bytes.size(); ++i) {
        const auto byte = static_cast<unsigned char>(bytes[i]);
        if (page.leads[byte]) {
            lead_ = byte;
            leadPage_ = codePage;
            if (++i == bytes.size()) return;
            const char32_t c = JoinLead(static_cast<unsigned char>(bytes[i]));
            if (IsText(c)) out(c);
            continue;
        }
        const char32_t c = page.characters[byte];
        if (c != 0) out(c);
    }
}

}  // namespace testron
