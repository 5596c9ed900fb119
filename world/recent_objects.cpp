/*
 * Keeps three fixed-size arrays as most-recent-first lists, chosen by number through recent_list.
 * Adding moves or inserts at the front, while forgetting and removing only leave null holes, which
 * the next insertion of a new object closes. The arrays hold plain pointers, so an object has to
 * be forgotten before it goes away.
 */
#include "world/recent_objects.h"

#include <algorithm>
#include <span>

#include "mission/save_file_globals.h"

namespace {

// The span refers to the global array itself, so writes through it change the saved list. An
// unknown number gives an empty span, which the callers treat as a list without entries.
std::span<dynamic*> recent_list(int list)
{
    switch (list) {
    case 0:
        return recently_observed;
    case 1:
        return recently_ordered;
    case 2:
        return priority_targets;
    default:
        return {};
    }
}

// Each hole takes the next entry after it, keeping the order.
void recent_compact(std::span<dynamic*> entries)
{
    const auto end = std::stable_partition(entries.begin(), entries.end(), [](const dynamic* d) { return d != nullptr; });
    std::fill(end, entries.end(), nullptr);
}

}  // namespace

void recent_objects_add(int list, dynamic* object)
{
    const std::span<dynamic*> entries = recent_list(list);
    if (object == nullptr || entries.empty())
        return;
    // In [A, B, C], adding C gives [C, A, B]. In [A, null, B], adding D first closes the hole to
    // [A, B, null] and then gives [D, A, B], so nothing is lost while a hole is left.
    const auto found = std::find(entries.begin(), entries.end(), object);
    if (found == entries.end())
        recent_compact(entries);
    // Everything before the old place (or the whole list but its last entry) moves back by one.
    const auto last = found != entries.end() ? found : entries.end() - 1;
    // The ranges overlap by all but one entry, so the copy has to run from the back.
    std::move_backward(entries.begin(), last, last + 1);
    entries.front() = object;
}

bool recent_objects_contains(int list, const dynamic* object)
{
    const std::span<dynamic*> entries = recent_list(list);
    return object != nullptr && std::find(entries.begin(), entries.end(), object) != entries.end();
}

// A null object is harmless here: it matches only entries that are already null.
void recent_objects_forget(const dynamic* object)
{
    for (int list = 0; list < recent_objects_lists; ++list) {
        for (dynamic*& entry : recent_list(list)) {
            if (entry == object)
                entry = nullptr;
        }
    }
}

bool priority_targets_has(const dynamic* object)
{
    return recent_objects_contains(2, object);
}

bool priority_targets_has_room()
{
    return std::find(std::begin(priority_targets), std::end(priority_targets), nullptr) != std::end(priority_targets);
}

void priority_targets_remove(const dynamic* object)
{
    for (dynamic*& entry : priority_targets) {
        if (entry == object && object != nullptr)
            entry = nullptr;
    }
}
