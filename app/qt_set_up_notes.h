#pragma once
// Qt's notes about its own set-up that mean nothing to a student or an administrator.
//
// With XDG_RUNTIME_DIR unset (a session started without a login manager, or through su)
// Qt makes its own runtime folder and says so on the terminal. The folder works; the note
// is not a failure. Every other message, warnings included, still
// reaches Qt's own handler.

#include <QString>
#include <QtGlobal>

namespace testron::app {

// Whether `message` is such a note.
bool IsQtSetUpNote(QtMsgType type, const QString& message);

// Drops those notes and hands every other message to the handler that was installed.
void QuietQtSetUpNotes();

}  // namespace testron::app
