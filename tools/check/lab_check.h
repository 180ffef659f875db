#pragma once
// What a lab needs beyond files that read cleanly: the students' accounts can reach the
// test's files, and the results folder is one the program will write into and that keeps
// each student's record from the others.
//
// The checker runs as the teacher, so it cannot try the students' accounts; it reads the
// permission bits that apply to "other" accounts (ACLs are not weighed) and tries the
// results folder itself, as the program will.

#include <string>
#include <vector>

#include "results_settings.h"

namespace testron::check {

struct LabWarning {
    std::string kind;     // a stable identifier, listed in kinds.h
    std::string message;  // in Russian, naming the file or folder concerned
    std::string command;  // a shell command that mends it; empty when none will do
};

struct LabReport {
    std::string account;         // the account the check ran as
    std::string resultsFolder;   // absolute; empty when no records are kept or it cannot resolve
    std::string resultsWriters;  // who may write into the results folder, when it is there
    std::vector<LabWarning> warnings;
};

// The test folder `dir` (its files named by `files`, each checked when it exists) and the
// results folder its settings name.
LabReport CheckLab(const std::string& dir, const std::vector<std::string>& files,
                   const SettingsReading& settings);

}  // namespace testron::check
