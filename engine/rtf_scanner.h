#pragma once
// Splits RTF bytes into tokens: group braces, control words with their parameter, control
// symbols and runs of text. The scanner knows the format's lexical rules only; what a word
// means is the reader's business.
//
// Next() is the one way through the grammar: a dispatch on the byte ahead to one short
// function per construct. Text, which is most of a document's bytes (a picture's hex
// digits too), is gathered into runs by one loop, so a skipped group costs that loop and a
// token now and then, never a call per byte.

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>

#include "byte_source.h"

namespace testron {

enum class RtfTokenKind { End, GroupOpen, GroupClose, ControlWord, ControlSymbol, Text };

struct RtfToken {
    RtfTokenKind kind = RtfTokenKind::End;
    std::string_view word;  // ControlWord: its letters, at most 33 (valid until the next token)
    bool hasParam = false;  // ControlWord: a number followed the letters
    std::int32_t param = 0;
    unsigned char symbol = 0;  // ControlSymbol: the symbol
    // Text: its bytes, each \'hh written as the byte it names, raw line ends left out
    // (valid until the next token). Bytes that mean the same raw or as \'hh come in runs;
    // a byte that means more when written raw, ';' (the end of a font's name) or a control
    // byte, comes alone with `raw` set.
    std::string_view text;
    bool raw = false;
};

class RtfScanner {
  public:
    // Scans `bytes`, then whatever `more` gives, read a piece at a time into a buffer of
    // its own: a file streamed this way is never held whole.
    explicit RtfScanner(std::string_view bytes, ByteSource* more = nullptr)
        : bytes_(bytes), more_(more) {}

    // The next token; End once the bytes run out, and from then on.
    RtfToken Next();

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

    bool AtHexByte();
    RtfToken Escape();
    RtfToken ControlWord();
    RtfToken ShortHexByte();
    RtfToken RawByte();
    RtfToken Text();
    std::int32_t Number(bool negative);
    void SkipBinary(std::int32_t count);

    // Chosen, not derived: big enough that a file costs few reads, small enough to stay
    // in the second-level cache.
    static constexpr std::size_t PieceBytes = 64 * 1024;
    // Chosen, not derived: a run fills its buffer only in long stretches of text or
    // picture data, where a token per 4 KiB is lost in the bytes; the buffer stays in
    // the first-level cache.
    static constexpr std::size_t RunBytes = 4096;

    std::string_view bytes_;  // the piece in hand: all of it when nothing more comes
    std::size_t pos_ = 0;
    ByteSource* more_;                // none once it has run out
    std::unique_ptr<char[]> buffer_;  // the pieces read from `more_`
    // A word's letters and a run's bytes, kept apart from the buffer so that the next
    // piece may overwrite it. The word has room for one more letter than the format
    // allows, so a longer word stays nobody's word.
    std::array<char, 33> word_{};
    std::array<char, RunBytes> run_{};
};

}  // namespace testron
