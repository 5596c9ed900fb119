// Manual control of the player's craft: held keys, axes and thrust commands become the sticks,
// the throttle and the thrust flags, and then move the craft in flight, hover and on the ground.
#pragma once

#include <cstdint>

struct dynamic;
struct tire_state;

// The thrust boost of the cheats, grown while a thrust key is held (1000 is x1.0).
extern int cheat_boost;
// A thrust key was held in the previous frame.
extern uint8_t thrust_key_active;
// Least height above the ground in hover, metres.
extern float hover_floor;
inline constexpr float hover_floor_start = 15.24f;
// The gun sight's or the turret's aim, binary angles within +-2^29.
extern float aim_pitch;
extern float aim_yaw;
// The view frame holds a sight turn.
extern uint8_t gun_sight_on;

// One frame of the player's controls over the craft.
void manual_control(dynamic* craft, int frame_ms);
// Flight in the air or in space, normal and hovering.
void craft_flight_step(dynamic* craft, int frame_ms);
// Driving on the ground; dt in seconds.
void ground_drive(dynamic* craft, float dt);
// The speed change and the turn of a flying craft; dt in seconds.
void craft_thrust(dynamic* craft, float dt);
// The type's top speed, raised by the cheat boost.
int max_speed_with_boost(const dynamic* object);
// Spins a wheel by the distance rolled and steers a front wheel.
void tire_turn(tire_state& tire, float distance, float steer);
