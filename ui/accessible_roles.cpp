#include "accessible_roles.h"

#include <QAccessible>
#include <QAccessibleValueInterface>
#include <QAccessibleWidget>

#include "alert_line.h"
#include "group_panel.h"
#include "overlay_label.h"
#include "pie_clock.h"
#include "splash_window.h"
#include "spoken_line.h"
#include "test_window.h"

namespace testron::ui {
namespace {

// The clock as a progress bar: readers announce its value, from 0 to the time limit in
// seconds, and read its words (the time used and left) as its description.
class ClockAccessible final : public QAccessibleWidget, public QAccessibleValueInterface {
  public:
    explicit ClockAccessible(PieClock* clock)
        : QAccessibleWidget(clock, QAccessible::ProgressBar) {}

    QString text(QAccessible::Text kind) const override {
        if (kind == QAccessible::Value || kind == QAccessible::Description) {
            return Clock().ValueText();
        }
        return QAccessibleWidget::text(kind);
    }

    void* interface_cast(QAccessible::InterfaceType type) override {
        if (type == QAccessible::ValueInterface)
            return static_cast<QAccessibleValueInterface*>(this);
        return QAccessibleWidget::interface_cast(type);
    }

    QVariant currentValue() const override { return Clock().Value(); }
    void setCurrentValue(const QVariant&) override {}  // time is not the reader's to set
    QVariant maximumValue() const override { return Clock().MaximumValue(); }
    QVariant minimumValue() const override { return 0; }
    QVariant minimumStepSize() const override { return 1; }

  private:
    const PieClock& Clock() const { return *static_cast<const PieClock*>(widget()); }
};

// The splash's title and year: labels named by the text they draw.
class OverlayLabelAccessible final : public QAccessibleWidget {
  public:
    explicit OverlayLabelAccessible(OverlayLabel* label)
        : QAccessibleWidget(label, QAccessible::StaticText) {}

    QString text(QAccessible::Text kind) const override {
        if (kind == QAccessible::Name && widget()->accessibleName().isEmpty()) {
            return static_cast<const OverlayLabel*>(widget())->AccessibleText();
        }
        return QAccessibleWidget::text(kind);
    }
};

QAccessibleInterface* RoleFor(QObject* object) {
    auto* widget = qobject_cast<QWidget*>(object);
    if (widget == nullptr) return nullptr;
    if (auto* clock = qobject_cast<PieClock*>(widget)) return new ClockAccessible(clock);
    if (auto* label = qobject_cast<OverlayLabel*>(widget)) return new OverlayLabelAccessible(label);
    // Our windows are plain widgets to Qt, which would hand them over as bare containers.
    if (qobject_cast<TestWindow*>(widget) != nullptr || qobject_cast<SplashWindow*>(widget)) {
        return new QAccessibleWidget(widget, QAccessible::Window);
    }
    if (qobject_cast<GroupPanel*>(widget) != nullptr) {
        return new QAccessibleWidget(widget, QAccessible::Grouping);
    }
    // Readers speak a notification as it appears, wherever the focus is; an alert that
    // is no window of its own they leave unsaid.
    if (qobject_cast<AlertLine*>(widget) != nullptr || qobject_cast<SpokenLine*>(widget)) {
        return new QAccessibleWidget(widget, QAccessible::Notification);
    }
    return nullptr;
}

// Qt asks once per class in the object's ancestry, most derived first; the answer for the
// object's own class is the one that counts.
QAccessibleInterface* Factory(const QString& className, QObject* object) {
    if (object == nullptr || className != QLatin1String(object->metaObject()->className())) {
        return nullptr;
    }
    return RoleFor(object);
}

}  // namespace

void InstallAccessibleRoles() {
    static const bool installed = [] {
        QAccessible::installFactory(Factory);
        return true;
    }();
    Q_UNUSED(installed);
}

}  // namespace testron::ui
