// Qt's set-up notes kept off the terminal, and every other message passed on.
#include <gtest/gtest.h>

#include <QString>
#include <QtGlobal>

#include <utility>
#include <vector>

#include "qt_set_up_notes.h"

namespace testron::app {
namespace {

std::vector<std::pair<QtMsgType, QString>> passedOn;

// Stands for Qt's own handler, installed before ours.
void Record(QtMsgType type, const QMessageLogContext&, const QString& message) {
    passedOn.emplace_back(type, message);
}

TEST(QtSetUpNotes, OnlyTheUnsetRuntimeFolderNoteIsDropped) {
    passedOn.clear();
    const QtMessageHandler original = qInstallMessageHandler(Record);
    QuietQtSetUpNotes();
    qWarning("QStandardPaths: XDG_RUNTIME_DIR not set, defaulting to '/tmp/runtime-pupil'");
    // Real faults of the folder, other warnings and failures all go through.
    qWarning("QStandardPaths: wrong permissions on runtime directory /tmp/r, 0755 instead of 0700");
    qWarning("QStandardPaths: error creating runtime directory '/tmp/r': Permission denied");
    qWarning("Could not find the font");
    qInfo("XDG_RUNTIME_DIR not set");
    qCritical("QStandardPaths: XDG_RUNTIME_DIR not set, and the folder cannot be made");
    qInstallMessageHandler(original);

    const std::vector<std::pair<QtMsgType, QString>> expected = {
        {QtWarningMsg,
         "QStandardPaths: wrong permissions on runtime directory /tmp/r, 0755 instead of 0700"},
        {QtWarningMsg,
         "QStandardPaths: error creating runtime directory '/tmp/r': Permission denied"},
        {QtWarningMsg, "Could not find the font"},
        {QtInfoMsg, "XDG_RUNTIME_DIR not set"},
        {QtCriticalMsg, "QStandardPaths: XDG_RUNTIME_DIR not set, and the folder cannot be made"},
    };
    EXPECT_EQ(passedOn, expected);
}

}  // namespace
}  // namespace testron::app
