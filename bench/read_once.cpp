// Reads one file once through one stage of the reading, for instruction counts under
// callgrind, which stay exact however busy the machine is:
//   valgrind --tool=callgrind --toggle-collect='testron::ReadRtf*' read_once rtf FILE
// Stages: rtf (ReadRtf), plain (ReadPlainText), load (the whole LoadFromFile at the
// question box's width with Qt's font metrics). Prints what was read, so nothing is
// optimised away.

#include <QGuiApplication>

#include <cstdio>
#include <string_view>

#include "file_bytes.h"
#include "fonts.h"
#include "plain_text.h"
#include "qt_text_measurer.h"
#include "rtf_reader.h"
#include "text_lines.h"

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: read_once rtf|plain|load FILE\n");
        return 2;
    }
    const std::string_view stage = argv[1];
    const std::string path = argv[2];
    if (stage == "rtf" || stage == "plain") {
        const std::string bytes = testron::ReadWholeFile(path);
        const auto document =
            stage == "rtf" ? testron::ReadRtf(bytes) : std::optional(testron::ReadPlainText(bytes));
        std::printf("%zu paragraphs\n", document ? document->paragraphs.size() : 0);
        return 0;
    }
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    int qtArgc = 1;
    char* qtArgv[] = {argv[0], nullptr};
    QGuiApplication app(qtArgc, qtArgv);
    const testron::ui::QtTextMeasurer measurer;
    testron::TextLines box(761, testron::ui::WindowFontSpec(), measurer);
    box.LoadFromFile(path);
    std::printf("%d lines\n", box.Count());
    return 0;
}
