#pragma once
// Splits RTF bytes into tokens: group braces, control words with their parameter,
// control symbols, \'hh bytes and plain text bytes. The scanner knows the format's
// lexical rules only; what a word means is the reader's business.

#include <cstdint>
#include <string_view>

namespace testron {

enum class RtfTokenKind { End, GroupOpen, GroupClose, ControlWord, ControlSymbol, HexByte, Text };

struct RtfToken {
    RtfTokenKind kind = RtfTokenKind::End;
    std::string_view word;  // ControlWord: its letters
    bool hasParam = false;  // ControlWord: a number followed the letters
    std::int32_t param = 0;
    unsigned char byte = 0;  // ControlSymbol: the symbol; HexByte, Text: the byte
};

class RtfScanner {
  public:
    explicit RtfScanner(std::string_view bytes) : bytes_(bytes) {}

    // The next token; End once the bytes run out, and from then on.
    RtfToken Next();

  private:
    bool AtEnd() const { return pos_ >= bytes_.size(); }
    unsigned char Peek() const { return static_cast<unsigned char>(bytes_[pos_]); }
    unsigned char Advance() { return static_cast<unsigned char>(bytes_[pos_++]); }

    RtfToken Escape();
    RtfToken ControlWord();
    RtfToken HexByte();
    std::int32_t Number(bool negative);
    void SkipBinary(std::int32_t count);

    std::string_view bytes_;
    std::size_t pos_ = 0;
};

}  // namespace testron
