#pragma once
// The «Вопросы» page: how each question worked, the questions whose key to check first
// within reach of a click on «Замечания».

#include <QWidget>

class QTableView;

namespace testron::teacher {

class QuestionsModel;

class QuestionsView : public QWidget {
    Q_OBJECT

  public:
    explicit QuestionsView(QuestionsModel& model, QWidget* parent = nullptr);

    QTableView& Table() { return *table_; }

  private:
    QTableView* table_;
};

}  // namespace testron::teacher
