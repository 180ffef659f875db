#include "teacher_records.h"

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

}  // namespace testron::teacher_test
