/*
 * Drives a vehicle over a surface for one frame. ground_drive measures the signed speed, then lets
 * either the thrust keys or the stick choose the commanded speed, the limit and the acceleration
 * in a ground_drive_state. Backing is applied after that choice and overrides the commanded speed.
 * The gap between commanded and actual speed gives craft.speed, which ground_move uses to push and
 * turn the craft. Wheeled vehicles also rock, roll their tires and turn only while moving.
 */
#include <cmath>
#include <cstdint>
#include <cstdlib>

#include "core/dv_math.h"
#include "core/object_types.h"
#include "core/vec3d.h"
#include "model/dv_model.h"
#include "objects/craft_control.h"
#include "objects/dynamic.h"
#include "objects/object_frames.h"
#include "objects/weapon_records.h"
#include "shell/manual_control.h"
#include "shell/manual_control_steps.h"
#include "terrain/ground_probe.h"

namespace {

constexpr int32_t ground_wheeled = 0x20;
constexpr int32_t ground_amphibious = 0x80000;
constexpr int ground_forward_meter = 3;
constexpr int ground_reverse_meter = 4;
// The rock limits are in steps of 65536 binary-angle units, so 1000 is about 5.5 degrees in one
// call.
constexpr int ground_pitch_rock_least = -1000;
constexpr int ground_pitch_rock_most = 800;
constexpr int ground_roll_rock_most = 1000;
constexpr int ground_hard_stick = 250;

// The speed an ATV's pitch stick asks for, and whether it backs.
struct ground_drive_state {
    float speed = 0.0f;
    float commanded = 0.0f;
    float max = 0.0f;
    float accel = 0.0f;
    // Once set, ground_backing replaces the commanded speed.
    bool backing = false;
};

int ground_within(int value, int least, int most)
{
    return value < least ? least : (value > most ? most : value);
}

void ground_thrust_keys(dynamic& craft, const craft_control& control, ground_drive_state& drive)
{
    const bool forward = (control.control_flags & 1) != 0;
    if (control.is_atv == 0) {
        // Other vehicles get a limit from vmin, 100 giving 110, and an acceleration moved just one
        // percent of the way to 1. An ATV keeps its limit and goes from 0.5 to 0.9.
        drive.max = static_cast<float>(craft.objdef->vmin) * 1.1f;
        drive.accel = 1.0f - (1.0f - drive.accel) * 0.99f;
    } else {
        drive.accel = 1.0f - (1.0f - drive.accel) * 0.2f;
    }
    if (forward) {
        drive.commanded = drive.max;
        craft.charge_meter(ground_forward_meter, static_cast<int>(drive.accel));
    }
    // Only marks the wish to back; since ground_backing runs later, reverse wins over forward when
    // both are held.
    if (control.control_flag_b != 0)
        drive.backing = true;
}

// An ATV drives by its pitch stick: forward asks for a share of the top speed, back brakes and
// reverses.
void ground_stick_drive(dynamic& craft, const craft_control& control, ground_drive_state& drive)
{
    // Without thrust keys, other vehicles keep the commanded speed from ground_drive: the present
    // speed at 100 percent, half of it at 50, which slows them.
    if (control.is_atv == 0) {
        craft.charge_meter(ground_forward_meter, static_cast<int>(drive.accel * 0.02f));
        return;
    }
    const int s = control.control_word_a;
    if (s < 0) {
        // Forward is negative on this stick: -50 with a limit of 40 commands 20, and anything past
        // -100 is held to the limit.
        drive.commanded = static_cast<float>(static_cast<int32_t>(-drive.max * static_cast<float>(s) / 100.0f));
        if (drive.commanded > drive.max)
            drive.commanded = drive.max;
    } else {
        // The stick lowers the limit that ground_backing then uses. At 0 the limit becomes 0, so a
        // centred stick brakes the ATV to a stop; at 50 a limit of 40 becomes 20.
        const float share = static_cast<float>(s) * drive.max / 100.0f;
        if (share < drive.max)
            drive.max = share;
        drive.backing = true;
    }
    if (std::abs(s) > ground_hard_stick)
        drive.accel = 1.0f - (1.0f - drive.accel) * 0.2f;
    craft.charge_meter(ground_forward_meter, static_cast<int>(drive.accel * 0.99f));
}

void ground_backing(dynamic& craft, ground_drive_state& drive)
{
    vec3d forward;
    frame3d_get_column(forward, craft.orient, 0);
    // Full reverse brakes a vehicle still rolling forward; backing up goes at half.
    const float wanted = vec3d_dot(forward, craft.vel) > 0.0f ? -drive.max : -drive.max * 0.5f;
    drive.commanded = static_cast<float>(static_cast<int32_t>(wanted));
    craft.charge_meter(ground_reverse_meter, static_cast<int>(drive.accel));
}

void ground_look_up_tires(dynamic& craft)
{
    // The model is searched once per craft; the flag is set before the search, so it is not
    // repeated even when no tire is found.
    if (craft.tires_looked_up != 0)
        return;
    craft.tires_looked_up = 1;
    int counter = 0;
    craft.find_tires(craft.get_model_instance(), counter);
}

// A wheeled vehicle rocks with its acceleration and its turns, rolls its wheels and turns by its
// speed.
void ground_wheels(dynamic& craft, const ground_drive_state& drive, float dt, float applied_yaw)
{
    const float difference = drive.commanded - drive.speed;
    // A speed gap of 20 over 0.02 s gives 60, about a third of a degree. The uneven limits let the
    // rock go further in the negative direction.
    int pitch_rock = ground_within(static_cast<int32_t>(difference * dt * 150.0f), ground_pitch_rock_least,
                                   ground_pitch_rock_most);
    int roll_rock = ground_within(static_cast<int32_t>(2.0f * dt * applied_yaw * std::fabs(drive.commanded)),
                                  -ground_roll_rock_most, ground_roll_rock_most);
    // Amphibious vehicles rock a quarter as much. Where the terrain height is zero or less, that
    // is divided by 5 again, 60 becoming 15 and then 3, and extra_vel is set against the motion.
    if ((craft.objdef->flags & ground_amphibious) != 0) {
        pitch_rock /= 4;
        roll_rock /= 4;
        if (pte_height_at(craft.pos) <= 0.0f) {
            vec3d_scale(craft.extra_vel, craft.vel, dt * -0.1f);
            pitch_rock /= 5;
            roll_rock /= 5;
        }
    }
    const craft_control* control = craft_control_of(&craft);
    // Only an ATV pitches; the roll below applies to every wheeled vehicle.
    if (control != nullptr && control->is_atv != 0)
        frame3d_rotate_y(craft.orient, static_cast<uint32_t>(pitch_rock) * 65536u);
    // The cast wraps a negative rock to the matching turn the other way.
    frame3d_rotate_x(craft.orient, static_cast<uint32_t>(roll_rock) * 65536u);
    vec3d forward;
    const float v = vec3d_dot(frame3d_get_column(forward, craft.orient, 0), craft.vel);
    ground_look_up_tires(craft);
    for (tire_state& tire : craft.tires) {
        if (tire.present != 0)
            tire_turn(tire, v * dt, applied_yaw);
    }
    // The turn is proportional to the speed: none at rest, the plain yaw rate at 10, and the
    // opposite direction when rolling backward.
    frame3d_rotate_z(craft.orient, manual_angle(dt * manual_units_per_degree * applied_yaw * v * 0.1f));
}

void ground_move(dynamic& craft, craft_control& control, const ground_drive_state& drive, float dt)
{
    vec3d forward;
    vec3d push;
    frame3d_get_column(forward, craft.orient, 0);
    vec3d_add_assign(craft.vel, vec3d_scale(push, forward, craft.speed * dt));
    const float yaw_input = static_cast<float>(control.control_word_c) * craft.objdef->rates[0] * 0.002f;
    vec3d& rates = control.manual_point_a.pos;
    // A quarter of the last rate is carried over, so a steady input settles at a third more than
    // itself. The rate is in degrees here and becomes binary-angle units only when the craft is
    // rotated.
    rates.z = yaw_input + 0.25f * static_cast<float>(rates.z);
    control.manual_point_b.pos = rates;
    const float applied_yaw = static_cast<float>(rates.z);
    if ((craft.objdef->flags & ground_wheeled) != 0)
        ground_wheels(craft, drive, dt, applied_yaw);
    else
        frame3d_rotate_z(craft.orient, manual_angle(dt * manual_units_per_degree * applied_yaw));
}

}  // namespace

void ground_drive(dynamic* craft, float dt)
{
    craft_control& control = *craft_control_of(craft);
    ground_drive_state drive;
    vec3d local;
    // The fraction is dropped, so a crawl below 1 counts as standing still.
    const float length = static_cast<float>(static_cast<int32_t>(vec3d_length(craft->vel)));
    drive.speed = frame3d_unrotate(local, craft->orient, craft->vel).x < 0.0 ? -length : length;
    drive.commanded = static_cast<float>(control.control_word_d) * drive.speed / 100.0f;
    drive.max = static_cast<float>(manual_speed_limit(*craft));
    drive.accel = craft->objdef->accel;
    if ((control.control_flags & 1) != 0 || control.control_flag_b != 0)
        ground_thrust_keys(*craft, control, drive);
    else
        ground_stick_drive(*craft, control, drive);
    // Must follow the key or stick step, because it works from the limit they leave in drive.max.
    if (drive.backing)
        ground_backing(*craft, drive);
    const float gain =
        drive.accel >= 0.0f
            ? static_cast<float>(craft->engine_level() * craft->tow_speed_percent()) * 0.0001f * drive.accel
            : drive.accel;
    craft->speed = (drive.commanded - drive.speed) * gain * dt;
    // A wheeled vehicle off the ground is neither pushed nor turned, while a craft without wheels
    // moves regardless of on_ground.
    if (craft->on_ground != 0 || (craft->objdef->flags & ground_wheeled) == 0)
        ground_move(*craft, control, drive, dt);
    if (craft->orient.changed != 0)
        frame3d_orthonormalize(craft->orient);
}

void tire_turn(tire_state& tire, float distance, float steer)
{
    // The rolled angle is summed over the frames because the matrix below is rebuilt from the
    // tire's position alone and loses its former rotation.
    tire.angle += tire.degrees_per_unit * distance;
    dvMatrix world;
    tire.node->getWorldMatrix(world);
    const dvVector at = world.getTranslation();
    dvMatrix turned;
    turned.setTranslation(at);
    // Only a tire whose world matrix has a positive z translation is steered, and the steering is
    // applied before the roll.
    if (at.z > 0.0f)
        turned.rotateY(steer);
    turned.rotateX(tire.angle);
    tire.node->setWorldMatrix(turned);
}
