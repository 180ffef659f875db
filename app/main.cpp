// Тестрон: one timed multiple-choice test per start.

#include "application_metadata.h"
#include "clock.h"
#include "font_configuration_warm_up.h"
#include "program_command_line.h"
#include "qt_set_up_notes.h"
#include "qt_text_measurer.h"
#include "random_source.h"
#include "startup.h"
#include "termination_signals.h"

int main(int argc, char** argv) {
    if (const auto status = testron::app::HandleCommandLine(argc, argv)) return *status;
    testron::app::FontConfigurationWarmUp fonts;
    testron::app::QuietQtSetUpNotes();
    // Beyond that, the command line is ignored; only the program's name reaches the
    // application.
    testron::ui::Application app(argc > 0 ? argv[0] : nullptr);
    testron::app::SetApplicationMetadata();
    testron::SteadyClock clock;
    testron::MersenneRandom random = testron::MersenneRandom::SeededFromClock();
    testron::ui::QtTextMeasurer measurer;
    testron::app::Program program{{}, clock, random, measurer, nullptr, nullptr, nullptr};
    // Only a settings file in the test's folder makes the program keep results.
    program.results = testron::app::ResultKeeping::ForWorkingFolder(clock);
    program.afterSplash = testron::app::SetWindowIcon;
    // A logout, a shutdown or Ctrl+C closes the test as its window's close box does.
    testron::app::TerminationSignals termination(
        [&program] { testron::app::EndRunOrderly(program); });
    fonts.Wait();  // the splash's title is measured next
    return testron::app::RunStartup(app, program, testron::app::ProgramTestWindowMaker(),
                                    testron::app::SplashSeconds);
}
