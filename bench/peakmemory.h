#pragma once

#include <functional>

// The memory a piece of work takes, measured in a child process so that
// nothing the benchmark did before (its fixture, earlier cases, memory freed
// but kept by the allocator) hides or inflates it.
//
//     const MemoryUse use = measureMemory([&] { makeTables(); }, [&] { loadRegister(); });
//     state.counters["peak_B_per_row"] = use.peakBytes / rows;
//
// In the child `prepare` runs first; then the freed memory goes back to the
// system (malloc_trim), the high-water mark of the resident set is reset
// (/proc/self/clear_refs) and `work` runs. Both figures are taken against the
// resident set just before `work`: `peakBytes` from the high-water mark
// (VmHWM) after it, everything counted; `heldBytes` from the anonymous part
// of the resident set (RssAnon) after it, the freed memory given back again:
// what the work keeps, without the pages of the files it read through a
// mapping, which the system drops when it needs the room. `residentBefore`
// and `residentAfter` are the whole resident set (VmRSS, the pages of mapped
// files included) just before `work` and after it, the freed memory given
// back both times. Exits the benchmark with a message when the child fails or
// the figures cannot be read.
struct MemoryUse {
    double peakBytes = 0;
    double heldBytes = 0;
    double residentBefore = 0;
    double residentAfter = 0;
};
MemoryUse measureMemory(const std::function<void()> &prepare, const std::function<void()> &work);
