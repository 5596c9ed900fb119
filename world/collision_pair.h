// The pieces of the region's collision pass: what an object counts as, and whether two objects
// meet during this frame's motion.
#pragma once

#include <cstdint>

#include "core/vec3d.h"

struct dynamic;

// An object's path this frame, from where its sweep starts to where it ends, and its radius.
struct collision_path {
    vec3d from;
    vec3d to;
    float radius;
};

collision_path collision_path_of(const dynamic& object);

// A path's bounds in single precision, as the reach test compares two paths: made once per path,
// so that testing a pair reads two small records instead of both objects.
struct collision_path_bounds {
    float length_sq;
    float radius;
    // As the box round the longer path of a pair: its ends' lower and higher coordinate, rounded.
    float low[3];
    float high[3];
    // As the other path: a bound lies above both ends when above the higher, below both when below
    // the lower. Not a number when an end is not, so that no bound lies beyond it.
    float ends_low[3];
    float ends_high[3];
};

collision_path_bounds collision_bounds_of(const collision_path& path);

// What an object counts as in the pair tests, from its type and state.
struct collision_class {
    bool munition = false;      // objdef flag 0x4000
    bool grenade = false;
    bool person = false;
    bool installation = false;  // a live installation
    bool rider = false;         // type code 40
    bool fixed = false;         // a fixed field rock, or in a fixed orbit
    int16_t type_code = -1;     // -1 without a type
};

collision_class collision_classify(const dynamic& object);
// The type code alone (-1 without a type), as collision_classify gives it.
int16_t collision_type_code(const dynamic& object);

// A munition that is no grenade is tested with others by the munition tests, which never take the
// wide test: no pair with it reaches farther than the wide sphere.
bool collision_never_wide(const dynamic& object);

// How much farther than its radius a proximity mine reaches toward live objects; 0 for others.
float collision_mine_reach(const dynamic& object);

// The object is walking ahead or backing off (the states a bump turns back).
bool collision_walking(const dynamic& object);

// Ways of meeting: 0 sphere only with three times the reach, 1 sphere only, 2 sphere then model.
enum : int {
    COLLISION_MODE_WIDE_SPHERE = 0,
    COLLISION_MODE_SPHERE = 1,
    COLLISION_MODE_MODEL = 2,
};

// Do a and b meet during this frame's motion. Wide multiplies the reach by 4; box mode goes to the
// model test. Sets collision_near, and on true collision_point and collision_normal.
bool collision_pair_hit(dynamic& a, dynamic& b, int mode, bool wide, bool box_mode);
// The same for a and b on paths whose bounds are known: collision_bounds_of of each path as it is.
bool collision_pair_hit(dynamic& a, const collision_path_bounds& a_bounds, dynamic& b,
                        const collision_path_bounds& b_bounds, int mode, bool wide, bool box_mode);

// No test the pass asks of a and b (sphere or model, the wide sphere, and the wide test when
// `wide`) can find them within reach: collision_pair_hit would answer false without reading more.
bool collision_pair_beyond_reach(const dynamic& a, const dynamic& b, bool wide);
// The same for objects on paths with these bounds, neither of them a proximity mine.
bool collision_bounds_beyond_reach(const collision_path_bounds& a, const collision_path_bounds& b, bool wide);
// How far apart on some axis the ends of two paths of these radii may lie and still meet in a test
// no wider than the wide sphere, neither of them a proximity mine: beyond it,
// collision_bounds_beyond_reach answers true when not wide.
float collision_narrow_reach(float a_radius, float b_radius);
