#include "folder_watch.h"

#include <algorithm>

namespace testron::teacher {

namespace {

constexpr int SettleMilliseconds = 500;
constexpr int RescanMilliseconds = 30'000;

}  // namespace

FolderWatch::FolderWatch(QObject* parent) : QObject(parent) {
    settle_.setSingleShot(true);
    SetTimes(SettleMilliseconds, RescanMilliseconds);
    connect(&watcher_, &QFileSystemWatcher::directoryChanged, this, &FolderWatch::Heard);
    connect(&settle_, &QTimer::timeout, this, [this] {
        rescan_.start();  // a rescan is due a whole period after the last one
        emit Changed();
    });
    connect(&rescan_, &QTimer::timeout, this, &FolderWatch::Heard);
}

void FolderWatch::SetTimes(int settleMilliseconds, int rescanMilliseconds) {
    settleMilliseconds_ = settleMilliseconds;
    settle_.setInterval(settleMilliseconds);
    rescan_.setInterval(rescanMilliseconds);
}

void FolderWatch::ReadingTook(qint64 milliseconds) {
    // Never longer than the rescan: a change is still seen within one rescan's time.
    const qint64 gathered = std::min<qint64>(2 * milliseconds, rescan_.interval());
    settle_.setInterval(static_cast<int>(std::max<qint64>(gathered, settleMilliseconds_)));
}

void FolderWatch::Watch(const QStringList& folders) {
    if (!watcher_.directories().isEmpty()) watcher_.removePaths(watcher_.directories());
    // A folder that cannot be watched (gone, or too many watches) is still rescanned.
    if (!folders.isEmpty()) watcher_.addPaths(folders);
    settle_.stop();
    if (folders.isEmpty()) {
        rescan_.stop();
    } else {
        rescan_.start();
    }
}

void FolderWatch::Heard() {
    if (!settle_.isActive()) settle_.start();
}

}  // namespace testron::teacher
