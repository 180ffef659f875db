#pragma once
// The «Класс» page: the filters above the class table, and below it the roll of each class
// with a class list: who on the list has no run, and the names that match no one. The
// table sorts by any column; the filters narrow it to a class, a test, dates and a typed
// name.

#include <QWidget>

#include <optional>

#include "class_table_model.h"

class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QTableView;

namespace testron::teacher {

class RunFilterProxy;

class ClassView : public QWidget {
    Q_OBJECT

  public:
    explicit ClassView(ClassTableModel& model, QWidget* parent = nullptr);

    QTableView& Table() { return *table_; }
    RunFilterProxy& Proxy() { return *proxy_; }
    // The class chosen in the filter; empty for all.
    QString ChosenClass() const;

  signals:
    // The current row moved to a run (the model's row).
    void RunSelected(int sourceRow);
    // A row was opened, with Enter or a double click.
    void RunChosen(int sourceRow);
    // The teacher asks to choose a class list file, or to go back to the folder's own.
    void ClassListWanted();
    void ClassListDropped();

  private:
    QWidget* MakeFilters();
    QWidget* MakeRollRow();
    void ShowRoll();
    void FillChoices();
    void ApplyDates();
    void ShowCount();
    void RememberCurrent();
    void RestoreCurrent();

    ClassTableModel& model_;
    RunFilterProxy* proxy_;
    QTableView* table_;
    QComboBox* classes_;
    QComboBox* tests_;
    QDateEdit* since_;
    QDateEdit* until_;
    QLineEdit* name_;
    QLabel* count_;
    QLabel* roll_;
    std::optional<ClassTableModel::Record> current_;  // kept while the folders are read again
};

// The roll of each class with a class list, a line a class, in Russian; empty with none.
QString RollShown(const ClassesRead& read);

}  // namespace testron::teacher
