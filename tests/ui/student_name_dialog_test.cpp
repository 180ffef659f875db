// The student's name dialog, driven from the keyboard alone as a student would.
#include <QLabel>
#include <QLineEdit>
#include <QTest>

#include "student_name_dialog.h"

using testron::ui::StudentNameDialog;

namespace {

// Types text where the keyboard focus is, one key at a time (Cyrillic included).
void Type(const QString& text) {
    for (const QChar c : text) {
        QTest::sendKeyEvent(QTest::Click, QApplication::focusWidget(), Qt::Key_unknown, QString(c),
                            Qt::NoModifier);
    }
}

}  // namespace

class StudentNameDialogTest : public QObject {
    Q_OBJECT

  private slots:
    void typedNameAndEnterStartTheTest_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("name");
        QTest::newRow("name") << "Иванов Пётр"
                              << "Иванов Пётр";
        QTest::newRow("spaces around") << "  Петрова Анна "
                                       << "Петрова Анна";
    }

    void typedNameAndEnterStartTheTest() {
        QFETCH(QString, typed);
        QFETCH(QString, name);
        StudentNameDialog dialog;
        dialog.show();
        QVERIFY(QTest::qWaitForWindowActive(&dialog));
        // The keyboard goes to the name at once: no click needed.
        auto* edit = dialog.findChild<QLineEdit*>("StudentName");
        QCOMPARE(QApplication::focusWidget(), edit);
        Type(typed);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        QCOMPARE(dialog.Name(), name);
    }

    void emptyNameIsRefused_data() {
        QTest::addColumn<QString>("typed");
        QTest::newRow("nothing") << "";
        QTest::newRow("only spaces") << "   ";
    }

    void emptyNameIsRefused() {
        QFETCH(QString, typed);
        StudentNameDialog dialog;
        dialog.show();
        QVERIFY(QTest::qWaitForWindowActive(&dialog));
        Type(typed);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QVERIFY(dialog.isVisible());
        QVERIFY(dialog.findChild<QLabel*>("Refusal")->isVisible());
        // The student types on where they were.
        QCOMPARE(QApplication::focusWidget(), dialog.findChild<QLineEdit*>("StudentName"));
        Type("Сидоров");
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Enter);
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        QCOMPARE(dialog.Name(), QString("Сидоров"));
    }

    void escapeClosesWithoutAName() {
        StudentNameDialog dialog;
        dialog.show();
        QVERIFY(QTest::qWaitForWindowActive(&dialog));
        Type("Иванов");
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        QVERIFY(!dialog.isVisible());
        QCOMPARE(dialog.result(), int(QDialog::Rejected));
    }
};

QTEST_MAIN(StudentNameDialogTest)
#include "student_name_dialog_test.moc"
