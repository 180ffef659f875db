#pragma once
// testron-results' view of a results folder, kept small enough for a school's years of
// records: one compact row per run and, per question, how often each answer was picked.
// Whole records are never kept; their texts live once, in a pool.
//
// Tests are told apart by their title, and the question files of a test by their name and
// the questions in them, so two tests that both have a "4.rtf" never share a summary.

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "class_list.h"
#include "result_record.h"

namespace testron::results {

struct KeyFolder;

// Texts of every run, stored end to end; a run holds their numbers.
class TextPool {
  public:
    using Id = std::uint32_t;
    static constexpr Id None = 0xFFFFFFFF;

    Id Add(std::string_view text);
    std::string_view Get(Id id) const;

  private:
    std::string bytes_;
    std::vector<std::uint64_t> entries_;  // offset << 24 | length
};

// What became of one question of a run, decided once, when the record is read. A run moves
// through its questions one at a time and a record does not say how far it went, so a
// question left without an answer after the last answered one counts as never reached; the
// first question is always shown.
enum class Outcome : std::uint8_t { Right, Wrong, Unanswered, NotReached };

// One question of one question file, and how the runs that showed it were answered.
struct Item {
    std::string text;
    std::array<std::string, AnswersPerQuestion> answers;  // in the file's order (file_order.h)
    int rightAnswer = 0;                                  // index into `answers`
    std::array<int, AnswersPerQuestion> picks{};          // runs that picked each answer
    int unanswered = 0;                                   // shown, left without an answer
    int notReached = 0;
    int asked = 0;
    int right = 0;
};

// A question file as a test showed it: its name and its six questions.
struct Sheet {
    std::string questionFile;
    std::string label;  // the file's name; "4.rtf (2)" when the test had two such files
    std::array<Item, QuestionCount> items;
};

struct Run {
    TextPool::Id file = TextPool::None;  // the record's name in the folder
    TextPool::Id student = TextPool::None;
    TextPool::Id machine = TextPool::None;
    TextPool::Id startedAt = TextPool::None;
    TextPool::Id endedAt = TextPool::None;
    std::int64_t startedSecond = 0;  // since the epoch: for sorting and telling copies
    std::int64_t endedSecond = 0;
    std::int32_t elapsedSeconds = 0;
    std::uint32_t test = 0;
    std::uint32_t sheet = 0;
    std::uint16_t group = 0;  // the class: index into ClassResults::classes
    RunEnding ending = RunEnding::Finished;
    // Index into the item's answers (the file's order once the builder is finished; the
    // order first seen while it reads), or NoPick.
    std::array<std::int8_t, QuestionCount> picked{};
    std::array<Outcome, QuestionCount> outcomes{};
    std::uint8_t answered = 0;
    std::uint8_t rightCount = 0;
    bool leftWindowKnown = false;  // records of schema 1 do not say
    LeftWindow leftWindow;
    // The account that owns the record's file: the one that wrote it, whatever name was
    // typed. TextPool::None when the file's owner was not known.
    TextPool::Id account = TextPool::None;

    bool Right(int question) const { return outcomes[question] == Outcome::Right; }
};

struct Test {
    std::string title;
    std::vector<Sheet> sheets;        // by label
    std::vector<std::uint32_t> runs;  // indices into ClassResults::runs: by name, then time
};

// A record that is not counted, and why (in Russian).
struct Untrusted {
    std::string file;
    std::string reason;
};

// A record that repeats another run exactly, counted once.
struct Copy {
    std::string file;
    std::string original;
};

// Which runs count for grades and charts when a student sat a test more than once: every
// run, or one a student (see attempts.h).
enum class Attempt { Every, Best, First, Last };

struct ClassResults {
    std::string folder;
    std::vector<std::string> classes;        // each results folder's name, in the order given
    std::optional<std::string> folderError;  // the folder could not be listed: why
    TextPool texts;
    std::vector<Run> runs;
    std::vector<Test> tests;  // by title
    std::vector<Untrusted> untrusted;
    std::vector<Copy> copies;
    // With a fixed key (see regrade.h): its test's folder, the runs judged again, and those
    // whose score changed.
    std::optional<std::string> keyFolder;
    int regraded = 0;
    int rescored = 0;
    // How the report counts: which runs of a student, and which class it shows (the
    // questions' analysis pools every class all the same).
    Attempt attempt = Attempt::Every;
    std::optional<std::uint16_t> shownClass;
    std::optional<Roll> roll;  // against a class list, when one is given
    // What a record shows of a hand or a clock, by the run's index in `runs`: most runs
    // have none.
    std::unordered_map<std::uint32_t, std::vector<std::string>> recordNotes;
    // Names typed from more than one account, with those accounts; accounts that typed more
    // than one name, with those names, in the order first met; runs without a name or a known
    // account are in neither.
    std::map<TextPool::Id, std::vector<TextPool::Id>> accountsOfName;
    std::map<TextPool::Id, std::vector<TextPool::Id>> namesOfAccount;

    const Sheet& SheetOf(const Run& run) const { return tests[run.test].sheets[run.sheet]; }
    std::string_view Text(TextPool::Id id) const { return texts.Get(id); }
    std::string_view ClassOf(const Run& run) const { return classes[run.group]; }
    bool Trustworthy() const { return !folderError && untrusted.empty(); }
};

// Which runs to count. Dates are the local date of the start, "YYYY-MM-DD"; a title or a
// name matches when it holds the text given, in any case.
struct RunFilter {
    std::string since;
    std::string until;
    std::string title;
    std::string student;
};

// Builds ClassResults one record at a time, keeping nothing of a record but its row.
class ClassBuilder {
  public:
    ClassBuilder(std::string folder, RunFilter filter);
    ~ClassBuilder();
    ClassBuilder(const ClassBuilder&) = delete;
    ClassBuilder& operator=(const ClassBuilder&) = delete;

    // The records from here on are the class of results folder `folder`.
    void StartClass(const std::string& folder);

    // Judges every record that shows one of `key`'s files by that file's key (regrade.h).
    // `key` outlives the builder.
    void JudgeBy(const KeyFolder& key);

    // A record that read, from a file that `owner` owns; it is checked against itself
    // before it counts.
    void Add(const std::string& file, const ResultRecord& record,
             std::optional<unsigned> owner = std::nullopt);
    void Refuse(const std::string& file, const std::string& reason);
    void FolderUnreadable(const std::string& reason);

    // Sorts the tests and their runs; the builder is spent.
    ClassResults Finish();

  private:
    struct State;
    std::unique_ptr<State> state_;
};

// Adds `run`'s answers to the counts of `sheet`, the question file it showed.
void CountRun(Sheet& sheet, const Run& run);

// A class is named by its results folder: "results/9А/" is «9А».
std::string ClassNameOf(const std::string& folder);

// What each question of a record (one that agrees with itself) came to.
std::array<Outcome, QuestionCount> OutcomesOf(const ResultRecord& record);

// The account that wrote a run's record, or a dash when it is not known.
std::string AccountShown(const ClassResults& results, const Run& run);

// What a teacher should know of a run, in Russian; empty for most runs. `run` is one of
// results.runs. RecordNotesOf: what its record shows of a hand or a clock; NotesOf: that
// and whether its name or its account wrote under another too.
const std::vector<std::string>& RecordNotesOf(const ClassResults& results, const Run& run);
std::vector<std::string> NotesOf(const ClassResults& results, const Run& run);

// Each name typed from several accounts and each account that typed several names, once.
std::vector<std::string> IdentityNotes(const ClassResults& results);

}  // namespace testron::results
