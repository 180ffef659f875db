#pragma once
// Documents of other formats that an author saves under a question file's name by mistake
// (a .docx renamed to "3.rtf" is the common one), told apart by their first bytes. The
// program reads such a file as plain text all the same; naming it lets the author see why
// the questions are garbage.

#include <string_view>

namespace testron {

enum class ForeignDocument {
    None,          // none of the formats below: text, or RTF
    WordDocx,      // a ZIP archive holding word/document.xml
    OpenDocument,  // a ZIP archive whose first member says it is an OpenDocument file
    ZipArchive,    // any other ZIP archive (a spreadsheet, a presentation …)
    WordDoc,       // an OLE compound file, as Word 97–2003 saves .doc
    Pdf,
    Html,
    RtfAfterMark,  // RTF behind a byte-order mark, which hides its signature from the reader
};

ForeignDocument RecognizeForeignDocument(std::string_view bytes);

}  // namespace testron
