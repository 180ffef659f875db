#pragma once
// Records for the teacher's window tests, written as the program writes them.

#include <string>

#include "result_record.h"
#include "scratch_folder.h"

namespace testron::teacher_test {

// A run of a six-question file; `picks` has one letter a question: 'R' the key, 'W' a wrong
// answer, '.' none. Started at `startedAt`, its last copy written `minutes` later.
ResultRecord Run6(const std::string& student, const std::string& picks,
                  const std::string& startedAt = "2026-12-15T10:00:00+03:00", int minutes = 5,
                  RunEnding ending = RunEnding::Finished);

// Writes `record` into `folder` as `name` the way the program does: under a hidden name,
// then renamed, so no reader sees it half written.
void Deliver(const std::string& folder, const std::string& name, const ResultRecord& record);

// Two class folders, 7а and 7б, with a run each of one test and a scale each: 5:6,4:5,3:4 in
// the first, 5:5,4:4,3:3 in the second.
struct TwoClassFolders {
    TwoClassFolders();

    test_support::ScratchFolder root;
    std::string first;
    std::string second;
};

}  // namespace testron::teacher_test
