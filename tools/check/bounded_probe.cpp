#include "bounded_probe.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <dirent.h>
#include <sys/stat.h>

#include <cerrno>

namespace testron::check {

namespace {

// The child writes its result and ends without running anything of the parent's at exit.
[[noreturn]] void Child(const std::function<std::string()>& work, int out) {
    // A parent ended by a signal takes the child with it, once the kernel lets it go.
    ::prctl(PR_SET_PDEATHSIG, SIGKILL);
    // A child held by the share must not hold the caller's terminal or pipes open either:
    // a script reading the report would wait for it.
    const int nothing = ::open("/dev/null", O_RDWR | O_CLOEXEC);
    if (nothing >= 0) {
        for (int stream : {STDIN_FILENO, STDOUT_FILENO, STDERR_FILENO}) ::dup2(nothing, stream);
    }
    std::string result;
    try {
        result = work();
    } catch (...) {
        ::_exit(1);
    }
    std::size_t done = 0;
    while (done < result.size()) {
        const ssize_t written = ::write(out, result.data() + done, result.size() - done);
        if (written < 0 && errno == EINTR) continue;
        if (written <= 0) ::_exit(1);
        done += static_cast<std::size_t>(written);
    }
    ::_exit(0);
}

// Reads until the child closes its end; false when the deadline passes first.
bool ReadAll(int in, std::chrono::steady_clock::time_point deadline, std::string& result) {
    char buffer[4096];
    for (;;) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0) return false;
        pollfd ready{in, POLLIN, 0};
        const int polled = ::poll(&ready, 1, static_cast<int>(left.count()));
        if (polled < 0 && errno == EINTR) continue;
        if (polled <= 0) return false;
        const ssize_t got = ::read(in, buffer, sizeof buffer);
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) return true;
        result.append(buffer, static_cast<std::size_t>(got));
    }
}

// Reads the first bytes of `path`, if it opens: enough to make a share's server answer.
void TouchHead(const std::string& path) {
    const int file = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (file < 0) return;
    struct stat status {};
    char head[512];
    if (::fstat(file, &status) == 0 && S_ISREG(status.st_mode))
        (void)!::read(file, head, sizeof head);
    ::close(file);
}

void TouchFolder(const std::string& path) {
    constexpr int MostFiles = 100;
    DIR* folder = ::opendir(path.c_str());
    if (folder == nullptr) return;
    int files = 0;
    while (const dirent* entry = ::readdir(folder)) {
        const std::string name = entry->d_name;
        if (name == "." || name == "..") continue;
        if (++files > MostFiles) break;
        TouchHead(path + "/" + name);
    }
    ::closedir(folder);
}

}  // namespace

bool Answers(const std::string& path, std::chrono::milliseconds limit) {
    const auto answer = RunBounded(
        [&] {
            struct stat status {};
            if (::stat(path.c_str(), &status) != 0) return std::string();
            S_ISDIR(status.st_mode) ? TouchFolder(path) : TouchHead(path);
            return std::string();
        },
        limit);
    return answer.has_value();
}

std::optional<std::string> RunBounded(const std::function<std::string()>& work,
                                      std::chrono::milliseconds limit) {
    int ends[2];
    if (::pipe2(ends, O_CLOEXEC) != 0) return work();  // no pipe: the work runs here, unbounded
    const pid_t child = ::fork();
    if (child < 0) {
        ::close(ends[0]);
        ::close(ends[1]);
        return work();
    }
    if (child == 0) {
        ::close(ends[0]);
        Child(work, ends[1]);
    }
    ::close(ends[1]);
    std::string result;
    const bool finished = ReadAll(ends[0], std::chrono::steady_clock::now() + limit, result);
    ::close(ends[0]);
    if (!finished) {
        ::kill(child, SIGKILL);
        // A child held in the kernel cannot die yet; it is not waited for.
        ::waitpid(child, nullptr, WNOHANG);
        return std::nullopt;
    }
    int status = 0;
    while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    // A child that failed answered, with nothing.
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return std::string();
    return result;
}

}  // namespace testron::check
