#include "startup.h"
#include "test_environment.h"
#include "test_window.h"

namespace testron::app {

TestWindowMaker ProgramTestWindowMaker() {
    return {
        [](Program& program) -> std::unique_ptr<QWidget> {
            return std::make_unique<ui::TestWindow>(
                ui::TestEnvironment{program.data, program.clock, program.random, program.measurer});
        },
        [](QWidget& window) { static_cast<ui::TestWindow&>(window).ShowFirstQuestion(); },
    };
}

}  // namespace testron::app
