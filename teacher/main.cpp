// testron-teacher: the teacher's window over the results folders.

#include <QApplication>
#include <QIcon>

#include <iostream>

#include "command_arguments.h"
#include "program_version.h"
#include "teacher_command_line.h"
#include "teacher_window.h"

namespace {

// Called after the application object is made, because the icon's pixmaps need it. The desktop
// file name lets the desktop match the window to its launcher entry.
void SetMetadata() {
    QCoreApplication::setOrganizationName(QStringLiteral("testron"));
    QCoreApplication::setApplicationVersion(QString::fromLatin1(testron::ProgramVersion));
    QGuiApplication::setDesktopFileName(QStringLiteral("testron-teacher"));
    QIcon icon;
    icon.addFile(QStringLiteral(":/icons/testron-teacher-48.png"));
    icon.addFile(QStringLiteral(":/icons/testron-teacher-128.png"));
    QApplication::setWindowIcon(icon);
}

}  // namespace

int main(int argc, char** argv) {
    using namespace testron::teacher;
    // The command line is parsed before QApplication is made, so help, version and a refusal work
    // without a display.
    const TeacherCommand command =
        ParseTeacherCommand(testron::ArgumentsAfterProgramName(argc, argv));
    switch (command.request) {
        case TeacherRequest::Help:
            std::cout << TeacherHelpText();
            // The flush shows whether the text was really written: on a full disk, for example,
            // the exit code is ExitUsage and not 0.
            return std::cout.flush() ? 0 : ExitUsage;
        case TeacherRequest::Version:
            std::cout << TeacherVersionText();
            return std::cout.flush() ? 0 : ExitUsage;
        case TeacherRequest::Refused:
            std::cerr << "testron-teacher: " << command.error
                      << "\nСправка: testron-teacher --help\n";
            return ExitUsage;
        case TeacherRequest::Open:
            break;
    }
    QApplication app(argc, argv);
    SetMetadata();
    TeacherWindow window;
    QStringList folders;
    for (const std::string& folder : command.folders) folders << QString::fromStdString(folder);
    window.show();
    // Folders given on the command line win; the remembered ones are used only when none were
    // given.
    window.Open(folders.isEmpty() ? TeacherWindow::RememberedFolders() : folders);
    return app.exec();
}
