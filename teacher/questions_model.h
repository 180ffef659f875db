#pragma once
// The «Вопросы» page's table: each question of each question file of every test read, with
// grading/'s figures and notes, over every class read and, below, over each class that alone
// has runs enough. A note that asks to check the key is shown in bold beside
// its words, never by colour alone.

#include <QAbstractTableModel>

#include <memory>

#include "folder_reading.h"

namespace testron::teacher {

class QuestionsModel : public QAbstractTableModel {
    Q_OBJECT

  public:
    enum Column {
        ClassColumn,
        TestColumn,
        FileColumn,
        NumberColumn,
        QuestionColumn,
        RightColumn,
        DiscriminationColumn,
        CorrelationColumn,
        NotesColumn,
        PicksColumn,
        ColumnCount
    };
    // The share right, 0 … 1, for the bar in the right-answers column.
    static constexpr int ShareRole = Qt::UserRole;
    // Whether the question's notes ask to check its key.
    static constexpr int CheckKeyRole = Qt::UserRole + 1;

    explicit QuestionsModel(QObject* parent = nullptr);

    void Show(std::shared_ptr<const ClassesRead> read);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;

  private:
    struct Place {
        std::uint32_t test;   // index into ClassesRead::tests
        std::uint32_t sheet;  // index into TestSummary::sheets
        int part;             // index into SheetSummary::classes; -1 for every class
        std::uint32_t question;
    };
    // The question's counts and analysis at `place`.
    const results::Item& ItemAt(const Place& place) const;
    const results::ItemAnalysis& AnalysisAt(const Place& place) const;
    QVariant Shown(const Place& place, int column) const;

    std::shared_ptr<const ClassesRead> read_;
    std::vector<Place> rows_;
};

}  // namespace testron::teacher
