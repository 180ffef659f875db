/*
 * Reads whole files as bytes and builds paths from the TESTRON_FIXTURES and TESTRON_DATA folders
 * set at build time.
 */
#include "fixture_bytes.h"

#include <fstream>
#include <sstream>

namespace testron::test_support {

// Binary mode keeps line ends as stored. A failed open inserts nothing, which leaves the string
// empty.
std::string FileBytes(const std::filesystem::path& path) {
    std::ifstream file(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << file.rdbuf();
    return bytes.str();
}

std::filesystem::path FixturePath(std::string_view relativePath) {
    return std::filesystem::path(TESTRON_FIXTURES) / relativePath;
}

std::string FixtureBytes(std::string_view relativePath) {
    return FileBytes(FixturePath(relativePath));
}

std::filesystem::path DataPath(std::string_view name) {
    return std::filesystem::path(TESTRON_DATA) / name;
}

}  // namespace testron::test_support
