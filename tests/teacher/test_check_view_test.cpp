// The «Проверить тест» page on a real test folder: each file line by line as the program
// lays it out, a finding beside the line it is about, a file that cannot be read said so,
// and the lab's checks apart.
#include <QtTest>

#include <QListWidget>
#include <QPlainTextEdit>
#include <QTableWidget>

#include "scratch_folder.h"
#include "test_check_view.h"

namespace testron::teacher {

class TestCheckViewTest : public QObject {
    Q_OBJECT

  private slots:
    void findingsStandBesideTheirLines();
};

void TestCheckViewTest::findingsStandBesideTheirLines() {
    const test_support::ScratchFolder folder;
    const std::filesystem::path data = TESTRON_DATA;
    for (const char* name : {"ini", "1.rtf", "3.rtf", "4.rtf"}) folder.CopyIn(data / name, name);
    // Answer 4 of question 2 is empty; 5.rtf is missing.
    folder.CopyIn(std::filesystem::path(TESTRON_FIXTURES) / "check/empty-answer.rtf", "2.rtf");
    TestCheckView page;
    QSignalSpy checked(&page, &TestCheckView::Checked);
    page.Check(QString::fromStdString(folder.Path()));
    QTRY_COMPARE_WITH_TIMEOUT(checked.count(), 1, 20000);

    QStringList files;
    for (int i = 0; i < page.Files().count(); ++i) files << page.Files().item(i)->text();
    QCOMPARE(files, (QStringList{"ini — замечаний нет", "1.rtf — замечаний нет",
                                 "2.rtf — замечаний: 1", "3.rtf — замечаний нет",
                                 "4.rtf — замечаний нет", "5.rtf — не читается"}));

    page.Files().setCurrentRow(2);
    QTableWidget& lines = page.Lines();
    QCOMPARE(lines.rowCount(), 42);
    QCOMPARE(lines.item(0, 1)->text(), QString("Вопрос 1"));
    QCOMPARE(lines.item(11, 0)->text(), QString("12"));
    QCOMPARE(lines.item(11, 2)->text(), QString("! Вопрос 2: ответ 4 пуст."));
    QVERIFY(lines.item(11, 2)->font().bold());
    QCOMPARE(lines.item(10, 2)->text(), QString());

    page.Files().setCurrentRow(5);
    QCOMPARE(lines.rowCount(), 1);
    QVERIFY2(lines.item(0, 2)->text().startsWith("Программа покажет «Cannot open file 5.rtf.»"),
             qPrintable(lines.item(0, 2)->text()));

    QVERIFY(page.Lab().toPlainText().startsWith("Доступ учеников"));
}

}  // namespace testron::teacher

QTEST_MAIN(testron::teacher::TestCheckViewTest)
#include "test_check_view_test.moc"
