/*
 * Stores the waypoint sets in one global array and carries out the edits on them. An edit looks up
 * the set by index, turns the selection into a place and changes the parallel arrays there; kind
 * tells whether the place stands for an object or a point. selected belongs to the editing and
 * active to the craft's progress, so inserting and deleting adjust both. A craft reaches its set
 * through dynamic::waypoint_set, by slot or, for crew, through person_waypoint_set.
 */
#include "world/waypoint_sets.h"

#include "objects/dynamic.h"
#include "world/waypoint_texts.h"

namespace {

// 0 is a valid set index, so the entries cannot be left zeroed; that would make every crew member
// follow set 0.
constexpr std::array<int8_t, person_waypoint_entries> waypoint_no_person_sets()
{
    std::array<int8_t, person_waypoint_entries> entries{};
    entries.fill(-1);
    return entries;
}

constexpr int waypoint_last_place = waypoints_per_set - 1;

// The set of an index, or null outside 0-66.
waypoint_set* waypoint_set_at(int set)
{
    return set >= 0 && set < waypoint_set_count ? &waypoint_sets[set] : nullptr;
}

// The selected place, or -1 when the selection names none of the eight.
int waypoint_selected_place(const waypoint_set& set)
{
    return set.selected >= 0 && set.selected <= waypoint_last_place ? set.selected : -1;
}

// Moves the waypoint at place `from` to place `to`: its action, kind and what it points at (its
// object or its position). Regions and height flags stay with their places.
void waypoint_move(waypoint_set& set, int from, int to)
{
    set.action[to] = set.action[from];
    set.kind[to] = set.kind[from];
    if (set.kind[from] == WAYPOINT_OBJECT)
        set.object[to] = set.object[from];
    else
        set.pos[to] = set.pos[from];
}

// The set whose selected place takes a new target set in `where`, its place in `place`; null when
// nothing is selected.
waypoint_set* waypoint_retarget(::region* where, int set, int& place)
{
    waypoint_set* const entry = waypoint_set_at(set);
    place = entry != nullptr ? waypoint_selected_place(*entry) : -1;
    if (place < 0)
        return nullptr;
    entry->region[place] = where;
    entry->height_done[place] = 0;
    return entry;
}

::waypoint_set* waypoint_set_in_use(int index)
{
    ::waypoint_set& set = waypoint_sets[index];
    // Deleting the only waypoint while active is 0 leaves active at -2, since waypoint_delete
    // stores place - 1 with place at -1. Raising it to -1 makes the set head for place 0.
    if (set.active < -1)
        set.active = -1;
    return &set;
}

}  // namespace

// Static storage starts with action 0, which used() counts as used, so the sets must be reset
// before anything walks them.
waypoint_set waypoint_sets[waypoint_set_count];
std::array<int8_t, person_waypoint_entries> person_waypoint_set = waypoint_no_person_sets();

waypoint_set* waypoint_sets_table()
{
    return waypoint_sets;
}

waypoint_set* waypoint_sets_base()
{
    return waypoint_sets;
}

void waypoint_set_reset(int set)
{
    waypoint_set* const entry = waypoint_set_at(set);
    if (entry == nullptr)
        return;
    for (int n = 0; n < waypoints_per_set; ++n) {
        // object and pos keep their old contents; kind NONE stops object_at and position_of from
        // reading them.
        entry->action[n] = WAYPOINT_EMPTY;
        entry->kind[n] = WAYPOINT_NONE;
        entry->region[n] = nullptr;
        entry->height_done[n] = 0;
    }
    entry->selected = -1;
    entry->active = -1;
    entry->wait_until = 0;
}

void waypoint_sets_reset_all()
{
    for (int set = 0; set < waypoint_set_count; ++set)
        waypoint_set_reset(set);
    person_waypoint_set.fill(-1);
}

void waypoints_release_object(const dynamic* object)
{
    // Reads the object's position and region, so it must run before the object is destroyed; a
    // pointer kept in a set after that would dangle. Each scan ends at the first empty place.
    for (waypoint_set& set : waypoint_sets) {
        for (int n = 0; n < waypoints_per_set && set.action[n] != WAYPOINT_EMPTY; ++n) {
            if (set.kind[n] != WAYPOINT_OBJECT || set.object[n] != object)
                continue;
            set.kind[n] = WAYPOINT_FIXED;
            set.pos[n] = object->pos;
            set.object[n] = nullptr;
            // The craft was heading for the object's region; the fixed point lies there too.
            if (object->region != nullptr)
                set.region[n] = object->region;
        }
    }
}

int waypoint_insert(int set)
{
    waypoint_set* const entry = waypoint_set_at(set);
    if (entry == nullptr)
        return -1;
    const int selected = waypoint_selected_place(*entry);
    // Tests the raw selection, because waypoint_selected_place turns 8 into -1, which would pass
    // for nothing selected and insert at place 0.
    if (entry->selected >= waypoint_last_place || entry->used(waypoint_last_place))
        return -1;
    const int place = selected + 1;
    if (selected >= 0) {
        // Runs from the top down so that each place is copied before it is overwritten. With place
        // 1 selected, places 6 to 2 move to 7 to 3 and place 2 is free.
        for (int n = waypoint_last_place - 1; n >= place; --n)
            waypoint_move(*entry, n, n + 1);
    }
    entry->action[place] = WAYPOINT_PROCEED;
    entry->kind[place] = WAYPOINT_NONE;
    entry->selected = static_cast<int8_t>(place);
    // Turns the craft back to the new waypoint when it was already further on: active 4 with an
    // insert at 2 becomes 1.
    if (entry->active > place)
        entry->active = static_cast<int8_t>(place - 1);
    return place;
}

void waypoint_delete(int set)
{
    waypoint_set* const entry = waypoint_set_at(set);
    if (entry == nullptr)
        return;
    const int selected = waypoint_selected_place(*entry);
    if (selected < 0 || !entry->used(selected))
        return;
    for (int n = selected + 1; n <= waypoint_last_place; ++n)
        waypoint_move(*entry, n, n - 1);
    entry->action[waypoint_last_place] = WAYPOINT_EMPTY;
    entry->kind[waypoint_last_place] = WAYPOINT_NONE;
    // After the gap closes, the selected place holds the waypoint that followed. If there was
    // none, the selection falls back: of three waypoints, deleting place 2 selects place 1.
    int place = selected;
    while (place >= 0 && !entry->used(place))
        --place;
    entry->selected = static_cast<int8_t>(place);
    if (entry->active > place)
        entry->active = static_cast<int8_t>(place - 1);
}

void waypoint_step(int set, bool forward)
{
    waypoint_set* const entry = waypoint_set_at(set);
    if (entry == nullptr)
        return;
    const int selected = waypoint_selected_place(*entry);
    // Leaving a WAIT the craft is heading for lets it go on.
    if (selected >= 0 && selected == entry->active + 1 && entry->action[selected] == WAYPOINT_WAIT)
        entry->wait_until = 0;
    if (selected < 0) {
        if (entry->action[0] != 0)
            entry->selected = 0;
        return;
    }
    // Stepping forward keeps this 0 when no used place follows, which is the wrap to the start.
    int place = 0;
    if (forward) {
        if (selected < waypoint_last_place && entry->used(selected + 1))
            place = selected + 1;
    } else if (selected != 0) {
        place = selected - 1;
    } else {
        for (int n = waypoint_last_place; n > 0 && place == 0; --n) {
            if (entry->action[n] != WAYPOINT_EMPTY)
                place = n;
        }
    }
    entry->selected = static_cast<int8_t>(place);
}

void waypoint_set_current(int set, int index)
{
    waypoint_set* const entry = waypoint_set_at(set);
    if (entry != nullptr && index >= -1 && index <= waypoints_per_set)
        entry->selected = static_cast<int8_t>(index);
}

void waypoint_set_object(::region* where, int set, dynamic* object)
{
    int place = -1;
    waypoint_set* const entry = waypoint_retarget(where, set, place);
    if (entry == nullptr)
        return;
    entry->kind[place] = WAYPOINT_OBJECT;
    entry->object[place] = object;
}

void waypoint_set_position(::region* where, int set, double x, double y)
{
    int place = -1;
    waypoint_set* const entry = waypoint_retarget(where, set, place);
    if (entry == nullptr)
        return;
    entry->kind[place] = WAYPOINT_FIXED;
    // position_of replaces this altitude with the asker's own when a craft steers for the point.
    entry->pos[place] = {x, y, waypoint_map_altitude};
}

int waypoint_current(int set)
{
    const waypoint_set* const entry = waypoint_set_at(set);
    // Passes on the raw selection, so the answer may be 8, for which waypoint_action_name gives an
    // empty text.
    return entry != nullptr ? entry->selected : -1;
}

int waypoint_count(int set)
{
    const waypoint_set* const entry = waypoint_set_at(set);
    return entry != nullptr ? entry->count() : 0;
}

int waypoint_current_action(int set)
{
    const waypoint_set* const entry = waypoint_set_at(set);
    const int place = entry != nullptr ? waypoint_selected_place(*entry) : -1;
    return place >= 0 ? entry->action[place] : 0;
}

const char* waypoint_action_name(int set, int index)
{
    const waypoint_set* const entry = waypoint_set_at(set);
    if (entry == nullptr || index < 0 || index > waypoint_last_place)
        return "";
    return waypoint_action_text(entry->action[index]);
}

const char* waypoint_current_action_name(int set)
{
    return waypoint_action_name(set, waypoint_current(set));
}

::waypoint_set* dynamic::waypoint_set()
{
    // A valid slot decides alone, without falling through to crew_index. While place 0 has no
    // target its kind is NONE and the craft gets no set, as right after waypoint_insert into an
    // empty one.
    if (slot >= 0 && slot < waypoint_set_count)
        return waypoint_sets[slot].kind[0] != WAYPOINT_NONE ? waypoint_set_in_use(slot) : nullptr;
    if (crew_index >= 0 && crew_index < person_waypoint_entries) {
        const int8_t index = person_waypoint_set[crew_index];
        if (index >= 0 && index < waypoint_set_count)
            return waypoint_set_in_use(index);
    }
    return nullptr;
}

int dynamic::waypoint_action_at(int n) const
{
    if (slot < 0 || slot >= waypoint_set_count || n < 0 || n >= waypoints_per_set)
        return 0;
    return waypoint_sets[slot].action[n];
}
