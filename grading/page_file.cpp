/*
 * Decides whether the HTML page may go to a path, and writes it there in one step. PageRefusal
 * only looks; WritePage does not repeat its checks, so a caller has to ask PageRefusal first. Both
 * return a Russian message on refusal or failure and nothing on success.
 */
#include "page_file.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>

#include "results_output.h"

namespace testron::results {

namespace fs = std::filesystem;

namespace {

// The signature sits in the page's head, well within its first bytes.
constexpr std::size_t SignatureWithin = 4096;

// A file that cannot be opened gives an empty head and so does not count as ours.
bool IsOurPage(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    std::string head(SignatureWithin, '\0');
    file.read(head.data(), static_cast<std::streamsize>(head.size()));
    head.resize(static_cast<std::size_t>(file.gcount()));
    return head.starts_with("<!DOCTYPE html>") && head.find(PageSignature) != std::string::npos;
}

fs::path FolderOf(const std::string& path) {
    const fs::path parent = fs::path(path).parent_path();
    return parent.empty() ? fs::path(".") : parent;
}

}  // namespace

std::optional<std::string> PageRefusal(const std::string& path, const std::string& recordsFolder) {
    const std::string named = "«" + path + "»";
    std::error_code error;
    // Compares the folders themselves, not their spelling, so a link to the records folder is
    // caught too. If either cannot be examined the answer is false and the checks go on.
    if (fs::equivalent(FolderOf(path), recordsFolder, error)) {
        return "страница " + named + " попала бы в папку записей: укажите файл в другой папке";
    }
    // Does not follow a link, so a link at `path` is refused as not a regular file.
    const fs::file_status status = fs::symlink_status(path, error);
    if (status.type() == fs::file_type::not_found) return std::nullopt;
    if (status.type() != fs::file_type::regular) {
        return named + " — не обычный файл: страницу туда не записать";
    }
    if (!IsOurPage(path)) {
        return named + " уже есть и это не страница testron-results: её не перезаписать";
    }
    return std::nullopt;
}

std::optional<std::string> WritePage(const std::string& path,
                                     const std::function<void(std::ostream&)>& write) {
    const fs::path target(path);
    // Hidden, and this process's own.
    std::string hidden(".");
    // For out/page.html and process 42 this gives out/.page.html.42.tmp. Being in the target's
    // folder lets the rename replace the page in one step.
    hidden.append(target.filename().string()).append(".").append(std::to_string(::getpid()));
    const fs::path temporary = FolderOf(path) / hidden.append(".tmp");
    std::ofstream file(temporary, std::ios::binary | std::ios::trunc);
    if (!file) {
        return "не удалось записать «" + path + "»: " + std::strerror(errno);
    }
    write(file);
    file.flush();
    // Taken after the flush, so buffered output has reached the system; the close is checked
    // separately below.
    const bool written = static_cast<bool>(file);
    file.close();
    std::error_code error;
    if (!written || file.fail()) {
        fs::remove(temporary, error);
        return "не удалось записать «" + path + "»: на диске нет места или нет доступа";
    }
    fs::rename(temporary, target, error);
    if (error) {
        fs::remove(temporary, error);
        return "не удалось записать «" + path + "»: " + error.message();
    }
    return std::nullopt;
}

}  // namespace testron::results
