#pragma once
// Reads results folders off the window's thread, through grading/, so that the window
// answers while thousands of records come over a slow share. One reading at a time: a new
// one, or Cancel, abandons the one under way; its thread ends at its next record and what it
// read is dropped. A share that hangs inside one call cannot be interrupted, so the window is
// told when the reading has not moved for a while, and may cancel and go on.

#include <QObject>
#include <QTimer>

#include <memory>
#include <string>
#include <vector>

#include "class_results.h"
#include "grade_scale.h"
#include "test_summary.h"

namespace testron::teacher {

// One results folder as read: its class model, its settings file, and each test summed up
// with the folder's grade scale.
struct FolderRead {
    results::ClassResults results;
    results::FolderSettings settings;
    std::vector<results::TestSummary> tests;  // as results.tests
};

// Sums up each test of a folder read.
FolderRead Summed(results::ClassResults results, results::FolderSettings settings);
using FoldersRead = std::vector<FolderRead>;

class FolderReading : public QObject {
    Q_OBJECT

  public:
    explicit FolderReading(QObject* parent = nullptr);
    ~FolderReading() override;

    void Start(const std::vector<std::string>& folders);
    void Cancel();
    bool Busy() const { return job_ != nullptr; }

    // How long a reading may stand still before Stalled.
    void SetStallSeconds(int seconds) { stallSeconds_ = seconds; }

  signals:
    // `folder` of `folders` (from 0); records read of `total`, total 0 while listing.
    void Progress(int folder, int folders, int done, int total);
    void Finished(std::shared_ptr<const FoldersRead> folders);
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
