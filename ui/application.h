#pragma once
// The application object: it owns the event loop, knows the program's title and is the
// one place, beside the entry function, where failures are caught and shown.
//
// Every event of every window passes through notify(). An exception escaping a handler
// is caught there: the mouse grab is released, an EAbort is dropped silently, anything
// else is shown in the standard error box, and the loop goes on with the next event.

#include <QApplication>
#include <QString>

#include <exception>
#include <functional>
#include <string>

namespace testron::ui {

// The arguments our programs give QApplication: the program's name and nothing else, so
// Qt reads none of its own options from the command line. They must outlive the
// application object.
struct ProgramNameArguments {
    explicit ProgramNameArguments(const char* programName);
    std::string name;
    int argc = 1;
    char* argv[2] = {nullptr, nullptr};
};

// No Q_OBJECT: moc wants QObject as the first base, and the class adds no signals.
// ProgramNameArguments is a base class so that it is built before QApplication.
class Application : private ProgramNameArguments, public QApplication {
  public:
    // Shows a finished text under a caption and returns once the user has answered.
    using ErrorBox = std::function<void(const QString& caption, const QString& text)>;

    explicit Application(const char* programName);

    // The running Application, or null when the application object is a plain one.
    static Application* Instance();

    // Made once from the executable's file name; the caption of every error box.
    const QString& Title() const { return title_; }

    bool notify(QObject* receiver, QEvent* event) override;

    // What happens to a failure escaping an event handler or a creation event.
    void HandleException(std::exception_ptr failure);

    // Shows a failure in the error box: our exceptions and the standard library's with
    // their message, any other object with an empty text.
    void ShowException(std::exception_ptr failure);

    // Tests put a recorder here so that no box blocks them.
    void SetErrorBox(ErrorBox box) { errorBox_ = std::move(box); }

  private:
    QString title_;
    ErrorBox errorBox_;
};

// The message a failure is shown with: empty for an object that is no exception.
std::string FailureMessage(std::exception_ptr failure);

// Releases the mouse grab, drops an EAbort and shows anything else under `title`.
void ReportFailure(std::exception_ptr failure, const QString& title,
                   const Application::ErrorBox& errorBox);

// Runs one of our event handlers or a window's creation event. A failure is handed to the
// application's exception handling right here, at the edge of our code: Qt's own widget
// code is not built to let exceptions pass through it, so none may escape into it. A
// failure is shown at once and dropped, and whatever called the handler goes on.
void DispatchEvent(const std::function<void()>& handler);

}  // namespace testron::ui
