#include "platform/file_mapping.h"

#include <signal.h>
#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <atomic>
#include <cstdint>
#include <cstring>
#include <utility>

namespace velomar {
namespace {

// The live mappings, for the signal handler to tell its SIGBUS from others.
// A fixed table of atomics: the handler may neither lock nor allocate.
constexpr int kSlots = 16;
std::atomic<std::uintptr_t> gBegin[kSlots];
std::atomic<std::uintptr_t> gEnd[kSlots];
std::atomic<bool> gLost[kSlots];

// What a SIGBUS on a mapping does: end the program with the message, or put zeros in place.
std::atomic<bool> gZeros{false};
char gMessage[1024];
std::size_t gMessageSize = 0;
std::atomic<bool> gEnding{false};
std::uintptr_t gPage = 4096;  // the system's, taken before the handler is set

int NoteMapping(const char* data, std::size_t size) {
    const auto begin = reinterpret_cast<std::uintptr_t>(data);
    for (int i = 0; i < kSlots; ++i) {
        std::uintptr_t empty = 0;
        if (gBegin[i].compare_exchange_strong(empty, begin)) {
            gLost[i].store(false);
            gEnd[i].store(begin + size);
            return i;
        }
    }
    return -1;  // more mappings than slots: a SIGBUS on this one stays a crash
}

void ForgetMapping(int slot) {
    if (slot < 0) return;
    gEnd[slot].store(0);
    gBegin[slot].store(0);
}

// The slot of the mapping that holds Address; -1 when none does.
int SlotOf(std::uintptr_t address) {
    for (int i = 0; i < kSlots; ++i) {
        const std::uintptr_t begin = gBegin[i].load();
        if (begin != 0 && address >= begin && address < gEnd[i].load()) return i;
    }
    return -1;
}

// Zero pages from Address's page to the end of the mapping in Slot; false when the system refuses them.
bool ZerosFrom(std::uintptr_t address, int slot) {
    const std::uintptr_t from = address / gPage * gPage;
    const std::uintptr_t to = (gEnd[slot].load() + gPage - 1) / gPage * gPage;
    void* zeros = ::mmap(reinterpret_cast<void*>(from), to - from, PROT_READ, MAP_PRIVATE | MAP_ANONYMOUS | MAP_FIXED,
                         -1, 0);
    if (zeros == MAP_FAILED) return false;
    gLost[slot].store(true);
    return true;
}

void OnBusError(int signal, siginfo_t* info, void*) {
    const int slot = info != nullptr ? SlotOf(reinterpret_cast<std::uintptr_t>(info->si_addr)) : -1;
    // The touch is made again on the zeros.
    if (slot >= 0 && gZeros.load() && ZerosFrom(reinterpret_cast<std::uintptr_t>(info->si_addr), slot)) return;
    if (slot >= 0 && !gZeros.load()) {
        // One word, also when several threads meet the loss: the others wait for the end.
        if (gEnding.exchange(true)) {
            for (;;) ::pause();
        }
        std::size_t written = 0;
        while (written < gMessageSize) {
            const ssize_t n = ::write(STDERR_FILENO, gMessage + written, gMessageSize - written);
            if (n <= 0) break;
            written += static_cast<std::size_t>(n);
        }
        ::_exit(2);
    }
    // Not ours: the signal ends the program as it would have without us.
    ::signal(signal, SIG_DFL);
    ::raise(signal);
}

void CatchBusErrors() {
    gPage = static_cast<std::uintptr_t>(::sysconf(_SC_PAGESIZE));
    struct sigaction action {};
    action.sa_sigaction = OnBusError;
    action.sa_flags = SA_SIGINFO;
    sigemptyset(&action.sa_mask);
    ::sigaction(SIGBUS, &action, nullptr);
}

}  // namespace

TFileMapping::~TFileMapping() { Release(); }

TFileMapping::TFileMapping(TFileMapping&& other) noexcept
    : data_(std::exchange(other.data_, nullptr)),
      size_(std::exchange(other.size_, 0)),
      slot_(std::exchange(other.slot_, -1)) {}

TFileMapping& TFileMapping::operator=(TFileMapping&& other) noexcept {
    if (this != &other) {
        Release();
        data_ = std::exchange(other.data_, nullptr);
        size_ = std::exchange(other.size_, 0);
        slot_ = std::exchange(other.slot_, -1);
    }
    return *this;
}

bool TFileMapping::Map(int fd, std::size_t size) {
    Release();
    if (size == 0) return false;
    void* p = ::mmap(nullptr, size, PROT_READ, MAP_PRIVATE, fd, 0);
    if (p == MAP_FAILED) return false;
    data_ = static_cast<char*>(p);
    size_ = size;
    slot_ = NoteMapping(data_, size_);
    return true;
}

void TFileMapping::Release() {
    if (data_ == nullptr) return;
    ForgetMapping(slot_);
    ::munmap(data_, size_);
    data_ = nullptr;
    size_ = 0;
    slot_ = -1;
}

void TFileMapping::GiveBack(std::size_t from, std::size_t to) const {
    static const auto page = static_cast<std::size_t>(::sysconf(_SC_PAGESIZE));
    to = std::min(to, size_);
    if (data_ == nullptr || from >= to) return;
    const std::size_t begin = from / page * page;
    const std::size_t end = to == size_ ? (to + page - 1) / page * page : to / page * page;
    // The mapping is never written: its pages hold nothing but the file's bytes.
    if (end > begin) ::madvise(data_ + begin, end - begin, MADV_DONTNEED);
}

bool TFileMapping::LostBytes() const { return slot_ >= 0 && gLost[slot_].load(); }

void EndProgramOnLostMappedBytes(std::string_view message) {
    gMessageSize = std::min(message.size(), sizeof gMessage);
    std::memcpy(gMessage, message.data(), gMessageSize);
    gZeros.store(false);
    CatchBusErrors();
}

void ReadLostMappedBytesAsZeros() {
    gZeros.store(true);
    CatchBusErrors();
}

}  // namespace velomar
