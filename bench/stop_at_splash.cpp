// Preloaded into the program (LD_PRELOAD) to end it the moment its splash stands painted
// on screen: the program paints the splash completely and then sleeps for the splash's
// seconds, so the first sleep of a second or more is that moment. The process ends there
// at once, so its run time, from exec, is the time to the splash on screen, comparable
// with bare_window's time to its first paint.

#include <dlfcn.h>
#include <time.h>
#include <unistd.h>

#include <cstdio>

namespace {

bool IsSplashWait(const timespec* duration) {
    return duration != nullptr && duration->tv_sec >= 1;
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
