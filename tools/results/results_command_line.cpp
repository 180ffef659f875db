/*
 * Turns the arguments of testron-results into Options or a Russian error, and holds the help and
 * version texts. ParseCommandLine walks the arguments once: options with a value go to TakeValue,
 * table formats set the output, the rest are switches or folders. Checks that involve several
 * options wait until the loop is over, so the order of the arguments does not matter to them.
 * Refused leaves the options empty and a success leaves the error empty, so a caller can tell them
 * apart by the options alone. Dates are kept in the form DateArgument writes, which lets them be
 * compared as strings.
 */
#include "results_command_line.h"

#include <cstdio>
#include <map>

#include "program_version.h"

namespace testron::results {

// A raw string, printed with its line breaks and spaces as they stand here. The options are listed
// again in the maps and branches of ParseCommandLine, so a new one has to be added in both places.
const char* const HelpText = R"(Использование:
  testron-results [ПАРАМЕТРЫ] ПАПКА...
                        таблица класса, оценки, разбор вопросов и записи, которым нельзя
                        доверять, — по каждому тесту отдельно; несколько папок — несколько
                        классов, каждый назван по своей папке, а разбор вопросов теста
                        собран по всем классам вместе
  testron-results --init [--force] ПАПКА
                                      подготовить папку результатов: программа пишет
                                      записи только в подготовленную папку; если ПАПКА или
                                      папка, в которой она лежит, — пустая точка подключения
                                      из /etc/fstab или автомонтировщика, к которой сейчас
                                      ничего не подключено, отказывается (--force: всё равно)
  testron-results --help | --version

Параметры:
  --csv                 таблица класса в CSV (UTF-8 с BOM, разделитель «;», время
                        «ГГГГ-ММ-ДД ЧЧ:ММ:СС» по часам компьютера ученика)
  --csv-questions       разбор вопросов в CSV: доля верных, различение, выбор каждого ответа
  --json                весь отчёт в JSON для программ: тесты, записи, оценки, вопросы со всеми
                        показателями и замечаниями, надёжность файлов
  --html ФАЙЛ           ещё и страница HTML в ФАЙЛ: таблица, оценки, разбор вопросов, ответы
                        каждого ученика; в папку записей и поверх чужих файлов не пишет
  --xlsx ФАЙЛ           ещё и книга для электронных таблиц в ФАЙЛ (.xlsx): листы «Прогоны»,
                        «Ответы» и «Вопросы»; время — датой, доли — процентами, числа —
                        числами, тексты из записей — текстом; в папку записей и поверх
                        чужих файлов не пишет
  --student ТЕКСТ       ответы учеников, в имени которых есть ТЕКСТ, вопрос за вопросом
  --marks ШКАЛА         оценки по числу верных ответов из 6, например 5:6,4:5,3:4
                        (ниже последней ступени — 2); без параметра шкала берётся из
                        файла testron-results.conf в (первой) ПАПКЕ (строка «marks = 5:6,4:5,3:4»),
                        если его не мог записать ученик: обычный файл до 8 КБ, владелец —
                        root, вы или владелец папки, менять его больше никто не может;
                        иначе — предупреждение, и файл не действует
  --since ДАТА          только тесты, начатые в этот день или позже (2026-12-15 или 15.12.2026)
  --until ДАТА          только тесты, начатые в этот день или раньше
  --title ТЕКСТ         только тесты, в названии которых есть ТЕКСТ
  --class КЛАСС         показать только класс КЛАСС (имя его папки); разбор вопросов
                        по-прежнему собран по всем указанным классам
  --attempt ПРОГОН      кто писал тест не раз: для оценок и диаграмм считать один прогон
                        ученика — best (лучший), first (первый) или last (последний);
                        в таблице остаются все прогоны
  --class-list ФАЙЛ     список класса: одно имя в строке, в любой кодировке, в какой
                        бывают файлы вопросов; показывает, у кого нет ни одного прогона,
                        и имена, которых нет в списке (с ближайшим именем из списка);
                        имена сравниваются без учёта регистра, ё/е и лишних пробелов;
                        без параметра у каждого класса может быть свой список: строка
                        «class_list = ФАЙЛ» в testron-results.conf его папки
  --key ПАПКА           заново проверить прогоны по ключам файлов вопросов ПАПКИ теста,
                        какие они сейчас: прогон, вопросы и ответы которого совпадают
                        с файлом по тексту, проверяется по нынешнему ключу этого файла;
                        записи не меняются

Записи только читаются. Точная копия записи считается один раз. У каждой записи
видна учётная запись, с которой её записали (владелец файла); заметки говорят о том,
что запись правили или часы компьютера переводили: такие записи считаются.
Имена одного ученика, набранные с разницей в регистре, ё/е или пробелах, считаются одним.
Код выхода: 0 — все записи прочитаны и им можно доверять; 1 — папку не прочитать или
она не отвечает 5 с, какие-то записи не читаются или противоречат себе, или папку не
подготовить (--init); 2 — неверная командная строка или шкала --marks, вывод или ФАЙЛ
не записать.
)";

std::string VersionText() {
    return std::string("testron-results (Тестрон) ") + ProgramVersion + "\n";
}

std::optional<std::string> DateArgument(const std::string& text) {
    int year = 0;
    int month = 0;
    int day = 0;
    char tail = 0;
    // The tail catches anything after the date: "2026-12-15x" fills four fields, not three, and is
    // refused. For "15.12.2026" the first pattern stops at the dot after putting 15 into year; the
    // second then fills all three numbers anew.
    if (std::sscanf(text.c_str(), "%4d-%2d-%2d%c", &year, &month, &day, &tail) != 3 &&
        std::sscanf(text.c_str(), "%2d.%2d.%4d%c", &day, &month, &year, &tail) != 3) {
        return std::nullopt;
    }
    // Together with the field widths of the patterns this keeps the year at four digits and the
    // month and day at two at most, so the text below has a fixed length.
    if (year < 1900 || month < 1 || month > 12 || day < 1 || day > 31) return std::nullopt;
    char shown[40];
    // The zeros matter: "1.2.2026" becomes "2026-02-01", and such texts sort in the order of their
    // dates.
    std::snprintf(shown, sizeof shown, "%04d-%02d-%02d", year, month, day);
    return std::string(shown);
}

namespace {

ParsedCommandLine Refused(const std::string& error) {
    return {std::nullopt, error};
}

// Help and version need no folder, so these options skip the checks at the end of
// ParseCommandLine.
ParsedCommandLine Only(Mode mode) {
    Options options;
    options.mode = mode;
    return {options, {}};
}

// The options that take a value, and where it goes.
std::optional<std::string> TakeValue(Options& o, const std::string& option,
                                     const std::string& value) {
    if (option == "--html") {
        o.html = value;
    } else if (option == "--xlsx") {
        o.xlsx = value;
    } else if (option == "--marks") {
        // Stored as typed; a bad scale is not noticed at this point.
        o.marks = value;
    } else if (option == "--class") {
        o.onlyClass = value;
    } else if (option == "--class-list") {
        o.classList = value;
    } else if (option == "--key") {
        o.keyFolder = value;
    } else if (option == "--attempt") {
        // An unknown name is an error here rather than a silent return to the default, which is
        // Attempt::Every.
        const auto attempt = AttemptFromName(value);
        if (!attempt) return "после --attempt нужно best, first или last, а не «" + value + "»";
        o.attempt = *attempt;
    } else if (option == "--title") {
        o.filter.title = value;
    } else if (option == "--student") {
        o.filter.student = value;
        // Only the plain text report turns into the answers. After --csv the table stays and just
        // the filter is set; a --csv that comes later replaces Answers, so both orders end in the
        // same output.
        if (o.output == Output::Text) o.output = Output::Answers;
    } else {
        // Whatever has no branch above ends up here and is read as a date. That holds for --since
        // and --until; another entry in Valued needs its own branch before this one.
        const auto date = DateArgument(value);
        if (!date)
            return "после " + option + " нужна дата: 2026-12-15 или 15.12.2026, а не «" + value +
                   "»";
        (option == "--since" ? o.filter.since : o.filter.until) = *date;
    }
    return std::nullopt;
}

}  // namespace

ParsedCommandLine ParseCommandLine(const std::vector<std::string>& args) {
    // Each option that takes a value, with the Russian words that finish the message "после …
    // нужен …" when the value is missing.
    static const std::map<std::string, const char*> Valued{
        {"--html", "имя файла"},
        {"--xlsx", "имя файла"},
        {"--marks", "шкала оценок"},
        {"--title", "текст"},
        {"--student", "текст"},
        {"--since", "дата"},
        {"--until", "дата"},
        {"--class", "класс (имя его папки)"},
        {"--class-list", "файл со списком класса"},
        {"--key", "путь к папке теста"},
        {"--attempt", "выбор прогона: best, first или last"}};
    // The formats that exclude one another; each simply names the output it selects.
    static const std::map<std::string, Output> Tables{{"--csv", Output::Csv},
                                                      {"--csv-questions", Output::QuestionsCsv},
                                                      {"--json", Output::Json}};
    Options options;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        // Help and version win at once: what was parsed before is dropped and what follows is not
        // looked at. An error earlier in the line is still reported first.
        if (arg == "--help" || arg == "-h") return Only(Mode::Help);
        if (arg == "--version") return Only(Mode::Version);
        if (const auto valued = Valued.find(arg); valued != Valued.end()) {
            // Checked before the index moves on, since the value is the next argument.
            if (i + 1 == args.size()) return Refused("после " + arg + " нужен " + valued->second);
            // The step of i consumes the value, so it is not taken for an option or a folder. A
            // value may therefore begin with a dash: "--title --csv" looks for the title "--csv".
            if (auto error = TakeValue(options, arg, args[++i])) return Refused(*error);
        } else if (const auto table = Tables.find(arg); table != Tables.end()) {
            // Answers may be replaced because --student sets it as a side effect; a table format
            // that is already chosen may not.
            if (options.output != Output::Text && options.output != Output::Answers)
                return Refused("--csv, --csv-questions и --json — выберите одно");
            options.output = table->second;
        } else if (arg == "--init") {
            options.mode = Mode::Init;
        } else if (arg == "--force") {
            options.force = true;
        } else if (arg.size() > 1 && arg[0] == '-') {
            // A lone "-" does not get here: the length test lets it through as a folder name.
            return Refused("неизвестный параметр «" + arg + "»");
        } else {
            options.folders.push_back(arg);
        }
    }
    // From here on the options are complete, so "--force --init" and "--init --force" are judged
    // alike.
    if (options.folders.empty()) return Refused("укажите папку результатов");
    if (options.mode == Mode::Init && options.folders.size() > 1)
        return Refused("--init готовит одну папку за раз");
    // Exactly MostClasses folders are still accepted.
    if (options.folders.size() > MostClasses)
        return Refused("больше " + std::to_string(MostClasses) + " папок за раз не прочитать");
    if (options.force && options.mode != Mode::Init)
        return Refused("--force бывает только с --init");
    // An empty date means that side was not given. Plain string comparison is enough for the fixed
    // form, and the same day on both sides passes, leaving a range of one day.
    if (!options.filter.since.empty() && !options.filter.until.empty() &&
        options.filter.since > options.filter.until) {
        return Refused("--since позже, чем --until: не останется ни одного теста");
    }
    return {options, {}};
}

}  // namespace testron::results
