/*
 * Writes a finished FolderReport out as Russian text for a terminal. The Append functions add
 * their sections to one string, and TextReport calls them in reading order: title, question files,
 * settings, students' access, then the summary. The warnings arrive ready-made; only the tick is
 * worked out here, by comparing an answer with the right one. A file that could not be read or is
 * of another format gets its heading and an explanation in place of its contents.
 */
#include "text_report.h"

#include <string_view>

#include "question_file.h"
#include "shown_text.h"

namespace testron::check {

namespace {

std::string Num(int n) {
    return std::to_string(n);
}

std::string Quoted(std::string_view text) {
    return "“" + std::string(text) + "”";
}

// A text as the window draws it, and as the file holds it when "&"s make the two differ.
std::string QuotedAsShown(std::string_view raw) {
    // “R&&D” is printed as “R&D” (в файле “R&&D”): the stored form matters because comparisons use
    // it.
    const std::string shown = ShownWithMnemonics(raw);
    if (shown == raw) return Quoted(raw);
    return Quoted(shown) + " (в файле " + Quoted(raw) + ")";
}

// Line numbers right-aligned in a narrow column, so the texts line up.
std::string LineColumn(int line) {
    std::string number = Num(line);
    return std::string(number.size() < 4 ? 4 - number.size() : 0, ' ') + number + "  ";
}

std::string FormatName(const FileReport& file) {
    if (file.format == DocumentFormat::Rtf) return "RTF";
    // The encoding may be absent, and dereferencing an empty optional is undefined.
    if (!file.encoding) return "обычный текст";
    return "обычный текст в кодировке " + EncodingName(*file.encoding);
}

// The program's own message stays as its error box shows it, in its own language.
std::string Heading(const FileReport& file) {
    // The order matters: an error leaves nothing else to describe, and a foreign document must be
    // named before it passes for plain text.
    if (file.error) {
        return file.name + " — не читается. Программа покажет сообщение " +
               Quoted(file.errorShown) + ": " + FailureExplanation(file.failure) + ".\n";
    }
    if (file.document != ForeignDocument::None) {
        return file.name + " — " + NotRtfAdvice(file.document, false) + ".\n" +
               "  Программа прочтёт его как обычный текст, и вместо текста покажет " +
               ShownInstead(file.document) + ".\n";
    }
    return file.name + " — " + FormatName(file) + ", строк: " + Num(file.lines) + "\n";
}

void AppendWarnings(const FileReport& file, std::string& out) {
    for (const Warning& warning : file.warnings) {
        out += "  ! строка " + Num(warning.line) + ": " + warning.message + "\n";
    }
}

void AppendQuestion(const Question& q, int index, std::string& out) {
    const int first = index * LinesPerQuestion + 1;
    out += "  Вопрос " + Num(index + 1) + "\n";
    // The wording is quoted as stored; the answers below go through QuotedAsShown, since their
    // buttons treat “&” as a mark.
    out += LineColumn(first) + "вопрос      " + Quoted(q.Text) + "\n";
    for (int k = 0; k < AnswersPerQuestion; ++k) {
        out += LineColumn(first + 1 + k) + "ответ " + Num(k + 1) + "     " +
               QuotedAsShown(q.Answers[k]);
        // Exact equality, as in CheckRightAnswer: several answers can be ticked, or none.
        if (q.Answers[k] == q.RightAnswer) out += "  ✓";
        out += "\n";
    }
    out += LineColumn(first + 6) + "правильный  " + Quoted(q.RightAnswer) + "\n";
}

void AppendTitle(const TitleReport& title, std::string& out) {
    out += Heading(title);
    // The heading says what a file of another format is; its bytes say nothing more.
    if (title.document != ForeignDocument::None) return;
    if (title.error) {
        out += "  Программа покажет это сообщение, и на заставке не будет заголовка.\n";
    } else {
        out += "  Заголовок на заставке: " + QuotedAsShown(title.title) + "\n";
    }
    AppendWarnings(title, out);
}

void AppendQuestionFile(const QuestionFileReport& file, std::string& out) {
    out += "\n" + Heading(file);
    if (file.error) {
        out += "  Если программа выберет этот файл, она покажет это сообщение и закроется.\n";
        return;
    }
    if (file.document != ForeignDocument::None) return;
    for (std::size_t i = 0; i < file.questions.size(); ++i) {
        AppendQuestion(file.questions[i], static_cast<int>(i), out);
    }
    AppendWarnings(file, out);
}

void AppendSettings(const SettingsReading& settings, std::string& out) {
    if (!settings.present) return;
    out += std::string("\n") + SettingsFileName + " — ";
    if (settings.settings.KeepsRecords()) {
        out += "результаты сохраняются в папку «" + settings.settings.folder + "»";
    } else {
        out += "результаты не сохраняются (нет ключа folder в разделе [results])";
    }
    out += settings.settings.askName ? ", имя ученика спрашивается\n"
                                     : ", имя ученика не спрашивается\n";
    for (const SettingsNote& note : settings.notes) {
        if (note.line == 0) {
            out += "  ! " + note.message + ".\n";
        } else {
            out += "  ! строка " + Num(note.line) + ": " + note.message +
                   ". Программа эту строку пропустит.\n";
        }
    }
}

// Shared by warnings and notes, which the caller tells apart by the sign.
void AppendLabList(const std::vector<LabWarning>& list, const char* sign, std::string& out) {
    for (const LabWarning& warning : list) {
        out += std::string("  ") + sign + " " + warning.message + "\n";
        // On a line of its own, to be copied whole.
        if (!warning.command.empty()) out += "      " + warning.command + "\n";
    }
}

void AppendLab(const LabReport& lab, std::string& out) {
    out += "\nДоступ учеников (проверено от имени учётной записи " + lab.account + "; ученики — " +
           (lab.studentsGroup.empty() ? std::string("другие учётные записи")
                                      : "группа " + lab.studentsGroup) +
           ")";
    // The line closes with “замечаний нет” only when there is nothing to list; a results folder
    // alone is enough to open the list.
    const bool quiet = lab.warnings.empty() && lab.notes.empty() && lab.resultsFolder.empty();
    out += quiet ? ": замечаний нет.\n" : ":\n";
    if (!lab.resultsFolder.empty()) {
        out += "  Папка результатов: " + lab.resultsFolder;
        if (!lab.resultsWriters.empty())
            out += " (записывать в неё могут: " + lab.resultsWriters + ")";
        out += "\n";
    }
    AppendLabList(lab.warnings, "!", out);
    // Notes come last, under their own introduction, and WarningCount leaves them out.
    if (lab.notes.empty()) return;
    out +=
        "  Примечание: здесь нет testron.conf, и папка проверена как папка автора, а не "
        "класса. Для работы в классе учтите:\n";
    AppendLabList(lab.notes, "·", out);
    out += "  (Чтобы считать это замечаниями, запустите проверку с --lab.)\n";
}

std::string Summary(const FolderReport& report) {
    // The title file is always counted, testron.conf only when present: five question files with
    // it make 5 + 1 + 1 = 7.
    const int files = static_cast<int>(report.files.size()) + 1 + (report.settings.present ? 1 : 0);
    const int errors = ErrorCount(report);
    const int warnings = WarningCount(report);
    if (errors == 0 && warnings == 0) {
        return "Итого: файлов: " + Num(files) + ", все читаются без замечаний.\n";
    }
    return "Итого: файлов: " + Num(files) + ", не читаются: " + Num(errors) +
           ", замечаний: " + Num(warnings) + ".\n";
}

}  // namespace

std::string TextReport(const FolderReport& report) {
    std::string out = "Папка: " + report.dir + "\n";
    out += "Строки считаются с 1, как их покажет окно теста; ✓ отмечает правильный ответ.\n\n";
    AppendTitle(report.title, out);
    for (const QuestionFileReport& file : report.files) AppendQuestionFile(file, out);
    AppendSettings(report.settings, out);
    AppendLab(report.lab, out);
    out += "\n" + Summary(report);
    return out;
}

}  // namespace testron::check
