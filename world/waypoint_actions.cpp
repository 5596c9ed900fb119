/*
 * Keeps a zero-terminated list of action codes for each kind of waypoint set and moves a set's
 * selected action along its list. Four lists are constants; the shuttles' list is built by
 * waypoint_action_lists_init from the class counts of the player's ship, and reads as empty until
 * that has run. waypoint_cycle_action picks the list by set number, finds the current code and
 * writes its neighbour straight into waypoint_sets.
 */
#include "world/waypoint_actions.h"

#include <algorithm>
#include <array>
#include <iterator>

#include "core/asset_manager.h"
#include "ship/gamer.h"
#include "world/waypoint_sets.h"

namespace {

// Longest list: the shuttles' three first codes, two craft-class groups of a delivery code and up
// to 16 collect codes each, nine more codes and the terminator.
constexpr int action_list_capacity = 3 + 2 * 17 + 9 + 1;
constexpr int action_craft_classes = 16;

using action_list = std::array<uint8_t, action_list_capacity>;

// Entries not given are zero, which ends the list; at least one must remain, or action_find would
// run past the array.
constexpr action_list action_capital_ship{201, 204, 203, 210, 207, 209, 234, 231, 236, 211, 233, 202, 237, 245};
constexpr action_list action_fighters{201, 204, 203, 210, 207, 208, 205, 209, 234, 236, 211, 202, 237, 245};
constexpr action_list action_vehicles{201, 230, 204, 203, 210, 207, 208, 209, 212, 235, 213, 217, 211, 202, 237};
constexpr action_list action_teams{201, 204, 203, 210, 207, 208, 209, 211, 202, 237};
// The shuttles' list around its craft-class groups.
constexpr uint8_t action_shuttle_head[] = {201, 209, 233};
constexpr uint8_t action_shuttle_tail[] = {212, 235, 216, 213, 217, 211, 202, 237, 245};
action_list action_shuttles{};

// Collect codes of the craft classes 1-16: the first four have low codes, the rest a later block.
constexpr uint8_t action_collect_code(uint8_t first_four, uint8_t from_fifth, int n)
{
    // n counts from 0: with 222 and 188, n = 3 gives 225, n = 4 gives 188 and n = 15 gives 199.
    return static_cast<uint8_t>(n < 4 ? first_four + n : from_fifth + (n - 4));
}

// Appends a delivery code and one collect code per class; nothing without classes.
int action_append_craft(action_list& list, int at, uint8_t deliver, uint8_t first_four, uint8_t from_fifth,
                        int classes)
{
    if (classes <= 0)
        return at;
    list[at++] = deliver;
    for (int n = 0; n < std::min(classes, action_craft_classes); ++n)
        list[at++] = action_collect_code(first_four, from_fifth, n);
    return at;
}

const action_list* action_list_of(int set)
{
    if (set == 0)
        return &action_capital_ship;
    if (set >= 1 && set <= 16)
        return &action_fighters;
    if (set >= 17 && set <= 32)
        return &action_shuttles;
    if (set >= 33 && set <= 48)
        return &action_vehicles;
    if (set >= 49 && set <= 64)
        return &action_teams;
    return nullptr;
}

// Position of the code in the list, or -1; the list's length in `length`.
int action_find(const action_list& list, uint8_t code, int& length)
{
    // The scan goes on after a match, because the caller also needs the full length for wrapping
    // round.
    int found = -1;
    for (length = 0; list[length] != 0; ++length) {
        if (list[length] == code && found < 0)
            found = length;
    }
    return found;
}

}  // namespace

void waypoint_action_lists_init()
{
    const AssetClass* const ship = player_asset_class();
    const int vehicle_classes = ship != nullptr ? ship->shuttleClassCount() : 0;
    const int drone_classes = ship != nullptr ? ship->fighterClassCount() : 0;
    // Cleared first, so that a rebuild with fewer classes leaves no old codes behind the tail. Two
    // vehicle classes and one drone class give 3 + 3 + 2 + 9 = 17 codes; without a ship only head
    // and tail remain, 12 codes.
    action_shuttles.fill(0);
    uint8_t* const head_end = std::copy(std::begin(action_shuttle_head), std::end(action_shuttle_head),
                                        action_shuttles.begin());
    int at = static_cast<int>(head_end - action_shuttles.data());
    at = action_append_craft(action_shuttles, at, 215, 222, 188, vehicle_classes);
    at = action_append_craft(action_shuttles, at, 214, 218, 176, drone_classes);
    std::copy(std::begin(action_shuttle_tail), std::end(action_shuttle_tail), action_shuttles.begin() + at);
}

const uint8_t* waypoint_action_list(int set)
{
    const action_list* const list = action_list_of(set);
    return list != nullptr ? list->data() : nullptr;
}

void waypoint_cycle_action(int set, bool forward)
{
    if (set < 0 || set >= waypoint_set_count)
        return;
    waypoint_set& entry = waypoint_sets[set];
    const int place = entry.selected;
    // The selection may be -1, or 8 from waypoint_set_current; neither names a place in the array.
    if (place < 0 || place >= waypoints_per_set)
        return;
    uint8_t& action = entry.action[place];
    if (action == WAYPOINT_EMPTY) {
        action = WAYPOINT_PROCEED;
        return;
    }
    const action_list* const list = action_list_of(set);
    if (list == nullptr)
        return;
    int length = 0;
    const int found = action_find(*list, action, length);
    if (found < 0)
        return;
    // Adding length before taking 1 keeps the index from going negative: from place 0 of the
    // teams' ten codes, back gives (0 + 10 - 1) % 10 = 9, code 237. length is above 0 here, since
    // a code was found.
    const int next = forward ? (found + 1) % length : (found + length - 1) % length;
    action = (*list)[next];
}

bool waypoint_action_has_target(int code)
{
    switch (code) {
    case 203: case 204: case 209: case 216: case 227: case 228: case 229: case 230: case 233: case 234: case 243:
        return true;
    default:
        return false;
    }
}
