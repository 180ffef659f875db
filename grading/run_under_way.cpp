/*
 * Counts an interrupted run as live until its record's age reaches the quiet time.
 */
#include "run_under_way.h"

#include "record_store.h"

namespace testron::results {

bool UnderWay(const Run& run, std::int64_t nowSecond) {
    return run.ending == RunEnding::Interrupted &&
           nowSecond - run.endedSecond < InterimCopyQuietTime.count();
}

}  // namespace testron::results
