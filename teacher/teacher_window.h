#pragma once
// The teacher's window, «Тестрон — учителю»: the results folders it shows, read off the
// window's thread and followed as records arrive, and the pages over them.

#include <QElapsedTimer>
#include <QMainWindow>
#include <QStringList>
#include <QTimer>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

#include "class_export.h"
#include "folder_reading.h"
#include "grade_scale.h"

class QLabel;
class QProgressBar;
class QPushButton;
class QTabWidget;
class QToolBar;

namespace testron::ui {
class AlertLine;
}

namespace testron::teacher {

class ClassTableModel;
class ClassView;
class FolderWatch;
class KeyBar;
class QuestionsModel;
class StudentView;
class TestCheckView;

class TeacherWindow : public QMainWindow {
    Q_OBJECT

  public:
    // `now` gives seconds since the epoch: a test runs a lesson's clock.
    using Clock = std::function<std::int64_t()>;

    explicit TeacherWindow(Clock now = nullptr, QWidget* parent = nullptr);
    ~TeacherWindow() override;

    // Shows these folders from now on, remembers them for the next start, and reads them.
    void Open(const QStringList& folders);
    const QStringList& Folders() const { return folders_; }

    // Reads the folders again, as a change or the rescan does.
    void Reread();

    ClassTableModel& Model() { return *model_; }
    ClassView& Class() { return *classView_; }
    StudentView& Student() { return *studentView_; }
    QuestionsModel& Questions() { return *questions_; }
    TestCheckView& TestCheck() { return *testCheck_; }
    FolderReading& Reading() { return *reading_; }
    FolderWatch& Watch() { return *watch_; }

    // Keeps `scale` in `folder`'s settings file off the window's thread, says how it went,
    // and reads the folders again.
    void SaveScaleFor(const std::string& folder, const results::GradeScale& scale);

    // Holds `folder`'s class against the list in `file` (none: the list its settings file
    // names, if any), remembers the choice for the folder, and reads the folders again.
    void UseClassList(const QString& folder, const QString& file);

    // Grading again by a key fixed after the lesson: reads the test's `folder` and the
    // results folders judged by it, and shows how many runs would change their score;
    // applied, the window shows the runs judged again until the key is dropped.
    void TryKey(const QString& folder);
    void ApplyKey();
    // Drops the key shown before it was applied, or goes back to the records' own keys.
    void DropKey();
    KeyBar& Key() { return *keyBar_; }

    // The class list file chosen for `folder`; empty for none.
    static QString ClassListOf(const QString& folder);

    // The folders opened last, for a start without any on the command line.
    static QStringList RememberedFolders();

  signals:
    // A reading ended and its folders are shown.
    void Shown();

  private:
    void FitScreen();
    void MakeActions();
    QWidget* MakeProgressRow();
    void ChooseFolder(bool adding);
    void MakeExportMenu(QToolBar& bar);
    // What an export or the print writes: every class, or the one chosen in the filter.
    std::optional<ExportedClasses> ChosenClasses();
    ReadRequest Request() const;
    void Export(ExportKind kind);
    void ExportPdfFile();
    void Print();
    void EditScale();
    // The folder of the class a class list is for: the only one, or the one chosen in the
    // filter; empty, having said why, when it is not clear.
    QString ChosenClassFolder();
    void ChooseClassList();
    void PrepareFolder();
    void ShowProgress(int folder, int folders, int done, int total);
    void ShowRead(std::shared_ptr<const ClassesRead> read);
    void Present(std::shared_ptr<const ClassesRead> read);
    QWidget* MakeQuestionsPage();
    void ChooseKey();
    void ShowKeyPreview(std::shared_ptr<const ClassesRead> read);
    void ShowKeyState(const ClassesRead& read);
    void ShowStall(const QString& folder, int seconds);
    void CancelReading();
    void SetReading(bool reading);

    Clock now_;
    QStringList folders_;
    std::shared_ptr<const results::KeyFolder> key_;  // the fixed key applied, if any
    std::shared_ptr<const ClassesRead> pending_;     // judged by a key not yet applied
    bool previewing_ = false;                        // the reading under way tries a key
    KeyBar* keyBar_ = nullptr;
    ClassTableModel* model_;
    FolderReading* reading_;
    FolderWatch* watch_;
    ClassView* classView_;
    StudentView* studentView_;
    QuestionsModel* questions_;
    TestCheckView* testCheck_;
    QTabWidget* pages_;
    ui::AlertLine* alert_;
    QWidget* progressRow_;
    QProgressBar* progress_;
    QLabel* progressText_;
    QPushButton* cancel_;
    QTimer progressDelay_;  // the progress row shows once a reading takes a while
    QLabel* status_;
    bool rereadWanted_ = false;
    bool keepNotice_ = false;  // the alert says what the teacher did: a reading leaves it
    bool watching_ = false;    // the folders shown are watched
    QElapsedTimer readingTime_;
};

}  // namespace testron::teacher
