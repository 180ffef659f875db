#include "results_lines.h"

#include <QLabel>
#include <QPalette>
#include <QWidget>

#include "fonts.h"

namespace testron::ui {

namespace {

// Below the bottom result line (36, 304, 685 × 29), in the same column.
constexpr QRect StudentLineGeometry{32, 352, 697, 41};
constexpr QRect RecordNoteGeometry{16, 416, 729, 24};
constexpr int StudentLinePixels = 24;  // as the result lines

QLabel* AddLine(QWidget& window, const char* name, const QRect& geometry, const QFont& font,
                const QColor& colour) {
    auto* line = new QLabel(&window);
    line->setObjectName(QString::fromLatin1(name));
    line->setGeometry(geometry);
    line->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    line->setTextFormat(Qt::PlainText);  // a name is never read as markup
    line->setFont(font);
    QPalette palette = line->palette();
    palette.setColor(QPalette::WindowText, colour);
    line->setPalette(palette);
    line->hide();
    return line;
}

void Show(QWidget& window, const char* name, const QString& text) {
    if (auto* line = window.findChild<QLabel*>(QString::fromLatin1(name))) {
        line->setText(text);
        line->setAccessibleName(text);
        line->show();
    }
}

}  // namespace

void AddResultsLines(QWidget& window) {
    AddLine(window, StudentLineName, StudentLineGeometry, DesignFont(StudentLinePixels, true),
            Qt::blue);
    AddLine(window, RecordNoteName, RecordNoteGeometry, DesignFont(13, true),
            QColor(0xb0, 0, 0x20));
}

void ShowStudentLine(QWidget& window, const QString& name) {
    Show(window, StudentLineName, name);
}

void ShowRecordNote(QWidget& window, const QString& text) {
    Show(window, RecordNoteName, text);
}

}  // namespace testron::ui
