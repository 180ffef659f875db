#include "file_access.h"

#include <grp.h>
#include <pwd.h>

#include <cerrno>

namespace testron::check {

std::string ModeText(mode_t mode) {
    std::string text = S_ISDIR(mode) ? "d" : S_ISREG(mode) ? "-" : "?";
    const char* letters = "rwxrwxrwx";
    for (int bit = 0; bit < 9; ++bit) text += (mode & (0400 >> bit)) ? letters[bit] : '-';
    const auto special = [&text](std::size_t at, bool set, char withX, char withoutX) {
        if (set) text[at] = text[at] == 'x' ? withX : withoutX;
    };
    special(3, mode & S_ISUID, 's', 'S');
    special(6, mode & S_ISGID, 's', 'S');
    special(9, mode & S_ISVTX, 't', 'T');
    return text;
}

std::string AccountName(uid_t uid) {
    const passwd* entry = ::getpwuid(uid);
    return entry != nullptr ? entry->pw_name : std::to_string(uid);
}

std::string GroupName(gid_t gid) {
    const group* entry = ::getgrgid(gid);
    return entry != nullptr ? entry->gr_name : std::to_string(gid);
}

std::optional<struct stat> StatusOf(const std::string& path, int& error) {
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0) {
        error = errno;
        return std::nullopt;
    }
    return info;
}

bool Allows(const struct stat& info, mode_t bits) {
    return (info.st_mode & bits) == bits;
}

std::optional<std::string> FirstClosedFolder(const std::filesystem::path& path) {
    std::filesystem::path sofar;
    for (const std::filesystem::path& part : path) {
        sofar /= part;
        int error = 0;
        const auto info = StatusOf(sofar.string(), error);
        if (info && S_ISDIR(info->st_mode) && !Allows(*info, S_IXOTH)) return sofar.string();
    }
    return std::nullopt;
}

std::string ShellWord(const std::string& path) {
    if (path.find_first_not_of("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789"
                               "/._-+,=:@%") == std::string::npos) {
        return path;
    }
    std::string quoted = "'";
    for (char c : path) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return quoted + "'";
}

}  // namespace testron::check
