/*
 * Moves crew, goods and units between ship records and the objects standing in a region. For a
 * landing party or a beam-down the records change first, and person objects are then launched for
 * those who really left. Beaming up marks the chosen crew, lets gamer decide, and then reads each
 * member's assignment to see who was taken. Loading team units changes records only, moving counts
 * from a team to its shuttle's cargo. The cargo manifest is shared working space, filled just
 * before a pod stores it.
 */
#include "world/landing_parties.h"

#include <algorithm>
#include <array>
#include <cstdio>

#include "ai/cargo_manifest.h"
#include "ai/craft_exit.h"
#include "core/item_defs.h"
#include "core/random.h"
#include "core/region_table.h"
#include "core/text_table.h"
#include "draw/camera_view.h"
#include "objects/craft_slots.h"
#include "objects/dynamic.h"
#include "objects/launch_kinds.h"
#include "ship/comm_messages.h"
#include "ship/crew_models.h"
#include "ship/crew_slots.h"
#include "ship/gamer.h"
#include "ship/person.h"
#include "world/caste_picks.h"
#include "world/item_links.h"
#include "world/tacops_state.h"
#include "world/tacops_view.h"
#include "world/waypoint_sets.h"

namespace {

constexpr uint8_t land_nobody = 255;
constexpr int land_room_transporter = 5;
constexpr int land_room_planet = 107;
constexpr int land_transporter_places = 10;
constexpr int land_row = 3;
constexpr int land_player_slot = 66;
constexpr int land_first_shuttle_slot = 17;
// dynamic.flags: marked on the map to be taken back by the transporter.
constexpr uint32_t land_beam_up_mark = 0x08000000;
// Items the transporter's goods never include in a pod.
constexpr int land_pod_first_cleared = 445;
constexpr int land_pod_last_cleared = 461;
constexpr uint32_t land_map_pitch = 0xE4000000;
constexpr uint32_t land_map_yaw = 0xC0000000;

void land_report(const char* text)
{
    comm_message(0, text, nullptr, 1000, 15, 0);
}

// The crew id of an away-team entry that a party can take: a real id that has a waypoint entry.
bool land_member_id(int id)
{
    // The upper bound also protects the later index into person_waypoint_set. Id 0 is refused
    // here; land_beam_person brings that one out through player_exit_craft instead.
    return id != land_nobody && id != 0 && id < person_waypoint_entries;
}

// A person object for the crew member launched into the region, standing still on hold.
dynamic* land_launch_person(dynamic& launcher, region* where, int id)
{
    dynamic* const person = launcher.launch(where, LAUNCH_BESIDE_PLUS_X, 0, nullptr, 0, crew_model_file(id),
                                            1.0f, static_cast<int16_t>(id));
    if (person == nullptr)
        return nullptr;
    person->slot = -1;
    person->hold();
    person->vel = {};
    person->speed = 0.0f;
    person->set_script_ids(0, crew_class_id(id));
    return person;
}

void land_put_down(dynamic& person, double x, double y)
{
    person.place_on_ground(x, y);
    person.landed_mark |= 1;
}

// The n-th person of a party stands in rows of three, three of his radii apart, starting two craft
// radii off the craft along its first axis.
void land_place_in_rows(dynamic& person, const dynamic& craft, int n)
{
    const double spacing = 3.0 * person.radius;
    const double cx = craft.orient.rotation[0][0];
    const double cy = craft.orient.rotation[1][0];
    // Remainder and whole division pick the column and row: for n = 4 both are 1, so a person of
    // radius 2 stands 6 further along x and 6 further along y. The rows follow the region's axes,
    // not the craft's heading.
    const double x = (n % land_row) * spacing + craft.pos.x - 2.0 * cx * craft.radius;
    const double y = (n / land_row) * spacing + craft.pos.y + 2.0 * cy * craft.radius;
    land_put_down(person, x, y);
}

// The crew member steps out of the ship's records onto the planet, or false when he cannot.
PERSON_CLASS* land_take_member(int id)
{
    if (is_space_force_marine(id))
        return nullptr;
    PERSON_CLASS* const member = crew_member(id);
    // movePerson comes last in the chain because it changes the ship's records; the earlier tests
    // refuse without touching them.
    if (member == nullptr || gamer == nullptr || !gamer->movePerson(member, land_room_planet))
        return nullptr;
    return member;
}

// Crew ids by transporter place. Unused places hold land_nobody, and the place number later
// decides where the person stands on the ground.
struct beam_list {
    std::array<uint8_t, land_transporter_places> ids{};
};

// The staged persons in the transporter room, in id order.
beam_list land_staged_persons()
{
    beam_list staged;
    staged.ids.fill(land_nobody);
    int n = 0;
    // Stops at ten persons; since ids are tried upwards, the lowest staged ids get the places.
    for (int id = 0; id < person_waypoint_entries && n < land_transporter_places; ++id) {
        const PERSON_CLASS* const member = crew_member(id);
        if (member != nullptr && member->getCurrentLocationId() == land_room_transporter &&
            member->getAssignment() == ASSIGN_TRANSPORTER)
            staged.ids[static_cast<size_t>(n++)] = static_cast<uint8_t>(id);
    }
    return staged;
}

// The goods the transporter sent down arrive as one cargo pod at the point.
dynamic* land_drop_goods(const std::array<int16_t, item_def_count>& before, region* where, double x, double y)
{
    // Emptied first so that goods left from an earlier use do not end up in this pod.
    cargo_manifest_clear();
    bool changed = false;
    for (int item = 0; item < item_def_count; ++item) {
        const int16_t now = gamer->transporterCount(item);
        if (now != before[static_cast<size_t>(item)]) {
            // What left the transporter is the count before minus the count now: 12 before and 5
            // now puts 7 in the pod.
            cargo_manifest[static_cast<size_t>(item)] = static_cast<int16_t>(before[static_cast<size_t>(item)] - now);
            changed = true;
        }
    }
    if (!changed)
        return nullptr;
    dynamic* const pod = craft_slots[0].launch(where, LAUNCH_BESIDE_PLUS_X, 0, nullptr, 0, "CARGO2.3D", 1.0f, -1);
    if (pod == nullptr)
        return nullptr;
    pod->place_on_ground(x, y);
    // Must come before cargo_store, or the excluded items would still be in the manifest when the
    // pod stores it.
    cargo_manifest_clear_range(land_pod_first_cleared, land_pod_last_cleared);
    pod->cargo_store();
    pod->hold();
    pod->beam_down_effect();
    return pod;
}

// The tactical map follows the player when he beams down while it is shown.
void land_map_follows(dynamic& person)
{
    if (view_mode != view_mode_tactical_map)
        return;
    // The reset goes first so that the object, angles and zoom set below are the ones that stay.
    tacops_reset(1);
    tacops_object = &person;
    view_pitch = land_map_pitch;
    view_yaw = land_map_yaw;
    tacops_set_zoom(4.0f * person.radius);
}

// The person of staged id k arrives one spacing further along than the one before.
dynamic* land_beam_person(region* where, int id, int k, double x, double y)
{
    dynamic* person = nullptr;
    if (id == 0) {
        transporter_person_id = 0;
        player_exit_craft(where, 1);
        // The player is not launched as a new person: his object is the fixed slot 66.
        person = &craft_slots[land_player_slot];
    } else {
        person = land_launch_person(craft_slots[0], where, id);
        if (person == nullptr)
            return nullptr;
        if (is_intruder_slot(id) || is_prisoner_slot(id)) {
            assign_race_and_caste(person, craft_slots[0].intruder_race, 0);
        }
    }
    // Hold, speed and script ids are set again for launched persons, because the player's object
    // has not been through land_launch_person.
    person->hold();
    person->beam_down_effect();
    person->vel = {};
    person->speed = 0.0f;
    person->set_script_ids(0, crew_class_id(id));
    const int spacing = static_cast<int>(3.0 * person->radius);
    if (person->objdef != nullptr)
        person->objdef->ground_height = 0.0f;
    // Counting from k + 1 keeps the point itself free for the goods pod. Place 0 stands one
    // spacing along x; place 2 starts the second row, at column 0.
    land_put_down(*person, x + ((k + 1) % land_row) * spacing, y + ((k + 1) / land_row) * spacing);
    if (id == 0)
        land_map_follows(*person);
    return person;
}

}  // namespace

// Starts at -1; land_beam_person sets it to 0 just before the player leaves the craft.
int16_t transporter_person_id = -1;

void transit_land_party(uint8_t waypoint_set, dynamic* craft)
{
    craft_control* const control = craft_control_of(craft);
    if (control == nullptr || craft->region == nullptr || craft->region->surface_kind == 0)
        return;
    dynamic* leader = nullptr;
    int placed = 0;
    // Entries are taken by reference so that a member who leaves can be struck from the craft's
    // list.
    for (uint8_t& entry : control->priority_targets) {
        const int id = entry;
        if (!land_member_id(id))
            continue;
        PERSON_CLASS* const member = land_take_member(id);
        if (member == nullptr)
            continue;
        person_waypoint_set[static_cast<size_t>(id)] = static_cast<int8_t>(waypoint_set);
        // Clearing the entry keeps the member from being put out again by a later landing. A
        // member who was refused above keeps his entry.
        entry = land_nobody;
        member->setMissionTarget(region_item_index_into(craft->region));
        member->setAssignment(ASSIGN_AWAY);
        dynamic* const person = land_launch_person(*craft, craft->region, id);
        if (person == nullptr)
            continue;
        // The counter rises only for persons who were launched, so a failed launch leaves no gap
        // in the rows.
        land_place_in_rows(*person, *craft, placed++);
        // The first person out leads, and the later ones escort him.
        if (leader == nullptr)
            leader = person;
        else
            person->escort(leader);
        if (person->move_mode != MOVE_FLOATING)
            person->fp_best_weapon(0);
    }
}

dynamic* transit_beam_down(region* where, double x, double y)
{
    if (gamer == nullptr || where == nullptr)
        return nullptr;
    // The staged list and the goods counts must be taken before transportDown, which changes both;
    // the steps after it compare against them.
    const beam_list staged = land_staged_persons();
    std::array<int16_t, item_def_count> before{};
    for (int item = 0; item < item_def_count; ++item)
        before[static_cast<size_t>(item)] = gamer->transporterCount(item);
    // A refusal is reported but does not end the work: the comparisons below find whatever did go
    // down.
    if (const char* const refusal = gamer->transportDown(region_item_index_into(where)))
        land_report(refusal);
    // The result is the last person to arrive, else the goods pod, else null.
    dynamic* last = land_drop_goods(before, where, x, y);
    const bool surface = where->surface_kind != 0;
    for (int k = 0; k < land_transporter_places; ++k) {
        const int id = staged.ids[static_cast<size_t>(k)];
        if (id == land_nobody)
            continue;
        PERSON_CLASS* const member = crew_member(id);
        if (member == nullptr)
            continue;
        const bool marine = is_space_force_marine(id);
        // Marines staged for a surface die there, with no object launched for them.
        if (surface && marine) {
            member->die();
            continue;
        }
        // Away from a surface only marines arrive. Either way the assignment must have become
        // ASSIGN_AWAY, which leaves out those whom transportDown kept aboard.
        if ((!surface && !marine) || member->getAssignment() != ASSIGN_AWAY)
            continue;
        if (dynamic* const person = land_beam_person(where, id, k, x, y))
            last = person;
    }
    return last;
}

void transit_beam_up(region* where)
{
    if (gamer == nullptr || where == nullptr)
        return;
    // Turns the map marks into assignments first, because transportUp is given only the region's
    // item number and not the marked objects.
    for (dynamic* object = where->objects; object != nullptr; object = object->next) {
        PERSON_CLASS* const member = object->crew_index >= 0 ? crew_member(object->crew_index) : nullptr;
        if (member != nullptr && (object->flags & land_beam_up_mark) != 0)
            member->setAssignment(ASSIGN_EXTRACT);
    }
    if (const char* const refusal = gamer->transportUp(region_item_index_into(where)))
        land_report(refusal);
    for (dynamic* object = where->objects; object != nullptr; object = object->next) {
        PERSON_CLASS* const member = object->crew_index >= 0 ? crew_member(object->crew_index) : nullptr;
        if (member == nullptr)
            continue;
        // Tested before the assignment, so a dead member is lifted whether marked or not, and
        // draws no random numbers for radiation or infection.
        if (member->getHealth() == 0) {
            object->beam_up_effect();
        } else if (member->getAssignment() == ASSIGN_EXTRACT) {
            // Still on ASSIGN_EXTRACT after transportUp means that he was not taken: he halts and
            // goes back to being away.
            object->ai_state = AI_STATE_HALT;
            member->setAssignment(ASSIGN_AWAY);
        } else if (member->getAssignment() != ASSIGN_AWAY) {
            // One chance in 20 of radiation and one in 10 of infection, drawn separately, so one
            // trip can bring both.
            if (game_rand() % 20 == 0)
                member->setFlags(PERSON_RADIATED);
            if (game_rand() % 10 == 0)
                member->setFlags(PERSON_INFECTED);
            object->beam_up_effect();
        }
    }
}

void transit_load_team_units(dynamic* shuttle)
{
    // Slot 17 is shuttle 0 and is reported as SC-1. A null shuttle becomes -1 and fails the range
    // check below.
    const int s = shuttle != nullptr ? shuttle->slot - land_first_shuttle_slot : -1;
    if (gamer == nullptr || item_defs == nullptr || s < 0 || s >= craft_records_per_kind ||
        gamer->shuttles[s].team >= gamer_team_count)
        return;
    SC_CLASS& record = gamer->shuttles[s];
    TEAM_CLASS& team = gamer->teams[record.team];
    int32_t free = gamer->shuttleFreeLoad(s);
    char text[128];
    for (int unit = 0; unit < team_slot_count; ++unit) {
        const int item = team.unit_kinds[unit];
        if (item < 0 || item >= item_def_count)
            continue;
        while (team.unit_counts[unit] > 0) {
            const int pack = item_pack_size(item_defs[item]);
            // With 5 free and a pack size of 2, two units go in and the third is refused. The
            // first unit that does not fit ends the whole loading, without trying smaller kinds,
            // and what is already loaded stays aboard.
            if (free - pack < 0) {
                std::snprintf(text, sizeof text, "SC-%d: %s", s + 1, text_lookup("DYN_AI_FULL"));
                land_report(text);
                return;
            }
            // Team count, free load and cargo change together for each unit, so stopping at any
            // point leaves the records in agreement.
            --team.unit_counts[unit];
            free -= pack;
            ++record.cargo[item];
        }
    }
    // Reached when nothing was refused for lack of room, which includes a team with no units to
    // load.
    std::snprintf(text, sizeof text, "SC-%d: %s", s + 1, text_lookup("TRANSIT_DRONE_CARGO_LOADED"));
    land_report(text);
}

bool transit_team_has_units(dynamic* shuttle)
{
    // The same slot numbering as in transit_load_team_units: slot 19 gives shuttle 2.
    const int s = shuttle != nullptr ? shuttle->slot - land_first_shuttle_slot : -1;
    if (gamer == nullptr || s < 0 || s >= craft_records_per_kind || gamer->shuttles[s].team >= gamer_team_count)
        return false;
    const TEAM_CLASS& team = gamer->teams[gamer->shuttles[s].team];
    return std::any_of(std::begin(team.unit_counts), std::end(team.unit_counts), [](int16_t n) { return n != 0; });
}

void deploy_away_team(char team_code, dynamic* craft)
{
    // The team code becomes the waypoint set stored for each member put out.
    transit_land_party(static_cast<uint8_t>(team_code), craft);
}

dynamic* transporter_deploy(region* where, const vec3d& ground_point)
{
    // Only x and y of the point are used, as the arrivals are set on the ground there.
    return transit_beam_down(where, ground_point.x, ground_point.y);
}

void transporter_evacuate(region* where)
{
    transit_beam_up(where);
}
