/*
 * Semaphore and Event each guard their state with a mutex and share one helper that sleeps until a
 * condition on that state holds or time runs out. A successful wait takes its count or clears its
 * event under the same lock, so no two threads take the same one.
 */
#include "platform/sys/sync.h"

#include <chrono>

namespace platform {

namespace {

template <typename Ready>
bool wait_for(std::condition_variable& changed, std::unique_lock<std::mutex>& lock, uint32_t timeout_ms, Ready ready)
{
    // A marker, not a duration: as milliseconds it would end after about 49.7 days.
    if (timeout_ms == wait_forever) {
        changed.wait(lock, ready);
        return true;
    }
    return changed.wait_for(lock, std::chrono::milliseconds(timeout_ms), ready);
}

}  // namespace

Semaphore::Semaphore(int32_t initial, int32_t maximum)
    : count_(initial), maximum_(maximum)
{
}

bool Semaphore::release(int32_t count)
{
    {
        const std::lock_guard lock(mutex_);
        // Comparing with the room left cannot overflow as count_ + count could: at 3 of 5,
        // releasing 3 fails because 3 > 2.
        if (count <= 0 || count > maximum_ - count_)
            return false;
        count_ += count;
    }
    changed_.notify_all();
    return true;
}

bool Semaphore::wait(uint32_t timeout_ms)
{
    std::unique_lock lock(mutex_);
    if (!wait_for(changed_, lock, timeout_ms, [this] { return count_ > 0; }))
        return false;
    --count_;
    return true;
}

Event::Event(bool manual_reset, bool initially_set)
    : manual_reset_(manual_reset), set_(initially_set)
{
}

void Event::set()
{
    {
        const std::lock_guard lock(mutex_);
        set_ = true;
    }
    changed_.notify_all();
}

void Event::reset()
{
    const std::lock_guard lock(mutex_);
    set_ = false;
}

bool Event::wait(uint32_t timeout_ms)
{
    std::unique_lock lock(mutex_);
    if (!wait_for(changed_, lock, timeout_ms, [this] { return set_; }))
        return false;
    // set() wakes every waiter; the first to get the lock clears the flag, and the others sleep
    // on.
    if (!manual_reset_)
        set_ = false;
    return true;
}

}  // namespace platform
