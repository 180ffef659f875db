#pragma once
// The roll of each class read: its class list held against the names of its runs. A class
// list a folder's settings file names must be the teacher's, as the settings file is, or a
// student could take a name off it; one the teacher chose by hand is theirs already.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "class_results.h"

namespace testron::results {

// Every name that has a run in class `group`, or in every class the report shows when
// none, once, in the order first met.
std::vector<std::string> NamesWithRuns(const ClassResults& results,
                                       std::optional<std::uint16_t> group = std::nullopt);

// The file "class_list = FILE" names in the settings of `folder`: FILE taken from the
// folder when it is not absolute.
std::string SettingsClassListPath(const std::string& folder, const std::string& named);

// Where a class's list comes from.
struct ClassListSource {
    std::string path;
    bool fromSettings = false;  // named by the folder's settings file: checked before it counts
};

// One class's roll: its list and who has no run or matches no one; or, when the list does
// not count, why not.
struct ClassRoll {
    std::uint16_t group = 0;
    std::string list;
    std::optional<Roll> roll;
    std::optional<std::string> error;  // in Russian
};

// Class `group` of `results` held against the list `source` names; `folder` is the class's
// results folder.
ClassRoll RollOfClass(const ClassResults& results, std::uint16_t group,
                      const ClassListSource& source, const std::string& folder);

// The rolls that counted as one: the absent of each class, then the names no list holds,
// class after class. Nothing when no roll counted.
std::optional<Roll> JoinedRolls(const std::vector<ClassRoll>& rolls);

}  // namespace testron::results
