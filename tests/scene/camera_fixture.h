// The craft slots with the player in one of them, and the camera records at their start values,
// for the view and camera tests.
#pragma once

#include <gtest/gtest.h>

#include <cmath>

#include "core/fixed_math.h"
#include "core/object_types.h"
#include "draw/camera_view.h"
#include "draw/scene_view.h"
#include "hud/cockpit_zoom.h"
#include "mission/save_file_globals.h"
#include "objects/craft_slots.h"
#include "objects/player_views.h"
#include "render/host_services.h"
#include "support/object_kit.h"

namespace scene_test {

// Which of the kind flags a slot has.
enum class vehicle { none, command_craft, fighter, shuttle, ground_vehicle, person };

inline void set_vehicle(craft_control& slot, vehicle kind)
{
    slot.is_command_craft = kind == vehicle::command_craft;
    slot.is_fighter = kind == vehicle::fighter;
    slot.is_shuttle = kind == vehicle::shuttle;
    slot.is_atv = kind == vehicle::ground_vehicle;
    slot.is_person = kind == vehicle::person;
}

inline void expect_near(const vec3d& got, const vec3d& want, double tolerance = 1e-4)
{
    EXPECT_NEAR(got.x, want.x, tolerance);
    EXPECT_NEAR(got.y, want.y, tolerance);
    EXPECT_NEAR(got.z, want.z, tolerance);
}

class CameraTest : public testing::Test {
protected:
    void SetUp() override
    {
        sine_table_fill();
        kit_.craft_slots();
        kit_.regions({"Sol"});
        player_craft = player = &craft_slots[1];
        frame3d_identity(player->orient);
        player->region = kit_.region_named("Sol");
        player->objdef = &type_;
        set_vehicle(*player, vehicle::fighter);
        view_mode = 6;
        view_toggle = 0;
        external_view_on = 0;
        external_view_mode = external_locked;
        external_view_distance = 2.0f;
        view_yaw = view_pitch = view_roll = 0;
        viewed_object = nullptr;
        viewed_region = nullptr;
        view_target = nullptr;
        view_origin = {};
        view_zoom = 1.0f;
        screen_width = 640;
        screen_height = 480;
    }

    void TearDown() override
    {
        player_craft = nullptr;
        viewed_object = nullptr;
        view_target = nullptr;
    }

    // The slot's control tail (the record has fields of the same names).
    craft_control& controls() { return *player; }

    // The camera's nose (view row 2 after the camera step: the frame's column 0).
    static vec3d view_nose() { return {camera.rotation[2][0], camera.rotation[2][1], camera.rotation[2][2]}; }

    test_support::ObjectKit kit_;
    objdef type_;
    craft_slot* player = nullptr;
};

}  // namespace scene_test
