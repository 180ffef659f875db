#include "error_box.h"

#include <QMessageBox>

namespace testron::ui {

QString ErrorBoxText(const std::string& messageUtf8) {
    QString text = QString::fromStdString(messageUtf8);
    // A trailing byte of 0x80 or more ends a multi-byte character: a letter or sign
    // that Windows-1251 places above 0x7F (or would show as "?", also above ".").
    if (!messageUtf8.empty() && static_cast<unsigned char>(messageUtf8.back()) > '.') {
        text += QLatin1Char('.');
    }
    return text;
}

QString ApplicationTitle(const QString& executablePath) {
    QString name = executablePath.mid(executablePath.lastIndexOf(QLatin1Char('/')) + 1);
    const qsizetype dot = name.indexOf(QLatin1Char('.'));
    if (dot >= 0) name.truncate(dot);
    if (name.isEmpty()) return name;
    // The first character stays as it is, a surrogate pair counting as one.
    const qsizetype firstLength = name.at(0).isHighSurrogate() && name.size() > 1 ? 2 : 1;
    return name.left(firstLength) + name.mid(firstLength).toLower();
}

void ShowStandardErrorBox(const QString& caption, const QString& text) {
    QMessageBox box(QMessageBox::Critical, caption, text, QMessageBox::Ok);
    box.setTextFormat(Qt::PlainText);
    box.setWindowModality(Qt::ApplicationModal);
    // A box is no main window: closing it must never end the program's event loop.
    box.setAttribute(Qt::WA_QuitOnClose, false);
    box.exec();
}

}  // namespace testron::ui
