#include "teacher_window.h"

// Grading again by a key fixed after the lesson: the test's folder chosen, the runs judged
// by it off the window's thread, how many would change their score shown, and then the
// window's model judged again, or not. The records are never rewritten.

#include <QFileDialog>
#include <QFileInfo>
#include <QVBoxLayout>

#include "class_table_model.h"
#include "key_bar.h"
#include "questions_view.h"
#include "report_words.h"

namespace testron::teacher {

namespace {

QString Q(const std::string& text) {
    return QString::fromStdString(text);
}

// The files of the test's folder that judge nothing, and why.
QString Unusable(const results::KeyFolder& key) {
    QStringList why;
    for (const std::string& file : key.unusable) why << Q(file);
    return why.isEmpty()
               ? QString()
               : QStringLiteral(" Не дают ключа: %1.").arg(why.join(QStringLiteral("; ")));
}

}  // namespace

QWidget* TeacherWindow::MakeQuestionsPage() {
    auto* page = new QWidget;
    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(0, 0, 0, 0);
    keyBar_ = new KeyBar;
    layout->addWidget(keyBar_);
    layout->addWidget(new QuestionsView(*questions_), 1);
    connect(keyBar_, &KeyBar::ChooseWanted, this, &TeacherWindow::ChooseKey);
    connect(keyBar_, &KeyBar::ApplyWanted, this, &TeacherWindow::ApplyKey);
    connect(keyBar_, &KeyBar::DropWanted, this, &TeacherWindow::DropKey);
    return page;
}

void TeacherWindow::ChooseKey() {
    const QString folder =
        QFileDialog::getExistingDirectory(this, QStringLiteral("Папка теста с исправленным ключом"),
                                          key_ ? Q(key_->folder) : QString());
    if (!folder.isEmpty()) TryKey(folder);
}

void TeacherWindow::TryKey(const QString& folder) {
    if (folders_.isEmpty()) {
        keyBar_->ShowRefused(
            QStringLiteral("Откройте папку результатов: проверять заново нечего."));
        return;
    }
    pending_.reset();
    // A reading under way is abandoned for this one, and done again after it.
    if (reading_->Busy()) rereadWanted_ = true;
    ReadRequest request = Request();
    request.key = nullptr;
    request.keyFolder = QFileInfo(folder).absoluteFilePath().toStdString();
    previewing_ = true;
    keyBar_->ShowReading(folder);
    SetReading(true);
    readingTime_.start();
    reading_->Start(request);
}

void TeacherWindow::ShowKeyPreview(std::shared_ptr<const ClassesRead> read) {
    const results::KeyFolder& key = *read->key;
    if (key.files.empty()) {
        const QString refused = QStringLiteral(
                                    "В папке «%1» нет ни одного файла вопросов с ключом: проверять "
                                    "заново нечем.")
                                    .arg(Q(key.folder)) +
                                Unusable(key);
        // A key applied before stays, and may still be dropped.
        const std::shared_ptr<const ClassesRead> shown = model_->Read();
        if (shown && shown->key)
            return keyBar_->ShowApplied(refused + QLatin1Char(' ') +
                                        Q(results::RegradingShown(shown->results)));
        return keyBar_->ShowRefused(refused);
    }
    const results::ClassResults& r = read->results;
    keyBar_->ShowPreview(QStringLiteral("По ключам папки «%1» заново будут проверены прогоны: "
                                        "%2, счёт изменится у %3.")
                             .arg(Q(key.folder))
                             .arg(r.regraded)
                             .arg(r.rescored) +
                         Unusable(key));
    pending_ = std::move(read);
}

void TeacherWindow::ApplyKey() {
    if (!pending_) return;
    key_ = pending_->key;
    std::shared_ptr<const ClassesRead> read = std::move(pending_);
    pending_.reset();
    Present(std::move(read));
    Reread();  // records that came since the key was tried are judged by it too
}

void TeacherWindow::DropKey() {
    if (pending_) {
        pending_.reset();
        if (const auto read = model_->Read()) ShowKeyState(*read);
        return;
    }
    key_.reset();
    Reread();
}

void TeacherWindow::ShowKeyState(const ClassesRead& read) {
    if (pending_ || previewing_) return;  // the key tried stays in sight until it is answered
    if (!read.key) return keyBar_->ShowRecordsKeys();
    keyBar_->ShowApplied(Q(results::RegradingShown(read.results)) + Unusable(*read.key));
}

}  // namespace testron::teacher
