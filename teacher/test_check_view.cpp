/*
 * Lets the user pick a test's folder, has CheckTestFolder examine it away from the window's
 * thread, and lays the result out as a list of files, a table of one file's lines and a text box.
 * Control runs from Choose through Check to Show, which stores the result in checked_, refills the
 * list and selects a row; that selection is what calls ShowFile to fill the table. A list row is
 * tied to its report only by its number, so Show and ShowFile must both take their order from
 * FilesOf. checked_ has to be replaced before the list changes, because the list's signals read
 * it.
 */
#include "test_check_view.h"

#include <QFileDialog>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSplitter>
#include <QTableWidget>
#include <QVBoxLayout>

#include "off_thread.h"

namespace testron::teacher {

namespace {

QString Q(const std::string& text) {
    return QString::fromStdString(text);
}

// The file reports in the order the program reads them: the title, then 1.rtf … 5.rtf.
std::vector<const check::FileReport*> FilesOf(const check::FolderReport& report) {
    // The pointers aim into `report`, so the vector must not outlive it. Index 0 is the title, and
    // index k is report.files[k - 1].
    std::vector<const check::FileReport*> files{&report.title};
    for (const check::QuestionFileReport& file : report.files) files.push_back(&file);
    return files;
}

QString FileEntry(const check::FileReport& file) {
    // An unreadable file is announced as such even if it also has warnings; they are not counted
    // here.
    if (file.error) return QStringLiteral("%1 — не читается").arg(Q(file.name));
    if (file.warnings.empty()) return QStringLiteral("%1 — замечаний нет").arg(Q(file.name));
    return QStringLiteral("%1 — замечаний: %2").arg(Q(file.name)).arg(file.warnings.size());
}

// Gives an empty string when there are no notes, which Show uses to leave out the gap before the
// lab's text.
QString SettingsText(const SettingsReading& settings) {
    QStringList lines;
    for (const SettingsNote& note : settings.notes) {
        lines << (note.line == 0 ? QStringLiteral("! testron.conf: %1.").arg(Q(note.message))
                                 : QStringLiteral("! testron.conf, строка %1: %2. Программа "
                                                  "эту строку пропустит.")
                                       .arg(note.line)
                                       .arg(Q(note.message)));
    }
    return lines.join(QLatin1Char('\n'));
}

QString LabText(const check::LabReport& lab) {
    QStringList lines{QStringLiteral("Доступ учеников (проверено от имени учётной записи %1; "
                                     "ученики — другие учётные записи):")
                          .arg(Q(lab.account))};
    if (!lab.resultsFolder.empty()) {
        // The + binds tighter than <<, so the folder and the accounts that may write to it form
        // one line of the list.
        lines << QStringLiteral("Папка результатов: %1").arg(Q(lab.resultsFolder)) +
                     (lab.resultsWriters.empty() ? QString()
                                                 : QStringLiteral(" (записывать в неё могут: %1)")
                                                       .arg(Q(lab.resultsWriters)));
    }
    for (const check::LabWarning& warning : lab.warnings) {
        lines << QStringLiteral("! %1").arg(Q(warning.message));
        if (!warning.command.empty()) lines << QStringLiteral("    %1").arg(Q(warning.command));
    }
    // Looks at the warnings alone, so this line can follow the results folder's line.
    if (lab.warnings.empty()) lines << QStringLiteral("замечаний нет.");
    return lines.join(QLatin1Char('\n'));
}

// The item comes back without an owner; the table takes it over in setItem.
QTableWidgetItem* Cell(const QString& text, bool finding) {
    auto* item = new QTableWidgetItem(text);
    // Leaving out ItemIsEditable keeps the cell read-only while it can still be selected.
    item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
    if (finding) {
        QFont bold = item->font();
        bold.setBold(true);
        item->setFont(bold);
    }
    return item;
}

}  // namespace

// The widgets are made without a parent; the layout on `this` and the splitter adopt them below,
// and from then on Qt's object tree deletes them.
TestCheckView::TestCheckView(QWidget* parent)
    : QWidget(parent),
      choose_(new QPushButton(QStringLiteral("Выбрать папку &теста…"))),
      summary_(new QLabel(QStringLiteral("Выберите папку теста: окно покажет каждый файл так, "
                                         "как его увидит ученик, и замечания к его строкам."))),
      files_(new QListWidget),
      lines_(new QTableWidget(0, 3)),
      lab_(new QPlainTextEdit) {
    choose_->setObjectName(QStringLiteral("chooseTestFolder"));
    summary_->setObjectName(QStringLiteral("checkSummary"));
    summary_->setWordWrap(true);
    files_->setObjectName(QStringLiteral("checkedFiles"));
    files_->setAccessibleName(QStringLiteral("Файлы теста"));
    lines_->setObjectName(QStringLiteral("checkedLines"));
    // Tab goes on to the next control, else a table of thousands of cells would hold it;
    // the arrows move between cells.
    lines_->setTabKeyNavigation(false);
    lines_->setAccessibleName(QStringLiteral("Строки файла"));
    lines_->setHorizontalHeaderLabels({QStringLiteral("Строка"),
                                       QStringLiteral("Как её увидит ученик"),
                                       QStringLiteral("Замечания")});
    lines_->verticalHeader()->hide();
    lines_->setWordWrap(true);
    lines_->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    lines_->horizontalHeader()->setStretchLastSection(true);
    lab_->setObjectName(QStringLiteral("labChecks"));
    lab_->setAccessibleName(QStringLiteral("Доступ учеников и папка результатов"));
    lab_->setReadOnly(true);
    auto* top = new QHBoxLayout;
    top->addWidget(choose_);
    top->addWidget(summary_, 1);
    auto* split = new QSplitter;
    split->addWidget(files_);
    split->addWidget(lines_);
    // Index 1 is the table: it takes the extra width, and the file list keeps its own.
    split->setStretchFactor(1, 1);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(split, 3);
    layout->addWidget(lab_, 1);
    connect(choose_, &QPushButton::clicked, this, &TestCheckView::Choose);
    connect(files_, &QListWidget::currentRowChanged, this, &TestCheckView::ShowFile);
}

void TestCheckView::Choose() {
    // The dialog opens at the folder checked last and returns an empty string when cancelled,
    // which leaves the present result on show.
    const QString folder =
        QFileDialog::getExistingDirectory(this, QStringLiteral("Папка теста"), folder_);
    if (!folder.isEmpty()) Check(folder);
}

void TestCheckView::Check(const QString& folder) {
    folder_ = folder;
    summary_->setText(QStringLiteral("Проверка папки «%1»…").arg(folder));
    // Keeps the user from starting a second check while this one runs; Show enables the button
    // again.
    choose_->setEnabled(false);
    const std::string dir = folder.toStdString();
    // The work captures its own copy of the path and touches no member of the widget, since it
    // runs on another thread. The shared pointer hands the result over without copying the report
    // and its lines.
    RunOffThread<std::shared_ptr<const CheckedFolder>>(
        this, [dir] { return std::make_shared<const CheckedFolder>(CheckTestFolder(dir)); },
        [this](const std::shared_ptr<const CheckedFolder>& checked) { Show(checked); });
}

void TestCheckView::Show(const std::shared_ptr<const CheckedFolder>& checked) {
    // Comes before files_->clear(), whose row change can call ShowFile. This also keeps alive the
    // report that the reference below points into.
    checked_ = checked;
    choose_->setEnabled(true);
    const check::FolderReport& report = checked->report;
    summary_->setText(QStringLiteral("Папка «%1»: ошибок %2, замечаний %3.")
                          .arg(folder_)
                          .arg(check::ErrorCount(report))
                          .arg(check::WarningCount(report)));
    files_->clear();
    int first = -1;  // the first file with something to mend is shown first
    for (const check::FileReport* file : FilesOf(report)) {
        // The count before addItem is the row this file is about to get: with two clean files
        // already listed, a faulty third one gives first = 2.
        if (first < 0 && (file->error || !file->warnings.empty())) first = files_->count();
        files_->addItem(FileEntry(*file));
    }
    const QString settings = SettingsText(report.settings);
    lab_->setPlainText((settings.isEmpty() ? QString() : settings + QStringLiteral("\n\n")) +
                       LabText(report.lab));
    // With nothing to mend, first is still -1 and the title's row 0 is chosen. Clearing the list
    // left no current row, so even row 0 counts as a change and ShowFile runs.
    files_->setCurrentRow(std::max(first, 0));
    // ShowFile has already run inside setCurrentRow, so whoever receives the signal finds the
    // table filled.
    emit Checked();
}

void TestCheckView::ShowFile(int index) {
    // Emptied before the early return, so that losing the current row (index -1) also clears the
    // old file's lines.
    lines_->setRowCount(0);
    if (!checked_ || index < 0) return;
    // The vector is a temporary, but the reference goes to the report inside checked_, so it stays
    // valid after this statement.
    const check::FileReport& file = *FilesOf(checked_->report)[static_cast<std::size_t>(index)];
    const auto found = checked_->lines.find(file.name);
    // A named empty vector gives `shown` something to refer to when the file has no entry, without
    // copying the lines in the usual case.
    const std::vector<std::string> none;
    const std::vector<std::string>& shown = found == checked_->lines.end() ? none : found->second;
    const auto add = [&](const QString& number, const QString& text, const QString& notes) {
        const int row = lines_->rowCount();
        lines_->insertRow(row);
        lines_->setItem(row, 0, Cell(number, !notes.isEmpty()));
        lines_->setItem(row, 1, Cell(text, false));
        lines_->setItem(row, 2, Cell(notes, !notes.isEmpty()));
    };
    // The row stands in for the file's text: CheckTestFolder stores no lines for a file with an
    // error.
    if (file.error) {
        add(QStringLiteral("—"), QString(),
            QStringLiteral("Программа покажет «%1»: %2.")
                .arg(Q(file.errorShown), Q(check::FailureExplanation(file.failure))));
    }
    // Joins all warnings of one line with line breaks, so a line with several findings still takes
    // one row.
    const auto notesAt = [&](int line) {
        QStringList notes;
        for (const check::Warning& warning : file.warnings) {
            if (warning.line == line) notes << QStringLiteral("! ") + Q(warning.message);
        }
        return notes.join(QLatin1Char('\n'));
    };
    // Warnings numbered 0 concern the whole file and go above its first line.
    if (const QString whole = notesAt(0); !whole.isEmpty())
        add(QStringLiteral("—"), QString(), whole);
    // Warnings count lines from 1 and the vector from 0, hence n + 1 for both the label and the
    // lookup.
    for (std::size_t n = 0; n < shown.size(); ++n)
        add(QString::number(n + 1), Q(shown[n]), notesAt(static_cast<int>(n + 1)));
    // Findings past the lines laid out (a file shorter than a question needs).
    for (const check::Warning& warning : file.warnings) {
        if (warning.line > static_cast<int>(shown.size()))
            add(QString::number(warning.line), QString(),
                QStringLiteral("! ") + Q(warning.message));
    }
    lines_->resizeColumnToContents(0);
    // Widens the text column to at least 420 pixels but keeps a greater width, such as one the
    // user has dragged.
    lines_->setColumnWidth(1, std::max(lines_->columnWidth(1), 420));
    // Must come last: the cells wrap, so the row heights depend on the column widths.
    lines_->resizeRowsToContents();
}

}  // namespace testron::teacher
