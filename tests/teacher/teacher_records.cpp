/*
 * Makes result records in memory and puts them on disk as JSON for the window tests. A record from
 * Run6 goes through Deliver, which serialises it and writes it atomically; TwoClassFolders does
 * this once in each of its folders and then adds the two scales.
 */
#include "teacher_records.h"

#include <filesystem>
#include <stdexcept>

#include "file_system.h"
#include "record_builder.h"
#include "record_json.h"
#include "record_store.h"

namespace testron::teacher_test {

ResultRecord Run6(const std::string& student, const std::string& picks,
                  const std::string& startedAt, int minutes, RunEnding ending) {
    return test_support::RecordBuilder()
        .ProgramVersion("1.0.0")
        .Student(student)
        .Started(startedAt, minutes)
        .Ending(ending)
        .Picks(picks)
        .LeftWindow(1, 12)
        .Build();
}

void Deliver(const std::string& folder, const std::string& name, const ResultRecord& record) {
    PosixFileSystem fs;
    const Status written = WriteAtomically(fs, folder, name, records::RecordToJson(record));
    if (!written.Ok())
        throw std::runtime_error("the test record was not written: " + written.Text());
}

// Five right answers tell the scales apart: the first folder's 4:5 gives grade 4, the second's 5:5
// gives 5. `first` and `second` are built from `root`, which must stay declared before them.
TwoClassFolders::TwoClassFolders() : first(root / "7а"), second(root / "7б") {
    std::filesystem::create_directory(first);
    std::filesystem::create_directory(second);
    Deliver(first, "a.json", Run6("Алексеев", "RRRRRW"));
    Deliver(second, "a.json", Run6("Борисова", "RRRRRW"));
    root.Write("7а/testron-results.conf", "marks = 5:6,4:5,3:4\n");
    root.Write("7б/testron-results.conf", "marks = 5:5,4:4,3:3\n");
}

}  // namespace testron::teacher_test
