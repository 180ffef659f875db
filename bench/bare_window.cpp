// The floor for start-up time and memory: a bare Qt Widgets window of the test window's size
// that ends at its first paint. With --text it also shows one line of text in a label, the
// floor for any window that draws text: that pays for the font set-up (fontconfig reading
// its configuration, the font database, one face loaded), which a window without text never
// asks for.

#include <QApplication>
#include <QLabel>
#include <QWidget>

#include <cstring>

#include "first_paint.h"

int main(int argc, char** argv) {
    const bool withText = argc > 1 && std::strcmp(argv[1], "--text") == 0;
    int qtArgc = 1;  // like the program, Qt sees the program's name only
    char* qtArgv[] = {argc > 0 ? argv[0] : nullptr, nullptr};
    QApplication app(qtArgc, qtArgv);
    QWidget window;
    window.setWindowTitle(QStringLiteral("Тестрон"));
    window.setFixedSize(762, 464);
    if (withText) (new QLabel(QStringLiteral("Тестрон: одна строка текста"), &window))->move(8, 8);
    testron::bench::EndOnFirstPaint ender;
    window.installEventFilter(&ender);
    window.show();
    return app.exec();
}
