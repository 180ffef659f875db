// A reading that says how far it has come and can be stopped, and which runs may still be
// under way: what the teacher's window shows while it reads and during a lesson.
#include <gtest/gtest.h>

#include <sstream>
#include <utility>
#include <vector>

#include "record_folder.h"
#include "results_output.h"
#include "run_under_way.h"

namespace testron::results {
namespace {

const std::string Fixture = std::string(TESTRON_FIXTURES) + "/results";

std::string Text(const ClassResults& results) {
    std::ostringstream out;
    WriteText(out, results, std::nullopt);
    return out.str();
}

TEST(ReadingWithProgress, GivesTheSameReportAndCountsUpToTheTotal) {
    std::vector<std::pair<std::size_t, std::size_t>> told;
    const auto read = ReadResultsFolder(Fixture, {}, [&](std::size_t done, std::size_t total) {
        told.emplace_back(done, total);
        return true;
    });
    ASSERT_TRUE(read.has_value());
    EXPECT_EQ(Text(*read), Text(ReadResultsFolder(Fixture)));
    ASSERT_FALSE(told.empty());
    const std::size_t total = told.back().second;
    EXPECT_EQ(total, 7U);  // the records beside the fixture's two subfolders and notes
    EXPECT_EQ(told.back().first, total);
    for (std::size_t i = 1; i < told.size(); ++i) EXPECT_LE(told[i - 1].first, told[i].first);
}

TEST(ReadingWithProgress, StopsWhenTold) {
    int calls = 0;
    const auto read = ReadResultsFolder(Fixture, {}, [&](std::size_t done, std::size_t) {
        ++calls;
        return done < 2;
    });
    EXPECT_FALSE(read.has_value());
    // Told the folder begun, then 0, 1 and 2 read; no record is read after the answer "stop".
    EXPECT_EQ(calls, 4);
}

TEST(ReadingWithProgress, AFolderThatCannotBeListedIsSaidSo) {
    const auto read = ReadResultsFolder(Fixture + "/no-such-folder", {},
                                        [](std::size_t, std::size_t) { return true; });
    ASSERT_TRUE(read.has_value());
    EXPECT_TRUE(read->folderError.has_value());
}

// Several folders read as classes: each folder told in turn, and the same report as a
// reading that tells no one.
TEST(ReadingWithProgress, SeveralFoldersAreToldOneAfterAnother) {
    const std::vector<std::string> folders{Fixture, Fixture + "/shared-name"};
    // Each folder is told as it is begun, before a hung share could hold its opening.
    std::vector<std::pair<std::size_t, std::size_t>> begun;  // (folder, total)
    const auto read = ReadResultsFolders(folders, {}, nullptr, {},
                                         [&](std::size_t folder, std::size_t, std::size_t total) {
                                             if (begun.empty() || begun.back().first != folder)
                                                 begun.emplace_back(folder, total);
                                             return true;
                                         });
    ASSERT_TRUE(read.has_value());
    EXPECT_EQ(begun, (std::vector<std::pair<std::size_t, std::size_t>>{{0, 0}, {1, 0}}));
    EXPECT_EQ(read->classes.size(), 2U);
    EXPECT_EQ(Text(*read), Text(ReadResultsFolders(folders)));
}

TEST(ReadingWithProgress, SeveralFoldersStopInTheFolderTold) {
    std::size_t lastFolder = 0;
    const auto read = ReadResultsFolders({Fixture, Fixture + "/shared-name"}, {}, nullptr, {},
                                         [&](std::size_t folder, std::size_t, std::size_t) {
                                             lastFolder = folder;
                                             return folder == 0;
                                         });
    EXPECT_FALSE(read.has_value());
    EXPECT_EQ(lastFolder, 1U);  // the first folder was read whole; the second not begun
}

struct UnderWayCase {
    const char* name;
    RunEnding ending;
    std::int64_t secondsSinceWritten;
    bool underWay;
};

class UnderWayTest : public testing::TestWithParam<UnderWayCase> {};

TEST_P(UnderWayTest, OnlyAnInterruptedRecordWrittenLately) {
    const UnderWayCase& c = GetParam();
    testron::results::Run run;
    run.ending = c.ending;
    run.endedSecond = 1'800'000'000;
    EXPECT_EQ(UnderWay(run, run.endedSecond + c.secondsSinceWritten), c.underWay);
}

INSTANTIATE_TEST_SUITE_P(
    Runs, UnderWayTest,
    testing::Values(UnderWayCase{"JustWritten", RunEnding::Interrupted, 0, true},
                    UnderWayCase{"WrittenSixMinutesAgo", RunEnding::Interrupted, 360, true},
                    UnderWayCase{"QuietLongerThanATest", RunEnding::Interrupted, 420, false},
                    UnderWayCase{"AnHourOld", RunEnding::Interrupted, 3600, false},
                    UnderWayCase{"FinishedJustNow", RunEnding::Finished, 0, false},
                    UnderWayCase{"TimeRanOutJustNow", RunEnding::TimeLimit, 0, false},
                    UnderWayCase{"ClosedJustNow", RunEnding::ClosedUnfinished, 0, false}),
    [](const testing::TestParamInfo<UnderWayCase>& param) { return param.param.name; });

}  // namespace
}  // namespace testron::results
