#include "teacher_window.h"

#include <QDateTime>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPrintDialog>
#include <QPrinter>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QSettings>
#include <QStatusBar>
#include <QTabBar>
#include <QTabWidget>
#include <QTableView>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

#include "alert_line.h"
#include "class_table_model.h"
#include "class_view.h"
#include "file_system.h"
#include "folder_settings_edit.h"
#include "folder_watch.h"
#include "off_thread.h"
#include "questions_model.h"
#include "questions_view.h"
#include "results_folder_marker.h"
#include "scale_saving.h"
#include "student_view.h"
#include "test_check_view.h"

namespace testron::teacher {

namespace {

constexpr const char* FoldersKey = "folders";
constexpr int ProgressDelayMilliseconds = 300;

std::int64_t SystemSeconds() {
    return QDateTime::currentSecsSinceEpoch();
}

QSettings TeacherSettings() {
    return QSettings(QStringLiteral("testron"), QStringLiteral("testron-teacher"));
}

QString Q(const std::string& text) {
    return QString::fromStdString(text);
}

}  // namespace

QString ReadingNotes(const FoldersRead& read) {
    QStringList notes;
    for (const FolderRead& folder : read) {
        const results::ClassResults& r = folder.results;
        if (r.folderError) {
            notes << QStringLiteral(
                         "Папку «%1» не прочитать: %2. Проверьте, что папка есть, "
                         "открыта вам для чтения, а сетевая папка подключена.")
                         .arg(Q(r.folder), Q(*r.folderError));
        }
        if (!r.untrusted.empty()) {
            notes << QStringLiteral(
                         "В папке «%1» записей, которым нельзя доверять: %2 (первая — "
                         "«%3»: %4). В таблицу они не вошли; testron-results "
                         "покажет каждую.")
                         .arg(Q(r.folder))
                         .arg(r.untrusted.size())
                         .arg(Q(r.untrusted.front().file), Q(r.untrusted.front().reason));
        }
        for (const std::string& warning : folder.settings.warnings) notes << Q(warning);
    }
    return notes.join(QLatin1Char('\n'));
}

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
    pages_->addTab(new QuestionsView(*questions_), QStringLiteral("&Вопросы"));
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
    connect(classView_, &ClassView::RunSelected, this, [this](int row) {
        const ClassTableModel::Record record = model_->RecordOf(row);
        studentView_->Follow(record.folder, record.file);
    });
    connect(classView_, &ClassView::RunChosen, this,
            [this] { pages_->setCurrentWidget(studentView_); });
    FitScreen();
    classView_->Table().setFocus();  // what the window is for; the filters are a Tab away
}

void TeacherWindow::FitScreen() {
    QSize size(1100, 680);
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        size = size.boundedTo(screen->availableGeometry().size() * 0.95);
    resize(size);
}

TeacherWindow::~TeacherWindow() = default;

void TeacherWindow::MakeActions() {
    QToolBar* bar = addToolBar(QStringLiteral("Папки"));
    bar->setObjectName(QStringLiteral("folderBar"));
    bar->setMovable(false);
    bar->setToolButtonStyle(Qt::ToolButtonTextOnly);
    QAction* open =
        bar->addAction(QStringLiteral("&Открыть папку…"), this, [this] { ChooseFolder(false); });
    open->setShortcut(QKeySequence::Open);
    open->setObjectName(QStringLiteral("openFolder"));
    bar->addAction(QStringLiteral("&Добавить папку…"), this, [this] { ChooseFolder(true); })
        ->setObjectName(QStringLiteral("addFolder"));
    QAction* reread = bar->addAction(QStringLiteral("О&бновить"), this, &TeacherWindow::Reread);
    reread->setShortcut(QKeySequence::Refresh);
    reread->setObjectName(QStringLiteral("reread"));
    bar->addSeparator();
    bar->addAction(QStringLiteral("Подготовить папку &результатов…"), this,
                   &TeacherWindow::PrepareFolder)
        ->setObjectName(QStringLiteral("prepareFolder"));
    bar->addAction(QStringLiteral("&Шкала оценок…"), this, &TeacherWindow::EditScale)
        ->setObjectName(QStringLiteral("editScale"));
    bar->addSeparator();
    MakeExportMenu(*bar);
}

void TeacherWindow::MakeExportMenu(QToolBar& bar) {
    auto* menu = new QMenu(QStringLiteral("В&ыгрузить"), this);
    menu->setObjectName(QStringLiteral("exportMenu"));
    menu->addAction(QStringLiteral("Таблица класса в CSV…"), this,
                    [this] { Export(ExportKind::ClassCsv); });
    menu->addAction(QStringLiteral("Разбор вопросов в CSV…"), this,
                    [this] { Export(ExportKind::QuestionsCsv); });
    menu->addAction(QStringLiteral("Страница HTML…"), this, [this] { Export(ExportKind::Page); });
    menu->addAction(QStringLiteral("PDF…"), this, &TeacherWindow::ExportPdfFile);
    QAction* print = menu->addAction(QStringLiteral("&Печать…"), this, &TeacherWindow::Print);
    print->setShortcut(QKeySequence::Print);
    addAction(print);  // Ctrl+P works wherever the focus is
    QAction* exports = menu->menuAction();
    bar.addAction(exports);
    if (auto* button = qobject_cast<QToolButton*>(bar.widgetForAction(exports)))
        button->setPopupMode(QToolButton::InstantPopup);
}

// The class an export or the scale is for: the only one, or the one chosen in the filter.
const FolderRead* TeacherWindow::ChosenFolder() {
    const std::shared_ptr<const FoldersRead> read = model_->Read();
    if (!read || read->empty()) {
        alert_->Raise(QStringLiteral("Выгружать нечего: откройте папку результатов."));
        return nullptr;
    }
    if (read->size() == 1) return &read->front();
    const QString chosen = classView_->ChosenClass();
    for (const FolderRead& folder : *read) {
        if (!chosen.isEmpty() && ClassTableModel::ClassName(folder.results.folder) == chosen)
            return &folder;
    }
    alert_->Raise(
        QStringLiteral("Открыто несколько классов: выберите один в поле «Класс» на "
                       "странице «Класс» — выгружается один класс за раз."));
    return nullptr;
}

void TeacherWindow::Export(ExportKind kind) {
    const FolderRead* folder = ChosenFolder();
    if (folder == nullptr) return;
    const bool page = kind == ExportKind::Page;
    const QString path = QFileDialog::getSaveFileName(
        this, page ? QStringLiteral("Страница HTML") : QStringLiteral("Таблица CSV"),
        QDir::home().filePath(page                           ? QStringLiteral("класс.html")
                              : kind == ExportKind::ClassCsv ? QStringLiteral("класс.csv")
                                                             : QStringLiteral("вопросы.csv")),
        page ? QStringLiteral("Страница HTML (*.html)") : QStringLiteral("CSV (*.csv)"));
    if (path.isEmpty()) return;
    // Off the window's thread: the refusal looks at the records folder, maybe on a share.
    // The folders read stay alive with the work that writes them out.
    const std::shared_ptr<const FoldersRead> read = model_->Read();
    RunOffThread<std::optional<QString>>(
        this, [read, folder, kind, path] { return ExportClass(*folder, kind, path); },
        [this, path](const std::optional<QString>& failure) {
            keepNotice_ = true;
            alert_->Raise(failure ? *failure : QStringLiteral("Записано: «%1».").arg(path));
        });
}

void TeacherWindow::ExportPdfFile() {
    const FolderRead* folder = ChosenFolder();
    if (folder == nullptr) return;
    const QString path = QFileDialog::getSaveFileName(
        this, QStringLiteral("PDF"), QDir::home().filePath(QStringLiteral("класс.pdf")),
        QStringLiteral("PDF (*.pdf)"));
    if (path.isEmpty()) return;
    const auto failure = ExportPdf(*folder, path);
    alert_->Raise(failure ? *failure : QStringLiteral("Записано: «%1».").arg(path));
    keepNotice_ = true;
}

void TeacherWindow::EditScale() {
    const FolderRead* folder = ChosenFolder();
    if (folder == nullptr) return;
    const QString now = folder->settings.marks
                            ? QString::fromStdString(results::ScaleText(*folder->settings.marks))
                            : QStringLiteral("5:6,4:5,3:4");
    bool given = false;
    const QString typed = QInputDialog::getText(
        this, QStringLiteral("Шкала оценок"),
        QStringLiteral("Наименьшее число верных ответов (из 6) для каждой оценки, через "
                       "запятую; ниже последней ступени — 2:"),
        QLineEdit::Normal, now, &given);
    if (!given) return;
    std::string error;
    const auto scale = results::GradeScale::Parse(typed.trimmed().toStdString(), error);
    if (!scale) {
        alert_->Raise(
            QStringLiteral("Шкала «%1» не принята: %2.").arg(typed, QString::fromStdString(error)));
        return;
    }
    SaveScaleFor(folder->results.folder, *scale);
}

void TeacherWindow::SaveScaleFor(const std::string& folder, const results::GradeScale& scale) {
    RunOffThread<std::optional<QString>>(
        this, [folder, scale] { return SaveScale(folder, scale); },
        [this, folder, scale](const std::optional<QString>& failure) {
            keepNotice_ = true;
            if (failure) return alert_->Raise(*failure);
            alert_->Raise(QStringLiteral("Шкала %1 сохранена в «%2/%3»: оценки пересчитаны.")
                              .arg(QString::fromStdString(results::ScaleText(scale)),
                                   QString::fromStdString(folder),
                                   QString::fromLatin1(results::FolderSettingsName)));
            Reread();
        });
}

void TeacherWindow::Print() {
    const FolderRead* folder = ChosenFolder();
    if (folder == nullptr) return;
    QPrinter printer(QPrinter::HighResolution);
    QPrintDialog dialog(&printer, this);
    dialog.setWindowTitle(QStringLiteral("Печать"));
    if (dialog.exec() != QDialog::Accepted) return;
    PrintClass(*folder, printer);
}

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
    progressRow_->hide();
    progressDelay_.setSingleShot(true);
    progressDelay_.setInterval(ProgressDelayMilliseconds);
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
    reading_->Cancel();
    rereadWanted_ = false;
    Reread();
}

void TeacherWindow::Reread() {
    if (folders_.isEmpty()) {
        status_->setText(QStringLiteral("Откройте папку результатов: «Открыть папку…» (Ctrl+O)."));
        return;
    }
    if (reading_->Busy()) {
        rereadWanted_ = true;  // read again once this reading ends
        return;
    }
    std::vector<std::string> folders;
    for (const QString& folder : folders_) folders.push_back(folder.toStdString());
    SetReading(true);
    reading_->Start(folders);
}

void TeacherWindow::SetReading(bool reading) {
    if (!reading) {
        progressDelay_.stop();
        progressRow_->hide();
        return;
    }
    progress_->setRange(0, 0);
    progressText_->setText(QStringLiteral("Чтение записей…"));
    // A lesson's folder reads in milliseconds at every change: the row would only flicker.
    progressDelay_.start();
}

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

void TeacherWindow::ShowRead(std::shared_ptr<const FoldersRead> read) {
    SetReading(false);
    const QString notes = ReadingNotes(*read);
    if (!notes.isEmpty()) {
        if (notes != alert_->text()) alert_->Raise(notes);
    } else if (!keepNotice_) {
        alert_->clear();
        alert_->hide();
    }
    if (!watching_) {
        watch_->Watch(folders_);
        watching_ = true;
    }
    const std::int64_t now = now_();
    studentView_->Show(read, now);
    questions_->Show(read);
    model_->Show(std::move(read), now);
    status_->setText(QStringLiteral("Папки: %1 · прочитано в %2 · окно следит за папками")
                         .arg(folders_.join(QStringLiteral(", ")),
                              QTime::currentTime().toString(QStringLiteral("HH:mm:ss"))));
    emit Shown();
    if (rereadWanted_) {
        rereadWanted_ = false;
        Reread();
    }
}

void TeacherWindow::ShowStall(const QString& folder, int seconds) {
    alert_->Raise(QStringLiteral("Папка «%1» не отвечает уже %2 с: похоже, сетевая папка "
                                 "недоступна. Можно нажать «Отмена», проверить сеть и открыть "
                                 "папку снова.")
                      .arg(folder)
                      .arg(seconds));
}

void TeacherWindow::CancelReading() {
    reading_->Cancel();
    rereadWanted_ = false;
    SetReading(false);
    alert_->Raise(
        QStringLiteral("Чтение остановлено: таблица показывает то, что было прочитано "
                       "раньше. «Обновить» (F5) прочитает папки снова."));
}

void TeacherWindow::ChooseFolder(bool adding) {
    const QString start = folders_.isEmpty() ? QString() : folders_.back();
    const QString folder =
        QFileDialog::getExistingDirectory(this,
                                          adding ? QStringLiteral("Добавить папку результатов")
                                                 : QStringLiteral("Открыть папку результатов"),
                                          start);
    if (folder.isEmpty()) return;
    Open(adding ? folders_ + QStringList{folder} : QStringList{folder});
}

void TeacherWindow::PrepareFolder() {
    const QString folder = QFileDialog::getExistingDirectory(
        this, QStringLiteral("Папка, в которую программа будет записывать результаты"));
    if (folder.isEmpty()) return;
    struct Prepared {
        bool marked = false;
        FileError error;
    };
    const std::string path = folder.toStdString();
    RunOffThread<Prepared>(
        this,
        [path] {
            PosixFileSystem fs;
            Prepared p;
            p.marked = IsMarkedResultsFolder(fs, path);
            p.error = MarkResultsFolder(fs, path);
            return p;
        },
        [this, folder](const Prepared& p) {
            if (!p.error.empty()) {
                alert_->Raise(QStringLiteral("Папку результатов «%1» не подготовить: %2. Выберите "
                                             "папку, в которую вы можете писать.")
                                  .arg(folder, QString::fromStdString(p.error)));
                return;
            }
            Open(folders_.contains(folder) ? folders_ : folders_ + QStringList{folder});
            keepNotice_ = true;
            alert_->Raise(
                p.marked
                    ? QStringLiteral("Папка результатов «%1» уже была подготовлена.").arg(folder)
                    : QStringLiteral("Папка результатов «%1» подготовлена: "
                                     "программа будет записывать результаты в неё.")
                          .arg(folder));
        });
}

}  // namespace testron::teacher
