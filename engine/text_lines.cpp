#include "text_lines.h"

#include <algorithm>
#include <limits>
#include <new>
#include <optional>
#include <stdexcept>
#include <utility>

#include "errors.h"
#include "file_bytes.h"
#include "layout.h"
#include "plain_text.h"
#include "rtf_reader.h"

namespace testron {

namespace {

// The first `count` bytes of the file, fewer when it is shorter.
std::string ReadHead(FileReader& file, std::size_t count) {
    std::string head(count, '\0');
    std::size_t filled = 0;
    while (filled < count) {
        const std::size_t got = file.Read(head.data() + filled, count - filled);
        if (got == 0) break;
        filled += got;
    }
    head.resize(filled);
    return head;
}

}  // namespace

TextLines::TextLines(int boxWidthPx, FontSpec boxFont, const TextMeasurer& measurer,
                     std::string_view shownText)
    : boxWidthPx_(boxWidthPx), boxFont_(std::move(boxFont)), measurer_(measurer) {
    lines_.Append(shownText);
    lines_.EndLine();
}

void TextLines::LoadFromFile(const std::string& name) {
    // Everything is read and laid out aside first, so a failure leaves the box as it was.
    DisplayLines lines;
    DocumentFormat format = DocumentFormat::Rtf;
    try {
        FileReader file(name);
        LineLayout layout(InnerWidth(boxWidthPx_), measurer_, boxFont_, lines);
        // The signature decides the reader. An RTF file is read a piece at a time and
        // never held whole; plain text is held whole, since its encoding is known only
        // from all of it.
        std::string head = ReadHead(file, RtfSignature.size());
        // Only a file without the RTF signature is plain text; a damaged RTF file still
        // gives what it holds rather than its raw markup.
        if (ReadRtf(head, file, layout)) {
            // What follows the document's last brace is no text, but a file that cannot
            // be read to its end is no file that can be loaded.
            DropRest(file);
        } else {
            ReadPlainText(ReadRest(file, std::move(head)), layout);
            format = DocumentFormat::PlainText;
        }
    } catch (const std::bad_alloc&) {
        // A file too large to hold in memory is one that cannot be loaded.
        throw LoadStreamFailure();
    } catch (const std::length_error&) {
        throw LoadStreamFailure();
    }
    lines_ = std::move(lines);
    format_ = format;
}

std::string_view TextLines::LineView(int n) const {
    if (n < 0 || n >= Count()) return {};
    return lines_[static_cast<std::size_t>(n)];
}

int TextLines::Count() const {
    constexpr std::size_t most = std::numeric_limits<int>::max();
    return static_cast<int>(std::min(lines_.Count(), most));
}

}  // namespace testron
