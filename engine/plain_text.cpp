// Placeholder until the plain-text reader lands.
#include "plain_text.h"

namespace testron {

Document ReadPlainText(std::string_view) { return {}; }

}  // namespace testron
