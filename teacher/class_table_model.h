#pragma once
// The class table: one row per run of every class read, over grading/'s model. It holds
// what was read and shows it; every figure (percentage, grade, how a run ended, whether it is
// still under way) comes from grading/.

#include <QAbstractTableModel>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "folder_reading.h"

namespace testron::teacher {

class ClassTableModel : public QAbstractTableModel {
    Q_OBJECT

  public:
    enum Column {
        ClassColumn,
        StudentColumn,
        AccountColumn,
        TestColumn,
        FileColumn,
        StartColumn,
        EndingColumn,
        AnsweredColumn,
        RightColumn,
        PercentColumn,
        GradeColumn,
        AwayColumn,
        ColumnCount
    };
    // What sorting and filtering compare: numbers as numbers, times as seconds.
    static constexpr int SortRole = Qt::UserRole;
    // The start's local date, "2026-12-15", for the date filter.
    static constexpr int DateRole = Qt::UserRole + 1;
    // Whether the run may still be under way.
    static constexpr int UnderWayRole = Qt::UserRole + 2;

    explicit ClassTableModel(QObject* parent = nullptr);

    // Shows `read`; runs whose record says "interrupted" and was written less than a test's
    // time before `nowSecond` are shown as under way.
    void Show(std::shared_ptr<const ClassesRead> read, std::int64_t nowSecond);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;

    // Which test and row of its summary a row shows.
    struct Place {
        std::uint32_t test;
        std::uint32_t row;
    };
    Place PlaceOf(int row) const { return rows_[static_cast<std::size_t>(row)]; }
    std::size_t ClassCount() const { return read_ ? read_->results.classes.size() : 0; }
    std::shared_ptr<const ClassesRead> Read() const { return read_; }

    // The folder and the record's file name of a row: what stays the same for a run while
    // the folders are read again.
    struct Record {
        std::string folder;
        std::string file;
    };
    Record RecordOf(int row) const;
    // The row of a record; none when it is not shown.
    std::optional<int> RowOf(const Record& record) const;

  private:
    QVariant Shown(const results::RunRow& row, int column) const;
    QVariant SortKey(const results::RunRow& row, int column) const;

    std::shared_ptr<const ClassesRead> read_;
    std::vector<Place> rows_;
    std::int64_t now_ = 0;
};

}  // namespace testron::teacher
