#pragma once
// The lines that the results screen shows below its three lines when the test's folder has
// a settings file: the student's name (when it was asked) and, when the record could not
// reach the results folder, a note of where it is. They are added to the test window from
// outside its stored form, hidden, and never shown without the settings file. A line is
// shown whole, on two lines or in smaller type when it is long, and once shown it is a
// stop for Tab after the three result lines, so that a keyboard or a screen reader
// reaches it.

#include <QString>

class QWidget;

namespace testron::ui {

inline constexpr const char* StudentLineName = "StudentLine";
inline constexpr const char* RecordNoteName = "RecordNote";

// Adds both lines, hidden, under the results of `window`.
void AddResultsLines(QWidget& window);

// Shows the student's name under the three result lines.
void ShowStudentLine(QWidget& window, const QString& name);

// Shows one line about the record: `text` in the window's own words.
void ShowRecordNote(QWidget& window, const QString& text);

}  // namespace testron::ui
