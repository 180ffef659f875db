// Centring a window on the desktop when it is first shown: by its frame once the window
// manager reports one, by its client area where there is none.

#include <QGuiApplication>
#include <QScreen>
#include <QTest>
#include <QWidget>

#include "desktop_placement.h"

using testron::ui::CentreOnDesktop;
using testron::ui::DesktopCentredTopLeft;

namespace {

QSize Desktop() {
    return QGuiApplication::primaryScreen()->virtualSize();
}

}  // namespace

class DesktopPlacementTest : public QObject {
    Q_OBJECT

  private slots:
    void centredTopLeft_data() {
        QTest::addColumn<QSize>("desktop");
        QTest::addColumn<QSize>("window");
        QTest::addColumn<QPoint>("topLeft");
        QTest::newRow("the splash on 1024 x 768")
            << QSize(1024, 768) << QSize(292, 273) << QPoint(366, 247);
        QTest::newRow("odd differences round toward zero")
            << QSize(1024, 768) << QSize(763, 465) << QPoint(130, 151);
        QTest::newRow("wider than the desktop")
            << QSize(640, 480) << QSize(800, 300) << QPoint(0, 90);
    }
    void centredTopLeft() {
        QFETCH(QSize, desktop);
        QFETCH(QSize, window);
        QFETCH(QPoint, topLeft);
        QCOMPARE(DesktopCentredTopLeft(desktop, window), topLeft);
    }

    // Placed before it is shown, the window is framed only afterwards; it ends up centred
    // by the frame, title bar included, and not by its client area.
    void framedWindowCentredByItsFrame() {
        QWidget window;
        window.setWindowTitle(QStringLiteral("framed"));
        window.setFixedSize(300, 200);
        CentreOnDesktop(window);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QTRY_VERIFY(window.frameGeometry().size() != window.size());
        QTRY_COMPARE(window.frameGeometry().topLeft(),
                     DesktopCentredTopLeft(Desktop(), window.frameGeometry().size()));
        QCOMPARE(window.size(), QSize(300, 200));
    }

    void framelessWindowCentredByItsClientArea() {
        QWidget window(nullptr, Qt::SplashScreen | Qt::FramelessWindowHint);
        window.setFixedSize(292, 273);
        CentreOnDesktop(window);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QCOMPARE(window.frameGeometry(), window.geometry());
        QCOMPARE(window.pos(), DesktopCentredTopLeft(Desktop(), QSize(292, 273)));
    }
};

QTEST_MAIN(DesktopPlacementTest)
#include "desktop_placement_test.moc"
