/*
 * Gathers box widths, fonts and text functions from the Qt window layer into one ReadingSetup,
 * built once in the constructor and then handed out by reference.
 */
#include "program_reading.h"

#include <QFontMetrics>
#include <QString>

#include "error_box.h"
#include "fonts.h"
#include "splash_window.h"
#include "stored_forms.h"

namespace testron::check {

namespace {

ReadingSetup MakeSetup(const TextMeasurer& measurer) {
    const ui::ReaderBoxes boxes = ui::StoredReaderBoxes();
    // Captured by value below, because the function stored in the setup outlives this local.
    const QFontMetrics title(ui::SplashTitleFont());
    return ReadingSetup{
        measurer,
        ui::SplashWindow::TitleFileName,
        ui::WindowFontSpec(),
        boxes.testWindowBox,
        boxes.splashBox,
        boxes.splashTitle,
        // The flags the splash label draws with: one line, "&" marks a mnemonic, tabs expand.
        [title](const std::string& text) {
            const int flags = Qt::TextSingleLine | Qt::TextShowMnemonic | Qt::TextExpandTabs;
            return static_cast<double>(title.size(flags, QString::fromStdString(text)).width());
        },
        [](const std::string& message) { return ui::ErrorBoxText(message).toStdString(); },
    };
}

}  // namespace

// measurer_ is declared before setup_, so it already exists when MakeSetup receives it.
ProgramReading::ProgramReading() : setup_(MakeSetup(measurer_)) {}

}  // namespace testron::check
