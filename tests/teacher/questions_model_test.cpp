// The «Вопросы» table over grading/'s summaries: a question whose key names an answer the
// class does not pick stands out in words and in bold, with the share right for its bar and
// every answer's count in the file's order.
#include <QtTest>

#include <filesystem>

#include <QFont>

#include "questions_model.h"
#include "record_folder.h"
#include "scratch_folder.h"
#include "teacher_records.h"

namespace testron::teacher {

using Column = QuestionsModel::Column;
using teacher_test::Deliver;
using teacher_test::Run6;

class QuestionsModelTest : public QObject {
    Q_OBJECT

  private slots:
    void aQuestionToCheckStandsOutInWords();
    void classesArePooledAndEachShownWhenItHasRunsEnough();
};

void QuestionsModelTest::aQuestionToCheckStandsOutInWords() {
    const test_support::ScratchFolder folder;
    // Question 1: three of four pick the same wrong answer; question 2: all right.
    Deliver(folder.Path(), "a.json", Run6("Алексеев", "WRRRRW"));
    Deliver(folder.Path(), "b.json", Run6("Борисова", "WRRRWR"));
    Deliver(folder.Path(), "c.json", Run6("Васильев", "WRRW.."));
    Deliver(folder.Path(), "d.json", Run6("Гусева", "RRWRRR"));
    const auto read = std::make_shared<const ClassesRead>(ReadClassesOf({folder.Path()}));
    QuestionsModel model;
    model.Show(read);
    QCOMPARE(model.rowCount(), 6);
    const auto cell = [&](int row, int column, int role = Qt::DisplayRole) {
        return model.index(row, column).data(role);
    };
    QCOMPARE(cell(0, Column::QuestionColumn).toString(), QString("Вопрос 1"));
    QCOMPARE(cell(0, Column::RightColumn).toString(), QString("1 из 4 (25 %)"));
    QCOMPARE(cell(0, Column::RightColumn, QuestionsModel::ShareRole).toDouble(), 0.25);
    QCOMPARE(cell(0, Column::PicksColumn).toString(),
             QString("«неверно 1» 3, «ключ 1» 1, «другое 1» 0, «г» 0, «д» 0, без ответа 0, "
                     "не дошли 0"));
    QVERIFY2(cell(0, Column::NotesColumn).toString().contains("проверьте ключ"),
             qPrintable(cell(0, Column::NotesColumn).toString()));
    QVERIFY(cell(0, Column::NotesColumn, QuestionsModel::CheckKeyRole).toBool());
    QVERIFY(cell(0, Column::NotesColumn, Qt::FontRole).value<QFont>().bold());
    // A question everyone got right has its note, and nothing to check.
    QCOMPARE(cell(1, Column::NotesColumn).toString(), QString("все ответили верно"));
    QVERIFY(!cell(1, Column::NotesColumn, QuestionsModel::CheckKeyRole).toBool());
    QVERIFY(!cell(1, Column::NotesColumn, Qt::FontRole).isValid());
}

// Two classes of one test: the questions over both, then over the class that alone has
// runs enough for its own figures (ten); the smaller class has no rows of its own.
void QuestionsModelTest::classesArePooledAndEachShownWhenItHasRunsEnough() {
    const test_support::ScratchFolder root;
    const std::string big = root / "9А";
    const std::string small = root / "9Б";
    std::filesystem::create_directory(big);
    std::filesystem::create_directory(small);
    for (int i = 0; i < 10; ++i)
        Deliver(big, "a" + std::to_string(i) + ".json", Run6("А " + std::to_string(i), "RRRRRR"));
    Deliver(small, "b.json", Run6("Б", "WWWWWW"));
    Deliver(small, "c.json", Run6("В", "WWWWWW"));
    QuestionsModel model;
    model.Show(std::make_shared<const ClassesRead>(ReadClassesOf({big, small})));
    QCOMPARE(model.rowCount(), 12);
    const auto cell = [&](int row, int column) {
        return model.index(row, column).data().toString();
    };
    QCOMPARE(cell(0, Column::ClassColumn), QString("все классы"));
    QCOMPARE(cell(0, Column::RightColumn), QString("10 из 12 (83 %)"));
    QCOMPARE(cell(6, Column::ClassColumn), QString("9А"));
    QCOMPARE(cell(6, Column::RightColumn), QString("10 из 10 (100 %)"));
}

}  // namespace testron::teacher

QTEST_MAIN(testron::teacher::QuestionsModelTest)
#include "questions_model_test.moc"
