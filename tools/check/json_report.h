#pragma once
// The report for scripts: the same findings as JSON, UTF-8.
//
// {"dir": "…",
//  "title": {"name": "ini", "error": null, "format": "plain", "lines": 1, "text": "…",
//            "warnings": […]},
//  "files": [{"name": "1.rtf", "error": null or the program's message,
//             "format": "rtf" or "plain" (null after an error), "lines": N,
//             "questions": [{"text": "…", "answers": [five strings], "right": "…"}],
//             "warnings": [{"line": n, "kind": "…", "message": "…"}]}]}
//
// "line" counts display lines from 1, as the text report does.

#include <QByteArray>

#include "report.h"

namespace testron::check {

QByteArray JsonReport(const FolderReport& report);

}  // namespace testron::check
