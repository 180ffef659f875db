#pragma once
// The record of one test run, as it is kept for the teacher: who, when, which file, and
// for each question what was shown, what was picked and whether it was right.

#include <array>
#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "test_data.h"
#include "test_run.h"

namespace testron {

// Raised whenever a field is added, removed or changes its meaning. Version 2 added the
// "interrupted" ending and "left_window"; a version 1 record reads as it always did.
inline constexpr int RecordSchemaVersion = 2;
inline constexpr int OldestReadableSchemaVersion = 1;

// "finished", "time-limit", "closed-unfinished", "interrupted": the names in a record's
// file.
const char* EndingName(RunEnding ending);
std::optional<RunEnding> EndingFromName(const std::string& name);

struct RecordedQuestion {
    std::string text;
    std::array<std::string, AnswersPerQuestion> answers;  // top to bottom, as shown
    // The position picked, 0 = top: an index into `answers`, or NoPick. Written as the
    // record's "picked" field.
    int pickedPosition = NoPick;
    std::string rightAnswer;
    bool right = false;
};

// How often and for how long the test window lost the keyboard focus to another window
// during the test.
struct LeftWindow {
    int times = 0;
    int seconds = 0;

    bool operator==(const LeftWindow&) const = default;
};

struct ResultRecord {
    int schemaVersion = RecordSchemaVersion;
    std::string programVersion;
    std::string startedAt;  // local time with its offset: 2026-12-15T13:24:07+03:00
    std::string endedAt;
    int elapsedSeconds = 0;
    RunEnding ending = RunEnding::Finished;
    std::string machine;
    std::optional<std::string> student;  // only when the name was asked
    std::string title;                   // the splash's title line
    std::string questionFile;            // "1.rtf" … "5.rtf"
    std::vector<RecordedQuestion> questions;
    std::optional<LeftWindow> leftWindow;  // absent in records of version 1
    // Counts the copies of this run's record written so far, from 1: the record is kept
    // while the student works and replaced by each later copy, so of two copies of one run
    // the one with the higher revision is the newer. 0: not given (version 1).
    int revision = 0;
    // The three totals of the results screen.
    int questionCount = 0;
    int answered = 0;
    int rightCount = 0;
};

// The six questions as the student left them. The question on screen has not had its pick
// saved yet: `pickOnScreen` is that pick.
std::vector<RecordedQuestion> RecordQuestions(const TestData& data, int pickOnScreen);

// Everything of a run that the test data does not hold.
struct RunFacts {
    std::string programVersion;
    std::chrono::system_clock::time_point started;
    std::chrono::system_clock::time_point ended;
    int elapsedSeconds = 0;
    RunEnding ending = RunEnding::Finished;
    std::string machine;
    std::optional<std::string> student;
    std::string title;
    std::string questionFile;
    std::optional<LeftWindow> leftWindow;
    int revision = 0;
};

ResultRecord BuildRecord(const TestData& data, int pickOnScreen, const RunFacts& facts);

// ISO 8601 local time with the offset from UTC, to the second.
std::string LocalTimeText(std::chrono::system_clock::time_point time);

// The machine's host name.
std::string MachineName();

// A record's file name: local start time, machine, process and a random tag, e.g.
// "20261215-132407-lab-07-4321-9f2c01ab.json". Cloned lab machines may share both a host
// name and process numbers; the random tag keeps their names apart all the same.
std::string RecordFileName(std::chrono::system_clock::time_point started,
                           const std::string& machine, long processId, std::uint32_t tag);

}  // namespace testron
