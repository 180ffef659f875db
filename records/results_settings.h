#pragma once
// The opt-in settings of a test's folder: the file "testron.conf" beside the question
// files. Without it, the program keeps no results and asks no name.
//
//     [results]
//     folder = results        ; where records go: relative to the test's folder, or absolute
//     ask_name = true         ; ask the student's name before the test
//
// ";" or "#" at the start of a line or after a space or tab begins a comment, outside
// double quotes. The file is read in any encoding a question file may have: UTF-8 with or
// without a mark, UTF-16 with a mark, Windows-1251.
//
// The reader is strict: it says what it does not understand (testron-check shows that to
// the teacher) and the program goes on with what it did understand.

#include <string>
#include <string_view>
#include <vector>

namespace testron {

inline constexpr const char* SettingsFileName = "testron.conf";

struct ResultsSettings {
    std::string folder;    // as written in the file; empty: no records are kept
    bool askName = false;  // ask the student's name and show it on the results screen

    bool KeepsRecords() const { return !folder.empty(); }
};

// Something in the file that the reader did not take, in Russian for the teacher.
struct SettingsNote {
    int line = 0;  // from 1; 0: the file as a whole
    std::string message;
};

struct SettingsReading {
    bool present = false;     // whether the folder has a settings file at all
    bool unreadable = false;  // present, but its bytes could not be read
    ResultsSettings settings;
    std::vector<SettingsNote> notes;
};

// Reads the text of a settings file.
SettingsReading ParseResultsSettings(std::string_view text);

// One line of a settings file as the reader sees it: decoded to UTF-8, its comment and the
// blanks around it cut. testron-results reads its folder's settings file through this too.
struct SettingsLine {
    int number = 0;  // from 1
    std::string text;
};

// The lines of `text` that hold something, in order.
std::vector<SettingsLine> SettingsLines(std::string_view text);

// Reads "testron.conf" in `testFolder` ("" or "." for the working folder). A missing file
// gives the defaults and no note; one that cannot be read gives the defaults and a note.
SettingsReading ReadResultsSettings(const std::string& testFolder);

// The results folder as an absolute path: `folder` taken relative to `testFolder`.
std::string ResolveResultsFolder(const std::string& testFolder, const std::string& folder);

}  // namespace testron
