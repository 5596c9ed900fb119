/*
 * Decides whether a profile that was read may be used. One check goes over the record's craft
 * indexes and hardpoint items, and the other is fed the room exits one by one while it builds up
 * the tree of joined rooms. Both stop at the first fault and pass through profile_reject, which
 * logs the reason and supplies the false they return.
 */
#include "ship/profile_checks.h"

#include <numeric>
#include <string>

#include "core/data_error_log.h"
#include "core/item_defs.h"
#include "ship/gamer.h"

namespace {

constexpr uint8_t checks_bay_empty = 255;
constexpr int16_t checks_no_item = 9999;

bool checks_carried_index(uint8_t index)
{
    return index < craft_records_per_kind || index == carried_none;
}

bool checks_hardpoints(const int16_t (&loadout)[craft_loadout_size])
{
    for (const int16_t item : loadout) {
        // The no-item value is tested by itself; any other value must be an index into the item
        // definitions.
        if (item != checks_no_item && (item < 0 || item >= item_def_count))
            return false;
    }
    return true;
}

}  // namespace

bool profile_reject(std::string_view why)
{
    log_fatal_error("Profile not loaded: " + std::string(why));
    return false;
}

bool profile_record_holds_together(const GAMER_CLASS& record)
{
    for (int n = 0; n < craft_records_per_kind; ++n) {
        if (record.bayOrder[n] >= craft_records_per_kind && record.bayOrder[n] != checks_bay_empty)
            return profile_reject("a fighter bay holds fighter " + std::to_string(record.bayOrder[n]));
        const SC_CLASS& shuttle = record.shuttles[n];
        if (!checks_carried_index(shuttle.team) || !checks_carried_index(shuttle.vehicle))
            return profile_reject("shuttle " + std::to_string(n) + " carries a team or vehicle that does not exist");
        if (!checks_hardpoints(record.fighters[n].loadout) || !checks_hardpoints(record.vehicles[n].loadout))
            return profile_reject("the hardpoints of craft " + std::to_string(n) + " hold an unknown item");
    }
    return true;
}

profile_exit_check::profile_exit_check()
{
    // Each room starts as its own root, joined to nothing.
    std::iota(std::begin(parent_), std::end(parent_), int16_t{0});
}

int16_t profile_exit_check::root(int16_t room)
{
    while (parent_[room] != room)
        room = parent_[room] = parent_[parent_[room]];
    return room;
}

bool profile_exit_check::accept(int16_t from, int16_t to, int16_t roomsRead)
{
    // Must come first, because both ids index seen_ and parent_ below. For the same reason
    // roomsRead must not exceed profile_room_limit.
    if (from < 0 || from >= roomsRead || to < 0 || to >= roomsRead)
        return profile_reject("an exit leads from or to a room the file does not hold");
    const auto pair = [](int16_t a, int16_t b) { return static_cast<size_t>(a * profile_room_limit + b); };
    if (from == to || seen_[pair(from, to)])
        return profile_reject("room " + std::to_string(from) + " has an exit to itself or one given twice");
    seen_[pair(from, to)] = true;
    // The way back of a passage already joined.
    if (seen_[pair(to, from)])
        return true;
    // Two rooms with the same root are already connected, so another passage would close a loop.
    // After exits 0 to 1 and 1 to 2, rooms 0, 1 and 2 share root 2, and an exit from 2 to 0 is
    // refused.
    const int16_t a = root(from);
    const int16_t b = root(to);
    if (a == b)
        return profile_reject("the exit from room " + std::to_string(from) + " closes a loop");
    parent_[a] = b;
    return true;
}
