/*
 * Moves an object between regions and brings the state that depends on its place up to date.
 * dynamic::change_region loads the destination, drops references to what stays behind, leaves the
 * old region, enters the new one, and then sets position and velocity. An object in tow is carried
 * along by a nested call. Leave and enter lines go through the shared status_text, which the probe
 * reports read out, so a report has to follow its line at once.
 */
#include <cstdio>

#include "core/diagnostics.h"
#include "core/object_types.h"
#include "core/palette.h"
#include "core/region_table.h"
#include "core/text_table.h"
#include "draw/camera_view.h"
#include "mission/script_triggers.h"
#include "objects/craft_slots.h"
#include "objects/dynamic.h"
#include "objects/object_names.h"
#include "objects/radar_selection.h"
#include "objects/status_text.h"
#include "ship/gamer.h"
#include "ship/pilot_chatter.h"
#include "world/command_state.h"
#include "world/contact_list.h"
#include "world/probes.h"
#include "world/region_load.h"
#include "world/region_names.h"
#include "world/tacops_state.h"

namespace {

constexpr int change_recharge_extra_ms = 1500;
constexpr int32_t change_rtm_class_groups = 0x1C00;
constexpr int32_t change_rtm_surface_own = 0x400;
constexpr int32_t change_rtm_surface_craft = 0x800;
constexpr int32_t change_rtm_space = 0x1000;
constexpr int32_t change_rtm_kinds = 0x7F0000;

// A null region does not count as space, so an object coming from or going to nowhere gives no
// probe report.
bool change_in_space(const region* where)
{
    return where != nullptr && where->surface_kind == 0;
}

// The leave and enter lines, also in the debug log above level 1.
void change_report(const char* format, dynamic& object, const region* where)
{
    status_text_format(format, object_display_name(&object), region_display_name(region_name(where)));
    if (debug_log != nullptr && debug_level > 1)
        std::fprintf(debug_log, "%s\n", status_text);
}

// The player record's current location: the region the player's craft is in.
void change_update_current_location()
{
    if (gamer == nullptr || player_craft == nullptr || player_craft->region == nullptr)
        return;
    gamer->setCurrentLocation(region_location_name(*player_craft->region));
}

// The display and contact state of a player craft slot entering the region.
void change_slot_displays(craft_control& slot, const region* to)
{
    const bool surface = to != nullptr && to->surface_kind != 0;
    const bool on_ground = slot.is_atv != 0 || slot.is_person != 0;
    // Mode 2 is for space, 1 for ATVs and persons on a surface, and 0 for other craft on a
    // surface.
    slot.target_display_mode = surface ? (on_ground ? 1 : 0) : 2;
    slot.target = nullptr;
    // The three class groups share one mask and are cleared first so that exactly one remains. A
    // filter of 0x1400 entering space becomes 0, then 0x1000, and ends as 0x7F1000 with the kinds
    // added.
    slot.rtm_filter &= ~change_rtm_class_groups;
    slot.rtm_filter |= surface ? (on_ground ? change_rtm_surface_own : change_rtm_surface_craft) : change_rtm_space;
    slot.rtm_filter |= change_rtm_kinds;
    if (slot.mtd_states != nullptr) {
        const int states = slot.is_command_craft != 0 ? mtd_states_command_craft
                                                      : (slot.is_fighter != 0 || slot.is_atv != 0 ? 1 : 0);
        for (int i = 0; i < states; ++i)
            mtd_state_reset(slot.mtd_states[i]);
    }
    if (!surface)
        slot.hud_mode = 3;
}

// Answers the slot only when the object is that slot's own body. The control found for an object
// may belong to another one, and the comparison after the cast back keeps that slot's displays
// from being changed.
craft_slot* change_own_slot(dynamic& object)
{
    craft_control* const control = craft_control_of(&object);
    craft_slot* const slot = static_cast<craft_slot*>(control);
    return slot != nullptr && static_cast<dynamic*>(slot) == &object ? slot : nullptr;
}

// Order target and target are dropped only when they are in the old region and no longer live; a
// live one is kept even though it stays behind. The goal object is dropped in any case.
void change_forget_left_behind(dynamic& object, const region* from)
{
    const auto left_behind = [from](const dynamic* other) {
        return other != nullptr && other->region == from && (other->flags & DYN_FLAG_LIVE) == 0;
    };
    if (left_behind(object.order_target))
        object.order_target = nullptr;
    if (left_behind(object.target))
        object.target = nullptr;
    object.goal_object = nullptr;
}

}  // namespace

void dynamic::change_region(const vec3d& position, const vec3d& look, ::region* from, ::region* to)
{
    release_attached();
    effects_stop();
    if (to != nullptr)
        region_load(to, true, true);
    // The tactical map follows the player's craft only if it was showing the region being left; a
    // map opened on another region stays there.
    if (view_mode == view_mode_tactical_map && this == player_craft && from == map_region) {
        map_region = to;
        tacops_reset(0);
    }
    route_lists_free();
    change_forget_left_behind(*this, from);
    // Counts as a tow only when both ends agree. The pointer is kept in a local because the link
    // is set again after the towed object has moved.
    dynamic* const towed = towing != nullptr && towing->towed_by == this ? towing : nullptr;

    if (from != nullptr) {
        // The recharge starts only when leaving space: a type with jump_recharge_ms of 10000 gets
        // 11500.
        if (change_in_space(from) && objdef != nullptr)
            jump_recharge = objdef->jump_recharge_ms + change_recharge_extra_ms;
        change_report("%s has left %s", *this, from);
        if (change_in_space(from) && change_in_space(to))
            probe_report_region(4, from);
        // Zero makes probe_coverage_bonus sum the region's probes afresh at its next call; the
        // region entered gets the same treatment below.
        from->probe_coverage = 0;
    }
    orbit_body = nullptr;
    craft_slot* const slot = change_own_slot(*this);
    if (slot != nullptr) {
        if (static_cast<craft_control*>(slot)->is_command_craft != 0)
            change_update_current_location();
        region = to;
        change_slot_displays(*slot, to);
    }
    if (from != nullptr)
        from->remove_object(this, false);
    // With no destination the object is only taken out of the old region; there is no script
    // trigger and no enter line.
    if (to != nullptr) {
        to->insert_object(this, nullptr);
        script_fire_region_change(this, to->index);
        change_report("%s has entered %s", *this, to);
        if (from != nullptr && change_in_space(from) && change_in_space(to))
            probe_report_region(5, to);
        to->probe_coverage = 0;
        attack_reported = 0;
    }
    if (escort_target != nullptr && escort_target->region != to)
        escort_target = nullptr;

    // Speed is kept but turned towards the look point: at 300 units, moving to the origin with a
    // look point of (10, 0, 0) gives a velocity of (300, 0, 0). The length has to be taken before
    // vel is overwritten.
    const float old_speed = vec3d_length(vel);
    pos = position;
    prev_pos = position;
    face_towards(position, look);
    vec3d heading;
    vec3d_sub(heading, look, position);
    vec3d_normalize(heading, heading);
    vec3d_scale(vel, heading, old_speed);

    // Done after this object has its new position and facing, since the anchor is worked out from
    // them. The nested call handles whatever the towed object tows in turn, and both ends of the
    // link are restored afterwards.
    if (towed != nullptr) {
        vec3d anchor;
        tow_anchor(anchor);
        towed->change_region(anchor, look, from, to);
        towing = towed;
        towed->towed_by = this;
        // The planet data is copied only between two craft that own their slots, so that the towed
        // craft shares the leader's planet and orbit exit point.
        if (craft_slot* const towed_slot = change_own_slot(*towed); towed_slot != nullptr && slot != nullptr) {
            craft_control& follower = *towed_slot;
            const craft_control& leader = *slot;
            follower.planet_item = leader.planet_item;
            follower.planet_center = leader.planet_center;
            follower.orbit_exit_point = leader.orbit_exit_point;
        }
    }
    // Only fighters rising from a surface into space speak this line; a move between two space
    // regions stays silent.
    if (slot != nullptr && static_cast<craft_control*>(slot)->is_fighter != 0 && from != nullptr && from->surface_kind != 0 && change_in_space(to))
        pilot_chatter(this->slot, text_lookup("PILOT_SPACEBOUND"));
    scan_threats();
    contact_count = -1;
    daylight_level = -1;
    radar_select_target(0);
}
