// The floor for testron-check's fixed start: a bare Qt program that does the least a
// check does before its first line, and no more. It starts a QApplication on the offscreen
// platform, measures one string in the windows' font and exits.

#include <QApplication>
#include <QFont>
#include <QFontMetrics>
#include <QString>

#include <cstdio>

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    int qtArgc = 1;  // like the checker, Qt sees the program's name only
    char* qtArgv[] = {argc > 0 ? argv[0] : nullptr, nullptr};
    QApplication app(qtArgc, qtArgv);
    // The windows' font: "MS Sans Serif" at 11 px, drawn here in its substitute.
    QFont::insertSubstitutions(QStringLiteral("MS Sans Serif"),
                               {QStringLiteral("Liberation Sans"), QStringLiteral("DejaVu Sans")});
    QFont font(QStringLiteral("MS Sans Serif"));
    font.setPixelSize(11);
    const int width = QFontMetrics(font).horizontalAdvance(QStringLiteral("Вопрос 1"));
    std::printf("%d\n", width);
    return 0;
}
