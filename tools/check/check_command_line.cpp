/*
 * Turns the arguments of testron-check into Options or a single error message in Russian, and
 * supplies the help and version texts. ParseCommandLine first looks for a request for help or the
 * version, which settles the result at once. Otherwise a Parser walks the arguments from left to
 * right, with one index shared by the walk and by the options that take a value. Which options
 * were given is noted on the way and judged as a whole after the last argument. The first mistake
 * ends the walk, and its message is returned in place of the options.
 */
#include "check_command_line.h"

#include <cstddef>

#include "program_version.h"

namespace testron::check {

namespace {

// The state of one walk, made for one command line and used through Run(). A method that meets a
// mistake leaves its message in `error` and returns false, which is passed up to Run(); `options`
// counts only when Run() returns true.
struct Parser {
    explicit Parser(const std::vector<std::string>& arguments) : args(arguments) {}

    // A reference, so the vector must outlive the parser.
    const std::vector<std::string>& args;
    // The first argument not yet taken. Run() steps past an argument before handling it, so an
    // option's value is already the one at `next`.
    std::size_t next = 0;
    Options options;
    // These flags tell what was given from what is a default: `options.box` is the test window
    // from the start, so `--box test` would leave no trace in `options`, and `.` as a folder would
    // look like none.
    bool dirGiven = false;
    bool linesGiven = false;
    bool boxGiven = false;
    bool studentsGiven = false;
    bool onlyOperands = false;  // after "--"
    std::string error;

    // Returns false so that a caller can set the message and stop in one statement, `return
    // Fail(...)`.
    bool Fail(std::string message) {
        error = std::move(message);
        return false;
    }

    // The argument an option takes; none when the command line ends first.
    std::optional<std::string> Value() {
        // The next argument is taken whatever it looks like: in `--lines --json` the file is named
        // "--json" and JSON output stays off.
        if (next >= args.size()) return std::nullopt;
        return args[next++];
    }

    bool Operand(const std::string& arg) {
        // A second folder is refused rather than replacing the first, so `a b` checks neither.
        if (dirGiven) return Fail("лишний аргумент «" + arg + "»: папка уже указана");
        options.dir = arg;
        dirGiven = true;
        return true;
    }

    // Names are compared whole, so `--lines=ini` is an unknown option: a value has to be an
    // argument of its own.
    bool Option(const std::string& arg) {
        if (arg == "--json") {
            options.json = true;
        } else if (arg == "--lines") {
            const std::optional<std::string> file = Value();
            if (!file) return Fail("после --lines нужно имя файла");
            // Tested after the value is taken, so a repeated --lines that ends the command line is
            // reported as lacking its file name, not as given twice.
            if (linesGiven) return Fail("--lines указан дважды");
            options.linesFile = *file;
            linesGiven = true;
        } else if (arg == "--box") {
            const std::optional<std::string> box = Value();
            if (!box) return Fail("после --box нужно title или test");
            if (*box == "title") {
                options.box = Box::Title;
            } else if (*box == "test") {
                options.box = Box::TestWindow;
            } else {
                return Fail("неизвестное поле «" + *box + "»: --box принимает title или test");
            }
            // Unlike --lines and --students, a repeated --box is accepted and the last value
            // holds.
            boxGiven = true;
        } else if (arg == "--lab") {
            options.lab = true;
        } else if (arg == "--students") {
            const std::optional<std::string> group = Value();
            // An empty name is refused because an empty `options.students` already means that no
            // group was named.
            if (!group || group->empty()) return Fail("после --students нужно имя группы учеников");
            if (studentsGiven) return Fail("--students указан дважды");
            options.students = *group;
            studentsGiven = true;
        } else {
            return Fail("неизвестный параметр «" + arg + "»");
        }
        return true;
    }

    bool Argument(const std::string& arg) {
        // A lone "-" and an empty argument are shorter than two characters and count as folder
        // names, not options.
        if (onlyOperands || arg.size() < 2 || arg[0] != '-') return Operand(arg);
        if (arg == "--") {
            // From here on a leading dash means nothing: `-- -lab` checks the folder "-lab", and a
            // second "--" is itself taken as a folder name.
            onlyOperands = true;
            return true;
        }
        return Option(arg);
    }

    // Rules between options are tested after the whole walk, so their order does not matter:
    // `--box title --lines ini` is as good as `--lines ini --box title`. When several rules are
    // broken, the first one tested gives the message.
    bool Combination() {
        if (boxGiven && !linesGiven) return Fail("--box действует только вместе с --lines");
        if (linesGiven && options.json) return Fail("--lines и --json нельзя сочетать");
        if (linesGiven && dirGiven) return Fail("с --lines папка не указывается");
        if (linesGiven && (options.lab || studentsGiven)) {
            return Fail("--lab и --students относятся к проверке папки, не к --lines");
        }
        // The mode is still Report unless --lines was given; Help and Version do not come from the
        // parser at all.
        if (linesGiven) options.mode = Mode::Lines;
        return true;
    }

    bool Run() {
        while (next < args.size()) {
            // The index moves on before Argument() runs. Otherwise Value() would hand an option
            // its own name: for `--lines ini` the walk has `next` at 1, Value() returns "ini" and
            // leaves `next` at 2.
            if (!Argument(args[next++])) return false;
        }
        return Combination();
    }
};

// --help and --version win over anything else before "--", --help first.
std::optional<Mode> AsksForInformation(const std::vector<std::string>& args) {
    // Noted rather than returned at once, so that a later --help still wins: `--version --help`
    // gives the help.
    bool version = false;
    // The scan does not know which arguments are values of options, so `--lines --help` shows the
    // help instead of looking for a file "--help".
    for (const std::string& arg : args) {
        if (arg == "--") break;
        if (arg == "--help" || arg == "-h") return Mode::Help;
        if (arg == "--version") version = true;
    }
    if (version) return Mode::Version;
    return std::nullopt;
}

}  // namespace

// The result holds either options or an error, not both. Because the information scan comes first,
// `--help` is answered even beside an unknown option or a forbidden combination.
ParsedCommandLine ParseCommandLine(const std::vector<std::string>& args) {
    if (const std::optional<Mode> information = AsksForInformation(args)) {
        Options options;
        options.mode = *information;
        return {options, {}};
    }
    Parser parser(args);
    // What the parser had gathered before the mistake is dropped, so a caller cannot act on half a
    // command line.
    if (!parser.Run()) return {std::nullopt, parser.error};
    return {parser.options, {}};
}

// The text is a raw string, given out exactly as typed, line breaks and indents included; a
// closing parenthesis followed directly by a double quote would end it early. It repeats facts set
// elsewhere, which must change together with it: the options Parser accepts, the default of --box,
// the 5 seconds of StandardWait, and exit statuses 0 and 1.
std::string HelpText() {
    return R"(Использование:
  testron-check [ПАПКА]            проверить ini, 1.rtf … 5.rtf и testron.conf в папке
                                   (по умолчанию — текущей)
  testron-check --json [ПАПКА]     то же в JSON, для программ
  testron-check --lab [ПАПКА]      проверить папку как папку теста для класса, даже без
                                   testron.conf
  testron-check --students ГРУППА [ПАПКА]
                                   считать учениками членов группы ГРУППА (имя или номер);
                                   без этого параметра — группы students, если она есть
  testron-check --lines ФАЙЛ [--box title|test]
                                   вывести каждую строку ФАЙЛА так, как её держит поле окна
                                   теста (test, по умолчанию) или заставки (title)
  testron-check --help             эта справка
  testron-check --version          версия программы

testron-check читает файлы тем же способом, что и Тестрон, — тем же шрифтом, при той же
ширине полей — и показывает вопрос за вопросом, что увидит ученик, и что в файлах не так.
Файлы теста только читаются. Номера строк считаются с 1, в тексте и в JSON ("line").

Запущенная учителем на компьютере класса, проверка смотрит и то, что встретят ученики:
могут ли они войти в папку теста и прочитать её файлы; есть ли папка результатов из
testron.conf, помечена ли она (testron-results --init ПАПКА), можно ли в неё записать
(проверка пишет и сразу удаляет маленький скрытый файл), могут ли ученики писать в неё,
не видят ли они списка записей, не могут ли удалить, прочитать или изменить чужие записи
(и уже лежащие там, и новые, с правами, которые дадут им права и ACL по умолчанию папки).
Права учеников выводятся, как их решает система, из владельца, группы, прав и всех
записей ACL (с маской): для ученика — члена группы учеников, не владельца файлов, и
отдельно для каждого ученика, которого запись ACL называет поимённо. Отчёт называет
группу, которую считает группой учеников; если её нет, ученики — просто «остальные»
учётные записи.

Папка результатов проверяется в отдельном процессе: если за 5 секунд она не ответила
(сетевой диск подключён, а сервер недоступен), это замечание results-folder-not-responding,
и проверка завершается, не дожидаясь диска.

Без testron.conf и без --lab папка считается папкой автора (например, в домашней папке,
куда другим вход закрыт): то, что помешает ученикам, выводится как примечание и на код
выхода не влияет. С testron.conf или с --lab это замечания.

Ответы и заголовок показаны так, как их рисует окно: «&&» — как «&», а одиночный «&»
не виден и подчёркивает следующую букву (здесь — знаком U+0332 после неё); если текст
в файле другой, он приведён в скобках. В JSON тексты даны как в файле. Поле "dir" — имя
папки; если в нём есть байты, не составляющие UTF-8, они в "dir" заменены на U+FFFD,
а точное имя дано в "dir_bytes" шестнадцатеричными цифрами, по две на байт.

Код выхода: 0 — все файлы читаются без замечаний, 1 — есть ошибка или замечание,
2 — неверная командная строка (и группа из --students, которой нет) или вывод не удалось
записать целиком.

Виды замечаний ("kind" в JSON):
  empty-question                пустая формулировка вопроса
  empty-answer                  пустой ответ
  empty-right-answer            пустая строка правильного ответа
  duplicate-answers             два одинаковых ответа
  right-answer-no-match         правильный ответ не совпадает ни с одним ответом
  right-answer-spaces           совпал бы, если убрать пробелы по краям строк
  right-answer-case             совпал бы, если не различать заглавные и строчные буквы
  right-answer-spaces-and-case  совпал бы только при обоих послаблениях
  right-answer-several          правильный ответ совпадает с несколькими ответами
  wrapped-paragraph             абзац занял несколько строк окна и сдвинул следующие вопросы
  extra-line                    лишняя (например, пустая) строка сдвинула следующие вопросы
  missing-line                  в вопросе не хватает строки, следующие вопросы сдвинуты вверх
  too-few-lines                 в файле меньше 42 строк
  unread-content                текст после строки 42, который никогда не читается
  empty-title                   пустая первая строка ini
  title-wrapped                 первый абзац ini не умещается в строку заставки
  title-too-wide                заголовок шире надписи на заставке
  settings                      строка testron.conf, которую программа не понимает и пропускает
  not-rtf                       файл — документ другого формата (.docx, .odt, .doc, PDF, HTML)
  rtf-after-mark                RTF с меткой порядка байтов (BOM) впереди: программа его
                                не узнает и покажет разметку
Доступ учеников и папка результатов ("lab" в JSON):
  students-cannot-read          другие учётные записи не войдут в папку теста или не прочтут файл
  results-folder-tilde          папка результатов начинается с «~», а «~» не раскрывается
  results-folder-missing        папки результатов нет (или нет и её родителя)
  results-folder-not-folder     на месте папки результатов файл или устройство
  results-folder-unmarked       в папке результатов нет метки .testron-results
  results-folder-not-writable   в папку результатов не удаётся записать
  results-folder-not-responding папка результатов не ответила за 5 секунд
  results-folder-not-readable   проверяющий (учитель) не может прочитать список записей
  students-cannot-write         ученики не смогут писать в папку результатов
  records-open                  ученики могут видеть, читать, менять или удалять чужие
                                записи (и новые записи будут им открыты)
Когда строки сдвинуты, замечания о сдвинутых вопросах — лишь следствие сдвига
и не выводятся: виден только сдвиг.

Файл, который программа не сможет открыть или прочесть, — это ошибка ("error" в JSON)
с тем же сообщением, что покажет программа, и объяснением по-русски.

Обычный текст может быть в кодировке UTF-8 или Windows-1251 (как и UTF-16 с меткой
порядка байтов); отчёт называет кодировку каждого такого файла ("encoding" в JSON).
)";
}

std::string VersionText() {
    // Starting from a std::string makes each + join text; the line break is part of the result.
    return std::string("testron-check (Тестрон) ") + ProgramVersion + "\n";
}

}  // namespace testron::check
