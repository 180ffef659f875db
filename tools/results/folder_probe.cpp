#include "folder_probe.h"

#include <dirent.h>
#include <poll.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>

namespace testron::results {

namespace {

using Outcome = FolderProbe::Outcome;

Outcome Look(const std::string& folder) {
    struct stat info {};
    if (::stat(folder.c_str(), &info) != 0) {
        // A folder that cannot be looked at for another reason is said so when it is read.
        return errno == ENOENT || errno == ENOTDIR ? Outcome::Missing : Outcome::Folder;
    }
    if (!S_ISDIR(info.st_mode)) return Outcome::NotAFolder;
    if (DIR* listing = ::opendir(folder.c_str())) {
        ::readdir(listing);
        ::closedir(listing);
    }
    return Outcome::Folder;
}

// Waits up to `bound` for the child's one byte.
bool Answered(int pipe, std::chrono::milliseconds bound, char& answer) {
    const auto deadline = std::chrono::steady_clock::now() + bound;
    while (true) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0) return false;
        pollfd wanted{pipe, POLLIN, 0};
        const int ready = ::poll(&wanted, 1, static_cast<int>(left.count()));
        if (ready < 0 && errno == EINTR) continue;
        if (ready <= 0) return false;
        return ::read(pipe, &answer, 1) == 1;
    }
}

}  // namespace

FolderProbe ProbeFolder(const std::string& folder, std::chrono::milliseconds bound,
                        const FolderLook& look) {
    int ends[2];
    if (::pipe(ends) != 0) return {Look(folder)};  // no pipe to spare: look here instead
    const pid_t child = ::fork();
    if (child < 0) {
        ::close(ends[0]), ::close(ends[1]);
        return {Look(folder)};
    }
    if (child == 0) {
        ::close(ends[0]);
        const char answer = static_cast<char>(look ? look(folder) : Look(folder));
        const ssize_t written = ::write(ends[1], &answer, 1);
        ::_exit(written == 1 ? 0 : 1);
    }
    ::close(ends[1]);
    char answer = 0;
    const bool answered = Answered(ends[0], bound, answer);
    ::close(ends[0]);
    if (!answered) {
        // The child may be stuck in the kernel: it is told to go and not waited for.
        ::kill(child, SIGKILL);
        ::waitpid(child, nullptr, WNOHANG);
        return {Outcome::NoAnswer};
    }
    ::waitpid(child, nullptr, 0);
    return {static_cast<Outcome>(answer)};
}

}  // namespace testron::results
