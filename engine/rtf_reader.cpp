// The RTF reader: scanner tokens in, paragraphs of text runs out. Group state lives on an
// explicit stack, so no nesting depth can exhaust the call stack, and every byte is
// looked at a bounded number of times, so time and memory grow linearly with the file.
#include "rtf_reader.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "codepage.h"
#include "rtf_control_words.h"
#include "rtf_document_builder.h"
#include "rtf_scanner.h"
#include "rtf_text_decoder.h"

namespace testron {

namespace {

// Real documents nest a few dozen groups deep. Past this depth braces are still counted,
// so the document's end is still found, but no more state is saved: a hostile file of a
// million opening braces costs no more memory than this. Leaving the groups past it
// restores the state the first of them opened in, so the text around them is read as
// if no cap existed.
constexpr std::size_t MaxSavedGroups = 4096;

// \fs is in half-points; the largest size word processors offer is 1638 points.
constexpr std::int32_t MaxHalfPoints = 3276;
constexpr std::int32_t DefaultHalfPoints = 24;

enum class Destination : std::uint8_t { Body, FontTable, Skip };

// What a group saves on its opening brace and its closing brace restores.
struct GroupState {
    Destination destination = Destination::Body;
    std::optional<std::int32_t> font;  // none: the document's default font
    std::int32_t halfPoints = 0;       // 0: the box's own size
    std::int32_t unicodeSkip = 1;      // fallback bytes after each \uN
    bool bold = false;
    bool italic = false;
    bool hidden = false;
};

// Face names are at most 31 characters on the system these files are written on. A
// longer name names no font, and kept whole it would be copied into every run drawn in
// it: a megabyte name used in a hundred thousand runs would take a hundred gigabytes.
constexpr std::size_t MaxFontNameChars = 31;

struct FontEntry {
    std::string name;  // UTF-8, as written up to its ';', at most MaxFontNameChars
    std::size_t nameChars = 0;
    bool nameDone = false;
    std::int32_t charset = -1;  // -1: no \fcharset
    std::int32_t codePage = 0;  // \cpg, used only without \fcharset
};

std::string_view Trimmed(std::string_view text) {
    while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
    while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
    return text;
}

void AppendToFontName(FontEntry& entry, char32_t c) {
    if (entry.nameChars >= MaxFontNameChars) return;
    EncodeUtf8(entry.name, c);
    ++entry.nameChars;
}

bool IsSymbolFont(const FontEntry& entry) {
    return Trimmed(entry.name) == "Symbol";
}

struct FontKey {
    const FontEntry* entry = nullptr;
    std::int32_t halfPoints = 0;
    bool bold = false;
    bool italic = false;
    std::uint64_t tableVersion = 0;
    bool operator==(const FontKey&) const = default;
};

class RtfReader {
  public:
    RtfReader(std::string_view bytes, ByteSource* more, ParagraphSink& sink)
        : scanner_(bytes, more), builder_(fontSet_, sink) {}
    void Read();

  private:
    void OpenGroup();
    bool CloseGroup();
    void NoteDeepSkip();
    void CloseDeepGroup();
    void OnControlWord(const RtfToken& token);
    void OnDestinationWord(RtfAction action);
    void OnFormattingWord(RtfAction action, const RtfToken& token);
    void OnFontTableWord(RtfAction action, const RtfToken& token);
    void OnControlSymbol(unsigned char symbol);
    void OnText(std::string_view bytes, bool raw);
    void OnBodyText(std::string_view bytes, bool raw);
    void OnFontNameText(std::string_view bytes, bool raw);
    int FontNameCodePage() const;
    void OnUnicode(std::int32_t value);
    void EndParagraph();
    void DropLeadBytes();
    void Emit(char32_t c);

    // The current font's table entry and the page its bytes are read in.
    struct FontLookup {
        bool valid = false;
        std::optional<std::int32_t> index;
        std::uint64_t tableVersion = 0;
        int documentCodePage = 0;
        const FontEntry* entry = nullptr;
        int codePage = 0;
    };
    const FontLookup& Lookup() const;
    const FontEntry* CurrentFontEntry() const { return Lookup().entry; }
    int FontCodePage(const FontEntry& entry) const;
    int CurrentCodePage() const;
    bool InSymbolFont() const;
    FontId CurrentFont();

    RtfScanner scanner_;
    GroupState state_;
    std::vector<GroupState> saved_;
    std::size_t unsavedDepth_ = 0;   // groups open past MaxSavedGroups
    GroupState deepEntryState_;      // the state the first of them opened in
    std::size_t deepSkipDepth_ = 0;  // the one of them a skipped destination began in; 0: none
    std::int64_t fallbackToSkip_ = 0;
    bool atGroupStart_ = false;   // nothing read yet since the last '{'
    bool ignorableNext_ = false;  // the group began with \*
    bool paragraphHasListNumber_ = false;

    int documentCodePage_ = SystemCodePage;
    std::optional<std::int32_t> defaultFont_;
    std::unordered_map<std::int32_t, FontEntry> fonts_;
    FontEntry* fontEntry_ = nullptr;      // the font table entry being read
    std::uint64_t fontTableVersion_ = 0;  // changes with every change to the font table
    mutable FontLookup lookup_;

    PageMeanings pages_;
    RtfTextDecoder textDecoder_{pages_};
    RtfTextDecoder nameDecoder_{pages_};
    FontSet fontSet_;
    RtfDocumentBuilder builder_;

    std::optional<FontKey> fontKey_;
    FontId fontId_ = 0;
};

void RtfReader::Read() {
    for (;;) {
        const RtfToken token = scanner_.Next();
        if (token.kind == RtfTokenKind::End) break;
        if (token.kind != RtfTokenKind::Text) DropLeadBytes();
        if (token.kind == RtfTokenKind::GroupOpen) {
            OpenGroup();
            continue;
        }
        if (token.kind == RtfTokenKind::GroupClose) {
            // The document ends where its outermost group closes; whatever follows (WordPad
            // writes a NUL byte there) is not part of it.
            if (CloseGroup()) break;
            continue;
        }
        // A skipped group's groups restore the state they save, so only its braces count.
        if (state_.destination == Destination::Skip) continue;
        if (token.kind == RtfTokenKind::Text) {
            OnText(token.text, token.raw);
            continue;
        }
        // The fallback bytes after \uN stand for the character just read; a control
        // word or symbol among them counts as one, like a byte.
        if (fallbackToSkip_ > 0) {
            --fallbackToSkip_;
            continue;
        }
        if (ignorableNext_ && token.kind != RtfTokenKind::ControlWord && token.symbol != '*') {
            ignorableNext_ = false;
            state_.destination = Destination::Skip;
            continue;
        }
        if (token.kind == RtfTokenKind::ControlWord) {
            OnControlWord(token);
        } else {
            OnControlSymbol(token.symbol);
        }
        atGroupStart_ = false;
    }
    // A truncated or unbalanced document still gives the text it holds: reading it as
    // plain text instead would put raw markup in front of the student.
    DropLeadBytes();
    builder_.Finish();
}

void RtfReader::OpenGroup() {
    fallbackToSkip_ = 0;
    // "{\*{" is as unknown as any other ignorable destination.
    if (ignorableNext_) state_.destination = Destination::Skip;
    ignorableNext_ = false;
    atGroupStart_ = true;
    if (saved_.size() < MaxSavedGroups) {
        saved_.push_back(state_);
        return;
    }
    if (unsavedDepth_ == 0) deepEntryState_ = state_;
    NoteDeepSkip();
    ++unsavedDepth_;
}

// A destination turns to Skip only between braces, so a skip first seen at a brace
// began in the group that brace belongs to.
void RtfReader::NoteDeepSkip() {
    if (unsavedDepth_ > 0 && deepSkipDepth_ == 0 && state_.destination == Destination::Skip)
        deepSkipDepth_ = unsavedDepth_;
}

void RtfReader::CloseDeepGroup() {
    NoteDeepSkip();
    if (deepSkipDepth_ == unsavedDepth_) deepSkipDepth_ = 0;
    --unsavedDepth_;
    state_ = deepEntryState_;
    if (deepSkipDepth_ != 0) state_.destination = Destination::Skip;
}

// True when the outermost group has closed.
bool RtfReader::CloseGroup() {
    fallbackToSkip_ = 0;
    ignorableNext_ = false;
    if (unsavedDepth_ > 0) {
        CloseDeepGroup();
        return false;
    }
    if (saved_.empty()) return true;
    state_ = saved_.back();
    saved_.pop_back();
    return saved_.empty();
}

void RtfReader::OnControlWord(const RtfToken& token) {
    const RtfWord word = LookUpControlWord(token.word);
    if (ignorableNext_) {
        // "{\*\word": a destination a reader may leave aside. We read the ones we know to
        // hold document text and skip the rest, known or not.
        ignorableNext_ = false;
        if (word.action != RtfAction::ReadableDestination) state_.destination = Destination::Skip;
        return;
    }
    switch (word.action) {
        case RtfAction::SkipDestination:
        case RtfAction::FontTable:
        case RtfAction::ListNumber:
            OnDestinationWord(word.action);
            return;
        case RtfAction::Unicode:
            OnUnicode(token.hasParam ? token.param : 0);
            return;
        case RtfAction::UnicodeSkip:
            state_.unicodeSkip = token.hasParam ? std::max(0, token.param) : 1;
            return;
        case RtfAction::DefaultFont:
            defaultFont_ = token.param;
            ++fontTableVersion_;
            return;
        case RtfAction::DocumentCodePage:
            documentCodePage_ = static_cast<int>(word.character);
            return;
        case RtfAction::AnsiCodePage:
            if (token.param != SymbolCodePage && IsKnownCodePage(token.param))
                documentCodePage_ = token.param;
            return;
        default:
            break;
    }
    if (state_.destination == Destination::FontTable) {
        OnFontTableWord(word.action, token);
        return;
    }
    switch (word.action) {
        case RtfAction::ParagraphEnd:
            EndParagraph();
            return;
        case RtfAction::BreakBetween:
            if (builder_.ParagraphHasText()) EndParagraph();
            return;
        case RtfAction::Character:
            Emit(word.character);
            return;
        default:
            OnFormattingWord(word.action, token);
            return;
    }
}

void RtfReader::OnDestinationWord(RtfAction action) {
    switch (action) {
        case RtfAction::SkipDestination:
            state_.destination = Destination::Skip;
            return;
        case RtfAction::FontTable:
            state_.destination = Destination::FontTable;
            fontEntry_ = nullptr;
            return;
        case RtfAction::ListNumber:
            // Word writes the rendered number in \listtext, WordPad in \pntext; a file may
            // hold both for one paragraph, and one of them is all the student should see.
            if (paragraphHasListNumber_) {
                state_.destination = Destination::Skip;
            } else {
                paragraphHasListNumber_ = true;
            }
            return;
        default:
            return;
    }
}

void RtfReader::OnFormattingWord(RtfAction action, const RtfToken& token) {
    const bool on = !token.hasParam || token.param != 0;
    switch (action) {
        case RtfAction::Font:
            state_.font = token.param;
            return;
        case RtfAction::FontSize:
            state_.halfPoints =
                token.hasParam ? std::clamp(token.param, 0, MaxHalfPoints) : DefaultHalfPoints;
            return;
        case RtfAction::Bold:
            state_.bold = on;
            return;
        case RtfAction::Italic:
            state_.italic = on;
            return;
        case RtfAction::Hidden:
            state_.hidden = on;
            return;
        case RtfAction::Plain:
            // Character formatting back to the document's defaults: its default font at
            // the format's default size of 12 points.
            state_.font.reset();
            state_.halfPoints = DefaultHalfPoints;
            state_.bold = state_.italic = state_.hidden = false;
            return;
        default:
            return;
    }
}

// Entries are "\fN ... \fcharsetN ... Name;", each in its own group or all in a row.
void RtfReader::OnFontTableWord(RtfAction action, const RtfToken& token) {
    switch (action) {
        case RtfAction::Font:
            nameDecoder_.DropLead();
            fontEntry_ = &fonts_[token.param];
            *fontEntry_ = FontEntry{};
            ++fontTableVersion_;
            return;
        case RtfAction::FontCharset:
            if (fontEntry_ != nullptr) fontEntry_->charset = token.param;
            ++fontTableVersion_;
            return;
        case RtfAction::FontCodePage:
            if (fontEntry_ != nullptr) fontEntry_->codePage = token.param;
            ++fontTableVersion_;
            return;
        default:
            return;
    }
}

void RtfReader::OnControlSymbol(unsigned char symbol) {
    switch (symbol) {
        case '*':
            // Only "{\*" marks a destination; elsewhere it is a stray mark on a word
            // that is passed over like any word we do not know.
            ignorableNext_ = atGroupStart_;
            return;
        case '\r':
        case '\n':  // a backslash before a line end is a paragraph end (TextEdit writes these)
            if (state_.destination == Destination::Body) EndParagraph();
            return;
        case '~':
            Emit(0x00A0);
            return;  // non-breaking space
        case '-':
            Emit(0x00AD);
            return;  // optional hyphen
        case '_':
            Emit(0x2011);
            return;  // non-breaking hyphen
        case '\t':
            Emit(0x0009);
            return;
        case '\\':
        case '{':
        case '}':
            OnText({reinterpret_cast<const char*>(&symbol), 1}, false);
            return;
        default:
            return;  // \| \: and the like format an index; nothing to show
    }
}

// Text bytes, as the scanner hands them on or an escaped brace or backslash.
void RtfReader::OnText(std::string_view bytes, bool raw) {
    // The fallback bytes after \uN stand for the character just read.
    if (fallbackToSkip_ > 0) {
        const auto skipped = std::min<std::size_t>(bytes.size(), fallbackToSkip_);
        bytes.remove_prefix(skipped);
        fallbackToSkip_ -= static_cast<std::int64_t>(skipped);
        if (bytes.empty()) return;
    }
    if (ignorableNext_) {  // "{\*" and then text: no destination we could know
        ignorableNext_ = false;
        state_.destination = Destination::Skip;
        return;
    }
    if (state_.destination == Destination::FontTable) {
        OnFontNameText(bytes, raw);
    } else {
        OnBodyText(bytes, raw);
    }
    atGroupStart_ = false;
}

void RtfReader::OnBodyText(std::string_view bytes, bool raw) {
    if (raw && static_cast<unsigned char>(bytes[0]) < 0x20) {
        // A tab typed into the file is a tab; other control bytes (a NUL among them)
        // are no text of a well-formed document and are dropped.
        if (bytes[0] == '\t') Emit(0x0009);
        return;
    }
    const int codePage = CurrentCodePage();
    if (state_.hidden) {
        // Still decoded: a lead byte here pairs with the byte after it, seen or not.
        textDecoder_.Decode(bytes, codePage, [](char32_t) {});
        return;
    }
    // Characters gather in a small array handed on when it fills, and once at the end;
    // one the array cannot hold as it is goes on its own. Chosen, not derived: 2 KiB on
    // the stack, and a call to the builder per thousand characters.
    const FontId font = CurrentFont();
    std::array<char16_t, 1024> units;
    std::size_t count = 0;
    textDecoder_.Decode(bytes, codePage, [&](char32_t c) {
        if (c < 0xD800 && count < units.size()) {
            units[count++] = static_cast<char16_t>(c);
            return;
        }
        builder_.AppendUnits({units.data(), count}, font);
        count = 0;
        builder_.Append(c, font);
    });
    builder_.AppendUnits({units.data(), count}, font);
}

// A font's name runs up to a ';' written raw; a \'3b is part of it.
void RtfReader::OnFontNameText(std::string_view bytes, bool raw) {
    if (fontEntry_ == nullptr || fontEntry_->nameDone) return;
    if (raw && bytes[0] == ';') {
        fontEntry_->nameDone = true;
        nameDecoder_.DropLead();
        ++fontTableVersion_;
        return;
    }
    // One byte at a time: the page a name is read in changes once the name says Symbol.
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        nameDecoder_.Decode(bytes.substr(i, 1), FontNameCodePage(), [this](char32_t c) {
            if (c < 0x20) return;
            AppendToFontName(*fontEntry_, c);
            ++fontTableVersion_;
        });
    }
}

int RtfReader::FontNameCodePage() const {
    const int codePage = FontCodePage(*fontEntry_);
    return codePage == 0 || codePage == SymbolCodePage ? documentCodePage_ : codePage;
}

// \uN is a signed 16-bit number (negative values count from 65536); values beyond
// that are taken as code points when they are ones. Surrogate halves are joined by the
// builder.
void RtfReader::OnUnicode(std::int32_t value) {
    fallbackToSkip_ = state_.unicodeSkip;
    std::int64_t code = value < 0 ? std::int64_t{value} + 65536 : value;
    char32_t c = (code < 0 || code > 0x10FFFF) ? ReplacementCharacter : static_cast<char32_t>(code);
    if (state_.destination == Destination::FontTable) {
        if (fontEntry_ != nullptr && !fontEntry_->nameDone && c >= 0x20) {
            AppendToFontName(*fontEntry_, c);
            ++fontTableVersion_;
        }
        return;
    }
    if (c < 0x20 && c != 0x0009) return;
    // The Symbol font's glyphs written as Unicode sit in the private range U+F020..F0FF.
    if (c >= 0xF020 && c <= 0xF0FF && InSymbolFont())
        c = SymbolFontChar(static_cast<unsigned char>(c - 0xF000));
    Emit(c);
}

void RtfReader::EndParagraph() {
    builder_.EndParagraph();
    paragraphHasListNumber_ = false;
}

void RtfReader::DropLeadBytes() {
    nameDecoder_.DropLead();
    if (textDecoder_.DropLead()) Emit(ReplacementCharacter);
}

void RtfReader::Emit(char32_t c) {
    if (state_.destination != Destination::Body || state_.hidden) return;
    builder_.Append(c, CurrentFont());
}

// Found again only when the font, the font table or the document's page has changed,
// not for every character: the look-up costs far more than a character.
const RtfReader::FontLookup& RtfReader::Lookup() const {
    const auto index = state_.font ? state_.font : defaultFont_;
    if (lookup_.valid && lookup_.index == index && lookup_.tableVersion == fontTableVersion_ &&
        lookup_.documentCodePage == documentCodePage_)
        return lookup_;
    const FontEntry* entry = nullptr;
    if (index) {
        const auto found = fonts_.find(*index);
        if (found != fonts_.end()) entry = &found->second;
    }
    const int fontPage = entry != nullptr ? FontCodePage(*entry) : 0;
    lookup_ = {true,
               index,
               fontTableVersion_,
               documentCodePage_,
               entry,
               fontPage != 0 ? fontPage : documentCodePage_};
    return lookup_;
}

// The page a font's own charset names, else its \cpg, else 0: the document's page.
int RtfReader::FontCodePage(const FontEntry& entry) const {
    const int charsetPage = entry.charset >= 0 ? CodePageOfCharset(entry.charset) : 0;
    // The font named Symbol draws its own glyphs whatever charset a document leaves it;
    // other symbol fonts show their bytes as Latin letters, as a text editor would.
    if (IsSymbolFont(entry) && (charsetPage == 0 || charsetPage == SymbolCodePage))
        return SymbolCodePage;
    if (charsetPage == SymbolCodePage) return Windows1252;
    if (entry.charset >= 0) return charsetPage;
    if (entry.codePage != SymbolCodePage && IsKnownCodePage(entry.codePage)) return entry.codePage;
    return 0;
}

int RtfReader::CurrentCodePage() const {
    return Lookup().codePage;
}

bool RtfReader::InSymbolFont() const {
    return CurrentCodePage() == SymbolCodePage;
}

FontId RtfReader::CurrentFont() {
    const FontKey key{CurrentFontEntry(), state_.halfPoints, state_.bold, state_.italic,
                      fontTableVersion_};
    if (fontKey_ && *fontKey_ == key) return fontId_;
    fontKey_ = key;
    FontSpec font;
    if (key.entry != nullptr) font.family = std::string(Trimmed(key.entry->name));
    font.pixelSize = key.halfPoints * 96.0 / 144.0;
    font.bold = key.bold;
    font.italic = key.italic;
    fontId_ = fontSet_.Add(font);
    return fontId_;
}

}  // namespace

bool IsRtf(std::string_view bytes) {
    return bytes.starts_with(RtfSignature);
}

bool ReadRtf(std::string_view bytes, ParagraphSink& sink) {
    if (!IsRtf(bytes)) return false;
    RtfReader(bytes, nullptr, sink).Read();
    return true;
}

bool ReadRtf(std::string_view head, ByteSource& rest, ParagraphSink& sink) {
    if (!IsRtf(head)) return false;
    RtfReader(head, &rest, sink).Read();
    return true;
}

std::optional<Document> ReadRtf(std::string_view bytes) {
    DocumentCollector collector;
    if (!ReadRtf(bytes, collector)) return std::nullopt;
    return collector.Take();
}

}  // namespace testron
