/*
 * Flies a craft for one frame, in normal flight or in hover. craft_flight_step turns the sticks
 * into turn inputs, then either shifts the held altitude or applies hover pushes and drag to the
 * velocity. craft_thrust follows: it works out a commanded speed, lets the thrust keys override
 * it, stores the resulting speed change in craft.speed and turns the craft. The turn inputs travel
 * through manual_point_b and the lagging rates persist in manual_point_a between frames.
 * hover_floor is shared state that also outlives the frame.
 */
#include <cstdint>

#include "core/object_types.h"
#include "core/region_table.h"
#include "core/vec3d.h"
#include "objects/craft_control.h"
#include "objects/dynamic.h"
#include "objects/object_frames.h"
#include "shell/key_input.h"
#include "shell/manual_control.h"
#include "shell/manual_control_steps.h"
#include "ship/gamer.h"
#include "world/collision.h"

namespace {

constexpr uint8_t flight_hover_mode = 1;
constexpr float flight_hold_floor = 30.48f;
// Slightly above flight_hold_floor, so a reset altitude passes the floor test on the next frame.
constexpr float flight_hold_reset = 30.6324f;
constexpr int flight_engine_consumer = 3;
constexpr int16_t flight_engine_least_power = 5;
constexpr int flight_forward_meter = 3;
constexpr int flight_reverse_meter = 4;

// The hover and altitude keys, read only without any modifier.
struct flight_keys_held {
    bool up = false;
    bool down = false;
    bool forward = false;
    bool back = false;
    bool left = false;
    bool right = false;
};

flight_keys_held flight_read_keys()
{
    flight_keys_held keys;
    // Any of these modifiers leaves every field false, so a key combination moves nothing here.
    if (key_down(manual_scan_left_alt) || key_down(manual_scan_left_ctrl) || key_down(manual_scan_left_shift))
        return keys;
    keys.up = key_down(manual_scan_f);
    keys.down = key_down(manual_scan_z);
    keys.forward = key_down(manual_scan_w);
    keys.back = key_down(manual_scan_s);
    keys.left = key_down(manual_scan_a);
    keys.right = key_down(manual_scan_d);
    return keys;
}

bool flight_in_surface_region(const dynamic& craft)
{
    return craft.region != nullptr && craft.region->surface_kind != 0;
}

void flight_set_turn_inputs(craft_control& control, float pitch, float yaw, float roll)
{
    // The slots are ordered pitch, yaw, roll; flight_turn reads them back by index, so both places
    // must agree.
    control.manual_point_b.values[0] = pitch;
    control.manual_point_b.values[1] = yaw;
    control.manual_point_b.values[2] = roll;
}

// F and Z move the held altitude, which never sinks to the ground.
void flight_hold_altitude_keys(dynamic& craft, const flight_keys_held& keys, float dt)
{
    // A hold altitude of zero or less means that none is held, and the keys do not start one.
    if (craft.hold_altitude <= 0.0f || !flight_in_surface_region(craft))
        return;
    // The 1.0 is added per frame whatever its length: a 20 ms frame gives 1.1.
    const float change = dt * 5.0f + 1.0f;
    if (keys.up)
        craft.hold_altitude += change;
    if (keys.down)
        craft.hold_altitude -= change;
    if (craft.hold_altitude <= flight_hold_floor)
        craft.hold_altitude = flight_hold_reset;
}

// Height of the craft above the ground (or water) under it.
float flight_height_above_ground(dynamic& craft)
{
    // The surface is probed along the craft's own up axis, from one radius above its centre to one
    // radius below. The craft's ground_height is added, so the result is about zero when it rests
    // on the surface. A sum below zero counts as zero.
    vec3d up;
    frame3d_get_column(up, craft.orient, 2);
    vec3d above;
    vec3d below;
    vec3d_add(above, craft.pos, vec3d_scale(above, up, craft.radius));
    vec3d_sub(below, craft.pos, vec3d_scale(below, up, craft.radius));
    float ground = surface_height_at(craft.region, above, below, nullptr) + craft.ground_height();
    if (ground < 0.0f)
        ground = 0.0f;
    return static_cast<float>(craft.pos.z) - ground;
}

// Hovering: below the floor the craft is pushed up and levelled, and the hover keys push it.
void flight_hover(dynamic& craft, int frame_ms, const flight_keys_held& keys, float dt)
{
    const float scale = static_cast<float>(craft_control_of(&craft)->control_word_d);
    float up = 0.0f;
    float side = 0.0f;
    float forward = 0.0f;
    float damping = 1.0f;
    if (flight_in_surface_region(craft)) {
        const float h = flight_height_above_ground(craft);
        if (h < hover_floor) {
            if (keys.down) {
                // Holding Z lowers the floor by 5 a second, so the craft can sink through the
                // usual limit: 15.24 is used up in about three seconds. Without the key the floor
                // springs back at once.
                hover_floor -= static_cast<float>(frame_ms) * 0.005f;
                if (hover_floor < 0.0f)
                    hover_floor = 0.0f;
            } else {
                hover_floor = hover_floor_start;
            }
            up += 50.0f;
            // Weakens the downward key close to the ground. With scale 100, a height of 10 gives
            // 50 - 400 = -350, but a height of 1 gives 50 - 40 = 10, so the craft is pushed up
            // again.
            damping = h * 0.2f;
            craft.level_out(frame_ms);
        }
    }
    if (keys.down)
        up = static_cast<float>(static_cast<int32_t>(up - scale * 2.0f * damping));
    if (keys.up)
        up += 2.0f * scale;
    if (keys.left)
        side -= 2.0f * scale;
    if (keys.right)
        side += 2.0f * scale;
    if (keys.back)
        forward -= 2.0f * scale;
    if (keys.forward)
        forward += 2.0f * scale;
    if (up != 0.0f || side != 0.0f || forward != 0.0f) {
        // The push is built in the craft's axes and rotated into the world. At scale 100 a held
        // key gives 200, which becomes 80 * dt forward or sideways and 200 * dt upward.
        const float k = 0.1f * dt;
        const vec3d push{forward * 4.0f * k, side * 4.0f * k, up * 10.0f * k};
        vec3d world;
        vec3d_add_assign(craft.vel, frame3d_rotate(world, craft.orient, push));
    }
}

// The speed the engines aim for and how hard they pull.
struct flight_drive {
    float commanded = 0.0f;
    float speed = 0.0f;
    float max = 0.0f;
    float accel = 0.0f;
};

flight_drive flight_engines(dynamic& craft, craft_control& control)
{
    flight_drive drive;
    // Whole-number arithmetic: a throttle of 150 at 50 percent commands 75.
    drive.commanded = static_cast<float>(control.throttle * control.control_word_d / 100);
    drive.speed = manual_signed_speed(craft);
    int32_t max = manual_speed_limit(craft);
    drive.accel = craft.objdef->accel;
    if (control.is_command_craft != 0) {
        // The command craft's limit follows its engine power: 10 keeps a limit of 400, 5 halves it
        // to 200, and less than 5, or no gamer, stops the engines.
        const int16_t power = gamer != nullptr ? gamer->powerFor(flight_engine_consumer) : 0;
        if (power < flight_engine_least_power) {
            max = 0;
            drive.accel = 0.0f;
        } else {
            max = max * power / 10;
        }
    }
    drive.max = static_cast<float>(max);
    // The cut is written back to the control record, so the throttle stays lowered after power
    // returns.
    if (control.throttle > max)
        control.throttle = max;
    // A craft already above its limit is slowed to it, whatever the throttle says.
    if (drive.speed > drive.max)
        drive.commanded = drive.max;
    return drive;
}

// Thrust keys drive at full power; contact with the ground makes them weak.
void flight_thrust_keys(dynamic& craft, const craft_control& control, flight_drive& drive, bool contact)
{
    const bool forward = (control.control_flags & 1) != 0;
    const bool reverse = control.control_flag_b != 0;
    // In hover the thrust keys have no effect here; the commanded speed stays that of the
    // throttle.
    if (control.landing_state == flight_hover_mode || (!forward && !reverse)) {
        craft.charge_meter(flight_forward_meter, static_cast<int>(drive.accel / 50.0f));
        return;
    }
    // Off the ground this closes four fifths of the gap to 1: an acceleration of 0.5 becomes 0.9.
    // In contact it becomes 0.05.
    drive.accel = contact ? drive.accel * 0.1f : 1.0f - (1.0f - drive.accel) * 0.2f;
    if (forward) {
        drive.commanded = drive.max;
        craft.charge_meter(flight_forward_meter, static_cast<int>(drive.accel));
    }
    // Tested after forward, so reverse wins when both are held, at a quarter of the acceleration.
    if (reverse) {
        drive.commanded = -drive.max;
        drive.accel *= 0.25f;
        craft.charge_meter(flight_reverse_meter, static_cast<int>(drive.accel));
    }
}

void flight_speed_change(dynamic& craft, const flight_drive& drive, float dt)
{
    if (drive.accel < 0.0f) {
        craft.speed = 0.0f;
        return;
    }
    const float share = static_cast<float>(craft.engine_level() * craft.tow_speed_percent()) * 0.0001f;
    // craft.speed holds the frame's speed change, not the speed. The share multiplies two
    // percentages, so 100 and 50 give 0.5. With 200 commanded, a speed of 100, share 1,
    // acceleration 0.5 and 0.02 s, the change is 1.
    craft.speed = (drive.commanded - drive.speed) * share * drive.accel * dt;
}

// The turn rates follow the inputs with some lag; the rotation turns by them.
void flight_turn(dynamic& craft, craft_control& control, float dt)
{
    vec3d& rates = control.manual_point_a.pos;
    const float* inputs = control.manual_point_b.values;
    // Each call keeps part of the last rate. A constant roll input of 10 gives 10, 15, 17.5 and
    // approaches 20; pitch and yaw keep more and so respond more slowly. The inputs must be read
    // before manual_point_b is written below.
    rates.x = inputs[2] + 0.5f * static_cast<float>(rates.x);
    rates.y = inputs[0] + 0.65f * static_cast<float>(rates.y);
    rates.z = inputs[1] + 0.75f * static_cast<float>(rates.z);
    control.manual_point_b.pos = rates;
    frame3d_rotate_z(craft.orient, manual_angle(dt * static_cast<float>(rates.z)));
    frame3d_rotate_y(craft.orient, manual_angle(dt * static_cast<float>(rates.y)));
    frame3d_rotate_x(craft.orient, manual_angle(dt * static_cast<float>(rates.x)));
}

}  // namespace

float manual_signed_speed(const dynamic& craft)
{
    float speed = vec3d_length(craft.vel);
    // A craft at rest reports 1, so the result is never zero. The size is that of the whole
    // velocity, sideways motion included: 3 forward and 4 sideways give 5.
    if (speed == 0.0f)
        speed = 1.0f;
    vec3d local;
    return frame3d_unrotate(local, craft.orient, craft.vel).x < 0.0 ? -speed : speed;
}

uint32_t manual_angle(float value)
{
    // The step through a signed 64-bit integer lets a negative angle wrap: -1 becomes 4294967295,
    // a turn the other way. A direct cast of a negative float to unsigned is undefined.
    return static_cast<uint32_t>(static_cast<int64_t>(value));
}

void craft_flight_step(dynamic* craft, int frame_ms)
{
    craft_control& control = *craft_control_of(craft);
    const flight_keys_held keys = flight_read_keys();
    if (frame_ms == 0)
        return;
    const float dt = static_cast<float>(frame_ms) * 0.001f;
    const int32_t scale = control.control_word_d;
    const float* rates = craft->objdef->rates;
    // A key's deflection of 500 times 0.002 is 1, so it asks for the type's rate in degrees per
    // second, converted to binary-angle units and divided by 1.65. Roll and yaw work alike with
    // their own divisors.
    const float p = static_cast<float>(control.control_word_a) * manual_units_per_degree * rates[2] * 0.002f / 1.65f;
    const float r = static_cast<float>(control.control_word_b) * manual_units_per_degree * rates[1] * 0.002f / 1.5f;
    const float y = static_cast<float>(control.control_word_c) * manual_units_per_degree * rates[0] * 0.002f / 1.75f;
    flight_set_turn_inputs(control, p, y, r);
    if (control.landing_state != flight_hover_mode) {
        flight_hold_altitude_keys(*craft, keys, dt);
    } else {
        flight_hover(*craft, frame_ms, keys, dt);
        // Drag.
        vec3d loss;
        // Takes the fraction dt off the velocity: 2 percent in a 20 ms frame.
        vec3d_sub(craft->vel, craft->vel, vec3d_scale(loss, craft->vel, dt));
    }
    craft_thrust(craft, dt);
    control.control_word_d = scale;
    // Repeated small rotations let the axes drift from unit length and right angles, so a changed
    // frame is squared up once at the end.
    if (craft->orient.changed != 0)
        frame3d_orthonormalize(craft->orient);
}

void craft_thrust(dynamic* craft, float dt)
{
    craft_control& control = *craft_control_of(craft);
    // While launch_flag is set, the engine steps are skipped and only the turn is applied.
    if (control.launch_flag == 0) {
        const bool contact = manual_hover_kind(control) && (craft->on_ground != 0 || craft->is_afloat());
        flight_drive drive = flight_engines(*craft, control);
        flight_thrust_keys(*craft, control, drive, contact);
        flight_speed_change(*craft, drive, dt);
    }
    flight_turn(*craft, control, dt);
}
