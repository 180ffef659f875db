#pragma once
// Runs one piece of work on a thread of its own and hands its result to `done` on the
// window's thread, unless `context` is gone by then. For file-system calls that a hung
// share could block: the window never waits on them.

#include <QObject>
#include <QThread>

#include <functional>
#include <memory>

namespace testron::teacher {

template <class Result>
void RunOffThread(QObject* context, std::function<Result()> work,
                  std::function<void(const Result&)> done) {
    auto result = std::make_shared<Result>();
    QThread* thread = QThread::create([result, work = std::move(work)] { *result = work(); });
    QObject::connect(thread, &QThread::finished, context,
                     [result, done = std::move(done)] { done(*result); });
    QObject::connect(thread, &QThread::finished, thread, &QObject::deleteLater);
    thread->start();
}

}  // namespace testron::teacher
