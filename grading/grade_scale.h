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

// What a results folder's testron-results.conf says; no file: nothing, no error.
struct FolderSettings {
    std::optional<GradeScale> scale;
    std::string error;  // in Russian, naming the file and the line
};

FolderSettings ReadFolderSettings(const std::string& folder);

}  // namespace testron::results
