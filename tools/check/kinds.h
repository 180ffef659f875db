/*
 * Gives the kinds of finding their identifiers as constant strings and lists them in one array. A
 * check passes a constant when it builds a finding, and JsonReport writes it out as "kind".
 * LabCheck also compares the kinds that come back from its child process with All and drops those
 * it does not find. A new kind therefore takes two edits, the constant and its entry in All.
 */
#pragma once
// The kinds of warning testron-check reports. Scripts match on these identifiers, so they
// never change once published; a new fault gets a new identifier.

#include <array>

namespace testron::check::kind {

// Question files.
inline constexpr const char* EmptyQuestion = "empty-question";
inline constexpr const char* EmptyAnswer = "empty-answer";
inline constexpr const char* EmptyRightAnswer = "empty-right-answer";
inline constexpr const char* DuplicateAnswers = "duplicate-answers";
inline constexpr const char* RightAnswerNoMatch = "right-answer-no-match";
inline constexpr const char* RightAnswerSpaces = "right-answer-spaces";
inline constexpr const char* RightAnswerCase = "right-answer-case";
inline constexpr const char* RightAnswerSpacesAndCase = "right-answer-spaces-and-case";
inline constexpr const char* RightAnswerSeveral = "right-answer-several";
inline constexpr const char* WrappedParagraph = "wrapped-paragraph";
inline constexpr const char* TooFewLines = "too-few-lines";
inline constexpr const char* UnreadContent = "unread-content";
inline constexpr const char* ExtraLine = "extra-line";
inline constexpr const char* MissingLine = "missing-line";

// Either file.
inline constexpr const char* NotRtf = "not-rtf";
// Chosen for a file recognized as ForeignDocument::RtfAfterMark; the other foreign formats get
// NotRtf. Either one stands alone in its file's list, as the further checks are skipped.
inline constexpr const char* RtfAfterMark = "rtf-after-mark";

// The title file.
inline constexpr const char* EmptyTitle = "empty-title";
// The first paragraph takes more than one display line. It can come together with TitleTooWide,
// but not with EmptyTitle, which ends the title check.
inline constexpr const char* TitleWrapped = "title-wrapped";
// The measured width is greater than the label's; an equal width passes.
inline constexpr const char* TitleTooWide = "title-too-wide";

// The settings file testron.conf: a line the program does not understand and ignores.
inline constexpr const char* Settings = "settings";

// The lab: what the students' accounts can reach, and the results folder.
inline constexpr const char* StudentsCannotRead = "students-cannot-read";
// Covers a closed folder on the way, a results folder that refuses writing, and a marker students
// cannot read.
inline constexpr const char* StudentsCannotWrite = "students-cannot-write";
// One kind for several causes, such as a listable folder, no sticky bit or readable records, so
// one folder can give it more than once.
inline constexpr const char* RecordsOpen = "records-open";
// Ends the check of the results folder, so no other results-folder kind comes with it.
inline constexpr const char* ResultsFolderTilde = "results-folder-tilde";
// Also used when the folder cannot be opened for another reason, or when its probe broke off.
inline constexpr const char* ResultsFolderMissing = "results-folder-missing";
// Also used when a file stands somewhere on the path to the folder.
inline constexpr const char* ResultsFolderNotFolder = "results-folder-not-folder";
// The marker is absent or cannot be read.
inline constexpr const char* ResultsFolderUnmarked = "results-folder-unmarked";
// Found by writing a trial file as the account that runs the check.
inline constexpr const char* ResultsFolderNotWritable = "results-folder-not-writable";
inline constexpr const char* ResultsFolderNotResponding = "results-folder-not-responding";
// About the account that runs the check, not the students.
inline constexpr const char* ResultsFolderNotReadable = "results-folder-not-readable";

// Every kind above, so that the help can be held to naming each.
inline constexpr std::array All = {EmptyQuestion,
                                   EmptyAnswer,
                                   EmptyRightAnswer,
                                   DuplicateAnswers,
                                   RightAnswerNoMatch,
                                   RightAnswerSpaces,
                                   RightAnswerCase,
                                   RightAnswerSpacesAndCase,
                                   RightAnswerSeveral,
                                   WrappedParagraph,
                                   TooFewLines,
                                   UnreadContent,
                                   ExtraLine,
                                   MissingLine,
                                   NotRtf,
                                   RtfAfterMark,
                                   EmptyTitle,
                                   TitleWrapped,
                                   TitleTooWide,
                                   Settings,
                                   StudentsCannotRead,
                                   StudentsCannotWrite,
                                   RecordsOpen,
                                   ResultsFolderTilde,
                                   ResultsFolderMissing,
                                   ResultsFolderNotFolder,
                                   ResultsFolderUnmarked,
                                   ResultsFolderNotWritable,
                                   ResultsFolderNotResponding,
                                   ResultsFolderNotReadable};

}  // namespace testron::check::kind
