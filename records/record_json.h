#pragma once
// A result record as a JSON file, and back.
//
//   {"schema": 2, "program_version": "1.0",
//    "started_at": "2026-12-15T13:24:07+03:00", "ended_at": "…", "elapsed_seconds": 212,
//    "ending": "finished" | "time-limit" | "closed-unfinished" | "interrupted",
//    "machine": "lab-07", "student": "Иванов Пётр" | null, "title": "…",
//    "question_file": "3.rtf",
//    "questions": [{"text": "…", "answers": ["…" ×5, top to bottom as shown],
//                   "picked": 0…4 | null, "right_answer": "…", "right": true}, … ×6],
//    "left_window": {"times": 2, "seconds": 41},   (optional; not in schema 1)
//    "revision": 7,        (optional; not in schema 1: the newest copy of a run is highest)
//    "totals": {"questions": 6, "answered": 5, "right": 4}}

#include <optional>
#include <string>

#include "record_store.h"
#include "result_record.h"

namespace testron::records {

std::string RecordToJson(const ResultRecord& record);

struct ParsedRecord {
    std::optional<ResultRecord> record;
    std::string error;  // in Russian, when `record` is empty
};

// Reads a record of schema 1 or 2, checking every field it needs; fields it does not know
// are ignored.
ParsedRecord RecordFromJson(const std::string& bytes);

// What the store needs to know of a record's bytes (revision 0 when it gives none);
// nothing when they are no record.
std::optional<CopyFacts> RecordCopyFacts(const std::string& bytes);

}  // namespace testron::records
