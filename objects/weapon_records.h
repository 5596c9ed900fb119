// The per-object records of wheels, movable weapon mounts, turrets, guns, missile tubes, fighter
// bays and missile loads.
#pragma once

#include <cstdint>

#include "core/dv_math.h"
#include "core/vec3d.h"

struct dynamic;
struct tag_vector;
class dvModel;

// A wheel found in the model.
struct tire_state {
    vec3d a{};
    vec3d b{};
    float angle = 0.0f;
    float degrees_per_unit = 0.0f;
    dvModel* node = nullptr;
    uint8_t present = 0;
};

// A movable weapon mount: a turning node ("turret") and the child that carries the muzzles.
struct weapon_mount {
    dvModel* turret_node = nullptr;
    dvModel* barrel_node = nullptr;
    dvVector offsets[8];
    int32_t n_offsets = 0;
    float yaw = 0.0f;
    float pitch = 0.0f;
    float pitch_min = 0.0f;
    float pitch_max = 45.0f;
    uint8_t present = 0;
    uint8_t flag_b = 0;
    uint8_t limits_set = 0;
    int32_t tag_kind = 0;

    // Takes `turning` as the node that yaws and `barrel`, whose tags of `kind` are the muzzles, as
    // the one that pitches; the mount starts at rest with its limits 0..45 degrees.
    void attach(dvModel* turning, dvModel* barrel, int kind);
    // Records where the node's descendants sit relative to the turning node's pivot, depth first;
    // only the first eight fit.
    void collect_offsets(const dvModel* node);
    // Puts the node's descendants, depth first from `counter`, back at their recorded offsets,
    // turned by the yaw; those past the recorded ones stay as they are.
    void pose_children(dvModel* node, int& counter) const;
    // One step a quarter of the way toward the pitch and yaw (degrees), the pitch within the
    // limits; nothing when both are 0. The step is per call, whatever the time.
    void aim(float target_pitch, float target_yaw, float seconds);
};

// The n-th muzzle (0-based) of the mount in the object's frame; false without a barrel node or
// with fewer muzzles. The first muzzle found lowers both pitch limits by its elevation, once.
bool weapon_mount_muzzle(weapon_mount& mount, int n, vec3d& start, vec3d& end);

// An element of `dynamic.turrets`.
struct turret {
    frame3d frame{};             // column 0 is the barrel direction
    int32_t wait_ms = 0;
    dynamic* target = nullptr;
    int16_t ammo = 0;            // object-type index of the round
    int32_t beam_ms = 0;
    int32_t recharge = 0;
    int32_t retarget_ms = 0;
    vec3d beam_start{};
    vec3d beam_end{};
    vec3d aim_offset{};
};

// An element of `dynamic.guns`.
struct gun {
    int16_t ammo = 0;            // object-type index of the round
    int32_t beam_ms = 0;
    int32_t recharge = 0;
    int32_t retarget_ms = 0;
    vec3d beam_start{};
    vec3d beam_end{};
    vec3d offset{};
};

// An element of `dynamic.tubes`.
struct tube {
    int32_t reload_ms = 0;
    int32_t acquire_ms = 0;
    dynamic* target = nullptr;
};

// An element of `dynamic.bays`.
struct bay_entry {
    int16_t state = 0;           // 0 at set-up; 2 recalled, 4 lost
    int16_t craft_type = 0;
    dynamic* craft = nullptr;
    int32_t word = 0;
    uint8_t flag = 0;
};

// An element of `dynamic.missile_load`.
struct missile_entry {
    int16_t count = 0;
    int16_t type = 0;
};

// Sets a turret up from its tag: its frame points along the tag, it fires rounds of `ammo`.
void turret_setup(turret& record, const tag_vector& tag, int16_t ammo);
