#include "pie_clock.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QPainter>
#include <QPainterPath>

#include <cmath>
#include <numbers>

namespace testron::ui {
namespace {

constexpr double PointRadius = 100.0;

struct UnitVector {
    double cos;
    double sin;
};

// The angle's cosine and sine, worked out in double and kept in single precision: the
// rounding decides on which side of a whole pixel the point falls.
UnitVector Direction(int degrees) {
    const double radians = degrees / 180.0 * std::numbers::pi;
    return {static_cast<float>(std::cos(radians)), static_cast<float>(std::sin(radians))};
}

double DegreesToward(QPoint centre, QPoint point) {
    // Screen y grows downward; angles grow counterclockwise as seen.
    const double degrees =
        std::atan2(centre.y() - point.y(), point.x() - centre.x()) * 180.0 / std::numbers::pi;
    return degrees < 0 ? degrees + 360.0 : degrees;
}

// A generic widget has no role and no value for a screen reader: the clock gets both.
class PieClockAccessible final : public QAccessibleWidget {
  public:
    explicit PieClockAccessible(PieClock* clock) : QAccessibleWidget(clock, QAccessible::Clock) {}
    QString text(QAccessible::Text kind) const override {
        if (kind == QAccessible::Value) return static_cast<const PieClock*>(widget())->ValueText();
        return QAccessibleWidget::text(kind);
    }
};

QAccessibleInterface* PieClockAccessibleFactory(const QString& className, QObject* object) {
    if (className != QLatin1String(PieClock::staticMetaObject.className())) return nullptr;
    auto* clock = qobject_cast<PieClock*>(object);
    return clock != nullptr ? new PieClockAccessible(clock) : nullptr;
}

void InstallAccessibleFactoryOnce() {
    static const bool installed = [] {
        QAccessible::installFactory(PieClockAccessibleFactory);
        return true;
    }();
    Q_UNUSED(installed);
}

}  // namespace

PieFigure ComputePieFigure(QSize size, int startAngle, int endAngle) {
    const QPoint centre(size.width() / 2, size.height() / 2);
    const UnitVector s = Direction(startAngle);
    const UnitVector e = Direction(endAngle);
    const QPoint start(centre.x() + static_cast<int>(std::floor(PointRadius * s.cos)),
                       centre.y() - static_cast<int>(std::floor(PointRadius * s.sin)));
    const QPoint end(centre.x() + static_cast<int>(std::ceil(PointRadius * e.cos)),
                     centre.y() - static_cast<int>(std::ceil(PointRadius * e.sin)));

    const double startDegrees = DegreesToward(centre, start);
    double sweep = DegreesToward(centre, end) - startDegrees;
    if (sweep < 0) sweep += 360.0;
    // Radii in the same direction (the points coincide) give the whole ellipse.
    if (sweep == 0.0) sweep = 360.0;
    return {centre, start, end, startDegrees, sweep};
}

void PaintPie(QPainter& painter, QSize size, const PieFigure& figure, const QColor& brush) {
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(Qt::black, 1));
    painter.setBrush(brush);
    // The 1-px outline is centred on the ellipse, so the ellipse runs through pixel
    // centres and the outline stays inside the control.
    const QRectF ellipse(0.5, 0.5, size.width() - 1.0, size.height() - 1.0);
    QPainterPath path;
    path.moveTo(ellipse.center());
    path.arcTo(ellipse, figure.startDegrees, figure.sweepDegrees);
    path.closeSubpath();
    painter.drawPath(path);
}

PieClock::PieClock(QWidget* parent) : QWidget(parent) {
    InstallAccessibleFactoryOnce();
}

void PieClock::SetStartAngle(int degrees) {
    if (degrees == start_) return;
    start_ = degrees;
    update();
}

void PieClock::SetEndAngle(int degrees) {
    if (degrees == end_) return;
    end_ = degrees;
    update();
}

void PieClock::SetBrushColor(const QColor& colour) {
    if (colour == brush_) return;
    brush_ = colour;
    update();
}

void PieClock::SetValueText(const QString& text) {
    if (text == valueText_) return;
    valueText_ = text;
    QAccessibleValueChangeEvent changed(this, text);
    QAccessible::updateAccessibility(&changed);
}

void PieClock::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    PaintPie(painter, size(), ComputePieFigure(size(), start_, end_), brush_);
}

}  // namespace testron::ui
