#include "lab_check.h"

#include <pwd.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <filesystem>

#include "file_access.h"
#include "file_system.h"
#include "kinds.h"
#include "record_store.h"
#include "results_folder_marker.h"

namespace testron::check {

namespace {

namespace fs = std::filesystem;

std::string Quoted(const std::string& text) {
    return "«" + text + "»";
}

LabWarning ClosedFolder(const char* kind, const std::string& folder,
                        const std::string& consequence) {
    int error = 0;
    const auto info = StatusOf(folder, error);
    return {kind,
            "Другие учётные записи не могут войти в папку " + Quoted(folder) + " (права " +
                (info ? ModeText(info->st_mode) : std::string("?")) +
                ", нет права x для остальных): " + consequence + " Откройте проход.",
            "chmod o+x " + ShellWord(folder)};
}

class LabCheck {
  public:
    LabCheck(const std::string& dir, const SettingsReading& settings)
        : testFolder_(fs::absolute(dir.empty() ? "." : dir).lexically_normal()),
          settings_(settings) {
        report_.account = AccountName(::geteuid());
    }

    LabReport Run(const std::vector<std::string>& files) {
        TestFiles(files);
        if (settings_.settings.KeepsRecords()) ResultsFolder(settings_.settings.folder);
        return std::move(report_);
    }

  private:
    void Warn(const char* kind, std::string message, std::string command = {}) {
        report_.warnings.push_back({kind, std::move(message), std::move(command)});
    }

    void TestFiles(const std::vector<std::string>& files) {
        if (const auto closed = FirstClosedFolder(testFolder_)) {
            report_.warnings.push_back(ClosedFolder(
                kind::StudentsCannotRead, *closed, "у учеников программа не найдёт файлов теста."));
            return;
        }
        for (const std::string& name : files) TestFile(name);
    }

    void TestFile(const std::string& name) {
        const std::string path = (testFolder_ / name).string();
        int error = 0;
        const auto info = StatusOf(path, error);
        if (!info || Allows(*info, S_IROTH)) return;
        const std::string consequence =
            name == SettingsFileName
                ? "у учеников программа не прочтёт настройки и не сохранит их результаты."
                : "у учеников программа не сможет его открыть.";
        Warn(kind::StudentsCannotRead,
             "Файл " + Quoted(name) + " не могут прочитать другие учётные записи (права " +
                 ModeText(info->st_mode) + "): " + consequence + " Дайте право на чтение.",
             "chmod o+r " + ShellWord(path));
    }

    void ResultsFolder(const std::string& folder) {
        if (folder.starts_with("~")) return Tilde(folder);
        const std::string path = ResolveResultsFolder(testFolder_.string(), folder);
        report_.resultsFolder = path;
        int error = 0;
        const auto info = StatusOf(path, error);
        if (!info) return Missing(path, error);
        if (!S_ISDIR(info->st_mode)) return NotFolder(path, info->st_mode);
        if (!Marked(path)) return;
        if (!Writable(path)) return;
        report_.resultsWriters = Writers(*info);
        // A folder students cannot write into is not a drop box yet: making it one settles
        // who may read what, too.
        if (ForStudents(path, *info)) Privacy(path, *info);
    }

    void Tilde(const std::string& folder) {
        const passwd* me = ::getpwuid(::geteuid());
        const std::string home = me != nullptr ? me->pw_dir : "/home/…";
        Warn(kind::ResultsFolderTilde,
             "Папка результатов " + Quoted(folder) +
                 " начинается с «~», а программа не раскрывает «~» в домашнюю папку (и у "
                 "ученика это была бы его собственная): она искала бы папку с именем «~» в "
                 "папке теста. Укажите полный путь, например " +
                 Quoted(home + folder.substr(1)) + ".");
    }

    void Missing(const std::string& path, int error) {
        if (error == ENOTDIR) {
            return Warn(kind::ResultsFolderNotFolder,
                        "На пути к папке результатов " + Quoted(path) +
                            " стоит файл, а не папка: программа не сможет положить туда записи.");
        }
        if (error != ENOENT) {
            return Warn(kind::ResultsFolderMissing, "Папку результатов " + Quoted(path) +
                                                        " не удаётся открыть (" +
                                                        std::strerror(error) + ").");
        }
        const std::string parent = fs::path(path).parent_path().string();
        int parentError = 0;
        const bool parentThere = StatusOf(parent, parentError).has_value();
        std::string message = "Папки результатов " + Quoted(path) + " нет";
        if (!parentThere) message += ", нет и папки " + Quoted(parent) + ", в которой ей быть";
        message +=
            ". Программа папку не создаёт: записи будут ждать на компьютерах учеников. Если "
            "папка на сетевом диске, сначала убедитесь, что он подключён; потом создайте её.";
        Warn(kind::ResultsFolderMissing, message, "testron-results --init " + ShellWord(path));
    }

    void NotFolder(const std::string& path, mode_t mode) {
        const char* what = S_ISREG(mode)                      ? "файл"
                           : S_ISCHR(mode) || S_ISBLK(mode)   ? "устройство"
                           : S_ISFIFO(mode) || S_ISSOCK(mode) ? "канал"
                                                              : "не папка";
        Warn(kind::ResultsFolderNotFolder,
             "Папка результатов " + Quoted(path) + " — не папка, а " + what +
                 ": программа не сможет положить туда записи. Укажите в " + SettingsFileName +
                 " папку.");
    }

    bool Marked(const std::string& path) {
        PosixFileSystem files;
        if (IsMarkedResultsFolder(files, path)) return true;
        const std::string marker = path + "/" + ResultsFolderMarkerName;
        int error = 0;
        std::string reason = "в ней нет метки " + std::string(ResultsFolderMarkerName);
        if (StatusOf(marker, error)) {
            const Status why = files.Read(marker, 4096).State();
            reason = "её метку " + Quoted(marker) + " не удаётся прочитать (" + why.Text() + ")";
        }
        Warn(kind::ResultsFolderUnmarked,
             "Программа не пишет в папку результатов " + Quoted(path) + ": " + reason +
                 ". Записи будут ждать на компьютерах учеников. Если это та самая папка (а "
                 "не пустая точка подключения неподключённого сетевого диска), отметьте её.",
             "testron-results --init " + ShellWord(path));
        return false;
    }

    // Writes and removes a small hidden file, as the program writes its records: a
    // read-only or full disk shows only when written to.
    bool Writable(const std::string& path) {
        PosixFileSystem files;
        // Hidden, never a record's name, and unlike any probe a power cut left behind.
        const auto now = std::chrono::steady_clock::now().time_since_epoch().count();
        const std::string probe = path + "/.testron-check-" + std::to_string(::getpid()) + "-" +
                                  std::to_string(now) + ".tmp";
        const Status written = files.WriteNewFile(probe, std::string(4096, '\n'));
        if (written.Ok()) {
            files.Remove(probe);
            return true;
        }
        Warn(kind::ResultsFolderNotWritable, "В папку результатов " + Quoted(path) +
                                                 " не удаётся записать (" + written.Text() +
                                                 "): программа не сможет положить туда записи.");
        return false;
    }

    static std::string Writers(const struct stat& info) {
        std::string writers = "владелец " + AccountName(info.st_uid);
        if (Allows(info, S_IWGRP | S_IXGRP)) writers += ", группа " + GroupName(info.st_gid);
        if (Allows(info, S_IWOTH | S_IXOTH)) writers += ", все остальные";
        return writers;
    }

    // Students write as "other" accounts (or as members of the folder's group). False when
    // they cannot.
    bool ForStudents(const std::string& path, const struct stat& info) {
        const std::string lost = "записи учеников будут ждать на их компьютерах.";
        if (const auto closed = FirstClosedFolder(fs::path(path).parent_path())) {
            report_.warnings.push_back(ClosedFolder(kind::StudentsCannotWrite, *closed, lost));
            return false;
        }
        const bool byOthers = Allows(info, S_IWOTH | S_IXOTH);
        if (!byOthers && !Allows(info, S_IWGRP | S_IXGRP)) {
            Warn(kind::StudentsCannotWrite,
                 "В папку результатов " + Quoted(path) + " может писать только " + Writers(info) +
                     " (права " + ModeText(info.st_mode) + "): " + lost +
                     " Сделайте её ящиком для сдачи, куда ученики пишут, но не видят его "
                     "содержимого.",
                 "chmod 3773 " + ShellWord(path));
            return false;
        }
        // The program reads the marker with the student's account before it writes.
        const std::string marker = path + "/" + ResultsFolderMarkerName;
        int error = 0;
        const auto markerInfo = StatusOf(marker, error);
        if (markerInfo && !Allows(*markerInfo, byOthers ? S_IROTH : S_IRGRP)) {
            Warn(kind::StudentsCannotWrite,
                 "Метку " + Quoted(marker) + " не могут прочитать ученики (права " +
                     ModeText(markerInfo->st_mode) + "): у них программа не признает папку, и " +
                     lost + " Дайте право на чтение.",
                 "chmod a+r " + ShellWord(marker));
        }
        return true;
    }

    void Privacy(const std::string& path, const struct stat& info) {
        if (Allows(info, S_IROTH | S_IXOTH)) {
            Warn(kind::RecordsOpen,
                 "Любая учётная запись видит список записей в " + Quoted(path) + " (права " +
                     ModeText(info.st_mode) + "): ученик найдёт чужие записи. Уберите право.",
                 "chmod o-r " + ShellWord(path));
        }
        if (Allows(info, S_IWOTH | S_IXOTH) && !(info.st_mode & S_ISVTX)) {
            Warn(kind::RecordsOpen,
                 "Каждый, кто может писать в " + Quoted(path) +
                     ", может и удалить или подменить чужие записи: у папки нет бита sticky "
                     "(права " +
                     ModeText(info.st_mode) + "). Поставьте его.",
                 "chmod +t " + ShellWord(path));
        }
        if (Allows(info, S_IXOTH)) OpenRecords(path);
    }

    // Records that any account reaching the folder may read or change.
    void OpenRecords(const std::string& path) {
        PosixFileSystem files;
        int open = 0;
        std::string example;
        for (const std::string& name : files.List(path)) {
            if (!IsRecordName(name)) continue;
            int error = 0;
            const auto info = StatusOf(path + "/" + name, error);
            if (!info || !(info->st_mode & (S_IROTH | S_IWOTH))) continue;
            if (open++ == 0) example = name;
        }
        if (open == 0) return;
        Warn(kind::RecordsOpen,
             "Записей в " + Quoted(path) + ", которые может прочитать или изменить любая " +
                 "учётная запись: " + std::to_string(open) + " (например, " + Quoted(example) +
                 "). Оставьте их только учителям.",
             "find " + ShellWord(path) + " -name '*.json' -exec chmod o-rw {} +");
    }

    fs::path testFolder_;
    const SettingsReading& settings_;
    LabReport report_;
};

}  // namespace

LabReport CheckLab(const std::string& dir, const std::vector<std::string>& files,
                   const SettingsReading& settings) {
    return LabCheck(dir, settings).Run(files);
}

}  // namespace testron::check
