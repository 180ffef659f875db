/*
 * Turns the command line into a request and carries it out: HandleCommandLine parses the
 * arguments, then prints a text, changes the working directory or does nothing. An empty optional
 * lets the start go on, while a number is the exit status. The directory change holds for the
 * whole process, so relative paths opened later resolve in the chosen folder.
 */
#include "program_command_line.h"

#include <filesystem>
#include <iostream>
#include <system_error>

#include "command_arguments.h"
#include "program_version.h"

namespace testron::app {

LaunchCommand ParseLaunchCommand(const std::vector<std::string>& args) {
    // The count comes first, so front() has an element to return; `--help --version` makes two
    // arguments and gives the default command, Start.
    if (args.size() != 1) return {};
    const std::string& arg = args.front();
    if (arg == "--help" || arg == "-h") return {LaunchRequest::Help, {}};
    if (arg == "--version") return {LaunchRequest::Version, {}};
    // An option of ours we do not know, or one of Qt's: ignored, as every argument was.
    if (arg.starts_with('-')) return {};
    // With leading dashes taken above, a folder named -x is reached only as ./-x.
    return {LaunchRequest::StartInFolder, arg};
}

std::string EnterFolder(const std::string& folder) {
    std::error_code error;
    // The error_code overload reports a failed change in `error` instead of throwing, and leaves
    // the old directory in force.
    std::filesystem::current_path(folder, error);
    if (!error) return {};
    const std::string name = "«" + folder + "»";
    if (error == std::errc::no_such_file_or_directory) return "папка " + name + " не найдена";
    if (error == std::errc::not_a_directory) return name + " — не папка";
    if (error == std::errc::permission_denied) return "нет доступа к папке " + name;
    return "не удаётся перейти в папку " + name;
}

// The exit codes in the text are typed by hand: 1 matches ExitStartupFailed and 2 ExitBadFolder,
// so changing either constant means editing the text too.
std::string LaunchHelpText() {
    return R"(Использование:
  testron            начать тест из текущей папки
  testron ПАПКА      начать тест из ПАПКИ, как если бы программа была запущена в ней
  testron --help     эта справка
  testron --version  версия программы

Тестрон даёт один тест с выбором ответа на время: заставка с названием теста, затем
шесть вопросов из одного из пяти файлов вопросов. Программа читает файлы ini и
1.rtf … 5.rtf из папки теста (обычный текст — в UTF-8, Windows-1251 или UTF-16).

Без файла testron.conf в папке теста программа ничего не записывает. С ним она
сохраняет запись о каждом запуске в папку результатов, указанную в нём, но только если
в этой папке есть метка .testron-results (её ставит testron-results --init ПАПКА);
пока папка недоступна, запись ждёт в ~/.local/share/testron/outbox и передаётся
при следующем запуске.

Проверить файлы и папку результатов до урока: testron-check ПАПКА.

Код выхода: 0 — окно теста закрыто, 1 — тест не удалось начать, 2 — папку, указанную
в командной строке, не удалось открыть.
)";
}

std::string LaunchVersionText() {
    return std::string("testron (Тестрон) ") + ProgramVersion + "\n";
}

std::optional<int> HandleCommandLine(int argc, const char* const* argv) {
    const LaunchCommand command = ParseLaunchCommand(ArgumentsAfterProgramName(argc, argv));
    switch (command.request) {
        case LaunchRequest::Start:
            return std::nullopt;
        case LaunchRequest::Help:
            std::cout << LaunchHelpText();
            return 0;
        case LaunchRequest::Version:
            std::cout << LaunchVersionText();
            return 0;
        case LaunchRequest::StartInFolder:
            break;
    }
    const std::string failure = EnterFolder(command.folder);
    if (failure.empty()) return std::nullopt;
    std::cerr << "testron: " << failure << "\n";
    return ExitBadFolder;
}

}  // namespace testron::app
