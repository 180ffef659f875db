#pragma once
// testron-results' three outputs of one results folder: the text for the terminal, CSV for
// spreadsheets, and a self-contained HTML page with a chart.

#include <string>

#include "class_results.h"

namespace testron::results {

// The class table, the per-question summary and the unreadable records.
std::string TextSummary(const ClassResults& results);

// The class table for spreadsheets: UTF-8 with a byte-order mark, ";" between fields and
// CRLF line ends, which is what spreadsheets set to Russian expect. Question columns hold
// 1 (right), 0 (wrong) or nothing (not answered).
std::string CsvTable(const ClassResults& results);

// One page, no scripts, nothing fetched: the class table, a bar chart of right answers per
// question in inline SVG, the per-question summary and the unreadable records.
std::string HtmlPage(const ClassResults& results);

}  // namespace testron::results
