#pragma once
// The student's name, asked before the test when the test's folder asks for it: a small
// dialog that a student can fill in with the keyboard alone (type, Enter). An empty name is
// refused with a line that says so; the test clock has not started yet.

#include <QDialog>
#include <QString>

#include <optional>

class QLabel;
class QLineEdit;

namespace testron::ui {

class StudentNameDialog : public QDialog {
    Q_OBJECT
  public:
    static constexpr int MaxNameLength = 100;

    explicit StudentNameDialog(QWidget* parent = nullptr);

    // The name as typed, without spaces at either end.
    QString Name() const;

    void accept() override;  // refuses an empty name

  private:
    QLineEdit* name_ = nullptr;
    QLabel* refusal_ = nullptr;
};

// Shows the dialog in the middle of the desktop and waits. The name, or nothing when the
// student closed the dialog (the program then ends without a test).
std::optional<QString> AskStudentName();

}  // namespace testron::ui
