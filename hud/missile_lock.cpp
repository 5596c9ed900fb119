/*
 * Moves each lock record of the player's craft through three states: searching, tracking and
 * locked. missile_lock_update picks the records that have a target and a weapon slot, and
 * lock_step puts each through the weapon, class, sight and countermeasure tests before lock_track
 * may set it to locked. State and last screen position stay in the record between calls, so a lock
 * takes at least two: one from searching to tracking, the next from tracking to locked.
 */
#include "hud/missile_lock.h"

#include <cstdint>
#include <cstdlib>

#include "core/item_defs.h"
#include "core/object_types.h"
#include "core/region_table.h"
#include "core/text_table.h"
#include "draw/view_projection.h"
#include "hud/cockpit_view.h"
#include "hud/hud_canvas.h"
#include "hud/hud_helpers.h"
#include "hud/missile_status.h"
#include "hud/view_points.h"
#include "objects/craft_control.h"
#include "objects/craft_slots.h"
#include "objects/dynamic.h"
#include "ship/comm_messages.h"
#include "ship/pilot_chatter.h"
#include "sound/frame_sound.h"
#include "world/item_models.h"
#include "world/relations.h"

namespace {

constexpr int lock_searching = 0;
constexpr int lock_tracking = 1;
constexpr int lock_locked = 2;
constexpr int lock_mark_colour = 95;
constexpr int lock_voice_lifetime = 2000;
constexpr float lock_beep_volume = 0.9f;
constexpr int lock_friend_speaker = 3;
constexpr int lock_friend_delay_ms = 500;
constexpr int lock_friend_colour = 15;
constexpr int lock_friend_mode = 4;

bool lock_has_emd(const dynamic& object)
{
    return (object.coll_flags & COLL_COUNTERMEASURES) != 0;
}

// The lock's voice: the command craft's officer warns against a friend, a fighter's pilot says it.
void lock_announce(const craft_control& control, const dynamic& target)
{
    if (control.is_command_craft != 0) {
        queue_sound("DVV5.WAV", lock_voice_lifetime);
        if (!is_hostile(player_craft, &target, false))
            comm_message(lock_friend_speaker, text_lookup("DVV83CCM"), "DVV83CCM.WAV", lock_friend_delay_ms,
                         lock_friend_colour, lock_friend_mode);
        else
            play_sound("BEEP10.WAV", nullptr, nullptr, 0.0f, lock_beep_volume, 0.0f);
    } else if (control.is_fighter != 0) {
        queue_sound("DVV5.WAV", lock_voice_lifetime);
        pilot_chatter(player_craft->slot, text_lookup("PILOT_LOCK"));
        play_sound("BEEP10.WAV", nullptr, nullptr, 0.0f, lock_beep_volume, 0.0f);
    }
}

// The missile reaches the target from here: armed, with the radar reaching over a planet's
// surface, and between the missile's ranges.
bool lock_in_range(const craft_control& control, const objdef& missile, float distance)
{
    // Over a region with a surface only radar modes 2 and 3 reach the target; elsewhere, or with
    // no region, the mode does not matter.
    const bool surface = player_craft->region != nullptr && player_craft->region->surface_kind != 0;
    const bool radar_reaches = control.radar_range_mode == 2 || control.radar_range_mode == 3 || !surface;
    // Both limits are exclusive: with a range of 500 to 5000, a target at exactly 500 or 5000 is
    // out of range.
    return control.weapons_armed != 0 && radar_reaches && missile.min_range < distance &&
           distance < missile.max_range;
}

// Only the step from tracking to locked is announced, so a held lock stays silent. A target that
// leaves the range drops to tracking and is announced again when it comes back.
void lock_track(lock_record& record, const craft_control& control, const objdef& missile, float distance)
{
    if (record.state == lock_locked && control.weapons_armed == 0)
        record.state = lock_tracking;
    if (lock_in_range(control, missile, distance)) {
        if (record.state == lock_tracking)
            lock_announce(control, *record.target);
        record.state = lock_locked;
    } else {
        record.state = lock_tracking;
    }
}

void lock_mark(int sx, int sy)
{
    // The clip rectangle is shared drawing state, so it is saved, narrowed to the cockpit view for
    // the mark and then put back.
    clip_record saved;
    clip_rect_get(saved);
    clip_rect_restore({hud_view_rect.left, hud_view_rect.right, hud_view_rect.top, hud_view_rect.bottom});
    hud_target().rect(sx - 2, sy - 2, sx + 2, sy + 2, lock_mark_colour, true);
    clip_rect_restore(saved);
}

void lock_step(int index, lock_record& record, const craft_control& control, const frame3d& frame)
{
    const int item = player_craft->selected_weapon_item(index);
    if (item == no_item) {
        mtd_state_reset(record);
        return;
    }
    // The caller has already skipped records without a target, so this dereference relies on that
    // check.
    dynamic& target = *record.target;
    vec3d offset;
    const float distance = vec3d_length(vec3d_sub(offset, target.pos, player_craft->pos));
    vec3d view;
    view_position(view, frame, target.pos);
    const int missile = weapon_class_matches(item_model_index(item), &target);
    if (missile == 0 || !view_point_in_sight(view)) {
        // Record 0 loses its lock when the target is unsuitable or out of sight; the further
        // records keep their state until the target can be engaged and seen again.
        if (index == 0)
            record.state = lock_searching;
        return;
    }
    int sx = 0;
    int sy = 0;
    project_point(view.x, view.y, view.z, sx, sy);
    if (index > 0)
        lock_mark(sx, sy);
    const bool live_target = (target.flags & DYN_FLAG_LIVE) != 0;
    // Countermeasures on either craft undo tracking before lock_track runs. The search below may
    // find the target again on the next call, but while the flag stays set the record never gets
    // to locked.
    if (record.state != lock_searching && (lock_has_emd(*player_craft) || (live_target && lock_has_emd(target)))) {
        record.state = lock_searching;
        return;
    }
    if (record.state == lock_searching) {
        // The target must come within reach of the stored position on both axes. With a reach of 8
        // and a record at (100, 100), (107, 95) starts tracking and (109, 100) does not.
        const int reach = hud_w(8);
        if (std::abs(record.x - sx) <= reach && std::abs(record.y - sy) <= reach)
            record.state = lock_tracking;
        return;
    }
    lock_track(record, control, object_types[missile], distance);
    record.x = static_cast<int16_t>(sx);
    record.y = static_cast<int16_t>(sy);
}

}  // namespace

void missile_lock_update(frame3d frame)
{
    if (!missile_tracking_active())
        return;
    // missile_tracking_active has just established that the control and its mtd_states exist, so
    // neither is tested again.
    const craft_control& control = *craft_control_of(player_craft);
    const int records = control.is_command_craft != 0 ? mtd_states_command_craft : 1;
    for (int k = 0; k < records; ++k) {
        lock_record& record = control.mtd_states[k];
        // The slot is read as a signed byte, so a stored 0xFF counts as -1, an unused record.
        if (record.target == nullptr || static_cast<int8_t>(record.weapon_slot) < 0)
            continue;
        lock_step(k, record, control, frame);
    }
}
