// The states of the craft tactical machine, shared by its files (tactical*.cpp, pursuit.cpp).
#pragma once

#include <cstdint>

struct dynamic;
struct vec3d;
struct waypoint_set;

// The arrival distance is the object's radius plus this, plus the goal's radius with a target.
inline constexpr float tactical_reach_margin = 100.0f;
// The approach speed waits for the lift-off grace to end; the steering starts this much earlier.
inline constexpr int32_t tactical_steer_grace_ms = 2000;

// What the pre-step worked out for the frame.
struct tactical_frame {
    int dt_ms = 0;
    float dt_s = 0.0f;
    float reach = 0.0f;  // arrival distance: own radius + 100 + the goal's radius with a target
};

bool tactical_on_surface(const dynamic& object);
// Orders whose object the object goes to and touches, whatever state it was in (persons too).
bool tactical_order_collides(uint8_t order);
// The player flies the object: it is the player's craft and its autopilot is off.
bool tactical_player_flown(dynamic& object);
bool tactical_has_slot_or_crew(const dynamic& object);
float tactical_distance(const vec3d& a, const vec3d& b);
// The pair of motion calls most states end with: the approach speed toward the goal (null: none)
// once the lift-off grace is over, and the steering for motion_vec_b shortly before.
void tactical_approach(dynamic& object, dynamic* goal, float dt_s);
// The object of the planet leading into the region of the set's next waypoint, or null.
dynamic* tactical_entry_object(const waypoint_set& set);
// The reach trigger of the mission scripts for the goal object.
void tactical_fire_reach(dynamic& object, const dynamic* goal, int flag);

void tactical_break(dynamic& object, const tactical_frame& frame);
void tactical_collide(dynamic& object, const tactical_frame& frame);
// ENTER ORBIT (entering) and ORBIT.
void tactical_orbit(dynamic& object, const tactical_frame& frame, bool entering);
void tactical_escort(dynamic& object, const tactical_frame& frame);
// The formation point of an escort in motion_vec_b, the leader (or the escorted object) taken as
// target; false, and the object searches instead, without a leader (persons too).
bool tactical_escort_point(dynamic& object);
void tactical_walk(dynamic& object, uint8_t state, int dt_ms);
void tactical_wayfollow(dynamic& object, const tactical_frame& frame);
// Where a waypoint leaves the object: still on its way, staying there, heading for the next one,
// or at the end of the set (the frame ends).
enum class wayfollow_step { travel, stay, next, end_frame };
// The waypoint set the object follows. Without one a fast object slows down, and one with neither
// craft slot nor crew member starts searching (`searching` set: the state ends here). Persons too.
::waypoint_set* tactical_wayfollow_set(dynamic& object, bool& searching);
// The reached waypoint's action runs, and the set moves on once it is done (persons too).
wayfollow_step tactical_waypoint_reached(dynamic& object, ::waypoint_set& set, int start);
// False when the object found a target: PURSUE runs instead this frame.
bool tactical_target_search(dynamic& object, const tactical_frame& frame);
