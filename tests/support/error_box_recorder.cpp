/*
 * Swaps the application's error box handler for one that stores each caption and text, and puts
 * the standard box back on destruction.
 */
#include "error_box_recorder.h"

#include <stdexcept>

#include "application.h"
#include "error_box.h"

namespace testron::test_support {
namespace {

ui::Application& RunningApplication() {
    ui::Application* app = ui::Application::Instance();
    if (app == nullptr) throw std::logic_error("the error box recorder needs ui::Application");
    return *app;
}

}  // namespace

ErrorBoxRecorder::ErrorBoxRecorder(Mode mode) {
    // The handler keeps `this`, so the recorder must stay in place until its destructor replaces
    // the handler. The application must outlive it too: a throw there would terminate.
    RunningApplication().SetErrorBox([this, mode](const QString& caption, const QString& text) {
        shown.push_back({caption, text});
        if (mode == Mode::FailTheTest) {
            const QByteArray message = "an error box was shown: " + text.toUtf8();
            QTest::qFail(message.constData(), __FILE__, __LINE__);
        }
    });
}

ErrorBoxRecorder::~ErrorBoxRecorder() {
    RunningApplication().SetErrorBox(ui::ShowStandardErrorBox);
}

QStringList ErrorBoxRecorder::Texts() const {
    QStringList texts;
    for (const ShownBox& box : shown) texts << box.text;
    return texts;
}

}  // namespace testron::test_support
