/*
 * Knows a results folder by whether its marker file can be read, and marks one by making the
 * folder and then writing the marker if none is there.
 */
#include "results_folder_marker.h"

#include "record_store.h"

namespace testron {

namespace {

constexpr const char* MarkerText =
    "Тестрон: папка результатов. Программа пишет записи только в папку с этим файлом.\n"
    "Testron: results folder. The program writes records only into a folder holding this "
    "file.\n";

// A marker is a line or two; anything longer is not ours.
constexpr std::size_t MarkerReadLimit = 4096;

std::string MarkerPath(const std::string& folder) {
    return folder + "/" + ResultsFolderMarkerName;
}

}  // namespace

bool IsMarkedResultsFolder(FileSystem& fs, const std::string& folder) {
    return fs.Read(MarkerPath(folder), MarkerReadLimit).Ok();
}

Status MarkResultsFolder(FileSystem& fs, const std::string& folder) {
    if (Status made = fs.MakeFolder(folder); !made.Ok()) return made;
    // A marker already there is left untouched, so marking the same folder twice is Ok.
    if (IsMarkedResultsFolder(fs, folder)) return {};
    return WriteAtomically(fs, folder, ResultsFolderMarkerName, MarkerText);
}

}  // namespace testron
