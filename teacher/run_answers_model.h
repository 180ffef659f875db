#pragma once
// One run's questions, as the «Ученик» page shows them: the question, the answer picked,
// the right answer and what the question came to ("верно", "неверно", "нет ответа",
// "не дошёл"), in grading/'s words.

#include <QAbstractTableModel>

#include <memory>
#include <optional>
#include <string>

#include "folder_reading.h"

namespace testron::teacher {

class RunAnswersModel : public QAbstractTableModel {
    Q_OBJECT

  public:
    enum Column {
        NumberColumn,
        QuestionColumn,
        PickedColumn,
        RightColumn,
        OutcomeColumn,
        ColumnCount
    };

    explicit RunAnswersModel(QObject* parent = nullptr);

    // Shows the run of `read` read from `folder`'s record `file`; none when it is not
    // there (yet).
    void Show(std::shared_ptr<const ClassesRead> read, const std::string& folder,
              const std::string& file);

    // The run shown, if any, and what it was read with.
    const results::Run* Shown() const;
    const ClassesRead* Read() const { return read_.get(); }

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;

  private:
    std::shared_ptr<const ClassesRead> read_;
    std::optional<std::uint32_t> run_;
};

// Who, which test and file, when, how it ended (or that it is under way at `nowSecond`),
// right answers, percentage and grade.
QString RunHeading(const ClassesRead& read, const results::Run& run, std::int64_t nowSecond);

}  // namespace testron::teacher
