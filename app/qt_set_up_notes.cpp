#include "qt_set_up_notes.h"

#include <QLatin1String>

namespace testron::app {

namespace {

QtMessageHandler previousHandler = nullptr;

void DropSetUpNotes(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    if (IsQtSetUpNote(type, message)) return;
    if (previousHandler != nullptr) previousHandler(type, context, message);
}

}  // namespace

bool IsQtSetUpNote(QtMsgType type, const QString& message) {
    // Only the note that the variable is unset: Qt's words when the folder it names has
    // the wrong owner or permissions, or cannot be made, are real faults and stay.
    return type == QtWarningMsg &&
           message.startsWith(QLatin1String("QStandardPaths: XDG_RUNTIME_DIR not set"));
}

void QuietQtSetUpNotes() {
    const QtMessageHandler previous = qInstallMessageHandler(DropSetUpNotes);
    if (previous != DropSetUpNotes) previousHandler = previous;
}

}  // namespace testron::app
