// Synchronisation in the shapes the game's threads use: re-entrant critical sections, counting
// semaphores with a maximum, and events that are set and reset by hand or reset by a wait.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <mutex>

namespace platform {

inline constexpr uint32_t wait_forever = 0xFFFFFFFF;

// A lock its owner may take again; each enter needs its leave.
class CriticalSection {
public:
    void enter() { mutex_.lock(); }
    void leave() { mutex_.unlock(); }
    bool try_enter() { return mutex_.try_lock(); }

private:
    std::recursive_mutex mutex_;
};

class Semaphore {
public:
    Semaphore(int32_t initial, int32_t maximum);
    // Adds to the count; false (and no change) when that would pass the maximum.
    bool release(int32_t count = 1);
    // Takes one from the count, waiting up to the timeout; false when it ran out.
    bool wait(uint32_t timeout_ms = wait_forever);

private:
    std::mutex mutex_;
    std::condition_variable changed_;
    int32_t count_;
    const int32_t maximum_;
};

class Event {
public:
    Event(bool manual_reset, bool initially_set);
    void set();
    void reset();
    // Waits until set, up to the timeout; an automatic-reset event is cleared by the wait.
    bool wait(uint32_t timeout_ms = wait_forever);

private:
    std::mutex mutex_;
    std::condition_variable changed_;
    const bool manual_reset_;
    bool set_;
};

}  // namespace platform
