/*
 * Lays the test summaries of one reading out as a flat table, a row for each question. Show fills
 * the rows with Places, which hold only indexes (test, sheet, part, question); data finds the
 * row's Place and looks its texts and figures up in the reading, which the model keeps alive by
 * sharing it. Part -1 stands for all classes together, and a part from 0 up for one class of the
 * sheet. The counts and their analysis are stored apart, so ItemAt and AnalysisAt must be given
 * the same Place.
 */
#include "questions_model.h"

#include <QFont>

#include "report_words.h"

namespace testron::teacher {

namespace {

QString Q(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// A missing value shows as a dash, because 0 would read as a real figure.
QString Figure(const std::optional<double>& value) {
    return value ? QString::fromStdString(results::Decimal(*value, 2)) : QStringLiteral("—");
}

// Every answer with how many runs picked it, in the file's order, then the runs that gave
// none and those that never reached the question.
QString Picks(const results::Item& item) {
    // For answers А and Б picked 12 and 3 times, with 2 runs unanswered and 1 not reached, this
    // gives: «А» 12, «Б» 3, без ответа 2, не дошли 1.
    QStringList picks;
    for (std::size_t a = 0; a < item.answers.size(); ++a)
        picks << QStringLiteral("«%1» %2").arg(Q(item.answers[a])).arg(item.picks[a]);
    picks << QStringLiteral("без ответа %1").arg(item.unanswered)
          << QStringLiteral("не дошли %1").arg(item.notReached);
    return picks.join(QStringLiteral(", "));
}

// Only these two flags mark a question's key for checking; a row with other notes alone stays
// plain.
bool ChecksKey(const results::ItemAnalysis& analysis) {
    for (const results::ItemNote& note : analysis.notes) {
        if (note.flag == results::ItemFlag::KeyOutpicked ||
            note.flag == results::ItemFlag::StrongerMissMore)
            return true;
    }
    return false;
}

}  // namespace

QuestionsModel::QuestionsModel(QObject* parent) : QAbstractTableModel(parent) {}

// The reading must not be null, as it is used at once. It is replaced together with the rows,
// inside one model reset, because the rows' indexes have meaning only in the reading they were
// made from.
void QuestionsModel::Show(std::shared_ptr<const ClassesRead> read) {
    beginResetModel();
    read_ = std::move(read);
    rows_.clear();
    const std::vector<results::TestSummary>& tests = read_->tests;
    for (std::uint32_t t = 0; t < tests.size(); ++t) {
        for (std::uint32_t s = 0; s < tests[t].sheets.size(); ++s) {
            const int parts = static_cast<int>(tests[t].sheets[s].classes.size());
            // Starts at -1, so the pooled rows of a sheet come before those of its classes. A
            // sheet with 2 classes gives parts -1, 0 and 1, that is 3 times QuestionCount rows.
            for (int part = -1; part < parts; ++part) {
                for (std::uint32_t q = 0; q < QuestionCount; ++q) rows_.push_back({t, s, part, q});
            }
        }
    }
    endResetModel();
}

// A Place indexes the summaries, not the results: the summary's own test and sheet numbers lead to
// the results. One class's counts are in its part of the summary, the pooled ones in the results
// themselves.
const results::Item& QuestionsModel::ItemAt(const Place& place) const {
    const results::TestSummary& test = read_->tests[place.test];
    const results::SheetSummary& summary = test.sheets[place.sheet];
    if (place.part >= 0)
        return summary.classes[static_cast<std::size_t>(place.part)].counted.items[place.question];
    return read_->results.tests[test.test].sheets[summary.sheet].items[place.question];
}

const results::ItemAnalysis& QuestionsModel::AnalysisAt(const Place& place) const {
    const results::SheetSummary& summary = read_->tests[place.test].sheets[place.sheet];
    if (place.part >= 0)
        return summary.classes[static_cast<std::size_t>(place.part)].items[place.question];
    return summary.items[place.question];
}

// A valid parent is a cell, and cells of a table have no children, so the count is 0 there.
int QuestionsModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(rows_.size());
}

int QuestionsModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant QuestionsModel::headerData(int section, Qt::Orientation orientation, int role) const {
    // In the order of the column constants. The assertion below catches a missing or extra header,
    // but not two that are swapped.
    static const char* const Headers[] = {"Класс",
                                          "Тест",
                                          "Файл",
                                          "№",
                                          "Вопрос",
                                          "Верно",
                                          results::DiscriminationName,
                                          results::RestCorrelationName,
                                          "Замечания",
                                          "Выбрали"};
    static_assert(std::size(Headers) == ColumnCount);
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section < 0 ||
        section >= ColumnCount)
        return {};
    QString header = QString::fromUtf8(Headers[section]);
    // The two names taken from results are given a capital here to match the others; a header must
    // not be empty.
    header[0] = header[0].toUpper();
    return header;
}

QVariant QuestionsModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= rowCount()) return {};
    const Place& place = rows_[static_cast<std::size_t>(index.row())];
    const results::ItemAnalysis& analysis = AnalysisAt(place);
    switch (role) {
        case Qt::DisplayRole:
            return Shown(place, index.column());
        // This role and the next ignore the column, so any cell of a row answers for the whole
        // question.
        case ShareRole:
            return analysis.facility;
        case CheckKeyRole:
            return ChecksKey(analysis);
        case Qt::FontRole:
            if (index.column() == NotesColumn && ChecksKey(analysis)) {
                QFont bold;
                bold.setBold(true);
                return bold;
            }
            return {};
        default:
            return {};
    }
}

QVariant QuestionsModel::Shown(const Place& place, int column) const {
    const results::ClassResults& r = read_->results;
    const results::TestSummary& test = read_->tests[place.test];
    const results::SheetSummary& summary = test.sheets[place.sheet];
    const results::Sheet& sheet = r.tests[test.test].sheets[summary.sheet];
    const results::Item& item = ItemAt(place);
    const results::ItemAnalysis& analysis = AnalysisAt(place);
    switch (column) {
        case ClassColumn:
            if (place.part >= 0)
                return Q(r.classes[summary.classes[static_cast<std::size_t>(place.part)].group]);
            // A pooled row names the class when there is only one, and says «все классы»
            // otherwise.
            return r.classes.size() == 1 ? Q(r.classes.front()) : QStringLiteral("все классы");
        case TestColumn:
            return Q(r.tests[test.test].title);
        case FileColumn:
            return Q(sheet.label);
        case NumberColumn:
            // Questions count from 0 inside and from 1 on screen.
            return place.question + 1;
        case QuestionColumn:
            return Q(item.text);
        case RightColumn:
            // With 18 right of 24 asked and a percent of 75, the cell reads «18 из 24 (75 %)».
            return QStringLiteral("%1 из %2 (%3 %)")
                .arg(item.right)
                .arg(item.asked)
                .arg(analysis.facilityPercent);
        case DiscriminationColumn:
            return Figure(analysis.discrimination);
        case CorrelationColumn:
            return Figure(analysis.restCorrelation);
        case PicksColumn:
            return Picks(item);
        case NotesColumn:
            return Q(results::NotesShown(item, analysis));
        default:
            return {};
    }
}

}  // namespace testron::teacher
