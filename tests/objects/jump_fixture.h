// A small world for the approach speed and hyperspace travel: two space regions and a planet
// surface, a jumping craft type, a body type and a type that stays put outside the player's fleet,
// the craft slots, and objects made on demand and freed at the end.
#pragma once

#include <gtest/gtest.h>

#include <vector>

#include "core/fixed_math.h"
#include "core/object_types.h"
#include "core/region_table.h"
#include "draw/camera_view.h"
#include "draw/scene_view.h"
#include "model/dv_model.h"
#include "objects/craft_slots.h"
#include "objects/dynamic.h"
#include "objects/motion_scratch.h"
#include "objects/object_lifetime.h"
#include "support/object_kit.h"
#include "terrain/ground_probe.h"
#include "world/anomalies.h"
#include "world/command_state.h"
#include "world/world_tick.h"

namespace jump_test {

enum : int16_t { JUMPER, BODY, STAY_PUT };

// The jumper's type: gain k = level x tow x accel x 0.0001 = 0.5 at full level without a tow.
inline constexpr float jumper_accel = 0.5f;
inline constexpr int32_t jumper_vmax = 1000;
inline constexpr int32_t jumper_vcruise = 200;
inline constexpr float jumper_arrive_range = 100.0f;
inline constexpr int32_t jumper_jump_time = 10000;
inline constexpr int32_t jumper_recharge_ms = 7000;

// objdef.flags: the engine level is the object's level_a; the motion step moves the object.
inline constexpr int32_t engine_in_level_a = 0x80;
inline constexpr int32_t moved_by_motion_step = 0x20;

// A model whose draw effect is as far along as the test says.
class scripted_effect_model : public dvModel {
public:
    float progress = 1.0f;
    float effectProgress() const override { return progress; }
};

class JumpTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        sine_table_fill();
        std::vector<object_type_source> types = {
            test_support::object_type("JUMPER.3D", OBJTYPE_CRUISER, engine_in_level_a | moved_by_motion_step),
            test_support::object_type("BODY.3D", OBJTYPE_BASE), test_support::object_type("BUOY.3D", 14, engine_in_level_a)};
        for (object_type_source* mover : {&types[JUMPER], &types[STAY_PUT]}) {
            mover->def.accel = jumper_accel;
            mover->def.vmax = jumper_vmax;
            mover->def.vcruise = jumper_vcruise;
            mover->def.arrive_range = jumper_arrive_range;
            mover->def.jump_time = jumper_jump_time;
            mover->def.jump_recharge_ms = jumper_recharge_ms;
        }
        kit_.types(types);
        kit_.regions({"Sol", "Vega", "Terra"});
        kit_.craft_slots();
        sol_ = kit_.region_named("Sol");
        vega_ = kit_.region_named("Vega");
        terra_ = kit_.region_named("Terra");
        terra_->surface_kind = 7;
        flat_terrain_height = 0.0f;
    }

    void TearDown() override
    {
        for (int i = 0; i < region_count; ++i) {
            region_free_anomalies(&regions[i]);
            regions[i].objects = nullptr;
        }
        for (dynamic* object : objects_)
            dynamic_release(object);
        player_craft = nullptr;
        map_region = nullptr;
        viewed_object = nullptr;
        view_mode = 0;
        transit_state = 0;
        steer_requested = false;
    }

    // A live, active object of the type at pos facing +x, its engines at full level, listed first
    // in the region's objects.
    dynamic* make(region* where, const vec3d& pos, float radius, int16_t type = JUMPER)
    {
        dynamic* const object = dynamic_allocate();
        object->objdef_index = type;
        object->objdef = &object_types[type];
        object->flags = DYN_FLAG_LIVE;
        object->status = STATUS_ACTIVE;
        object->region = where;
        object->nav_region = -1;
        object->radius = radius;
        object->pos = pos;
        object->level_a = 100;
        object->jump_fx_timer = -200.0f;
        frame3d_identity(object->orient);
        object->orient.origin = pos;
        object->next = where->objects;
        where->objects = object;
        objects_.push_back(object);
        return object;
    }

    // Gives the object a model whose effect progress the test sets.
    static scripted_effect_model& model_of(dynamic* object)
    {
        auto* const model = new scripted_effect_model;
        object->model_instance = model;
        return *model;
    }

    // `towed` hangs in the tower's tractor beam.
    static void tow(dynamic* tower, dynamic* towed)
    {
        tower->towing = towed;
        towed->towed_by = tower;
    }

    test_support::ObjectKit kit_;
    region* sol_ = nullptr;
    region* vega_ = nullptr;
    region* terra_ = nullptr;
    std::vector<dynamic*> objects_;
};

}  // namespace jump_test
