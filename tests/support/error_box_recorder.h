#pragma once
// Stands in for the application's error box while it lives: each box is recorded instead
// of shown, so no modal box waits for a click that never comes. In FailTheTest mode a box
// also fails the running test at once, for tests in which no handler may fail.
// Needs the program's application object (testron::ui::Application).

#include <QList>
#include <QString>
#include <QStringList>
#include <QTest>

namespace testron::test_support {

struct ShownBox {
    QString caption;
    QString text;
    bool operator==(const ShownBox&) const = default;
};

class ErrorBoxRecorder {
  public:
    enum class Mode { Record, FailTheTest };

    explicit ErrorBoxRecorder(Mode mode = Mode::Record);
    ~ErrorBoxRecorder();  // the standard box again
    ErrorBoxRecorder(const ErrorBoxRecorder&) = delete;
    ErrorBoxRecorder& operator=(const ErrorBoxRecorder&) = delete;

    QStringList Texts() const;

    QList<ShownBox> shown;
};

}  // namespace testron::test_support

namespace QTest {
template <>
inline char* toString(const testron::test_support::ShownBox& box) {
    return QTest::toString(QStringLiteral("[%1] \"%2\"").arg(box.caption, box.text));
}
}  // namespace QTest
