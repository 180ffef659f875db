#include "application.h"

#include <QWidget>

#include "accessible_roles.h"
#include "error_box.h"
#include "errors.h"

namespace testron::ui {

ProgramNameArguments::ProgramNameArguments(const char* programName)
    : name(programName != nullptr ? programName : "testron") {
    argv[0] = name.data();
}

Application::Application(const char* programName)
    : ProgramNameArguments(programName),
      QApplication(argc, argv),
      title_(ApplicationTitle(QCoreApplication::applicationFilePath())),
      errorBox_(ShowStandardErrorBox) {
    // Before any window: Qt keeps the first answer it gets about a widget, and a window
    // asked about while it is being built would stay a bare container to a screen reader.
    InstallAccessibleRoles();
}

Application* Application::Instance() {
    return dynamic_cast<Application*>(QCoreApplication::instance());
}

bool Application::notify(QObject* receiver, QEvent* event) {
    try {
        return QApplication::notify(receiver, event);
    } catch (...) {
        HandleException(std::current_exception());
        return false;
    }
}

void Application::HandleException(std::exception_ptr failure) {
    ReportFailure(failure, title_, errorBox_);
}

void Application::ShowException(std::exception_ptr failure) {
    errorBox_(title_, ErrorBoxText(FailureMessage(failure)));
}

std::string FailureMessage(std::exception_ptr failure) {
    try {
        std::rethrow_exception(failure);
    } catch (const std::exception& error) {
        return error.what();
    } catch (...) {
        return {};
    }
}

void ReportFailure(std::exception_ptr failure, const QString& title,
                   const Application::ErrorBox& errorBox) {
    // A control left holding the mouse would swallow every later click.
    if (QWidget* grabber = QWidget::mouseGrabber()) grabber->releaseMouse();
    try {
        std::rethrow_exception(failure);
    } catch (const EAbort&) {
        return;  // the silent exception: it only ends the handler
    } catch (...) {
        errorBox(title, ErrorBoxText(FailureMessage(failure)));
    }
}

void DispatchEvent(const std::function<void()>& handler) {
    try {
        handler();
    } catch (...) {
        if (Application* app = Application::Instance()) {
            app->HandleException(std::current_exception());
        } else {
            ReportFailure(std::current_exception(),
                          ApplicationTitle(QCoreApplication::applicationFilePath()),
                          ShowStandardErrorBox);
        }
    }
}

}  // namespace testron::ui
