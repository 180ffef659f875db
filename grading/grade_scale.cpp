/*
 * Parses grade scales and a results folder's settings, and turns a count of right answers into a
 * grade. The settings file is opened first and checked through its open descriptor, then read up
 * to a size limit and parsed line by line, with the scale's own parser called for its value. A
 * file that is refused gives a warning in place of settings, while a missing one gives no warning.
 * Steps are sorted by falling grade and checked when a scale is parsed, and the grade lookup
 * relies on that order.
 */
#include "grade_scale.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstring>
#include <sstream>

#include "account_name.h"
#include "results_settings.h"
#include "test_data.h"

namespace testron::results {

namespace {

constexpr int HighestGrade = 100;

std::optional<int> Number(std::string_view text) {
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The whole text must be a number: "6x" stops early, and empty or overflowing text sets the
    // error.
    if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

std::string Trimmed(const std::string& text) {
    const auto first = text.find_first_not_of(" \t\r");
    if (first == std::string::npos) return {};
    return text.substr(first, text.find_last_not_of(" \t\r") - first + 1);
}

std::optional<GradeScale::Step> ParseStep(const std::string& item, std::string& error) {
    const auto colon = item.find(':');
    const auto grade = Number(Trimmed(item.substr(0, colon)));
    // Without a colon the item has no second number and fails below; "5:6:7" fails too, as "6:7"
    // is not a number.
    const auto least =
        colon == std::string::npos ? std::nullopt : Number(Trimmed(item.substr(colon + 1)));
    if (!grade || !least) {
        error = "«" + item + "» — нужно ОЦЕНКА:ВЕРНЫХ, например 5:6,4:5,3:4";
        return std::nullopt;
    }
    if (*grade <= LowestGrade || *grade > HighestGrade) {
        error = "«" + item + "» — оценка от 3 до 100 (ниже последней ступени ставится 2)";
        return std::nullopt;
    }
    if (*least < 0 || *least > QuestionCount) {
        error = "«" + item + "» — верных ответов бывает от 0 до 6";
        return std::nullopt;
    }
    return GradeScale::Step{*grade, *least};
}

}  // namespace

std::optional<GradeScale> GradeScale::Parse(const std::string& text, std::string& error) {
    GradeScale scale;
    std::istringstream items(text);
    std::string item;
    // An empty item between two commas is an error, but one trailing comma is accepted, since
    // getline finds nothing after it.
    while (std::getline(items, item, ',')) {
        const auto step = ParseStep(Trimmed(item), error);
        if (!step) return std::nullopt;
        scale.steps_.push_back(*step);
    }
    if (scale.steps_.empty()) {
        error = "шкала оценок пуста: нужно, например, 5:6,4:5,3:4";
        return std::nullopt;
    }
    std::sort(scale.steps_.begin(), scale.steps_.end(),
              [](const Step& a, const Step& b) { return a.grade > b.grade; });
    for (std::size_t i = 1; i < scale.steps_.size(); ++i) {
        const Step& higher = scale.steps_[i - 1];
        const Step& lower = scale.steps_[i];
        if (higher.grade == lower.grade) {
            error = "оценка " + std::to_string(lower.grade) + " указана дважды";
            return std::nullopt;
        }
        // Sorted by falling grade, the counts must fall strictly too. With "5:5,4:5" five right
        // answers would always give 5, and the 4 could never be reached.
        if (higher.leastRight <= lower.leastRight) {
            error = "за " + std::to_string(higher.grade) + " нужно больше верных ответов, чем за " +
                    std::to_string(lower.grade);
            return std::nullopt;
        }
    }
    return scale;
}

int GradeScale::GradeFor(int right) const {
    // The first step met is the highest grade earned. With "5:6,4:5,3:4", five right answers miss
    // 6 and meet 5, giving 4; three meet no step and fall through to LowestGrade.
    for (const Step& step : steps_) {
        if (right >= step.leastRight) return step.grade;
    }
    return LowestGrade;
}

std::vector<int> GradeScale::Grades() const {
    std::vector<int> grades;
    for (const Step& step : steps_) grades.push_back(step.grade);
    // A last step of 0 is met by every count, so LowestGrade can then never be given. Parse
    // refuses an empty scale, so back() has a step to return.
    if (steps_.back().leastRight > 0) grades.push_back(LowestGrade);
    return grades;
}

std::optional<std::string> UntrustedSettings(unsigned mode, long size, unsigned owner,
                                             unsigned reader, unsigned folderOwner) {
    if (!S_ISREG(mode)) return std::string("это не обычный файл");
    if (size > FolderSettingsSizeLimit) {
        return "файл больше " + std::to_string(FolderSettingsSizeLimit / 1024) + " КБ";
    }
    // Root, the reader and the folder's owner are accepted as owners; the class list check uses
    // this same rule.
    if (owner != 0 && owner != reader && owner != folderOwner) {
        return "его владелец — учётная запись " + AccountName(owner) +
               ", а не вы, не root и не владелец папки";
    }
    // Mode 0644 passes, while 0664 is refused for its group write bit.
    if ((mode & (S_IWGRP | S_IWOTH)) != 0)
        return std::string("его могут менять другие учётные записи");
    return std::nullopt;
}

FolderSettings ParseFolderSettings(std::string_view text, const std::string& path) {
    FolderSettings settings;
    for (const SettingsLine& line : SettingsLines(text)) {
        const auto where = path + ", строка " + std::to_string(line.number) + ": ";
        const auto equals = line.text.find('=');
        const std::string key = Trimmed(line.text.substr(0, equals));
        const std::string value =
            equals == std::string::npos ? std::string() : Trimmed(line.text.substr(equals + 1));
        if (equals != std::string::npos && key == "marks") {
            std::string error;
            // A later "marks" line replaces an earlier one even when it does not parse, which
            // leaves no scale set. The split is at the first "=", so a value may hold others.
            settings.marks = GradeScale::Parse(value, error);
            if (!settings.marks)
                settings.warnings.push_back(where + error + "; шкала не действует");
        } else if (equals != std::string::npos && key == "class_list" && !value.empty()) {
            settings.classList = value;
        } else {
            settings.warnings.push_back(
                where + "понятны только строки «marks = 5:6,4:5,3:4» и «class_list = ФАЙЛ»");
        }
    }
    return settings;
}

namespace {

// The folder's settings file opened as described at ReadFolderSettings; -1 with `why` set
// (or empty when there is no such file).
int OpenTrusted(const std::string& folder, const std::string& path, std::string& why) {
    // O_NOFOLLOW makes a symbolic link at the end of the path fail with ELOOP, and O_NONBLOCK
    // keeps the open from waiting on a pipe that has no writer; the type check below then refuses
    // the pipe.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) {
        if (errno == ELOOP)
            why = "это символьная ссылка";
        else if (errno != ENOENT)
            why = std::string("не открывается: ") + std::strerror(errno);
        return -1;
    }
    struct stat file {};
    struct stat parent {};
    // fstat asks about the descriptor that will be read, so replacing the file at this path after
    // the open does not change what was checked.
    if (::fstat(fd, &file) != 0 || ::stat(folder.c_str(), &parent) != 0) {
        why = std::string("не читается: ") + std::strerror(errno);
    } else if (const auto untrusted = UntrustedSettings(file.st_mode, file.st_size, file.st_uid,
                                                        ::geteuid(), parent.st_uid)) {
        why = *untrusted;
    }
    // An empty `why` means every check passed, so the caller must pass it in empty; the descriptor
    // returned is then the caller's to close.
    if (why.empty()) return fd;
    ::close(fd);
    return -1;
}

}  // namespace

FolderSettings ReadFolderSettings(const std::string& folder) {
    const std::string path = folder + "/" + FolderSettingsName;
    std::string why;
    const int fd = OpenTrusted(folder, path, why);
    if (fd < 0) {
        FolderSettings ignored;
        if (!why.empty()) ignored.warnings.push_back(path + " не действует: " + why);
        return ignored;
    }
    // One byte more than the limit, so a file that grew after its size was checked shows as too
    // long instead of being cut off unnoticed.
    std::string text(static_cast<std::size_t>(FolderSettingsSizeLimit) + 1, '\0');
    std::size_t got = 0;
    // A read may return less than asked for, so it repeats until the end of the file or a full
    // buffer, and a call interrupted by a signal is tried again.
    while (got < text.size()) {
        const ssize_t n = ::read(fd, text.data() + got, text.size() - got);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        got += static_cast<std::size_t>(n);
    }
    ::close(fd);
    if (got > static_cast<std::size_t>(FolderSettingsSizeLimit)) {
        return {std::nullopt, std::nullopt, {path + " не действует: файл вырос при чтении"}};
    }
    text.resize(got);
    return ParseFolderSettings(text, path);
}

}  // namespace testron::results
