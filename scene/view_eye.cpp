/*
 * Places the eye for on-foot and in-vehicle views by adding offsets to the shared eye_position,
 * and sets the camera's rotation to match. Offsets are built in the object's own axes as the
 * negated eye point, then turned by its orientation and accumulated, so eye_position must be
 * cleared before either entry point runs. On foot the model's eye node or a stance height gives
 * the point; in a vehicle the cockpit point or the naval gun's muzzles do.
 */
#include "scene/view_eye.h"

#include <iterator>

#include "ai/item_manager.h"
#include "core/dv_math.h"
#include "core/object_types.h"
#include "draw/camera_view.h"
#include "model/dv_model.h"
#include "objects/craft_control.h"
#include "objects/dynamic.h"
#include "objects/object_frames.h"
#include "objects/weapon_records.h"
#include "scene/scene_switches.h"
#include "ship/crew_models.h"

namespace {

struct eye_offset_row {
    int16_t classes[3];  // 0 pads
    int first_kind;
    int last_kind;
    vec3d offset;
};

constexpr int16_t officer = 4103;
constexpr int16_t pilot = 4104;

constexpr eye_offset_row eye_offset_rows[] = {
    {{officer}, 1, 9, {-0.09, 0.02, -0.05}},
    {{officer}, 15, 17, {-0.09, 0.02, -0.05}},
    {{officer}, 12, 14, {0.0, 0.0, -0.12}},
    {{pilot}, 1, 4, {-0.02, 0.03, -0.04}},
    {{4105}, 1, 4, {0.02, 0.05, -0.13}},
    {{4105}, 15, 17, {0.02, 0.05, -0.13}},
    {{4105}, 8, 9, {-0.01, 0.0, -0.08}},
    {{4106, 4110, 4111}, 1, 4, {0.02, 0.08, -0.12}},
    {{4106, 4110, 4111}, 5, 7, {0.02, 0.0, -0.09}},
    {{4106, 4110, 4111}, 15, 17, {0.03, 0.02, -0.12}},
    {{4106}, 10, 11, {0.0, 0.0, -0.12}},
    {{4108}, 1, 4, {0.0, 0.06, -0.09}},
    {{4108}, 15, 17, {-0.04, 0.0, -0.12}},
    {{4108}, 18, 19, {-0.04, 0.0, -0.16}},
    {{4108}, 20, 20, {0.06, 0.0, 0.18}},
    {{4108}, 22, 22, {0.06, 0.0, 0.18}},
    {{4108}, 21, 21, {-0.04, 0.01, -0.10}},
    {{4109}, 1, 4, {-0.18, 0.01, -0.08}},
    {{4109}, 12, 12, {-0.11, 0.01, -0.13}},
    {{4109}, 13, 13, {-0.02, 0.01, -0.18}},
    {{4109}, 14, 14, {-0.08, 0.0, -0.08}},
};

constexpr float standing_eye = 1.6f;
constexpr float crouching_eye = 0.9f;
constexpr float lying_eye = 0.5f;

// The naval view looks from behind and above the gun's muzzles.
constexpr double naval_eye_lift = 3.0;
// A multiple of the mean muzzle length, not a distance.
constexpr double naval_eye_back = 8.0;
constexpr int naval_muzzles = 4;

// Rear views of the command craft, fighter and shuttle sit behind the model.
constexpr int command_rear_view = 1;
constexpr int fighter_rear_view = 7;
constexpr int shuttle_rear_view = 13;
// fx_flags: the fighter's rear eye stays one box length back.
constexpr uint8_t fx_short_rear_eye = 0x02;

bool row_has_class(const eye_offset_row& row, int class_id)
{
    for (const int16_t c : row.classes) {
        if (c != 0 && c == class_id)
            return true;
    }
    return false;
}

// R v added to eye_position.
void add_turned(const frame3d& frame, const vec3d& v)
{
    vec3d turned;
    vec3d_add_assign(eye_position, frame3d_rotate(turned, frame, v));
}

// The eye node's point in the person's axes: the model's (x, y, z) is the person's (-y, z, x).
vec3d eye_node_point(const dvModel& node)
{
    dvMatrix world;
    const dvVector t = node.getWorldMatrix(world).getTranslation();
    // A node at model (0.1, 1.6, 0.2) gives (0.2, -0.1, 1.6): 0.2 forward and 1.6 up.
    return {t.z, -t.x, t.y};
}

struct muzzle_mean {
    vec3d near_end;  // mean of the muzzles' start points
    vec3d far_end;   // mean of their end points
    vec3d last_start;
    vec3d last_end;
    int count = 0;
};

// The muzzles of the naval gun the player has selected; none when the group or mount is out of
// range.
muzzle_mean naval_muzzles_of(dynamic& vehicle)
{
    muzzle_mean m;
    const int group = vehicle.weapon_group;
    const int index = vehicle.weapon_mount_index;
    if (group < 0 || group >= static_cast<int>(std::size(vehicle.mounts)) || index < 0 ||
        index >= static_cast<int>(std::size(vehicle.mounts[0])))
        return m;
    for (int i = 0; i < naval_muzzles; ++i) {
        vec3d c;
        vec3d d;
        // A muzzle that yields no points is skipped, so the means divide by the number found, not
        // by four.
        if (!weapon_mount_muzzle(vehicle.mounts[group][index], i, c, d))
            continue;
        vec3d_add_assign(m.near_end, c);
        vec3d_add_assign(m.far_end, d);
        m.last_start = c;
        m.last_end = d;
        ++m.count;
    }
    if (m.count > 0) {
        vec3d_scale_assign(m.near_end, 1.0f / static_cast<float>(m.count));
        vec3d_scale_assign(m.far_end, 1.0f / static_cast<float>(m.count));
    }
    return m;
}

// The naval view's eye point (negated, like every eye point here), and the camera along the gun.
vec3d naval_eye(dynamic& vehicle)
{
    muzzle_mean m = naval_muzzles_of(vehicle);
    m.near_end.z += naval_eye_lift;
    m.far_end.z += naval_eye_lift;
    vec3d back;
    // Both ends got the same lift, so it cancels here. Because p is negated, adding eight lengths
    // moves the eye backwards: with near x 10 and far x 11, p.x is -10 + 8 = -2, an eye at x = 2.
    vec3d_sub(back, m.far_end, m.near_end);
    vec3d_scale_assign(back, static_cast<float>(naval_eye_back));
    vec3d p;
    vec3d_negate(p, m.near_end);
    vec3d_add_assign(p, back);

    vec3d barrel;
    vec3d turned;
    // The view direction follows the last muzzle found rather than the means, turned from vehicle
    // to world axes.
    vec3d_sub(barrel, m.last_end, m.last_start);
    frame3d_rotate(turned, vehicle.orient, barrel);
    frame3d_from_direction(camera, vec3d_normalize(turned, turned));
    return p;
}

double box_diagonal(dynamic& vehicle)
{
    vec3d low;
    vec3d high;
    // Without a box the rear views add nothing and keep the cockpit point.
    if (!vehicle.bounding_box(low, high))
        return 0.0;
    vec3d d;
    return vec3d_length(vec3d_sub(d, high, low));
}

}  // namespace

std::optional<vec3d> on_foot_eye_offset(int class_id, int weapon_kind)
{
    for (const eye_offset_row& row : eye_offset_rows) {
        if (row_has_class(row, class_id) && weapon_kind >= row.first_kind && weapon_kind <= row.last_kind)
            return row.offset;
    }
    return std::nullopt;
}

float stance_eye_height(int stance)
{
    switch (stance) {
        case STANCE_CROUCH: return crouching_eye;
        case STANCE_PRONE:
        case STANCE_SWIM: return lying_eye;
        // Stances not listed, STANCE_PRONEDIVE among them, take the standing height.
        default: return standing_eye;
    }
}

void on_foot_eye(dynamic& person, const craft_control& control)
{
    const frame3d& r = person.orient;
    dvModel* const node = person.model_instance != nullptr ? person.model_instance->findNode("~pov") : nullptr;
    if (node != nullptr) {
        vec3d point = eye_node_point(*node);
        add_turned(r, vec3d_negate(point, point));
        if (person.items != nullptr) {
            const std::optional<vec3d> offset = on_foot_eye_offset(crew_class_id(person.crew_index),
                                                                   person.items->getWeapon());
            if (offset)
                add_turned(r, *offset);
        }
        // The extra offset goes on last, so lgvo records the sum of node, table and offset_add.
        if (stats_overlay_on != 0) {
            add_turned(r, offset_add);
            lgvo = eye_position;
        }
    } else {
        const int stance = person.items != nullptr ? person.items->stance() : STANCE_STAND;
        add_turned(r, {0.0, 0.0, -stance_eye_height(stance)});
    }
    // view_frame is applied within the person's frame, so looking around turns the camera but
    // leaves the eye where it is.
    frame3d_compose(camera, r, control.view_frame);
}

void vehicle_eye(dynamic& vehicle)
{
    vec3d p;
    const bool naval = vehicle.naval_view_active();
    if (naval)
        p = naval_eye(vehicle);
    else if (vehicle.objdef != nullptr)
        vec3d_negate(p, vehicle.objdef->gun_aim_offset);  // the type's cockpit point
    if (view_mode == command_rear_view || view_mode == fighter_rear_view || view_mode == shuttle_rear_view) {
        const double diagonal = box_diagonal(vehicle);
        // p is negated, so a positive x moves the eye back: a cockpit at x = 5 with a diagonal of
        // 20 gives p.x = 15, and 35 for the fighter view unless its flag is set.
        p.x += diagonal;
        if (view_mode == fighter_rear_view && (vehicle.fx_flags & fx_short_rear_eye) == 0)
            p.x += diagonal;
    }
    add_turned(vehicle.orient, p);
    // naval_eye has already aimed the camera along the gun; setting it here would undo that.
    if (!naval) {
        camera = vehicle.orient;
    }
}
