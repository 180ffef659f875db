#pragma once
// Files the tests read: the stored fixtures (tests/fixtures) and the sample set (data/).

#include <filesystem>
#include <string>
#include <string_view>

namespace testron::test_support {

// The whole file at `path`; empty when it cannot be read.
std::string FileBytes(const std::filesystem::path& path);

// tests/fixtures/<relativePath>, e.g. "rtf/List.rtf".
std::filesystem::path FixturePath(std::string_view relativePath);
std::string FixtureBytes(std::string_view relativePath);

// data/<name>, the sample question set shipped with the program.
std::filesystem::path DataPath(std::string_view name);

}  // namespace testron::test_support
