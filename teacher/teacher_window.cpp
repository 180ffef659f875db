/*
 * Lays out the window and runs the cycle that fills it. Open settles the list of folders, Reread
 * hands a request to FolderReading, and the reading answers by signals: progress and stalls on the
 * way, then its result to ShowRead. ShowRead passes a reading that tried a key to the key preview
 * and other readings to Present, which gives one shared result to the pages. A Reread called
 * during a reading is noted in rereadWanted_ and done when that reading ends. Cancelling leaves
 * the pages with the result they already had.
 */
#include "teacher_window.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QSettings>
#include <QStatusBar>
#include <QTabBar>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>

#include "alert_line.h"
#include "class_table_model.h"
#include "class_view.h"
#include "folder_watch.h"
#include "key_bar.h"
#include "questions_model.h"
#include "reading_notes.h"
#include "student_view.h"
#include "test_check_view.h"

namespace testron::teacher {

namespace {

constexpr const char* FoldersKey = "folders";
// A group, not a value: each folder's list sits under it in an entry named by the folder's path.
constexpr const char* ClassListsKey = "classLists";
constexpr int ProgressDelayMilliseconds = 300;

std::int64_t SystemSeconds() {
    return QDateTime::currentSecsSinceEpoch();
}

// Organisation and program are named here, so the settings do not depend on the names the
// application object was given.
QSettings TeacherSettings() {
    return QSettings(QStringLiteral("testron"), QStringLiteral("testron-teacher"));
}

}  // namespace

// Members are initialised in the header's order, so model_ exists before the ClassView that takes
// it. questions_ must be there before MakeQuestionsPage, and keyBar_, status_ and the progress
// widgets are set only in this body: no reading may start before it is done. Widgets made without
// a parent get one from the tabs and layouts they are put into.
TeacherWindow::TeacherWindow(Clock now, QWidget* parent)
    : QMainWindow(parent),
      now_(now ? std::move(now) : Clock(SystemSeconds)),
      model_(new ClassTableModel(this)),
      reading_(new FolderReading(this)),
      watch_(new FolderWatch(this)),
      classView_(new ClassView(*model_)),
      studentView_(new StudentView),
      questions_(new QuestionsModel(this)),
      testCheck_(new TestCheckView),
      pages_(new QTabWidget),
      alert_(new ui::AlertLine) {
    setWindowTitle(QStringLiteral("Тестрон — учителю"));
    setObjectName(QStringLiteral("TeacherWindow"));
    alert_->setObjectName(QStringLiteral("alert"));
    alert_->setAccessibleName(QStringLiteral("Сообщение"));
    alert_->setWordWrap(true);
    pages_->setObjectName(QStringLiteral("pages"));
    pages_->setAccessibleName(QStringLiteral("Страницы"));
    pages_->tabBar()->setAccessibleName(QStringLiteral("Страницы"));
    pages_->addTab(classView_, QStringLiteral("&Класс"));
    pages_->addTab(studentView_, QStringLiteral("&Ученик"));
    pages_->addTab(MakeQuestionsPage(), QStringLiteral("&Вопросы"));
    pages_->addTab(testCheck_, QStringLiteral("&Проверить тест"));
    auto* central = new QWidget;
    auto* layout = new QVBoxLayout(central);
    layout->addWidget(alert_);
    layout->addWidget(MakeProgressRow());
    layout->addWidget(pages_, 1);
    setCentralWidget(central);
    status_ = new QLabel;
    status_->setObjectName(QStringLiteral("statusText"));
    statusBar()->addWidget(status_, 1);
    MakeActions();
    connect(reading_, &FolderReading::Progress, this, &TeacherWindow::ShowProgress);
    connect(reading_, &FolderReading::Finished, this, &TeacherWindow::ShowRead);
    connect(reading_, &FolderReading::Stalled, this, &TeacherWindow::ShowStall);
    connect(watch_, &FolderWatch::Changed, this, &TeacherWindow::Reread);
    // A row number holds only for the records the model has now, so the student view is told the
    // folder and file instead.
    connect(classView_, &ClassView::RunSelected, this, [this](int row) {
        const ClassTableModel::Record record = model_->RecordOf(row);
        studentView_->Follow(record.folder, record.file);
    });
    connect(classView_, &ClassView::ClassListWanted, this, &TeacherWindow::ChooseClassList);
    connect(classView_, &ClassView::ClassListDropped, this, [this] {
        // Empty means that no class was clear and the alert already says so. The empty file name
        // below is what removes the setting.
        const QString folder = ChosenClassFolder();
        if (!folder.isEmpty()) UseClassList(folder, QString());
    });
    connect(classView_, &ClassView::RunChosen, this,
            [this] { pages_->setCurrentWidget(studentView_); });
    FitScreen();
    classView_->Table().setFocus();  // what the window is for; the filters are a Tab away
}

void TeacherWindow::FitScreen() {
    QSize size(1100, 680);
    // Each side is cut separately: with 1024x768 available, 95 % is 973x730, and the window
    // becomes 973x680. Without a screen the size stays 1100x680.
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        size = size.boundedTo(screen->availableGeometry().size() * 0.95);
    resize(size);
}

TeacherWindow::~TeacherWindow() = default;

QWidget* TeacherWindow::MakeProgressRow() {
    progressRow_ = new QWidget;
    auto* row = new QHBoxLayout(progressRow_);
    row->setContentsMargins(0, 0, 0, 0);
    progressText_ = new QLabel;
    progress_ = new QProgressBar;
    progress_->setObjectName(QStringLiteral("progress"));
    progress_->setAccessibleName(QStringLiteral("Чтение записей"));
    cancel_ = new QPushButton(QStringLiteral("Отмена"));
    cancel_->setObjectName(QStringLiteral("cancelReading"));
    cancel_->setAccessibleName(QStringLiteral("Отменить чтение"));
    row->addWidget(progressText_);
    row->addWidget(progress_, 1);
    row->addWidget(cancel_);
    // Hidden explicitly, so that showing the window does not show the row with it; from then on
    // only the timer brings it up.
    progressRow_->hide();
    progressDelay_.setSingleShot(true);
    progressDelay_.setInterval(ProgressDelayMilliseconds);
    // A reading that ends after 120 ms stops the timer and the row is never seen; one of two
    // seconds shows it from 300 ms on.
    connect(&progressDelay_, &QTimer::timeout, progressRow_, &QWidget::show);
    connect(cancel_, &QPushButton::clicked, this, &TeacherWindow::CancelReading);
    return progressRow_;
}

QStringList TeacherWindow::RememberedFolders() {
    return TeacherSettings().value(QLatin1String(FoldersKey)).toStringList();
}

void TeacherWindow::Open(const QStringList& folders) {
    folders_.clear();
    for (const QString& given : folders) {
        // Absolute, so that the folders remembered mean the same from any start.
        const QString folder = QDir::cleanPath(QFileInfo(given).absoluteFilePath());
        // Compared as cleaned text: "/srv/7a/" and "/srv/./7a" are one folder, listed where it
        // came first. Symbolic links are not resolved, so a link and its target count as two.
        if (!folders_.contains(folder)) folders_ << folder;
    }
    TeacherSettings().setValue(QLatin1String(FoldersKey), folders_);
    keepNotice_ = false;
    alert_->clear();
    alert_->hide();
    // Watching a path looks it up on this thread, which a hung share would freeze: the
    // folders are watched once a reading has shown that they answer.
    watch_->Watch({});
    watching_ = false;
    // Abandoned before Reread, which would otherwise only queue the new folders behind the old
    // ones. A key being tried is forgotten below, while one already applied stays in key_ and
    // judges the new folders too.
    reading_->Cancel();
    rereadWanted_ = false;
    previewing_ = false;
    pending_.reset();
    Reread();
}

// Buttons, watched changes and new settings all come through here. However many calls arrive
// during one reading, the flag makes them a single further reading.
void TeacherWindow::Reread() {
    if (folders_.isEmpty()) {
        status_->setText(QStringLiteral("Откройте папку результатов: «Открыть папку…» (Ctrl+O)."));
        return;
    }
    if (reading_->Busy()) {
        rereadWanted_ = true;  // read again once this reading ends
        return;
    }
    SetReading(true);
    readingTime_.start();
    reading_->Start(Request());
}

void TeacherWindow::SetReading(bool reading) {
    if (!reading) {
        progressDelay_.stop();
        progressRow_->hide();
        return;
    }
    // An empty range makes the bar a busy indicator: nothing has been counted yet.
    progress_->setRange(0, 0);
    progressText_->setText(QStringLiteral("Чтение записей…"));
    // A lesson's folder reads in milliseconds at every change: the row would only flicker.
    progressDelay_.start();
}

// `folder` counts from 0, so the first of three is shown as 1 of 3. A zero `total` means the
// records are still being listed and `done` is how many were found. The row itself may still be
// hidden.
void TeacherWindow::ShowProgress(int folder, int folders, int done, int total) {
    const QString where =
        folders > 1 ? QStringLiteral("Папка %1 из %2: ").arg(folder + 1).arg(folders) : QString();
    if (total == 0) {
        progress_->setRange(0, 0);
        progressText_->setText(where + QStringLiteral("список записей… %1").arg(done));
        return;
    }
    progress_->setRange(0, total);
    progress_->setValue(done);
    progressText_->setText(where + QStringLiteral("прочитано %1 из %2").arg(done).arg(total));
}

ReadRequest TeacherWindow::Request() const {
    ReadRequest request;
    for (const QString& folder : folders_) {
        request.folders.push_back(folder.toStdString());
        // The two lists run in step: classLists[i] belongs to folders[i], and an empty string
        // holds the place of a folder without a list.
        request.classLists.push_back(ClassListOf(folder).toStdString());
    }
    request.key = key_;
    return request;
}

// A setting of its own for each folder: another window that keeps a list for another
// folder never writes this one's back as it was.
QString TeacherWindow::ClassListOf(const QString& folder) {
    return TeacherSettings()
        .value(QLatin1String(ClassListsKey) + QLatin1Char('/') + folder)
        .toString();
}

void TeacherWindow::UseClassList(const QString& folder, const QString& file) {
    // Must be built as ClassListOf builds it, with the folder spelled as in folders_, or the next
    // Request will not find the list.
    const QString key = QLatin1String(ClassListsKey) + QLatin1Char('/') + folder;
    if (file.isEmpty()) {
        TeacherSettings().remove(key);
    } else {
        TeacherSettings().setValue(key, QFileInfo(file).absoluteFilePath());
    }
    Reread();
}

void TeacherWindow::ShowRead(std::shared_ptr<const ClassesRead> read) {
    SetReading(false);
    if (previewing_) {
        // Lowered before anything else, so that the next reading counts as an ordinary one. A
        // preview leaves the tables alone and its time is not reported to the watch.
        previewing_ = false;
        ShowKeyPreview(std::move(read));
    } else {
        watch_->ReadingTook(readingTime_.elapsed());
        Present(std::move(read));
    }
    if (rereadWanted_) {
        // Cleared first, because Reread may have to raise it again.
        rereadWanted_ = false;
        Reread();
    }
}

void TeacherWindow::Present(std::shared_ptr<const ClassesRead> read) {
    const QString notes = ReadingNotes(*read);
    if (!notes.isEmpty()) {
        // Readings repeat with every change; the same notes are not raised anew each time. Notes
        // replace even a notice that keepNotice_ protects.
        if (notes != alert_->text()) alert_->Raise(notes);
    } else if (!keepNotice_) {
        alert_->clear();
        alert_->hide();
    }
    if (!watching_) {
        // Done once after each Open; later readings find the watch already set.
        watch_->Watch(folders_);
        watching_ = true;
    }
    ShowKeyState(*read);
    // Taken once, so that the student's page and the class table measure from the same moment.
    const std::int64_t now = now_();
    studentView_->Show(read, now);
    questions_->Show(read);
    // The last use of `read`, which is moved away here; the status below is therefore made from
    // folders_.
    model_->Show(std::move(read), now);
    status_->setText(QStringLiteral("Папки: %1 · прочитано в %2 · окно следит за папками")
                         .arg(folders_.join(QStringLiteral(", ")),
                              QTime::currentTime().toString(QStringLiteral("HH:mm:ss"))));
    emit Shown();
}

// Only tells the teacher: the reading goes on, and may still end in ShowRead if the folder
// answers.
void TeacherWindow::ShowStall(const QString& folder, int seconds) {
    alert_->Raise(QStringLiteral("Папка «%1» не отвечает уже %2 с: похоже, сетевая папка "
                                 "недоступна. Можно нажать «Отмена», проверить сеть и открыть "
                                 "папку снова.")
                      .arg(folder)
                      .arg(seconds));
}

void TeacherWindow::CancelReading() {
    reading_->Cancel();
    // The queued reading goes too; left set, the flag would make the next reading run twice.
    rereadWanted_ = false;
    if (previewing_) {
        // ShowKeyState does nothing while this is set, so it is lowered before the bar is put back
        // to the key in use.
        previewing_ = false;
        if (const auto read = model_->Read()) ShowKeyState(*read);
    }
    SetReading(false);
    alert_->Raise(
        QStringLiteral("Чтение остановлено: таблица показывает то, что было прочитано "
                       "раньше. «Обновить» (F5) прочитает папки снова."));
}

}  // namespace testron::teacher
