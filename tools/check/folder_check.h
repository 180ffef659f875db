#pragma once
// Reads a folder's question files and title file exactly as the program reads them, and
// says what is wrong with each.

#include <functional>
#include <string>

#include "document.h"
#include "report.h"
#include "text_width.h"

namespace testron::check {

// How the program reads its files: its measurer and window font, and the widths of its
// boxes, taken from the windows themselves (see StoredReaderBoxes in the ui layer).
struct ReadingSetup {
    const TextMeasurer& measurer;
    std::string titleFile;     // the file the splash reads its title from
    FontSpec boxFont;          // the windows' font, for text that brings no font of its own
    int questionBoxWidth = 0;  // the test window's hidden reader box
    int titleBoxWidth = 0;     // the splash window's hidden reader box
    int titleLabelWidth = 0;   // the splash label the title is drawn in
    // Width of a title as the splash label draws it.
    std::function<double(const std::string&)> titleWidth;
    // A failure's message as the program's error box shows it.
    std::function<std::string(const std::string&)> errorBoxText;
};

// The question file `name` in `dir`, read by the program's reader into six questions.
QuestionFileReport CheckQuestionFile(const std::string& dir, const std::string& name,
                                     const ReadingSetup& setup);

// The title file `name` in `dir`, read by the splash's reader.
TitleReport CheckTitleFile(const std::string& dir, const std::string& name,
                           const ReadingSetup& setup);

// The title file and "1.rtf" … "5.rtf" in `dir`.
FolderReport CheckFolder(const std::string& dir, const ReadingSetup& setup, const LabOptions& lab);

}  // namespace testron::check
