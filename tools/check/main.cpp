// testron-check: shows the author of a test how Тестрон will read its files.

#include <QApplication>
#include <QByteArray>

#include <chrono>
#include <filesystem>
#include <iostream>
#include <optional>
#include <string>

#include "application.h"
#include "bounded_probe.h"
#include "check_command_line.h"
#include "command_arguments.h"
#include "error_box.h"
#include "errors.h"
#include "folder_check.h"
#include "json_report.h"
#include "program_reading.h"
#include "text_lines.h"
#include "text_report.h"
#include "tool_main.h"

namespace {

using namespace testron::check;

constexpr const char* Tool = "testron-check";

int UsageError(const std::string& message) {
    return testron::tools::UsageError(Tool, message);
}

// The program's message as its error box shows it, and what it means.
int ReadFailed(const testron::Exception& failure, ReadFailure kind) {
    std::cerr << "testron-check: программа покажет сообщение “"
              << testron::ui::ErrorBoxText(failure.Message()).toStdString()
              << "”: " << FailureExplanation(kind) << ".\n";
    return ExitFindings;
}

// Qt's notes about its own set-up (a missing runtime folder, a font it substitutes) mean
// nothing to an author; only its reports of real failure reach the terminal.
void KeepOnlyQtFailures(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    if (type == QtCriticalMsg || type == QtFatalMsg) {
        std::cerr << qPrintable(qFormatLogMessage(type, context, message)) << "\n";
    }
}

// The share under `path` did not answer: said once, and the check ends.
int NotAnswering(const std::string& path) {
    const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(StandardWait);
    std::cerr << "testron-check: «" << path << "» не отвечает: за " << seconds.count()
              << " с не удалось прочитать ни файла. Так бывает, когда сетевой диск, на котором "
                 "лежит тест, подключён, а сервер или сеть недоступны. Проверьте их и запустите "
                 "проверку снова.\n";
    return ExitFindings;
}

// Every display line of the file, one per output line, and nothing else.
int PrintLines(const Options& options, const ReadingSetup& setup) {
    const int width = options.box == Box::Title ? setup.titleBoxWidth : setup.questionBoxWidth;
    testron::TextLines lines(width, setup.boxFont, setup.measurer);
    try {
        lines.LoadFromFile(options.linesFile);
    } catch (const testron::EFOpenError& failure) {
        return ReadFailed(failure, ReadFailure::CannotOpen);
    } catch (const testron::Exception& failure) {
        return ReadFailed(failure, ReadFailure::CannotRead);
    }
    // Once a write fails the rest would be lost as well.
    for (int n = 0; n < lines.Count() && std::cout; ++n) std::cout << lines.LineView(n) << '\n';
    return ExitClean;
}

int PrintReport(const Options& options, const LabOptions& lab, const ReadingSetup& setup) {
    const FolderReport report = CheckFolder(options.dir, setup, lab);
    if (options.json) {
        const QByteArray json = JsonReport(report);
        std::cout.write(json.constData(), json.size());
    } else {
        std::cout << TextReport(report);
    }
    return HasFindings(report) ? ExitFindings : ExitClean;
}

int Run(const Options& options) {
    if (options.mode == Mode::Help) {
        std::cout << HelpText();
        return ExitClean;
    }
    if (options.mode == Mode::Version) {
        std::cout << VersionText();
        return ExitClean;
    }
    // Before anything touches the folder: on a share whose server is gone even a look at it
    // would never come back.
    const std::string& looked = options.mode == Mode::Lines ? options.linesFile : options.dir;
    if (!Answers(looked, StandardWait)) return NotAnswering(looked);
    std::error_code ignored;
    if (options.mode == Mode::Report && !std::filesystem::is_directory(options.dir, ignored)) {
        return UsageError("папка «" + options.dir + "» не найдена");
    }
    std::string groupError;
    std::optional<LabOptions> lab = StudentsOptions(options.students, groupError);
    if (!lab) return UsageError(groupError);
    lab->lab = options.lab;

    qInstallMessageHandler(KeepOnlyQtFailures);
    // Font metrics need a platform, but a check never needs a screen.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    // Only the program's name reaches Qt, so none of Qt's own options apply.
    testron::ui::ProgramNameArguments qtArguments("testron-check");
    QApplication app(qtArguments.argc, qtArguments.argv);
    const ProgramReading reading;

    if (options.mode == Mode::Lines) return PrintLines(options, reading.Setup());
    return PrintReport(options, *lab, reading.Setup());
}

}  // namespace

int main(int argc, char** argv) {
    const ParsedCommandLine parsed =
        ParseCommandLine(testron::ArgumentsAfterProgramName(argc, argv));
    return testron::tools::RunWithCheckedOutput<Options>(Tool, parsed.options, parsed.error, Run);
}
