/*
 * Builds the tool bar and carries out its commands, most of which follow one path. A command takes
 * the last result from the model, raises an alert and stops if there is none, then asks in a
 * dialog, where cancelling ends it without a word. Saving the scale, preparing a folder and the
 * CSV, workbook and HTML exports go through RunOffThread, with copies of what they need, and
 * report in a second function; PDF and printing are called directly. Commands that change what is
 * shown end in Open or Reread. keepNotice_ is raised where a message must outlast the reading that
 * follows.
 */
#include "teacher_window.h"

// What the tool bar's buttons do: the folders opened and prepared, the grade scale, the
// exports and printing. Each waits on no folder on the window's thread.

#include <QDir>
#include <QFileDialog>
#include <QInputDialog>
#include <QLineEdit>
#include <QMenu>
#include <QPrintDialog>
#include <QPrinter>
#include <QToolBar>
#include <QToolButton>

#include "alert_line.h"
#include "class_table_model.h"
#include "class_view.h"
#include "file_system.h"
#include "folder_settings_edit.h"
#include "mount_point_guard.h"
#include "off_thread.h"
#include "results_folder_marker.h"
#include "scale_saving.h"

namespace testron::teacher {

namespace {

// What the save dialog of an export says: its title, the name it offers, its filter.
struct ExportDialog {
    QString title;
    // A bare file name; Export puts the home directory before it.
    QString name;
    QString filter;
};

// The switch has no default, so a compiler that checks switches can point out a kind added later.
// Page leaves the switch for the return at the end, which also gives the function a value on every
// path.
ExportDialog ExportDialogFor(ExportKind kind) {
    switch (kind) {
        case ExportKind::ClassCsv:
            return {QStringLiteral("Таблица CSV"), QStringLiteral("класс.csv"),
                    QStringLiteral("CSV (*.csv)")};
        case ExportKind::QuestionsCsv:
            return {QStringLiteral("Разбор вопросов CSV"), QStringLiteral("вопросы.csv"),
                    QStringLiteral("CSV (*.csv)")};
        case ExportKind::Workbook:
            return {QStringLiteral("Книга для электронных таблиц"), QStringLiteral("класс.xlsx"),
                    QStringLiteral("Книга Excel (*.xlsx)")};
        case ExportKind::Page:
            break;
    }
    return {QStringLiteral("Страница HTML"), QStringLiteral("класс.html"),
            QStringLiteral("Страница HTML (*.html)")};
}

}  // namespace

void TeacherWindow::MakeActions() {
    QToolBar* bar = addToolBar(QStringLiteral("Папки"));
    bar->setObjectName(QStringLiteral("folderBar"));
    bar->setMovable(false);
    bar->setToolButtonStyle(Qt::ToolButtonTextOnly);
    QAction* open =
        bar->addAction(QStringLiteral("&Открыть папку…"), this, [this] { ChooseFolder(false); });
    // The hint in Reread names Ctrl+O for this, so the wording there has to follow any change of
    // shortcut.
    open->setShortcut(QKeySequence::Open);
    open->setObjectName(QStringLiteral("openFolder"));
    bar->addAction(QStringLiteral("&Добавить папку…"), this, [this] { ChooseFolder(true); })
        ->setObjectName(QStringLiteral("addFolder"));
    // The same Reread that a watched change calls: pressed during a reading, it asks for one more
    // after it. The alert of CancelReading names its key, F5.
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
    // The window is the parent because the bar, given only the menu's action, does not own the
    // menu.
    auto* menu = new QMenu(QStringLiteral("В&ыгрузить"), this);
    menu->setObjectName(QStringLiteral("exportMenu"));
    menu->addAction(QStringLiteral("Таблица класса в CSV…"), this,
                    [this] { Export(ExportKind::ClassCsv); });
    menu->addAction(QStringLiteral("Разбор вопросов в CSV…"), this,
                    [this] { Export(ExportKind::QuestionsCsv); });
    menu->addAction(QStringLiteral("Книга для электронных таблиц (.xlsx)…"), this,
                    [this] { Export(ExportKind::Workbook); });
    menu->addAction(QStringLiteral("Страница HTML…"), this, [this] { Export(ExportKind::Page); });
    menu->addAction(QStringLiteral("PDF…"), this, &TeacherWindow::ExportPdfFile);
    QAction* print = menu->addAction(QStringLiteral("&Печать…"), this, &TeacherWindow::Print);
    print->setShortcut(QKeySequence::Print);
    addAction(print);  // Ctrl+P works wherever the focus is
    QAction* exports = menu->menuAction();
    bar.addAction(exports);
    // The bar makes the button itself, so it has to be looked up. With InstantPopup a press opens
    // the menu at once; the menu's action does nothing of its own.
    if (auto* button = qobject_cast<QToolButton*>(bar.widgetForAction(exports)))
        button->setPopupMode(QToolButton::InstantPopup);
}

std::optional<ExportedClasses> TeacherWindow::ChosenClasses() {
    const std::shared_ptr<const ClassesRead> read = model_->Read();
    if (!read || read->folders.empty()) {
        alert_->Raise(QStringLiteral("Выгружать нечего: откройте папку результатов."));
        return std::nullopt;
    }
    const QString chosen = classView_->ChosenClass();
    const std::vector<std::string>& classes = read->results.classes;
    // With a single class the loop does not run, and the result is the same as for no choice. Of
    // the classes 7A, 7B and 8A, the choice 7B gives index 1.
    for (std::size_t i = 0; i < classes.size() && classes.size() > 1; ++i) {
        if (QString::fromStdString(classes[i]) == chosen)
            return ExportedClasses{*read, static_cast<std::uint16_t>(i)};
    }
    // No index stands for every class; this is also the answer when the filter's text matches no
    // class name.
    return ExportedClasses{*read, std::nullopt};
}

void TeacherWindow::Export(ExportKind kind) {
    const std::optional<ExportedClasses> chosen = ChosenClasses();
    if (!chosen) return;
    const ExportDialog shown = ExportDialogFor(kind);
    const QString path = QFileDialog::getSaveFileName(
        this, shown.title, QDir::home().filePath(shown.name), shown.filter);
    if (path.isEmpty()) return;
    // Off the window's thread: the refusal looks at the records folders, maybe on a share.
    // The classes read stay alive with the work that writes them out.
    const std::shared_ptr<const ClassesRead> read = model_->Read();
    // Copied out, since `chosen` belongs to this call, which has returned by the time the work
    // reports back.
    const std::optional<std::uint16_t> shownClass = chosen->shownClass;
    RunOffThread<std::optional<QString>>(
        this,
        [read, shownClass, kind, path] {
            return ExportClass({*read, shownClass}, kind, path);
        },
        [this, path](const std::optional<QString>& failure) {
            // A watched folder may change a moment later, and without this the reading it causes
            // would clear the message from the alert.
            keepNotice_ = true;
            alert_->Raise(failure ? *failure : QStringLiteral("Записано: «%1».").arg(path));
        });
}

void TeacherWindow::ExportPdfFile() {
    const std::optional<ExportedClasses> chosen = ChosenClasses();
    if (!chosen) return;
    const QString path = QFileDialog::getSaveFileName(
        this, QStringLiteral("PDF"), QDir::home().filePath(QStringLiteral("класс.pdf")),
        QStringLiteral("PDF (*.pdf)"));
    if (path.isEmpty()) return;
    // Called directly, so the outcome is known at once; an empty result means the file was
    // written.
    const auto failure = ExportPdf(*chosen, path);
    alert_->Raise(failure ? *failure : QStringLiteral("Записано: «%1».").arg(path));
    keepNotice_ = true;
}

QString TeacherWindow::ChosenClassFolder() {
    const std::shared_ptr<const ClassesRead> read = model_->Read();
    if (!read || read->folders.empty()) {
        alert_->Raise(QStringLiteral("Откройте папку результатов: список класса — для её класса."));
        return {};
    }
    // With one folder there is nothing to choose, whatever the filter holds.
    if (read->folders.size() == 1) return QString::fromStdString(read->folders.front());
    const QString chosen = classView_->ChosenClass();
    // Class i was read from folder i: with folders /srv/7a and /srv/7b and classes 7A and 7B, the
    // choice 7B gives /srv/7b. The match relies on both lists keeping the same order.
    for (std::size_t i = 0; i < read->results.classes.size(); ++i) {
        if (QString::fromStdString(read->results.classes[i]) == chosen)
            return QString::fromStdString(read->folders[i]);
    }
    alert_->Raise(
        QStringLiteral("Открыто несколько классов: выберите класс в поле «Класс» — список "
                       "класса задаётся для одного класса."));
    // Callers take the empty string as a sign to stop and say nothing more, as the alert is
    // already up.
    return {};
}

void TeacherWindow::ChooseClassList() {
    const QString folder = ChosenClassFolder();
    if (folder.isEmpty()) return;
    // Starts at the list in use, or in the class's own folder when there is none. Cancelling keeps
    // the present list; dropping it is a separate command.
    const QString file = QFileDialog::getOpenFileName(
        this, QStringLiteral("Список класса «%1»").arg(QDir(folder).dirName()),
        ClassListOf(folder).isEmpty() ? folder : ClassListOf(folder),
        QStringLiteral("Списки: одно имя на строку (*.txt);;Все файлы (*)"));
    if (!file.isEmpty()) UseClassList(folder, file);
}

// The scale is kept in the first folder's settings file: it grades every class read.
void TeacherWindow::EditScale() {
    const std::shared_ptr<const ClassesRead> read = model_->Read();
    if (!read || read->folders.empty()) {
        alert_->Raise(QStringLiteral("Откройте папку результатов: шкала хранится в ней."));
        return;
    }
    // Each step is a grade and the fewest right answers that earn it. The scale offered when none
    // is set gives 5 for six right answers, 4 for five, 3 for four, and 2 for three or fewer.
    const QString now = read->Scale() ? QString::fromStdString(results::ScaleText(*read->Scale()))
                                      : QStringLiteral("5:6,4:5,3:4");
    const QString where = read->folders.size() > 1
                              ? QStringLiteral(
                                    "\n\nШкала одна для всех классов; она хранится в первой папке, "
                                    "«%1».")
                                    .arg(QString::fromStdString(read->folders.front()))
                              : QString();
    // Tells Cancel from an empty answer: an empty text that was accepted still goes to Parse.
    bool given = false;
    const QString typed = QInputDialog::getText(
        this, QStringLiteral("Шкала оценок"),
        QStringLiteral("Наименьшее число верных ответов (из 6) для каждой оценки, через "
                       "запятую; ниже последней ступени — 2:") +
            where,
        QLineEdit::Normal, now, &given);
    if (!given) return;
    std::string error;
    // Parsed without the spaces around it, though a refusal quotes the text as it was typed.
    // `error` is filled for the message when no scale comes back.
    const auto scale = results::GradeScale::Parse(typed.trimmed().toStdString(), error);
    if (!scale) {
        alert_->Raise(
            QStringLiteral("Шкала «%1» не принята: %2.").arg(typed, QString::fromStdString(error)));
        return;
    }
    SaveScaleFor(read->folders.front(), *scale);
}

// Folder and scale are captured by value in both functions: the references may point into a result
// that the caller lets go of before the work is done.
void TeacherWindow::SaveScaleFor(const std::string& folder, const results::GradeScale& scale) {
    RunOffThread<std::optional<QString>>(
        this, [folder, scale] { return SaveScale(folder, scale); },
        [this, folder, scale](const std::optional<QString>& failure) {
            keepNotice_ = true;
            // On failure the folders are not read again, so the grades shown stay as they were.
            if (failure) return alert_->Raise(*failure);
            alert_->Raise(QStringLiteral("Шкала %1 сохранена в «%2/%3»: оценки пересчитаны.")
                              .arg(QString::fromStdString(results::ScaleText(scale)),
                                   QString::fromStdString(folder),
                                   QString::fromLatin1(results::FolderSettingsName)));
            // The new scale reaches the tables only through a reading. keepNotice_, raised above,
            // lets the message outlast it.
            Reread();
        });
}

void TeacherWindow::Print() {
    const std::optional<ExportedClasses> chosen = ChosenClasses();
    if (!chosen) return;
    QPrinter printer(QPrinter::HighResolution);
    // The dialog writes the teacher's choices into `printer`, which is why it is made first and
    // handed to PrintClass afterwards.
    QPrintDialog dialog(&printer, this);
    dialog.setWindowTitle(QStringLiteral("Печать"));
    if (dialog.exec() != QDialog::Accepted) return;
    PrintClass(*chosen, printer);
}

void TeacherWindow::ChooseFolder(bool adding) {
    // Starts from the folder opened last, as the next class often lies beside it.
    const QString start = folders_.isEmpty() ? QString() : folders_.back();
    const QString folder =
        QFileDialog::getExistingDirectory(this,
                                          adding ? QStringLiteral("Добавить папку результатов")
                                                 : QStringLiteral("Открыть папку результатов"),
                                          start);
    if (folder.isEmpty()) return;
    // Open replaces the whole list, so adding means passing the old folders with the new one at
    // the end. A folder that is already open is not listed twice, but everything is read again.
    Open(adding ? folders_ + QStringList{folder} : QStringList{folder});
}

// Marks a folder as one for results, then shows it with those already open. A refusal changes
// neither the folders shown nor the ones remembered.
void TeacherWindow::PrepareFolder() {
    const QString folder = QFileDialog::getExistingDirectory(
        this, QStringLiteral("Папка, в которую программа будет записывать результаты"));
    if (folder.isEmpty()) return;
    struct Prepared {
        // Whether the marker was there beforehand; it only decides the wording of the final
        // message.
        bool marked = false;
        // Says nothing when `unmounted` is set, because marking was not tried; so `unmounted` is
        // looked at first.
        Status made;
        std::optional<std::string> unmounted;  // the empty mount point the folder lies on
    };
    const std::string path = folder.toStdString();
    RunOffThread<Prepared>(
        this,
        [path] {
            // Made inside the work, so it is used by that thread alone.
            PosixFileSystem fs;
            Prepared p;
            // As testron-results --init: never the marker of a share that is not mounted,
            // which would lie on this machine's disk under the mount point.
            p.unmounted = UnmountedMountPoint(path, ReadMountTables());
            // Returns before anything is written to the folder.
            if (p.unmounted) return p;
            // Asked before marking, since afterwards the answer would no longer tell a new marker
            // from an old one.
            p.marked = IsMarkedResultsFolder(fs, path);
            p.made = MarkResultsFolder(fs, path);
            return p;
        },
        [this, folder](const Prepared& p) {
            if (p.unmounted) {
                alert_->Raise(QStringLiteral("Папку результатов «%1» не подготовить: «%2» — точка "
                                             "подключения общей папки, но сейчас к ней ничего не "
                                             "подключено. Подключите общую папку и повторите.")
                                  .arg(folder, QString::fromStdString(*p.unmounted)));
                return;
            }
            if (!p.made.Ok()) {
                alert_->Raise(QStringLiteral("Папку результатов «%1» не подготовить: %2. Выберите "
                                             "папку, в которую вы можете писать.")
                                  .arg(folder, QString::fromStdString(p.made.Text())));
                return;
            }
            // Both branches give Open a list of its own. Handed folders_ itself, Open would clear
            // the very list it is about to go through.
            Open(folders_.contains(folder) ? folders_ : folders_ + QStringList{folder});
            // Has to follow Open, which lowers this flag and clears the alert; set any earlier,
            // both the flag and the message would be lost.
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
