// What testron-check finds in files with one authoring fault each, read as the program
// reads them: real font metrics, the windows' own box widths.
#include <QtTest>

#include <optional>
#include <string>

#include "folder_check.h"
#include "program_reading.h"

namespace testron::check {

namespace {

// A std::string, as the check functions called here take the folder and the file name as standard
// strings.
const std::string Fixtures = std::string(TESTRON_FIXTURES) + "/check";

// Counts the warnings that agree in both kind and line. The tests compare the result with 1, so a
// finding reported twice fails just as one that is absent.
int CountOf(const FileReport& report, const std::string& kind, int line) {
    int found = 0;
    for (const Warning& warning : report.warnings) {
        if (warning.kind == kind && warning.line == line) ++found;
    }
    return found;
}

// Returns the first warning of the kind, or nullptr if there is none. The pointer leads into
// report.warnings, so the report must outlive it and must not change meanwhile.
const Warning* Find(const FileReport& report, const std::string& kind) {
    for (const Warning& warning : report.warnings) {
        if (warning.kind == kind) return &warning;
    }
    return nullptr;
}

// Puts the findings into one line for a failure message, for example "8 wrapped-paragraph; ". An
// empty report gives an empty text.
QByteArray Listing(const FileReport& report) {
    QByteArray text;
    for (const Warning& warning : report.warnings) {
        text += QByteArray::number(warning.line) + " " + warning.kind.c_str() + "; ";
    }
    return text;
}

}  // namespace

// Calls the check functions directly, in this process, and looks at the reports they return. The
// tables pair a fixture with the finding it must give, and the clean cases make sure that the same
// checks stay silent on good files.
class CheckFindingsTest : public QObject {
    Q_OBJECT

  private slots:
    void questionFileFault_data();
    void questionFileFault();
    void cleanQuestionFile();
    void missingFileGivesTheProgramsMessage();
    void everyEncodingReadsTheSameQuestions_data();
    void everyEncodingReadsTheSameQuestions();
    void otherFormatIsOneFinding_data();
    void otherFormatIsOneFinding();
    void lessonOnHtmlIsCheckedAsQuestions();
    void emptyLineFindingSaysWhatItDoes();
    void titleFault_data();
    void titleFault();
    void cleanTitle();

  private:
    // Shared by the tests, which pass its Setup() to each check. As a member it is created after
    // the application object, which font metrics need.
    ProgramReading reading_;
};

void CheckFindingsTest::questionFileFault_data() {
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("kind");
    QTest::addColumn<int>("line");
    QTest::addColumn<int>("question");  // concerned or first shifted; 0: none
    QTest::addColumn<int>("warnings");  // in all: a shift makes later questions fail too

    QTest::newRow("right answer matches no answer") << "right-no-match.rtf"
                                                    << "right-answer-no-match" << 21 << 3 << 1;
    QTest::newRow("right answer matches two answers") << "right-several.rtf"
                                                      << "right-answer-several" << 14 << 2 << 1;
    QTest::newRow("right answer with a trailing space") << "right-spaces.rtf"
                                                        << "right-answer-spaces" << 7 << 1 << 1;
    QTest::newRow("right answer with a small letter") << "right-case.rtf"
                                                      << "right-answer-case" << 28 << 4 << 1;
    QTest::newRow("right answer with a leading space and capitals")
        << "right-spaces-case.rtf"
        << "right-answer-spaces-and-case" << 35 << 5 << 1;
    QTest::newRow("empty right answer") << "empty-right.rtf"
                                        << "empty-right-answer" << 21 << 3 << 1;
    QTest::newRow("empty question") << "empty-question.rtf"
                                    << "empty-question" << 36 << 6 << 1;
    QTest::newRow("empty answer") << "empty-answer.rtf"
                                  << "empty-answer" << 12 << 2 << 1;
    QTest::newRow("two equal answers") << "duplicate-answers.rtf"
                                       << "duplicate-answers" << 6 << 1 << 1;
    // The wording takes lines 8 and 9: questions 2 to 6 lose their right answers and the
    // last line slides past line 42, all of which follows from the one finding.
    QTest::newRow("question wider than the window shifts the rest")
        << "wrapped-question.rtf"
        << "wrapped-paragraph" << 8 << 2 << 1;
    QTest::newRow("line break inside an answer shifts the rest")
        << "line-break.rtf"
        << "wrapped-paragraph" << 2 << 1 << 1;
    QTest::newRow("empty line between two questions") << "extra-empty-line.rtf"
                                                      << "extra-line" << 15 << 3 << 1;
    QTest::newRow("empty line between two answers") << "empty-line-in-question.rtf"
                                                    << "extra-line" << 11 << 2 << 1;
    // Two empty lines in a row are one fault of the author's: a single finding, at the first of
    // them.
    QTest::newRow("two empty lines") << "two-empty-lines.rtf"
                                     << "extra-line" << 15 << 3 << 1;
    // Which of the eight lines is too many only the author knows: the finding names them all.
    QTest::newRow("heading line before the first question") << "heading-line.rtf"
                                                            << "extra-line" << 1 << 1 << 1;
    QTest::newRow("answer left out") << "missing-line.rtf"
                                     << "missing-line" << 15 << 3 << 1;
    // A fault before the shift is the author's own and stays.
    QTest::newRow("fault of its own, then an empty line") << "fault-then-empty-line.rtf"
                                                          << "extra-line" << 29 << 5 << 2;
    QTest::newRow("last line read wraps: nothing shifts, its end is never read")
        << "wrapped-last-line.rtf"
        << "wrapped-paragraph" << 42 << 0 << 3;
    // Lines 41 and 42 read as empty; that is said once, not again as an empty answer.
    QTest::newRow("forty lines") << "forty-lines.rtf"
                                 << "too-few-lines" << 41 << 6 << 1;
    // Line 43 is empty and harmless; line 44 holds text.
    QTest::newRow("text after line 42") << "unread-content.rtf"
                                        << "unread-content" << 44 << 0 << 1;
}

void CheckFindingsTest::questionFileFault() {
    QFETCH(QString, file);
    QFETCH(QString, kind);
    QFETCH(int, line);
    QFETCH(int, question);
    QFETCH(int, warnings);

    // The folder and the name are passed separately, so that messages can give the bare name.
    const QuestionFileReport report =
        CheckQuestionFile(Fixtures, file.toStdString(), reading_.Setup());
    QVERIFY(!report.error);
    // There are six questions whatever the fault: too few lines, too many or shifted ones do not
    // change the number.
    QCOMPARE(report.questions.size(), std::size_t{6});
    // This must come before the next check, which uses the result of Find without testing it for
    // null. A failure here leaves the test at once.
    QVERIFY2(CountOf(report, kind.toStdString(), line) == 1, Listing(report));
    QCOMPARE(Find(report, kind.toStdString())->question, question);
    // The total shows whether the findings that merely follow from a shift have been left out.
    QVERIFY2(static_cast<int>(report.warnings.size()) == warnings, Listing(report));
}

// The counterpart of the fault table: a good file must give no warning at all, and the questions
// must come out as written.
void CheckFindingsTest::cleanQuestionFile() {
    const QuestionFileReport report = CheckQuestionFile(Fixtures, "clean.rtf", reading_.Setup());
    QVERIFY(!report.error);
    QCOMPARE(report.format, DocumentFormat::Rtf);
    QCOMPARE(report.lines, 42);
    QVERIFY2(report.warnings.empty(), Listing(report));
    QCOMPARE(report.questions.size(), std::size_t{6});
    QCOMPARE(report.questions[5].Text, std::string("Вопрос 6"));
    QCOMPARE(report.questions[5].Answers[4], std::string("Ответ 6.5"));
    QCOMPARE(report.questions[5].RightAnswer, std::string("Ответ 6.3"));
}

// The fixtures folder must not contain a 3.rtf: the test depends on its absence.
void CheckFindingsTest::missingFileGivesTheProgramsMessage() {
    const QuestionFileReport report = CheckQuestionFile(Fixtures, "3.rtf", reading_.Setup());
    QVERIFY(report.error);
    // The bare name, as the program opens it in its own folder: no directory in front.
    QCOMPARE(*report.error, std::string("Cannot open file 3.rtf"));
    // The error box adds a full stop to the message, so the report keeps both forms.
    QCOMPARE(report.errorShown, std::string("Cannot open file 3.rtf."));
    QCOMPARE(report.failure, ReadFailure::CannotOpen);
    QVERIFY(report.questions.empty());
    // A file that could not be opened is reported through `error` and not a second time as a
    // warning.
    QVERIFY(report.warnings.empty());
}

void CheckFindingsTest::everyEncodingReadsTheSameQuestions_data() {
    QTest::addColumn<QString>("file");
    QTest::addColumn<PlainTextEncoding>("encoding");

    QTest::newRow("UTF-8 from a Linux editor") << "questions-utf8.txt" << PlainTextEncoding::Utf8;
    QTest::newRow("UTF-8 with a mark")
        << "questions-utf8-bom.txt" << PlainTextEncoding::Utf8WithMark;
    QTest::newRow("Notepad's Unicode") << "questions-utf16le.txt" << PlainTextEncoding::Utf16Le;
    QTest::newRow("UTF-16 big-endian") << "questions-utf16be.txt" << PlainTextEncoding::Utf16Be;
    QTest::newRow("Windows-1251") << "questions-cp1251.txt" << PlainTextEncoding::Cp1251;
}

// The RTF fixture is the standard. Each plain text file must give the same questions once decoded,
// whatever bytes it is stored in.
void CheckFindingsTest::everyEncodingReadsTheSameQuestions() {
    QFETCH(QString, file);
    QFETCH(PlainTextEncoding, encoding);

    const QuestionFileReport rtf = CheckQuestionFile(Fixtures, "clean.rtf", reading_.Setup());
    const QuestionFileReport report =
        CheckQuestionFile(Fixtures, file.toStdString(), reading_.Setup());
    QVERIFY(!report.error);
    QCOMPARE(report.format, DocumentFormat::PlainText);
    // The encoding is optional in the report, so the expected value is wrapped to give QCOMPARE
    // two operands of one type.
    QCOMPARE(report.encoding, std::optional(encoding));
    QVERIFY2(report.warnings.empty(), Listing(report));
    QCOMPARE(report.lines, 42);
    // The sizes are compared first because the loop uses one index for both lists.
    QCOMPARE(report.questions.size(), rtf.questions.size());
    for (std::size_t i = 0; i < rtf.questions.size(); ++i) {
        QCOMPARE(report.questions[i].Text, rtf.questions[i].Text);
        QCOMPARE(report.questions[i].Answers, rtf.questions[i].Answers);
        QCOMPARE(report.questions[i].RightAnswer, rtf.questions[i].RightAnswer);
    }
}

// Files whose content is not what their name promises. Each must give a single finding that names
// the real format, not a string of complaints about its lines.
void CheckFindingsTest::otherFormatIsOneFinding_data() {
    QTest::addColumn<QString>("file");
    QTest::addColumn<bool>("title");  // read as the title file rather than a question file
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("messageStart");

    // The rows share one sentence and differ in the name of the document. The lambda keeps the
    // wording in one place.
    const auto notRtf = [](const QString& document) {
        return "Это " + document +
               ", а не RTF: откройте его в текстовом редакторе и сохраните как RTF.";
    };
    QTest::newRow(".docx named 3.rtf")
        << "docx-named.rtf" << false << "not-rtf" << notRtf("документ Word (.docx)");
    QTest::newRow(".doc named 3.rtf")
        << "doc-named.rtf" << false << "not-rtf" << notRtf("документ Word 97–2003 (.doc)");
    QTest::newRow("web page named 3.rtf")
        << "html-named.rtf" << false << "not-rtf" << notRtf("документ HTML (веб-страница)");
    // The same fixture as in the first row, read now as the title: the format is checked for both
    // sorts of file.
    QTest::newRow(".docx named ini")
        << "docx-named.rtf" << true << "not-rtf" << notRtf("документ Word (.docx)");
    // Content that is RTF but does not begin as RTF. The test expects it to be read as plain text,
    // like the others, but with a kind and a message of its own.
    QTest::newRow("RTF behind a UTF-8 mark")
        << "rtf-after-mark.rtf" << false << "rtf-after-mark"
        << QStringLiteral("Это RTF, но перед ним стоит метка порядка байтов (BOM)");
}

void CheckFindingsTest::otherFormatIsOneFinding() {
    QFETCH(QString, file);
    QFETCH(bool, title);
    QFETCH(QString, kind);
    QFETCH(QString, messageStart);

    // Both branches are converted to FileReport, as the conditional needs one common type. What is
    // left is the shared part, which is all that the checks below use.
    const FileReport report =
        title ? FileReport(CheckTitleFile(Fixtures, file.toStdString(), reading_.Setup()))
              : FileReport(CheckQuestionFile(Fixtures, file.toStdString(), reading_.Setup()));
    QVERIFY(!report.error);
    QCOMPARE(report.format, DocumentFormat::PlainText);  // the program reads it all the same
    // A document read as plain text would have many odd lines; the one finding about its format
    // must replace any about them.
    QVERIFY2(report.warnings.size() == 1, Listing(report));
    QCOMPARE(QString::fromStdString(report.warnings[0].kind), kind);
    // The start is enough: the message may go on after it, as for the RTF behind a mark.
    QVERIFY2(QString::fromStdString(report.warnings[0].message).startsWith(messageStart),
             report.warnings[0].message.c_str());
}

// The first question begins with "<html>", yet the file is a proper question file. A check that
// went by the opening tag alone would take it for a web page, as it must do for html-named.rtf.
void CheckFindingsTest::lessonOnHtmlIsCheckedAsQuestions() {
    const QuestionFileReport report =
        CheckQuestionFile(Fixtures, "html-lesson.txt", reading_.Setup());
    QVERIFY(!report.error);
    QCOMPARE(report.document, ForeignDocument::None);
    QVERIFY2(report.warnings.empty(), Listing(report));
    QCOMPARE(QString::fromStdString(report.questions[0].Text),
             QStringLiteral("<html> — что начинает этот тег?"));
}

void CheckFindingsTest::emptyLineFindingSaysWhatItDoes() {
    const QuestionFileReport report =
        CheckQuestionFile(Fixtures, "extra-empty-line.rtf", reading_.Setup());
    QVERIFY2(report.warnings.size() == 1, Listing(report));
    QCOMPARE(QString::fromStdString(report.warnings[0].message),
             QStringLiteral("Пустая строка 15 сдвигает все вопросы после неё на одну строку вниз: "
                            "вопрос 3 и следующие прочтутся не так, как написаны."));
}

void CheckFindingsTest::titleFault_data() {
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("kind");
    // The title as the splash shows it, which is not always the whole first paragraph.
    QTest::addColumn<QString>("title");
    QTest::addColumn<int>("warnings");

    // Fits the reader's line in the window font, but not the label in the title font.
    QTest::newRow("title wider than the splash label")
        << "title-too-wide.txt"
        << "title-too-wide" << QStringLiteral("Контрольная работа по истории России") << 1;
    // The splash shows the first display line only; that one is still too wide for the label.
    QTest::newRow("first paragraph wraps")
        << "title-wrapped.txt"
        << "title-wrapped" << QStringLiteral("Тестрон: итоговая контрольная работа по ") << 2;
    // An empty first line gives an empty title and a warning, not an error: the file itself was
    // read.
    QTest::newRow("empty first line") << "title-empty.txt"
                                      << "empty-title" << QString() << 1;
}

void CheckFindingsTest::titleFault() {
    QFETCH(QString, file);
    QFETCH(QString, kind);
    QFETCH(QString, title);
    QFETCH(int, warnings);

    const TitleReport report = CheckTitleFile(Fixtures, file.toStdString(), reading_.Setup());
    QVERIFY(!report.error);
    QCOMPARE(report.format, DocumentFormat::PlainText);
    QCOMPARE(QString::fromStdString(report.title), title);
    QVERIFY2(CountOf(report, kind.toStdString(), 1) == 1, Listing(report));
    QVERIFY2(static_cast<int>(report.warnings.size()) == warnings, Listing(report));
}

// A short title must pass without a warning; otherwise a check that objected to every title would
// still satisfy the table above.
void CheckFindingsTest::cleanTitle() {
    const TitleReport report = CheckTitleFile(Fixtures, "title-clean.txt", reading_.Setup());
    QVERIFY(!report.error);
    QCOMPARE(QString::fromStdString(report.title), QStringLiteral("Тестрон: история"));
    QVERIFY2(report.warnings.empty(), Listing(report));
}

}  // namespace testron::check

// The macro creates the application object before the test object. That order matters here, since
// reading_ is a member and the checks measure text with real fonts.
QTEST_MAIN(testron::check::CheckFindingsTest)
#include "check_findings_test.moc"
