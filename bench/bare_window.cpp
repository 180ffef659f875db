// The floor for start-up time and memory: a bare Qt Widgets window of the test window's size
// that ends at its first paint.

#include <QApplication>
#include <QWidget>

#include "first_paint.h"

int main(int argc, char** argv) {
    int qtArgc = 1;  // like the program, Qt sees the program's name only
    char* qtArgv[] = {argc > 0 ? argv[0] : nullptr, nullptr};
    QApplication app(qtArgc, qtArgv);
    QWidget window;
    window.setWindowTitle(QStringLiteral("Тестрон"));
    window.setFixedSize(762, 464);
    testron::bench::QuitOnFirstPaint quitter;
    window.installEventFilter(&quitter);
    window.show();
    return app.exec();
}
