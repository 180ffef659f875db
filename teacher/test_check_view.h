#pragma once
// The «Проверить тест» page: a test's folder as testron-check sees it. Each file as the
// student will see it, line by line, every finding beside its line; the lab's checks (the
// students' access, the results folder) and the settings file apart, below.

#include <QWidget>

#include <memory>

#include "test_folder_check.h"

class QLabel;
class QListWidget;
class QPlainTextEdit;
class QPushButton;
class QTableWidget;

namespace testron::teacher {

class TestCheckView : public QWidget {
    Q_OBJECT

  public:
    explicit TestCheckView(QWidget* parent = nullptr);

    // Checks `folder` off the window's thread; Checked when it is shown.
    void Check(const QString& folder);

    QListWidget& Files() { return *files_; }
    QTableWidget& Lines() { return *lines_; }
    QPlainTextEdit& Lab() { return *lab_; }

  signals:
    void Checked();

  private:
    void Choose();
    void Show(const std::shared_ptr<const CheckedFolder>& checked);
    void ShowFile(int index);

    QPushButton* choose_;
    QLabel* summary_;
    QListWidget* files_;
    QTableWidget* lines_;
    QPlainTextEdit* lab_;
    QString folder_;
    std::shared_ptr<const CheckedFolder> checked_;
};

}  // namespace testron::teacher
