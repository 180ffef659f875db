/*
 * Reads a list of names, compares it with the names in the records in both directions, and words
 * the outcome for the terminal. All matching goes through NameKey, while the names reported keep
 * the spelling they were given in.
 */
#include "class_list.h"

#include <unordered_set>

#include "errors.h"
#include "file_bytes.h"
#include "name_match.h"
#include "plain_text.h"

namespace testron::results {

ClassList ReadClassList(const std::string& path) {
    ClassList list;
    std::string bytes;
    try {
        // A failed read is returned as `error` with no names, so the caller has to look at it
        // before taking an empty list for an empty class.
        bytes = ReadWholeFile(path, MaxClassListBytes);
    } catch (const EFOpenError&) {
        list.error = "список класса «" + path + "» не открыть";
        return list;
    } catch (const Exception&) {
        list.error = "список класса «" + path + "» не прочитать: файл больше 1 МБ или не читается";
        return list;
    }
    // The engine's plain-text reading: the same encodings a question file may be saved in.
    for (std::string& line : ParagraphTexts(ReadPlainText(bytes))) {
        // A line whose key is empty could match no student, so it is dropped here.
        if (!NameKey(line).empty()) list.names.push_back(std::move(line));
    }
    return list;
}

Roll CallRoll(const std::vector<std::string>& list, const std::vector<std::string>& sat) {
    std::unordered_set<std::string> listed;
    for (const std::string& name : list) listed.insert(NameKey(name));
    std::unordered_set<std::string> present;
    Roll roll;
    for (const std::string& name : sat) {
        std::string key = NameKey(name);
        // Several runs under one key are looked at once, and the first spelling met is the one
        // reported.
        if (!present.insert(key).second) continue;
        if (listed.count(key) == 0) {
            const auto nearest = NearestName(list, name);
            roll.unlisted.push_back(
                {name, nearest ? std::optional<std::string>(list[*nearest]) : std::nullopt});
        }
    }
    // A name listed twice is reported absent only once.
    std::unordered_set<std::string> told;
    for (const std::string& name : list) {
        std::string key = NameKey(name);
        if (present.count(key) == 0 && told.insert(key).second) roll.absent.push_back(name);
    }
    return roll;
}

std::string RollText(const Roll& roll) {
    std::string text = "\nПо списку класса нет ни одного прогона: ";
    // The count or the words for "none" finish the heading, so this part appears even when nobody
    // is absent.
    text += roll.absent.empty() ? "таких нет" : std::to_string(roll.absent.size());
    text += "\n";
    for (const std::string& name : roll.absent) text += "  " + name + "\n";
    if (!roll.unlisted.empty()) {
        text +=
            "Имена, которых нет в списке класса: " + std::to_string(roll.unlisted.size()) + "\n";
        for (const UnlistedName& unlisted : roll.unlisted) {
            text += "  " + unlisted.name;
            if (unlisted.nearest) text += " — может быть, «" + *unlisted.nearest + "»?";
            text += "\n";
        }
    }
    return text;
}

}  // namespace testron::results
