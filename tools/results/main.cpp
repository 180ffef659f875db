// testron-results: turns a folder of result records into the class's table, a CSV file
// for spreadsheets or an HTML page with a chart.

#include <filesystem>
#include <fstream>
#include <iostream>
#include <optional>
#include <string>
#include <vector>

#include "class_results.h"
#include "command_arguments.h"
#include "file_system.h"
#include "results_output.h"

namespace {

using namespace testron::results;

constexpr int ExitAllRead = 0;
constexpr int ExitSomeUnreadable = 1;
constexpr int ExitUsage = 2;

constexpr const char* Help = R"(Использование:
  testron-results ПАПКА               таблица класса, сводка по вопросам и записи, которые не читаются
  testron-results --csv ПАПКА         таблица класса в CSV (UTF-8 с BOM, разделитель «;»)
  testron-results --html ФАЙЛ ПАПКА   ещё и страница HTML с таблицей и диаграммой в ФАЙЛ
  testron-results --help              эта справка

ПАПКА — папка результатов из testron.conf. Записи только читаются.
Код выхода: 0 — все записи прочитаны, 1 — какие-то не читаются, 2 — неверная командная
строка или ФАЙЛ не записать.
)";

struct Options {
    std::string folder;
    bool csv = false;
    std::optional<std::string> html;
    bool help = false;
};

std::optional<Options> Parse(const std::vector<std::string>& args, std::string& error) {
    Options options;
    bool folderGiven = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        if (arg == "--help" || arg == "-h") {
            options.help = true;
        } else if (arg == "--csv") {
            options.csv = true;
        } else if (arg == "--html") {
            if (i + 1 == args.size()) return error = "после --html нужно имя файла", std::nullopt;
            options.html = args[++i];
        } else if (arg.size() > 1 && arg[0] == '-') {
            return error = "неизвестный параметр «" + arg + "»", std::nullopt;
        } else if (folderGiven) {
            return error = "лишний аргумент «" + arg + "»: папка уже указана", std::nullopt;
        } else {
            options.folder = arg;
            folderGiven = true;
        }
    }
    if (!folderGiven && !options.help) return error = "укажите папку результатов", std::nullopt;
    return options;
}

int UsageError(const std::string& message) {
    std::cerr << "testron-results: " << message << "\nСправка: testron-results --help\n";
    return ExitUsage;
}

bool WriteFile(const std::string& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
    out.close();
    return static_cast<bool>(out);
}

}  // namespace

int main(int argc, char** argv) {
    std::string error;
    const std::optional<Options> options =
        Parse(testron::ArgumentsAfterProgramName(argc, argv), error);
    if (!options) return UsageError(error);
    if (options->help) {
        std::cout << Help;
        return ExitAllRead;
    }
    std::error_code ignored;
    if (!std::filesystem::is_directory(options->folder, ignored)) {
        return UsageError("папка «" + options->folder + "» не найдена");
    }
    testron::PosixFileSystem fs;
    const ClassResults results = ReadResultsFolder(fs, options->folder);
    if (options->html && !WriteFile(*options->html, HtmlPage(results))) {
        return UsageError("не удалось записать «" + *options->html + "»");
    }
    std::cout << (options->csv ? CsvTable(results) : TextSummary(results));
    return results.unreadable.empty() ? ExitAllRead : ExitSomeUnreadable;
}
