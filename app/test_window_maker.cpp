#include "startup.h"
#include "test_environment.h"
#include "unit1.h"

namespace testron::app {

TestWindowMaker Form1Maker() {
    return {
        [](Program& program) -> std::unique_ptr<QWidget> {
            return std::make_unique<ui::TForm1>(
                ui::TestEnvironment{program.data, program.clock, program.random, program.measurer});
        },
        [](QWidget& window) {
            auto& form1 = static_cast<ui::TForm1&>(window);
            form1.FormCreate(&form1);
        },
    };
}

}  // namespace testron::app
