/*
 * Puts objects at positions and builds their muzzle flashes. Position changes run through
 * set_position, which writes pos and orient.origin together so the two agree and then moves the
 * object's contact if it has one. commit_position takes its point from the shared scratch vector
 * motion_vec_a, so that must be filled before the call. A flash is two timed records, flare then
 * streak, appended to the object's own aux_list.
 */
#include <new>

#include "core/diagnostics.h"
#include "core/random.h"
#include "objects/dynamic.h"
#include "objects/motion_scratch.h"
#include "objects/object_frames.h"
#include "world/contact_list.h"
#include "world/waypoint_sets.h"

namespace {

// The streak record's visual kind follows the flare's by this much.
constexpr int muzzle_flash_streak_offset = 6;
// Slots with a waypoint set of their own: the command craft, fighters, shuttles and vehicles.
constexpr int16_t placement_last_waypoint_slot = 48;

// The walk starts at the address of head, so an empty list needs no case of its own: the record
// then becomes the head. Otherwise it goes behind the last one, which keeps the records in order
// of creation.
timed_effect* muzzle_flash_append(timed_effect*& head)
{
    timed_effect* const record = new (std::nothrow) timed_effect{};
    if (record == nullptr)
        alloc_failed(".\\dyn_gen", __LINE__);
    timed_effect** link = &head;
    while (*link != nullptr)
        link = &(*link)->next;
    *link = record;
    return record;
}

void muzzle_flash_fill(timed_effect& record, const vec3d& from, const vec3d& direction, float size, int visual_kind)
{
    record.kind = muzzle_flash_record_kind;
    record.pos = from;
    record.size = size;
    record.visual_kind = static_cast<int16_t>(visual_kind);
    record.direction[0] = static_cast<float>(direction.x);
    record.direction[1] = static_cast<float>(direction.y);
    record.direction[2] = static_cast<float>(direction.z);
    record.life_ms = muzzle_flash_life_ms;
}

}  // namespace

void dynamic::tow_anchor(vec3d& out) const
{
    if (towing == nullptr) {
        out = pos;
        return;
    }
    // Behind and below, at 30 degrees, so the load hangs clear of the hull.
    const double d = static_cast<double>(radius) + towing->radius;
    // The factors are the cosine and sine of 30 degrees, so the anchor lies d from the centre.
    // Radii of 10 and 5 give d = 15 and a local offset of (-12.99, 0, -7.5).
    const vec3d local{-0.866 * d, 0.0, -0.5 * d};
    frame3d_rotate(out, orient, local);
    vec3d_add_assign(out, pos);
}

void dynamic::set_position(const vec3d& p)
{
    pos = p;
    orient.origin = p;
    if ((flags & DYN_FLAG_LIVE) == 0 || contact_slot < 0 || contact_slot >= contact_count)
        return;
    vec3d shown = p;
    // A person's contact is shown raised along the body's own up axis. Only the contact gets the
    // shift; pos stays at p.
    if (is_person()) {
        vec3d up;
        frame3d_get_column(up, orient, 2);
        vec3d_scale_assign(up, fp_speed_factor());
        vec3d_add_assign(shown, up);
    }
    contact_set_position(contact_slot, shown);
}

void dynamic::commit_position()
{
    prev_pos = motion_vec_a;
    set_position(motion_vec_a);
    if (orient.changed != 0)
        frame3d_orthonormalize(orient);
}

// Both offset and look are points in the anchor's axes, so look is a place to face and not a
// direction.
void dynamic::place_relative(const dynamic& anchor, dynamic& placed, const vec3d& offset, const vec3d& look)
{
    vec3d at;
    vec3d toward;
    vec3d_add(at, anchor.orient.origin, frame3d_rotate(at, anchor.orient, offset));
    vec3d_add(toward, anchor.orient.origin, frame3d_rotate(toward, anchor.orient, look));
    placed.face_towards(at, toward);
    frame3d_orthonormalize(placed.orient);
}

void dynamic::add_muzzle_flash(const vec3d& from, const vec3d& to, float scale, int kind)
{
    vec3d direction;
    vec3d_normalize(direction, vec3d_sub(direction, to, from));
    const float size = radius * scale;

    timed_effect& flare = *muzzle_flash_append(aux_list);
    muzzle_flash_fill(flare, from, direction, size, kind);
    frame3d frame;
    frame3d_identity(frame);
    frame3d_from_direction(frame, direction);
    // Each flash turns the flare about the barrel by a random angle so no two look alike.
    frame3d_rotate_x(frame, static_cast<uint32_t>(game_rand()) * 65536u);
    // The z and y axes of the turned frame, scaled to size, lie across the barrel and at right
    // angles to each other.
    frame3d_rotate(flare.axis_a, frame, vec3d{0.0, 0.0, size});
    frame3d_rotate(flare.axis_b, frame, vec3d{0.0, size, 0.0});

    timed_effect& streak = *muzzle_flash_append(aux_list);
    // Same place, size and life as the flare; a flash of kind 3 gives a streak of kind 9. Its
    // axis_a is the unit direction, not scaled by size.
    muzzle_flash_fill(streak, from, direction, size, kind + muzzle_flash_streak_offset);
    streak.axis_a = direction;
}

void dynamic::reset_waypoints()
{
    // Other slots, such as the person's 66, are left alone.
    if (slot >= 0 && slot <= placement_last_waypoint_slot)
        waypoint_set_reset(slot);
}
