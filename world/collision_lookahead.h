// A walk down a region's list waits on each object's record in turn: the records lie far apart and
// are seldom in the cache when the collision pass comes round. A walk that notes its objects in
// order has the records a few places ahead on its last walk fetched while it works on the current
// one, so that their fetches overlap. Where the list changed since, a fetch is only wasted: it
// reads nothing and never faults.
#pragma once

#include <cstddef>
#include <vector>

struct dynamic;

// Far enough ahead for a few records to be on their way at once, near enough for them to arrive
// before the walk gets there.
inline constexpr std::size_t collision_fetch_distance = 6;

// Asks for the cache lines of the record at `ahead` that hold the given members of `current`'s.
// Always inlined: a call of it left out of line passes for one without effects (a prefetch
// changes nothing the program can read), and the compiler drops the call with its fetches.
template <class... Members>
[[gnu::always_inline]] inline void collision_fetch(const dynamic* ahead, const dynamic& current, const Members&... members)
{
    if (ahead == nullptr)
        return;
    const auto* const base = reinterpret_cast<const char*>(&current);
    const auto* const record = reinterpret_cast<const char*>(ahead);
    (__builtin_prefetch(record + (reinterpret_cast<const char*>(&members) - base)), ...);
}

class collision_lookahead {
public:
    // The object at place `at` of the last walk that noted its order, or null.
    const dynamic* at(std::size_t place) const { return place < order_.size() ? order_[place] : nullptr; }

    // The object `collision_fetch_distance` places ahead of `place` on the last walk; notes the
    // object at `place` of this one. The order grows only with the list.
    const dynamic* step(std::size_t place, const dynamic& object)
    {
        const dynamic* const ahead = at(place + collision_fetch_distance);
        if (place < order_.size())
            order_[place] = &object;
        else
            order_.push_back(&object);
        return ahead;
    }

    // This walk ended after `count` objects.
    void finish(std::size_t count) { order_.resize(count); }

private:
    std::vector<const dynamic*> order_;
};
