#include "objects/region_update.h"

#include <cstdio>

#include "core/config_mgr.h"
#include "core/diagnostics.h"
#include "core/object_types.h"
#include "core/region_table.h"
#include "core/text_table.h"
#include "draw/scene_view.h"
#include "objects/craft_control.h"
#include "objects/craft_slots.h"
#include "objects/dynamic.h"
#include "objects/motion_scratch.h"
#include "objects/object_hazards.h"
#include "objects/object_names.h"
#include "ship/comm_messages.h"
#include "world/attachments.h"
#include "world/collision_lookahead.h"
#include "world/collision_pass.h"
#include "world/contact_list.h"
#include "world/region_index.h"

uint8_t fire_gun_request = 0;
uint8_t fire_missile_request = 0;
bool rumble_active = false;
int rumble_frames = 0;

namespace {

// Diagnostic switch that stops the collision pass.
constexpr int region_pass_no_collisions = 0;

// Launchers whose missiles and persons count on their own.
constexpr int16_t region_pass_station = OBJTYPE_STATION;
constexpr int16_t region_pass_carrier = OBJTYPE_CARRIER;

// Vibration of a gun shot and of a missile launch: strength on both motors and frames.
constexpr uint16_t region_pass_gun_rumble = 32767;
constexpr int region_pass_gun_rumble_frames = 10;
constexpr uint16_t region_pass_missile_rumble = 65535;
constexpr int region_pass_missile_rumble_frames = 20;

// Light-object types that never run out of energy into a derelict.
constexpr int32_t region_pass_keeps_energy = 0x800;

struct region_population {
    int missiles = 0;
    int station_missiles = 0;
    int carrier_missiles = 0;
    int loose_persons = 0;
    int station_persons = 0;
    int carrier_persons = 0;
};

// The launcher's type code when it is a world object (no craft slot), else -1.
int16_t region_pass_hostile_launcher(const dynamic& object)
{
    const dynamic* const launcher = object.launcher;
    if (launcher == nullptr || launcher->in_player_fleet())
        return -1;
    return launcher->objdef != nullptr ? launcher->objdef->type : 0;
}

void region_pass_count(region_population& counts, const dynamic& object, bool surface)
{
    const int16_t type = region_pass_hostile_launcher(object);
    if (object.is_missile_like() && type >= 0) {
        ++counts.missiles;
        counts.station_missiles += type == region_pass_station ? 1 : 0;
        counts.carrier_missiles += type == region_pass_carrier ? 1 : 0;
    }
    if (surface || !object.is_person())
        return;
    counts.loose_persons += object.crew_index < 0 ? 1 : 0;
    counts.station_persons += type == region_pass_station ? 1 : 0;
    counts.carrier_persons += type == region_pass_carrier ? 1 : 0;
}

void region_pass_flag(region& where, int16_t bit, bool on)
{
    where.flags = static_cast<int16_t>(on ? where.flags | bit : where.flags & ~bit);
}

void region_pass_set_population(region& where, const region_population& counts)
{
    region_pass_flag(where, REGION_MANY_MISSILES, counts.missiles >= 17);
    region_pass_flag(where, REGION_MANY_STATION_MISSILES, counts.station_missiles >= 9);
    region_pass_flag(where, REGION_MANY_CARRIER_MISSILES, counts.carrier_missiles >= 5);
    region_pass_flag(where, REGION_MANY_LOOSE_PERSONS, counts.loose_persons >= 9);
    region_pass_flag(where, REGION_MANY_STATION_PERSONS, counts.station_persons >= 5);
    region_pass_flag(where, REGION_MANY_CARRIER_PERSONS, counts.carrier_persons >= 5);
}

// The order of the region's list: the walk that readies the objects notes it, for itself on the
// next frame and for the update walk on this one to fetch ahead. The records lie far apart, and
// by the time a walk comes to one, the walks over all the others since have pushed it out of the
// cache.
collision_lookahead region_pass_order;

// Readies every live object for the frame and counts the population the launches hold back on.
void region_pass_prepare(region& where, bool shown)
{
    region_population counts;
    const bool surface = where.surface_kind != 0;
    std::size_t place = 0;
    for (dynamic* o = where.objects; o != nullptr; o = o->next) {
        collision_fetch(region_pass_order.step(place++, *o), *o, o->next, o->fx_flags, o->sweep_from, o->prev_pos,
                        o->launcher);
        o->fx_flags &= static_cast<uint8_t>(~(FX_FIRED | FX_TUBE_LOCKING));
        if (!shown)
            o->effects_stop();
        o->sweep_from = o->prev_pos;
        region_pass_count(counts, *o, surface);
        if (shown)
            o->renew_abandon_countdown();
    }
    region_pass_order.finish(place);
    region_pass_set_population(where, counts);
}

bool region_pass_pad()
{
    return config_mgr.getController() == controller_pad;
}

void region_pass_rumble(uint16_t strength, int frames)
{
    config_mgr.setPadRumble(strength, strength);
    rumble_active = true;
    rumble_frames = frames;
}

void region_pass_player_guns(dynamic& craft, const craft_control& control)
{
    if (craft.anomaly != nullptr || control.weapons_armed == 0 || !(craft.has_gun() || control.is_atv != 0))
        return;
    if (craft.objdef->gun_count > 0)
        craft.fire_weapon(1);
    else if (craft.objdef->turret_count > 0)
        craft.fire_weapon(3);
    if (region_pass_pad())
        region_pass_rumble(region_pass_gun_rumble, region_pass_gun_rumble_frames);
}

void region_pass_player_missile(dynamic& craft, const craft_control& control)
{
    if (craft.anomaly != nullptr || control.weapons_armed == 0 || !craft.has_missile_system())
        return;
    if (region_pass_pad() && control.mtd_states != nullptr && control.mtd_states[0].weapon_slot > 0)
        region_pass_rumble(region_pass_missile_rumble, region_pass_missile_rumble_frames);
    craft.fire_weapon(4);
}

void region_pass_rumble_countdown()
{
    if (!rumble_active)
        return;
    if (--rumble_frames > 0)
        return;
    if (region_pass_pad())
        config_mgr.setPadRumble(0, 0);
    rumble_active = false;
}

// The player's fire requests are used up in this frame whether or not they could fire.
void region_pass_player_fire(dynamic& craft)
{
    const craft_control* const control = craft_control_of(&craft);
    if (fire_gun_request != 0 && control != nullptr)
        region_pass_player_guns(craft, *control);
    fire_gun_request = 0;
    if (fire_missile_request != 0 && control != nullptr)
        region_pass_player_missile(craft, *control);
    fire_missile_request = 0;
    region_pass_rumble_countdown();
}

void region_pass_lost_lock(dynamic& held)
{
    if (held.towed_by->is_command_craft())
        comm_message(8, text_lookup("DVV88ITO"), "DVV88ITO.WAV", 500, 15, 4);
    held.towed_by = nullptr;
    if (debug_log != nullptr)
        std::fprintf(debug_log, "%s lost tractor lock\n", object_display_name(&held));
    contact_refresh_colour(&held);
}

// Turns v, a world direction of a carried object, as the carrier turned from `before` to `after`.
void region_pass_turn_with(vec3d& v, const frame3d& before, const frame3d& after)
{
    vec3d local;
    frame3d_unrotate(local, before, v);
    frame3d_rotate(v, after, local);
}

void region_pass_carry_attached(const dynamic& carrier, const frame3d& before)
{
    for (const attach_node* node = carrier.attached; node != nullptr; node = node->next) {
        dynamic* const carried = node->object;
        if (carried == nullptr)
            continue;
        vec3d offset;
        frame3d_rotate(offset, carrier.orient, node->offset);
        vec3d_add(carried->pos, carrier.pos, offset);
        carried->orient.origin = carried->pos;
        for (int axis = 0; axis < 3; ++axis) {
            vec3d column;
            frame3d_get_column(column, carried->orient, axis);
            region_pass_turn_with(column, before, carrier.orient);
            frame3d_set_column(carried->orient, axis, column.x, column.y, column.z);
        }
        carried->orient.changed = 1;
    }
}

// The object moved on its support: its place in the support's frame moves with it.
void region_pass_follow_support(const dynamic& object)
{
    const dynamic* const support = object.support;
    if (support == nullptr || (support->flags & DYN_FLAG_LIVE) == 0)
        return;
    for (attach_node* node = support->attached; node != nullptr; node = node->next) {
        if (node->object != &object)
            continue;
        vec3d world;
        frame3d_rotate(world, support->orient, node->offset);
        vec3d_add_assign(world, support->pos);
        vec3d moved;
        vec3d_sub(moved, object.pos, world);
        vec3d local;
        vec3d_add_assign(node->offset, frame3d_unrotate(local, support->orient, moved));
        return;
    }
}

void region_pass_update_one(dynamic& o, int ms)
{
    const frame3d before = o.orient;
    fire_permitted = false;
    if (o.towed_by == nullptr) {
        if (o.is_avoiding())
            o.avoidance_step();
        o.update(ms);
    }
    // A held object moves with its tower's update, not here.
    if (o.towed_by != nullptr && !o.towed_by->is_towing())
        region_pass_lost_lock(o);
    if (fire_permitted) {
        if (o.is_person())
            o.fp_fire();
        else
            o.fire_control();
    }
    if (&o == player_craft)
        region_pass_player_fire(o);
    region_pass_carry_attached(o, before);
    region_pass_follow_support(o);
}

void region_pass_energy_depleted(dynamic& light)
{
    if ((light.motion_def->flags & region_pass_keeps_energy) != 0 || light.status != STATUS_ACTIVE)
        return;
    light.motion_def = &object_types[derelict_object_type];
    light.life_ms = light.motion_def->life_ms;
    light.kill(nullptr, false, "Energy Depletion");
}

void region_pass_age_light(dynamic& light, int ms)
{
    if (light.grace_ms != 0) {
        light.grace_ms -= ms;
        if (light.grace_ms < 0) {
            light.grace_ms = 0;
            light.last_collider = nullptr;
        }
    }
    if (light.life_ms != 0) {
        light.life_ms -= ms;
        if (light.life_ms <= 0) {
            light.life_ms = -1;
            if ((light.flags & DYN_FLAG_NO_MISS_REPORT) == 0 && debug_log != nullptr && debug_level > 3)
                std::fprintf(debug_log, "%s missed target\n", object_display_name(&light));
        }
    }
    if (light.life_ms > 0 || (light.flags & DYN_FLAG_MOVES_AFTER_LIFE) != 0) {
        motion_vec_a = light.pos;
        light.free_flight(ms);
    }
}

// The order of the region's statics at the last pass, for the walk that moves them to fetch ahead.
collision_lookahead region_pass_light_order;

// Rounds and debris: they age and coast; one whose energy ran out becomes a derelict.
void region_pass_move_light(region& where, int ms)
{
    std::size_t place = 0;
    for (dynamic* light = where.statics; light != nullptr; light = light->next) {
        collision_fetch(region_pass_light_order.step(place++, *light), *light, light->next, light->orient,
                        light->vel, light->motion_def, light->life_ms, light->prev_pos);
        light->prev_pos = light->pos;
        light->sweep_from = light->prev_pos;
        if (light->life_ms != -2)
            region_pass_age_light(*light, ms);
        if (light->life_ms == -2)
            region_pass_energy_depleted(*light);
    }
    region_pass_light_order.finish(place);
}

}  // namespace

void update_region_objects(int ms, region* where, bool shown)
{
    region_pass_prepare(*where, shown);
    const hazard_clock_reading hazard_now;
    pass_region_index.open(*where);
    // Objects unlinked during their update stay allocated until the purge below.
    int rank = 0;
    for (dynamic* o = where->objects; o != nullptr; o = o->next) {
        collision_fetch(region_pass_order.at(static_cast<std::size_t>(rank) + collision_fetch_distance), *o, o->orient,
                        o->towed_by, o->pos, o->vel, o->objdef, o->status, o->flags, o->target);
        region_pass_update_one(*o, ms);
        pass_region_index.moved(*o, rank++);
    }
    pass_region_index.close();
    region_pass_move_light(*where, ms);
    if (diagnostic_flags[region_pass_no_collisions] == 0)
        collide_region(where);
    where->purge_dead(true);
    if (where == viewed_region)
        crash_camera_step(ms);
}

void fast_forward_objects(int ms)
{
    for (int i = 0; i < region_count; ++i) {
        region& r = regions[i];
        if (r.loaded == 0)
            continue;
        for (dynamic* o = r.objects; o != nullptr; o = o->next)
            o->dormant_tick(ms);
    }
}
