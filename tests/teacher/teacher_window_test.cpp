// The teacher's window with real folders: read off the window's thread, what it says of a
// folder it cannot read, a reading cancelled, and the table following records as they
// arrive and grow during a lesson.
#include <QtTest>

#include <filesystem>
#include <fstream>

#include <QLabel>
#include <QPushButton>
#include <QStandardPaths>
#include <QTabWidget>
#include <QTableView>

#include "class_table_model.h"
#include "class_view.h"
#include "folder_watch.h"
#include "key_bar.h"
#include "key_fixture.h"
#include "record_checks.h"
#include "run_answers_model.h"
#include "scratch_folder.h"
#include "student_view.h"
#include "teacher_records.h"
#include "teacher_window.h"

namespace testron::teacher {

using Column = ClassTableModel::Column;
using teacher_test::Deliver;
using teacher_test::Run6;
using teacher_test::TwoClassFolders;

namespace {

const QString Fixture = QStringLiteral(TESTRON_FIXTURES "/results");

// The lesson's clock: a minute after the runs of Run6's default start.
std::int64_t DuringTheLesson() {
    return *results::EpochSeconds("2026-12-15T10:03:00+03:00");
}

std::string Bytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

QString Alert(TeacherWindow& window) {
    auto* alert = window.findChild<QLabel*>(QStringLiteral("alert"));
    return alert->isVisible() ? alert->text() : QString();
}

QString Cell(TeacherWindow& window, int row, int column) {
    return window.Model().index(row, column).data().toString();
}

}  // namespace

class TeacherWindowTest : public QObject {
    Q_OBJECT

  private slots:
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }
    void opensFoldersAndRemembersThem();
    void aFolderThatCannotBeReadIsSaidWithWhatToDo();
    void aCancelledReadingShowsNothingNew();
    void followsRecordsAsTheyArriveAndGrow();
    void theStudentPageFollowsTheRunChosen();
    void aScaleEditedIsKeptInTheFolder();
    void theRescanLooksWhenNothingIsHeard();
    void aBurstOfChangesIsToldOnce();
    void severalFoldersAreClassesOfOneModel();
    void aClassListShowsWhoHasNoRun();
    void aFixedKeyIsShownBeforeItIsApplied();
    void tabLeavesEveryTable();
};

void TeacherWindowTest::opensFoldersAndRemembersThem() {
    TeacherWindow window(DuringTheLesson);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QCOMPARE(window.windowTitle(), QString("Тестрон — учителю"));
    QSignalSpy shown(&window, &TeacherWindow::Shown);
    window.Open({Fixture + "/", Fixture});  // one folder, however it is written
    QTRY_COMPARE(shown.count(), 1);
    QVERIFY(!window.findChild<QWidget*>(QStringLiteral("progress"))->isVisible());
    QCOMPARE(window.Model().rowCount(), 5);
    QVERIFY2(Alert(window).contains("нельзя доверять: 2"), qPrintable(Alert(window)));
    QCOMPARE(TeacherWindow::RememberedFolders(), QStringList{Fixture});
    QCOMPARE(window.Class().Table().model()->rowCount(), 5);
}

void TeacherWindowTest::aFolderThatCannotBeReadIsSaidWithWhatToDo() {
    const test_support::ScratchFolder scratch;
    const QString missing = QString::fromStdString(scratch / "нет такой");
    TeacherWindow window(DuringTheLesson);
    QSignalSpy shown(&window, &TeacherWindow::Shown);
    window.Open({missing});
    QTRY_COMPARE(shown.count(), 1);
    QCOMPARE(window.Model().rowCount(), 0);
    QVERIFY2(Alert(window).isEmpty(), "the window was not shown: the alert is hidden with it");
    window.show();
    QVERIFY(Alert(window).startsWith("Папку «" + missing + "» не прочитать: No such file"));
    QVERIFY(Alert(window).contains("сетевая папка подключена"));
}

void TeacherWindowTest::aCancelledReadingShowsNothingNew() {
    TeacherWindow window(DuringTheLesson);
    window.show();
    QSignalSpy shown(&window, &TeacherWindow::Shown);
    window.Open({Fixture});
    window.findChild<QPushButton*>(QStringLiteral("cancelReading"))->click();
    QVERIFY(Alert(window).startsWith("Чтение остановлено"));
    QVERIFY(!window.findChild<QWidget*>(QStringLiteral("progress"))->isVisible());
    QTest::qWait(300);  // the abandoned reading ends on its own thread and is dropped
    QCOMPARE(shown.count(), 0);
    QCOMPARE(window.Model().rowCount(), 0);
}

void TeacherWindowTest::followsRecordsAsTheyArriveAndGrow() {
    const test_support::ScratchFolder folder;
    const std::string path = folder.Path();
    Deliver(path, "a.json", Run6("Алексеев", "RRRRRR"));
    TeacherWindow window(DuringTheLesson);
    window.Watch().SetTimes(50, 60'000);  // the rescan stays out of the way
    QSignalSpy shown(&window, &TeacherWindow::Shown);
    window.Open({QString::fromStdString(path)});
    QTRY_COMPARE(shown.count(), 1);
    QCOMPARE(window.Model().rowCount(), 1);

    // A second student starts: the first copy of the record arrives.
    const ResultRecord started =
        Run6("Борисова", "R.....", "2026-12-15T10:00:00+03:00", 1, RunEnding::Interrupted);
    Deliver(path, "b.json", started);
    QTRY_COMPARE(window.Model().rowCount(), 2);
    QCOMPARE(Cell(window, 1, Column::EndingColumn), QString("идёт"));
    QCOMPARE(Cell(window, 1, Column::AnsweredColumn), QString("1"));

    // She answers on: the copy grows.
    Deliver(path, "b.json",
            Run6("Борисова", "RRW...", "2026-12-15T10:00:00+03:00", 2, RunEnding::Interrupted));
    QTRY_COMPARE(Cell(window, 1, Column::AnsweredColumn), QString("3"));

    // What another writer leaves under a hidden name is never read, whole or not.
    folder.Write(".c.json.tmp-1", "{\"schema_version\": 2, \"started_at");
    // She finishes.
    Deliver(path, "b.json", Run6("Борисова", "RRWRRR", "2026-12-15T10:00:00+03:00", 3));
    QTRY_COMPARE(Cell(window, 1, Column::EndingColumn), QString("закончен"));
    QCOMPARE(window.Model().rowCount(), 2);
    QCOMPARE(Alert(window), QString());
}

QStringList AnswerRow(StudentView& page, int question) {
    QStringList cells;
    const QAbstractItemModel& model = page.Model();
    for (int c = 0; c < model.columnCount(); ++c)
        cells << model.index(question, c).data().toString();
    return cells;
}

// The teacher picks a run in the class table and opens it: its answers, question by
// question; and as the student answers on, the page and the table's current row stay with
// that run.
void TeacherWindowTest::theStudentPageFollowsTheRunChosen() {
    const test_support::ScratchFolder folder;
    const std::string path = folder.Path();
    folder.Write("testron-results.conf", "marks = 5:6,4:5,3:4\n");
    Deliver(path, "a.json", Run6("Алексеев", "RRRRRR"));
    Deliver(path, "b.json",
            Run6("Борисова", "RW....", "2026-12-15T10:00:00+03:00", 1, RunEnding::Interrupted));
    TeacherWindow window(DuringTheLesson);
    window.Watch().SetTimes(50, 60'000);
    window.show();
    QSignalSpy shown(&window, &TeacherWindow::Shown);
    window.Open({QString::fromStdString(path)});
    QTRY_COMPARE(shown.count(), 1);
    StudentView& page = window.Student();
    QVERIFY(page.Heading().startsWith("Выберите запуск"));

    QTableView& table = window.Class().Table();
    table.setFocus();
    table.selectRow(1);
    QTest::keyClick(&table, Qt::Key_Return);
    QCOMPARE(window.findChild<QTabWidget*>("pages")->currentWidget(), &page);
    QCOMPARE(page.Heading(), QString("Борисова — «Физика», 1.rtf, 2026-12-15 10:00, идёт; верно 1 "
                                     "из 6 (17 %); вне окна 1 / 12 с"));
    QCOMPARE(page.Model().rowCount(), 6);
    QCOMPARE(AnswerRow(page, 0), (QStringList{"1", "Вопрос 1", "ключ 1", "ключ 1", "верно"}));
    QCOMPARE(AnswerRow(page, 1), (QStringList{"2", "Вопрос 2", "неверно 2", "ключ 2", "неверно"}));
    QCOMPARE(AnswerRow(page, 2).mid(2), (QStringList{"—", "ключ 3", "не дошёл"}));

    Deliver(path, "b.json", Run6("Борисова", "RWRRRR", "2026-12-15T10:00:00+03:00", 3));
    QTRY_COMPARE(AnswerRow(page, 5).mid(2), (QStringList{"ключ 6", "ключ 6", "верно"}));
    QVERIFY2(page.Heading().contains("закончен; верно 5 из 6 (83 %), оценка 4"),
             qPrintable(page.Heading()));
    QCOMPARE(table.currentIndex().row(), 1);
    QCOMPARE(table.currentIndex().siblingAtColumn(Column::StudentColumn).data().toString(),
             QString("Борисова"));
}

results::GradeScale Scale(const std::string& text) {
    std::string error;
    return *results::GradeScale::Parse(text, error);
}

// The teacher edits the scale: it is kept in the folder's settings file, other lines and
// all, and the grades follow; a settings file others may change is never taken over.
void TeacherWindowTest::aScaleEditedIsKeptInTheFolder() {
    const test_support::ScratchFolder folder;
    const std::string path = folder.Path();
    folder.Write("testron-results.conf", "; 7а\nmarks = 5:6,4:5,3:4\n");
    Deliver(path, "a.json", Run6("Алексеев", "RRRRW."));
    TeacherWindow window(DuringTheLesson);
    window.show();
    QSignalSpy shown(&window, &TeacherWindow::Shown);
    window.Open({QString::fromStdString(path)});
    QTRY_COMPARE(shown.count(), 1);
    QCOMPARE(Cell(window, 0, Column::GradeColumn), QString("3"));

    window.SaveScaleFor(path, Scale("5:5,4:4,3:3"));
    QTRY_COMPARE(Cell(window, 0, Column::GradeColumn), QString("4"));
    QVERIFY2(Alert(window).startsWith("Шкала 5:5,4:4,3:3 сохранена"), qPrintable(Alert(window)));
    std::ifstream conf(folder / "testron-results.conf");
    const std::string kept((std::istreambuf_iterator<char>(conf)), {});
    QCOMPARE(kept, std::string("; 7а\nmarks = 5:5,4:4,3:3\n"));

    std::filesystem::permissions(folder / "testron-results.conf",
                                 std::filesystem::perms::others_write,
                                 std::filesystem::perm_options::add);
    window.SaveScaleFor(path, Scale("5:6"));
    QTRY_VERIFY2(Alert(window).contains("нельзя доверять (его могут менять другие"),
                 qPrintable(Alert(window)));
    std::ifstream again(folder / "testron-results.conf");
    QCOMPARE(std::string((std::istreambuf_iterator<char>(again)), {}), kept);
}

// A share that sends no notifications is still looked at.
void TeacherWindowTest::theRescanLooksWhenNothingIsHeard() {
    const test_support::ScratchFolder folder;
    FolderWatch watch;
    watch.SetTimes(10, 100);
    QSignalSpy changed(&watch, &FolderWatch::Changed);
    watch.Watch({QString::fromStdString(folder.Path())});
    QTRY_VERIFY_WITH_TIMEOUT(changed.count() >= 2, 2000);
    watch.Watch({});
    const int before = changed.count();
    QTest::qWait(300);
    QCOMPARE(changed.count(), before);  // no folders: nothing to look at
}

// A class picking answers at once changes the folder thirty times a minute: one reading
// answers a burst, not one reading a change.
void TeacherWindowTest::aBurstOfChangesIsToldOnce() {
    const test_support::ScratchFolder folder;
    FolderWatch watch;
    watch.SetTimes(500, 60'000);
    QSignalSpy changed(&watch, &FolderWatch::Changed);
    watch.Watch({QString::fromStdString(folder.Path())});
    for (int i = 0; i < 10; ++i) {
        Deliver(folder.Path(), "run-" + std::to_string(i) + ".json", Run6("Алексеев", "RRRRRR"));
        QCoreApplication::processEvents();
    }
    QTRY_VERIFY(changed.count() >= 1);
    QTest::qWait(700);
    // Each record is two changes of the folder (the hidden copy, the rename): twenty
    // unsettled; one, or two when the writes outlast the settling time.
    QVERIFY2(changed.count() <= 2, qPrintable(QString::number(changed.count())));

    // A folder that took two seconds to read is read again at most every four.
    watch.ReadingTook(2000);
    changed.clear();
    Deliver(folder.Path(), "late.json", Run6("Алексеев", "RRRRRR"));
    QTest::qWait(1500);
    QCOMPARE(changed.count(), 0);
    QTRY_COMPARE_WITH_TIMEOUT(changed.count(), 1, 5000);
}

// Two folders are two classes of one reading: the class column shows, and the window says
// which scale grades them when the second folder keeps another.
void TeacherWindowTest::severalFoldersAreClassesOfOneModel() {
    const TwoClassFolders classes;
    const std::string& a = classes.first;
    const std::string& b = classes.second;
    TeacherWindow window(DuringTheLesson);
    window.show();
    QSignalSpy shown(&window, &TeacherWindow::Shown);
    window.Open({QString::fromStdString(a), QString::fromStdString(b)});
    QTRY_COMPARE(shown.count(), 1);
    QCOMPARE(window.Model().rowCount(), 2);
    QCOMPARE(window.Model().Read()->results.classes, (std::vector<std::string>{"7а", "7б"}));
    QVERIFY(!window.Class().Table().isColumnHidden(Column::ClassColumn));
    QCOMPARE(Cell(window, 1, Column::GradeColumn), QString("4"));
    QVERIFY2(Alert(window).contains("шкала 5:5,4:4,3:3 из «" + QString::fromStdString(b) +
                                    "» не действует"),
             qPrintable(Alert(window)));
}

// A class list chosen in the window: who on it has no run, and a name that matches no one
// with the name it may be a slip for; remembered for the folder; dropped, the list the
// folder's settings name counts again.
void TeacherWindowTest::aClassListShowsWhoHasNoRun() {
    const test_support::ScratchFolder root;
    const std::string folder = root / "9А";
    std::filesystem::create_directory(folder);
    Deliver(folder, "a.json", Run6("Иванов Пётр", "RRRRRR"));
    Deliver(folder, "b.json", Run6("Петроа Анна", "RRRRRR"));
    root.Write("список.txt", "Иванов Петр\nПетрова Анна\nОрлова Дарья\n");
    root.Write("9А/своё.txt", "Иванов Петр\nГромов Павел\n");
    root.Write("9А/testron-results.conf", "class_list = своё.txt\n");
    const QString path = QString::fromStdString(folder);
    const auto roll = [](TeacherWindow& window) {
        return window.findChild<QLabel*>(QStringLiteral("roll"))->text();
    };
    {
        TeacherWindow window(DuringTheLesson);
        QSignalSpy shown(&window, &TeacherWindow::Shown);
        window.Open({path});
        QTRY_COMPARE(shown.count(), 1);
        QVERIFY2(roll(window).contains("ни одного запуска нет у 1 — Громов Павел"),
                 qPrintable(roll(window)));
        window.UseClassList(path, QString::fromStdString(root / "список.txt"));
        QTRY_COMPARE(shown.count(), 2);
        QCOMPARE(roll(window),
                 "Список «" + QString::fromStdString(root / "список.txt") +
                     "»: ни одного запуска нет у 2 — Петрова Анна, Орлова Дарья; нет в списке: "
                     "Петроа Анна (может быть, «Петрова Анна»?).");
        QCOMPARE(window.findChild<QLabel*>(QStringLiteral("roll"))->accessibleName(), roll(window));
    }
    TeacherWindow again(DuringTheLesson);
    QSignalSpy shown(&again, &TeacherWindow::Shown);
    again.Open({path});
    QTRY_COMPARE(shown.count(), 1);
    QVERIFY2(roll(again).contains("Орлова Дарья"), qPrintable(roll(again)));
    again.UseClassList(path, {});
    QTRY_COMPARE(shown.count(), 2);
    QVERIFY2(roll(again).contains("Громов Павел"), qPrintable(roll(again)));
}

// Grading again by a key fixed since the lesson: how many runs would change is shown first
// and the table keeps the records' keys; applied, the table shows the runs judged again and
// keeps them while the folder is read again; the records stay as they were; dropped, the
// records' own keys count again.
void TeacherWindowTest::aFixedKeyIsShownBeforeItIsApplied() {
    const test_support::ScratchFolder records;
    const test_support::ScratchFolder test;
    const test_support::ScratchFolder empty;
    // The lesson's key for question 1 was «б 1»; it is «а 1» now.
    Deliver(records.Path(), "a.json", results::RunOf("Сила", U"бааааа", U"аааааа", "Иванов"));
    Deliver(records.Path(), "b.json", results::RunOf("Сила", U"бааааа", U"бааааа", "Петров"));
    Deliver(records.Path(), "c.json", results::RunOf("Сила", U"бааааа", U"вввввв", "Сидоров"));
    test.Write("1.rtf", results::QuestionFile("Сила", U"аааааа"));
    const std::string before = Bytes(records / "a.json");
    TeacherWindow window(DuringTheLesson);
    QSignalSpy shown(&window, &TeacherWindow::Shown);
    window.Open({QString::fromStdString(records.Path())});
    QTRY_COMPARE(shown.count(), 1);
    const auto right = [&] {
        QStringList column;
        for (int row = 0; row < window.Model().rowCount(); ++row)
            column << Cell(window, row, Column::RightColumn);
        return column;
    };
    QCOMPARE(right(), (QStringList{"5", "6", "0"}));

    window.TryKey(QString::fromStdString(test.Path()));
    QTRY_VERIFY2(window.Key().Text().contains("прогоны: 3, счёт изменится у 2."),
                 qPrintable(window.Key().Text()));
    QVERIFY2(window.Key().Text().contains("2.rtf"), qPrintable(window.Key().Text()));
    QCOMPARE(shown.count(), 1);
    QCOMPARE(right(), (QStringList{"5", "6", "0"}));
    window.DropKey();  // «Не применять»
    QVERIFY(window.Key().Text().startsWith("Ответы проверены по ключам, с которыми"));

    window.TryKey(QString::fromStdString(test.Path()));
    QTRY_VERIFY(window.Key().Text().contains("счёт изменится у 2."));
    window.ApplyKey();
    QCOMPARE(shown.count(), 2);
    QCOMPARE(right(), (QStringList{"6", "5", "0"}));
    QVERIFY2(window.Key().Text().contains("из них счёт изменился у 2."),
             qPrintable(window.Key().Text()));
    QVERIFY(window.Key().Text().endsWith("Записи не изменены."));
    QVERIFY(window.Model().Read()->results.tests.front().sheets.size() == 1);
    QTRY_COMPARE(shown.count(), 3);  // read again, by the key applied
    QCOMPARE(right(), (QStringList{"6", "5", "0"}));
    QCOMPARE(Bytes(records / "a.json"), before);

    window.DropKey();  // «Вернуть ключи записей»
    QTRY_COMPARE(shown.count(), 4);
    QCOMPARE(right(), (QStringList{"5", "6", "0"}));
    QVERIFY(window.Key().Text().startsWith("Ответы проверены по ключам, с которыми"));

    window.TryKey(QString::fromStdString(empty.Path()));
    QTRY_VERIFY2(window.Key().Text().contains("нет ни одного файла вопросов с ключом"),
                 qPrintable(window.Key().Text()));
    QCOMPARE(shown.count(), 4);
}

// Tab moves from a table to the next control, never from cell to cell: a class of a year's
// runs would hold the keyboard there for a million presses.
void TeacherWindowTest::tabLeavesEveryTable() {
    TeacherWindow window(DuringTheLesson);
    window.show();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    for (const QAbstractItemView* view : window.findChildren<QAbstractItemView*>())
        QVERIFY2(!view->tabKeyNavigation(), qPrintable(view->objectName()));
    QTableView& table = window.Class().Table();
    table.setFocus();
    QTRY_VERIFY(table.hasFocus());
    QTest::keyClick(&table, Qt::Key_Tab);
    QVERIFY(!table.hasFocus());
}

}  // namespace testron::teacher

QTEST_MAIN(testron::teacher::TeacherWindowTest)
#include "teacher_window_test.moc"
