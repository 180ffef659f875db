// The class table over grading/'s model: what each column shows, that sorting compares
// numbers and times as such, the filters, runs under way, and grades from the folder's scale.
#include <sys/stat.h>
#include <QtTest>

#include "account_name.h"
#include "class_table_model.h"
#include "record_checks.h"
#include "record_folder.h"
#include "run_filter_proxy.h"
#include "scratch_folder.h"
#include "teacher_records.h"

namespace testron::teacher {

using Column = ClassTableModel::Column;
using teacher_test::Deliver;
using teacher_test::Run6;
using teacher_test::TwoClassFolders;

namespace {

// What folders show when read as the window reads them.
std::shared_ptr<const ClassesRead> Read(const std::vector<std::string>& folders) {
    return std::make_shared<const ClassesRead>(ReadClassesOf(folders));
}

std::shared_ptr<const ClassesRead> Read(const std::string& folder) {
    return Read(std::vector<std::string>{folder});
}

QString Cell(const QAbstractItemModel& model, int row, int column) {
    return model.index(row, column).data().toString();
}

QStringList ColumnOf(const QAbstractItemModel& model, int column) {
    QStringList shown;
    for (int row = 0; row < model.rowCount(); ++row) shown << Cell(model, row, column);
    return shown;
}

std::int64_t Seconds(const std::string& recorded) {
    return *results::EpochSeconds(recorded);
}

}  // namespace

class ClassTableTest : public QObject {
    Q_OBJECT

  private slots:
    void aRowShowsEveryColumn();
    void sortingComparesNumbersAndTimes();
    void filtersNarrowTheRuns_data();
    void filtersNarrowTheRuns();
    void aRunUnderWayShowsItsAnswersSoFar();
    void gradesComeFromTheFoldersScale();
    void severalFoldersAreClasses();
};

void ClassTableTest::aRowShowsEveryColumn() {
    ClassTableModel model;
    model.Show(Read(std::string(TESTRON_FIXTURES) + "/results"),
               Seconds("2026-12-16T10:00:00+03:00"));
    QCOMPARE(model.rowCount(), 5);  // the two records that cannot be trusted are no rows
    const QStringList row0 = [&] {
        QStringList cells;
        for (int c = 0; c < Column::ColumnCount; ++c) cells << Cell(model, 0, c);
        return cells;
    }();
    // The account that wrote the record: its file's owner, as testron-results shows it.
    struct stat file {};
    QCOMPARE(::stat((std::string(TESTRON_FIXTURES) + "/results/" + model.RecordOf(0).file).c_str(),
                    &file),
             0);
    const QString account = QString::fromStdString(results::AccountName(file.st_uid));
    QCOMPARE(row0, (QStringList{"results", "андреева Анна", account, "География и всё такое",
                                "3.rtf", "2026-12-15 09:15", "время вышло", "4", "1", "17", "—",
                                "—"}));  // a record of the first schema does not say
    // Its header is cut short on screen, and said whole to a screen reader.
    QCOMPARE(model.headerData(Column::AccountColumn, Qt::Horizontal).toString(),
             QString("Уч. запись"));
    QCOMPARE(
        model.headerData(Column::AccountColumn, Qt::Horizontal, Qt::AccessibleTextRole).toString(),
        QString("Учётная запись"));
}

void ClassTableTest::sortingComparesNumbersAndTimes() {
    const test_support::ScratchFolder folder;
    Deliver(folder.Path(), "a.json", Run6("Кузнецов", "RRRRRR", "2026-12-15T09:05:00+03:00"));
    Deliver(folder.Path(), "b.json", Run6("Алексеев", "R.....", "2026-12-15T10:00:00+03:00"));
    Deliver(folder.Path(), "c.json", Run6("Борисова", "RRW...", "2026-12-15T09:30:00+03:00"));
    ClassTableModel model;
    model.Show(Read(folder.Path()), Seconds("2026-12-16T10:00:00+03:00"));
    RunFilterProxy proxy;
    proxy.setSourceModel(&model);
    // "100" before "17" as text, after it as a number.
    proxy.sort(Column::PercentColumn, Qt::AscendingOrder);
    QCOMPARE(ColumnOf(proxy, Column::PercentColumn), (QStringList{"17", "33", "100"}));
    proxy.sort(Column::StartColumn, Qt::DescendingOrder);
    QCOMPARE(ColumnOf(proxy, Column::StudentColumn),
             (QStringList{"Алексеев", "Борисова", "Кузнецов"}));
    proxy.sort(Column::StudentColumn, Qt::DescendingOrder);
    QCOMPARE(ColumnOf(proxy, Column::StudentColumn),
             (QStringList{"Кузнецов", "Борисова", "Алексеев"}));
}

void ClassTableTest::filtersNarrowTheRuns_data() {
    QTest::addColumn<QString>("test");
    QTest::addColumn<QDate>("since");
    QTest::addColumn<QDate>("until");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QStringList>("students");
    const QDate none;
    QTest::newRow("no filter") << QString() << none << none << QString()
                               << QStringList{"Иванова Анна", "Петров Пётр", "Сидоров Иван"};
    QTest::newRow("a test") << "История" << none << none << QString()
                            << QStringList{"Сидоров Иван"};
    QTest::newRow("a name in another case")
        << QString() << none << none << "  петр " << QStringList{"Петров Пётр"};
    QTest::newRow("from a date") << QString() << QDate(2026, 12, 16) << none << QString()
                                 << QStringList{"Петров Пётр", "Сидоров Иван"};
    QTest::newRow("up to a date") << QString() << none << QDate(2026, 12, 16) << QString()
                                  << QStringList{"Иванова Анна", "Петров Пётр"};
    QTest::newRow("one day and a test") << "Физика" << QDate(2026, 12, 16) << QDate(2026, 12, 16)
                                        << QString() << QStringList{"Петров Пётр"};
}

void ClassTableTest::filtersNarrowTheRuns() {
    QFETCH(QString, test);
    QFETCH(QDate, since);
    QFETCH(QDate, until);
    QFETCH(QString, name);
    QFETCH(QStringList, students);
    const test_support::ScratchFolder folder;
    Deliver(folder.Path(), "a.json", Run6("Иванова Анна", "RRRRRR", "2026-12-15T09:00:00+03:00"));
    Deliver(folder.Path(), "b.json", Run6("Петров Пётр", "RRRRRR", "2026-12-16T09:00:00+03:00"));
    ResultRecord history = Run6("Сидоров Иван", "RRRRRR", "2026-12-17T09:00:00+03:00");
    history.title = "История";
    Deliver(folder.Path(), "c.json", history);
    ClassTableModel model;
    model.Show(Read(folder.Path()), Seconds("2026-12-18T10:00:00+03:00"));
    RunFilterProxy proxy;
    proxy.setSourceModel(&model);
    proxy.SetTest(test);
    proxy.SetDates(since, until);
    proxy.SetName(name);
    proxy.sort(Column::StudentColumn);
    QCOMPARE(ColumnOf(proxy, Column::StudentColumn), students);
}

void ClassTableTest::aRunUnderWayShowsItsAnswersSoFar() {
    const test_support::ScratchFolder folder;
    Deliver(folder.Path(), "a.json",
            Run6("Идущий", "RW....", "2026-12-15T10:00:00+03:00", 2, RunEnding::Interrupted));
    Deliver(folder.Path(), "b.json", Run6("Закончивший", "RRRRRR", "2026-12-15T10:00:00+03:00", 5));
    const std::int64_t written = Seconds("2026-12-15T10:02:00+03:00");
    ClassTableModel model;
    model.Show(Read(folder.Path()), written + 60);
    QCOMPARE(ColumnOf(model, Column::EndingColumn), (QStringList{"закончен", "идёт"}));
    QCOMPARE(Cell(model, 1, Column::AnsweredColumn), QString("2"));
    QCOMPARE(model.index(1, 0).data(ClassTableModel::UnderWayRole).toBool(), true);
    // An hour later the same record is a run that was broken off.
    model.Show(Read(folder.Path()), written + 3600);
    QCOMPARE(Cell(model, 1, Column::EndingColumn), QString("прерван"));
}

void ClassTableTest::gradesComeFromTheFoldersScale() {
    const test_support::ScratchFolder folder;
    Deliver(folder.Path(), "a.json", Run6("Алексеев", "RRRRRW"));
    Deliver(folder.Path(), "b.json", Run6("Борисова", "RRW..."));
    Deliver(folder.Path(), "c.json",
            Run6("Васильев", "RRRRR.", "2026-12-15T10:00:00+03:00", 1, RunEnding::Interrupted));
    folder.Write("testron-results.conf", "marks = 5:6,4:5,3:4\n");
    ClassTableModel model;
    model.Show(Read(folder.Path()), Seconds("2026-12-15T10:01:30+03:00"));
    // A run under way has no grade yet.
    QCOMPARE(ColumnOf(model, Column::GradeColumn), (QStringList{"4", "2", "—"}));
}

// Several folders are read as one model, a class a folder: a test given in both is one
// test, and every class is graded by the first folder's scale.
void ClassTableTest::severalFoldersAreClasses() {
    const TwoClassFolders classes;
    const std::string& a = classes.first;
    const std::string& b = classes.second;
    const auto read = Read({a, b});
    QCOMPARE(read->results.tests.size(), std::size_t{1});
    ClassTableModel model;
    model.Show(read, Seconds("2026-12-16T10:00:00+03:00"));
    RunFilterProxy proxy;
    proxy.setSourceModel(&model);
    proxy.SetClass("7б");
    QCOMPARE(ColumnOf(model, Column::ClassColumn), (QStringList{"7а", "7б"}));
    QCOMPARE(ColumnOf(model, Column::GradeColumn), (QStringList{"4", "4"}));
    QCOMPARE(ColumnOf(proxy, Column::StudentColumn), QStringList{"Борисова"});
    // A record keeps the folder it was read from, so the window can follow it there.
    QCOMPARE(model.RecordOf(1).folder, b);
    QCOMPARE(model.RowOf({b, model.RecordOf(1).file}), std::optional<int>(1));
}

}  // namespace testron::teacher

QTEST_MAIN(testron::teacher::ClassTableTest)
#include "class_table_test.moc"
