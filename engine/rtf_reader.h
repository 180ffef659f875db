#pragma once
// Reads a Rich Text Format document into paragraphs of text runs.
//
// What the student sees of a document:
// - \par and a backslash before a line end end a paragraph; so does each table cell
//   (\cell, \nestcell), so a row's cells are consecutive paragraphs. \row, \page and
//   \sect end a paragraph only when it holds text: a break never adds an empty line.
// - Text after the last paragraph end is the last paragraph.
// - \line is U+000A inside a run, \tab and a raw tab U+0009.
// - Only the text of the body: no font, colour or style tables, document properties,
//   pictures, headers, footers, notes, field instructions or hidden (\v) text. Fields
//   show their result, objects their \result, lists one rendered number per paragraph.
// - \'hh bytes are read in the current font's charset, else the document's code page;
//   a document that names none (\ansi alone) is taken as Windows-1251, the page of the
//   Russian Windows the program is made for.
// - Groups nest to any depth. The state of 4,096 levels is kept; deeper groups are
//   counted, and a closing brace there returns to the state the first of them opened
//   in: their text is read in that formatting plus whatever was set since the last
//   brace, while a skipped destination (a picture, \*\word) stays skipped until its own
//   group closes. Text outside them is read as if no limit existed.

#include <optional>
#include <string_view>

#include "byte_source.h"
#include "document.h"

namespace testron {

// The bytes every RTF document starts with.
inline constexpr std::string_view RtfSignature = "{\\rtf";

// Whether `bytes` start with the signature; the caller reads other bytes as plain text.
bool IsRtf(std::string_view bytes);

// Streams the paragraphs of the document held by `bytes` into `sink`, in order; false,
// with nothing streamed, when the bytes do not start with the signature. A truncated or
// unbalanced document still gives the text it holds.
bool ReadRtf(std::string_view bytes, ParagraphSink& sink);

// The same for a document streamed a piece at a time: `head` (its first bytes, which
// hold the signature) and then the rest from `rest`.
bool ReadRtf(std::string_view head, ByteSource& rest, ParagraphSink& sink);

// The same paragraphs collected whole, or nothing without the signature.
std::optional<Document> ReadRtf(std::string_view bytes);

}  // namespace testron
