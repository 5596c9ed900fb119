#include "world/waypoint_sets.h"

#include "objects/dynamic.h"

// TODO(stand-in): only what the orders read: the sets, the crew entries and the lookups. Editing,
// actions, positions and saving come with the waypoint planning.
namespace {

constexpr std::array<int8_t, person_waypoint_entries> waypoint_no_person_sets()
{
    std::array<int8_t, person_waypoint_entries> entries{};
    entries.fill(-1);
    return entries;
}

bool waypoint_index_valid(int n)
{
    return n >= 0 && n < waypoints_per_set;
}

::waypoint_set* waypoint_set_in_use(int index)
{
    ::waypoint_set& set = waypoint_sets[index];
    if (set.active < -1)
        set.active = -1;
    return &set;
}

}  // namespace

waypoint_set waypoint_sets[waypoint_set_count];
std::array<int8_t, person_waypoint_entries> person_waypoint_set = waypoint_no_person_sets();

dynamic* waypoint_set::object_at(int n) const
{
    return waypoint_index_valid(n) && kind[n] == WAYPOINT_OBJECT ? object[n] : nullptr;
}

::region* waypoint_set_region(const waypoint_set& set, int n)
{
    if (!waypoint_index_valid(n))
        return nullptr;
    if (set.kind[n] == WAYPOINT_OBJECT)
        return set.object[n] != nullptr ? set.object[n]->region : nullptr;
    return set.region[n];
}

void waypoint_set_reset(int set)
{
    if (set < 0 || set >= waypoint_set_count)
        return;
    ::waypoint_set& entry = waypoint_sets[set];
    for (int n = 0; n < waypoints_per_set; ++n) {
        entry.action[n] = WAYPOINT_EMPTY;
        entry.kind[n] = WAYPOINT_NONE;
        entry.region[n] = nullptr;
        entry.height_done[n] = 0;
    }
    entry.selected = -1;
    entry.active = -1;
    entry.wait_until = 0;
}

void waypoints_release_object(const dynamic* object)
{
    for (::waypoint_set& set : waypoint_sets) {
        for (int n = 0; n < waypoints_per_set && set.action[n] != WAYPOINT_EMPTY; ++n) {
            if (set.kind[n] != WAYPOINT_OBJECT || set.object[n] != object)
                continue;
            set.kind[n] = WAYPOINT_FIXED;
            set.pos[n] = object->pos;
            set.object[n] = nullptr;
        }
    }
}

::waypoint_set* dynamic::waypoint_set()
{
    if (slot >= 0 && slot < waypoint_set_count)
        return waypoint_sets[slot].kind[0] != WAYPOINT_NONE ? waypoint_set_in_use(slot) : nullptr;
    if (crew_index >= 0 && crew_index < person_waypoint_entries) {
        const int8_t index = person_waypoint_set[crew_index];
        if (index >= 0 && index < waypoint_set_count)
            return waypoint_set_in_use(index);
    }
    return nullptr;
}
