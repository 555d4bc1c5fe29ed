#include "platform/dbf/filemapping.h"

#include "platform/dbf/posixfile.h"

#include <atomic>
#include <csignal>
#include <cstdint>
#include <mutex>
#include <sys/mman.h>
#include <unistd.h>

namespace dbf {

namespace {

// The mappings the bus-error handler knows, by address range. Slots are taken
// and given back with atomics only, since the handler may run at any moment.
struct Slot {
    std::atomic<std::uintptr_t> start{0}; // 0: a free slot
    std::atomic<std::uintptr_t> end{0};
    std::atomic<bool> damaged{false};
};

constexpr int kSlots = 256;
Slot g_slots[kSlots];
std::uintptr_t g_pageSize = 4096;
struct sigaction g_previous;

// A read past the end of a file that shrank under a mapping: the page becomes
// a page of zeros and the mapping is marked; any other bus error goes to the
// handler that was there before.
void onBusError(int signal, siginfo_t *info, void *context)
{
    const auto address = reinterpret_cast<std::uintptr_t>(info->si_addr);
    for (Slot &slot : g_slots) {
        const std::uintptr_t start = slot.start.load(std::memory_order_acquire);
        if (start == 0 || address < start || address >= slot.end.load(std::memory_order_acquire))
            continue;
        void *page = reinterpret_cast<void *>(address & ~(g_pageSize - 1));
        if (::mmap(page, g_pageSize, PROT_READ, MAP_PRIVATE | MAP_ANONYMOUS | MAP_FIXED, -1, 0) != MAP_FAILED) {
            slot.damaged.store(true, std::memory_order_release);
            return;
        }
        break;
    }
    if (g_previous.sa_flags & SA_SIGINFO) {
        if (g_previous.sa_sigaction) {
            g_previous.sa_sigaction(signal, info, context);
            return;
        }
    } else if (g_previous.sa_handler != SIG_DFL && g_previous.sa_handler != SIG_IGN) {
        g_previous.sa_handler(signal);
        return;
    }
    ::signal(SIGBUS, SIG_DFL);
    ::raise(SIGBUS);
}

void installHandler()
{
    static std::once_flag once;
    std::call_once(once, [] {
        g_pageSize = std::uintptr_t(::sysconf(_SC_PAGESIZE));
        struct sigaction action { };
        action.sa_sigaction = onBusError;
        action.sa_flags = SA_SIGINFO;
        sigemptyset(&action.sa_mask);
        ::sigaction(SIGBUS, &action, &g_previous);
    });
}

int takeSlot(std::uintptr_t start, std::uintptr_t end)
{
    for (int i = 0; i < kSlots; ++i) {
        std::uintptr_t free = 0;
        Slot &slot = g_slots[i];
        if (slot.start.load(std::memory_order_relaxed) != 0 || slot.end.load(std::memory_order_relaxed) != 0)
            continue;
        if (slot.end.compare_exchange_strong(free, end, std::memory_order_acq_rel)) {
            slot.damaged.store(false, std::memory_order_relaxed);
            slot.start.store(start, std::memory_order_release);
            return i;
        }
    }
    return -1;
}

} // namespace

std::shared_ptr<FileMapping> FileMapping::map(int fd, qint64 length)
{
    if (length <= 0)
        return nullptr;
    installHandler();
    countFileCall();
    void *data = ::mmap(nullptr, size_t(length), PROT_READ, MAP_SHARED, fd, 0);
    if (data == MAP_FAILED)
        return nullptr;
    const auto start = reinterpret_cast<std::uintptr_t>(data);
    const int slot = takeSlot(start, start + std::uintptr_t(length));
    if (slot < 0) {
        countFileCall();
        ::munmap(data, size_t(length));
        return nullptr;
    }
    return std::shared_ptr<FileMapping>(new FileMapping(static_cast<const char *>(data), length, slot));
}

FileMapping::FileMapping(const char *data, qint64 length, int slot)
    : m_data(data),
      m_length(length),
      m_slot(slot)
{
}

FileMapping::~FileMapping()
{
    Slot &slot = g_slots[m_slot];
    slot.start.store(0, std::memory_order_release);
    countFileCall();
    ::munmap(const_cast<char *>(m_data), size_t(m_length));
    slot.end.store(0, std::memory_order_release);
}

bool FileMapping::damaged() const
{
    return g_slots[m_slot].damaged.load(std::memory_order_acquire);
}

} // namespace dbf
