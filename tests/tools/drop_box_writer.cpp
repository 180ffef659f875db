// Writes into a results folder exactly as the program does, for the drop-box test, which
// runs it under students' and a teacher's accounts:
//
//   drop_box_writer mark FOLDER             make FOLDER a results folder (as --init does)
//   drop_box_writer write FOLDER NAME TEXT  keep TEXT as the record NAME, if FOLDER is marked
//
// Status 0 when done, 1 when the folder refused (the reason on standard error), 2 when
// the folder is not marked, 64 on a wrong command line.

#include <iostream>
#include <string>

#include "file_system.h"
#include "record_store.h"
#include "results_folder_marker.h"

int main(int argc, char** argv) {
    const std::string command = argc > 1 ? argv[1] : "";
    testron::PosixFileSystem files;
    testron::FileError error;
    if (command == "mark" && argc == 3) {
        error = testron::MarkResultsFolder(files, argv[2]);
    } else if (command == "write" && argc == 5) {
        if (!testron::IsMarkedResultsFolder(files, argv[2])) {
            std::cerr << "drop_box_writer: not a marked results folder\n";
            return 2;
        }
        error = testron::WriteAtomically(files, argv[2], argv[3], argv[4]);
    } else {
        std::cerr << "usage: drop_box_writer mark FOLDER | write FOLDER NAME TEXT\n";
        return 64;
    }
    if (error.empty()) return 0;
    std::cerr << "drop_box_writer: " << error << "\n";
    return 1;
}
