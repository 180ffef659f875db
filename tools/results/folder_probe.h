#pragma once
// The results folder is often a share, and a share that hangs (a hard NFS mount whose server
// is gone) holds whoever touches it in the kernel, deaf even to SIGTERM. The folder's first
// look (stat, then its first entry) is taken in a child process: the tool waits for it only
// so long, and a share that does not answer by then is reported and left to the child.

#include <chrono>
#include <functional>
#include <string>

namespace testron::results {

inline constexpr std::chrono::seconds ProbeBound{5};

struct FolderProbe {
    enum class Outcome { Folder, NotAFolder, Missing, NoAnswer } outcome = Outcome::NoAnswer;
};

// Looks at `folder` as described above. `look` is the look itself, run in the child: it
// returns the outcome (tests give one that never returns).
using FolderLook = std::function<FolderProbe::Outcome(const std::string& folder)>;
FolderProbe ProbeFolder(const std::string& folder, std::chrono::milliseconds bound = ProbeBound,
                        const FolderLook& look = {});

}  // namespace testron::results
