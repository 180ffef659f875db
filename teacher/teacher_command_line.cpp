/*
 * Sorts the command line into a request and a list of folders, and supplies the help and version
 * texts. ParseTeacherCommand goes through the arguments once from left to right; help, version or
 * an unknown long option ends it at once, and what is neither an option nor an option's value is
 * taken as a folder. Options meant for Qt are passed over without complaint.
 */
#include "teacher_command_line.h"

#include <set>

#include "program_version.h"

namespace testron::teacher {

namespace {

// Qt's own options that take a value: their value is no folder.
const std::set<std::string> QtValued{
    "-platform",        "-style",  "-stylesheet",   "-display",     "-geometry",
    "-qwindowgeometry", "-title",  "-qwindowtitle", "-qwindowicon", "-platformpluginpath",
    "-platformtheme",   "-plugin", "-session",      "-name",        "-qwindowsize"};

// The folder list is left empty, so folders named before the bad option are dropped.
TeacherCommand Refused(const std::string& error) {
    return {TeacherRequest::Refused, {}, error};
}

}  // namespace

TeacherCommand ParseTeacherCommand(const std::vector<std::string>& args) {
    TeacherCommand command;
    // Starts at 0, so the caller must leave out the program's own name, or it would be taken for a
    // folder.
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        // The first of these to appear wins: "--version --help" asks for the version, and folders
        // already collected are discarded.
        if (arg == "--help" || arg == "-h") return {TeacherRequest::Help, {}, {}};
        if (arg == "--version") return {TeacherRequest::Version, {}, {}};
        // Must come before the dash tests: in "-style fusion" the plain switch branch would skip
        // only "-style" and open "fusion" as a folder. When the value is absent, the extra step
        // just ends the loop.
        if (QtValued.count(arg) != 0) {
            ++i;  // Qt reads the option and its value itself
        } else if (arg.rfind("--", 0) == 0) {
            // Tested before the single dash, which would match too and let a mistyped long option
            // pass in silence.
            return Refused("неизвестный параметр «" + arg + "»");
        } else if (arg.size() > 1 && arg[0] == '-') {
            continue;  // one of Qt's own switches, such as -reverse
        } else {
            // A lone "-" also lands here, as the switch test asks for more than one character. A
            // folder whose name begins with a dash has to be given as "./-name".
            command.folders.push_back(arg);
        }
    }
    return command;
}

std::string TeacherHelpText() {
    // The raw string is shown as it stands, so its line breaks and indents are part of the output.
    return R"(Использование:
  testron-teacher [ПАПКА...]   окно учителя: открыть эти папки результатов,
                               каждую как класс (без папок — те, что были открыты
                               в прошлый раз)
  testron-teacher --help | --version

Окно «Тестрон — учителю» показывает записи папок результатов, пока идёт урок:
кто начал тест, на каком он вопросе, кто закончил и с какой оценкой, — и следит
за папками, пока окно открыто. Страницы окна: «Класс» (таблица запусков, сортировка
и отбор; список класса — у кого нет ни одного запуска), «Ученик» (ответы одного
запуска), «Вопросы» (разбор вопросов, «проверьте ключ»; проверка заново по ключу,
исправленному после урока, как «testron-results --key»), «Проверить тест» (папка
теста глазами testron-check). Кнопки: открыть или добавить папку, подготовить папку
результатов (как «testron-results --init»), шкала оценок (хранится
в testron-results.conf первой папки и действует для всех классов), выгрузить CSV,
книгу .xlsx, HTML, PDF и печать. Тест, который писали несколько классов, — один
тест: разбор вопросов считается по всем классам вместе.

Записи только читаются. Код выхода: 0 — окно закрыто; 2 — неверная командная строка.
)";
}

std::string TeacherVersionText() {
    return std::string("testron-teacher (Тестрон) ") + ProgramVersion + "\n";
}

}  // namespace testron::teacher
