#pragma once
// The «Ученик» page: one run, question by question. It follows its record while the
// folders are read again, so a run under way fills in as the student answers.

#include <QWidget>

#include <cstdint>
#include <memory>
#include <string>

#include "folder_reading.h"

class QLabel;
class QTableView;

namespace testron::teacher {

class RunAnswersModel;

class StudentView : public QWidget {
    Q_OBJECT

  public:
    explicit StudentView(QWidget* parent = nullptr);

    // Shows the run of `folder`'s record `file`.
    void Follow(const std::string& folder, const std::string& file);
    // The folders as read now: the run followed is looked up again.
    void Show(std::shared_ptr<const ClassesRead> read, std::int64_t nowSecond);

    RunAnswersModel& Model() { return *model_; }
    QString Heading() const;

  private:
    void Refresh();

    RunAnswersModel* model_;
    QLabel* heading_;
    QTableView* table_;
    std::shared_ptr<const ClassesRead> read_;
    std::int64_t now_ = 0;
    std::string folder_;
    std::string file_;
};

}  // namespace testron::teacher
