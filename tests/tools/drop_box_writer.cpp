// Writes into a results folder exactly as the program does, for the drop-box test, which
// runs it under students' and a teacher's accounts:
//
//   drop_box_writer mark FOLDER             make FOLDER a results folder (as --init does)
//   drop_box_writer write FOLDER NAME TEXT  keep TEXT as the record NAME, if FOLDER is marked
//   drop_box_writer courier FOLDER OUTBOX NAME TEXT
//                                           keep TEXT as a run's final copy through the
//                                           program's courier, wait as the closing program
//                                           does and print where it went: in-folder,
//                                           on-this-machine, not-kept or pending
//
// Status 0 when done, 1 when the folder refused (the reason on standard error), 2 when
// the folder is not marked, 64 on a wrong command line.

#include <chrono>
#include <iostream>
#include <memory>
#include <string>

#include "file_system.h"
#include "record_courier.h"
#include "record_store.h"
#include "results_folder_marker.h"

namespace {

const char* OutcomeName(testron::KeepOutcome outcome) {
    switch (outcome) {
        case testron::KeepOutcome::InFolder:
            return "in-folder";
        case testron::KeepOutcome::OnThisMachine:
            return "on-this-machine";
        case testron::KeepOutcome::NotKept:
            return "not-kept";
        case testron::KeepOutcome::Pending:
            break;
    }
    return "pending";
}

int Courier(char** argv) {
    testron::RecordCourier courier(std::make_shared<testron::PosixFileSystem>(), argv[2], argv[3],
                                   argv[4], [](const std::string&) { return std::nullopt; });
    const testron::SteadyClock clock;
    courier.Keep(testron::RecordCopy{1, argv[5], true}, clock.Now());
    std::cout << OutcomeName(courier.Settle(clock)) << "\n";
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    const std::string command = argc > 1 ? argv[1] : "";
    if (command == "courier" && argc == 6) return Courier(argv);
    testron::PosixFileSystem files;
    testron::Status done;
    if (command == "mark" && argc == 3) {
        done = testron::MarkResultsFolder(files, argv[2]);
    } else if (command == "write" && argc == 5) {
        if (!testron::IsMarkedResultsFolder(files, argv[2])) {
            std::cerr << "drop_box_writer: not a marked results folder\n";
            return 2;
        }
        done = testron::WriteAtomically(files, argv[2], argv[3], argv[4]);
    } else {
        std::cerr << "usage: drop_box_writer mark FOLDER | write FOLDER NAME TEXT | courier "
                     "FOLDER OUTBOX NAME TEXT\n";
        return 64;
    }
    if (done.Ok()) return 0;
    std::cerr << "drop_box_writer: " << done.Why().text << "\n";
    return 1;
}
