/*
 * Decides whether a workbook may be written to a path, and names the temporary file to write
 * first. WorkbookRefusal checks the folder, then the file's type, and only then lets IsOurWorkbook
 * look inside an existing file, where PartOf inflates one zip part to be searched for the mark.
 * Nothing here writes to disk.
 */
#include "workbook_file.h"

#include <unistd.h>
#include <zlib.h>

#include <array>
#include <cstdint>
#include <filesystem>
#include <fstream>

namespace testron::results {

namespace fs = std::filesystem;

namespace {

// The part of an .xlsx (a zip archive) that holds its custom properties.
constexpr std::string_view PropertiesPart = "docProps/custom.xml";
constexpr std::uint32_t LocalHeaderSignature = 0x04034b50;
constexpr std::size_t LocalHeaderSize = 30;
constexpr std::uint32_t MostPropertiesBytes = 1U << 20;

// Least significant byte first, as zip stores numbers: 50 4b 03 04 gives 0x04034b50.
std::uint32_t Little(const unsigned char* at, int bytes) {
    std::uint32_t value = 0;
    for (int i = bytes - 1; i >= 0; --i) value = value << 8 | at[i];
    return value;
}

// The bytes of the part `wanted`, inflated; empty when the archive does not hold it. Walks
// the local headers only, skipping each part's data, so a large workbook is never read whole.
std::string PartOf(std::ifstream& zip, std::string_view wanted) {
    std::array<unsigned char, LocalHeaderSize> header{};
    while (zip.read(reinterpret_cast<char*>(header.data()), header.size())) {
        // The central directory after the last part has another signature, which ends the walk.
        if (Little(header.data(), 4) != LocalHeaderSignature) return {};
        const std::uint32_t method = Little(&header[8], 2);
        const std::uint32_t packed = Little(&header[18], 4);
        const std::uint32_t unpacked = Little(&header[22], 4);
        std::string name(Little(&header[26], 2), '\0');
        const std::uint32_t extra = Little(&header[28], 2);
        zip.read(name.data(), static_cast<std::streamsize>(name.size()));
        zip.seekg(extra, std::ios::cur);
        if (name != wanted) {
            zip.seekg(packed, std::ios::cur);
            continue;
        }
        // The sizes come from the file itself, so they are bounded before memory is set aside.
        if (packed > MostPropertiesBytes || unpacked > MostPropertiesBytes) return {};
        std::string data(packed, '\0');
        if (!zip.read(data.data(), packed)) return {};
        if (method == 0) return data;
        if (method != Z_DEFLATED) return {};
        std::string text(unpacked, '\0');
        z_stream stream{};
        // Negative window bits select raw deflate: zip parts carry no zlib header.
        if (inflateInit2(&stream, -MAX_WBITS) != Z_OK) return {};
        stream.next_in = reinterpret_cast<Bytef*>(data.data());
        stream.avail_in = packed;
        stream.next_out = reinterpret_cast<Bytef*>(text.data());
        stream.avail_out = unpacked;
        const int status = inflate(&stream, Z_FINISH);
        inflateEnd(&stream);
        // Z_STREAM_END means the whole stream fitted the declared size; anything else counts as no
        // part.
        return status == Z_STREAM_END ? text : std::string();
    }
    return {};
}

fs::path FolderOf(const std::string& path) {
    const fs::path parent = fs::path(path).parent_path();
    return parent.empty() ? fs::path(".") : parent;
}

}  // namespace

// A file that cannot be opened yields empty properties, so it is not ours.
bool IsOurWorkbook(const std::string& path) {
    std::ifstream zip(path, std::ios::binary);
    const std::string properties = PartOf(zip, PropertiesPart);
    const std::string mark = std::string("<vt:lpwstr>") + WorkbookMarkValue + "</vt:lpwstr>";
    return properties.find(std::string("name=\"") + WorkbookMarkName + "\"") != std::string::npos &&
           properties.find(mark) != std::string::npos;
}

std::optional<std::string> WorkbookRefusal(const std::string& path,
                                           const std::string& recordsFolder) {
    const std::string named = "«" + path + "»";
    std::error_code error;
    // Compares the folders themselves, not their spelling, so a link to the records folder is
    // caught too.
    if (fs::equivalent(FolderOf(path), recordsFolder, error)) {
        return "таблица " + named + " попала бы в папку записей: укажите файл в другой папке";
    }
    // Looks at a symbolic link itself, not its target, so even a link to our own workbook is
    // refused.
    const fs::file_status status = fs::symlink_status(path, error);
    if (status.type() == fs::file_type::not_found) return std::nullopt;
    if (status.type() != fs::file_type::regular) {
        return named + " — не обычный файл: таблицу туда не записать";
    }
    if (!IsOurWorkbook(path)) {
        return named + " уже есть и это не таблица testron-results: её не перезаписать";
    }
    return std::nullopt;
}

// For "a/out.xlsx" and process 42: "a/.out.xlsx.42.tmp". Staying in the same folder keeps the
// rename within one filesystem.
std::string TemporaryBeside(const std::string& path) {
    const std::string hidden =
        "." + fs::path(path).filename().string() + "." + std::to_string(::getpid()) + ".tmp";
    return (FolderOf(path) / hidden).string();
}

}  // namespace testron::results
