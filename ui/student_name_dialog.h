#pragma once
// The student's name, asked before the test when the test's folder asks for it: a small
// dialog that a student can fill in with the keyboard alone (type, Enter). A name that
// cannot go on the results is refused with a line that says why, which a screen reader
// announces while the field keeps the focus; the test clock has not started yet.

#include <QDialog>
#include <QString>

#include <optional>

class QLineEdit;

namespace testron::ui {

class AlertLine;

// Why a name is refused, or nothing when it is fine. A name needs a letter; control
// characters (a tab, a line break, a terminal's escape) are refused, since they would
// break or forge the lines a teacher reads.
std::optional<QString> NameRefusal(const QString& name);

class StudentNameDialog : public QDialog {
    Q_OBJECT
  public:
    static constexpr int MaxNameLength = 100;

    explicit StudentNameDialog(QWidget* parent = nullptr);

    // The name as typed, without spaces at either end.
    QString Name() const;

    void accept() override;  // refuses a name that NameRefusal refuses

  private:
    QLineEdit* name_ = nullptr;
    AlertLine* refusal_ = nullptr;
};

// Shows the dialog in the middle of the desktop and waits. The name, or nothing when the
// student closed the dialog (the program then ends without a test).
std::optional<QString> AskStudentName();

}  // namespace testron::ui
