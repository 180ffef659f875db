#pragma once
// Reads a results folder one record at a time: each file into one reused buffer, through
// one reused reader, into the class builder. Memory stays the same whatever the number of
// records, apart from one row per run.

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

// The same for several folders, each a class named by its folder; a record is named with
// its class's folder («9А/….json») when there is more than one. `key`, when given, judges
// the runs again (regrade.h).
ClassResults ReadResultsFolders(const std::vector<std::string>& folders,
                                const RunFilter& filter = {}, const KeyFolder* key = nullptr,
                                const RecordCacheUse& cache = {});

}  // namespace testron::results
