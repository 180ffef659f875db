// Several classes in one call, one run a student for grades, a class list, and a key fixed
// since the lesson: on the model, and through testron-results as a teacher runs it.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "attempts.h"
#include "class_roll.h"
#include "command_run.h"
#include "key_fixture.h"
#include "record_folder.h"
#include "record_json.h"
#include "regrade.h"
#include "scratch_folder.h"
#include "text_width.h"

namespace testron::results {
namespace {

// Pads a one-digit minute with a zero so that the stamps keep one width: At(1) gives
// 2026-12-15T10:01:00+03:00 and At(20) gives 2026-12-15T10:20:00+03:00. The argument has to stay
// within 0 to 59, since nothing here carries over into the hour.
std::string At(int minute) {
    return "2026-12-15T10:" + std::string(minute < 10 ? "0" : "") + std::to_string(minute) +
           ":00+03:00";
}

// Three classes of one test (its first question's key was «б 1» in the lesson, «а 1» now).
struct Classes {
    // The folders are made inside this scratch folder, so it must outlive any run of the tool on
    // them. Each test builds its own Classes and may add files without disturbing another test.
    test_support::ScratchFolder root;
    // Full paths in the order 9А, 9Б, 9В. The index here is the group number that Keep and Write
    // take, and the one the tests expect in a run's group.
    std::vector<std::string> folders;

    Classes() {
        for (const char* name : {"9А", "9Б", "9В"}) {
            std::filesystem::create_directory(root.Path() / name);
            folders.push_back(root / name);
        }
        // The first string is the key in force at the lesson and the second is the student's
        // answers, compared letter by letter. Here only the first of six differs, so this run
        // scores 5. The others score 6 and 2 in 9А, 5 and 5 in 9Б, and 2 in 9В; later tests count
        // on these numbers.
        Keep(0, "a.json", RunOf("Сила", U"бааааа", U"аааааа", "Иванов Пётр", At(1)));
        Keep(0, "b.json", RunOf("Сила", U"бааааа", U"бааааа", "иванов  петр", At(20)));
        Keep(0, "c.json", RunOf("Сила", U"бааааа", U"ббббба", "Петроа Анна", At(2)));
        Keep(1, "a.json", RunOf("Сила", U"бааааа", U"аааааа", "Иванов Пётр", At(3)));
        Keep(1, "b.json", RunOf("Сила", U"аааааа", U"аааааб", "Ким Юна", At(4)));  // fixed
        Keep(2, "a.json", RunOf("Сила", U"бааааа", U"ба....", "Ли Ван", At(5)));
        // Copied byte for byte, so it has to follow the Keep that writes a.json. It stands for the
        // same run found twice in one folder, which must not add a seventh run.
        std::filesystem::copy_file(root / "9В/a.json", root / "9В/b.json");
        // Not valid JSON, so 9В always brings one file that cannot be read. Any run of the tool
        // that includes this folder therefore has something to complain of.
        Write(2, "bad.json", "{");
    }

    void Keep(int group, const std::string& name, const ResultRecord& run) const {
        Write(group, name, records::RecordToJson(run));
    }
    // Turns the group number back into the folder's own name, because the scratch folder takes
    // paths relative to its root: group 2 and bad.json become 9В/bad.json. Both writers are const
    // so that tests can keep a const Classes and still add files.
    void Write(int group, const std::string& name, const std::string& bytes) const {
        root.Write(std::filesystem::path(folders[group]).filename().string() + "/" + name, bytes);
    }
};

TEST(Classes, EachFolderIsAClassAndATestIsOneAcrossThem) {
    const Classes c;
    const ClassResults results = ReadResultsFolders(c.folders);
    EXPECT_EQ(results.classes, (std::vector<std::string>{"9А", "9Б", "9В"}));
    ASSERT_EQ(results.runs.size(), 6U);  // 9В's copy counted once
    std::vector<int> perClass(3);
    // The group is used as an index into three counters, so it must follow the order in which the
    // folders were passed.
    for (const testron::results::Run& run : results.runs) ++perClass[run.group];
    EXPECT_EQ(perClass, (std::vector<int>{3, 2, 1}));
    ASSERT_EQ(results.tests.size(), 1U);
    // Two versions of the file until the key is re-read; every class's runs in its items.
    ASSERT_EQ(results.tests[0].sheets.size(), 2U);
    // Five runs carry the key «б» for the first question and one, Ким Юна's, carries «а». The sum
    // is checked, not which sheet comes first.
    EXPECT_EQ(results.tests[0].sheets[0].items[0].asked + results.tests[0].sheets[1].items[0].asked,
              6);
    ASSERT_EQ(results.untrusted.size(), 1U);
    EXPECT_EQ(results.untrusted[0].file, "9В/bad.json");
    ASSERT_EQ(results.copies.size(), 1U);
    EXPECT_EQ(results.copies[0].file, "9В/b.json");
    // A path that ends in a slash has an empty last component, so the class name has to be taken
    // from the part before it.
    EXPECT_EQ(ClassNameOf(c.folders[1] + "/"), "9Б");
}

TEST(Classes, AttemptsPickOneRunAStudentWithinAClass) {
    const Classes c;
    const ClassResults results = ReadResultsFolders(c.folders);
    const std::vector<std::uint32_t>& all = results.tests[0].runs;
    // Turns the picked run indices into lines of class, name and right answers. The lines are then
    // sorted, so the tests check which runs were picked and not their order.
    const auto picked = [&](Attempt attempt) {
        std::vector<std::string> shown;
        for (const std::uint32_t i : CountedRuns(results, all, attempt)) {
            const testron::results::Run& run = results.runs[i];
            shown.push_back(std::string(results.ClassOf(run)) + " " +
                            std::string(results.Text(run.student)) + " " +
                            std::to_string(run.rightCount));
        }
        std::sort(shown.begin(), shown.end());
        return shown;
    };
    // «Иванов Пётр» and «иванов  петр» are one student in 9А, another one in 9Б.
    EXPECT_EQ(picked(Attempt::Every).size(), 6U);
    // In 9А the run of 10:01 with 5 right stands for Иванов, and the one of 10:20 is dropped. The
    // run in 9Б stays, as students are told apart by class as well as by name.
    EXPECT_EQ(picked(Attempt::First),
              (std::vector<std::string>{"9А Иванов Пётр 5", "9А Петроа Анна 2", "9Б Иванов Пётр 5",
                                        "9Б Ким Юна 5", "9В Ли Ван 2"}));
    // Strings sort by their UTF-8 bytes, where the capital П comes before the small и. That is why
    // Петроа stands ahead of «иванов  петр» here, though Иванов stood ahead of her above.
    EXPECT_EQ(picked(Attempt::Last),
              (std::vector<std::string>{"9А Петроа Анна 2", "9А иванов  петр 6", "9Б Иванов Пётр 5",
                                        "9Б Ким Юна 5", "9В Ли Ван 2"}));
    // The two agree on this data because the only student with two runs did better in the later
    // one, 6 against 5.
    EXPECT_EQ(picked(Attempt::Best), picked(Attempt::Last));
    EXPECT_EQ(AttemptFromName("best"), Attempt::Best);
    // The names are the English words of the command line; an unknown one gives no value instead
    // of falling back to some default.
    EXPECT_EQ(AttemptFromName("лучший"), std::nullopt);
}

TEST(Classes, AFixedKeyRegradesOldRunsAndMergesTheVersions) {
    const Classes c;
    test_support::ScratchFolder test;
    // The question file now on disk has «а» as the first right answer, where most of the runs were
    // graded with «б».
    test.Write("1.rtf", QuestionFile("Сила", U"аааааа"));
    FixedWidthMeasurer measurer{6.0};
    TextLines reader{761, FontSpec{}, measurer};
    const KeyFolder key = ReadKeyFolder(test.Path().string(), reader);
    // With a key passed in, runs are graded anew from their stored answers. Without it, as in the
    // tests above, they keep the score of their own key.
    const ClassResults results = ReadResultsFolders(c.folders, {}, &key);
    ASSERT_EQ(results.tests.size(), 1U);
    // The two sheets differed only in the first question's key. Graded by one key they become a
    // single sheet.
    ASSERT_EQ(results.tests[0].sheets.size(), 1U);
    EXPECT_EQ(results.tests[0].sheets[0].label, "1.rtf");
    // This counts the runs graded again, changed or not, while the next number counts only those
    // whose score moved.
    EXPECT_EQ(results.regraded, 6);
    EXPECT_EQ(results.rescored, 5);  // all but Ким Юна's, graded by the fixed key already
    std::vector<int> rights;
    for (const std::uint32_t i : results.tests[0].runs)
        rights.push_back(results.runs[i].rightCount);
    std::sort(rights.begin(), rights.end());
    // Under «аааааа» both runs with all «а» rise from 5 to 6, «бааааа» falls from 6 to 5, «ббббба»
    // and «ба....» fall from 2 to 1, and Ким Юна keeps her 5.
    EXPECT_EQ(rights, (std::vector<int>{1, 1, 5, 5, 6, 6}));
    // The three who answered «а» to the first question: Иванов's first run in 9А, Иванов in 9Б and
    // Ким Юна.
    EXPECT_EQ(results.tests[0].sheets[0].items[0].right, 3);
}

using ToolRun = test_support::CommandRun;

// Standard error is folded into standard output, so a test can look for warnings and report text
// in one string. The arguments are split by a shell: a path with a space would need quotes.
ToolRun RunTool(const std::string& arguments) {
    return test_support::RunCommand(std::string(TESTRON_RESULTS) + " " + arguments + " 2>&1");
}

bool Says(const ToolRun& run, const std::string& text) {
    return run.out.find(text) != std::string::npos;
}

// One class's roll: a list the teacher chose counts however its file may be changed, one
// the folder's settings name only when no one else may change it.
TEST(Classes, AClassRollCountsTheListsATeacherOwns) {
    const Classes c;
    const ClassResults results = ReadResultsFolders(c.folders);
    c.root.Write("9Б.txt", "Ким Юна\nГромов Павел\n");
    ::chmod((c.root / "9Б.txt").c_str(), 0666);
    // The flag beside the path says whether the folder's settings named the list. It is false
    // here, so the list counts although the file's mode lets others write to it.
    const ClassRoll chosen = RollOfClass(results, 1, {c.root / "9Б.txt", false}, c.folders[1]);
    ASSERT_TRUE(chosen.roll.has_value());
    EXPECT_EQ(chosen.roll->absent, std::vector<std::string>{"Громов Павел"});
    ASSERT_EQ(chosen.roll->unlisted.size(), 1U);
    EXPECT_EQ(chosen.roll->unlisted[0].name, "Иванов Пётр");  // 9А's runs are not 9Б's
    // The same file with the same mode, now as if named by the settings: it yields an error and no
    // roll.
    const ClassRoll named = RollOfClass(results, 1, {c.root / "9Б.txt", true}, c.folders[1]);
    EXPECT_FALSE(named.roll.has_value());
    ASSERT_TRUE(named.error.has_value());
    const ClassRoll missing = RollOfClass(results, 0, {c.root / "нет.txt", false}, c.folders[0]);
    EXPECT_TRUE(missing.error.has_value());
    // Rolls that could not be read are passed over, so joining two failures with one good roll
    // gives the good one's absentees. With no good roll at all there is no result, rather than an
    // empty roll that would read as nobody absent.
    const std::optional<Roll> joined = JoinedRolls({missing, named, chosen});
    ASSERT_TRUE(joined.has_value());
    EXPECT_EQ(joined->absent, chosen.roll->absent);
    EXPECT_FALSE(JoinedRolls({missing, named}).has_value());
}

TEST(ClassesCommand, AClassListShowsWhoHasNoRun) {
    const Classes c;
    c.root.Write("list.txt", "Иванов Петр\nПетрова Анна\nКим Юна\nЛи Ван\nСидоров Олег\n");
    // The division operator binds tighter than plus, so the path is joined first and the pieces of
    // the command line are added around it.
    const ToolRun run = RunTool("--class-list " + c.root / "list.txt" + " " + c.folders[0] + " " +
                                c.folders[1] + " " + c.folders[2]);
    EXPECT_EQ(run.status, 1) << run.out;  // 9В/bad.json
    EXPECT_TRUE(Says(run, "нет ни одного прогона: 2\n  Петрова Анна\n  Сидоров Олег\n")) << run.out;
    EXPECT_TRUE(Says(run, "  Петроа Анна — может быть, «Петрова Анна»?")) << run.out;
    // The list spells him «Петр» and the run «Пётр». The two must match, or he would be printed
    // among the names that are not on the list.
    EXPECT_FALSE(Says(run, "  Иванов Пётр\n")) << run.out;
    const std::string folders = c.folders[0] + " " + c.folders[1];
    const ToolRun json = RunTool("--json --class-list " + c.root / "list.txt" + " " + folders);
    // Without 9В, Ли Ван has no run either, so three are absent here where two were before. They
    // come in the order of the list.
    EXPECT_TRUE(Says(json, "\"absent\":[\"Петрова Анна\",\"Ли Ван\",\"Сидоров Олег\"]"))
        << json.out;
    EXPECT_TRUE(Says(json, "{\"name\":\"Петроа Анна\",\"nearest\":\"Петрова Анна\"}")) << json.out;
    test_support::ScratchFolder pages;
    RunTool("--html " + pages / "p.html" + " --class-list " + c.root / "list.txt" + " " + folders);
    std::ifstream page(pages / "p.html");
    // The extra parentheses round the first iterator keep this a variable; without them it would
    // parse as the declaration of a function.
    const std::string html((std::istreambuf_iterator<char>(page)),
                           std::istreambuf_iterator<char>());
    EXPECT_NE(html.find("<h2>Список класса</h2>"), std::string::npos);
    EXPECT_NE(html.find("Нет ни одного прогона: 3."), std::string::npos);
}

TEST(ClassesCommand, ASectionPerClassAndGradesThatSayWhatTheyCount) {
    const Classes c;
    const std::string all = c.folders[0] + " " + c.folders[1] + " " + c.folders[2];
    const ToolRun every = RunTool("--marks 5:6,4:5,3:4 " + all);
    EXPECT_TRUE(Says(every, "Класс «9А»\n")) << every.out;
    EXPECT_TRUE(Says(every, "Класс «9Б»\n")) << every.out;
    // The six runs score 6, 5, 5, 5, 2 and 2. With the thresholds 6, 5 and 4 that makes one «5»,
    // three «4», no «3» and two «2».
    EXPECT_TRUE(Says(every, "Оценки, прогонов: «5» — 1, «4» — 3, «3» — 0, «2» — 2")) << every.out;
    const ToolRun best = RunTool("--attempt best --marks 5:6,4:5,3:4 " + all);
    // 9А's Иванов counts once, by his 6 of 6; the «4» of his 5 of 6 is shown in brackets.
    EXPECT_TRUE(Says(best,
                     "Оценки, учеников (лучший прогон каждого): «5» — 1, «4» — 2, «3» — 0, "
                     "«2» — 2"))
        << best.out;
    EXPECT_TRUE(Says(best, "83   (4)")) << best.out;
    // The class is asked for with a small «б» and must still find the folder 9Б.
    const ToolRun one = RunTool("--class 9б " + all);
    EXPECT_FALSE(Says(one, "Класс «9А»")) << one.out;
    EXPECT_TRUE(Says(one, "Ким Юна")) << one.out;
    EXPECT_FALSE(Says(one, "Класс «9В»")) << one.out;
    EXPECT_TRUE(Says(one, "Класс «9Б»")) << one.out;
    EXPECT_TRUE(Says(one, "1.rtf: записей 5;")) << one.out;  // the analysis still pools all
    EXPECT_TRUE(Says(RunTool("--class 9Г " + all), "класса «9Г» нет среди папок"));
    const ToolRun json = RunTool("--json --attempt first " + c.folders[0] + " " + c.folders[1]);
    EXPECT_TRUE(Says(json, "\"names\":[\"9А\",\"9Б\"]")) << json.out;
    EXPECT_TRUE(Says(json, "\"class\":\"9Б\"")) << json.out;
    // 9А's Иванов has two runs and only the first counts, so his second must still be listed, but
    // marked as not counting.
    EXPECT_TRUE(Says(json, "\"counts_for_grades\":false")) << json.out;
    EXPECT_TRUE(Says(json, "\"grades_count\":\"students\"")) << json.out;
}

TEST(ClassesCommand, EachFolderMayNameItsOwnClassList) {
    const Classes c;
    // A bare file name is looked up beside the settings file that names it; 9Б below gives a full
    // path instead.
    c.root.Write("9А/testron-results.conf", "class_list = список.txt\n");
    c.root.Write("9А/список.txt", "Иванов Петр\nПетрова Анна\nОрлова Дарья\n");
    c.root.Write("9Б/testron-results.conf", "class_list = " + c.root / "9Б.txt" + "\n");
    c.root.Write("9Б.txt", "Ким Юна\nГромов Павел\n");
    const ToolRun run = RunTool(c.folders[0] + " " + c.folders[1]);
    EXPECT_TRUE(
        Says(run, "нет ни одного прогона: 3\n  Петрова Анна\n  Орлова Дарья\n  Громов Павел\n"))
        << run.out;
    // 9Б's Иванов is on no list of 9Б.
    EXPECT_TRUE(Says(run,
                     "Имена, которых нет в списке класса: 2\n  Петроа Анна — может быть, "
                     "«Петрова Анна»?\n  Иванов Пётр\n"))
        << run.out;
    // A list anyone may change counts for nothing: a student could take a name off it.
    ::chmod((c.root / "9Б.txt").c_str(), 0666);
    // Громов Павел appears nowhere but in the list, so his name in the output would mean the list
    // had been used.
    const ToolRun loose = RunTool(c.folders[1]);
    EXPECT_FALSE(Says(loose, "Громов Павел")) << loose.out;
    EXPECT_TRUE(Says(loose, "список класса «" + c.root / "9Б.txt" + "» не действует")) << loose.out;
}

TEST(ClassesCommand, OneScaleGradesEveryClassAndAnotherFoldersOwnIsSaidNotToCount) {
    const Classes c;
    c.Write(0, "testron-results.conf", "marks = 5:6, 4:5, 3:4\n");
    c.Write(1, "testron-results.conf", "marks = 5:5, 4:4, 3:3\n");
    const ToolRun both = RunTool(c.folders[0] + " " + c.folders[1]);
    // The first folder's scale is applied to both classes, and a different one in a later folder
    // is reported. The message prints the scale without the spaces it was written with.
    EXPECT_TRUE(Says(both, "шкала 5:5,4:4,3:3 из «" + c.folders[1] + "» не действует")) << both.out;
    EXPECT_TRUE(Says(both, "«4» — ")) << both.out;  // graded, by the first folder's scale
    // With the same scale in both folders there is nothing to overrule, so the message must go.
    c.Write(1, "testron-results.conf", "marks = 5:6, 4:5, 3:4\n");
    EXPECT_FALSE(Says(RunTool(c.folders[0] + " " + c.folders[1]), "не действует"));
}

TEST(ClassesCommand, KeySaysHowManyRunsChangedTheirScore) {
    const Classes c;
    test_support::ScratchFolder test;
    test.Write("1.rtf", QuestionFile("Сила", U"аааааа"));
    const ToolRun run =
        RunTool("--key " + test.Path().string() + " " + c.folders[0] + " " + c.folders[1]);
    // Two classes hold five runs, and only Ким Юna's score stays as it was.
    EXPECT_TRUE(Says(run, "прогонов — 5, из них счёт изменился у 4.")) << run.out;
    // The key folder holds 1.rtf alone. The missing question is reported, and the regrading of the
    // first one still takes place.
    EXPECT_TRUE(Says(run, "--key: 2.rtf: Cannot open file")) << run.out;
    EXPECT_FALSE(Says(run, "1.rtf (2)")) << run.out;
    const ToolRun csv = RunTool("--csv --key " + test.Path().string() + " " + c.folders[0]);
    // All three runs of 9А move: 5 to 6, 6 to 5 and 2 to 1.
    EXPECT_TRUE(Says(csv, "прогонов — 3, из них счёт изменился у 3.")) << csv.out;  // stderr
}

TEST(ClassesCommand, HelpNamesEveryOption) {
    const ToolRun help = RunTool("--help");
    // The space after --csv and --class matters: without it --csv-questions and --class-list would
    // satisfy the search even if the shorter option were missing from the help.
    for (const char* option : {"--csv ", "--csv-questions", "--json", "--html", "--xlsx",
                               "--student", "--marks", "--since", "--until", "--title", "--class ",
                               "--attempt", "--class-list", "--key", "--init", "--version"})
        EXPECT_TRUE(Says(help, option)) << option;
}

TEST(ClassesCommand, BadArgumentsAreRefused) {
    const Classes c;
    struct Case {
        std::string arguments;
        std::string says;
    };
    // In the joined paths the rest of the literal belongs to the right-hand operand, so the space
    // before the next argument, or the end of the expected message, is simply glued on after the
    // file name.
    const std::vector<Case> cases{
        {"--attempt лучший " + c.folders[0], "best, first или last"},
        {"--class-list " + c.root / "нет.txt " + c.folders[0],
         "«" + c.root / "нет.txt» не открыть"},
        {"--key " + c.root / "нет " + c.folders[0], "не найдена"},
        {"--key " + c.folders[1] + " " + c.folders[0], "нет ни одного файла вопросов"},
        {"--init " + c.folders[0] + " " + c.folders[1], "одну папку"},
    };
    for (const Case& bad : cases) {
        const ToolRun run = RunTool(bad.arguments);
        // Status 2 means the tool refused to start on the request, unlike status 1 above, where a
        // report was made but a record was bad.
        EXPECT_EQ(run.status, 2) << bad.arguments;
        EXPECT_TRUE(Says(run, bad.says)) << bad.arguments << ":\n" << run.out;
    }
}

}  // namespace
}  // namespace testron::results
