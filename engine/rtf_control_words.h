#pragma once
// What each RTF control word the reader understands does. Words not listed here are
// formatting the text does not need, or words from later versions of the format:
// both are passed over.

#include <string_view>

namespace testron {

enum class RtfAction {
    Ignore,               // not one of ours
    SkipDestination,      // the rest of the group is not document text
    FontTable,            // the rest of the group lists the fonts
    ListNumber,           // the rest of the group is a rendered list number or bullet
    ReadableDestination,  // a destination behind \* whose content we do read
    ParagraphEnd,         // always ends the paragraph
    BreakBetween,         // ends the paragraph when it holds text (no empty line of its own)
    Character,            // stands for one character
    Unicode,              // \uN
    UnicodeSkip,          // \ucN
    Font,                 // \fN
    FontSize,             // \fsN
    Bold,                 // \b, \b0
    Italic,               // \i, \i0
    Hidden,               // \v, \v0
    Plain,                // \plain
    DefaultFont,          // \deffN
    DocumentCodePage,     // \ansi \mac \pc \pca: the page is the word's character
    AnsiCodePage,         // \ansicpgN
    FontCharset,          // \fcharsetN
    FontCodePage,         // \cpgN
};

struct RtfWord {
    RtfAction action = RtfAction::Ignore;
    char32_t character = 0;  // Character: the character; DocumentCodePage: its code page
};

RtfWord LookUpControlWord(std::string_view word);

}  // namespace testron
