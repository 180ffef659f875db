// A class written out from the window: the CSV tables and the page through testron-results'
// writers, whole; the page kept out of the records folder and off files not its own; the
// page as a PDF on A4.
#include <QtTest>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "class_export.h"
#include "record_folder.h"
#include "results_output.h"
#include "scratch_folder.h"
#include "teacher_records.h"
#include "workbook_file.h"

namespace testron::teacher {

using teacher_test::Deliver;
using teacher_test::Run6;

namespace {

// Binary mode keeps line endings as they are on disk. A file that cannot be opened gives an empty
// string, not an error.
std::string Bytes(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << file.rdbuf();
    return bytes.str();
}

}  // namespace

// Checks exports against two scratch folders: records_ holds the class's records and its scale,
// and out_ takes the exported files. The tests share read_, the result of reading records_ once in
// init, so records added later in a test are not in it.
class ClassExportTest : public QObject {
    Q_OBJECT

  private slots:
    void init();
    void writesWhatTheToolWrites_data();
    void writesWhatTheToolWrites();
    void thePageStaysOutOfTheRecordsAndOffOtherFiles();
    void thePdfIsAnA4Document();
    void theWorkbookIsOurs();
    void aChosenClassIsWrittenAlone();

  private:
    std::unique_ptr<test_support::ScratchFolder> records_;
    std::unique_ptr<test_support::ScratchFolder> out_;
    std::optional<ClassesRead> read_;
    // An empty second member means no single class is chosen. It dereferences read_, so it can be
    // called only once init has filled it.
    ExportedClasses Classes() const { return {*read_, std::nullopt}; }
};

// Qt Test calls this before each test function and each data row, so files left by one export
// cannot affect the next. The records and the scale are written before ReadClassesOf reads the
// folder. Under these marks Алексеев's five right answers earn a 4, while Борисова's two are below
// the four needed for a 3.
void ClassExportTest::init() {
    records_ = std::make_unique<test_support::ScratchFolder>();
    out_ = std::make_unique<test_support::ScratchFolder>();
    Deliver(records_->Path(), "a.json", Run6("Алексеев", "RRRRRW"));
    Deliver(records_->Path(), "b.json", Run6("Борисова", "RRW..."));
    records_->Write("testron-results.conf", "marks = 5:6,4:5,3:4\n");
    read_ = ReadClassesOf({records_->Path()});
}

void ClassExportTest::writesWhatTheToolWrites_data() {
    QTest::addColumn<int>("kind");
    // The name column is the output file's name; the kind travels as an int and is cast back in
    // the test. The workbook has no row because its check is not a text comparison.
    QTest::addColumn<QString>("name");
    QTest::newRow("class table") << static_cast<int>(ExportKind::ClassCsv) << "класс.csv";
    QTest::newRow("questions") << static_cast<int>(ExportKind::QuestionsCsv) << "вопросы.csv";
    QTest::newRow("page") << static_cast<int>(ExportKind::Page) << "класс.html";
}

void ClassExportTest::writesWhatTheToolWrites() {
    QFETCH(int, kind);
    QFETCH(QString, name);
    const std::string path = *out_ / name.toStdString();
    const auto failure =
        ExportClass(Classes(), static_cast<ExportKind>(kind), QString::fromStdString(path));
    // ExportClass returns an empty optional on success and a message on failure, so the message is
    // dereferenced only when there is one.
    QVERIFY2(!failure, failure ? qPrintable(*failure) : "");
    std::ostringstream expected;
    // The expected text comes from calling the results writers directly on the same read data, so
    // a change in their format needs no change here. The questions table is the one written
    // without the scale.
    switch (static_cast<ExportKind>(kind)) {
        case ExportKind::ClassCsv:
            results::WriteCsv(expected, read_->results, read_->Scale());
            break;
        case ExportKind::QuestionsCsv:
            results::WriteQuestionsCsv(expected, read_->results);
            break;
        case ExportKind::Page:
            results::WriteHtml(expected, read_->results, read_->Scale());
            break;
        case ExportKind::Workbook:
            QFAIL("the workbook is no text: theWorkbookIsOurs");
    }
    // Bytes gives an empty string for a missing file, so an empty expected text would let the
    // comparison pass with nothing exported.
    QVERIFY(!expected.str().empty());
    QVERIFY(Bytes(path) == expected.str());
}

void ClassExportTest::thePageStaysOutOfTheRecordsAndOffOtherFiles() {
    const auto intoRecords =
        ExportClass(Classes(), ExportKind::Page, QString::fromStdString(*records_ / "класс.html"));
    // The refusal is recognised by a fragment of its message, so rewording that message means
    // changing this check too.
    QVERIFY(intoRecords && intoRecords->contains("папку записей"));
    // This page was not made by the exporter, so the export must refuse to replace it, and the
    // last check shows its bytes are unchanged.
    out_->Write("письмо.html", "<p>Дорогие родители…</p>");
    const auto overOther =
        ExportClass(Classes(), ExportKind::Page, QString::fromStdString(*out_ / "письмо.html"));
    QVERIFY(overOther && overOther->contains("не перезаписать"));
    QCOMPARE(Bytes(*out_ / "письмо.html"), std::string("<p>Дорогие родители…</p>"));
}

void ClassExportTest::thePdfIsAnA4Document() {
    const std::string path = *out_ / "класс.pdf";
    // Unlike the foreign page above, a file already at the PDF's path is replaced; the "%PDF-"
    // check would fail if the old text remained.
    out_->Write("класс.pdf", "an earlier file");
    const auto failure = ExportPdf(Classes(), QString::fromStdString(path));
    QVERIFY2(!failure, failure ? qPrintable(*failure) : "");
    const std::string pdf = Bytes(path);
    QVERIFY(pdf.starts_with("%PDF-"));
    // The search works on raw bytes, so it needs the page dictionary uncompressed. Only the width
    // 595 is looked for, within 40 bytes from the key.
    const std::size_t box = pdf.find("/MediaBox");  // A4: 595 × 842 points
    QVERIFY2(box != std::string::npos && pdf.substr(box, 40).find("595") != std::string::npos,
             box == std::string::npos ? "no MediaBox" : pdf.substr(box, 40).c_str());
    // The folder "нет" does not exist, so the export has to report a failure.
    QVERIFY(ExportPdf(Classes(), QString::fromStdString(*out_ / "нет/класс.pdf")).has_value());
}

void ClassExportTest::theWorkbookIsOurs() {
    const std::string path = *out_ / "класс.xlsx";
    const auto failure = ExportClass(Classes(), ExportKind::Workbook, QString::fromStdString(path));
    QVERIFY2(!failure, failure ? qPrintable(*failure) : "");
    QVERIFY(results::IsOurWorkbook(path));
    const auto intoRecords = ExportClass(Classes(), ExportKind::Workbook,
                                         QString::fromStdString(*records_ / "класс.xlsx"));
    // A refusal alone is not enough: the next check makes sure that no workbook was left among the
    // records.
    QVERIFY(intoRecords.has_value());
    QVERIFY(!std::filesystem::exists(*records_ / "класс.xlsx"));
}

// With several classes read, the class chosen is written as testron-results --class
// writes it, and neither records folder takes the page.
void ClassExportTest::aChosenClassIsWrittenAlone() {
    const std::string other = *out_ / "9Б";
    std::filesystem::create_directory(other);
    Deliver(other, "c.json", Run6("Васильев", "RRRRRR"));
    const ClassesRead read = ReadClassesOf({records_->Path(), other});
    const std::string path = *out_ / "9Б.csv";
    // The 1 is a zero-based index into the folders in the order they were read, so it picks 9Б; an
    // empty result means success.
    QVERIFY(!ExportClass({read, 1}, ExportKind::ClassCsv, QString::fromStdString(path)));
    const std::string csv = Bytes(path);
    QCOMPARE(std::count(csv.begin(), csv.end(), '\n'), 2);  // the header and 9Б's one run
    // The leading line break ties the match to the start of a row, so 9Б must be the first column.
    QVERIFY2(csv.find("\n9Б;Физика;Васильев;") != std::string::npos, csv.c_str());
    // The target is the second folder read, so a check against the first folder alone would not
    // pass.
    QVERIFY(ExportClass({read, std::nullopt}, ExportKind::Page,
                        QString::fromStdString(other + "/класс.html"))
                .has_value());
}

}  // namespace testron::teacher

QTEST_MAIN(testron::teacher::ClassExportTest)
#include "class_export_test.moc"
