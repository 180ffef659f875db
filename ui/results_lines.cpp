#include "results_lines.h"

#include <QFontMetrics>
#include <QLabel>
#include <QPalette>
#include <QStringList>
#include <QTextLayout>
#include <QWidget>

#include "focus_mark.h"
#include "fonts.h"
#include "readable_colours.h"

namespace testron::ui {

namespace {

struct LineForm {
    const char* name;
    // Below the bottom result line (36, 304, 685 × 29), centred under it: the width of the
    // window less a margin, and room for two lines of the student's name.
    QRect geometry;
    int pixels;  // the largest size the text is shown in
    QColor colour;
};

const LineForm StudentLine{StudentLineName, QRect(16, 352, 729, 60), 24, Qt::blue};
const LineForm RecordNote{RecordNoteName, QRect(16, 416, 729, 40), 13, QColor(0xb0, 0, 0x20)};

// A line's text is never drawn smaller than the windows' own text.
constexpr int SmallestPixels = WindowFontPixels;

void AddLine(QWidget& window, const LineForm& form) {
    auto* line = new QLabel(&window);
    line->setObjectName(QString::fromLatin1(form.name));
    line->setGeometry(form.geometry);
    line->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    line->setTextFormat(Qt::PlainText);  // a name is never read as markup
    line->setFont(DesignFont(form.pixels, true));
    UseReadableColour(*line, QPalette::WindowText, form.colour, QPalette::Window);
    if (auto* mark = window.findChild<FocusMark*>()) mark->Follow(*line);
    line->hide();
}

// The lines `text` takes in `width` pixels of `font`: broken between words, and inside a
// word only when the word alone is wider than the line.
QStringList Wrapped(const QString& text, const QFont& font, int width, QPaintDevice* device) {
    QTextLayout layout(text, font, device);
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    QStringList lines;
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(width);
        lines << text.mid(line.textStart(), line.textLength()).trimmed();
    }
    layout.endLayout();
    return lines;
}

// Shows `text` whole in the line's box: on as many lines as the box holds, in the largest
// size up to the design's that lets it fit. A long name cut at its ends would be
// someone else's name.
void ShowWhole(QLabel& line, const QString& text, int designPixels) {
    QFont font = line.font();
    QStringList lines;
    for (int pixels = designPixels; pixels >= SmallestPixels; --pixels) {
        font.setPixelSize(pixels);
        lines = Wrapped(text, font, line.width(), &line);
        if (lines.size() * QFontMetrics(font, &line).lineSpacing() <= line.height()) break;
    }
    line.setFont(font);
    line.setText(lines.join(QLatin1Char('\n')));
}

void Show(QWidget& window, const LineForm& form, const QString& text) {
    auto* line = window.findChild<QLabel*>(QString::fromLatin1(form.name));
    if (line == nullptr) return;
    ShowWhole(*line, text, form.pixels);
    line->setAccessibleName(text);
    // Every line of the results screen is a stop for Tab, in the order it is read.
    line->setFocusPolicy(Qt::TabFocus);
    line->show();
}

}  // namespace

void AddResultsLines(QWidget& window) {
    // Made after the form's controls, so they follow the result lines in the tab order.
    AddLine(window, StudentLine);
    AddLine(window, RecordNote);
}

void ShowStudentLine(QWidget& window, const QString& name) {
    Show(window, StudentLine, name);
}

void ShowRecordNote(QWidget& window, const QString& text) {
    Show(window, RecordNote, text);
}

}  // namespace testron::ui
