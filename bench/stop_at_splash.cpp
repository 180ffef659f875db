// Preloaded into the program (LD_PRELOAD) to end it the moment its splash stands painted
// on screen: the program paints the splash completely and then waits for the splash's
// seconds in an event loop, whose dispatcher blocks in poll() until the wait's timer is
// due; so the first wait of a second or more, a sleep or a poll, is that moment. The
// process ends there at once, so its run time, from exec, is the time to the splash on
// screen, comparable with bare_window's time to its first paint.

#include <dlfcn.h>
#include <poll.h>
#include <signal.h>
#include <time.h>
#include <unistd.h>

#include <cstdio>

namespace {

bool IsSplashWait(const timespec* duration) {
    return duration != nullptr && duration->tv_sec >= 1;
}

// Other threads (the session bus's, for one) may poll with long timeouts of their own;
// the splash waits on the main thread. A negative timeout waits for ever: not a timer's.
bool IsSplashPoll(long timeoutMs) {
    return timeoutMs >= 1000 && gettid() == getpid();
}

[[noreturn]] void Stop() {
    std::fflush(nullptr);
    _exit(0);
}

}  // namespace

extern "C" int nanosleep(const timespec* duration, timespec* left) {
    if (IsSplashWait(duration)) Stop();
    using Real = int (*)(const timespec*, timespec*);
    static const auto real = reinterpret_cast<Real>(dlsym(RTLD_NEXT, "nanosleep"));
    return real(duration, left);
}

extern "C" int clock_nanosleep(clockid_t clock, int flags, const timespec* duration,
                               timespec* left) {
    // An absolute deadline is no duration; the splash's wait is a relative one.
    if (flags == 0 && IsSplashWait(duration)) Stop();
    using Real = int (*)(clockid_t, int, const timespec*, timespec*);
    static const auto real = reinterpret_cast<Real>(dlsym(RTLD_NEXT, "clock_nanosleep"));
    return real(clock, flags, duration, left);
}

extern "C" int poll(pollfd* fds, nfds_t count, int timeoutMs) {
    if (IsSplashPoll(timeoutMs)) Stop();
    using Real = int (*)(pollfd*, nfds_t, int);
    static const auto real = reinterpret_cast<Real>(dlsym(RTLD_NEXT, "poll"));
    return real(fds, count, timeoutMs);
}

extern "C" int ppoll(pollfd* fds, nfds_t count, const timespec* timeout, const sigset_t* mask) {
    if (timeout != nullptr && IsSplashPoll(timeout->tv_sec * 1000)) Stop();
    using Real = int (*)(pollfd*, nfds_t, const timespec*, const sigset_t*);
    static const auto real = reinterpret_cast<Real>(dlsym(RTLD_NEXT, "ppoll"));
    return real(fds, count, timeout, mask);
}
