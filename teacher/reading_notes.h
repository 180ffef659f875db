#pragma once
// What the window says of the folders it read, in the line above its pages: a folder that
// cannot be read, records not trusted, a settings file, a scale or a class list that does
// not count, and what to do.

#include <QString>

#include "folder_reading.h"

namespace testron::teacher {

// Empty when all is well.
QString ReadingNotes(const ClassesRead& read);

}  // namespace testron::teacher
