// What the craft AI asks of a waypoint set while it follows it: where each waypoint is, how far
// along the set the craft is, and how long it lands at a waypoint.
#include "core/region_table.h"
#include "objects/dynamic.h"
#include "terrain/ground_probe.h"
#include "world/waypoint_sets.h"

namespace {

constexpr int progress_default_radius = 100;
// Landing times on a planet surface: collecting takes long, a delivery, a wait or a landing short.
constexpr int32_t progress_collect_dwell_ms = 300000;
constexpr int32_t progress_short_dwell_ms = 10000;

// Callers pass sums such as active + 1 and active + 2, which may lie past the last place; those
// count as no waypoint.
bool progress_index_valid(int n)
{
    return n >= 0 && n < waypoints_per_set;
}

int32_t progress_dwell_for_action(uint8_t action)
{
    // The collect codes built in waypoint_actions.cpp, 176 to 199 and 218 to 225, fall in these
    // ranges; its delivery codes 214 and 215 fall in the short stay below.
    const bool collects = (action >= 176 && action <= 199) || (action >= 216 && action <= 230);
    if (collects)
        return progress_collect_dwell_ms;
    const bool short_stay = action == WAYPOINT_WAIT || (action >= 212 && action <= 215) || action == 245;
    return short_stay ? progress_short_dwell_ms : 0;
}

}  // namespace

dynamic* waypoint_set::object_at(int n) const
{
    return progress_index_valid(n) && kind[n] == WAYPOINT_OBJECT ? object[n] : nullptr;
}

int waypoint_set::radius_at(int n) const
{
    const dynamic* const target = object_at(n);
    return target != nullptr ? static_cast<int>(target->radius) : progress_default_radius;
}

vec3d waypoint_set::position_of(const dynamic& asker, int n)
{
    if (!progress_index_valid(n) || kind[n] == WAYPOINT_NONE)
        return {0.0, 0.0, asker.pos.z};
    const dynamic* const target = object_at(n);
    vec3d point = target != nullptr ? target->pos : pos[n];
    const bool on_surface = asker.region != nullptr && asker.region->surface_kind != 0;
    // height_done is set only when the probe hit terrain, so a miss is tried again on the next
    // call. The height goes into the returned point alone, never into the object's position, and a
    // fixed point gets none.
    if (on_surface && height_done[n] == 0) {
        const float height = pte_height_at(point);
        if (terrain_hit != 0) {
            height_done[n] = 1;
            if (target != nullptr && height > 0.0f)
                point.z += height;
        }
    }
    if (kind[n] == WAYPOINT_FIXED)
        point.z = asker.pos.z;
    return point;
}

bool waypoint_set::used(int n) const
{
    return progress_index_valid(n) && action[n] != WAYPOINT_EMPTY;
}

int waypoint_set::count() const
{
    int n = 0;
    while (used(n))
        ++n;
    return n;
}

uint8_t waypoint_set::next_action() const
{
    const int next = active + 1;
    return progress_index_valid(next) ? action[next] : WAYPOINT_EMPTY;
}

bool waypoint_set::advance()
{
    if (next_action() == WAYPOINT_REPEAT) {
        active = -1;
        return true;
    }
    // Two used places must lie ahead, so the last waypoint stays the one headed for. With places 0
    // to 2 used, active goes from -1 to 0 to 1, and the next call returns false.
    if (!used(active + 1) || !used(active + 2))
        return false;
    ++active;
    return true;
}

bool waypoint_set::step_back()
{
    const int8_t before = active;
    // With four places used and active at -1 this gives 2, so the set heads for place 3. An empty
    // set gives -2, fails the test below and gets its old value back.
    active = active < 0 ? static_cast<int8_t>(count() - 2) : static_cast<int8_t>(active - 1);
    if (used(active + 1))
        return true;
    active = before;
    return false;
}

int32_t waypoint_set::dwell_ms() const
{
    // The null region for a place outside 0-7 also guards the action lookup below.
    const ::region* const where = waypoint_set_region(*this, active + 1);
    if (where == nullptr || where->surface_kind == 0)
        return 0;
    return progress_dwell_for_action(action[active + 1]);
}

::region* waypoint_set_region(const waypoint_set& set, int n)
{
    if (!progress_index_valid(n))
        return nullptr;
    if (set.kind[n] == WAYPOINT_OBJECT)
        return set.object[n] != nullptr ? set.object[n]->region : nullptr;
    return set.region[n];
}
