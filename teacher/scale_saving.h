#pragma once
// The grade scale edited in the teacher's window, kept in the results folder's
// testron-results.conf (written whole, under a temporary name, then renamed). A file there
// that the teacher did not put (a student's, one others may change, a link) is never taken
// over: its lines would become the teacher's.

#include <QString>

#include <optional>
#include <string>

#include "grade_scale.h"

namespace testron::teacher {

// Nothing when the scale was kept, else why not and what to do, in Russian. Blocks on the
// file system: call it off the window's thread.
std::optional<QString> SaveScale(const std::string& folder, const results::GradeScale& scale);

}  // namespace testron::teacher
