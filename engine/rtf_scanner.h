#pragma once
// Splits RTF bytes into tokens: group braces, control words with their parameter,
// control symbols, \'hh bytes and plain text bytes. The scanner knows the format's
// lexical rules only; what a word means is the reader's business.

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>

#include "byte_source.h"

namespace testron {

enum class RtfTokenKind { End, GroupOpen, GroupClose, ControlWord, ControlSymbol, HexByte, Text };

struct RtfToken {
    RtfTokenKind kind = RtfTokenKind::End;
    std::string_view word;  // ControlWord: its letters, at most 33 (valid until the next token)
    bool hasParam = false;  // ControlWord: a number followed the letters
    std::int32_t param = 0;
    unsigned char byte = 0;  // ControlSymbol: the symbol; HexByte, Text: the byte
};

class RtfScanner {
  public:
    // Scans `bytes`, then whatever `more` gives, read a piece at a time into a buffer of
    // its own: a file streamed this way is never held whole.
    explicit RtfScanner(std::string_view bytes, ByteSource* more = nullptr)
        : bytes_(bytes), more_(more) {}

    // The next token; End once the bytes run out, and from then on.
    RtfToken Next();

    // Takes the bytes of text ahead, raw or written \'hh, up to the next brace, control
    // word or symbol, malformed escape, or raw byte below 0x20; raw line ends between them
    // are passed over as Next() does. Calls onRaw(byte) or onHex(byte) for each, and
    // returns whether it took anything. One tight loop for what is most of a document.
    template <class OnRaw, class OnHex>
    bool TakeText(OnRaw&& onRaw, OnHex&& onHex);
    // False when the bytes ahead in the piece in hand surely start no text (a brace, a
    // control word or symbol), so TakeText() would take nothing: one look instead of
    // setting up the text loop after every word. True when it cannot tell.
    bool MayStartText() const {
        if (bytes_.size() - pos_ < 2) return true;
        const char c = bytes_[pos_];
        if (c == '\\') return bytes_[pos_ + 1] == '\'';
        return c != '{' && c != '}';
    }

    // Passes over the rest of a group whose content is not read, up to (not over) the
    // brace that closes it, or the end. Braces inside are counted, escaped braces and
    // \bin data are not; a nested group deeper than `maxDepth` stops the pass before its
    // opening brace. Returns how many groups are open where it stopped; `opened` tells
    // whether it passed an opening brace.
    std::size_t SkipGroupContent(std::size_t maxDepth, bool& opened);

  private:
    // Whether the bytes have run out; takes the next piece first when the piece in hand
    // is used up.
    bool AtEnd() { return pos_ >= bytes_.size() && !Refill(); }
    // Whether `count` bytes lie ahead in the piece in hand, taking more as needed.
    bool Has(std::size_t count) {
        while (bytes_.size() - pos_ < count)
            if (!Refill()) return false;
        return true;
    }
    bool Refill();
    unsigned char Peek() const { return static_cast<unsigned char>(bytes_[pos_]); }
    unsigned char Advance() { return static_cast<unsigned char>(bytes_[pos_++]); }

    RtfToken Escape();
    RtfToken ControlWord();
    RtfToken HexByte();
    std::int32_t Number(bool negative);
    void SkipBinary(std::int32_t count);
    std::size_t NextMarkup(std::size_t from) const;

    static constexpr std::size_t PieceBytes = 64 * 1024;

    std::string_view bytes_;  // the piece in hand: all of it when nothing more comes
    std::size_t pos_ = 0;
    ByteSource* more_;                // none once it has run out
    std::unique_ptr<char[]> buffer_;  // the pieces read from `more_`
    // A word's letters, kept apart from the buffer so that the next piece may overwrite
    // it: one more than the format allows, so a longer word stays nobody's word.
    std::array<char, 33> word_{};
};

namespace rtf_scan {
// The value of each byte as a hex digit, -1 for a byte that is none: one look-up a digit.
inline constexpr std::array<std::int8_t, 256> HexValues = [] {
    std::array<std::int8_t, 256> values{};
    for (int c = 0; c < 256; ++c) {
        values[c] = c >= '0' && c <= '9'   ? static_cast<std::int8_t>(c - '0')
                    : c >= 'a' && c <= 'f' ? static_cast<std::int8_t>(c - 'a' + 10)
                    : c >= 'A' && c <= 'F' ? static_cast<std::int8_t>(c - 'A' + 10)
                                           : -1;
    }
    return values;
}();
}  // namespace rtf_scan

template <class OnRaw, class OnHex>
bool RtfScanner::TakeText(OnRaw&& onRaw, OnHex&& onHex) {
    bool took = false;
    for (;;) {
        const std::size_t size = bytes_.size();
        const char* data = bytes_.data();
        std::size_t pos = pos_;
        while (pos < size) {
            const auto c = static_cast<unsigned char>(data[pos]);
            if (c == '\\') {
                if (pos + 3 >= size) break;
                if (data[pos + 1] != '\'') {
                    pos_ = pos;
                    return took;
                }
                const int high = rtf_scan::HexValues[static_cast<unsigned char>(data[pos + 2])];
                const int low = rtf_scan::HexValues[static_cast<unsigned char>(data[pos + 3])];
                if ((high | low) < 0) {
                    pos_ = pos;
                    return took;
                }
                onHex(static_cast<unsigned char>(high * 16 + low));
                pos += 4;
                took = true;
            } else if (c >= 0x20) {
                if (c == '{' || c == '}') {
                    pos_ = pos;
                    return took;
                }
                onRaw(c);
                ++pos;
                took = true;
            } else if (c == '\r' || c == '\n') {
                ++pos;
            } else {
                pos_ = pos;
                return took;
            }
        }
        // The piece ended, or ended inside an escape: go on with the next one.
        pos_ = pos;
        const bool more = pos < size ? Has(4) : Refill();
        if (!more) return took;
    }
}

}  // namespace testron
