#pragma once
// Large Russian documents for the benchmarks, made at run time and never stored.
//
// The RTF is written the way Word writes it: font, colour and style tables, document
// properties and revision ids up front; then each paragraph in its own group, its text in
// Windows-1251 as \'hh escapes between Word's paragraph and character words, with bold,
// italic and other-font runs, list items with their rendered numbers, hyperlink fields,
// a character outside Windows-1251 as \uN with a fallback, and now and then a table row;
// output lines broken at about 200 bytes. The words come from a fixed list through a
// seeded generator, so a size always gives the same document.

#include <cstddef>
#include <string>

namespace testron::bench {

// A Word-style RTF document of about `targetBytes` bytes.
std::string MakeWordStyleRtf(std::size_t targetBytes);

// A question with a pasted screenshot, as Word saves it, of about `targetBytes` bytes:
// the Word-style header, a question, one picture as hex \pict data (a PNG for Word, a
// small metafile for older readers, lines of 128 hex digits) and five short answers. The
// picture is nearly all of the file.
std::string MakePictureRtf(std::size_t targetBytes);

// A hostile document: `variants` letters, each in a font of its own (two families, bold
// or not, italic or not, sizes from 1 point up), so that the layout measures with that
// many different fonts.
std::string MakeFontVariantsRtf(std::size_t variants);

// Plain Windows-1251 text of about `targetBytes` bytes: the same kind of paragraphs, one a
// line, CR LF ended.
std::string MakeRussianPlainText(std::size_t targetBytes);

// The first paragraph of either document, as UTF-8: what a reader that gets Russian right
// shows on its first line.
std::string FirstParagraphUtf8();
// The last paragraph, as UTF-8: a reader that stopped early does not show it.
std::string LastParagraphUtf8();

enum class GeneratedKind { WordRtf, PictureRtf, PlainText };

// The path of a generated document of `megabytes` MB in the system's temporary folder
// (TMPDIR, else /tmp), written on first use and reused afterwards.
std::string GeneratedFile(GeneratedKind kind, std::size_t megabytes);

// The same for MakeFontVariantsRtf(variants).
std::string FontVariantsFile(std::size_t variants);

}  // namespace testron::bench
