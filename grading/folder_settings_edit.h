#pragma once
// The teacher's grade scale written back into a results folder's testron-results.conf, as
// the teacher's window does when the scale is edited there: the "marks" line replaced (or
// added), every other line — comments, the class list — kept as it was.

#include <string>
#include <string_view>

#include "grade_scale.h"

namespace testron::results {

// "5:6,4:5,3:4": the scale as the option and the settings file take it.
std::string ScaleText(const GradeScale& scale);

// `text` (the file as it is; empty when there is none) with its scale set to `scale`.
std::string SettingsWithMarks(std::string_view text, const GradeScale& scale);

}  // namespace testron::results
