#include "document_signature.h"

#include <algorithm>
#include <array>
#include <cctype>

#include "rtf_reader.h"

namespace testron {

namespace {

constexpr std::string_view ZipSignature = "PK\x03\x04";
constexpr std::string_view OleSignature = "\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1";
constexpr std::string_view PdfSignature = "%PDF-";

// An OpenDocument file stores an uncompressed member "mimetype" first, so its name starts
// at byte 30 of the archive (just after the fixed local header) and its content follows.
constexpr std::size_t FirstMemberName = 30;
constexpr std::string_view OpenDocumentType = "mimetypeapplication/vnd.oasis.opendocument.";

// Every .docx names this member in the archive's directory at its end.
constexpr std::string_view WordBody = "word/document.xml";

ForeignDocument ZipKind(std::string_view bytes) {
    if (bytes.substr(std::min(FirstMemberName, bytes.size())).starts_with(OpenDocumentType))
        return ForeignDocument::OpenDocument;
    if (bytes.find(WordBody) != std::string_view::npos) return ForeignDocument::WordDocx;
    return ForeignDocument::ZipArchive;
}

bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
    return text.size() >= prefix.size() &&
           std::equal(prefix.begin(), prefix.end(), text.begin(), [](char wanted, char c) {
               return std::tolower(static_cast<unsigned char>(c)) == wanted;
           });
}

// A web page, as a browser or Word's "Save as web page" writes it: after an optional UTF-8
// mark and white space, a document type or an <html> element.
bool IsHtml(std::string_view bytes) {
    if (bytes.starts_with("\xEF\xBB\xBF")) bytes.remove_prefix(3);
    const std::size_t start = bytes.find_first_not_of(" \t\r\n");
    if (start == std::string_view::npos) return false;
    const std::string_view text = bytes.substr(start);
    return StartsWithNoCase(text, "<!doctype html") || StartsWithNoCase(text, "<html");
}

// Editors that save "with a byte-order mark" put it before RTF as before any text. The
// reader then no longer sees the signature and shows the raw markup as the questions.
// UTF-16 spreads the signature's ASCII over two bytes a character.
bool IsRtfAfterMark(std::string_view bytes) {
    if (bytes.starts_with("\xEF\xBB\xBF")) return IsRtf(bytes.substr(3));
    const std::array<std::string_view, 2> utf16Marks = {"\xFF\xFE", "\xFE\xFF"};
    for (std::size_t big = 0; big < utf16Marks.size(); ++big) {
        if (!bytes.starts_with(utf16Marks[big])) continue;
        const std::string_view units = bytes.substr(2);
        if (units.size() < 2 * RtfSignature.size()) return false;
        for (std::size_t i = 0; i < RtfSignature.size(); ++i) {
            const char low = units[2 * i + (big ? 1 : 0)];
            const char high = units[2 * i + (big ? 0 : 1)];
            if (low != RtfSignature[i] || high != '\0') return false;
        }
        return true;
    }
    return false;
}

}  // namespace

ForeignDocument RecognizeForeignDocument(std::string_view bytes) {
    if (bytes.starts_with(ZipSignature)) return ZipKind(bytes);
    if (bytes.starts_with(OleSignature)) return ForeignDocument::WordDoc;
    if (bytes.starts_with(PdfSignature)) return ForeignDocument::Pdf;
    if (IsRtfAfterMark(bytes)) return ForeignDocument::RtfAfterMark;
    if (IsHtml(bytes)) return ForeignDocument::Html;
    return ForeignDocument::None;
}

}  // namespace testron
