/*
 * Measures how near and how far the frame's contents lie, so that each group can be drawn with a
 * tight depth range. One walk over the region's placed objects sends those that stand for bodies
 * to the body range and the rest to the object range, ignoring what lies behind the eye. The walk
 * only widens the ranges; margins and lower limits are applied after it, in an order that matters.
 * The results stay in globals that the view set-ups read later in the frame.
 */
#include "scene/scene_depth.h"

#include <algorithm>
#include <cfloat>

#include "ai/item_manager.h"
#include "core/object_types.h"
#include "core/region_table.h"
#include "core/vec3d.h"
#include "draw/camera_view.h"
#include "draw/frame_conversions.h"
#include "draw/scene_view.h"
#include "draw/view_projection.h"
#include "model/dv_model.h"
#include "objects/craft_control.h"
#include "objects/craft_slots.h"
#include "objects/dynamic.h"
#include "scene/planet_draw.h"
#include "scene/scene_space.h"
#include "world/command_state.h"

float body_depth_near = 0.0f;
float body_depth_far = 0.0f;

namespace {

constexpr uint32_t depth_motion_streak = 0x40000;
constexpr uint32_t motion_drawn_as_line = 0x400;
constexpr uint32_t motion_from_launcher = 0x20000;
constexpr float object_margin = 500.0f;
constexpr float nothing_in_front = 2000000.0f;
constexpr float min_body_near = 100.0f;
constexpr int hand_weapon_kinds = 30;

bool is_phenomenon_or_field(int type)
{
    // Gas is not included, so it is measured as a body although debris is measured as an object.
    return (type >= REGION_ITEM_JUMPGATE && type <= REGION_ITEM_BLACKHOLE) || type == REGION_ITEM_DEBRIS;
}

void widen_body_range(dynamic& body, const region_item& item, const frame3d& camera)
{
    const vec3d p = eye_relative(body.pos);
    const float r = item_visibility_radius(item, body);
    const dvVector v = to_float(p);
    if (!is_in_front(v, r))
        return;
    const float d = fast_sqrt(v.lengthSquared());
    // A body of radius 2000 at distance 10000 gives a near plane of 4000 and a far one of 12000.
    // From inside the radius the near value turns negative, and the limit at the end of the walk
    // lifts it.
    body_depth_near = std::min(body_depth_near, (d - r) * 0.5f);
    body_depth_far = std::max(body_depth_far, d + r);
    if (item.value_a == item.value_b)
        return;
    const float shell = planet_ring_depth(&body, 1, camera);
    // -1 means there is no ring depth to count; otherwise a ring reaching closer than the body
    // pulls the near plane in.
    if (shell != -1.0f && shell < body_depth_near)
        body_depth_near = shell;
}

// The player's own object widens the range only when it is seen from outside.
bool object_counts(const dynamic& object)
{
    // Besides the outside view, the player's object also counts while a map region is set and no
    // object is being viewed.
    if (&object == player_craft && external_view_on == 0 && !(map_region != nullptr && viewed_object == nullptr))
        return false;
    return object.model_group != nullptr;
}

void widen_object_point(const vec3d& point, float radius, float extent)
{
    const dvVector v = to_float(eye_relative(point));
    // The radius decides whether the point is in front, the extent how far the range is widened
    // around it.
    if (is_in_front(v, radius))
        depth_range_update(v.x, v.y, v.z, extent);
}

void widen_object_range(dynamic& object)
{
    const objdef* const motion = object.motion_def;
    const bool streak = (object.flags & DYN_FLAG_LIGHT) != 0 && motion != nullptr &&
                        (static_cast<uint32_t>(motion->flags) & (depth_motion_streak | motion_drawn_as_line)) ==
                            (depth_motion_streak | motion_drawn_as_line);
    vec3d reference = object.pos;
    vec3d start = object.sweep_from;
    // Such motion stores its points relative to the launcher, so the launcher's position is added
    // to both; without a launcher they cannot be placed and the object is left out.
    if (streak && (static_cast<uint32_t>(motion->flags) & motion_from_launcher) != 0) {
        if (object.launcher == nullptr)
            return;
        vec3d_add_assign(reference, object.launcher->pos);
        vec3d_add_assign(start, object.launcher->pos);
    }
    const dvModel* const model = object.get_model_instance();
    // While the debris clock runs the pieces spread beyond the model, so a radius of 10 counts as
    // 50 instead of 13.
    const float extent = model != nullptr && model->debrisClock != 0 ? 5.0f * object.radius : 1.3f * object.radius;
    widen_object_point(reference, object.radius, extent);
    // A streak is a line, so its starting end must fit into the range as well.
    if (streak)
        widen_object_point(start, object.radius, object.radius);
}

// A hand weapon on foot puts its model right at the eye.
bool holds_hand_weapon()
{
    if (view_mode != view_mode_on_foot || player_craft == nullptr)
        return false;
    const craft_control* const control = craft_control_of(player_craft);
    if (control == nullptr || control->is_person == 0 || player_craft->items == nullptr)
        return false;
    const int kind = player_craft->items->getWeapon();
    return kind != -1 && kind < hand_weapon_kinds;
}

}  // namespace

int compute_scene_depth_ranges(region* r, const frame3d& camera)
{
    // Starting from the largest near and a zero far lets the first thing measured replace both.
    body_depth_near = FLT_MAX;
    depth_near = FLT_MAX;
    body_depth_far = 0.0f;
    depth_far = 0.0f;
    for (dynamic* object = r->first_object(); object != nullptr; object = r->next_object()) {
        if ((object->flags & DYN_FLAG_PLACED) == 0)
            continue;
        // Phenomena, debris and objects without an item all fall through to the object range.
        const region_item* const item = scene_item_of(*r, *object);
        if (item != nullptr && !is_phenomenon_or_field(item->type))
            widen_body_range(*object, *item, camera);
        else if (object_counts(*object))
            widen_object_range(*object);
    }
    depth_near -= object_margin;
    depth_far += object_margin;
    // A nearest depth of 300 becomes -200 after the margin and is raised to 1. If nothing was in
    // front, the huge starting value remains and 0.1 is used instead.
    if (depth_near <= 1.0f)
        depth_near = 1.0f;
    else if (depth_near >= nothing_in_front)
        depth_near = 0.1f;
    // Must follow the limits above, which would otherwise push the near plane back to 1 and cut
    // into the weapon.
    if (holds_hand_weapon())
        depth_near = std::min(depth_near, 0.1f);
    depth_far = std::max(depth_far, 1.0f);
    if (body_depth_near <= min_body_near)
        body_depth_near = min_body_near;
    return 0;
}
