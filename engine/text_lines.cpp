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

TextLines::TextLines(int boxWidthPx, FontSpec boxFont, const TextMeasurer& measurer)
    : boxWidthPx_(boxWidthPx), boxFont_(std::move(boxFont)), measurer_(measurer) {
    // A box shows its own name until a file is loaded.
    lines_.OpenLineText() = "RichEdit1";
    lines_.EndLine();
}

void TextLines::LoadFromFile(const std::string& name) {
    // Everything is read and laid out aside first, so a failure leaves the box as it was.
    DisplayLines lines;
    DocumentFormat format = DocumentFormat::Rtf;
    try {
        const std::string bytes = ReadWholeFile(name);
        LineLayout layout(InnerWidth(boxWidthPx_), measurer_, boxFont_, lines);
        // Only a file without the RTF signature is plain text; a damaged RTF file still
        // gives what it holds rather than its raw markup.
        if (!ReadRtf(bytes, layout)) {
            ReadPlainText(bytes, layout);
            format = DocumentFormat::PlainText;
        }
        lines.ShrinkToFit();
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
