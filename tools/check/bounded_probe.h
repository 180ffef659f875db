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

// How long a folder may take to answer before the check says it does not.
inline constexpr std::chrono::milliseconds StandardWait{5000};

// `work`'s result, or none when it gave none within `limit` (the child is then killed and
// left to the kernel); an empty result when the child failed. `work` runs in a forked
// child; what it returns is all that comes back.
std::optional<std::string> RunBounded(const std::function<std::string()>& work,
                                      std::chrono::milliseconds limit);

// Whether the file system under `path` answers within `limit`: the path looked up and, for
// a folder, its names listed and the first bytes of each of its files read (at most the
// first hundred), or for a file its first bytes. What is missing or refused answered too:
// the check itself says what it finds there.
bool Answers(const std::string& path, std::chrono::milliseconds limit);

}  // namespace testron::check
