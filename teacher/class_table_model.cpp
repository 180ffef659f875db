/*
 * Flattens the runs of all the tests read into table rows and answers a view's questions about
 * them. Show takes a shared snapshot and fills rows_ with positions in it; data follows a position
 * to the summary row, and from there to the run in the results. Shown makes the text of a cell and
 * SortKey the value it is compared by. Row numbers hold for one snapshot only, so RecordOf and
 * RowOf turn them into a folder and file name and back.
 */
#include "class_table_model.h"

#include "report_words.h"
#include "run_under_way.h"

namespace testron::teacher {

namespace {

QString Q(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// The words of testron-results' class table.
const char* const Headers[] = {"Класс", "Ученик",   "Уч. запись", "Тест", "Файл",   "Начало",
                               "Итог",  "Отвечено", "Верно",      "%",    "Оценка", "Вне окна"};
// Headers are picked by column number, so they must stand in the order of the Column enum. This
// catches a wrong count, not a wrong order.
static_assert(std::size(Headers) == ClassTableModel::ColumnCount);

// The account's header is cut short for room: a screen reader says it whole, and its tip
// says where it comes from.
QVariant AccountHeader(int role) {
    if (role == Qt::AccessibleTextRole) return QStringLiteral("Учётная запись");
    if (role == Qt::ToolTipRole)
        return QStringLiteral("Учётная запись, под которой записан прогон: владелец файла записи");
    return {};
}

}  // namespace

ClassTableModel::ClassTableModel(QObject* parent) : QAbstractTableModel(parent) {}

void ClassTableModel::Show(std::shared_ptr<const ClassesRead> read, std::int64_t nowSecond) {
    // The positions in rows_ mean nothing without the matching read_, so both change inside one
    // reset. `read` must not be null: its tests are walked at once.
    beginResetModel();
    read_ = std::move(read);
    now_ = nowSecond;
    rows_.clear();
    const std::vector<results::TestSummary>& tests = read_->tests;
    for (std::uint32_t t = 0; t < tests.size(); ++t) {
        // Rows go test by test: two tests with two rows and one row give {0,0}, {0,1}, {1,0}.
        for (std::uint32_t r = 0; r < tests[t].rows.size(); ++r) rows_.push_back({t, r});
    }
    endResetModel();
}

ClassTableModel::Record ClassTableModel::RecordOf(int row) const {
    const Place place = PlaceOf(row);
    const results::ClassResults& r = read_->results;
    const results::Run& run = r.runs[read_->tests[place.test].rows[place.row].run];
    // The run's group is also the index of its folder, so `folders` must keep the order of the
    // groups.
    return {read_->folders[run.group], std::string(r.Text(run.file))};
}

std::optional<int> ClassTableModel::RowOf(const Record& record) const {
    for (int row = 0; row < rowCount(); ++row) {
        // Two folders may hold files of the same name, so both parts must match.
        const Record here = RecordOf(row);
        if (here.file == record.file && here.folder == record.folder) return row;
    }
    return std::nullopt;
}

int ClassTableModel::rowCount(const QModelIndex& parent) const {
    // A table has rows under the root only; a count for a valid parent would make each cell a
    // branch of a tree.
    return parent.isValid() ? 0 : static_cast<int>(rows_.size());
}

int ClassTableModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant ClassTableModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || section < 0 || section >= ColumnCount) return {};
    if (role == Qt::DisplayRole) return QString::fromUtf8(Headers[section]);
    if (section == AccountColumn) return AccountHeader(role);
    return {};
}

QVariant ClassTableModel::data(const QModelIndex& index, int role) const {
    // PlaceOf does not check its argument, so the row is checked here. Before the first Show there
    // are no rows, and read_ is not touched while it is null.
    if (!index.isValid() || index.row() >= rowCount()) return {};
    const Place place = PlaceOf(index.row());
    const results::RunRow& row = read_->tests[place.test].rows[place.row];
    const results::Run& run = read_->results.runs[row.run];
    switch (role) {
        case Qt::DisplayRole:
            return Shown(row, index.column());
        case SortRole:
            return SortKey(row, index.column());
        case DateRole:
            // The date is the first ten characters: a start of "2026-12-15T09:30" gives
            // "2026-12-15". A shorter text comes back whole.
            return Q(read_->results.Text(run.startedAt).substr(0, 10));
        case UnderWayRole:
            return results::UnderWay(run, now_);
        case Qt::TextAlignmentRole:
            // Relies on the order of the enum: the columns from AnsweredColumn on hold figures.
            return index.column() >= AnsweredColumn ? QVariant(Qt::AlignRight | Qt::AlignVCenter)
                                                    : QVariant(Qt::AlignLeft | Qt::AlignVCenter);
        default:
            return {};
    }
}

QVariant ClassTableModel::Shown(const results::RunRow& row, int column) const {
    const results::ClassResults& r = read_->results;
    const results::Run& run = r.runs[row.run];
    const bool underWay = results::UnderWay(run, now_);
    switch (column) {
        case ClassColumn:
            return Q(r.ClassOf(run));
        case StudentColumn:
            return QString::fromStdString(results::StudentShown(r, run));
        case AccountColumn:
            return QString::fromStdString(results::AccountShown(r, run));
        case TestColumn:
            return QString::fromStdString(r.tests[run.test].title);
        case FileColumn:
            return QString::fromStdString(r.SheetOf(run).label);
        case StartColumn:
            return QString::fromStdString(results::LocalTimeShown(r.Text(run.startedAt), false));
        case EndingColumn:
            return underWay ? QStringLiteral("идёт")
                            : QString::fromUtf8(results::EndingShown(run.ending));
        case AnsweredColumn:
            return run.answered;
        case RightColumn:
            return run.rightCount;
        case PercentColumn:
            return row.percent;
        case GradeColumn:
            // A run under way shows a dash even when its row has a grade.
            if (underWay || !row.grade) return QStringLiteral("—");
            return *row.grade;
        case AwayColumn:
            return QString::fromStdString(results::LeftWindowShown(run));
        default:
            return {};
    }
}

QVariant ClassTableModel::SortKey(const results::RunRow& row, int column) const {
    const results::Run& run = read_->results.runs[row.run];
    switch (column) {
        case StartColumn:
            return static_cast<qlonglong>(run.startedSecond);
        case AnsweredColumn:
            return run.answered;
        case RightColumn:
            return run.rightCount;
        case PercentColumn:
            return row.percent;
        case GradeColumn:
            // The rows that show a dash all get -1, so they sort together, below any grade from 0
            // up.
            if (results::UnderWay(run, now_) || !row.grade) return -1;
            return *row.grade;
        case AwayColumn:
            // Unknown time away is -1, which keeps it apart from a known 0 seconds.
            return run.leftWindowKnown ? run.leftWindow.seconds : -1;
        default:
            return Shown(row, column);
    }
}

}  // namespace testron::teacher
