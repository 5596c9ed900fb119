/*
 * Sets up turret records and poses movable weapon mounts by writing into the model's node
 * matrices. Attaching a mount records where the turning node's descendants rest; this has to
 * precede the first aiming step, which rebuilds their matrices from those offsets. An aiming step
 * yaws the turning node, re-poses its descendants and then pitches the barrel. The muzzle lookup
 * reads the barrel's world matrix and, on its first success, shifts the pitch limits that later
 * steps clamp to.
 */
#include "objects/weapon_records.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <numbers>

#include "core/object_types.h"
#include "model/dv_model.h"
#include "objects/model_tags.h"
#include "objects/object_frames.h"

namespace {

constexpr float mount_rest_pitch_max = 45.0f;
constexpr float mount_step_share = 0.25f;

// Degrees between the direction and the same direction laid level; 0 for a level one.
float muzzle_elevation_degrees(const vec3d& start, const vec3d& end)
{
    vec3d along;
    vec3d_sub(along, end, start);
    vec3d level = along;
    level.z = 0.0;
    vec3d_normalize(along, along);
    vec3d_normalize(level, level);
    // Rounding can push the dot product just past 1, where acos would give NaN.
    const double cosine = std::clamp(static_cast<double>(vec3d_dot(along, level)), -1.0, 1.0);
    return static_cast<float>(std::acos(cosine) * 180.0 / std::numbers::pi);
}

}  // namespace

void turret_setup(turret& record, const tag_vector& tag, int16_t ammo)
{
    record = turret{};
    vec3d direction;
    vec3d_sub(direction, tag.end, tag.start);
    frame3d_identity(record.frame);
    frame3d_from_direction(record.frame, direction);
    record.ammo = ammo;
}

void weapon_mount::attach(dvModel* turning, dvModel* barrel, int kind)
{
    turret_node = turning;
    barrel_node = barrel;
    yaw = 0.0f;
    pitch = 0.0f;
    pitch_min = 0.0f;
    pitch_max = mount_rest_pitch_max;
    n_offsets = 0;
    // Needs turret_node and the zeroed count set above: without the node nothing is recorded, and
    // offsets are appended at n_offsets.
    collect_offsets(turning);
    present = 1;
    flag_b = 0;
    limits_set = 0;
    tag_kind = kind;
}

void weapon_mount::collect_offsets(const dvModel* node)
{
    if (node == nullptr || turret_node == nullptr)
        return;
    const dvVector pivot = turret_node->localMatrix.getTranslation();
    for (int i = 0; i < node->getChildCount(); ++i) {
        // A turning node with more descendants than the record holds poses only the first ones.
        if (n_offsets >= static_cast<int32_t>(std::size(offsets)))
            return;
        const dvModel* const child = node->getChild(i);
        offsets[n_offsets++] = child->localMatrix.getTranslation() - pivot;
        collect_offsets(child);
    }
}

// The counter is shared through the recursion and follows the order of collect_offsets, so the
// n-th offset goes back to the n-th descendant.
void weapon_mount::pose_children(dvModel* node, int& counter) const
{
    if (node == nullptr || turret_node == nullptr)
        return;
    dvMatrix turn = turret_node->localMatrix;
    turn.clearTranslation();
    for (int i = 0; i < node->getChildCount() && counter < n_offsets; ++i) {
        dvModel* const child = node->getChild(i);
        dvMatrix& matrix = child->localMatrix;
        matrix.identity();
        matrix.rotateY(yaw);
        matrix.setTranslation(turn.transform(offsets[counter++]));
        pose_children(child, counter);
    }
}

void weapon_mount::aim(float target_pitch, float target_yaw, float /*seconds*/)
{
    if (target_pitch == 0.0f && target_yaw == 0.0f)
        return;
    // From yaw 0 toward 40, successive calls give 10, 17.5 and 23.125.
    yaw += (target_yaw - yaw) * mount_step_share;
    if (turret_node != nullptr) {
        dvMatrix& matrix = turret_node->localMatrix;
        const dvVector pivot = matrix.getTranslation();
        matrix.identity();
        matrix.setTranslation(pivot);
        matrix.rotateY(yaw);
    }
    pitch += (target_pitch - pitch) * mount_step_share;
    pitch = std::min(std::max(pitch, pitch_min), pitch_max);
    int counter = 0;
    pose_children(turret_node, counter);
    // Comes after pose_children, which rebuilds the matrices of the recorded descendants with the
    // yaw alone; applied earlier, the barrel's pitch would be wiped out.
    if (barrel_node != nullptr)
        barrel_node->localMatrix.rotateX(-pitch);
}

bool weapon_mount_muzzle(weapon_mount& mount, int n, vec3d& start, vec3d& end)
{
    if (mount.barrel_node == nullptr)
        return false;
    const ModelTag* const tag = model_nth_tag(mount.barrel_node, mount.tag_kind, n);
    if (tag == nullptr)
        return false;
    const dvMatrix& matrix = mount.barrel_node->worldMatrix;
    model_tag_point(start, tag->points[0], matrix);
    model_tag_point(end, tag->points[1], matrix);
    // Pitch counts from the modelled barrel direction, so a muzzle built 10 degrees up turns
    // limits of 0..45 into -10..35. The flag keeps later calls from subtracting again.
    if (mount.limits_set == 0) {
        mount.limits_set = 1;
        if (end.z != start.z) {
            const float elevation = muzzle_elevation_degrees(start, end);
            mount.pitch_max -= elevation;
            mount.pitch_min -= elevation;
        }
    }
    return true;
}
