#include "peakmemory.h"

#include <malloc.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>

namespace {

[[noreturn]] void fail(const char *what)
{
    std::fprintf(stderr, "measureMemory: %s\n", what);
    std::exit(1);
}

// The figure of a line of /proc/self/status ("VmHWM:   1234 kB"), in bytes.
double statusBytes(const char *key)
{
    FILE *status = std::fopen("/proc/self/status", "r");
    if (!status)
        fail("cannot read /proc/self/status");
    char line[256];
    double bytes = -1;
    const size_t length = std::strlen(key);
    while (std::fgets(line, sizeof line, status)) {
        if (std::strncmp(line, key, length) == 0 && line[length] == ':') {
            bytes = std::strtod(line + length + 1, nullptr) * 1024;
            break;
        }
    }
    std::fclose(status);
    if (bytes < 0)
        fail("no such line in /proc/self/status");
    return bytes;
}

void resetHighWaterMark()
{
    FILE *refs = std::fopen("/proc/self/clear_refs", "w");
    if (!refs || std::fputs("5", refs) < 0 || std::fclose(refs) != 0)
        fail("cannot reset the high-water mark through /proc/self/clear_refs");
}

} // namespace

MemoryUse measureMemory(const std::function<void()> &prepare, const std::function<void()> &work)
{
    int channel[2];
    if (pipe(channel) != 0)
        fail("cannot make a pipe");
    std::fflush(nullptr);
    const pid_t child = fork();
    if (child < 0)
        fail("cannot fork");
    if (child == 0) {
        close(channel[0]);
        MemoryUse use;
        try {
            prepare();
            malloc_trim(0);
            resetHighWaterMark();
            const double start = statusBytes("VmRSS");
            const double startAnonymous = statusBytes("RssAnon");
            work();
            use.peakBytes = statusBytes("VmHWM") - start;
            malloc_trim(0);
            use.heldBytes = statusBytes("RssAnon") - startAnonymous;
            use.residentBefore = start;
            use.residentAfter = statusBytes("VmRSS");
        } catch (const std::exception &e) {
            std::fprintf(stderr, "measureMemory: %s\n", e.what());
            _exit(1);
        }
        const bool written = write(channel[1], &use, sizeof use) == ssize_t(sizeof use);
        _exit(written ? 0 : 1);
    }
    close(channel[1]);
    MemoryUse use;
    const bool read = ::read(channel[0], &use, sizeof use) == ssize_t(sizeof use);
    close(channel[0]);
    int status = 0;
    if (waitpid(child, &status, 0) != child || !WIFEXITED(status) || WEXITSTATUS(status) != 0 || !read)
        fail("the measured child failed");
    return use;
}
