#pragma once
// A test's folder read for a key fixed after the lesson, the way the program reads it: with
// its own font metrics, window font and question box width, so a question that wraps on
// screen is the same text here. Needs the application object; call it off the window's
// thread (the folder may be on a share).

#include <string>

#include "regrade.h"

namespace testron::teacher {

results::KeyFolder ReadFixedKey(const std::string& folder);

}  // namespace testron::teacher
