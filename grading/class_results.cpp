/*
 * Gathers records of test runs into one ClassResults, where a run is a compact row of indices and
 * text ids. ClassBuilder::Add checks, filters and optionally regrades a record, finds or makes its
 * sheet, drops copies and counts the rest. While records arrive, answers stand in the order first
 * seen; Finish puts them into the file's order, sorts tests, sheets and runs, and rewrites the
 * indices that moved. The free functions at the end read the results to give names, notes and
 * outcomes.
 */
#include "class_results.h"

#include <QCollator>
#include <QLocale>
#include <QString>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <map>
#include <numeric>
#include <set>
#include <tuple>
#include <unordered_map>

#include "account_name.h"
#include "file_order.h"
#include "record_checks.h"
#include "regrade.h"

namespace testron::results {

TextPool::Id TextPool::Add(std::string_view text) {
    // A text longer than 16 MB is cut: records are read 4 MB at most.
    const std::uint64_t length = std::min<std::uint64_t>(text.size(), (1U << 24) - 1);
    // The offset goes into the upper 40 bits and the length into the lower 24: five bytes added at
    // offset 300 are stored as 300 << 24 | 5.
    entries_.push_back(static_cast<std::uint64_t>(bytes_.size()) << 24 | length);
    bytes_.append(text.substr(0, length));
    return static_cast<Id>(entries_.size() - 1);
}

// The view points into `bytes_`, so a later Add may move the text from under it; copy it if it has
// to last.
std::string_view TextPool::Get(Id id) const {
    if (id == None) return {};
    const std::uint64_t entry = entries_[id];
    return std::string_view(bytes_).substr(entry >> 24, entry & ((1U << 24) - 1));
}

namespace {

QCollator RussianCollator() {
    QCollator collator{QLocale(QLocale::Russian, QLocale::Russia)};
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    return collator;
}

bool Holds(const std::string& text, const std::string& part) {
    return part.empty() ||
           QString::fromStdString(text).contains(QString::fromStdString(part), Qt::CaseInsensitive);
}

// Gives the first of equal answers, and one past the last index when the answer is not there;
// callers test for that value by range.
int AnswerIndex(const Item& item, const std::string& answer) {
    const auto at = std::find(item.answers.begin(), item.answers.end(), answer);
    return static_cast<int>(at - item.answers.begin());
}

// Where each answer a record showed stands in the order first seen; most records of a
// class show a question as the first one did, or nearly so, so each answer is looked for
// at its own place first.
ShownOrder ShownAs(const Item& item, const RecordedQuestion& q) {
    // If the first record showed A, B, C and this one shows C, A, B, the result is 2, 0, 1.
    ShownOrder shown;
    for (int j = 0; j < AnswersPerQuestion; ++j) {
        shown[j] = static_cast<std::int8_t>(
            q.answers[j] == item.answers[j] ? j : AnswerIndex(item, q.answers[j]));
    }
    return shown;
}

}  // namespace

// `clues` runs parallel to the tests and their sheets in `results`, so whatever adds or reorders
// one must do the same to the other.
struct ClassBuilder::State {
    ClassResults results;
    RunFilter filter;
    std::unordered_map<std::string, std::uint32_t> testByTitle;
    std::unordered_map<std::string, std::pair<std::uint32_t, std::uint32_t>> sheetByContent;
    std::unordered_map<std::string, TextPool::Id> shared;  // names and machines, kept once
    // Maps a fingerprint to indices in `results.runs`. It is a multimap because different runs may
    // share a fingerprint.
    std::unordered_multimap<std::size_t, std::uint32_t> runByContent;
    std::vector<std::vector<std::array<FileOrderClue, QuestionCount>>> clues;  // [test][sheet]
    std::unordered_map<unsigned, TextPool::Id> accounts;
    std::string key;  // reused for every record
    std::uint16_t group = 0;
    // Not owned; null means that records keep the grading they came with.
    const KeyFolder* judge = nullptr;
    ResultRecord judged;  // the record read, judged again by `judge`: reused

    TextPool::Id Account(unsigned uid) {
        // The system is asked once per user id, however many runs that account has.
        const auto [at, added] = accounts.try_emplace(uid, TextPool::None);
        if (added) at->second = Shared(AccountName(uid));
        return at->second;
    }

    bool Wanted(const ResultRecord& r) const {
        // The day is the first ten characters of the start time and is compared as text, so the
        // bounds must be written in the same form. Both bounds are inclusive.
        const std::string day = r.startedAt.substr(0, 10);
        if (!filter.since.empty() && day < filter.since) return false;
        if (!filter.until.empty() && day > filter.until) return false;
        // A run without a name is matched as an empty text, so a student filter leaves it out.
        return Holds(r.title, filter.title) && Holds(r.student.value_or(""), filter.student);
    }

    // Equal texts get equal ids, which lets SameRun and FindIdentities compare names by id alone.
    TextPool::Id Shared(const std::string& text) {
        const auto [at, added] = shared.try_emplace(text, TextPool::None);
        if (added) at->second = results.texts.Add(text);
        return at->second;
    }

    // The question file a record showed: its test by title, then the file by its name and
    // everything its questions say.
    std::pair<std::uint32_t, std::uint32_t> SheetOf(const ResultRecord& r) {
        // Answers enter the key sorted, so records that shuffled them differently still find the
        // same sheet. The separators keep fields apart: without them "ab" then "c" would equal "a"
        // then "bc".
        key.assign(r.title).append(1, '\x1f').append(r.questionFile);
        for (const RecordedQuestion& q : r.questions) {
            std::array<std::string_view, AnswersPerQuestion> answers;
            std::copy(q.answers.begin(), q.answers.end(), answers.begin());
            std::sort(answers.begin(), answers.end());
            key.append(1, '\x1e').append(q.text).append(1, '\x1d').append(q.rightAnswer);
            for (const std::string_view answer : answers) key.append(1, '\x1d').append(answer);
        }
        const auto found = sheetByContent.find(key);
        if (found != sheetByContent.end()) return found->second;
        // The size before the push is the index the new test will get.
        const auto [title, newTest] = testByTitle.try_emplace(r.title, results.tests.size());
        if (newTest) {
            results.tests.push_back({r.title, {}, {}});
            clues.emplace_back();
        }
        // Taken only after the push above, which may move the tests in memory.
        Test& test = results.tests[title->second];
        // The file's name also serves as the first label; SortSheets adds a number to it when
        // names collide.
        Sheet sheet{r.questionFile, r.questionFile, {}};
        std::array<FileOrderClue, QuestionCount> sheetClues;
        for (std::size_t i = 0; i < sheet.items.size(); ++i) {
            Item& item = sheet.items[i];
            item.text = r.questions[i].text;
            item.answers = r.questions[i].answers;
            // The index refers to the answers as this first record showed them, until
            // PutAnswersInFileOrder translates it.
            item.rightAnswer = AnswerIndex(item, r.questions[i].rightAnswer);
            auto sorted = item.answers;
            std::sort(sorted.begin(), sorted.end());
            // Sorting a copy brings equal answers together, so this tells the clue whether all the
            // answers differ.
            sheetClues[i] =
                FileOrderClue(std::adjacent_find(sorted.begin(), sorted.end()) == sorted.end());
        }
        test.sheets.push_back(std::move(sheet));
        clues[title->second].push_back(sheetClues);
        const std::pair<std::uint32_t, std::uint32_t> place{
            title->second, static_cast<std::uint32_t>(test.sheets.size() - 1)};
        sheetByContent.emplace(key, place);
        return place;
    }

    Run RowOf(const std::string& file, const ResultRecord& r) {
        Run run;
        run.group = group;
        // Has to run before the sheet reference is taken and `clues` is indexed, since it may add
        // a test or a sheet to both.
        std::tie(run.test, run.sheet) = SheetOf(r);
        const Sheet& sheet = results.tests[run.test].sheets[run.sheet];
        run.file = results.texts.Add(file);
        run.student = r.student ? Shared(*r.student) : TextPool::None;
        run.machine = Shared(r.machine);
        run.startedAt = results.texts.Add(r.startedAt);
        run.endedAt = results.texts.Add(r.endedAt);
        // A time that cannot be converted counts as second 0; the text itself is kept beside it.
        run.startedSecond = EpochSeconds(r.startedAt).value_or(0);
        run.endedSecond = EpochSeconds(r.endedAt).value_or(0);
        run.elapsedSeconds = r.elapsedSeconds;
        run.ending = r.ending;
        for (std::size_t i = 0; i < QuestionCount; ++i) {
            const RecordedQuestion& q = r.questions[i];
            const Item& item = sheet.items[i];
            FileOrderClue& clue = clues[run.test][run.sheet][i];
            // Once the clue is settled there is nothing to narrow, so only the picked answer is
            // looked up instead of all of them.
            if (clue.Settled()) {
                run.picked[i] = static_cast<std::int8_t>(
                    q.pickedPosition == NoPick ? NoPick
                                               : AnswerIndex(item, q.answers[q.pickedPosition]));
                continue;
            }
            const ShownOrder shown = ShownAs(item, q);
            clue.Narrow(shown);
            // A pick is stored as an index into the sheet's answers, not as the position on
            // screen. With A, B, C on the sheet and C, A, B shown, picking position 1 means A and
            // is stored as 0.
            run.picked[i] =
                q.pickedPosition == NoPick ? std::int8_t{NoPick} : shown[q.pickedPosition];
        }
        run.outcomes = OutcomesOf(r);
        run.answered = static_cast<std::uint8_t>(r.answered);
        run.rightCount = static_cast<std::uint8_t>(r.rightCount);
        // Keeps "not recorded" apart from a recorded zero, since both leave the same figures in
        // `leftWindow`.
        run.leftWindowKnown = r.leftWindow.has_value();
        run.leftWindow = r.leftWindow.value_or(LeftWindow{});
        return run;
    }

    // The file name, account and class are left out, so a copy under another name or in another
    // class's folder still matches. Times are compared as text because their ids are not shared.
    bool SameRun(const Run& a, const Run& b) const {
        const ClassResults& c = results;
        return std::tie(a.test, a.sheet, a.student, a.machine, a.elapsedSeconds, a.ending, a.picked,
                        a.outcomes, a.leftWindowKnown, a.leftWindow.times, a.leftWindow.seconds) ==
                   std::tie(b.test, b.sheet, b.student, b.machine, b.elapsedSeconds, b.ending,
                            b.picked, b.outcomes, b.leftWindowKnown, b.leftWindow.times,
                            b.leftWindow.seconds) &&
               c.Text(a.startedAt) == c.Text(b.startedAt) && c.Text(a.endedAt) == c.Text(b.endedAt);
    }

    // Runs that differ here are never copies; the rest SameRun tells apart.
    static std::size_t Fingerprint(const Run& run) {
        // Each part follows from something SameRun compares, so equal runs always get equal
        // fingerprints. A part that SameRun ignores would hide copies.
        std::size_t hash = std::hash<std::int64_t>{}(run.startedSecond);
        for (const std::uint64_t part : {std::uint64_t{run.student}, std::uint64_t{run.machine},
                                         static_cast<std::uint64_t>(run.endedSecond)}) {
            hash = hash * 1000003U ^ std::hash<std::uint64_t>{}(part);
        }
        return hash;
    }

    // A copy is counted once; the first name in the folder's order stands for the run.
    bool CountedBefore(std::size_t fingerprint, Run& run) {
        const auto [first, last] = runByContent.equal_range(fingerprint);
        for (auto at = first; at != last; ++at) {
            Run& earlier = results.runs[at->second];
            if (!SameRun(earlier, run)) continue;
            // Only the file names change places; the run already stored keeps its index and its
            // counts. If "b" was read first and "a" is its copy, the stored run becomes "a" and
            // "b" is listed as the copy.
            if (results.Text(run.file) < results.Text(earlier.file))
                std::swap(run.file, earlier.file);
            results.copies.push_back(
                {std::string(results.Text(run.file)), std::string(results.Text(earlier.file))});
            return true;
        }
        return false;
    }

    // Puts every question's answers, its counts and the runs' picks into the file's order.
    void PutAnswersInFileOrder() {
        using Places = std::array<std::array<std::int8_t, AnswersPerQuestion>, QuestionCount>;
        // Holds the inverse of each question's order, from first-seen index to place in the file,
        // for translating the runs' picks afterwards.
        std::vector<std::vector<Places>> placeOf(results.tests.size());
        for (std::size_t t = 0; t < results.tests.size(); ++t) {
            std::vector<Sheet>& sheets = results.tests[t].sheets;
            placeOf[t].resize(sheets.size());
            for (std::size_t s = 0; s < sheets.size(); ++s) {
                for (int q = 0; q < QuestionCount; ++q) {
                    Item& item = sheets[s].items[q];
                    const auto order = clues[t][s][q].FileOrder(item.answers);
                    // The loop overwrites `item` while it reads the old order, so it needs a copy.
                    const Item seen = item;
                    for (int k = 0; k < AnswersPerQuestion; ++k) {
                        item.answers[k] = seen.answers[order[k]];
                        item.picks[k] = seen.picks[order[k]];
                        // With order 2, 0, 1 the answers A, B, C become C, A, B, and the places of
                        // 0, 1, 2 are 1, 2, 0; a pick of A changes from 0 to 1.
                        placeOf[t][s][q][order[k]] = static_cast<std::int8_t>(k);
                    }
                    // A right answer that was not among the answers has no place to look up and
                    // stays out of range.
                    if (item.rightAnswer < AnswersPerQuestion)
                        item.rightAnswer = placeOf[t][s][q][seen.rightAnswer];
                }
            }
        }
        for (Run& run : results.runs) {
            for (int q = 0; q < QuestionCount; ++q) {
                std::int8_t& picked = run.picked[q];
                // Values outside the answers, such as a missing pick, must not be used as an index
                // and stay as they are.
                if (picked >= 0 && picked < AnswersPerQuestion)
                    picked = placeOf[run.test][run.sheet][q][picked];
            }
        }
    }

    void Count(const Run& run) { CountRun(results.tests[run.test].sheets[run.sheet], run); }
};

// The run's picks and the sheet's answers must be in the same order, both as first seen or both as
// in the file; otherwise the counts land on the wrong answers.
void CountRun(Sheet& sheet, const Run& run) {
    for (int i = 0; i < QuestionCount; ++i) {
        Item& item = sheet.items[i];
        ++item.asked;
        item.right += run.Right(i);
        if (run.outcomes[i] == Outcome::Unanswered) {
            ++item.unanswered;
        } else if (run.outcomes[i] == Outcome::NotReached) {
            // Right and wrong answers both add to the picks; a pick that matched no answer adds to
            // none.
            ++item.notReached;
        } else if (run.picked[i] < AnswersPerQuestion) {
            ++item.picks[run.picked[i]];
        }
    }
}

ClassBuilder::ClassBuilder(std::string folder, RunFilter filter)
    : state_(std::make_unique<State>()) {
    // The name is taken before `folder` is moved from. This first class has index 0, which is
    // where `group` starts.
    state_->results.classes.push_back(ClassNameOf(folder));
    state_->results.folder = std::move(folder);
    state_->filter = std::move(filter);
}

ClassBuilder::~ClassBuilder() = default;

// Records added from here on belong to this class; those already added keep theirs.
void ClassBuilder::StartClass(const std::string& folder) {
    State& s = *state_;
    s.results.classes.push_back(ClassNameOf(folder));
    s.group = static_cast<std::uint16_t>(s.results.classes.size() - 1);
}

void ClassBuilder::JudgeBy(const KeyFolder& key) {
    // Only the address is kept, so the key folder must outlive every later Add. Records added
    // before this call are not judged again.
    state_->judge = &key;
    state_->results.keyFolder = key.folder;
}

void ClassBuilder::Add(const std::string& file, const ResultRecord& record,
                       std::optional<unsigned> owner) {
    // Comes before the filter, so a contradictory record is listed even when the filter would have
    // left it out.
    if (const auto contradiction = Contradiction(record)) return Refuse(file, *contradiction);
    State& s = *state_;
    if (!s.Wanted(record)) return;
    Regrading regrading = Regrading::NoFile;
    if (s.judge) {
        // Regrading works on a copy, because the caller's record is const and its notes are still
        // read below.
        s.judged = record;
        regrading = Regrade(*s.judge, s.judged);
    }
    Run run = s.RowOf(file, s.judge ? s.judged : record);
    if (owner) run.account = s.Account(*owner);
    const std::size_t fingerprint = State::Fingerprint(run);
    // Copies leave here, before any counter changes, so the regraded, rescored and per-question
    // figures cover each run once.
    if (s.CountedBefore(fingerprint, run)) return;
    s.results.regraded += regrading != Regrading::NoFile;
    s.results.rescored += regrading == Regrading::ScoreChanged;
    // The run's index for good: `runByContent` and `recordNotes` both refer to it, so `runs` must
    // not be reordered later.
    const auto index = static_cast<std::uint32_t>(s.results.runs.size());
    s.runByContent.emplace(fingerprint, index);
    s.Count(run);
    s.results.runs.push_back(run);
    if (auto notes = Notes(record); !notes.empty()) s.results.recordNotes[index] = std::move(notes);
}

void ClassBuilder::Refuse(const std::string& file, const std::string& reason) {
    state_->results.untrusted.push_back({file, reason});
}

void ClassBuilder::FolderUnreadable(const std::string& reason) {
    std::optional<std::string>& error = state_->results.folderError;
    // Several failures are joined with "; ", so a later one does not hide the first.
    error = error ? *error + "; " + reason : reason;
}

namespace {

// Ranks of the students' names in Russian alphabetical order, case aside; runs without a
// name after all others.
std::unordered_map<TextPool::Id, int> NameRanks(const ClassResults& results) {
    std::vector<TextPool::Id> names;
    for (const Run& run : results.runs) {
        if (run.student != TextPool::None) names.push_back(run.student);
    }
    // Ids are sorted only so that `unique` can drop the repeats; the alphabetical order comes
    // below.
    std::sort(names.begin(), names.end());
    names.erase(std::unique(names.begin(), names.end()), names.end());
    const QCollator collator = RussianCollator();
    std::vector<QString> shown;
    for (const TextPool::Id id : names) shown.push_back(QString::fromUtf8(results.Text(id)));
    std::vector<std::size_t> order(names.size());
    std::iota(order.begin(), order.end(), 0);
    // Ranking each name once spares SortRuns a collation per comparison. Names that differ only in
    // case still get neighbouring ranks of their own, so their runs do not mix.
    std::stable_sort(order.begin(), order.end(),
                     [&](std::size_t a, std::size_t b) { return collator(shown[a], shown[b]); });
    // The number of names is one more than the highest rank given below, which puts nameless runs
    // last.
    std::unordered_map<TextPool::Id, int> ranks{{TextPool::None, static_cast<int>(names.size())}};
    for (std::size_t i = 0; i < order.size(); ++i) ranks[names[order[i]]] = static_cast<int>(i);
    return ranks;
}

void SortTests(ClassResults& results) {
    const QCollator collator = RussianCollator();
    std::vector<std::uint32_t> order(results.tests.size());
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(), [&](std::uint32_t a, std::uint32_t b) {
        return collator(QString::fromStdString(results.tests[a].title),
                        QString::fromStdString(results.tests[b].title));
    });
    // `order` says which old test goes to each place, `place` the reverse. With order 2, 0, 1, a
    // run of old test 0 now points to test 1.
    std::vector<std::uint32_t> place(order.size());
    std::vector<Test> sorted;
    for (std::size_t i = 0; i < order.size(); ++i) {
        place[order[i]] = static_cast<std::uint32_t>(i);
        sorted.push_back(std::move(results.tests[order[i]]));
    }
    results.tests = std::move(sorted);
    for (Run& run : results.runs) run.test = place[run.test];
}

// Question files by name; a second file of the same name in one test is labelled apart.
void SortSheets(ClassResults& results, std::uint32_t testIndex) {
    Test& test = results.tests[testIndex];
    std::vector<std::uint32_t> order(test.sheets.size());
    std::iota(order.begin(), order.end(), 0);
    // A stable sort keeps files of the same name in the order they were first met, so their
    // numbers follow that order.
    std::stable_sort(order.begin(), order.end(), [&](std::uint32_t a, std::uint32_t b) {
        return test.sheets[a].questionFile < test.sheets[b].questionFile;
    });
    std::vector<std::uint32_t> place(order.size());
    std::vector<Sheet> sorted;
    for (std::size_t i = 0; i < order.size(); ++i) {
        place[order[i]] = static_cast<std::uint32_t>(i);
        sorted.push_back(std::move(test.sheets[order[i]]));
        // Counts the namesakes already placed, leaving out the sheet just added: the first keeps
        // its plain label, the second gets " (2)".
        const int before =
            static_cast<int>(std::count_if(sorted.begin(), sorted.end() - 1, [&](const Sheet& s) {
                return s.questionFile == sorted.back().questionFile;
            }));
        if (before > 0) sorted.back().label += " (" + std::to_string(before + 1) + ")";
    }
    test.sheets = std::move(sorted);
    for (Run& run : results.runs) {
        // Only this test's runs are touched, since sheet indices are meaningful within one test.
        if (run.test == testIndex) run.sheet = place[run.sheet];
    }
}

void SortRuns(ClassResults& results) {
    const auto ranks = NameRanks(results);
    struct Key {
        int rank;
        std::int64_t started;
        std::uint32_t run;
    };
    std::vector<std::vector<Key>> keys(results.tests.size());
    for (std::uint32_t i = 0; i < results.runs.size(); ++i) {
        const Run& run = results.runs[i];
        // `at` finds every student here, because NameRanks covers all the runs' names and None as
        // well.
        keys[run.test].push_back({ranks.at(run.student), run.startedSecond, i});
    }
    for (std::size_t t = 0; t < keys.size(); ++t) {
        std::sort(keys[t].begin(), keys[t].end(), [&](const Key& a, const Key& b) {
            if (a.rank != b.rank) return a.rank < b.rank;
            if (a.started != b.started) return a.started < b.started;
            // The file name settles runs of one name that started in the same second, so the order
            // does not depend on which was read first.
            return results.Text(results.runs[a.run].file) < results.Text(results.runs[b.run].file);
        });
        // The test gets sorted indices while `results.runs` stays in place, which keeps the keys
        // of `recordNotes` valid.
        for (const Key& key : keys[t]) results.tests[t].runs.push_back(key.run);
    }
}

// The names typed from each account and the accounts each name was typed from; only those
// with more than one are kept.
void FindIdentities(ClassResults& results) {
    std::map<TextPool::Id, std::set<TextPool::Id>> accountsOf;
    std::map<TextPool::Id, std::set<TextPool::Id>> namesOf;
    for (const Run& run : results.runs) {
        // A run lacking either the name or the account links nothing, and skipping it keeps None
        // out of both maps.
        if (run.student == TextPool::None || run.account == TextPool::None) continue;
        accountsOf[run.student].insert(run.account);
        namesOf[run.account].insert(run.student);
    }
    const auto keep = [](const auto& from, auto& into) {
        for (const auto& [id, others] : from) {
            // The sets hold each id once, so many runs by one student from one account still count
            // as a single link.
            if (others.size() > 1) into[id].assign(others.begin(), others.end());
        }
    };
    keep(accountsOf, results.accountsOfName);
    keep(namesOf, results.namesOfAccount);
}

// «a», «b», «c» и ещё 4: a long list cut, so that a class sharing one account gives short
// notes.
std::string Listed(const ClassResults& results, const std::vector<TextPool::Id>& ids) {
    constexpr std::size_t Shown = 5;
    std::string list;
    for (std::size_t i = 0; i < ids.size() && i < Shown; ++i)
        list += (i == 0 ? "«" : ", «") + std::string(results.Text(ids[i])) + "»";
    // Seven ids give five names and then "и ещё 2".
    if (ids.size() > Shown) list += " и ещё " + std::to_string(ids.size() - Shown);
    return list;
}

std::string NameNote(const ClassResults& results, TextPool::Id name,
                     const std::vector<TextPool::Id>& accounts) {
    return "имя «" + std::string(results.Text(name)) +
           "» записано с разных учётных записей: " + Listed(results, accounts);
}

std::string AccountNote(const ClassResults& results, TextPool::Id account,
                        const std::vector<TextPool::Id>& names) {
    // The full number stands in the brackets because Listed may cut the names short.
    return "с учётной записи «" + std::string(results.Text(account)) + "» записаны разные имена (" +
           std::to_string(names.size()) + "): " + Listed(results, names);
}

}  // namespace

// The order matters. Answers go first, while `clues` still matches the tests and sheets; tests are
// sorted before sheets, which are reached by test index; runs come last, since they are filed
// under the final tests. The results are moved out, so call this once and add nothing afterwards.
ClassResults ClassBuilder::Finish() {
    state_->PutAnswersInFileOrder();
    ClassResults& results = state_->results;
    FindIdentities(results);
    SortTests(results);
    for (std::uint32_t t = 0; t < results.tests.size(); ++t) SortSheets(results, t);
    SortRuns(results);
    const auto byFile = [](const auto& a, const auto& b) { return a.file < b.file; };
    std::sort(results.untrusted.begin(), results.untrusted.end(), byFile);
    std::sort(results.copies.begin(), results.copies.end(), byFile);
    return std::move(results);
}

// A trailing slash leaves an empty last part, so "data/7b/" is first cut to "data/7b" and gives
// "7b". For "." or ".." the real folder is resolved to find its name; if that fails, the dots
// themselves are returned.
std::string ClassNameOf(const std::string& folder) {
    std::filesystem::path path(folder);
    while (path.has_relative_path() && path.filename().empty()) path = path.parent_path();
    if (path.filename().empty() || path.filename() == "." || path.filename() == "..") {
        std::error_code error;
        const std::filesystem::path whole = std::filesystem::weakly_canonical(path, error);
        if (!error && !whole.filename().empty()) return whole.filename().string();
    }
    return path.filename().string();
}

std::string AccountShown(const ClassResults& results, const Run& run) {
    return run.account == TextPool::None ? "—" : std::string(results.Text(run.account));
}

// `run` must be an element of `results.runs` itself, not a copy, because its index is worked out
// from its address.
const std::vector<std::string>& RecordNotesOf(const ClassResults& results, const Run& run) {
    // The function returns a reference, so a run without notes needs an empty list that outlives
    // the call.
    static const std::vector<std::string> None;
    const auto index = static_cast<std::uint32_t>(&run - results.runs.data());
    const auto found = results.recordNotes.find(index);
    return found == results.recordNotes.end() ? None : found->second;
}

std::vector<std::string> NotesOf(const ClassResults& results, const Run& run) {
    std::vector<std::string> notes = RecordNotesOf(results, run);
    // A nameless run looks up None, which FindIdentities never stores, and so gets no note; the
    // same holds for a missing account below.
    if (const auto name = results.accountsOfName.find(run.student);
        name != results.accountsOfName.end()) {
        notes.push_back(NameNote(results, name->first, name->second));
    }
    if (const auto account = results.namesOfAccount.find(run.account);
        account != results.namesOfAccount.end()) {
        notes.push_back(AccountNote(results, account->first, account->second));
    }
    return notes;
}

// Gives each note once for the whole class, where NotesOf repeats it for every run concerned.
std::vector<std::string> IdentityNotes(const ClassResults& results) {
    std::vector<std::string> notes;
    for (const auto& [name, accounts] : results.accountsOfName)
        notes.push_back(NameNote(results, name, accounts));
    for (const auto& [account, names] : results.namesOfAccount)
        notes.push_back(AccountNote(results, account, names));
    return notes;
}

std::array<Outcome, QuestionCount> OutcomesOf(const ResultRecord& record) {
    // Questions without a pick up to the last one picked were passed over; those after it were not
    // reached. With picks at 0 and 2 of five questions, 1 is unanswered and 3 and 4 are not
    // reached. With no picks at all this stays 0, so question 0 counts as unanswered and the rest
    // as not reached.
    int lastAnswered = 0;
    for (int i = 0; i < QuestionCount; ++i) {
        if (record.questions[i].pickedPosition != NoPick) lastAnswered = i;
    }
    std::array<Outcome, QuestionCount> outcomes{};
    for (int i = 0; i < QuestionCount; ++i) {
        const RecordedQuestion& q = record.questions[i];
        if (q.right) {
            outcomes[i] = Outcome::Right;
        } else if (q.pickedPosition != NoPick) {
            outcomes[i] = Outcome::Wrong;
        } else {
            outcomes[i] = i > lastAnswered ? Outcome::NotReached : Outcome::Unanswered;
        }
    }
    return outcomes;
}

}  // namespace testron::results
