#include "program_key.h"

#include <QApplication>

#include "application.h"
#include "fonts.h"
#include "qt_text_measurer.h"
#include "stored_forms.h"
#include "text_lines.h"

namespace testron::results {

namespace {

// Qt's notes about its own set-up mean nothing to a teacher; its failures do.
void KeepOnlyQtFailures(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    if (type == QtCriticalMsg || type == QtFatalMsg)
        fprintf(stderr, "%s\n", qPrintable(qFormatLogMessage(type, context, message)));
}

}  // namespace

KeyFolder ReadKeyAsTheProgramDoes(const std::string& folder) {
    qInstallMessageHandler(KeepOnlyQtFailures);
    // Font metrics need a platform, never a screen.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    ui::ProgramNameArguments arguments("testron-results");
    QApplication app(arguments.argc, arguments.argv);
    const ui::QtTextMeasurer measurer;
    TextLines reader(ui::StoredReaderBoxes().testWindowBox, ui::WindowFontSpec(), measurer);
    return ReadKeyFolder(folder, reader);
}

}  // namespace testron::results
