// The animals around the viewer: the members of the climate's flocks wander by a random walk
// inside a square around the view, followers keep near their leader's heading and ground animals
// turn from trees and each other.
#pragma once

#include <cstdint>

struct pte_flock_list_entry;
class dvModel;

struct flock_member {
    float u;  // relative to the origin of the view's cell
    float height;
    float v;
    float heading;  // degrees 0..360
    float speed;    // units per frame
    float turn_scale;
    float turn_rate;
    float avoid;  // the last avoidance's turn, decaying by 10 a frame
    uint8_t needs_placement;
    uint8_t visible;
    uint8_t relocated;  // a ground member has had its flock's offset
    pte_flock_list_entry* flock;
};

struct flock_ground_member {
    double u;
    double height;
    double v;
    float heading;
    dvModel* model;
    int slot;
};

inline constexpr int flock_slot_count = 256;
inline constexpr float flock_high_altitude = 500.0f;

enum pte_flock_kind : int32_t { flock_ground = 0, flock_air = 1, flock_water = 2 };

extern flock_member flock_members[flock_slot_count];
extern flock_ground_member flock_ground_members[flock_slot_count];
extern int flock_ground_member_count;
extern int flock_last_cell_u;
extern int flock_last_cell_v;
extern uint8_t flocks_on;
extern uint32_t flock_last_time;  // multimedia-timer milliseconds of the last pass; 0 before it
extern int flock_half_range;
extern int flock_range;
extern float flock_turn_sign;

void pte2InitFlocks();
// The member's height by its flock's kind, its speed and turning.
void pte2PlaceFlockMember(flock_member& member, const pte_flock_list_entry& flock);
void pte2SteerFlockLeader(flock_member& member);
void pte2SteerFlockMember(flock_member& member, const flock_member& leader);
// Whether a near tree or a ground member of this frame is close to (u, v); a hit sets
// flock_turn_sign to the side to turn to.
bool pte2TreeNear(float u, float v, float su, float sv, float radius);
bool pte2FlockMemberNear(float u, float v, float su, float sv, float radius, float heading);
// Moves, places and steers the members of the climate's flock set for this frame; the number of
// slots taken (at most 256).
int pte2UpdateFlocks(bool high_ground);
void pte2DrawFlocks();
void pte2ShutdownFlocks();
