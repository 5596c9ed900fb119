// The player's shuttles deliver and collect the drones and ground vehicles they carry; every
// outcome is reported to the comm log by the ship computer.
#include "core/object_types.h"
#include "core/region_table.h"
#include "core/text_table.h"
#include "objects/craft_slots.h"
#include "objects/dynamic.h"
#include "objects/radar_selection.h"
#include "objects/status_text.h"
#include "ship/comm_messages.h"
#include "ship/craft_records.h"
#include "ship/gamer.h"
#include "world/craft_transit.h"

namespace {

// Shuttle and vehicle slots follow one another in blocks, and records count from 0 in each. Slot
// 20 is shuttle record 3, shown as SC-4; slot 35 is vehicle record 2.
constexpr int payload_first_shuttle_slot = 17;
constexpr int payload_first_vehicle_slot = 33;
constexpr int payload_drone_launch_kind = 10;
constexpr const char* payload_drone_model = "MDRONE.3D";

// The shuttle record's index (0-15) and the number the player knows it by (SC-1 .. SC-16).
int payload_shuttle_index(const dynamic& shuttle)
{
    return shuttle.slot - payload_first_shuttle_slot;
}

int payload_shuttle_number(const dynamic& shuttle)
{
    return shuttle.slot - payload_first_shuttle_slot + 1;
}

// Both the numbers stored in the shuttle records and the n given by a caller pass through here
// before they index a record array.
bool payload_index_valid(int index)
{
    return index >= 0 && index < craft_records_per_kind;
}

bool payload_on_surface(const dynamic& shuttle)
{
    return shuttle.region != nullptr && shuttle.region->surface_kind != 0;
}

void payload_send(const char* text)
{
    comm_message(0, text, nullptr, 1000, 15, 0);
}

void payload_send_key(const char* key)
{
    payload_send(text_lookup(key));
}

// Drones count from 0 in the records but from 1 for the player, so drone 0 is reported as 1. The
// text is built in the shared status_text and sent at once, before another message can replace it.
void payload_drone_report(int drone, const char* key)
{
    status_text_format("%s %d %s", text_lookup("TRANSIT_DRONE"), drone + 1, text_lookup(key));
    payload_send(status_text);
}

// Deployed drones are listed in slot 0, whichever shuttle released them. Returning a reference
// lets callers both read the entry and replace it.
dynamic*& payload_deployed_drone(int drone)
{
    return craft_slots[0].atv_units[drone];
}

// Near means in the same region; no distance is measured.
bool payload_drone_near(const dynamic& shuttle, int drone)
{
    const dynamic* const object = payload_deployed_drone(drone);
    return object != nullptr && object->region == shuttle.region;
}

// The global number of the planet item that leads into the shuttle's surface region.
int payload_surface_item(const dynamic& shuttle)
{
    // The shuttle's region must not be null here. deliver_drone makes sure of that with its
    // surface check before it launches anything.
    const region_item* const item = shuttle.region->entry_item;
    return item != nullptr ? item->number : -1;
}

void payload_launch_drone(dynamic& shuttle, int drone)
{
    dynamic* const object = shuttle.launch(shuttle.region, payload_drone_launch_kind, 0, nullptr, 0,
                                           payload_drone_model, 1.0f, -1);
    // Nothing came out: the drone stays aboard, and the player must not hear it went out.
    if (object == nullptr) {
        payload_send_key("TRANSIT_LAUNCH_NOT_READY");
        return;
    }
    // The record changes only once the object exists, so a failed launch leaves the drone aboard
    // in the books as well.
    const int shuttle_index = payload_shuttle_index(shuttle);
    gamer->deployTeam(shuttle_index, payload_surface_item(shuttle));
    status_text_format("%s %d %s SC-%d", text_lookup("TRANSIT_DRONE_DEPLOY1"), drone + 1,
                       text_lookup("TRANSIT_DRONE_DEPLOY2"), payload_shuttle_number(shuttle));
    payload_send(status_text);
    // This entry is what collect_drone searches later; a drone missing from it could not be picked
    // up again.
    payload_deployed_drone(drone) = object;
    object->ai_state = AI_STATE_WALK_AHEAD;
    object->order = ORDER_HOLD;
    if (::objdef* const type = object->objdef; type != nullptr)
        type->ground_height = -1.0f;
    object->on_ground = 1;
}

// The first vehicle whose slot is out in the shuttle's region (n < 0), or vehicle n when it is.
int payload_vehicle_to_collect(const dynamic& shuttle, int n)
{
    const auto out_here = [&](int vehicle) {
        const craft_slot& slot = craft_slots[payload_first_vehicle_slot + vehicle];
        return slot.deploy_state == 1 && slot.region == shuttle.region;
    };
    // A request for a certain vehicle is never answered with another one. With n = 4, vehicle 4 is
    // returned or -1, even when vehicle 2 stands in the same region.
    if (n >= 0)
        return payload_index_valid(n) && out_here(n) ? n : -1;
    for (int vehicle = 0; vehicle < craft_records_per_kind; ++vehicle) {
        if (out_here(vehicle))
            return vehicle;
    }
    return -1;
}

}  // namespace

void dynamic::deliver_vehicle()
{
    // The checks run from place to cargo, and the first that fails sends its message and ends the
    // method.
    if (!payload_on_surface(*this)) {
        payload_send_key("TRANSIT_ATV_SPACE_DEPLOY");
        return;
    }
    const char* reason = nullptr;
    if (is_shuttle_slot() && gamer != nullptr) {
        const int vehicle = gamer->shuttles[payload_shuttle_index(*this)].vehicle;
        if (!payload_index_valid(vehicle)) {
            reason = "TRANSIT_NOT_ON_BOARD";
        } else if (gamer->vehicles[vehicle].state == CRAFT_READY) {
            // The launch branch returns by itself whether or not the transit succeeded, so the
            // report at the end is reached only when no launch was tried. The radar selection
            // changes only on success.
            if (transit_launch(craft_slots[payload_first_vehicle_slot + vehicle], this, nullptr))
                radar_select_target(0);
            return;
        } else {
            reason = "TRANSIT_LAUNCH_NOT_READY";
        }
    }
    if (reason != nullptr)
        status_text_format("OV %s", text_lookup(reason));
    else
        status_text_format("OV");
    payload_send(status_text);
}

void dynamic::deliver_drone()
{
    // This also rules out a null region, which the launch further down reads without a test of its
    // own.
    if (!payload_on_surface(*this)) {
        payload_send_key("TRANSIT_DRONE_SPACE_DEPLOY");
        return;
    }
    if (on_ground == 0) {
        payload_send_key("CANNOT DEPLOY DURING FLIGHT");
        return;
    }
    if (!is_shuttle_slot() || gamer == nullptr)
        return;
    const int drone = gamer->shuttles[payload_shuttle_index(*this)].team;
    if (!payload_index_valid(drone)) {
        status_text_format("%s SC-%d", text_lookup("TRANSIT_MISSING_DRONE"), payload_shuttle_number(*this));
        payload_send(status_text);
        return;
    }
    // Only a ready drone is launched. The other named states each send a report and leave the
    // record as it is.
    switch (gamer->teams[drone].state) {
    case CRAFT_DESTROYED:
        payload_drone_report(drone, "TRANSIT_DRONE_DESTROYED");
        break;
    case CRAFT_READY:
        payload_launch_drone(*this, drone);
        break;
    case CRAFT_DEPLOYED:
        payload_drone_report(drone, "TRANSIT_DRONE_DEPLOYED");
        break;
    case CRAFT_OFFLINE:
        payload_drone_report(drone, "TRANSIT_DRONE_OFFLINE");
        break;
    default:
        break;
    }
}

void dynamic::collect_drone(int n)
{
    if (!is_shuttle_slot() || gamer == nullptr)
        return;
    const int shuttle_index = payload_shuttle_index(*this);
    const int number = payload_shuttle_number(*this);
    // A shuttle holds one drone at a time, so this is settled before any search.
    if (gamer->shuttles[shuttle_index].team != carried_none) {
        status_text_format("SC-%d %s", number, text_lookup("TRANSIT_DRONE_DOCK_CONFLICT"));
        payload_send(status_text);
        return;
    }
    // The search runs only for a negative n and stops as soon as n is set. With drones 2 and 5
    // near, n becomes 2 and the loop ends. With none near it stays negative and fails the index
    // check below.
    for (int drone = 0; n < 0 && drone < craft_records_per_kind; ++drone) {
        if (payload_drone_near(*this, drone))
            n = drone;
    }
    if (!payload_index_valid(n) || !payload_drone_near(*this, n) || gamer->teams[n].state != CRAFT_DEPLOYED) {
        payload_send_key("TRANSIT_DRONE_DISTANT");
        return;
    }
    // The record has to accept the drone before its object is removed; on failure the drone stays
    // in the world and can be collected later.
    if (gamer->loadTeam(n, shuttle_index) != 0) {
        payload_send_key("TRANSIT_DOCK_FAILED");
        return;
    }
    payload_deployed_drone(n)->vanish();
    payload_deployed_drone(n) = nullptr;
    status_text_format("SC-%d %s %d", number, text_lookup("TRANSIT_RETRIEVED_DRONE"), n + 1);
    payload_send(status_text);
}

void dynamic::collect_vehicle(int n)
{
    if (!is_shuttle_slot() || gamer == nullptr)
        return;
    const int number = payload_shuttle_number(*this);
    if (gamer->shuttles[payload_shuttle_index(*this)].vehicle != carried_none) {
        status_text_format("SC-%d %s", number, text_lookup("TRANSIT_ATV_DOCK_CONFLICT"));
        payload_send(status_text);
        return;
    }
    // The result is a vehicle record index, so the slot is found by adding 33 and the player's
    // number by adding 1.
    const int vehicle = payload_vehicle_to_collect(*this, n);
    if (vehicle < 0) {
        payload_send_key("TRANSIT_ATV_DISTANT");
        return;
    }
    transit_stow_craft(this, &craft_slots[payload_first_vehicle_slot + vehicle]);
    status_text_format("SC-%d %s %d", number, text_lookup("TRANSIT_RETRIEVED_ATV"), vehicle + 1);
    payload_send(status_text);
}
