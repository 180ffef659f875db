/*
 * Judges from owners, modes and ACLs whether students' accounts can read the test and hand in
 * records without reaching those of others, and adds a command to paste where it has one. CheckLab
 * makes one LabCheck, whose Run goes through the test folder first and then, if the settings keep
 * records, the results folder. The methods hand a FileAccess to each other and report through Warn
 * into the shared report_. The results folder is probed in a child process that changes its own
 * copy of report_, so what it finds must pass through Encoded and Decode. StudentsOptions stands
 * apart and turns a group's name or number into the options the check needs.
 */
#include "lab_check.h"

#include <grp.h>
#include <pwd.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <filesystem>

#include "access_rules.h"
#include "bounded_probe.h"
#include "file_access.h"
#include "file_system.h"
#include "kinds.h"
#include "record_store.h"
#include "results_folder_marker.h"

namespace testron::check {

namespace {

namespace fs = std::filesystem;

// A group no student is in: a record's writer's own group when the folder gives none.
constexpr gid_t WritersOwnGroup = static_cast<gid_t>(-2);

// For the text of messages alone; a path inside a command goes through ShellWord instead.
std::string Quoted(const std::string& text) {
    return "«" + text + "»";
}

// "rwx" letters of `bits`, as chmod takes them.
std::string Letters(unsigned bits) {
    // A bit that is not set leaves no dash, unlike PermissionText: MayWrite | MayEnter gives "wx",
    // ready to follow "o+" or "g-".
    std::string letters;
    if (bits & MayRead) letters += 'r';
    if (bits & MayWrite) letters += 'w';
    if (bits & MayEnter) letters += 'x';
    return letters;
}

// Strings in and out of the child that probes the results folder: each as its length and
// a colon before it.
void Put(std::string& out, const std::string& text) {
    // With the length in front, the text may itself hold colons or line breaks: "a:b" becomes
    // "3:a:b" and an empty string "0:".
    out += std::to_string(text.size()) + ":" + text;
}

// Reads one string that Put wrote at `at` and moves `at` past it. In "3:a:b0:" from 0 it finds the
// colon at 1, takes "a:b" and leaves `at` at 5. On false both `at` and `text` are as they were.
bool Take(const std::string& in, std::size_t& at, std::string& text) {
    const std::size_t colon = in.find(':', at);
    // Refuses a length without digits, and one of more than nine: up to 999999999 the sum below
    // cannot overflow, even in 32 bits.
    if (colon == std::string::npos || colon == at || colon - at > 9) return false;
    std::size_t size = 0;
    for (std::size_t i = at; i < colon; ++i) {
        if (in[i] < '0' || in[i] > '9') return false;
        size = size * 10 + static_cast<std::size_t>(in[i] - '0');
    }
    // Compares with what is left after the colon instead of adding to it, so nothing can wrap
    // around. Without this test substr would quietly return a shorter string from an answer that
    // was cut off.
    if (size > in.size() - colon - 1) return false;
    text = in.substr(colon + 1, size);
    at = colon + 1 + size;
    return true;
}

// One check of one test folder, good for a single Run, which moves the report out. It keeps
// references to the settings and options, so both must outlive it.
class LabCheck {
  public:
    // An empty `dir` stands for the working folder, and the path is made absolute so that walks
    // over its parts begin at the root. The student has a group but no account: an ordinary
    // member, whom no ACL entry names. NamedStudents makes the others.
    LabCheck(const std::string& dir, const SettingsReading& settings, const LabOptions& options)
        : testFolder_(fs::absolute(dir.empty() ? "." : dir).lexically_normal()),
          settings_(settings),
          options_(options),
          student_{options.studentsGroup, std::nullopt} {
        report_.account = AccountName(::geteuid());
        report_.studentsGroup = options.studentsGroup ? options.studentsGroupName : "";
        // A settings file or an explicit option marks the folder as meant for a lab; Run reads
        // this when it decides how seriously to present the findings.
        report_.forLab = settings.present || options.lab;
    }

    LabReport Run(const std::vector<std::string>& files) {
        TestFiles(files);
        if (settings_.settings.KeepsRecords()) ResultsFolder(settings_.settings.folder);
        // The checks put their findings into `warnings` whatever the folder is for. Outside a lab
        // they turn into notes here, which works because nothing has filled `notes` before; the
        // swap must stay after both checks.
        if (!report_.forLab) std::swap(report_.warnings, report_.notes);
        return std::move(report_);
    }

  private:
    // An empty command means there is nothing to paste, and the JSON report shows it as null.
    void Warn(const char* kind, std::string message, std::string command = {}) {
        report_.warnings.push_back({kind, std::move(message), std::move(command)});
    }

    // Without a students' group the check speaks of everyone else on the computer.
    std::string Students() const {
        if (!student_.group) return "Другие учётные записи";
        return "Ученики (группа " + Quoted(options_.studentsGroupName) + ")";
    }

    // The start of an ACL entry, to which callers add the permissions: "g:students:" for a group
    // named in the ACL, "g::" for the one that owns the file.
    std::string GroupEntry(Through through) const {
        return through == Through::NamedGroup ? "g:" + options_.studentsGroupName + ":" : "g::";
    }

    // "права drwxr-x---+, ученикам — запись ACL g:students:---"
    std::string AccessText(const FileAccess& file, unsigned wanted) const {
        // Asks for the same decision as the caller did, so the text shows the entry that settled
        // it and not merely the mode.
        const Decision decision = StudentMay(file, student_, wanted);
        std::string text = "права " + ModeText(file.mode) + (HasExtendedAcl(file) ? "+" : "");
        const Acl& acl = file.access;
        // Without a mask, 7 lets the bits through unchanged. With ownerGroup 6 and mask 4 the
        // group really has 4, "r--".
        const unsigned mask = acl.mask.value_or(7);
        // Returns before the mask is mentioned, since a mask does not limit the entry for others.
        if (decision.through == Through::Other) {
            return text + ", ученикам — права остальных " + PermissionText(acl.other);
        }
        if (decision.through == Through::OwnerGroup) {
            text += ", ученикам — права группы " + Quoted(GroupName(file.group)) + " " +
                    PermissionText(acl.ownerGroup & mask);
        } else {
            // A named entry is shown as it is stored, so the mask added below is needed to see its
            // effect: rw- under the mask r-- gives reading alone.
            for (const auto& [gid, bits] : acl.groups) {
                if (gid == *student_.group) {
                    text += ", ученикам — запись ACL " + GroupEntry(Through::NamedGroup) +
                            PermissionText(bits);
                }
            }
        }
        if (acl.mask) text += " при маске " + PermissionText(*acl.mask);
        return text;
    }

    // The command that grants students `wanted` on `path`, through the entry that now
    // refuses it.
    std::string Opening(const std::string& path, const FileAccess& file, unsigned wanted) const {
        // The refusing entry is the one to change: a member of the file's group is judged by the
        // group's bits even when others have more, so opening another entry would not help.
        const Decision decision = StudentMay(file, student_, wanted);
        const std::string word = ShellWord(path);
        if (decision.through == Through::Other) return "chmod o+" + Letters(wanted) + " " + word;
        // chmod g+ fits a plain mode alone. Once a file has an extended ACL, the group bits of its
        // mode are the mask, and chmod would change that instead of the entry.
        if (!HasExtendedAcl(file)) return "chmod g+" + Letters(wanted) + " " + word;
        // setfacl -m replaces an entry whole, so the bits it already has are joined to the wanted
        // ones: 4 | 1 gives 5, "r-x". Passing just `wanted` would take the reading away.
        unsigned bits = file.access.ownerGroup;
        if (decision.through == Through::NamedGroup) {
            for (const auto& [gid, granted] : file.access.groups) {
                if (gid == *student_.group) bits = granted;
            }
        }
        // setfacl widens the mask to the entries it changes.
        return "setfacl -m " + GroupEntry(decision.through) + PermissionText(bits | wanted) + " " +
               word;
    }

    // The change (without its file) that takes `bits` from students: chmod when the mode
    // says it all, setfacl on each entry that grants them otherwise.
    std::string Closing(const FileAccess& file, unsigned bits) const {
        // Leaves the file name to the caller, which lets Privacy add one path and OpenRecords put
        // the change inside a find command.
        const Decision decision = StudentMay(file, student_, bits);
        if (!HasExtendedAcl(file)) {
            return std::string(decision.through == Through::Other ? "chmod o-" : "chmod g-") +
                   Letters(bits);
        }
        return "setfacl -m " +
               ClosingEntries(file.access, file.group, student_, options_.studentsGroupName, bits);
    }

    // Shared by the test folder and the way to the results folder. The caller gives the kind and
    // what follows for students; the right they lack is entering in both cases.
    void ClosedFolder(const char* kind, const std::pair<std::string, FileAccess>& closed,
                      const std::string& consequence) {
        Warn(kind,
             Students() + " не могут войти в папку " + Quoted(closed.first) + " (" +
                 AccessText(closed.second, MayEnter) + "): " + consequence + " Откройте проход.",
             Opening(closed.first, closed.second, MayEnter));
    }

    void TestFiles(const std::vector<std::string>& files) {
        // A closed folder cuts off everything below it, so it is reported alone. The files and the
        // named entries get their turn in a later run, once the way is open.
        if (const auto closed = FirstClosedFolder(testFolder_, student_)) {
            return ClosedFolder(kind::StudentsCannotRead, *closed,
                                "у учеников программа не найдёт файлов теста.");
        }
        for (const std::string& name : files) TestFile(name);
        NamedOnTheWay(files);
    }

    // Students an entry of `acl` names, each by name: that entry, not their group's,
    // settles what they may do.
    std::vector<std::pair<std::string, Student>> NamedStudents(const Acl& acl) const {
        // The account put into the Student is what makes StudentMay weigh the entry for that user.
        // Without a students' group nobody can be told to be a student, so the list is empty.
        std::vector<std::pair<std::string, Student>> named;
        if (!student_.group) return named;
        for (const auto& [uid, bits] : acl.users) {
            if (InGroup(uid, *student_.group)) {
                named.emplace_back(AccountName(uid), Student{student_.group, uid});
            }
        }
        return named;
    }

    // Finds the entry by `uid`; `name` is for show. It gives, for example, "u:s1:r--" and the mask
    // if there is one, or just "u:s1" when the ACL has no such entry.
    static std::string UserEntry(const Acl& acl, const std::string& name, uid_t uid) {
        for (const auto& [id, bits] : acl.users) {
            if (id == uid) {
                std::string text = "u:" + name + ":" + PermissionText(bits);
                if (acl.mask) text += " при маске " + PermissionText(*acl.mask);
                return text;
            }
        }
        return "u:" + name;
    }

    // A student whom an entry on the way to the test, or on one of its files, shuts out.
    void NamedOnTheWay(const std::vector<std::string>& files) {
        // The paths with the right needed on each: entering for folders, reading for files. A test
        // in /srv/test gives "/", "/srv" and "/srv/test", then its files.
        std::vector<std::pair<std::string, unsigned>> paths;
        fs::path sofar;
        for (const fs::path& part : testFolder_) {
            sofar /= part;
            paths.emplace_back(sofar.string(), MayEnter);
        }
        for (const std::string& name : files) {
            paths.emplace_back((testFolder_ / name).string(), MayRead);
        }
        for (const auto& [path, wanted] : paths) {
            int error = 0;
            const auto file = AccessOf(path, error);
            // A path whose access cannot be read is passed over, so a file that is not there gives
            // no finding here.
            if (!file) continue;
            for (const auto& [name, student] : NamedStudents(file->access)) {
                if (StudentMay(*file, student, wanted).allowed) continue;
                // Taking the entry away puts the student back under the group's rights, which
                // TestFiles has weighed before this.
                Warn(kind::StudentsCannotRead,
                     "Запись ACL " + UserEntry(file->access, name, *student.account) +
                         " не даёт ученику " + Quoted(name) +
                         (wanted == MayEnter ? " войти в папку " : " прочитать файл ") +
                         Quoted(path) + ": у него программа не откроет тест. Уберите запись.",
                     "setfacl -x u:" + name + " " + ShellWord(path));
            }
        }
    }

    void TestFile(const std::string& name) {
        const std::string path = (testFolder_ / name).string();
        int error = 0;
        const auto file = AccessOf(path, error);
        // A file that is not there is not a matter of access, and a test need not have a settings
        // file; CheckFolder reports what it could not load separately.
        if (!file || StudentMay(*file, student_, MayRead).allowed) return;
        // Unlike the other files, the settings file does not keep the test from opening, so its
        // consequence is told differently.
        const std::string consequence =
            name == SettingsFileName
                ? "у учеников программа не прочтёт настройки и не сохранит их результаты."
                : "у учеников программа не сможет его открыть.";
        Warn(kind::StudentsCannotRead,
             "Файл " + Quoted(name) + " " + Students() + " не могут прочитать (" +
                 AccessText(*file, MayRead) + "): " + consequence + " Дайте право на чтение.",
             Opening(path, *file, MayRead));
    }

    void ResultsFolder(const std::string& folder) {
        // Looks at the setting as written, before it is resolved against the test folder. On this
        // way out resultsFolder stays empty in the report.
        if (folder.starts_with("~")) return Tilde(folder);
        const std::string path = ResolveResultsFolder(testFolder_.string(), folder);
        // Set before the child starts, so the report names the folder even when it does not
        // answer.
        report_.resultsFolder = path;
        // Everything that touches the folder runs in a child: a share that does not answer
        // holds the child, never the check.
        const std::size_t before = report_.warnings.size();
        // The child begins with the findings on the test files already in its copy of the report,
        // and `before` keeps it from sending them back. With 2 before and 5 after the probe, those
        // at 2, 3 and 4 return; sending the whole list would double the first two.
        const auto answer = RunBounded(
            [&] {
                ProbeResultsFolder(path);
                return Encoded(before);
            },
            options_.wait);
        if (!answer) return NotResponding(path);
        // An answer that cannot be read to its end adds this finding; what was decoded before the
        // break stays in the report.
        if (!Decode(*answer)) {
            Warn(kind::ResultsFolderMissing, "Папку результатов " + Quoted(path) +
                                                 " не удалось проверить: проверка прервалась.");
        }
    }

    // The writers come first, even when empty, then three strings for a warning: kind, message,
    // command. Decode reads in the same order, so a field added to one must be added to the other,
    // or it is lost on the way.
    std::string Encoded(std::size_t from) const {
        std::string out;
        Put(out, report_.resultsWriters);
        for (std::size_t i = from; i < report_.warnings.size(); ++i) {
            const LabWarning& warning = report_.warnings[i];
            Put(out, warning.kind);
            Put(out, warning.message);
            Put(out, warning.command);
        }
        return out;
    }

    bool Decode(const std::string& in) {
        std::size_t at = 0;
        if (!Take(in, at, report_.resultsWriters)) return false;
        // The answer must end exactly after a whole warning; one cut off in the middle makes the
        // result false.
        while (at < in.size()) {
            LabWarning warning;
            if (!Take(in, at, warning.kind) || !Take(in, at, warning.message) ||
                !Take(in, at, warning.command)) {
                return false;
            }
            // Kinds are ours, held to the list the help gives.
            for (const char* known : kind::All) {
                if (warning.kind == known) report_.warnings.push_back(warning);
            }
        }
        return true;
    }

    void NotResponding(const std::string& path) {
        // Whole seconds, rounded down: a wait of 2500 ms would be shown as 2.
        const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(options_.wait);
        Warn(kind::ResultsFolderNotResponding,
             "Папка результатов " + Quoted(path) + " не отвечает: за " +
                 std::to_string(seconds.count()) +
                 " с не удалось даже узнать, есть ли она. Так бывает, когда сетевой диск, на "
                 "котором она лежит, подключён, а сервер или сеть недоступны. Проверьте их и "
                 "запустите проверку снова.");
    }

    // The order matters: a step counts on those before it. Existence and type come first, then the
    // marker, then a trial write, and just then who else may do what. Runs in the child, from
    // which the warnings and resultsWriters are all that comes back.
    void ProbeResultsFolder(const std::string& path) {
        int error = 0;
        const auto box = AccessOf(path, error);
        if (!box) return Missing(path, error);
        if (!S_ISDIR(box->mode)) return NotFolder(path, box->mode);
        // Must stay ahead of Writable, so that no trial file is put into a folder that is not
        // known to be the results folder, such as an empty mount point.
        if (!Marked(path)) return;
        if (!Writable(path)) return;
        // Does not end the probe: what students may do is worth telling even when this account
        // cannot list the records.
        Readable(path);
        report_.resultsWriters = Writers(*box);
        // A folder students cannot write into is not a drop box yet: making it one settles
        // who may read what, too.
        if (ForStudents(path, *box)) Privacy(path, *box);
    }

    void Tilde(const std::string& folder) {
        // The account may have no entry, so a made-up home takes its place in the example. With
        // the home /home/u, "~/results" is shown as /home/u/results.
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
        // ENOTDIR means that a part of the path before its end is not a folder, which creating the
        // results folder would not cure; hence no command.
        if (error == ENOTDIR) {
            return Warn(kind::ResultsFolderNotFolder,
                        "На пути к папке результатов " + Quoted(path) +
                            " стоит файл, а не папка: программа не сможет положить туда записи.");
        }
        // Other errors, such as a refused permission, do not show that the folder is absent, so
        // the system's reason is given and no command to create it.
        if (error != ENOENT) {
            return Warn(kind::ResultsFolderMissing, "Папку результатов " + Quoted(path) +
                                                        " не удаётся открыть (" +
                                                        std::strerror(error) + ").");
        }
        // A parent that is absent too often points to a network disk that is not mounted, so the
        // message names it. For /srv/r the parent is /srv.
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
        // The caller has ruled out folders, and links were followed, so what is named here is the
        // thing a link leads to.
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
        // The reason serves the message alone: a marker that is absent and one that cannot be read
        // both leave the folder unmarked and end the probe.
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
        // The trial file has content because creating an empty one may succeed on a full disk;
        // 4096 bytes need room of their own.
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

    // The teacher runs the check, and reads the records with testron-results.
    void Readable(const std::string& path) {
        // Reading lets the account list the names, entering lets it open the records behind them;
        // testron-results needs both.
        if (::access(path.c_str(), R_OK | X_OK) == 0) return;
        Warn(kind::ResultsFolderNotReadable,
             "Учётная запись " + report_.account + ", от имени которой идёт проверка, не может " +
                 "прочитать список записей в " + Quoted(path) +
                 ": testron-results у неё записей не покажет. Если это учётная запись учителя, " +
                 "отдайте папку ей (или группе учителей).",
             "chown " + ShellWord(report_.account) + " " + ShellWord(path));
    }

    // Lists who can create files in the folder, which takes writing and entering together. The
    // mask is applied to the group entries: rwx under r-x is 7 & 5 = 5, which has no writing, so
    // that group is left out. The owner is named without a look at its bits.
    std::string Writers(const FileAccess& box) const {
        std::string writers = "владелец " + AccountName(box.owner);
        if (Has(box.access.ownerGroup & box.access.mask.value_or(7), MayWrite | MayEnter)) {
            writers += ", группа " + GroupName(box.group);
        }
        for (const auto& [gid, bits] : box.access.groups) {
            if (Has(bits & box.access.mask.value_or(7), MayWrite | MayEnter)) {
                writers += ", группа " + GroupName(gid) + " (ACL)";
            }
        }
        // Tested without the mask, which does not limit others.
        if (Has(box.access.other, MayWrite | MayEnter)) writers += ", все остальные";
        return writers;
    }

    // True when the whole of `wanted` is there: for 6 and wanted 3 the common bits are 2, so it is
    // false.
    static bool Has(unsigned bits, unsigned wanted) { return (bits & wanted) == wanted; }

    // False when students cannot write into the folder.
    bool ForStudents(const std::string& path, const FileAccess& box) {
        const std::string lost = "записи учеников будут ждать на их компьютерах.";
        // Looks at the way down to the parent alone. The folder itself is weighed next, where
        // entering and writing are asked for together.
        if (const auto closed = FirstClosedFolder(fs::path(path).parent_path(), student_)) {
            ClosedFolder(kind::StudentsCannotWrite, *closed, lost);
            return false;
        }
        const unsigned create = MayWrite | MayEnter;
        if (!StudentMay(box, student_, create).allowed) {
            // When a plain mode leaves students among the others, one chmod can set up the whole
            // drop box. 3773 is setgid and sticky, everything for owner and group, and writing and
            // entering without listing for others. Otherwise just the refusing entry is opened, as
            // the mode alone would not describe the rights.
            const bool byMode =
                StudentMay(box, student_, create).through == Through::Other && !HasExtendedAcl(box);
            Warn(kind::StudentsCannotWrite,
                 Students() + " не могут писать в папку результатов " + Quoted(path) + " (" +
                     AccessText(box, create) + "; пишут: " + Writers(box) + "): " + lost +
                     " Сделайте её ящиком для сдачи, куда ученики пишут, но не видят его "
                     "содержимого.",
                 byMode ? "chmod 3773 " + ShellWord(path) : Opening(path, box, create));
            return false;
        }
        // The program reads the marker with the student's account before it writes.
        const std::string marker = path + "/" + ResultsFolderMarkerName;
        int error = 0;
        const auto markerFile = AccessOf(marker, error);
        // Unlike the refusals above, this does not return false: students can write into the
        // folder itself, so who may read the records still has to be looked at.
        if (markerFile && !StudentMay(*markerFile, student_, MayRead).allowed) {
            Warn(kind::StudentsCannotWrite,
                 "Метку " + Quoted(marker) + " не могут прочитать ученики (" +
                     AccessText(*markerFile, MayRead) + "): у них программа не признает папку, и " +
                     lost + " Дайте право на чтение.",
                 Opening(marker, *markerFile, MayRead));
        }
        return true;
    }

    // Reached when students can write into the folder. The findings do not depend on each other,
    // so none returns early and one folder may get several.
    void Privacy(const std::string& path, const FileAccess& box) {
        const std::string word = ShellWord(path);
        // Reading a folder shows the names in it, even where the files themselves stay closed.
        if (StudentMay(box, student_, MayRead).allowed) {
            Warn(kind::RecordsOpen,
                 Students() + " видят список записей в " + Quoted(path) + " (" +
                     AccessText(box, MayRead) + "): ученик найдёт чужие записи. Уберите право.",
                 Closing(box, MayRead) + " " + word);
        }
        // Without the sticky bit, writing and entering are enough to delete or rename another
        // account's file, whatever that file's own mode says.
        if (!(box.mode & S_ISVTX)) {
            Warn(kind::RecordsOpen,
                 Students() + " пишут в " + Quoted(path) +
                     " и потому могут удалить или подменить чужие записи: у папки нет бита "
                     "sticky (" +
                     AccessText(box, MayWrite | MayEnter) + "). Поставьте его.",
                 "chmod +t " + word);
        }
        NewRecords(path, box);
        NamedInBox(path, box);
        OpenRecords(path);
    }

    // Students an entry of the folder's ACL, or of its default ACL, names.
    void NamedInBox(const std::string& path, const FileAccess& box) {
        const std::string word = ShellWord(path);
        for (const auto& [name, student] : NamedStudents(box.access)) {
            // Named students are weighed apart, since their own entry may grant what the group's
            // refuses, and the checks on the group would not show it.
            const bool lists = StudentMay(box, student, MayRead).allowed;
            const bool removes =
                !(box.mode & S_ISVTX) && StudentMay(box, student, MayWrite | MayEnter).allowed;
            // One entry gives one finding; when it allows both, the message speaks of the listing.
            // Removing it takes away both.
            if (!lists && !removes) continue;
            Warn(kind::RecordsOpen,
                 "Запись ACL " + UserEntry(box.access, name, *student.account) +
                     " позволяет ученику " + Quoted(name) +
                     (lists ? " видеть список записей в " : " удалять и подменять записи в ") +
                     Quoted(path) + ". Уберите запись.",
                 "setfacl -x u:" + name + " " + word);
        }
        // A new record gets named entries from the folder's default ACL, so without one there are
        // none to look for.
        if (!box.defaults) return;
        const FileAccess record = NewRecord(box, WritersOwnGroup);
        for (const auto& [name, student] : NamedStudents(record.access)) {
            if (!StudentMay(record, student, MayRead).allowed &&
                !StudentMay(record, student, MayWrite).allowed) {
                continue;
            }
            // With -d the command changes the default ACL alone. Records written earlier keep the
            // entries they got; OpenRecords looks at those.
            Warn(kind::RecordsOpen,
                 "Запись ACL по умолчанию " + UserEntry(*box.defaults, name, *student.account) +
                     " позволит ученику " + Quoted(name) + " читать новые записи других в " +
                     Quoted(path) + ". Уберите её.",
                 "setfacl -d -x u:" + name + " " + word);
        }
    }

    // A record written from now on: readable by other students unless the folder's default
    // ACL (or its group) keeps it from them.
    void NewRecords(const std::string& path, const FileAccess& box) {
        // Works out the rights a record would get, without creating one. If the folder passes on
        // no group, WritersOwnGroup keeps the group entry from matching students, who are then
        // judged as others.
        const FileAccess record = NewRecord(box, WritersOwnGroup);
        const unsigned readOrWrite = MayRead | MayWrite;
        // Reading and writing are asked about separately, because StudentMay grants a combination
        // when the student has the whole of it; asking for both at once would let a record pass
        // that students can only read.
        const bool open = StudentMay(record, student_, MayRead).allowed ||
                          StudentMay(record, student_, MayWrite).allowed;
        if (!open) return;
        std::string command;
        // An existing default ACL is narrowed in the entries that concern students.
        if (box.defaults) {
            command = "setfacl -d -m " + ClosingEntries(record.access, record.group, student_,
                                                        options_.studentsGroupName, readOrWrite);
        } else {
            // Without a default ACL the command has to give all three base entries. The group
            // keeps reading, for teachers, unless new records would belong to the students' own
            // group; then it gets "-", as "r" would leave them open to all students.
            const bool studentsGroupOwns = student_.group && *student_.group == record.group;
            command =
                std::string("setfacl -d -m u::rw,g::") + (studentsGroupOwns ? "-" : "r") + ",o::-";
        }
        Warn(kind::RecordsOpen,
             "Новые записи в " + Quoted(path) + " смогут прочитать другие ученики, знающие имя " +
                 "файла: программа создаёт запись с правами rw-r--r--, а " +
                 (box.defaults ? std::string("ACL по умолчанию папки их не сужает")
                               : std::string("у папки нет ACL по умолчанию")) +
                 " (права новой записи будут " + ModeText(record.mode) + ", группа " +
                 (record.group == WritersOwnGroup ? std::string("ученика-автора")
                                                  : Quoted(GroupName(record.group))) +
                 "). Задайте ACL по умолчанию (пакет acl).",
             command + " " + ShellWord(path));
    }

    // Records already there that a student may read or change.
    void OpenRecords(const std::string& path) {
        PosixFileSystem files;
        int open = 0;
        std::string example;
        std::string change;
        for (const std::string& name : files.List(path)) {
            // Passes over what is not a record, such as the marker.
            if (!IsRecordName(name)) continue;
            int error = 0;
            const auto record = AccessOf(path + "/" + name, error);
            // A record can disappear between the listing and this look at it, so that is no
            // finding.
            if (!record) continue;
            if (!StudentMay(*record, student_, MayRead).allowed &&
                !StudentMay(*record, student_, MayWrite).allowed) {
                continue;
            }
            // Tests the count before it grows: the first open record gives the example and the
            // command, the later ones are just counted.
            if (open++ == 0) {
                example = name;
                change = Closing(*record, MayRead | MayWrite);
            }
        }
        if (open == 0) return;
        // One command for the whole folder: find puts the file names in place of {}, and "+" gives
        // many of them to a single run of the change.
        Warn(kind::RecordsOpen,
             "Записей в " + Quoted(path) +
                 ", которые могут прочитать или изменить ученики: " + std::to_string(open) +
                 " (например, " + Quoted(example) + "). Оставьте их только учителям.",
             "find " + ShellWord(path) + " -name '*.json' -exec " + change + " {} +");
    }

    fs::path testFolder_;
    const SettingsReading& settings_;
    const LabOptions& options_;
    Student student_;
    LabReport report_;
};

}  // namespace

// `files` are bare names inside `dir`. The LabCheck lives until the end of this statement, so the
// references it keeps stay valid.
LabReport CheckLab(const std::string& dir, const std::vector<std::string>& files,
                   const SettingsReading& settings, const LabOptions& options) {
    return LabCheck(dir, settings, options).Run(files);
}

// Has three outcomes: options with a group; options without one, when no group was asked for and
// the default one does not exist here; and none, with `error` set, when a group that was asked for
// cannot be found.
std::optional<LabOptions> StudentsOptions(const std::string& given, std::string& error) {
    LabOptions options;
    const std::string name = given.empty() ? DefaultStudentsGroup : given;
    const group* entry = ::getgrnam(name.c_str());
    // The number is tried after the name, so a group whose name is "1001" wins over the one
    // numbered 1001. Fewer than ten digits keep the value at 999999999 or below, which fits gid_t
    // and cannot make stoul throw.
    if (entry == nullptr && !given.empty() &&
        given.find_first_not_of("0123456789") == std::string::npos && given.size() < 10) {
        const auto gid = static_cast<gid_t>(std::stoul(given));
        entry = ::getgrgid(gid);
        if (entry == nullptr) {
            // A group known by its number alone, as a central directory may leave it.
            options.studentsGroup = gid;
            options.studentsGroupName = given;
            return options;
        }
    }
    if (entry == nullptr) {
        if (given.empty()) return options;
        error = "группы учеников «" + given + "» на этом компьютере нет";
        return std::nullopt;
    }
    // Taken from the entry and not from `given`, so a group asked for by number still appears
    // under its name in messages and commands.
    options.studentsGroup = entry->gr_gid;
    options.studentsGroupName = entry->gr_name;
    return options;
}

}  // namespace testron::check
