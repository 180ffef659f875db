// The student's name dialog, driven from the keyboard alone as a student would.
#include <QAccessible>
#include <QLabel>
#include <QLineEdit>
#include <QTest>

#include <optional>

#include "student_name_dialog.h"

using testron::ui::NameRefusal;
using testron::ui::StudentNameDialog;

namespace {

// Types text where the keyboard focus is, one key at a time (Cyrillic included).
void Type(const QString& text) {
    // Goes by UTF-16 unit, so a character beyond the first plane would arrive as two keys; the
    // texts typed here have none. The focus is looked up again for each key, and it is null until
    // a window is active, so callers wait for that first.
    for (const QChar c : text) {
        QTest::sendKeyEvent(QTest::Click, QApplication::focusWidget(), Qt::Key_unknown, QString(c),
                            Qt::NoModifier);
    }
}

// The refusals are compared word for word with what NameRefusal returns and the dialog shows, so a
// change of wording there has to be made here too.
const QString NoName = QStringLiteral("Без имени тест не начнётся: введите фамилию и имя.");
const QString ControlCharacters =
    QStringLiteral("В имени есть служебные символы: введите фамилию и имя буквами.");

}  // namespace

// The rules for a name are checked on NameRefusal directly, through tables of accepted and refused
// names. The other tests open the dialog with show(), which returns at once where exec() would
// block, then send keys and read result() and Name().
class StudentNameDialogTest : public QObject {
    Q_OBJECT

  private slots:
    void typedNameAndEnterStartTheTest_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("name");
        QTest::newRow("name") << "Иванов Пётр"
                              << "Иванов Пётр";
        // Only the outer spaces are dropped; the one between the two words stays.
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
        // Typing goes to whatever has the focus, so this must hold before Type is called.
        QCOMPARE(QApplication::focusWidget(), edit);
        Type(typed);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        QCOMPARE(dialog.Name(), name);
    }

    void namesTheTeacherCanRead_data() {
        QTest::addColumn<QString>("name");
        QTest::newRow("Cyrillic") << "Иванов Пётр";
        QTest::newRow("Latin with an apostrophe") << "O'Brien Sean";
        QTest::newRow("with a digit") << "Ли 2";
        QTest::newRow("one letter") << "Я";
        // Stored as two surrogates, neither of them a letter by itself: the name passes only if
        // whole code points are examined.
        QTest::newRow("a letter beyond the first plane") << QString::fromUcs4(U"\U0001D49C");
    }

    void namesTheTeacherCanRead() {
        QFETCH(QString, name);
        // No value means that the name is accepted.
        QCOMPARE(NameRefusal(name), std::nullopt);
    }

    void namesRefused_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("reason");
        QTest::newRow("nothing") << "" << NoName;
        QTest::newRow("only spaces") << "   " << NoName;
        QTest::newRow("digits") << "12345" << NoName;
        QTest::newRow("punctuation") << "-- . --" << NoName;
        // An accent with no letter under it does not count as a letter.
        QTest::newRow("a combining mark alone") << QStringLiteral("\u0301") << NoName;
        QTest::newRow("a picture") << QString::fromUcs4(U"\U0001F600") << NoName;
        QTest::newRow("a tab") << "Иванов\tПётр" << ControlCharacters;
        QTest::newRow("a line break") << "Иванов\nПётр" << ControlCharacters;
        QTest::newRow("a terminal escape") << "\x1b[2JИванов" << ControlCharacters;
        // A hex escape takes in all hex digits that follow it. The Cyrillic letter ends this one;
        // a Latin a to f there would become part of the number.
        QTest::newRow("DEL") << "Ива\x7fнов" << ControlCharacters;
        QTest::newRow("a C1 control") << QStringLiteral("Иванов\u0085Пётр") << ControlCharacters;
        // Unicode classes this as a separator, not a control character, so a test for controls
        // alone would let it through.
        QTest::newRow("a line separator")
            << QStringLiteral("Иванов\u2028Пётр") << ControlCharacters;
        // Both refusals would fit; the one about control characters comes first.
        QTest::newRow("a control and no letter") << "\x07" << ControlCharacters;
    }

    void namesRefused() {
        QFETCH(QString, name);
        QFETCH(QString, reason);
        // The reason is wrapped because QCOMPARE wants the same type on both sides.
        QCOMPARE(NameRefusal(name), std::optional<QString>(reason));
    }

    void refusalIsAnnouncedAndTheFieldKeepsTheFocus_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("reason");
        QTest::newRow("nothing") << "" << NoName;
        QTest::newRow("only spaces") << "   " << NoName;
        QTest::newRow("a pasted tab") << "Иванов\tПётр" << ControlCharacters;
    }

    void refusalIsAnnouncedAndTheFieldKeepsTheFocus() {
        QFETCH(QString, typed);
        QFETCH(QString, reason);
        StudentNameDialog dialog;
        dialog.show();
        QVERIFY(QTest::qWaitForWindowActive(&dialog));
        auto* edit = dialog.findChild<QLineEdit*>("StudentName");
        edit->setText(typed);  // as typed or pasted
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        // Enter on a refused name must leave the dialog open.
        QVERIFY(dialog.isVisible());
        auto* refusal = dialog.findChild<QLabel*>("Refusal");
        QVERIFY(refusal->isVisible());
        QCOMPARE(refusal->text(), reason);
        // A reader speaks the line as a notification as it appears, and the field says why.
        QAccessibleInterface* alert = QAccessible::queryAccessibleInterface(refusal);
        QCOMPARE(alert->role(), QAccessible::Notification);
        QCOMPARE(alert->text(QAccessible::Name), reason);
        QCOMPARE(QAccessible::queryAccessibleInterface(edit)->text(QAccessible::Description),
                 reason);
        // The student types on where they were.
        QCOMPARE(QApplication::focusWidget(), edit);
        // Without this the new name would be added to the refused text, and a tab in it would be
        // refused again.
        edit->clear();
        Type("Сидоров");
        // The keypad's Enter, where the first attempt used Return: both have to submit.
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
        // The check that carries the test: a new QDialog's result is already Rejected, so the
        // comparison below would hold even if Escape did nothing.
        QVERIFY(!dialog.isVisible());
        QCOMPARE(dialog.result(), int(QDialog::Rejected));
    }
};

QTEST_MAIN(StudentNameDialogTest)
#include "student_name_dialog_test.moc"
