/*
 * Carries out the destruction of an object, with dynamic::explode as the entry point that runs the
 * helpers in a fixed order. What rests on the object is killed first, then the object becomes a
 * wreck with its sound and blast, and then the tow, score, log, scripts, cloak and crew are
 * settled. Losses of the player's craft come after that, because explosion_fleet_loss decides
 * whether pods may still be launched and explosion_fighter_lost needs the escape unit they yield.
 * Bays and group leadership are released at the end.
 */
#include <cstdio>

#include "core/diagnostics.h"
#include "core/object_types.h"
#include "core/random.h"
#include "core/region_table.h"
#include "draw/scene_view.h"
#include "mission/script_triggers.h"
#include "model/dv_model.h"
#include "objects/craft_slots.h"
#include "objects/dynamic.h"
#include "objects/explosion.h"
#include "objects/object_names.h"
#include "objects/scoring.h"
#include "ship/gamer.h"
#include "sound/frame_sound.h"
#include "world/attachments.h"
#include "world/command_state.h"
#include "world/contact_list.h"
#include "world/group_members.h"
#include "world/object_groups.h"
#include "world/tacops_state.h"
#include "world/transitions.h"
#include "world/waypoint_sets.h"

namespace {

constexpr uint32_t explosion_member_destroyed = 0x04;
constexpr int explosion_cloaked = 2;

struct explosion_scatter_row {
    int16_t type;
    float factor;
};

// Searched in this order; types not listed scatter nothing.
constexpr explosion_scatter_row explosion_scatter_table[] = {
    {26, 0.1f}, {25, 0.1f}, {2, 0.2f},  {3, 0.2f},  {24, 0.2f}, {23, 0.3f},  {21, 0.2f},
    {18, 0.5f}, {11, 0.3f}, {14, 0.5f}, {27, 0.5f}, {28, 0.5f}, {17, 0.2f},  {32, 0.3f},
    {33, 0.5f}, {15, 0.5f}, {19, 0.65f}, {22, 0.65f}, {20, 0.65f},
};

// What rests on the object goes with it.
void explosion_kill_attached(dynamic& object, dynamic* killer)
{
    for (attach_node* node = object.attached; node != nullptr;) {
        // The next node is read before kill(), so the walk does not depend on this node outliving
        // the call.
        attach_node* const next = node->next;
        if (node->object != nullptr)
            node->object->kill(killer, false, "Support was Destroyed");
        node = next;
    }
}

// Zero without a region or a surface, so debris in space drifts. On a surface bit 2 picks the
// stronger pull: surface_kind 3 gives 9.8, surface_kind 1 gives 1.6.
float explosion_debris_gravity(const dynamic& object)
{
    if (object.region == nullptr || object.region->surface_kind == 0)
        return 0.0f;
    return (object.region->surface_kind & 2) != 0 ? 9.8f : 1.6f;
}

// The caller must have checked model_instance, which is dereferenced at once. Gravity and scatter
// are handed over before breakApart(); a type missing from the table keeps the scatter the
// instance already has.
void explosion_break_apart(dynamic& object)
{
    dvModel& instance = *object.model_instance;
    instance.setDebrisGravity(explosion_debris_gravity(object));
    const int16_t type = explosion_type_code(object);
    for (const explosion_scatter_row& row : explosion_scatter_table) {
        if (row.type == type) {
            instance.setScatter(row.factor);
            break;
        }
    }
    instance.breakApart();
    // Keeps the clock at least one unit short of the end: with debrisEnd 50, a clock of 50 is
    // pulled back to 49.
    if (instance.debrisClock > instance.debrisEnd - 1)
        instance.debrisClock = instance.debrisEnd - 1;
}

void explosion_play(const dynamic& object, const char* name)
{
    play_sound(name, nullptr, &object, 0, 1.0f, 0);
}

void explosion_munition_sound(const dynamic& object)
{
    const objdef* const def = object.type_record();
    const int16_t type = explosion_type_code(object);
    // Rockets are recognised by flag and subtype, so they are tested before the type codes.
    // Without a type record the code is -1, no branch matches and nothing plays.
    if (def != nullptr && explosion_is_rocket(*def))
        explosion_play(object, "EXPLODE_PLANET6.WAV");
    else if (type == 30 || type == 38 || type == 39 || type == 40)
        explosion_play(object, "FGRENADE_EXPLODE1.WAV");
    else if (type == OBJTYPE_GRENADE)
        explosion_play(object, "SGRENADE_EXPLODE2.WAV");
}

void explosion_plain_sound(const dynamic& object)
{
    const objdef* const def = object.type_record();
    const int16_t type = explosion_type_code(object);
    // Mines and grenades can carry the munition flag too; they are let through to the numbered
    // sounds below instead of the fixed munition sound.
    const bool munition = def != nullptr && (def->flags & OBJDEF_FLAG_MUNITION) != 0;
    if (munition && type != OBJTYPE_MINE && !explosion_is_grenade(type)) {
        explosion_play(object, "explode_planet5.wav");
        return;
    }
    char name[32];
    // The remainder plus one gives 1 to 8 on a surface and 1 to 5 in space, which must match the
    // numbered sound files. The longest name takes 20 bytes with its terminator.
    if (object.region != nullptr && object.region->surface_kind != 0)
        std::snprintf(name, sizeof name, "explode_planet%d.wav", game_rand() % 8 + 1);
    else
        std::snprintf(name, sizeof name, "explode_space%d.wav", game_rand() % 5 + 1);
    explosion_play(object, name);
}

// The object becomes a breaking wreck (a person a falling body) with its sound and blast.
void explosion_wreck(dynamic& object)
{
    object.effects_stop();
    // The status changes before the blast because explosion_blast damages only active objects: if
    // the blast sets off another munition nearby, that second blast passes over this one.
    object.status = STATUS_DESTROYED;
    if (object.is_person()) {
        object.speed_set = 0.0f;
        object.vel = {};
        return;
    }
    explosion_break_apart(object);
    explosion_munition_sound(object);
    // explosion_blast returns true for a grenade, rocket or mine with a gun range even when it
    // hits nothing, so the plain sound is left to the other objects.
    if (!explosion_blast(object))
        explosion_plain_sound(object);
}

void explosion_release_tow(dynamic& object)
{
    object.towing = nullptr;
    // The towing craft's link is cut only while it still points here; if it has since taken
    // another object in tow, that link stays.
    if (object.towed_by != nullptr && object.towed_by->towing == &object)
        object.towed_by->towing = nullptr;
    object.towed_by = nullptr;
}

void explosion_log(const dynamic& object, const dynamic* killer, const char* reason)
{
    if (debug_log == nullptr)
        return;
    const char* const name = object_display_name(&object);
    if (killer != nullptr && reason != nullptr)
        std::fprintf(debug_log, "%s destroyed by %s (%s)\n", name, object_display_name(killer), reason);
    else if (killer != nullptr)
        std::fprintf(debug_log, "%s destroyed by %s\n", name, object_display_name(killer));
    else if (reason != nullptr)
        std::fprintf(debug_log, "%s destroyed by %s\n", name, reason);
    else
        std::fprintf(debug_log, "%s destroyed by nothing\n", name);
}

void explosion_end_cloak(dynamic& object)
{
    // The cloak state has to be tested before cloak_clear() is called, since the contact count is
    // reset only for an object that was in state 2.
    if (object.cloak == explosion_cloaked)
        contact_count = -1;
    if (object.cloak != 0)
        object.cloak_clear();
}

void explosion_crew_dies(dynamic& object)
{
    if (object.crew_index >= 0) {
        if (gamer != nullptr)
            gamer->killPerson(object.crew_index);
        // A crew index can lie beyond the waypoint table, so it is checked against the table's
        // size before the entry is set to -1.
        if (object.crew_index < person_waypoint_entries)
            person_waypoint_set[static_cast<size_t>(object.crew_index)] = -1;
    }
    if (&object == player_craft) {
        viewed_object = &object;
        transit_craft_destroyed();
    }
}

void explosion_player_vehicle_lost(dynamic& object)
{
    if (&object == player_craft) {
        viewed_object = &object;
        transit_player_destroyed();
    }
}

constexpr int explosion_first_shuttle_slot = 17;
constexpr int explosion_first_vehicle_slot = 33;
constexpr int explosion_last_vehicle_slot = 48;

bool explosion_is_vehicle_slot(const dynamic& object)
{
    return object.slot >= explosion_first_vehicle_slot && object.slot <= explosion_last_vehicle_slot;
}

// The player's craft in the world are lost with their records; returns whether pods may still
// come out.
bool explosion_fleet_loss(dynamic& object, bool allow_pods)
{
    // An object without a craft_control has no fleet record to lose, and the caller's choice about
    // pods passes through unchanged.
    craft_control* const control = craft_control_of(&object);
    if (control == nullptr)
        return allow_pods;
    const bool vehicle_out = explosion_is_vehicle_slot(object) && control->deploy_state == 1;
    const bool shuttle_out = object.is_shuttle_slot() && control->is_deployed();
    if (vehicle_out || shuttle_out) {
        object.reset_waypoints();
        object.vel = {};
        // Slots are turned into zero-based indices for gamer: vehicle slot 35 becomes vehicle 2,
        // shuttle slot 20 becomes shuttle 3.
        if (gamer != nullptr && vehicle_out)
            gamer->vehicleLost(object.slot - explosion_first_vehicle_slot);
        else if (gamer != nullptr)
            gamer->shuttleLost(object.slot - explosion_first_shuttle_slot);
        control->deploy_state = 0;
        explosion_player_vehicle_lost(object);
    } else if (object.is_fighter_slot() && control->is_deployed()) {
        // The deploy state is left alone here, because explosion_fighter_lost still reads it to
        // choose between an ejection and a lost fighter.
        object.reset_waypoints();
        object.vel = {};
    } else if (object.is_fighter_slot() && control->deploy_state == 2) {
        if (gamer != nullptr)
            gamer->evacPodsLost(object.slot - 1);
        // In state 2 the slot is already the pilot's escape pod, so no further pods may come out
        // of it.
        return false;
    }
    return allow_pods;
}

void explosion_command_craft_lost(dynamic& object)
{
    object.reset_waypoints();
    if (map_region != nullptr)
        tacops_exit();
    transit_to_command_craft();
}

}  // namespace

void explosion_release_member(dynamic& object)
{
    if (object.group_member == nullptr)
        return;
    object.group_member->flags |= explosion_member_destroyed;
    object.group_member->flags &= ~GROUP_MEMBER_HELD;
}

void dynamic::explode(dynamic* killer, bool allow_pods, const char* reason)
{
    // Vessels afloat sink first; the sinking kills them again on the seabed.
    if (is_naval() && move_mode != MOVE_ON_SEABED) {
        start_listing();
        return;
    }
    explosion_kill_attached(*this, killer);
    if (explosion_is_grenade(explosion_type_code(*this))) {
        // Only the rotation is reset: the origin is saved and put back, so the grenade still goes
        // off where it lies.
        const vec3d origin = orient.origin;
        frame3d_identity(orient);
        orient.origin = origin;
    }
    // Without a model group and instance there is no wreck, sound or blast, but the bookkeeping
    // below still runs.
    if (model_group != nullptr && model_instance != nullptr)
        explosion_wreck(*this);
    explosion_release_tow(*this);
    score_destroyed(this, killer);
    explosion_log(*this, killer, reason);
    script_fire_destroyed(this, killer);
    script_fire_removed(this);
    explosion_end_cloak(*this);
    explosion_crew_dies(*this);
    const bool pods = explosion_fleet_loss(*this, allow_pods);
    // Score, log and script triggers come before this point because an ejection swaps this record
    // with the escape unit; afterwards it no longer stands for the wreck.
    dynamic* const escape_unit = pods ? explosion_launch_pods(*this) : nullptr;
    if (is_fighter_slot())
        explosion_fighter_lost(*this, escape_unit, pods);
    if (is_command_craft())
        explosion_command_craft_lost(*this);
    explosion_release_bays(*this);
    if (order != ORDER_STANDARD_ORBIT)
        pass_leadership();
    if (debug_log != nullptr)
        std::fprintf(debug_log, "%s exploded\n", object_display_name(this));
}
