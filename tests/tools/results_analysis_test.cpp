// How testron-results judges questions and files: the key check, discrimination on the rest
// score with ties shared out, the corrected item–total correlation, KR-20, the mean and the
// median, worked out by hand on small fixtures; a realistic class with one wrong key; and
// the answers put back into the file's order from shuffled records.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "class_results.h"
#include "report_words.h"
#include "test_summary.h"

namespace testron::results {
namespace {

// A question as its file holds it: five answers and the key.
struct FileQuestion {
    std::string text;
    std::array<std::string, AnswersPerQuestion> answers;
    int key = 0;
};

std::vector<FileQuestion> FileOf(const std::string& name, int keyShift = 0) {
    std::vector<FileQuestion> file;
    for (int q = 0; q < QuestionCount; ++q) {
        FileQuestion question;
        const std::string where = name + "." + std::to_string(q + 1);
        question.text = "Вопрос " + where;
        for (int a = 0; a < AnswersPerQuestion; ++a)
            question.answers[a] = "ответ " + std::string(1, static_cast<char>('A' + a)) + where;
        question.key = (q + keyShift) % AnswersPerQuestion;
        file.push_back(question);
    }
    return file;
}

// A run of `file` named `student`: picks[q] is the file's answer picked (−1 none), shown
// through row rows[q] of the program's answer orders.
ResultRecord RunOf(const std::string& student, const std::string& fileName,
                   const std::vector<FileQuestion>& file, const std::array<int, 6>& picks,
                   const std::array<int, 6>& rows = {8, 8, 8, 8, 8, 8}, int minute = 0) {
    ResultRecord r;
    r.programVersion = "1.0";
    const std::string at = "2026-12-15T10:" + std::string(minute < 10 ? "0" : "") +
                           std::to_string(minute) + ":00+03:00";
    r.startedAt = at;
    r.endedAt = at;
    r.elapsedSeconds = 300;
    r.machine = "lab-01";
    r.student = student;
    r.title = "Физика";
    r.questionFile = fileName;
    for (int q = 0; q < QuestionCount; ++q) {
        const FileQuestion& fq = file[q];
        const AnswerOrderRow& row = AnswerOrder[rows[q]];
        RecordedQuestion shown;
        shown.text = fq.text;
        for (int k = 0; k < AnswersPerQuestion; ++k) shown.answers[row[k]] = fq.answers[k];
        shown.rightAnswer = fq.answers[fq.key];
        shown.pickedPosition = picks[q] < 0 ? NoPick : row[picks[q]];
        shown.right = picks[q] == fq.key;
        r.answered += picks[q] >= 0;
        r.rightCount += shown.right;
        r.questions.push_back(shown);
    }
    r.questionCount = QuestionCount;
    return r;
}

// Picks written as letters: 'R' the key, 'W' the next answer after it, '.' none.
std::array<int, 6> Picks(const std::vector<FileQuestion>& file, const std::string& letters) {
    std::array<int, 6> picks{};
    for (int q = 0; q < QuestionCount; ++q) {
        const char c = letters[static_cast<std::size_t>(q)];
        picks[q] = c == 'R' ? file[q].key : c == 'W' ? (file[q].key + 1) % 5 : -1;
    }
    return picks;
}

ClassResults ClassOf(const std::vector<ResultRecord>& runs) {
    ClassBuilder builder("класс", {});
    for (std::size_t i = 0; i < runs.size(); ++i)
        builder.Add("run-" + std::to_string(i) + ".json", runs[i]);
    return builder.Finish();
}

ClassResults ClassOfPicks(const std::vector<std::string>& picks) {
    const auto file = FileOf("1");
    std::vector<ResultRecord> runs;
    for (std::size_t i = 0; i < picks.size(); ++i)
        runs.push_back(RunOf("Ученик " + std::to_string(i), "1.rtf", file, Picks(file, picks[i])));
    return ClassOf(runs);
}

// Six runs with totals 6, 5, 3, 2, 1, 1. The figures below are worked out by hand.
const std::vector<std::string> SixRuns{"RRRRRR", "RRRRRW", "RRWRWW", "WRRWWW", "RWWWWW", "WWRWWW"};

TEST(ItemFigures, DiscriminationSharesTiedRunsOutAndCorrelationUsesTheRest) {
    const ClassResults results = ClassOfPicks(SixRuns);
    const SheetSummary sheet = Summarise(results, 0, std::nullopt).sheets.at(0);
    // Groups of round(0.27 · 6) = 2 runs, ranked on the other five questions.
    struct Expected {
        int question;
        double discrimination;
        double correlation;
    };
    const std::vector<Expected> expected{
        // Rest 5 4 2 2 0 1: upper = the 5 and the 4 (both right), lower = the 0 (right)
        // and the 1 (wrong): 1 − 1/2. r = Σ(x−x̄)(y−ȳ) / √(Σ(x−x̄)² · Σ(y−ȳ)²)
        // = 1.667 / √(1.333 · 17.333).
        {0, 0.50, 0.35},
        // Rest 5 4 2 1 1 1: the three runs of rest 1 share the lower group's two places,
        // 2/3 each, one of them right: 1 − (2/3)/2. r = 2.667 / √(1.333 · 15.333).
        {1, 1 - 1.0 / 3, 0.59},
        // Rest 5 4 3 1 1 0: the run of rest 0 (right) and half each of the two of rest 1
        // (one right): 1 − (1 + 1/2)/2. r = 0.667 / √(1.333 · 19.333).
        {2, 0.25, 0.13},
    };
    for (const Expected& e : expected) {
        const ItemAnalysis& item = sheet.items[e.question];
        ASSERT_TRUE(item.discrimination && item.restCorrelation) << e.question;
        EXPECT_NEAR(*item.discrimination, e.discrimination, 0.01) << e.question;
        EXPECT_NEAR(*item.restCorrelation, e.correlation, 0.01) << e.question;
    }
}

TEST(FileFigures, Kr20MeanAndMedianOfTenRuns) {
    std::vector<std::string> picks = SixRuns;
    picks.insert(picks.end(), {"RRRRWW", "WWWWWW", "RRRWRW", "RWRWWW"});
    const ClassResults results = ClassOfPicks(picks);
    const FileFigures f = Summarise(results, 0, std::nullopt).sheets.at(0).figures;
    // Totals 6 5 3 2 1 1 4 0 4 2: mean 2.8, median (2 + 3)/2, σ² = 33.6/10 = 3.36.
    // Shares right 0.7 0.6 0.7 0.4 0.3 0.1: Σ p·q = 1.20.
    // KR-20 = 6/5 · (1 − 1.20/3.36) = 0.771.
    EXPECT_EQ(f.runs, 10);
    EXPECT_NEAR(f.mean, 2.8, 1e-9);
    EXPECT_NEAR(f.median, 2.5, 1e-9);
    EXPECT_EQ(f.totals, (std::array<int, 7>{1, 2, 2, 1, 2, 1, 1}));
    ASSERT_TRUE(f.kr20);
    EXPECT_NEAR(*f.kr20, 0.77, 0.01);
    EXPECT_EQ(ReliabilityOf(*f.kr20), Reliability::Good);
    picks.pop_back();
    EXPECT_FALSE(Summarise(ClassOfPicks(picks), 0, std::nullopt).sheets.at(0).figures.kr20)
        << "below ten runs";
}

TEST(FileFigures, ReliabilityReadsInPlainWords) {
    const std::vector<std::pair<double, Reliability>> cases{{-0.2, Reliability::Low},
                                                            {0.49, Reliability::Low},
                                                            {0.5, Reliability::Acceptable},
                                                            {0.69, Reliability::Acceptable},
                                                            {0.7, Reliability::Good}};
    for (const auto& [kr20, reading] : cases) EXPECT_EQ(ReliabilityOf(kr20), reading) << kr20;
}

// The class of 29 of the issue: five files, at most six runs a file, one question of 2.rtf
// keyed to a wrong answer. Students know an answer with a chance that grows with their
// ability and otherwise guess among the five; answers are shown shuffled.
std::vector<ResultRecord> ClassOf29(const std::vector<std::vector<FileQuestion>>& files) {
    std::mt19937 random(20261216);
    const auto below = [&](int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); };
    std::vector<ResultRecord> runs;
    for (int student = 0; student < 29; ++student) {
        const int f = student % 5;
        const int ability = 45 + below(50);  // percent
        std::array<int, 6> picks{};
        std::array<int, 6> rows{};
        for (int q = 0; q < QuestionCount; ++q) {
            const int truth = f == 1 && q == 2 ? (files[f][q].key + 4) % 5 : files[f][q].key;
            picks[q] = below(100) < ability ? truth : below(5);
            rows[q] = below(OrderRowCount);
        }
        runs.push_back(RunOf("Ученик " + std::to_string(student), std::to_string(f + 1) + ".rtf",
                             files[f], picks, rows, student));
    }
    return runs;
}

TEST(KeyCheck, FlagsTheMiskeyedQuestionOfAClassOf29AndNoSoundOne) {
    std::vector<std::vector<FileQuestion>> files;
    for (int f = 0; f < 5; ++f) files.push_back(FileOf(std::to_string(f + 1), f));
    const ClassResults results = ClassOf(ClassOf29(files));
    const TestSummary summary = Summarise(results, 0, std::nullopt);
    ASSERT_EQ(summary.sheets.size(), 5u);
    for (const SheetSummary& sheet : summary.sheets) {
        const Sheet& shown = results.tests[0].sheets[sheet.sheet];
        EXPECT_LE(sheet.runs, 6);
        for (int q = 0; q < QuestionCount; ++q) {
            const bool miskeyed = shown.label == "2.rtf" && q == 2;
            const std::string notes = NotesShown(shown.items[q], sheet.items[q]);
            EXPECT_EQ(notes.find("проверьте ключ") != std::string::npos, miskeyed)
                << shown.label << ", вопрос " << q + 1 << ": " << notes;
            EXPECT_TRUE(sheet.items[q].discrimination) << shown.label << ", " << q + 1;
        }
    }
}

// Six runs, each question shown through a different row of the answer orders in each run.
std::vector<ResultRecord> ShuffledRuns(const std::vector<FileQuestion>& file,
                                       const std::array<int, 6>& picks) {
    std::vector<ResultRecord> runs;
    for (int i = 0; i < 6; ++i) {
        std::array<int, 6> rows{};
        for (int q = 0; q < QuestionCount; ++q) rows[q] = (i * 7 + q * 3) % OrderRowCount;
        runs.push_back(RunOf("Ученик " + std::to_string(i), "1.rtf", file, picks, rows));
    }
    return runs;
}

TEST(FileOrder, AnswersComeInTheFilesOrderWhateverTheShuffleAndTheReadingOrder) {
    const auto file = FileOf("1");
    const auto picks = Picks(file, "RWR.RW");
    std::vector<ResultRecord> runs = ShuffledRuns(file, picks);
    for (std::size_t first = 0; first < runs.size(); ++first) {
        std::rotate(runs.begin(), runs.begin() + 1, runs.end());
        const ClassResults results = ClassOf(runs);
        const Sheet& sheet = results.tests[0].sheets[0];
        for (int q = 0; q < QuestionCount; ++q) {
            EXPECT_EQ(sheet.items[q].answers, file[q].answers) << "question " << q + 1;
            EXPECT_EQ(sheet.items[q].rightAnswer, file[q].key);
            if (picks[q] >= 0) {
                EXPECT_EQ(sheet.items[q].picks[picks[q]], 6) << q + 1;
            }
        }
        for (const results::Run& run : results.runs) {
            for (int q = 0; q < QuestionCount; ++q) EXPECT_EQ(run.picked[q], picks[q]);
        }
    }
}

TEST(FileOrder, RunsThatAllShowedOneOrderKeepIt) {
    const auto file = FileOf("1");
    const std::array<int, 6> rows{3, 3, 3, 3, 3, 3};
    const ClassResults results = ClassOf({RunOf("А", "1.rtf", file, Picks(file, "RRRRRR"), rows),
                                          RunOf("Б", "1.rtf", file, Picks(file, "WWWWWW"), rows)});
    const Item& item = results.tests[0].sheets[0].items[0];
    std::array<std::string, AnswersPerQuestion> shown;
    for (int k = 0; k < AnswersPerQuestion; ++k) shown[AnswerOrder[3][k]] = file[0].answers[k];
    EXPECT_EQ(item.answers, shown);
    EXPECT_EQ(item.answers[item.rightAnswer], file[0].answers[file[0].key]);
}

TEST(Outcomes, AnswersLeftAfterTheLastOneGivenWereNeverReached) {
    const auto file = FileOf("1");
    const ClassResults results = ClassOf({RunOf("А", "1.rtf", file, Picks(file, "R.W...")),
                                          RunOf("Б", "1.rtf", file, Picks(file, "......"))});
    using O = Outcome;
    const std::array<Outcome, 6> first{O::Right,      O::Unanswered, O::Wrong,
                                       O::NotReached, O::NotReached, O::NotReached};
    const std::array<Outcome, 6> none{O::Unanswered, O::NotReached, O::NotReached,
                                      O::NotReached, O::NotReached, O::NotReached};
    EXPECT_EQ(results.runs[0].outcomes, first);
    EXPECT_EQ(results.runs[1].outcomes, none);
    const Item& second = results.tests[0].sheets[0].items[1];
    EXPECT_EQ(second.unanswered, 1);
    EXPECT_EQ(second.notReached, 1);
}

}  // namespace
}  // namespace testron::results
