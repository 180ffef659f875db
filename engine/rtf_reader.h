#pragma once
// Reads a Rich Text Format document into paragraphs of text runs.

#include <optional>
#include <string_view>

#include "document.h"

namespace testron {

// The document held by `bytes`, or nothing when the bytes do not start with the
// "{\rtf" signature (the caller then reads them as plain text). A truncated or
// unbalanced document still gives the text it holds.
std::optional<Document> ReadRtf(std::string_view bytes);

}  // namespace testron
