/*
 * Turns the state of a finished read into one text for the teacher, a note to a line. ReadingNotes
 * goes through the read in a fixed order: folders that failed, records left out, settings
 * warnings, scales that do not count, class lists that failed. Each step adds to the same list
 * only when it has something to say, so a read without trouble joins to an empty string.
 */
#include "reading_notes.h"

#include <QStringList>

#include "folder_settings_edit.h"

namespace testron::teacher {

namespace {

QString Q(const std::string& text) {
    return QString::fromStdString(text);
}

QString ScaleShown(const std::optional<results::GradeScale>& scale) {
    return scale ? Q(results::ScaleText(*scale)) : QStringLiteral("без оценок");
}

// Several classes are graded by the first folder's scale: a scale another folder keeps, and
// that differs, is said not to count.
QStringList ScaleNotes(const ClassesRead& read) {
    QStringList notes;
    const QString used = ScaleShown(read.Scale());
    // Entry 0 is the folder whose scale is used, so the comparison starts at 1; settings[i] and
    // folders[i] must describe the same folder.
    for (std::size_t i = 1; i < read.settings.size(); ++i) {
        // A folder that keeps no scale of its own gets no note. Scales are compared by their shown
        // text, so two that print alike count as one.
        if (!read.settings[i].marks || ScaleShown(read.settings[i].marks) == used) continue;
        // One arg call fills all four places in a single pass, so a folder name that holds "%2"
        // stays as it is.
        notes << QStringLiteral(
                     "Оценки всех классов ставятся по шкале первой папки, «%1» (%2); шкала %3 "
                     "из «%4» не действует.")
                     .arg(Q(read.folders.front()), used, ScaleShown(read.settings[i].marks),
                          Q(read.folders[i]));
    }
    return notes;
}

}  // namespace

QString ReadingNotes(const ClassesRead& read) {
    QStringList notes;
    const results::ClassResults& r = read.results;
    // With one folder the notes can name it; with several the wording is plural and the error text
    // alone has to tell which.
    const bool one = read.folders.size() == 1;
    if (r.folderError) {
        notes << (one ? QStringLiteral("Папку «%1» не прочитать: %2. Проверьте, что папка есть, "
                                       "открыта вам для чтения, а сетевая папка подключена.")
                            .arg(Q(read.folders.front()), Q(*r.folderError))
                      : QStringLiteral("Не все папки прочитать: %1. Проверьте, что папки есть, "
                                       "открыты вам для чтения, а сетевые папки подключены.")
                            .arg(Q(*r.folderError)));
    }
    if (!r.untrusted.empty()) {
        const QString where = one ? QStringLiteral("В папке «%1»").arg(Q(read.folders.front()))
                                  : QStringLiteral("В папках");
        // The count covers every record left out, but only the first is named with its reason,
        // which keeps the note to one line however many there are.
        notes << QStringLiteral(
                     "%1 записей, которым нельзя доверять: %2 (первая — «%3»: %4). В таблицу "
                     "они не вошли; testron-results покажет каждую.")
                     .arg(where)
                     .arg(r.untrusted.size())
                     .arg(Q(r.untrusted.front().file), Q(r.untrusted.front().reason));
    }
    for (const results::FolderSettings& settings : read.settings) {
        for (const std::string& warning : settings.warnings) notes << Q(warning);
    }
    notes << ScaleNotes(read);
    for (const results::ClassRoll& roll : read.rolls) {
        if (roll.error)
            notes << QStringLiteral("Список класса «%1» не действует: %2.")
                         .arg(Q(roll.list), Q(*roll.error));
    }
    return notes.join(QLatin1Char('\n'));
}

}  // namespace testron::teacher
