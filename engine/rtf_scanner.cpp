#include "rtf_scanner.h"

#include <algorithm>
#include <cstring>
#include <limits>

namespace testron {

namespace {

bool IsLetter(unsigned char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}
bool IsDigit(unsigned char c) {
    return c >= '0' && c <= '9';
}

int HexValue(unsigned char c) {
    return rtf_scan::HexValues[c];
}

RtfToken Token(RtfTokenKind kind, unsigned char byte = 0) {
    RtfToken token;
    token.kind = kind;
    token.byte = byte;
    return token;
}

}  // namespace

RtfToken RtfScanner::Next() {
    // Raw line ends only make the file readable; they are neither text nor spaces.
    while (!AtEnd() && (Peek() == '\r' || Peek() == '\n')) Advance();
    if (AtEnd()) return {};
    const unsigned char c = Advance();
    switch (c) {
        case '{':
            return Token(RtfTokenKind::GroupOpen);
        case '}':
            return Token(RtfTokenKind::GroupClose);
        case '\\':
            return Escape();
        default:
            return Token(RtfTokenKind::Text, c);
    }
}

RtfToken RtfScanner::Escape() {
    if (AtEnd()) return {};  // a lone backslash at the very end says nothing
    if (IsLetter(Peek())) return ControlWord();
    if (Peek() == '\'') {
        Advance();
        return HexByte();
    }
    return Token(RtfTokenKind::ControlSymbol, Advance());
}

// Letters, then an optional signed number, then one space that belongs to the word.
// The letters are scanned however many there are (the format allows 32), so a
// monstrous word costs one pass and is simply a word nobody knows.
RtfToken RtfScanner::ControlWord() {
    std::size_t letters = 0;
    do {
        for (; pos_ < bytes_.size() && IsLetter(Peek()); ++pos_, ++letters)
            if (letters < word_.size()) word_[letters] = bytes_[pos_];
    } while (pos_ == bytes_.size() && Refill());  // the letters may go on in the next piece
    RtfToken token = Token(RtfTokenKind::ControlWord);
    token.word = std::string_view(word_.data(), std::min(letters, word_.size()));
    const bool negative = Has(2) && Peek() == '-' && IsDigit(bytes_[pos_ + 1]);
    if (negative) Advance();
    if (!AtEnd() && IsDigit(Peek())) {
        token.hasParam = true;
        token.param = Number(negative);
    }
    if (!AtEnd() && Peek() == ' ') Advance();
    // Binary data is skipped by its count here, so its bytes are never read as braces
    // or backslashes; a count past the end stops at the end.
    if (token.word == "bin" && token.hasParam) SkipBinary(token.param);
    return token;
}

// Digits clamped to the int32 range: a number of any length costs one pass and
// stays a harmless, if large, value.
std::int32_t RtfScanner::Number(bool negative) {
    constexpr std::int64_t limit = std::numeric_limits<std::int32_t>::max();
    std::int64_t value = 0;
    do {
        for (; pos_ < bytes_.size() && IsDigit(Peek()); ++pos_)
            value = std::min(limit + 1, value * 10 + (Peek() - '0'));
    } while (pos_ == bytes_.size() && Refill());  // the digits may go on in the next piece
    if (negative) return static_cast<std::int32_t>(-value);
    return static_cast<std::int32_t>(std::min(value, limit));
}

void RtfScanner::SkipBinary(std::int32_t count) {
    if (count <= 0) return;
    auto left = static_cast<std::size_t>(count);
    for (;;) {
        const std::size_t take = std::min(left, bytes_.size() - pos_);
        pos_ += take;
        left -= take;
        if (left == 0 || !Refill()) return;
    }
}

// The next brace or backslash in the piece in hand, or its end. Picture and object data
// is mostly hex digits, so this is where a skipped group's time goes.
std::size_t RtfScanner::NextMarkup(std::size_t from) const {
    const char* data = bytes_.data();
    const std::size_t size = bytes_.size();
    for (std::size_t i = from; i < size; ++i) {
        const char c = data[i];
        if (c == '{' || c == '}' || c == '\\') return i;
    }
    return size;
}

std::size_t RtfScanner::SkipGroupContent(std::size_t maxDepth, bool& opened) {
    opened = false;
    std::size_t depth = 0;
    for (;;) {
        pos_ = NextMarkup(pos_);
        if (pos_ == bytes_.size()) {
            if (!Refill()) break;  // none in this piece: on to the next
            continue;
        }
        const char c = bytes_[pos_];
        if (c == '{') {
            if (depth >= maxDepth) break;
            ++depth;
            opened = true;
            ++pos_;
        } else if (c == '}') {
            if (depth == 0) break;
            --depth;
            ++pos_;
        } else {
            ++pos_;
            if (AtEnd()) break;
            if (IsLetter(Peek())) {
                ControlWord();  // passes over \bin data by its count
            } else {
                Advance();  // a control symbol, an escaped brace among them
            }
        }
    }
    return depth;
}

bool RtfScanner::Refill() {
    if (more_ == nullptr) return false;
    // What is left of the piece in hand (a few bytes of an escape at most) goes first.
    const std::size_t left = bytes_.size() - pos_;
    if (!buffer_) buffer_ = std::make_unique_for_overwrite<char[]>(PieceBytes);
    std::memmove(buffer_.get(), bytes_.data() + pos_, left);
    const std::size_t got = more_->Read(buffer_.get() + left, PieceBytes - left);
    if (got == 0) more_ = nullptr;
    bytes_ = std::string_view(buffer_.get(), left + got);
    pos_ = 0;
    return got > 0;
}

// Two hex digits make one byte. A malformed escape keeps what it has: one digit is its
// value, none gives nothing, and the bytes after it are read as usual.
RtfToken RtfScanner::HexByte() {
    int value = 0;
    int digits = 0;
    while (digits < 2 && !AtEnd() && HexValue(Peek()) >= 0) {
        value = value * 16 + HexValue(Advance());
        ++digits;
    }
    if (digits == 0) return Token(RtfTokenKind::ControlSymbol, '\'');
    return Token(RtfTokenKind::HexByte, static_cast<unsigned char>(value));
}

}  // namespace testron
