/*
 * Writes a grade scale into the settings file of a results folder. SaveScale first has
 * TeachersFile examine and read the present file, then merges the scale into that text and
 * replaces the file in one step. If the check or the write fails, it returns a message for the
 * teacher and the scale is not kept.
 */
#include "scale_saving.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <sstream>

#include "file_system.h"
#include "folder_settings_edit.h"
#include "record_store.h"

namespace testron::teacher {

namespace {

QString Q(const std::string& text) {
    return QString::fromStdString(text);
}

// The file as it is now: empty when there is none; nothing (and `why`) when it is not one
// the teacher put there.
std::optional<std::string> TeachersFile(const std::string& folder, const std::string& path,
                                        std::string& why) {
    struct stat file {};
    // lstat looks at a link itself, not at its target, so the mode judged below shows that it is a
    // link.
    if (::lstat(path.c_str(), &file) != 0) {
        // No file yet is the normal first save: the scale is then merged into an empty text. Other
        // errors refuse the save.
        if (errno == ENOENT) return std::string();
        why = std::strerror(errno);
        return std::nullopt;
    }
    struct stat home {};
    if (::stat(folder.c_str(), &home) != 0) {
        why = std::strerror(errno);
        return std::nullopt;
    }
    // The owner is judged against both the user running the program and the owner of the folder,
    // which is why the folder is examined too.
    if (const auto untrusted = results::UntrustedSettings(
            file.st_mode, static_cast<long>(file.st_size), file.st_uid, ::geteuid(), home.st_uid)) {
        why = *untrusted;
        return std::nullopt;
    }
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    // An empty file is no failure: copying nothing sets the fail bit of `bytes`, not of `in`, and
    // an empty string is returned.
    if (!in) {
        why = "файл не читается";
        return std::nullopt;
    }
    return bytes.str();
}

}  // namespace

std::optional<QString> SaveScale(const std::string& folder, const results::GradeScale& scale) {
    const std::string path = folder + "/" + results::FolderSettingsName;
    // Filled by TeachersFile whenever it returns nothing, and used only then.
    std::string why;
    const std::optional<std::string> now = TeachersFile(folder, path, why);
    if (!now) {
        return QStringLiteral(
                   "Шкалу не сохранить: файлу «%1» нельзя доверять (%2). Удалите его "
                   "или попросите администратора — и задайте шкалу снова.")
            .arg(Q(path), Q(why));
    }
    PosixFileSystem fs;
    // The text just read goes in with the new scale, since the whole file is replaced and not just
    // a line of it.
    const Status written = WriteAtomically(fs, folder, results::FolderSettingsName,
                                           results::SettingsWithMarks(*now, scale));
    if (!written.Ok()) {
        const int code = written.Why().code;
        // These three codes mean that writing is not permitted, so the advice is to ask for the
        // right; others, such as a full disk, give only the system's reason.
        const bool forbidden = code == EACCES || code == EPERM || code == EROFS;
        return (forbidden ? QStringLiteral("Шкалу не сохранить в «%1»: %2. У вашей учётной записи "
                                           "нет права писать в эту папку — попросите "
                                           "администратора его дать.")
                          : QStringLiteral("Шкалу не сохранить в «%1»: %2."))
            .arg(Q(path), Q(written.Text()));
    }
    return std::nullopt;
}

}  // namespace testron::teacher
