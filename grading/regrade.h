#pragma once
// Grading old runs by a key fixed after the lesson. The question files of a test's folder
// are read as they are now, the way the program reads them; a run whose six questions and
// their answers are a file's (by text, whatever key the run was graded by) is judged again
// by that file's key, as the program would judge it today: the answer picked is right when
// its text is the key's. The record on disk is never touched; only the copy read is.

#include <array>
#include <string>
#include <vector>

#include "result_record.h"
#include "test_data.h"
#include "text_lines.h"

namespace testron::results {

struct KeyFile {
    std::string name;  // "1.rtf" … "5.rtf"
    std::array<Question, QuestionCount> questions;
};

struct KeyFolder {
    std::string folder;
    std::vector<KeyFile> files;
    std::vector<std::string> unusable;  // in Russian: a file that cannot give a key, and why
};

// Reads 1.rtf … 5.rtf of `folder` through `reader`, which lays lines out as the test
// window's box does. A file the program could not load, or whose key is not one of its
// answers, judges nothing and is listed as unusable.
KeyFolder ReadKeyFolder(const std::string& folder, TextLines& reader);

enum class Regrading {
    NoFile,        // no file of the folder holds these questions
    SameScore,     // judged again, the same number right
    ScoreChanged,  // judged again, a different number right
};

// Judges `record`'s questions by the key of the file that holds them.
Regrading Regrade(const KeyFolder& key, ResultRecord& record);

}  // namespace testron::results
