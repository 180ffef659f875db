#pragma once
// Tells the window when the results folders may have changed: a record arrived, or a run's
// record was replaced by a newer copy (the program writes each copy under a hidden name and
// renames it, so the folder itself changes). A file server's share often sends no
// notifications, so a slow rescan stands behind the watcher; and a burst of changes (a class
// picking answers at once) is told once.

#include <QFileSystemWatcher>
#include <QObject>
#include <QStringList>
#include <QTimer>

namespace testron::teacher {

class FolderWatch : public QObject {
    Q_OBJECT

  public:
    explicit FolderWatch(QObject* parent = nullptr);

    // Watches `folders` from now on, and none other.
    void Watch(const QStringList& folders);

    // How long a burst of changes is gathered, and how often the folders are looked at
    // when nothing is heard.
    void SetTimes(int settleMilliseconds, int rescanMilliseconds);

    // A reading took this long: a burst is gathered for at least twice as long, so that a
    // large folder followed during a lesson is not read again and again without a pause.
    void ReadingTook(qint64 milliseconds);

  signals:
    void Changed();

  private:
    void Heard();

    QFileSystemWatcher watcher_;
    QTimer settle_;
    QTimer rescan_;
    int settleMilliseconds_ = 0;  // as set: the least a burst is gathered
};

}  // namespace testron::teacher
