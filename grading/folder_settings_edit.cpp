/*
 * Rewrites the scale in the text of a settings file, line by line, and leaves reading and writing
 * the file to the caller.
 */
#include "folder_settings_edit.h"

namespace testron::results {

namespace {

// Whether `line` sets the scale: "marks", spaces allowed around it, then "=".
bool SetsMarks(std::string_view line) {
    const auto start = line.find_first_not_of(" \t");
    if (start == std::string_view::npos || line.substr(start, 5) != "marks") return false;
    // Looking past the key keeps a longer one such as "marks2 = 1" from matching; a line starting
    // with "#" already failed above.
    const auto equals = line.find_first_not_of(" \t", start + 5);
    return equals != std::string_view::npos && line[equals] == '=';
}

}  // namespace

std::string ScaleText(const GradeScale& scale) {
    std::string text;
    for (const GradeScale::Step& step : scale.Steps()) {
        if (!text.empty()) text += ',';
        text.append(std::to_string(step.grade))
            .append(1, ':')
            .append(std::to_string(step.leastRight));
    }
    return text;
}

std::string SettingsWithMarks(std::string_view text, const GradeScale& scale) {
    const std::string marks = "marks = " + ScaleText(scale);
    std::string edited;
    bool set = false;
    while (!text.empty()) {
        const auto end = text.find('\n');
        const std::string_view line = text.substr(0, end);
        text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
        // Splitting at '\n' leaves a '\r' on the line, so the new scale line can end the way the
        // old one did.
        const bool carriageReturn = !line.empty() && line.back() == '\r';
        if (!SetsMarks(line)) {
            edited.append(line).append("\n");
        } else if (!set) {  // the first scale is replaced, any later one dropped
            edited.append(marks).append(carriageReturn ? "\r\n" : "\n");
            set = true;
        }
    }
    // Every line above got its "\n", even a last one that had none, so the added scale starts on
    // its own line.
    if (!set) edited.append(marks).append("\n");
    return edited;
}

}  // namespace testron::results
