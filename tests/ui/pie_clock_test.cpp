// The pie clock's figure: the two whole-pixel points, the counterclockwise sweep toward
// them, what is painted, and when it is repainted.

#include <QImage>
#include <QPainter>
#include <QTest>

#include "pie_clock.h"

using testron::ui::ComputePieFigure;
using testron::ui::PieClock;
using testron::ui::PieFigure;

namespace {

constexpr QSize ClockSize(65, 65);

// Counts the paints a widget receives.
class PaintCounter : public QObject {
  public:
    int paints = 0;

  protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint) ++paints;
        return false;
    }
};

bool IsRed(QRgb pixel) {
    return qRed(pixel) > 200 && qGreen(pixel) < 60 && qBlue(pixel) < 60;
}

}  // namespace

class PieClockTest : public QObject {
    Q_OBJECT

  private slots:
    void figure_data();
    void figure();
    void painting_data();
    void painting();
    void repaintsOnlyOnChange();
};

void PieClockTest::figure_data() {
    QTest::addColumn<int>("startAngle");
    QTest::addColumn<int>("endAngle");
    QTest::addColumn<QPoint>("startPoint");
    QTest::addColumn<QPoint>("endPoint");
    QTest::addColumn<double>("startDegrees");
    QTest::addColumn<double>("sweepDegrees");  // 360: the whole ellipse
    const QPoint east(132, 32);
    // cos 90° in single precision is a hair above 0, so its ceiling is 1: the end radius
    // leans just right of 12 o'clock, and so on round the circle.
    QTest::newRow("end 0: points coincide") << 0 << 0 << east << east << 0.0 << 360.0;
    QTest::newRow("end 1") << 0 << 1 << east << QPoint(132, 30) << 0.0 << 1.1458;
    QTest::newRow("end 90") << 0 << 90 << east << QPoint(33, -68) << 0.0 << 89.4271;
    QTest::newRow("end 180") << 0 << 180 << east << QPoint(-68, 31) << 0.0 << 179.4271;
    QTest::newRow("end 270") << 0 << 270 << east << QPoint(32, 132) << 0.0 << 270.0;
    QTest::newRow("end 359") << 0 << 359 << east << QPoint(132, 33) << 0.0 << 359.4271;
    QTest::newRow("end 360: points coincide") << 0 << 360 << east << east << 0.0 << 360.0;
    // The start takes the floor: at 90° it stays on the centre line.
    QTest::newRow("start 90, end 90")
        << 90 << 90 << QPoint(32, -68) << QPoint(33, -68) << 90.0 << 359.4271;
    QTest::newRow("stored angles 180 and 1")
        << 180 << 1 << QPoint(-68, 32) << QPoint(132, 30) << 180.0 << 181.1458;
}

void PieClockTest::figure() {
    QFETCH(int, startAngle);
    QFETCH(int, endAngle);
    QFETCH(QPoint, startPoint);
    QFETCH(QPoint, endPoint);
    QFETCH(double, startDegrees);
    QFETCH(double, sweepDegrees);
    const PieFigure figure = ComputePieFigure(ClockSize, startAngle, endAngle);
    QCOMPARE(figure.centre, QPoint(32, 32));
    QCOMPARE(figure.startPoint, startPoint);
    QCOMPARE(figure.endPoint, endPoint);
    QVERIFY2(qAbs(figure.startDegrees - startDegrees) < 1e-3,
             qPrintable(QString::number(figure.startDegrees)));
    QVERIFY2(qAbs(figure.sweepDegrees - sweepDegrees) < 1e-3,
             qPrintable(QString::number(figure.sweepDegrees)));
}

void PieClockTest::painting_data() {
    QTest::addColumn<int>("endAngle");
    QTest::addColumn<QList<bool>>(
        "redQuarters");  // upper right, upper left, lower left, lower right
    QTest::newRow("0: whole disc") << 0 << QList<bool>{true, true, true, true};
    QTest::newRow("1: a radius") << 1 << QList<bool>{false, false, false, false};
    QTest::newRow("90") << 90 << QList<bool>{true, false, false, false};
    QTest::newRow("180") << 180 << QList<bool>{true, true, false, false};
    QTest::newRow("270") << 270 << QList<bool>{true, true, true, false};
    QTest::newRow("359") << 359 << QList<bool>{true, true, true, true};
    QTest::newRow("360: whole disc") << 360 << QList<bool>{true, true, true, true};
}

void PieClockTest::painting() {
    QFETCH(int, endAngle);
    QFETCH(QList<bool>, redQuarters);
    PieClock pie;
    pie.resize(ClockSize);
    pie.SetBrushColor(Qt::red);
    pie.SetStartAngle(0);
    pie.SetEndAngle(endAngle);
    QImage image(ClockSize, QImage::Format_ARGB32);
    image.fill(Qt::white);
    pie.render(&image, QPoint(), QRegion(), QWidget::DrawChildren);  // the pie alone, no face

    // One sample in the middle of each quarter of the disc, counterclockwise from 3 o'clock.
    const QList<QPoint> samples = {{46, 18}, {18, 18}, {18, 46}, {46, 46}};
    for (int q = 0; q < samples.size(); ++q) {
        QVERIFY2(IsRed(image.pixel(samples[q])) == redQuarters[q], qPrintable(QString::number(q)));
    }
    // Nothing outside the ellipse, and the black arc on the rim just above 9 o'clock
    // wherever the upper-left quarter is part of the sector.
    QCOMPARE(image.pixel(1, 1), qRgb(255, 255, 255));
    QCOMPARE(image.pixel(64, 64), qRgb(255, 255, 255));
    QCOMPARE(qGray(image.pixel(0, 31)) < 64, bool(redQuarters[1]));
}

void PieClockTest::repaintsOnlyOnChange() {
    QWidget window;
    auto* pie = new PieClock(&window);
    pie->setGeometry(QRect(QPoint(10, 10), ClockSize));
    window.resize(100, 100);
    PaintCounter counter;
    pie->installEventFilter(&counter);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QTRY_VERIFY(counter.paints > 0);  // the first paint, on showing
    QCoreApplication::processEvents();
    counter.paints = 0;

    pie->SetEndAngle(0);
    pie->SetStartAngle(0);
    QCoreApplication::processEvents();
    QCOMPARE(counter.paints, 0);

    pie->SetEndAngle(17);
    QTRY_COMPARE(counter.paints, 1);
    QCoreApplication::processEvents();
    QCOMPARE(counter.paints, 1);

    pie->hide();
    pie->SetEndAngle(18);
    QCoreApplication::processEvents();
    QCOMPARE(counter.paints, 1);
    QCOMPARE(pie->EndAngle(), 18);
}

QTEST_MAIN(PieClockTest)
#include "pie_clock_test.moc"
