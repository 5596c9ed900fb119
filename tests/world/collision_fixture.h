// A small world for the collision tests: object types of each kind the pass tells apart, each
// drawn with a box model of its size, one space region, and objects made moving through it.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>

#include "objects/dynamic.h"
#include "support/object_kit.h"

namespace collision_test {

// Object-type (and concrete class) indexes of the fixture, with the radius of each.
enum : int16_t {
    col_none,
    col_fighter,    // type 22, flies (tumbles), VMAX 300, radius 10
    col_station,    // type 26, live installation, radius 200
    col_missile,    // munition with a blast, radius 2
    col_dart,       // munition without a blast, radius 2
    col_mine,       // type 10 munition, radius 3
    col_grenade,    // type 29, radius 1
    col_person,     // type 5, radius 1
    col_rock,       // type 6, radius 50
    col_laser,      // light projectile, radius 1
    col_civil,      // type 2 (never an outer object of the pair loop), radius 10
    col_gunship,    // type 22 for the beam tests (its own type record), radius 10
    col_type_count,
};

float collision_radius(int16_t type);

class CollisionFixture : public testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // A live object of the type at pos, facing +x, moving at vel; its sweep is the frame that
    // brought it to pos (from pos - vel x frame seconds).
    dynamic* make(int16_t type, const vec3d& pos, const vec3d& vel = {});
    // A light projectile of the type in the region's second list, swept from -> to this frame.
    dynamic* light(int16_t type, dynamic* launcher, const vec3d& from, const vec3d& to);
    // Sweeps the object through this frame's motion ending at pos.
    static void sweep_to(dynamic& object, const vec3d& pos);

    test_support::ObjectKit kit_;
    region* sol_ = nullptr;
};

// Seconds of the frame the fixture's sweeps stand for.
inline constexpr double collision_frame_s = 0.033;

}  // namespace collision_test
