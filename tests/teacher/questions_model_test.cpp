// The «Вопросы» table over grading/'s summaries: a question whose key names an answer the
// class does not pick stands out in words and in bold, with the share right for its bar and
// every answer's count in the file's order.
#include <QtTest>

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
};

void QuestionsModelTest::aQuestionToCheckStandsOutInWords() {
    const test_support::ScratchFolder folder;
    // Question 1: three of four pick the same wrong answer; question 2: all right.
    Deliver(folder.Path(), "a.json", Run6("Алексеев", "WRRRRW"));
    Deliver(folder.Path(), "b.json", Run6("Борисова", "WRRRWR"));
    Deliver(folder.Path(), "c.json", Run6("Васильев", "WRRW.."));
    Deliver(folder.Path(), "d.json", Run6("Гусева", "RRWRRR"));
    auto read = std::make_shared<FoldersRead>();
    read->push_back(Summed(results::ReadResultsFolder(folder.Path()),
                           results::ReadFolderSettings(folder.Path())));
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

}  // namespace testron::teacher

QTEST_MAIN(testron::teacher::QuestionsModelTest)
#include "questions_model_test.moc"
