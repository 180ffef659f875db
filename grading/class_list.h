#pragma once
// The class list: the students who should have sat a test, one name a line, in any encoding
// a question file may be saved in (UTF-8, UTF-16 with its mark, Windows-1251). Held against
// the names in the records, it shows who has no run and which names match no one.

#include <optional>
#include <string>
#include <vector>

namespace testron::results {

struct ClassList {
    std::vector<std::string> names;    // as the file writes them, blank lines left out
    std::optional<std::string> error;  // the file cannot be read: why, in Russian
};

// A class list is a page of names, never more than this.
inline constexpr std::size_t MaxClassListBytes = std::size_t{1} << 20;

ClassList ReadClassList(const std::string& path);

// A name in the records that matches no one on the list.
struct UnlistedName {
    std::string name;
    std::optional<std::string> nearest;  // the list's name it is a slip for, when it is close
};

struct Roll {
    std::vector<std::string> absent;     // on the list, with no run; in the list's order
    std::vector<UnlistedName> unlisted;  // in the order of `sat`
};

// `sat`: the names of the runs, each once or more.
Roll CallRoll(const std::vector<std::string>& list, const std::vector<std::string>& sat);

// The roll for the terminal: who has no run, and the names that match no one on the list.
std::string RollText(const Roll& roll);

}  // namespace testron::results
