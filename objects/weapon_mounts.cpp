// Wheels and movable weapon mounts of an object, found in its model instance, and the aiming of
// the mounts.
#include <cmath>
#include <cstring>
#include <iterator>
#include <numbers>

#include "core/frame_clock.h"
#include "core/vec3d.h"
#include "model/dv_model.h"
#include "objects/dynamic.h"
#include "objects/model_tags.h"

namespace {

constexpr int mounts_tag_kinds[3] = {TAG_GUN, TAG_TURRET, TAG_MISSILE};
constexpr int mounts_muzzles_tried = 4;
// Without a target a mount drifts back to rest; 0 would be "no aim" and leave it where it is.
constexpr float mounts_rest_yaw = 0.1f;
// Degrees of turn per unit of the cross product between the aim and the muzzle direction.
constexpr float mounts_aim_gain = 100.0f;

bool mounts_node_named(const dvModel& node, const char* part)
{
    return std::strstr(model_node_name(node), part) != nullptr;
}

// 180 / (c pi) with c the wheel's circumference from the node's height; a wheel without height
// does not turn.
float tire_degrees_per_unit(const dvModel& node)
{
    constexpr float pi = std::numbers::pi_v<float>;
    const float circumference = (node.boundsMax.y - node.boundsMin.y) * pi;
    const float denominator = circumference * pi;
    if (denominator == 0.0f)
        return 0.0f;
    const float per_unit = 180.0f / denominator;
    return std::isfinite(per_unit) ? per_unit : 0.0f;
}

void tire_record_wheel(tire_state& tire, dvModel* node)
{
    tire.angle = 0.0f;
    tire.degrees_per_unit = tire_degrees_per_unit(*node);
    tire.node = node;
    tire.present = 1;
}

// A mount under the hull aims downward instead of upward.
void mount_turn_limits_over(weapon_mount& mount, const vec3d& muzzle_start)
{
    if (muzzle_start.z < 0.0 && mount.pitch_max > 0.0f) {
        mount.pitch_min = -mount.pitch_max;
        mount.pitch_max = 0.0f;
    }
}

// One aiming step of the mount whose muzzle runs from start to end (object frame) toward a
// point given in the object's frame relative to the muzzle: first the yaw, then the pitch.
void mount_step_toward(weapon_mount& mount, const vec3d& start, const vec3d& end, const vec3d& to_target,
                       float seconds)
{
    vec3d muzzle;
    vec3d_sub(muzzle, end, start);
    vec3d_normalize(muzzle, muzzle);

    vec3d level;
    vec3d_normalize(level, vec3d{to_target.x, to_target.y, 0.0});
    vec3d yaw_error;
    vec3d_cross(yaw_error, level, muzzle);
    mount.aim(mount.pitch, mount.yaw + mounts_aim_gain * static_cast<float>(yaw_error.z), seconds);

    vec3d upright;
    vec3d_normalize(upright, vec3d{to_target.x, 0.0, to_target.z});
    vec3d pitch_error;
    vec3d_cross(pitch_error, upright, muzzle);
    // Turned round past the beam, the mount raises its barrel the other way.
    const float pitch_sign = std::fabs(mount.yaw) >= 90.0f ? -1.0f : 1.0f;
    mount.aim(mount.pitch + mounts_aim_gain * pitch_sign * static_cast<float>(pitch_error.y), mount.yaw, seconds);

    // remainder keeps a yaw that is not finite from stepping forever.
    mount.yaw = std::remainder(mount.yaw, 360.0f);
}

}  // namespace

bool dynamic::find_tires(dvModel* node, int& counter)
{
    const int wheels = static_cast<int>(std::size(tires));
    if (node == nullptr || counter >= wheels)
        return false;
    for (int i = 0; i < node->getChildCount() && counter < wheels; ++i) {
        dvModel* const child = node->getChild(i);
        // The child's own search may have filled the last wheel.
        if (find_tires(child, counter) && counter < wheels)
            tire_record_wheel(tires[counter++], child);
    }
    return mounts_node_named(*node, "tire");
}

bool dynamic::collect_mounts(dvModel* node, int& counter, int group, int kind)
{
    const int per_group = static_cast<int>(std::size(mounts[0]));
    if (node == nullptr || counter >= per_group || group < 0 || group >= static_cast<int>(std::size(mounts)))
        return false;
    for (int i = 0; i < node->getChildCount(); ++i) {
        dvModel* const turning = node->getChild(i);
        if (!collect_mounts(turning, counter, group, kind))
            continue;
        for (int j = 0; j < turning->getChildCount() && counter < per_group; ++j) {
            dvModel* const barrel = turning->getChild(j);
            if (model_node_has_weapon_tag(barrel, kind))
                mounts[group][counter++].attach(turning, barrel, kind);
        }
    }
    return mounts_node_named(*node, "turret");
}

bool dynamic::has_mount(int group, int index)
{
    if (group < 0 || group >= static_cast<int>(std::size(mounts)) || index < 0 ||
        index >= static_cast<int>(std::size(mounts[0])))
        return false;
    if (mounts_built == 0) {
        mounts_built = 1;
        dvModel* const root = get_model_instance();
        for (int g = 0; g < static_cast<int>(std::size(mounts_tag_kinds)); ++g) {
            int counter = 0;
            collect_mounts(root, counter, g, mounts_tag_kinds[g]);
        }
    }
    return mounts[group][index].present != 0;
}

void dynamic::know_mounted_groups()
{
    uint8_t groups = mount_groups_known;
    for (int group = 0; group < static_cast<int>(std::size(mounts)); ++group)
        groups |= has_mount(group, 0) ? static_cast<uint8_t>(1 << group) : 0;
    mount_groups = groups;
}

void dynamic::aim_mounts(const dynamic* aim_target, int group, int index)
{
    if (!has_mount(group, index))
        return;
    weapon_mount& mount = mounts[group][index];
    const float seconds = static_cast<float>(frame_ms) * 0.001f;
    if (aim_target == nullptr) {
        mount.aim(0.0f, mounts_rest_yaw, seconds);
        return;
    }
    bool first_found = true;
    for (int n = 0; n < mounts_muzzles_tried; ++n) {
        vec3d start;
        vec3d end;
        if (!weapon_mount_muzzle(mount, n, start, end))
            continue;
        mount_turn_limits_over(mount, start);
        // Only the first muzzle found steers; the others may still turn the limits over.
        if (!first_found)
            continue;
        first_found = false;
        vec3d muzzle_world;
        frame3d_rotate(muzzle_world, orient, start);
        vec3d_add_assign(muzzle_world, pos);
        vec3d to_target;
        vec3d_sub(to_target, aim_target->pos, muzzle_world);
        frame3d_unrotate(to_target, orient, to_target);
        mount_step_toward(mount, start, end, to_target, seconds);
    }
}
