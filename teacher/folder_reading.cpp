#include "folder_reading.h"

#include <QThread>

#include <atomic>
#include <chrono>

#include "record_folder.h"

namespace testron::teacher {

namespace {

constexpr int PollMilliseconds = 100;

std::int64_t SteadySeconds() {
    return std::chrono::duration_cast<std::chrono::seconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

}  // namespace

FolderRead Summed(results::ClassResults results, results::FolderSettings settings) {
    FolderRead read{std::move(results), std::move(settings), {}};
    for (std::uint32_t t = 0; t < read.results.tests.size(); ++t)
        read.tests.push_back(results::Summarise(read.results, t, read.settings.marks));
    return read;
}

// Shared by the window's thread and the reading's: counters only, and the result, which
// the window takes after the thread has finished.
struct FolderReading::Job {
    std::vector<std::string> folders;
    std::atomic<bool> stop{false};
    std::atomic<int> folder{0};
    std::atomic<std::size_t> done{0};
    std::atomic<std::size_t> total{0};
    std::atomic<std::int64_t> movedAt{SteadySeconds()};
    std::shared_ptr<FoldersRead> read;  // set by the thread as it ends; null when stopped
    bool stallTold = false;             // the window's thread alone

    bool Moved(std::size_t nowDone, std::size_t nowTotal) {
        if (nowDone != done || nowTotal != total) movedAt = SteadySeconds();
        done = nowDone;
        total = nowTotal;
        return !stop;
    }

    void Run() {
        auto all = std::make_shared<FoldersRead>();
        for (std::size_t i = 0; i < folders.size() && !stop; ++i) {
            folder = static_cast<int>(i);
            Moved(0, 0);
            auto results = results::ReadResultsFolder(
                folders[i], {}, [this](std::size_t d, std::size_t t) { return Moved(d, t); });
            if (!results) return;
            all->push_back(Summed(std::move(*results), results::ReadFolderSettings(folders[i])));
        }
        if (!stop) read = std::move(all);
    }
};

FolderReading::FolderReading(QObject* parent) : QObject(parent) {
    poll_.setInterval(PollMilliseconds);
    connect(&poll_, &QTimer::timeout, this, &FolderReading::Poll);
}

FolderReading::~FolderReading() {
    Cancel();
}

void FolderReading::Start(const std::vector<std::string>& folders) {
    Cancel();
    auto job = std::make_shared<Job>();
    job->folders = folders;
    job_ = job;
    // The thread holds the job, not the window: it may outlive both on a hung share.
    QThread* thread = QThread::create([job] { job->Run(); });
    connect(thread, &QThread::finished, this, [this, job] { Done(job); });
    connect(thread, &QThread::finished, thread, &QObject::deleteLater);
    thread->start();
    poll_.start();
    emit Progress(0, static_cast<int>(folders.size()), 0, 0);
}

void FolderReading::Cancel() {
    if (!job_) return;
    job_->stop = true;
    job_.reset();
    poll_.stop();
}

void FolderReading::Poll() {
    if (!job_) return;
    Job& job = *job_;
    emit Progress(job.folder, static_cast<int>(job.folders.size()), static_cast<int>(job.done),
                  static_cast<int>(job.total));
    const std::int64_t still = SteadySeconds() - job.movedAt;
    if (still >= stallSeconds_ && !job.stallTold) {
        job.stallTold = true;
        emit Stalled(QString::fromStdString(job.folders[static_cast<std::size_t>(job.folder)]),
                     static_cast<int>(still));
    }
}

void FolderReading::Done(const std::shared_ptr<Job>& job) {
    if (job != job_) return;  // cancelled or replaced: its reading is dropped
    job_.reset();
    poll_.stop();
    if (job->read) emit Finished(job->read);
}

}  // namespace testron::teacher
