#pragma once
// A test's folder read for --key the way the program reads it: with its own font metrics,
// window font and the width of its question box, so a line that wraps on screen wraps here
// in the same place. Starts Qt (off screen) for the font metrics, and ends it afterwards.

#include <string>

#include "regrade.h"

namespace testron::results {

KeyFolder ReadKeyAsTheProgramDoes(const std::string& folder);

}  // namespace testron::results
