// Names as one student whatever case, ё and spaces they were typed in; the nearest listed
// name for a slip; a class list in every encoding a question file may have; who is absent.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "class_list.h"
#include "name_match.h"
#include "scratch_folder.h"
#include "utf16_file.h"
#include "windows_1251.h"

namespace testron::results {
namespace {

// The pairs fold Cyrillic and Latin case, read ё as е, and take a tab or a run of spaces as one
// space, with spaces at either end dropped.
TEST(NameMatch, CaseYoAndSpacesAside) {
    const std::vector<std::pair<std::string, std::string>> same{
        {"Иванов Пётр", "Иванов Петр"},
        {"иванов  петр ", "Иванов Петр"},
        {"ЁЖИКОВ\tЁЛКИН", "ежиков елкин"},
        {" Smith  John", "smith john"},
    };
    for (const auto& [a, b] : same) EXPECT_TRUE(SameName(a, b)) << a << " / " << b;
    // Folding goes no further: the order of the words counts, a missing letter makes another name,
    // and an empty name does not match a real one.
    const std::vector<std::pair<std::string, std::string>> different{
        {"Петрова", "Петроа"},
        {"Иванов Пётр", "Пётр Иванов"},
        {"Иванова", "Иванов"},
        {"Ким", ""},
    };
    for (const auto& [a, b] : different) EXPECT_FALSE(SameName(a, b)) << a << " / " << b;
}

// A Cyrillic letter takes two bytes in UTF-8, so a bytewise count would give 6 instead of 3 for
// the empty name against "ким".
TEST(NameMatch, DistanceCountsCharactersNotBytes) {
    EXPECT_EQ(NameDistance("петроа", "петрова"), 1);
    EXPECT_EQ(NameDistance("иванов", "иванов"), 0);
    EXPECT_EQ(NameDistance("", "ким"), 3);
    EXPECT_EQ(NameDistance("сидоров", "сидорова"), 1);
    // Two neighbours swapped cost two edits, as there is no cheaper step for a swap.
    EXPECT_EQ(NameDistance("ab", "ba"), 2);
}

// The result is an index into the list. The distance allowed grows with length: two edits pass in
// the eleven characters of "Петров Иавн" but not in the seven of "Ким Юля".
TEST(NameMatch, NearestOnlyWhenItIsASlip) {
    const std::vector<std::string> list{"Петрова Анна", "Петров Иван", "Ким Юна", "Ли"};
    struct Case {
        std::string typed;
        std::optional<std::size_t> nearest;
    };
    const std::vector<Case> cases{
        {"Петроа Анна", 0},         // one letter left out
        {"петрова  ана", 0},        // case and spaces aside, one letter
        {"Петров Иавн", 1},         // two letters swapped: two apart
        {"Ким Юля", std::nullopt},  // two apart of seven: another girl, not a slip
        {"Лю", std::nullopt},       // one apart of two
        {"Сидоров Олег", std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(NearestName(list, c.typed), c.nearest) << c.typed;
}

TEST(ClassList, ReadsEveryEncodingOfAQuestionFile) {
    // Both line endings, an empty line and a line of spaces are mixed in; just the three names may
    // come out, with ё kept as typed.
    const std::string text = "Иванов Пётр\r\n\r\n  \nПетрова Анна\nЁлкин Олег\n";
    const std::vector<std::string> names{"Иванов Пётр", "Петрова Анна", "Ёлкин Олег"};
    const std::u16string utf16 = u"Иванов Пётр\r\n\r\n  \nПетрова Анна\nЁлкин Олег\n";
    const std::vector<std::pair<const char*, std::string>> files{
        {"UTF-8", text},
        {"UTF-8 with its mark", "\xEF\xBB\xBF" + text},
        {"UTF-16 LE", test_support::Utf16(utf16, false)},
        {"UTF-16 BE", test_support::Utf16(utf16, true)},
        {"Windows-1251", test_support::Windows1251(text)},
    };
    test_support::ScratchFolder folder;
    for (const auto& [encoding, bytes] : files) {
        folder.Write("list.txt", bytes);
        const ClassList list = ReadClassList(folder / "list.txt");
        EXPECT_FALSE(list.error) << encoding;
        EXPECT_EQ(list.names, names) << encoding;
    }
}

TEST(ClassList, AFileThatCannotBeReadSaysSo) {
    test_support::ScratchFolder folder;
    const ClassList missing = ReadClassList(folder / "нет.txt");
    // Asserted, since the next line dereferences the error.
    ASSERT_TRUE(missing.error);
    EXPECT_NE(missing.error->find("нет.txt"), std::string::npos);
    EXPECT_TRUE(ReadClassList(folder.Path().string()).error);  // a folder
    // One byte over the limit; the content is otherwise a plain line of letters, so the size alone
    // is at fault.
    folder.Write("big.txt", std::string(MaxClassListBytes + 1, 'a'));
    EXPECT_TRUE(ReadClassList(folder / "big.txt").error);
}

TEST(ClassList, RollShowsTheAbsentAndNamesThatMatchNoOne) {
    const std::vector<std::string> list{"Иванов Пётр", "Петрова Анна", "Ким Юна", "Ли Ван",
                                        "ким юна"};
    // The first and third entries are one student typed twice, and the last matches both spellings
    // of "Ким Юна" in the list, so neither is absent.
    const std::vector<std::string> sat{"иванов петр", "Петроа Анна", "Иванов Пётр", "Сидоров Олег",
                                       "КИМ  ЮНА"};
    const Roll roll = CallRoll(list, sat);
    // A near miss does not count as attendance: "Петрова Анна" stays absent although she is
    // offered as the nearest name below.
    EXPECT_EQ(roll.absent, (std::vector<std::string>{"Петрова Анна", "Ли Ван"}));
    ASSERT_EQ(roll.unlisted.size(), 2U);
    EXPECT_EQ(roll.unlisted[0].name, "Петроа Анна");
    EXPECT_EQ(roll.unlisted[0].nearest, "Петрова Анна");
    EXPECT_EQ(roll.unlisted[1].name, "Сидоров Олег");
    EXPECT_FALSE(roll.unlisted[1].nearest);
}

}  // namespace
}  // namespace testron::results
