#pragma once
// The teacher's grades: the least number of right answers (of six) for each grade,
// "5:6,4:5,3:4"; below the lowest step the grade is 2. The option and the setting keep the
// teacher's word, "marks". Given on the command line or once per results
// folder in its testron-results.conf:
//
//   ; marks for this class
//   marks = 5:6,4:5,3:4

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace testron::results {

inline constexpr int LowestGrade = 2;
inline constexpr const char* FolderSettingsName = "testron-results.conf";

class GradeScale {
  public:
    struct Step {
        int grade;
        int leastRight;
    };

    // Nothing when `text` is not a scale; `error` then says why, in Russian.
    static std::optional<GradeScale> Parse(const std::string& text, std::string& error);

    int GradeFor(int right) const;
    const std::vector<Step>& Steps() const { return steps_; }  // highest grade first
    std::vector<int> Grades() const;                           // highest first, 2 last

  private:
    std::vector<Step> steps_;
};

// What a results folder's testron-results.conf says; no file: nothing, no warning.
struct FolderSettings {
    std::optional<GradeScale> marks;
    std::optional<std::string> classList;  // "class_list = FILE": the file as written
    std::vector<std::string> warnings;     // in Russian: what was ignored and why
};

// Students can write into a results folder, so its settings file is read only when the
// teacher could have put it there: a regular file of at most FolderSettingsSizeLimit bytes,
// owned by root, by the account reading it or by the folder's owner, that no other account
// may change. Anything else there (a pipe, a device, a link, a student's file) is named in
// a warning and ignored; it is opened without following a link and without waiting on a
// pipe, and checked as opened before a byte is read. A faulty line is a warning too.
FolderSettings ReadFolderSettings(const std::string& folder);

inline constexpr long FolderSettingsSizeLimit = 8 * 1024;

// Why a settings file of `owner` and `mode`, `size` bytes, is not the teacher's; nothing
// when it may be. `reader` runs testron-results; `folderOwner` owns the results folder.
std::optional<std::string> UntrustedSettings(unsigned mode, long size, unsigned owner,
                                             unsigned reader, unsigned folderOwner);

// The settings in `text`, read as testron.conf is read (any of its encodings, comments
// after a value); `path` names the file in warnings.
FolderSettings ParseFolderSettings(std::string_view text, const std::string& path);

}  // namespace testron::results
