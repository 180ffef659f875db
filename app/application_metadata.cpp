#include "application_metadata.h"

#include <QApplication>
#include <QIcon>
#include <QString>

#include "program_version.h"

namespace testron::app {

void SetApplicationMetadata() {
    QCoreApplication::setOrganizationName(QStringLiteral("testron"));
    QCoreApplication::setApplicationVersion(QString::fromLatin1(ProgramVersion));
    // The installed testron.desktop: a Wayland compositor matches the windows to it.
    QGuiApplication::setDesktopFileName(QStringLiteral("testron"));
    // The application display name stays unset: Qt would add it to every window caption.
}

void SetWindowIcon() {
    QIcon icon;
    icon.addFile(QStringLiteral(":/icons/testron-48.png"));
    icon.addFile(QStringLiteral(":/icons/testron-128.png"));
    QApplication::setWindowIcon(icon);
}

}  // namespace testron::app
