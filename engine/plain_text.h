#pragma once
// Reads a file that is not RTF, in the encoding DetectPlainTextEncoding finds: Windows-1251
// (one byte a character), UTF-8 or UTF-16, a byte-order mark dropped. CR LF, a lone CR and
// a lone LF each end a paragraph. A line end at the very end starts no further paragraph
// (a file of N lines is N paragraphs; an empty file none), and NUL characters are dropped.

#include <string_view>

#include "document.h"

namespace testron {

// Streams the paragraphs into `sink`, each a single run in the box's own font.
void ReadPlainText(std::string_view bytes, ParagraphSink& sink);

// The same paragraphs collected whole.
Document ReadPlainText(std::string_view bytes);

}  // namespace testron
