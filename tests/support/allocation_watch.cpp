/*
 * Installs a pair of sanitizer hooks once and adds each reported malloc to a shared count and a
 * per-thread one. Frees are ignored, so the counts only rise and a caller compares two readings.
 */
#include "support/allocation_watch.h"

#include <atomic>
#include <cstddef>

// Weak, so a program without the sanitizer still links; the address is then null and must be
// tested before the call.
extern "C" int __sanitizer_install_malloc_and_free_hooks(void (*malloc_hook)(const volatile void*, std::size_t),
                                                         void (*free_hook)(const volatile void*))
    __attribute__((weak));

namespace test_support {

namespace {

std::atomic<long> count{0};
thread_local long thread_count = 0;

void count_malloc(const volatile void*, std::size_t)
{
    count.fetch_add(1, std::memory_order_relaxed);
    ++thread_count;
}

void ignore_free(const volatile void*)
{
}

}  // namespace

bool watching_allocations()
{
    static const bool installed = __sanitizer_install_malloc_and_free_hooks != nullptr &&
        __sanitizer_install_malloc_and_free_hooks(count_malloc, ignore_free) != 0;
    return installed;
}

long allocations_so_far()
{
    return count.load(std::memory_order_relaxed);
}

long allocations_on_this_thread()
{
    return thread_count;
}

}  // namespace test_support
