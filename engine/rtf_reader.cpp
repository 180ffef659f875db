// Placeholder until the RTF scanner lands: every file reads as plain text.
#include "rtf_reader.h"

namespace testron {

std::optional<Document> ReadRtf(std::string_view) { return std::nullopt; }

}  // namespace testron
