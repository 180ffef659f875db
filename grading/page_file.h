#pragma once
// Where testron-results may write its HTML page. A page written by mistake over a record,
// a student's file or the page of another program would lose it, so the page goes neither
// into the records folder nor over any file but an earlier page of its own; and it is
// written under a temporary name and renamed, so a full disk never leaves half a page.

#include <functional>
#include <optional>
#include <ostream>
#include <string>

namespace testron::results {

// Why the page may not be written to `path`, in Russian; nothing when it may.
std::optional<std::string> PageRefusal(const std::string& path, const std::string& recordsFolder);

// Writes what `write` puts out to `path` whole, or not at all. Nothing when it did, else
// why not, in Russian.
std::optional<std::string> WritePage(const std::string& path,
                                     const std::function<void(std::ostream&)>& write);

}  // namespace testron::results
