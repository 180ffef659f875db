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
// Raw line ends only make the file readable; they are neither text nor spaces.
constexpr bool IsLineEnd(int c) {
    return c == '\r' || c == '\n';
}

// What a byte written as itself is to the text loop: one look-up a byte.
enum class RawKind : std::uint8_t {
    Text,     // text that means the same as its \'hh
    Markup,   // a brace or a backslash
    LineEnd,  // passed over
    Alone,    // ';' or a control byte: text that must come in a token of its own
};

constexpr std::array<RawKind, 256> RawKinds = [] {
    std::array<RawKind, 256> kinds{};
    for (int c = 0; c < 256; ++c) {
        kinds[c] = c == '{' || c == '}' || c == '\\' ? RawKind::Markup
                   : IsLineEnd(c)                    ? RawKind::LineEnd
                   : c < 0x20 || c == ';'            ? RawKind::Alone
                                                     : RawKind::Text;
    }
    return kinds;
}();

// The value of each byte as a hex digit, -1 for a byte that is none: one look-up a digit.
constexpr std::array<std::int8_t, 256> HexValues = [] {
    std::array<std::int8_t, 256> values{};
    for (int c = 0; c < 256; ++c) {
        values[c] = c >= '0' && c <= '9'   ? static_cast<std::int8_t>(c - '0')
                    : c >= 'a' && c <= 'f' ? static_cast<std::int8_t>(c - 'a' + 10)
                    : c >= 'A' && c <= 'F' ? static_cast<std::int8_t>(c - 'A' + 10)
                                           : -1;
    }
    return values;
}();

int HexValue(unsigned char c) {
    return HexValues[c];
}

RtfToken Token(RtfTokenKind kind, unsigned char symbol = 0) {
    RtfToken token;
    token.kind = kind;
    token.symbol = symbol;
    return token;
}

}  // namespace

RtfToken RtfScanner::Next() {
    while (!AtEnd() && IsLineEnd(Peek())) Advance();
    if (AtEnd()) return {};
    switch (RawKinds[Peek()]) {
        case RawKind::Markup:
            if (Peek() == '{') {
                Advance();
                return Token(RtfTokenKind::GroupOpen);
            }
            if (Peek() == '}') {
                Advance();
                return Token(RtfTokenKind::GroupClose);
            }
            // Most backslashes start a control word: one look tells them from \'hh.
            if (Has(2) && bytes_[pos_ + 1] == '\'' && AtHexByte()) return Text();
            Advance();
            return Escape();
        case RawKind::Alone:
            return RawByte();
        default:
            return Text();
    }
}

// Whether a well-formed \'hh lies ahead, so that a run of text starts here.
bool RtfScanner::AtHexByte() {
    return Has(4) && bytes_[pos_ + 1] == '\'' &&
           (HexValue(bytes_[pos_ + 2]) | HexValue(bytes_[pos_ + 3])) >= 0;
}

RtfToken RtfScanner::Escape() {
    if (AtEnd()) return {};  // a lone backslash at the very end says nothing
    if (IsLetter(Peek())) return ControlWord();
    if (Peek() == '\'') {
        Advance();
        return ShortHexByte();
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

// A \' that is not followed by two hex digits keeps what it has: one digit is its
// value, none gives nothing, and the bytes after it are read as usual.
RtfToken RtfScanner::ShortHexByte() {
    if (AtEnd() || HexValue(Peek()) < 0) return Token(RtfTokenKind::ControlSymbol, '\'');
    run_[0] = static_cast<char>(HexValue(Advance()));
    RtfToken token = Token(RtfTokenKind::Text);
    token.text = std::string_view(run_.data(), 1);
    return token;
}

RtfToken RtfScanner::RawByte() {
    run_[0] = static_cast<char>(Advance());
    RtfToken token = Token(RtfTokenKind::Text);
    token.text = std::string_view(run_.data(), 1);
    token.raw = true;
    return token;
}

// Text written raw and as \'hh, up to a brace, a control word or symbol, a malformed
// escape or a byte that comes alone; raw line ends between them are passed over. The
// run goes on across pieces until its buffer is full. This loop is where a document's
// time goes: bytes written as themselves (most text, all of a picture's digits) are
// copied in a stretch that looks at each byte once, through one table.
RtfToken RtfScanner::Text() {
    char* const run = run_.data();
    std::size_t count = 0;
    for (;;) {
        const char* const data = bytes_.data();
        const std::size_t size = bytes_.size();
        std::size_t pos = pos_;
        bool ended = false;  // stopped before a byte that belongs to no run
        while (!ended && pos < size && count < RunBytes) {
            // A byte read gives at most one byte of the run, so up to `stop` the run
            // cannot fill: one bound for the loop.
            const std::size_t stop = std::min(size, pos + (RunBytes - count));
            while (pos < stop) {
                const auto c = static_cast<unsigned char>(data[pos]);
                const RawKind kind = RawKinds[c];
                if (kind == RawKind::Text) {
                    // A stretch of them, each byte's place in the run a fixed way from
                    // its place in the piece: one index for both.
                    const std::size_t shift = count - pos;
                    do {
                        run[pos + shift] = data[pos];
                        ++pos;
                    } while (pos < stop &&
                             RawKinds[static_cast<unsigned char>(data[pos])] == RawKind::Text);
                    count = pos + shift;
                } else if (kind == RawKind::LineEnd) {
                    ++pos;
                } else if (c == '\\' && pos + 3 < size && data[pos + 1] == '\'' &&
                           (HexValue(static_cast<unsigned char>(data[pos + 2])) |
                            HexValue(static_cast<unsigned char>(data[pos + 3]))) >= 0) {
                    run[count++] =
                        static_cast<char>(HexValue(static_cast<unsigned char>(data[pos + 2])) * 16 +
                                          HexValue(static_cast<unsigned char>(data[pos + 3])));
                    pos += 4;
                } else {
                    // A brace, a byte that comes alone, a control word or symbol, or an
                    // escape the piece cuts short, which is looked at again below.
                    ended = !(c == '\\' && pos + 3 >= size);
                    break;
                }
            }
            if (pos < stop) break;
        }
        pos_ = pos;
        if (ended || count == RunBytes) break;
        if (!(pos < size ? Has(4) : Refill())) break;
    }
    RtfToken token = Token(RtfTokenKind::Text);
    token.text = std::string_view(run, count);
    return token;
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

}  // namespace testron
