#pragma once
// Reads results folders off the window's thread, through grading/, so that the window
// answers while thousands of records come over a slow share. One reading at a time: a new
// one, or Cancel, abandons the one under way; its thread ends at its next record and what it
// read is dropped. A share that hangs inside one call cannot be interrupted, so the window is
// told when the reading has not moved for a while, and may cancel and go on.

#include <QObject>
#include <QTimer>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "class_results.h"
#include "class_roll.h"
#include "grade_scale.h"
#include "record_folder.h"
#include "regrade.h"
#include "test_summary.h"

namespace testron::teacher {

// The results folders as read: one class model with a class a folder, so that a test given
// in several classes is one test whose questions pool every class; each folder's settings
// file; the roll of each class that has a class list; and each test summed up. Every class
// is graded by the first folder's scale, as testron-results grades several folders.
struct ClassesRead {
    std::vector<std::string> folders;  // class i of `results` was read from folders[i]
    results::ClassResults results;
    std::vector<results::FolderSettings> settings;  // as folders
    std::vector<results::ClassRoll> rolls;          // each class with a list, in class order
    std::shared_ptr<const results::KeyFolder> key;  // the fixed key the runs were judged by
    std::vector<results::TestSummary> tests;        // as results.tests

    const std::optional<results::GradeScale>& Scale() const;
};

// What a reading reads.
struct ReadRequest {
    std::vector<std::string> folders;
    // The class list the teacher chose for each folder (as folders, or none at all); an
    // empty one: the list the folder's settings name, if any.
    std::vector<std::string> classLists;
    std::shared_ptr<const results::KeyFolder> key;  // judges the runs again, when given
    // A test's folder whose key is read first, and then judges the runs: the key shown
    // before the teacher takes it. Reading it needs the application object (font metrics).
    std::string keyFolder;
};

// Reads what `request` names, telling `progress` (when given) as it goes; nothing when it
// said stop.
std::optional<ClassesRead> ReadClasses(const ReadRequest& request,
                                       const results::FoldersProgress& progress = {});

// Every class of `folders` as it is now, with the lists their settings name and no key.
ClassesRead ReadClassesOf(const std::vector<std::string>& folders);

class FolderReading : public QObject {
    Q_OBJECT

  public:
    explicit FolderReading(QObject* parent = nullptr);
    ~FolderReading() override;

    void Start(const ReadRequest& request);
    void Cancel();
    bool Busy() const { return job_ != nullptr; }

    // How long a reading may stand still before Stalled.
    void SetStallSeconds(int seconds) { stallSeconds_ = seconds; }

  signals:
    // `folder` of `folders` (from 0); records read of `total`, total 0 while listing.
    void Progress(int folder, int folders, int done, int total);
    void Finished(std::shared_ptr<const ClassesRead> read);
    void Stalled(const QString& folder, int seconds);

  private:
    struct Job;
    void Poll();
    void Done(const std::shared_ptr<Job>& job);

    std::shared_ptr<Job> job_;
    QTimer poll_;
    int stallSeconds_ = 10;
};

}  // namespace testron::teacher
