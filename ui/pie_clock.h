#pragma once
// The pie clock: a sector of the ellipse inscribed in the control, between two radii.
//
// The radii do not point exactly at the nominal angles. Each angle is turned into a
// whole-pixel point about 100 px from the centre (floor for the start, ceiling for the
// end) and the sector is drawn toward those points, so an edge may sit up to a degree off
// its angle. The figure below reproduces that, and the paint reads nothing but the angles:
// the clock shows what it was last told, never the time itself.

#include <QColor>
#include <QPoint>
#include <QSize>
#include <QString>
#include <QWidget>

class QPainter;

namespace testron::ui {

struct PieFigure {
    QPoint centre;
    QPoint startPoint;  // first radial point
    QPoint endPoint;    // second radial point
    // Direction of the first radius, 0 ≤ d < 360, counterclockwise from 3 o'clock.
    double startDegrees;
    // Counterclockwise from the first radius, 0 < s ≤ 360; 360 is the whole ellipse.
    double sweepDegrees;
    bool WholeEllipse() const { return sweepDegrees >= 360.0; }
};

// The figure a control of `size` shows for the two angles in degrees.
PieFigure ComputePieFigure(QSize size, int startAngle, int endAngle);

// Draws `figure` filling the control's rectangle: brush inside, 1-px black outline.
void PaintPie(QPainter& painter, QSize size, const PieFigure& figure, const QColor& brush);

class PieClock : public QWidget {
    Q_OBJECT
    Q_PROPERTY(int StartAngle READ StartAngle WRITE SetStartAngle)
    Q_PROPERTY(int EndAngle READ EndAngle WRITE SetEndAngle)
    Q_PROPERTY(QColor BrushColor READ BrushColor WRITE SetBrushColor)
    Q_PROPERTY(int Value READ Value)
    Q_PROPERTY(QString ValueText READ ValueText)

  public:
    explicit PieClock(QWidget* parent = nullptr);

    // The two angles in degrees. Setting one to the value it holds does nothing; another
    // value schedules one repaint.
    int StartAngle() const { return start_; }
    void SetStartAngle(int degrees);
    int EndAngle() const { return end_; }
    void SetEndAngle(int degrees);

    QColor BrushColor() const { return brush_; }
    void SetBrushColor(const QColor& colour);

    // What a screen reader reads, since the picture says nothing to a student who cannot
    // see it: a value from 0 to MaximumValue() and the same in words, both set together.
    // A reader speaks a progress bar's every change of value as a percentage ("4
    // percent"), so changes are not announced: the window tells the time left in words
    // itself, and a reader that looks at the clock finds the value and words of now.
    int MaximumValue() const { return maximum_; }
    void SetMaximumValue(int maximum);
    void SetValue(int value, const QString& text);
    int Value() const { return value_; }
    QString ValueText() const { return valueText_; }

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    int start_ = 0;
    int end_ = 0;
    QColor brush_{Qt::white};
    int maximum_ = 0;
    int value_ = 0;
    QString valueText_;
};

}  // namespace testron::ui
