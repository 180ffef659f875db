#include "pie_clock.h"

#include <QAccessible>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <numbers>

#include "accessible_roles.h"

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
    InstallAccessibleRoles();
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

void PieClock::SetMaximumValue(int maximum) {
    maximum_ = std::max(0, maximum);
}

void PieClock::SetValue(int value, const QString& text) {
    value = std::clamp(value, 0, maximum_);
    if (value == value_ && text == valueText_) return;
    value_ = value;
    valueText_ = text;
    // The words change with the value. Readers keep a copy of a description, so they are
    // told; a change of value they would speak as a percentage, so it is not told.
    QAccessibleEvent wordsChanged(this, QAccessible::DescriptionChanged);
    QAccessible::updateAccessibility(&wordsChanged);
}

void PieClock::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    PaintPie(painter, size(), ComputePieFigure(size(), start_, end_), brush_);
}

}  // namespace testron::ui
