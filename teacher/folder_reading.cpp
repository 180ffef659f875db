/*
 * Reads results folders into one ClassesRead, either on the caller's thread or on a worker. Start
 * gives a new Job to the worker; Job::Run calls ReadClasses, whose progress callback writes the
 * job's counters and returns false once the job is told to stop. A timer on the object's own
 * thread turns those counters into Progress and Stalled. When the worker finishes, Done passes the
 * result on only if its job is still the current one.
 */
#include "folder_reading.h"

#include <QThread>

#include <atomic>
#include <chrono>

#include "fixed_key.h"

namespace testron::teacher {

namespace {

constexpr int PollMilliseconds = 100;

// Steady rather than wall-clock time, so that a change of the system clock cannot look like a
// stall.
std::int64_t SteadySeconds() {
    return std::chrono::duration_cast<std::chrono::seconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// Class `group`'s list: the one the teacher chose, else the one its folder's settings name.
std::optional<results::ClassListSource> ListOf(const ReadRequest& request,
                                               const results::FolderSettings& settings,
                                               std::size_t group) {
    // The size is checked first because classLists may be empty. With two folders and the lists ""
    // and "b", group 0 goes on to its folder's settings and group 1 takes b.
    if (group < request.classLists.size() && !request.classLists[group].empty())
        return results::ClassListSource{request.classLists[group], false};
    if (!settings.classList) return std::nullopt;
    return results::ClassListSource{
        results::SettingsClassListPath(request.folders[group], *settings.classList), true};
}

// Needs the folders, settings and results filled first, as one group number indexes them all.
// Classes without a list are skipped, so a place in rolls is not a class number: with lists for
// classes 0 and 2 alone, rolls[1] is class 2.
void CallRolls(const ReadRequest& request, ClassesRead& read) {
    for (std::size_t group = 0; group < read.folders.size(); ++group) {
        const auto source = ListOf(request, read.settings[group], group);
        if (!source) continue;
        read.rolls.push_back(results::RollOfClass(read.results, static_cast<std::uint16_t>(group),
                                                  *source, read.folders[group]));
    }
    read.results.roll = results::JoinedRolls(read.rolls);
}

}  // namespace

const std::optional<results::GradeScale>& ClassesRead::Scale() const {
    // Static, so that the reference returned stays valid when there are no settings.
    static const std::optional<results::GradeScale> none;
    return settings.empty() ? none : settings.front().marks;
}

std::optional<ClassesRead> ReadClasses(const ReadRequest& request,
                                       const results::FoldersProgress& progress) {
    ClassesRead read;
    read.folders = request.folders;
    read.key = request.key;
    // Comes before the results, since they are judged by this key as they are read. A key folder
    // replaces a key given in the request.
    if (!request.keyFolder.empty())
        read.key = std::make_shared<const results::KeyFolder>(ReadFixedKey(request.keyFolder));
    // Used when the caller gives no progress; it never says stop, which is why ReadClassesOf can
    // dereference its result.
    const results::FoldersProgress goOn = [](std::size_t, std::size_t, std::size_t) {
        return true;
    };
    auto classes = results::ReadResultsFolders(request.folders, {}, read.key.get(), {},
                                               progress ? progress : goOn);
    if (!classes) return std::nullopt;
    read.results = std::move(*classes);
    for (const std::string& folder : request.folders)
        read.settings.push_back(results::ReadFolderSettings(folder));
    CallRolls(request, read);
    // Summed up last: this needs the finished results and the first folder's scale.
    for (std::uint32_t t = 0; t < read.results.tests.size(); ++t)
        read.tests.push_back(results::Summarise(read.results, t, read.Scale()));
    return read;
}

ClassesRead ReadClassesOf(const std::vector<std::string>& folders) {
    ReadRequest request;
    request.folders = folders;
    return *ReadClasses(request);
}

// Shared by the window's thread and the reading's: counters only, and the result, which
// the window takes after the thread has finished.
struct FolderReading::Job {
    ReadRequest request;
    std::atomic<bool> stop{false};
    std::atomic<int> folder{0};
    std::atomic<std::size_t> done{0};
    std::atomic<std::size_t> total{0};
    std::atomic<std::int64_t> movedAt{SteadySeconds()};
    std::shared_ptr<const ClassesRead> read;  // set by the thread as it ends; null when stopped
    bool stallTold = false;                   // the window's thread alone

    // Called on the reading's thread. The time is renewed only when a counter differs from the
    // last call, so a repeated report of the same place still counts as standing still.
    bool Moved(std::size_t nowFolder, std::size_t nowDone, std::size_t nowTotal) {
        if (static_cast<int>(nowFolder) != folder || nowDone != done || nowTotal != total)
            movedAt = SteadySeconds();
        folder = static_cast<int>(nowFolder);
        done = nowDone;
        total = nowTotal;
        return !stop;
    }

    void Run() {
        auto classes = ReadClasses(request, [this](std::size_t f, std::size_t d, std::size_t t) {
            return Moved(f, d, t);
        });
        if (classes && !stop) read = std::make_shared<const ClassesRead>(std::move(*classes));
    }
};

FolderReading::FolderReading(QObject* parent) : QObject(parent) {
    poll_.setInterval(PollMilliseconds);
    connect(&poll_, &QTimer::timeout, this, &FolderReading::Poll);
}

FolderReading::~FolderReading() {
    Cancel();
}

void FolderReading::Start(const ReadRequest& request) {
    Cancel();
    auto job = std::make_shared<Job>();
    job->request = request;
    job_ = job;
    // The thread holds the job, not the window: it may outlive both on a hung share.
    QThread* thread = QThread::create([job] { job->Run(); });
    // With this object as context, Done runs on its thread, and not at all once the object is
    // destroyed.
    connect(thread, &QThread::finished, this, [this, job] { Done(job); });
    connect(thread, &QThread::finished, thread, &QObject::deleteLater);
    thread->start();
    poll_.start();
    emit Progress(0, static_cast<int>(request.folders.size()), 0, 0);
}

// Does not wait for the thread, which may hang; the thread's own hold on the job keeps the
// counters alive until it ends.
void FolderReading::Cancel() {
    if (!job_) return;
    job_->stop = true;
    job_.reset();
    poll_.stop();
}

void FolderReading::Poll() {
    if (!job_) return;
    Job& job = *job_;
    const int folders = static_cast<int>(job.request.folders.size());
    emit Progress(job.folder, folders, static_cast<int>(job.done), static_cast<int>(job.total));
    const std::int64_t still = SteadySeconds() - job.movedAt;
    if (still >= stallSeconds_ && !job.stallTold && folders > 0) {
        job.stallTold = true;
        // Keeps the index inside the list: with 3 folders, a counter of 3 would still name the
        // folder at index 2.
        const int at = std::min(static_cast<int>(job.folder), folders - 1);
        emit Stalled(QString::fromStdString(job.request.folders[static_cast<std::size_t>(at)]),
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
