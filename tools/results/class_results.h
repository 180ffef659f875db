#pragma once
// testron-results' view of a results folder: every record that reads, in class order, the
// ones that do not with the reason, and how each question went over the class.

#include <string>
#include <vector>

#include "file_system.h"
#include "result_record.h"

namespace testron::results {

struct ReadRecord {
    std::string file;  // its name in the folder
    ResultRecord record;
};

struct UnreadableRecord {
    std::string file;
    std::string reason;  // in Russian
};

// One question of one question file, over every record that had it.
struct QuestionSummary {
    std::string questionFile;
    int number = 0;  // 1 … 6
    std::string text;
    int asked = 0;            // records that showed it
    int right = 0;            // of them, answered right
    int answered = 0;         // of them, answered at all
    std::string commonWrong;  // the wrong answer picked most often; empty: none
    int commonWrongCount = 0;
};

struct ClassResults {
    std::string folder;
    std::vector<ReadRecord> records;  // by student's name, then start time
    std::vector<UnreadableRecord> unreadable;
    std::vector<QuestionSummary> questions;  // by question file, then number
};

// Reads every record file of `folder` (see IsRecordName).
ClassResults ReadResultsFolder(FileSystem& fs, const std::string& folder);

// The name shown for a record: the student's, or a dash when no name was asked.
std::string StudentShown(const ResultRecord& record);

// The mark of one question in the class table: "+" right, "−" wrong, "·" not answered.
std::string QuestionMark(const RecordedQuestion& question);

// When the run started, to the minute: "2026-12-15 13:24".
std::string StartShown(const ResultRecord& record);

// How the run ended, in a word or two of Russian.
std::string EndingShown(RunEnding ending);

}  // namespace testron::results
