#include "startup.h"
#include "test_environment.h"
#include "test_window.h"

namespace testron::app {

TestWindowMaker ProgramTestWindowMaker() {
    return {
        [](Program& program) -> std::unique_ptr<QWidget> {
            auto window = std::make_unique<ui::TestWindow>(
                ui::TestEnvironment{program.data, program.clock, program.random, program.measurer});
            // With the settings file: the lines under the results, and the record.
            if (program.results) {
                KeepResultsOf(*window, *program.results, program.data, program.clock);
            }
            return window;
        },
        [](QWidget& window) { static_cast<ui::TestWindow&>(window).ShowFirstQuestion(); },
    };
}

}  // namespace testron::app
