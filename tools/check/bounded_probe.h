#pragma once
// Work on a folder that may sit on a share that does not answer. A hard network mount
// holds every process that touches it in the kernel until the server answers, where no
// signal reaches it; the work runs in a child process instead, and the tool stops waiting
// for it after a time limit, so the tool itself always ends.

#include <chrono>
#include <functional>
#include <optional>
#include <string>

namespace testron::check {

// `work`'s result, or none when it gave none within `limit` (the child is then killed and
// left to the kernel); an empty result when the child failed. `work` runs in a forked
// child; what it returns is all that comes back.
std::optional<std::string> RunBounded(const std::function<std::string()>& work,
                                      std::chrono::milliseconds limit);

}  // namespace testron::check
