#pragma once
// A results folder is one the teacher set up, never one that merely happens to exist.
//
// The program never makes a results folder and writes records only into a folder that
// holds the marker file below. A share that is not mounted leaves an empty mount point
// (or no folder at all) behind; neither holds the marker, so a record meant for the share
// waits on this machine instead of vanishing into the local disk under the mount point.
// The teacher makes the marker once with `testron-results --init FOLDER`.

#include <string>

#include "file_system.h"

namespace testron {

// A hidden file, so that it never shows among the records.
inline constexpr const char* ResultsFolderMarkerName = ".testron-results";

// Whether `folder` holds the marker as a regular file.
bool IsMarkedResultsFolder(FileSystem& fs, const std::string& folder);

// Makes `folder` when it is missing (its parent must exist) and writes the marker into it
// when it has none. The marker's text says what it is for, for whoever finds it.
Status MarkResultsFolder(FileSystem& fs, const std::string& folder);

}  // namespace testron
