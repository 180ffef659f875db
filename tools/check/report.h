#pragma once
// What testron-check finds in a folder of question files, before it is written out as
// Russian text or JSON. Built from the program's own reader, so each question here is the
// question a student will be shown.
//
// Line numbers in a report count display lines from 1, as an editor counts lines: the
// program's line n (from 0) is line n + 1 here.

#include <optional>
#include <string>
#include <vector>

#include "document.h"
#include "document_signature.h"
#include "lab_check.h"
#include "plain_text_encoding.h"
#include "results_settings.h"
#include "test_data.h"

namespace testron::check {

struct Warning {
    int line = 0;         // display line, from 1
    std::string kind;     // a stable identifier, listed in kinds.h
    std::string message;  // in Russian, for the author
    int question = 0;     // the question concerned or the first one shifted, from 1; 0: none
};

// The program's two failures to read a file.
enum class ReadFailure { CannotOpen, CannotRead };

// One file as the program reads it.
struct FileReport {
    std::string name;                  // bare name, as the program opens it
    std::optional<std::string> error;  // the program's own message when it cannot be read
    std::string errorShown;            // that message as the program's error box shows it
    ReadFailure failure = ReadFailure::CannotOpen;
    DocumentFormat format = DocumentFormat::Rtf;
    std::optional<PlainTextEncoding> encoding;         // of a file read as plain text
    ForeignDocument document = ForeignDocument::None;  // what a plain-text file really is
    int lines = 0;                                     // display lines in the file
    std::vector<Warning> warnings;
};

struct QuestionFileReport : FileReport {
    std::vector<Question> questions;  // six when the file was read, none after an error
};

struct TitleReport : FileReport {
    std::string title;  // the splash title: line 1
};

struct FolderReport {
    std::string dir;
    TitleReport title;
    std::vector<QuestionFileReport> files;
    SettingsReading settings;  // testron.conf: its notes are warnings of kind "settings"
    LabReport lab;             // the students' access and the results folder
};

// Why the program fails, in the author's words.
std::string FailureExplanation(ReadFailure failure);

// The encoding's name as an author knows it: "UTF-8", "Windows-1251" …
std::string EncodingName(PlainTextEncoding encoding);

// "это документ Word (.docx), а не RTF: откройте его …", starting with a capital when
// `sentenceStart`.
std::string NotRtfAdvice(ForeignDocument document, bool sentenceStart);

// What the program shows in place of the text of such a document: "его разметку RTF" …
std::string ShownInstead(ForeignDocument document);

// Whether any file holds an error or a warning.
bool HasFindings(const FolderReport& report);

// Files that could not be read, and warnings over all files.
int ErrorCount(const FolderReport& report);
int WarningCount(const FolderReport& report);

}  // namespace testron::check
