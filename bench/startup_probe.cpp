// The program's own start-up sequence with no splash wait, ended at the test window's first
// paint: what a start costs beyond the deliberate four seconds. Run it in a folder holding
// "ini" and "1.rtf" … "5.rtf" (the sample set in data/). bare_window is the floor it is
// compared with.

#include <cstdio>

#include "clock.h"
#include "first_paint.h"
#include "font_configuration_warm_up.h"
#include "qt_text_measurer.h"
#include "random_source.h"
#include "startup.h"

int main(int argc, char** argv) {
    testron::app::FontConfigurationWarmUp fonts;  // as the program starts
    testron::ui::Application app(argc > 0 ? argv[0] : nullptr);
    // A failure is printed, never shown in a box that would wait for a click.
    app.SetErrorBox([](const QString& caption, const QString& text) {
        std::fprintf(stderr, "%s: %s\n", qUtf8Printable(caption), qUtf8Printable(text));
    });
    testron::SteadyClock clock;
    testron::MersenneRandom random = testron::MersenneRandom::SeededFromClock();
    testron::ui::QtTextMeasurer measurer;
    testron::app::Program program{{}, clock, random, measurer, nullptr, nullptr};

    testron::bench::EndOnFirstPaint ender;
    const testron::app::TestWindowMaker real = testron::app::ProgramTestWindowMaker();
    const testron::app::TestWindowMaker probe{
        [&](testron::app::Program& p) {
            std::unique_ptr<QWidget> window = real.construct(p);
            window->installEventFilter(&ender);
            return window;
        },
        real.creationEvent,
    };
    fonts.Wait();
    return testron::app::RunStartup(app, program, probe, std::chrono::milliseconds(0));
}
