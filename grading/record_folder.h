#pragma once
// Reads a results folder one record at a time: each file into one reused buffer, through
// one reused reader, into the class builder. Memory stays the same whatever the number of
// records, apart from one row per run.

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "class_results.h"
#include "record_cache.h"

namespace testron::results {

// Every record file of `folder` (see IsRecordName) that `filter` wants. A folder that cannot
// be listed is said so in ClassResults::folderError, never taken for an empty one. Records
// that can change no more are kept in the cache that `cache` names (record_cache.h) and
// read from there the next time.
ClassResults ReadResultsFolder(const std::string& folder, const RunFilter& filter = {},
                               const RecordCacheUse& cache = {});

// Told how far a reading has come: as the folder is opened and while it is listed, the names
// listed so far and a total of 0; then the records read so far of the total. Answers whether to go
// on: a window lets its user stop the reading of a slow share.
using ReadProgress = std::function<bool(std::size_t done, std::size_t total)>;

// The same, with the teacher's own cache, telling `progress` as it goes; nothing when
// `progress` said stop (the cache is then left as it was).
std::optional<ClassResults> ReadResultsFolder(const std::string& folder, const RunFilter& filter,
                                              const ReadProgress& progress);
// The same for several folders, each a class named by its folder; a record is named with
// its class's folder («9А/….json») when there is more than one. `key`, when given, judges
// the runs again (regrade.h).
ClassResults ReadResultsFolders(const std::vector<std::string>& folders,
                                const RunFilter& filter = {}, const KeyFolder* key = nullptr,
                                const RecordCacheUse& cache = {});

// Told which of the folders (from 0) is read, and how far as ReadProgress tells it; told
// 0 of 0 as each folder is begun, before it is opened.
using FoldersProgress =
    std::function<bool(std::size_t folder, std::size_t done, std::size_t total)>;

// The same, telling `progress` as it goes; nothing when `progress` said stop.
std::optional<ClassResults> ReadResultsFolders(const std::vector<std::string>& folders,
                                               const RunFilter& filter, const KeyFolder* key,
                                               const RecordCacheUse& cache,
                                               const FoldersProgress& progress);

}  // namespace testron::results
