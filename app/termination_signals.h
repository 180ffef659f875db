#pragma once
// SIGTERM (logout, shutdown), SIGHUP (the session gone) and SIGINT (Ctrl+C) end the run
// the orderly way, as closing its window does, so that the record of the run is final
// rather than cut off. A handler may do almost nothing: it writes one byte into a pipe,
// and a socket notifier on the GUI thread does the rest once the event loop runs.

#include <QObject>

#include <functional>

class QSocketNotifier;

namespace testron::app {

class TerminationSignals : public QObject {
  public:
    // Installs the handlers; `onSignal` runs on the GUI thread for each signal that came.
    // Needs the application object. One at a time.
    explicit TerminationSignals(std::function<void()> onSignal);
    ~TerminationSignals() override;  // the default handlers again

    TerminationSignals(const TerminationSignals&) = delete;
    TerminationSignals& operator=(const TerminationSignals&) = delete;

    // Whether a signal has come, also before the event loop could run `onSignal`: the
    // start-up asks this before it opens the test window.
    static bool Requested();

  private:
    void Drain();

    std::function<void()> onSignal_;
    QSocketNotifier* notifier_ = nullptr;
};

}  // namespace testron::app
