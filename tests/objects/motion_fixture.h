// A small world for the motion steps: one type of each way of moving, the craft slots, a surface
// and a space region, the scripted terrain, and the frame clock at 33 ms frames.
#pragma once

#include <gtest/gtest.h>

#include <memory>

#include "core/fixed_math.h"
#include "core/frame_clock.h"
#include "core/object_types.h"
#include "core/recorded_calls.h"
#include "core/region_table.h"
#include "objects/craft_slots.h"
#include "objects/dynamic.h"
#include "objects/motion_scratch.h"
#include "support/collision_meshes.h"
#include "support/object_kit.h"
#include "support/scripted_terrain.h"
#include "world/collision.h"
#include "world/world_tick.h"

namespace motion_test {

enum : int16_t { CRAFT, TANK, AMPHIBIAN, CARRIER, HUT, BOAT };

inline constexpr int32_t moves = 0x20;
inline constexpr int32_t flies = 0x8;
inline constexpr int32_t engine_in_level_a = 0x80;
inline constexpr int32_t floats = 0x80000;
inline constexpr int32_t no_turn_bleed = 0x8000;

inline constexpr int32_t craft_vmax = 400;
inline constexpr int32_t craft_vcruise = 200;
inline constexpr int32_t craft_vmin = 50;
inline constexpr int frame = 33;

// Where the scripted layout puts each kind of ground.
inline constexpr double sea_x = -1000.0;
inline constexpr double land_x = 1000.0;
inline constexpr double plateau_x = 7000.0;
inline constexpr double off_map_x = 12000.0;

class MotionTest : public testing::Test {
protected:
    void SetUp() override
    {
        using test_support::object_type;
        object_type_source craft = object_type("CRAFT.3D", OBJTYPE_FIGHTER, moves | flies | engine_in_level_a);
        craft.def.vmax = craft_vmax;
        craft.def.vcruise = craft_vcruise;
        craft.def.vmin = craft_vmin;
        object_type_source carrier = object_type("CARRIER.3D", OBJTYPE_CARRIER, moves);
        carrier.def.vmax = 100;
        carrier.def.vcruise = 50;
        kit_.types({craft, object_type("TANK.3D", OBJTYPE_GROUND, moves | engine_in_level_a),
                    object_type("AMPHIBIAN.3D", 33, moves | engine_in_level_a), carrier,
                    object_type("HUT.3D", OBJTYPE_CIVIL, 0), object_type("BOAT.3D", 32, moves | floats)});
        sine_table_fill();
        kit_.craft_slots();
        surface_.surface_kind = 7;
        frame_ms = frame;
        settle_factor = 1.0f;
        player_craft = nullptr;
        transit_state = 0;
        clear_recorded_calls();
    }

    void TearDown() override
    {
        frame_ms = saved_frame_ms_;
        settle_factor = saved_settle_factor_;
        player_craft = nullptr;
        contact_box_script = nullptr;
        test_support::free_collision_caches(deck_);
    }

    // An active object of the type in the region, level, at full engines, standing still.
    void make(dynamic& object, int16_t type, region* where)
    {
        object.flags = DYN_FLAG_LIVE;
        object.slot = -1;
        object.objdef_index = type;
        object.objdef = &object_types[type];
        object.status = STATUS_ACTIVE;
        object.level_a = 100;
        object.region = where;
        object.radius = 10.0f;
        frame3d_identity(object.orient);
    }

    // Places the object and points the motion scratch at it, as the object update does.
    static void put(dynamic& object, double x, double z)
    {
        object.pos = vec3d{x, 0.0, z};
        object.orient.origin = object.pos;
        motion_vec_a = object.pos;
    }

    // A carrier's hull to rest on: a box 200 m across with its deck 100 m above the centre.
    std::unique_ptr<dvModel> deck_model_ = test_support::box_model(dvVector(-100, -100, -100), dvVector(100, 100, 100));
    object_group deck_{.model = deck_model_.get()};
    test_support::ObjectKit kit_;
    test_support::ScriptedTerrain terrain_;
    region surface_{};
    region space_{};
    const int saved_frame_ms_ = frame_ms;
    const float saved_settle_factor_ = settle_factor;
};

}  // namespace motion_test
