/*
 * Presents one run as a table of its questions and also words the heading above it. Show finds the
 * run by folder and record file and keeps its index beside the shared read; the other methods look
 * everything up through that pair. Without a match the index stays empty and the table has no
 * rows. RunHeading works apart from the model, on any read and a run that belongs to it.
 */
#include "run_answers_model.h"

#include "report_words.h"
#include "run_under_way.h"

namespace testron::teacher {

namespace {

// The order must follow the Column enum: the assertion below checks the number of headers, not
// their places.
const char* const Headers[] = {"№", "Вопрос", "Ответ ученика", "Верный ответ", "Итог"};
static_assert(std::size(Headers) == RunAnswersModel::ColumnCount);

// A string_view need not end in a zero byte, so its length is passed on.
QString Q(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// Finds the summary row by the run's address, not its contents: `run` must be the element inside
// read.results.runs, since a copy would match nothing. Null when no test's rows refer to it.
const results::RunRow* RowOf(const ClassesRead& read, const results::Run& run) {
    for (const results::TestSummary& test : read.tests) {
        for (const results::RunRow& row : test.rows) {
            if (&read.results.runs[row.run] == &run) return &row;
        }
    }
    return nullptr;
}

}  // namespace

RunAnswersModel::RunAnswersModel(QObject* parent) : QAbstractTableModel(parent) {}

void RunAnswersModel::Show(std::shared_ptr<const ClassesRead> read, const std::string& folder,
                           const std::string& file) {
    // The reset brackets the change of both read_ and run_, so that views drop their old indexes
    // before the row count changes.
    beginResetModel();
    read_ = std::move(read);
    // The old index belongs to the previous read and may mean another run in the new one.
    run_.reset();
    const results::ClassResults* r = read_ ? &read_->results : nullptr;
    for (std::uint32_t i = 0; r != nullptr && i < r->runs.size(); ++i) {
        const results::Run& run = r->runs[i];
        // Both must match, because two folders can hold records of the same name; run.group is the
        // index of the run's folder.
        if (r->Text(run.file) == file && read_->folders[run.group] == folder) run_ = i;
    }
    endResetModel();
}

// The pointer leads into read_, so after another Show it must be asked for again.
const results::Run* RunAnswersModel::Shown() const {
    return run_ ? &read_->results.runs[*run_] : nullptr;
}

int RunAnswersModel::rowCount(const QModelIndex& parent) const {
    // A table's cells have no children, hence no rows under a valid parent.
    return parent.isValid() || !run_ ? 0 : QuestionCount;
}

int RunAnswersModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant RunAnswersModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section < 0 ||
        section >= ColumnCount)
        return {};
    return QString::fromUtf8(Headers[section]);
}

QVariant RunAnswersModel::data(const QModelIndex& index, int role) const {
    // run_ has to be checked before Shown() is dereferenced below.
    if (!index.isValid() || !run_ || role != Qt::DisplayRole) return {};
    const results::ClassResults& r = read_->results;
    const results::Run& run = *Shown();
    const int q = index.row();
    // The row number is also the index into the sheet's items, the run's picks and its outcomes,
    // so the three must keep the same question order.
    const results::Item& item = r.SheetOf(run).items[static_cast<std::size_t>(q)];
    const int picked = run.picked[static_cast<std::size_t>(q)];
    switch (index.column()) {
        case NumberColumn:
            return q + 1;
        case QuestionColumn:
            return Q(item.text);
        case PickedColumn:
            // NoPick is no index into the answers and has to be sorted out before the lookup.
            return picked == NoPick ? QStringLiteral("—")
                                    : Q(item.answers[static_cast<std::size_t>(picked)]);
        case RightColumn:
            return Q(item.answers[static_cast<std::size_t>(item.rightAnswer)]);
        case OutcomeColumn:
            return QString::fromUtf8(
                results::OutcomeShown(run.outcomes[static_cast<std::size_t>(q)]));
        default:
            return {};
    }
}

QString RunHeading(const ClassesRead& read, const results::Run& run, std::int64_t nowSecond) {
    const results::ClassResults& r = read.results;
    const bool underWay = results::UnderWay(run, nowSecond);
    QString heading =
        QStringLiteral("%1 — «%2», %3, %4, %5; верно %6 из %7")
            .arg(Q(results::StudentShown(r, run)), Q(r.tests[run.test].title),
                 Q(r.SheetOf(run).label), Q(results::LocalTimeShown(r.Text(run.startedAt), false)),
                 underWay ? QStringLiteral("идёт")
                          : QString::fromUtf8(results::EndingShown(run.ending)))
            .arg(run.rightCount)
            .arg(QuestionCount);
    // Percentage and grade are kept in the test's summary row, not in the run; when there is no
    // such row, the heading goes without both.
    if (const results::RunRow* row = RowOf(read, run)) {
        heading += QStringLiteral(" (%1 %)").arg(row->percent);
        // A run still under way shows its percentage so far but no grade, which could yet change.
        if (row->grade && !underWay) heading += QStringLiteral(", оценка %1").arg(*row->grade);
    }
    return heading + QStringLiteral("; вне окна %1").arg(Q(results::LeftWindowShown(run)));
}

}  // namespace testron::teacher
