/*
 * Holds class lists against the names found in runs, to tell who is absent and who is on no list.
 * A list named by the settings first has its file's type, owner and permissions checked; only then
 * is it read and matched with the names that have runs in that class. Each class ends with either
 * a roll or an error, and joining passes over those with an error.
 */
#include "class_roll.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <unordered_set>

#include "grade_scale.h"

namespace testron::results {

namespace {

// Why the class list a folder's settings name may not count; nothing when it may.
std::optional<std::string> UntrustedClassList(const std::string& path, const std::string& folder) {
    struct stat file {};
    struct stat parent {};
    // lstat looks at the path itself, so a symbolic link is refused as not being a regular file,
    // while the folder may be reached through one.
    if (::lstat(path.c_str(), &file) != 0 || ::stat(folder.c_str(), &parent) != 0)
        return std::string("не открывается: ") + std::strerror(errno);
    // Its size is the class list reader's to limit.
    return UntrustedSettings(file.st_mode, 0, file.st_uid, ::geteuid(), parent.st_uid);
}

}  // namespace

std::vector<std::string> NamesWithRuns(const ClassResults& results,
                                       std::optional<std::uint16_t> group) {
    std::vector<std::string> names;
    std::unordered_set<TextPool::Id> seen;
    for (const Run& run : results.runs) {
        // Both filters apply: with class 1 shown, asking for group 0 gives no names.
        if (results.shownClass && run.group != *results.shownClass) continue;
        if (group && run.group != *group) continue;
        if (run.student != TextPool::None && seen.insert(run.student).second)
            names.emplace_back(results.Text(run.student));
    }
    return names;
}

std::string SettingsClassListPath(const std::string& folder, const std::string& named) {
    return std::filesystem::path(named).is_absolute() ? named : folder + "/" + named;
}

ClassRoll RollOfClass(const ClassResults& results, std::uint16_t group,
                      const ClassListSource& source, const std::string& folder) {
    ClassRoll made{group, source.path, std::nullopt, std::nullopt};
    if (source.fromSettings) made.error = UntrustedClassList(source.path, folder);
    if (made.error) return made;
    const ClassList list = ReadClassList(source.path);
    made.error = list.error;
    if (!made.error) made.roll = CallRoll(list.names, NamesWithRuns(results, group));
    return made;
}

std::optional<Roll> JoinedRolls(const std::vector<ClassRoll>& rolls) {
    std::optional<Roll> joined;
    for (const ClassRoll& part : rolls) {
        if (!part.roll) continue;
        // Made at the first roll that counted, so a roll with nobody absent or unlisted still
        // differs from no roll.
        if (!joined) joined.emplace();
        joined->absent.insert(joined->absent.end(), part.roll->absent.begin(),
                              part.roll->absent.end());
        joined->unlisted.insert(joined->unlisted.end(), part.roll->unlisted.begin(),
                                part.roll->unlisted.end());
    }
    return joined;
}

}  // namespace testron::results
