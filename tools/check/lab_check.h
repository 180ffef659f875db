#pragma once
// What a lab needs beyond files that read cleanly: the students' accounts can reach the
// test's files, and the results folder is one the program will write into and that keeps
// each student's record from the others.
//
// The checker runs as the teacher, so it cannot try the students' accounts; it works out
// what they may do from each file's owner, group, mode and ACL (access_rules.h), for an
// account in the students' group, and tries the results folder itself, as the program will.

#include <sys/types.h>

#include <chrono>
#include <optional>
#include <string>
#include <vector>

#include "bounded_probe.h"
#include "results_settings.h"

namespace testron::check {

// The group the lab guide puts students in; assumed when none is named and it exists.
inline constexpr const char* DefaultStudentsGroup = "students";

struct LabOptions {
    bool lab = false;                    // judge the folder as a lab's even without testron.conf
    std::optional<gid_t> studentsGroup;  // none: students are "other" accounts only
    std::string studentsGroupName;
    // How long the results folder may take to answer: a share that does not answer
    // otherwise holds the check for as long as it is down.
    std::chrono::milliseconds wait{StandardWait};
};

struct LabWarning {
    std::string kind;     // a stable identifier, listed in kinds.h
    std::string message;  // in Russian, naming the file or folder concerned
    std::string command;  // a shell command that mends it; empty when none will do
};

struct LabReport {
    std::string account;         // the account the check ran as
    std::string studentsGroup;   // the students' group assumed; empty when none
    bool forLab = false;         // testron.conf or --lab: access faults are findings
    std::string resultsFolder;   // absolute; empty when no records are kept or it cannot resolve
    std::string resultsWriters;  // who may write into the results folder, when it is there
    std::vector<LabWarning> warnings;
    // What would stand in students' way, for a folder that is not yet a lab's: a test
    // written in the author's own folder is fine there.
    std::vector<LabWarning> notes;
};

// The test folder `dir` (its files named by `files`, each checked when it exists) and the
// results folder its settings name.
LabReport CheckLab(const std::string& dir, const std::vector<std::string>& files,
                   const SettingsReading& settings, const LabOptions& options);

// The students' group named `given` (a name or a number); none, with `error` set, when this
// machine has no such group. An empty `given` takes the guide's group when it exists.
std::optional<LabOptions> StudentsOptions(const std::string& given, std::string& error);

}  // namespace testron::check
