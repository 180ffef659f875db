#include "test_folder_check.h"

#include "errors.h"
#include "folder_check.h"
#include "program_reading.h"
#include "text_lines.h"

namespace testron::teacher {

namespace {

// The display lines of a file the check could read, laid out at `width` as the program
// lays them out.
std::vector<std::string> DisplayLines(const std::string& dir, const check::FileReport& file,
                                      int width, const check::ReadingSetup& setup) {
    if (file.error) return {};
    TextLines lines(width, setup.boxFont, setup.measurer);
    try {
        lines.LoadFromFile(dir + "/" + file.name);
    } catch (const Exception&) {
        return {};  // the file changed since the check read it; its findings stand alone
    }
    std::vector<std::string> shown;
    for (int n = 0; n < lines.Count(); ++n) shown.push_back(lines.Line(n));
    return shown;
}

}  // namespace

CheckedFolder CheckTestFolder(const std::string& dir) {
    const check::ProgramReading reading;
    const check::ReadingSetup& setup = reading.Setup();
    // The students' group as testron-check assumes it without --students.
    std::string unused;
    const check::LabOptions lab = check::StudentsOptions("", unused).value_or(check::LabOptions{});
    CheckedFolder checked{check::CheckFolder(dir, setup, lab), {}};
    const check::FolderReport& report = checked.report;
    checked.lines[report.title.name] = DisplayLines(dir, report.title, setup.titleBoxWidth, setup);
    for (const check::QuestionFileReport& file : report.files)
        checked.lines[file.name] = DisplayLines(dir, file, setup.questionBoxWidth, setup);
    return checked;
}

}  // namespace testron::teacher
