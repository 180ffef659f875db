#pragma once
// Text as a Windows-1251 file holds it, for plain-text question and title files.

#include <string>
#include <string_view>

namespace testron::test_support {

// UTF-8 in, Windows-1251 out: ASCII, the Russian alphabet with Ё and ё; "?" for the rest.
std::string Windows1251(std::string_view utf8);

}  // namespace testron::test_support
