// Preloaded into gatewright-cli by the kill test: each rename and remove first sleeps for
// GW_SLOW_RENAME_US microseconds, so that a kill lands between the steps of replacing a set of files.
#include <dlfcn.h>
#include <unistd.h>

#include <cstdlib>

namespace {

void slow_down() {
    static const long us = [] {
        const char* v = std::getenv("GW_SLOW_RENAME_US");
        return v ? std::atol(v) : 0L;
    }();
    if (us > 0) ::usleep(static_cast<useconds_t>(us));
}

template <typename F> F next(const char* name) {
    return reinterpret_cast<F>(::dlsym(RTLD_NEXT, name));
}

} // namespace

extern "C" int rename(const char* from, const char* to) {
    static const auto real = next<int (*)(const char*, const char*)>("rename");
    slow_down();
    return real(from, to);
}

extern "C" int remove(const char* path) {
    static const auto real = next<int (*)(const char*)>("remove");
    slow_down();
    return real(path);
}
