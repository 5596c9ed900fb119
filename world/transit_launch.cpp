/*
 * Puts a fighter, shuttle, ground vehicle, person or other object from a craft slot into the world
 * beside a launcher. The slot number decides the kind, and the kind selects the record, object
 * type, launch point and display settings. transit_launch settles the refusals and the object type
 * first, then builds, fills, places, starts and sets down the craft in a fixed order. The player
 * record in gamer supplies health, charge and crew, and player_craft moves to the new craft when
 * the player is aboard it.
 */
#include "world/transit_launch.h"

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstdio>
#include <strings.h>

#include "core/class_registry.h"
#include "core/diagnostics.h"
#include "core/fixed_math.h"
#include "core/object_types.h"
#include "core/region_table.h"
#include "core/text_table.h"
#include "objects/craft_slots.h"
#include "objects/dynamic.h"
#include "objects/launch_kinds.h"
#include "objects/radar_selection.h"
#include "objects/status_text.h"
#include "ship/comm_messages.h"
#include "ship/craft_crew.h"
#include "ship/crew_classes.h"
#include "ship/crew_models.h"
#include "ship/gamer.h"
#include "ship/person.h"
#include "world/collision.h"
#include "world/craft_transit.h"
#include "world/item_links.h"
#include "world/launch_readiness.h"
#include "world/transit_control.h"
#include "world/transit_craft.h"

namespace {

// The values index launch_facts, so a kind added or moved here needs the same change in that
// table.
enum launch_kind { LAUNCH_NONE, LAUNCH_FIGHTER, LAUNCH_SHUTTLE, LAUNCH_ATV, LAUNCH_OTHER, LAUNCH_PERSON };

// Each constant is the first slot of its range, and the range ends where the next begins: 1 to 16
// fighters, 17 to 32 shuttles, 33 to 48 ATVs, 49 to 65 other craft, 66 the person. A record index
// is the slot minus the first slot of its range.
constexpr int launch_first_shuttle = 17;
constexpr int launch_first_atv = 33;
constexpr int launch_first_other = 49;
constexpr int launch_person_slot = 66;
// Seat value meaning that no pilot or copilot is aboard the fighter.
constexpr int launch_no_pilot = 255;
constexpr int launch_message_colour = 15;
constexpr int launch_message_delay_ms = 1000;
constexpr int launch_officer_speaker = 5;
// Rooms of the player's crew member once he stands outside the ship, and his assignment there.
constexpr int16_t launch_room_space = room_space;
constexpr int16_t launch_room_surface = room_planet;
constexpr int16_t launch_assignment_away = ASSIGN_AWAY;
constexpr const char* launch_space_person_class = "MARINE_SFORCE";
// Player-record rooms of a shuttle's and a vehicle's cabin.
constexpr int16_t launch_shuttle_room = 75;
// A cabin's room is its base plus the craft's index. Sixteen shuttles fill rooms 75 to 90, so the
// vehicles' rooms start directly after them.
constexpr int16_t launch_vehicle_room = 91;
constexpr double launch_bay_back = -1280.0;
constexpr double launch_bay_side = 640.0;
constexpr double launch_facing = 1000.0;
// The union of the three kind bits below, cleared as a group before one of them is set.
constexpr int32_t launch_filter_kind_bits = 0x1C00;
constexpr int32_t launch_filter_ground = 0x400;
constexpr int32_t launch_filter_foot = 0x800;
constexpr int32_t launch_filter_space = 0x1000;
constexpr int32_t launch_filter_all_sides = 0x7F0000;
constexpr uint8_t launch_coll_cleared = 0x80;
// launch_type's answer when the launch is refused (type 0 builds the other slots).
constexpr int launch_refused = -1;

// Per-kind constants, looked up by launch_kind.
struct launch_kind_facts {
    int16_t identity;     // the second script id of the launched craft
    int hull_system;      // its hull system in the player record
};

// Rows follow the order of launch_kind. The zero hull systems are placeholders: hull health is
// looked up for fighters, shuttles and ATVs alone.
constexpr launch_kind_facts launch_facts[] = {
    {0, 0},       // none
    {4100, 15},   // fighter
    {4101, 11},   // shuttle
    {4102, 13},   // ATV
    {0, 0},       // other slots
    {4098, 0},    // the player's person
};

// Tests the ranges in ascending order. Slot 20 is a shuttle, for example, while slot 0, negative
// slots and those above 66 give LAUNCH_NONE, which launch_type refuses.
launch_kind launch_kind_of(int slot)
{
    if (slot >= 1 && slot < launch_first_shuttle)
        return LAUNCH_FIGHTER;
    if (slot >= launch_first_shuttle && slot < launch_first_atv)
        return LAUNCH_SHUTTLE;
    if (slot >= launch_first_atv && slot < launch_first_other)
        return LAUNCH_ATV;
    if (slot >= launch_first_other && slot < launch_person_slot)
        return LAUNCH_OTHER;
    return slot == launch_person_slot ? LAUNCH_PERSON : LAUNCH_NONE;
}

// A null region counts as space.
bool launch_on_surface(const region* where)
{
    return where != nullptr && where->surface_kind != 0;
}

// Class names compare without regard to case, a space standing for the file's underscore.
bool launch_names_match(const char* stored, const char* wanted)
{
    // The space is translated on the wanted side only, so "marine sforce" matches a stored
    // "MARINE_SFORCE". A name that ends early differs at its terminator, which stops the loop
    // before either string is read past its end.
    for (;; ++stored, ++wanted) {
        const char w = *wanted == ' ' ? '_' : *wanted;
        if (std::tolower(static_cast<unsigned char>(*stored)) != std::tolower(static_cast<unsigned char>(w)))
            return false;
        if (*stored == '\0')
            return true;
    }
}

// The concrete type of the class of that name; 0 when the name is missing or names no class.
int launch_class_type(const char* name)
{
    if (name == nullptr)
        return 0;
    // The first matching row wins, and rows without a name are skipped.
    for (int i = 0; i < class_count; ++i) {
        if (class_table[i].name != nullptr && launch_names_match(class_table[i].name, name))
            return class_table[i].concrete_index;
    }
    return 0;
}

void launch_report(const char* text)
{
    comm_message(launch_officer_speaker, text, nullptr, launch_message_delay_ms, launch_message_colour, 0);
}

// "FC-%d (%s) %s", "SC-%d %s" or "OV-%d %s" with the not-ready text.
void launch_report_not_ready(launch_kind kind, int n, const char* label)
{
    // n counts from zero but is shown from one, so the fighter in slot 1 reads FC-1. The text is
    // formatted into the shared status_text before it is sent as a message.
    const char* const not_ready = text_lookup("TRANSIT_LAUNCH_NOT_READY");
    if (kind == LAUNCH_FIGHTER)
        status_text_format("FC-%d (%s) %s", n + 1, label != nullptr ? label : "", not_ready);
    else
        status_text_format("%s-%d %s", kind == LAUNCH_SHUTTLE ? "SC" : "OV", n + 1, not_ready);
    launch_report(status_text);
}

// The record's state, index and class label of a support craft; the state of a deployed craft
// skips every check.
struct launch_record {
    // Zero-based index within the record's own array of fighters, shuttles or vehicles.
    int n;
    int16_t state;
    const char* label;
};

// Needs a non-null gamer and a slot in the range of its kind. Slot 35, for example, reads
// vehicles[2]. The default branch serves the ATVs.
launch_record launch_record_of(launch_kind kind, int slot)
{
    switch (kind) {
    case LAUNCH_FIGHTER:
        return {slot - 1, gamer->fighters[slot - 1].state, fighter_class_label(slot - 1)};
    case LAUNCH_SHUTTLE:
        return {slot - launch_first_shuttle, gamer->shuttles[slot - launch_first_shuttle].state,
                shuttle_class_label(slot - launch_first_shuttle)};
    default:
        return {slot - launch_first_atv, gamer->vehicles[slot - launch_first_atv].state,
                atv_class_label(slot - launch_first_atv)};
    }
}

// The type a support craft is built as, after the checks that may refuse it.
// The player record is changed only by the last check, once nothing else can refuse.
int launch_support_type(const craft_slot& craft, launch_kind kind, const dynamic& launcher)
{
    const launch_record record = launch_record_of(kind, craft.slot);
    // A defecting fighter or shuttle leaves without readiness checks and without booking the
    // launch in the player record. An ATV is checked even then.
    const bool checked = kind == LAUNCH_ATV || craft.deploy_state != DEPLOY_DEFECTING;
    if (checked && record.state != CRAFT_DEPLOYED) {
        if (record.state != CRAFT_READY) {
            launch_report_not_ready(kind, record.n, record.label);
            return launch_refused;
        }
        // The fighter has a further readiness test of its own; when it fails, no message is sent
        // from here.
        if (kind == LAUNCH_FIGHTER && !fighter_ready(record.n))
            return launch_refused;
    }
    // The class label is the link between the player record and the object types. A label that
    // names no class stops the launch here, before the record is touched.
    const int type = launch_class_type(record.label);
    if (type == 0) {
        launch_report_not_ready(kind, record.n, record.label);
        return launch_refused;
    }
    // A defector, or a craft the record already lists as deployed, needs a type but no booking.
    if (!checked || record.state == CRAFT_DEPLOYED)
        return type;
    if (kind == LAUNCH_ATV) {
        // The launcher's slot becomes a shuttle index: an ATV leaving the shuttle in slot 19 is
        // booked against shuttle 2.
        gamer->deployVehicle(launcher.slot - launch_first_shuttle, region_item_index_into(launcher.region));
        return type;
    }
    // The call both books the launch and may refuse it. A null result means it was accepted;
    // otherwise the result is the text the officer speaks.
    const char* const refusal =
        kind == LAUNCH_FIGHTER ? gamer->launchFighter(record.n) : gamer->launchShuttle(record.n);
    if (refusal != nullptr) {
        launch_report(refusal);
        return launch_refused;
    }
    return type;
}

// The person's type: on a surface the type of the player's own crew model, in space the marines'.
int launch_person_type(const region* where)
{
    // The two lookups differ: on a surface the name is a model file, in space it is a class name.
    const bool surface = launch_on_surface(where);
    const char* const wanted = surface ? crew_model_file(0) : launch_space_person_class;
    const int type = surface ? launch_type_by_model(wanted) : launch_class_type(wanted);
    // Zero must not be passed on as a failure, because type 0 is the valid answer for the other
    // slots. A failed lookup therefore becomes launch_refused, with a log line when the debug log
    // is open.
    if (type != 0)
        return type;
    if (debug_log != nullptr)
        std::fprintf(debug_log, "No person type for %s: the person stays aboard\n", wanted != nullptr ? wanted : "");
    return launch_refused;
}

// The type the slot is built as; the craft of the player record need one.
int launch_type(const craft_slot& craft, launch_kind kind, const dynamic& launcher, const region* where)
{
    // This test comes first so that the other slots can launch without a player record.
    if (kind == LAUNCH_OTHER)
        return 0;
    // Past this point gamer is known to exist for support craft and the person, and the later
    // steps that read their records rely on it.
    if (gamer == nullptr || kind == LAUNCH_NONE)
        return launch_refused;
    return kind == LAUNCH_PERSON ? launch_person_type(where) : launch_support_type(craft, kind, launcher);
}

// Health of the one system that stands for the hull, on a scale where 100 is full. Call it only
// for fighters, shuttles and ATVs; the default branch takes the slot for an ATV's.
int launch_hull_health(launch_kind kind, int slot)
{
    const int system = launch_facts[kind].hull_system;
    switch (kind) {
    case LAUNCH_FIGHTER:
        return gamer->fighters[slot - 1].systems[system].health;
    case LAUNCH_SHUTTLE:
        return gamer->shuttles[slot - launch_first_shuttle].systems[system].health;
    default:
        return gamer->vehicles[slot - launch_first_atv].systems[system].health;
    }
}

int16_t launch_record_charge(launch_kind kind, int slot)
{
    switch (kind) {
    case LAUNCH_FIGHTER:
        return gamer->fighters[slot - 1].charge;
    case LAUNCH_SHUTTLE:
        return gamer->shuttles[slot - launch_first_shuttle].charge;
    default:
        return gamer->vehicles[slot - launch_first_atv].charge;
    }
}

// The fighter's crew: healths and the rating, integer division as the flight school rates them.
void launch_fighter_crew(craft_slot& craft, int n)
{
    // Cleared first, so a fighter without a pilot keeps zeros instead of values from the slot's
    // earlier use. In that case a copilot is not looked at either.
    craft.pilot_health = 0;
    craft.copilot_health = 0;
    craft.pilot_rating = 0;
    const int pilot_index = gamer->fcPilotAboard(n);
    const PERSON_CLASS* const pilot = pilot_index != launch_no_pilot ? gamer->pilotPerson(pilot_index) : nullptr;
    if (pilot == nullptr)
        return;
    const int copilot_index = gamer->fcCopilotAboard(n);
    const PERSON_CLASS* const copilot =
        copilot_index != launch_no_pilot ? gamer->pilotPerson(copilot_index) : nullptr;
    craft.pilot_health = pilot->getHealth();
    craft.copilot_health = copilot != nullptr ? copilot->getHealth() : 0;
    // A missing copilot adds no skill.
    const int skills = 4 * (pilot->skill + (copilot != nullptr ? copilot->skill : 0));
    if (pilot_index == craft_pilot_player) {
        // The player has a fixed 100 in place of ratingDF, since 281 is 181 plus 100. With pilot
        // skill 50 and copilot skill 20, skills is 280 and the rating is 561 / 181 = 3.
        craft.pilot_rating = (skills + 281) / 181;
        return;
    }
    // A pilot whose record is not a PILOT_CLASS is rated on skill alone. With a ratingDF of 100
    // and skills of 280 the result is again 561 / 181 = 3.
    const auto* const rated = dynamic_cast<const PILOT_CLASS*>(pilot);
    craft.pilot_rating = ((rated != nullptr ? rated->ratingDF : 0) + skills + 181) / 181;
}

// The craft goes down to the launcher's planet, if any.
void launch_follow_planet(craft_slot& craft, dynamic& launcher)
{
    // A launcher without a control part leaves the craft with no planet and a zero centre, which
    // also overwrites what the slot held before.
    const craft_control* const from = craft_control_of(&launcher);
    static_cast<craft_control&>(craft).planet_item = from != nullptr ? from->planet_item : nullptr;
    craft.planet_center = from != nullptr ? from->planet_center : vec3d{};
}

void launch_support_fields(craft_slot& craft, launch_kind kind, dynamic& launcher)
{
    launch_follow_planet(craft, launcher);
    // The recorded health is a percentage of the new object's full hull: health 75 with a hull_max
    // of 400 gives 300.
    craft.hull = muldiv(launch_hull_health(kind, craft.slot), craft.hull_max, 100);
    // The product is formed in 64 bits because it can exceed the 32-bit field. A charge of 3000
    // becomes 3000000000 and is clamped to 2147483647.
    const int64_t charge = int64_t{launch_record_charge(kind, craft.slot)} * 1000000;
    craft.charge_micro = static_cast<int32_t>(std::clamp<int64_t>(charge, INT32_MIN, INT32_MAX));
    if (kind == LAUNCH_FIGHTER)
        launch_fighter_crew(craft, craft.slot - 1);
}

// The player's crew member steps out: away from the ship, in the space or planet room.
void launch_person_leaves_ship(const region* where)
{
    PERSON_CLASS* const person = gamer->crewMember(0);
    // Without a crew member or a current location there is nothing to move, and the record stays
    // as it is.
    if (person == nullptr || person->getLocation() == nullptr)
        return;
    person->setAssignment(launch_assignment_away);
    person->setMission(0);
    const bool surface = launch_on_surface(where);
    // On a surface the mission target is the region's item index; in space it is 0.
    person->setMissionTarget(surface ? region_item_index_into(where) : 0);
    gamer->movePerson(person, surface ? launch_room_surface : launch_room_space);
}

// Relies on craft.region already being the destination, since that decides the room the crew
// member is moved to.
void launch_person_fields(craft_slot& craft)
{
    set_person_view_offset(craft);
    launch_person_leaves_ship(craft.region);
    craft.crew_index = 0;
    craft.fp_equip();
    craft.hold();
}

// Builds the slot's object; the person takes along the equipment he left in the launcher.
void launch_build(craft_slot& craft, launch_kind kind, int type, dynamic& launcher)
{
    // The item manager changes hands: it is detached from the launcher before init and attached to
    // the person afterwards, so the two do not hold it together. A launcher without items leaves
    // the person with whatever init set up.
    dvItemMgr* const items = kind == LAUNCH_PERSON ? launcher.items : nullptr;
    // Read before init so that a person who gets his equipment back also gets back the hull value
    // his slot held.
    const int32_t hull = craft.hull;
    if (items != nullptr)
        launcher.items = nullptr;
    // Saved across init and written back, because the later steps use the slot number to find the
    // record, bay side and control index.
    const int slot = craft.slot;
    craft.init(craft.region, type, &launcher, false);
    craft.slot = static_cast<int16_t>(slot);
    if (items != nullptr) {
        craft.items = items;
        craft.hull = hull;
    }
    if (kind == LAUNCH_PERSON) {
        launch_person_fields(craft);
        return;
    }
    // The other slots have no entry in the player record, so the planet is all they take over
    // here.
    if (kind == LAUNCH_OTHER)
        launch_follow_planet(craft, launcher);
    else
        launch_support_fields(craft, kind, launcher);
}

void launch_common_fields(craft_slot& craft, launch_kind kind, const dynamic& launcher)
{
    craft.shield_start = static_cast<int16_t>(craft.shield_max & 0xFFFF);
    craft.set_script_ids(0, launch_facts[kind].identity);
    craft.move_mode = MOVE_FOLLOW;
    craft.target_hold = 0;
    // The craft starts with the launcher's own velocity.
    craft.vel = launcher.vel;
    craft.hit_points = 255;
    // Must come after launch_type, which still needs to see DEPLOY_DEFECTING to skip its checks.
    craft.deploy_state = craft.deploy_state == DEPLOY_DEFECTING ? DEPLOY_DEFECTED : DEPLOY_OUT;
}

// Comparing the address as well as the number rules out an object that merely carries an ATV's
// slot number. The range test runs first, so the array index lies between 33 and 48.
bool launch_from_atv(const dynamic& launcher)
{
    return launch_kind_of(launcher.slot) == LAUNCH_ATV && &launcher == &craft_slots[launcher.slot];
}

// The target display mode and the contact filter's kind bits the craft's displays start with.
void launch_display_state(craft_slot& craft, launch_kind kind, const dynamic& launcher)
{
    const bool surface = launch_on_surface(craft.region);
    // Mode 2 is used in space, 0 on a surface, and 1 for an ATV or a person stepping out of one on
    // a surface.
    int mode = surface ? 0 : 2;
    int32_t bits = launch_filter_space;
    if (kind == LAUNCH_PERSON && surface) {
        const bool from_atv = launch_from_atv(launcher);
        mode = from_atv ? 1 : 0;
        bits = from_atv ? launch_filter_ground : launch_filter_foot;
    } else if (kind == LAUNCH_ATV && surface) {
        mode = 1;
        bits = launch_filter_ground;
    }
    craft.target_display_mode = static_cast<uint8_t>(mode);
    // Leaves exactly one kind bit set, turns on all side bits and clears bit 0; other bits
    // survive. In space an old filter of 0x0401 becomes 0x7F1000.
    craft.rtm_filter = ((craft.rtm_filter & ~launch_filter_kind_bits) | bits | launch_filter_all_sides) & ~1;
    craft.coll_flags = static_cast<uint8_t>(craft.coll_flags & ~launch_coll_cleared);
    craft.engine_on = 1;
}

// The two vectors use different frames: launch_place_craft rotates the offset by the launcher's
// orientation but adds the facing unrotated.
struct launch_place {
    vec3d offset;   // in the launcher's frame
    vec3d facing;   // in the world
};

launch_place launch_place_of(const craft_slot& craft, launch_kind kind, const dynamic& launcher)
{
    static constexpr double bay_sides[4][2] = {
        {launch_bay_side, 0.0}, {-launch_bay_side, 0.0}, {0.0, launch_bay_side}, {0.0, -launch_bay_side}};
    const vec3d ahead{launch_facing, 0.0, 0.0};
    switch (kind) {
    case LAUNCH_FIGHTER:
    case LAUNCH_SHUTTLE: {
        // Neighbouring slots leave on different sides: slots 1 to 4 take +y, -y, +z and -z, and
        // slot 5 starts over at +y. Shuttles follow the same cycle from slot 17.
        const double* const side = bay_sides[(craft.slot - 1) % 4];
        return {{launch_bay_back, side[0], side[1]}, ahead};
    }
    case LAUNCH_ATV: {
        vec3d back;
        // The facing is wanted in world axes, so the backward direction is rotated here, while the
        // offset is left for the caller to rotate.
        frame3d_rotate(back, launcher.orient, vec3d{-launch_facing, 0.0, 0.0});
        // The gap leaves room for both bodies: a launcher of radius 30 and a craft of radius 5
        // give an offset of -40 along x.
        return {{-launcher.radius - 2.0 * craft.radius, 0.0, 0.0}, back};
    }
    case LAUNCH_PERSON:
        // The person appears one launcher radius to the -y side and looks the way the launcher's
        // nose points.
        return {{0.0, -launcher.radius, 0.0}, launch_nose(launcher)};
    default:
        return {{}, ahead};
    }
}

void launch_place_craft(craft_slot& craft, launch_kind kind, const dynamic& launcher)
{
    const launch_place place = launch_place_of(craft, kind, launcher);
    vec3d at;
    // Rotate first, then add the launcher's position; the other order would swing that position
    // around the world origin.
    frame3d_rotate(at, launcher.orient, place.offset);
    vec3d_add_assign(at, launcher.pos);
    vec3d look;
    vec3d_add(look, at, place.facing);
    craft.birth_region = launcher.birth_region;
    craft.flight_mode = 0;
    craft.change_region(at, look, nullptr, craft.region);
}

void launch_start_systems(craft_slot& craft, dynamic& launcher)
{
    const craft_control* const from = craft_control_of(&launcher);
    // The new craft inherits the launcher's target, or has none when the launcher has no control
    // part.
    static_cast<craft_control&>(craft).target = from != nullptr ? from->target : nullptr;
    craft.mfd1_page = 1;
    craft.mfd_focus = 0;
    craft.build_missile_load();
    craft.launched_flag = 1;
    craft.engines_start();
    contact_count = -1;
    radar_select_target(0);
    craft.follow_waypoints();
}

// The player is aboard the launched craft: in its cockpit or cabin, or it is his person.
bool launch_player_aboard(const craft_slot& craft, launch_kind kind)
{
    const PERSON_CLASS* const me = gamer->crewMember(0);
    // The fallback of -1 equals no cabin number, so a missing crew member never counts as being in
    // a cabin.
    const int16_t room = me != nullptr ? me->getCurrentLocationId() : -1;
    switch (kind) {
    case LAUNCH_FIGHTER:
        // The pilot's seat decides here, not the room, so a player in the copilot's seat does not
        // take control.
        return gamer->fcPilotAboard(craft.slot - 1) == craft_pilot_player;
    case LAUNCH_SHUTTLE: {
        // A player sitting in the vehicle the shuttle carries is aboard too. For the shuttle in
        // slot 19 that is room 77, or room 93 if it carries vehicle 2.
        const SC_CLASS& shuttle = gamer->shuttles[craft.slot - launch_first_shuttle];
        return room == launch_shuttle_room + (craft.slot - launch_first_shuttle)
            || (shuttle.vehicle != carried_none && room == launch_vehicle_room + shuttle.vehicle);
    }
    case LAUNCH_ATV:
        return room == launch_vehicle_room + (craft.slot - launch_first_atv);
    case LAUNCH_PERSON:
        return true;
    default:
        return false;
    }
}

void launch_hand_control(craft_slot& craft, launch_kind kind)
{
    // gamer is tested again because the other slots get this far without a player record.
    if (gamer == nullptr || !launch_player_aboard(craft, kind))
        return;
    gamer->craftType = kind == LAUNCH_PERSON ? 4 : craft_slot_kind(craft.slot);
    gamer->craftIndex = static_cast<int16_t>(kind == LAUNCH_PERSON ? 0 : craft_slot_index_in_kind(craft.slot));
    // Kept before player_craft is overwritten, since the hand-over needs the craft that was under
    // control until now.
    dynamic* const previous = player_craft;
    player_craft = &craft;
    transit_take_control(previous, view_mode);
}

// A ground unit stands on the ground (or on the launcher's support) under its launch point.
void launch_set_down(craft_slot& craft, launch_kind kind, dynamic& launcher)
{
    if ((kind != LAUNCH_ATV && kind != LAUNCH_PERSON) || !launch_on_surface(craft.region))
        return;
    if (craft.objdef != nullptr)
        craft.objdef->ground_height = -1.0f;
    // Half-length of the vertical probe around the launch point. Standing on the launcher's
    // support adds the launcher's radius: a craft of radius 2 at height 100 beside a launcher of
    // radius 30 is probed from 132 down to 68.
    vec3d reach{0.0, 0.0, craft.radius};
    if (launcher.support != nullptr) {
        craft.support = launcher.support;
        reach.z += launcher.radius;
    }
    vec3d top;
    vec3d bottom;
    vec3d_add(top, craft.pos, reach);
    vec3d_sub(bottom, craft.pos, reach);
    const int h = static_cast<int>(surface_height_at(craft.region, top, bottom, craft.support) + craft.ground_height());
    // A negative height leaves the craft at its launch point. The conversion above drops the
    // fraction, so 12.7 gives 12, and -0.5 gives 0 and is accepted.
    if (h < 0)
        return;
    // The current, previous and sweep positions and the orientation's origin get the same height,
    // so the drop does not remain as a movement between them.
    craft.pos.z = craft.prev_pos.z = craft.sweep_from.z = craft.orient.origin.z = h;
}

}  // namespace

// Returns true once the craft is in the world, and false when there is no launcher, an anomaly
// holds the launcher or launch_type refuses. A null region means the launcher's own.
bool transit_launch(craft_slot& craft, dynamic* launcher, region* where)
{
    const launch_kind kind = launch_kind_of(craft.slot);
    if (launcher == nullptr)
        return false;
    // Defectors are exempt from the anomaly rule.
    if (craft.deploy_state != DEPLOY_DEFECTING && launcher->anomaly != nullptr)
        return false;
    // Every check runs before the slot changes, so a refused launch leaves it as it was.
    region* const into = where != nullptr ? where : launcher->region;
    const int type = launch_type(craft, kind, *launcher, into);
    if (type == launch_refused)
        return false;
    // Set before the build, because init, the person's room change and the display settings read
    // the region from the craft.
    craft.region = into;
    launch_build(craft, kind, type, *launcher);
    launch_common_fields(craft, kind, *launcher);
    launch_display_state(craft, kind, *launcher);
    launch_place_craft(craft, kind, *launcher);
    launch_start_systems(craft, *launcher);
    launch_hand_control(craft, kind);
    launch_set_down(craft, kind, *launcher);
    // Taken after the other steps, so the current and lowest integrity start out equal, from the
    // finished craft.
    craft.integrity = craft.integrity_low = static_cast<int16_t>(craft.systems_health());
    return true;
}

// Compares the player's crew model, ignoring case, with the listed files. Without a match, a
// control part or a model name the offset is left alone, so an offset set earlier is not reset
// here.
void set_person_view_offset(dynamic& person)
{
    static constexpr const char* eye_models[] = {
        "OFFICER_MCMDR.3D",   "OFFICER_FCMDR.3D",   "MARINE_INFANTRY.3D", "MARINE_EFORCE.3D",
        "MARINE_AFORCE.3D",   "MARINE_RFORCE.3D",   "MARINE_ECORPS.3D",   "MARINE_MCORPS.3D",
        "MARINE_SFORCE.3D",   "PILOT_MALE.3D",      "PILOT_FEMALE.3D"};
    craft_control* const control = craft_control_of(&person);
    const char* const model = crew_model_file(0);
    if (control == nullptr || model == nullptr)
        return;
    for (const char* known : eye_models) {
        if (strcasecmp(model, known) == 0) {
            control->view_offset = vec3d{-0.1, 0.0, 0.0};
            return;
        }
    }
}
