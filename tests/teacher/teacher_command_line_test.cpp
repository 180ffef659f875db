// testron-teacher's command line: folders to open, the help and the version, Qt's own
// options left to Qt, and a wrong option refused in Russian.
#include <QtTest>

#include "teacher_command_line.h"

namespace testron::teacher {

using Args = std::vector<std::string>;

// Qt Test runs understood_data() first, then understood() once for each row it added. A slot named
// with the _data suffix only fills the table and is not a test itself.
class TeacherCommandLineTest : public QObject {
    Q_OBJECT

  private slots:
    void understood_data();
    void understood();
    void refused();
};

void TeacherCommandLineTest::understood_data() {
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<int>("request");
    QTest::addColumn<QStringList>("folders");
    // The request travels through the table as an int, so the enum needs no registration as a Qt
    // metatype.
    const int open = static_cast<int>(TeacherRequest::Open);
    QTest::newRow("nothing: the folders remembered") << QStringList{} << open << QStringList{};
    QTest::newRow("two folders") << QStringList{"/srv/7а", "7б"} << open
                                 << QStringList{"/srv/7а", "7б"};
    // "-platform" takes the next argument as its value and "-reverse" takes none, so "offscreen"
    // must not turn up among the folders, while "/srv/7а" between them must.
    QTest::newRow("Qt's options and their values")
        << QStringList{"-platform", "offscreen", "/srv/7а", "-reverse"} << open
        << QStringList{"/srv/7а"};
    // The folder given before "--help" is dropped from the result as well.
    QTest::newRow("help wins") << QStringList{"/srv/7а", "--help"}
                               << static_cast<int>(TeacherRequest::Help) << QStringList{};
    QTest::newRow("-h") << QStringList{"-h"} << static_cast<int>(TeacherRequest::Help)
                        << QStringList{};
    QTest::newRow("version") << QStringList{"--version"}
                             << static_cast<int>(TeacherRequest::Version) << QStringList{};
}

void TeacherCommandLineTest::understood() {
    QFETCH(QStringList, args);
    QFETCH(int, request);
    QFETCH(QStringList, folders);
    Args given;
    for (const QString& arg : args) given.push_back(arg.toStdString());
    const TeacherCommand command = ParseTeacherCommand(given);
    QCOMPARE(static_cast<int>(command.request), request);
    QStringList got;
    for (const std::string& folder : command.folders) got << QString::fromStdString(folder);
    // The lists are compared in order, so folders must come back as they were typed, Cyrillic
    // names included.
    QCOMPARE(got, folders);
}

void TeacherCommandLineTest::refused() {
    // A good folder stands first, so one wrong option is enough to refuse the whole command.
    const TeacherCommand command = ParseTeacherCommand({"/srv/7а", "--marks"});
    QCOMPARE(static_cast<int>(command.request), static_cast<int>(TeacherRequest::Refused));
    QCOMPARE(QString::fromStdString(command.error), QString("неизвестный параметр «--marks»"));
}

}  // namespace testron::teacher

QTEST_MAIN(testron::teacher::TeacherCommandLineTest)
#include "teacher_command_line_test.moc"
