// The per-frame pass over a region: the population bits, held objects and a lost tractor lock,
// the player's fire requests and the pad's rumble, light objects, and the falling-munition camera.
#include <gtest/gtest.h>

#include <climits>
#include <memory>

#include "core/asset_manager.h"
#include "core/config_mgr.h"
#include "draw/camera_view.h"
#include "objects/craft_control.h"
#include "objects/model_tags.h"
#include "objects/object_hazards.h"
#include "objects/weapon_records.h"
#include "object_update_fixture.h"
#include "platform/input/fake_input.h"
#include "platform/sys/timer.h"
#include "support/asset_classes.h"
#include "support/object_kit.h"
#include "world/anomalies.h"

namespace update_kit {
namespace {

using RegionPassTest = UpdateFixture;

// Inert objects: they sleep through their own update, so only the pass's counting sees them.
dynamic* region_test_sleeper(dynamic* object)
{
    // The pass still sees this object in the region's list, so it counts toward the population
    // while its own behaviour stays out of the result.
    object->dormant_ms = INT_MIN;
    return object;
}

// Each case builds a fresh population, runs one pass and compares the whole group of bits, so a
// wrongly set bit fails as surely as a missing one.
TEST_F(RegionPassTest, PopulationBitsFollowTheirThresholds)
{
    struct population_case {
        const char* what;
        int16_t kind;      // UPD_MISSILE or UPD_PERSON
        int16_t launcher;  // UPD_STATION, UPD_CARRIER, or UPD_NONE for the player's command craft
        // Number of missiles or persons made, not counting the launcher itself.
        int count;
        bool surface;
        // The exact value expected of the masked bits after the pass; 0 means the pass must have
        // cleared all of them.
        int16_t bits;
    };
    // Neighbouring counts pin the limits: 16 station missiles set only the station bit and the
    // 17th adds the overall one, while 4 carrier missiles set nothing and 5 set the carrier bit.
    // The 30 missiles of the command craft must not raise even the overall bit.
    const population_case cases[] = {
        {"16 station missiles", UPD_MISSILE, UPD_STATION, 16, false, REGION_MANY_STATION_MISSILES},
        {"17 station missiles", UPD_MISSILE, UPD_STATION, 17, false,
         REGION_MANY_MISSILES | REGION_MANY_STATION_MISSILES},
        {"8 station missiles", UPD_MISSILE, UPD_STATION, 8, false, 0},
        {"4 carrier missiles", UPD_MISSILE, UPD_CARRIER, 4, false, 0},
        {"5 carrier missiles", UPD_MISSILE, UPD_CARRIER, 5, false, REGION_MANY_CARRIER_MISSILES},
        {"30 of the player's missiles", UPD_MISSILE, UPD_NONE, 30, false, 0},
        {"9 station persons", UPD_PERSON, UPD_STATION, 9, false, REGION_MANY_STATION_PERSONS},
        {"5 carrier persons", UPD_PERSON, UPD_CARRIER, 5, false, REGION_MANY_CARRIER_PERSONS},
        {"9 carrier persons on a surface", UPD_PERSON, UPD_CARRIER, 9, true, 0},
    };
    for (const population_case& c : cases) {
        SCOPED_TRACE(c.what);
        // The region is shared by all cases, so objects left from the case before would be counted
        // again.
        sol_->free_lists();
        sol_->surface_kind = c.surface ? 7 : 0;
        // Every bit starts set, so a bit left alone shows as a failure.
        sol_->flags = 0x3F00;
        // Slot 0 is given the carrier type on purpose: if the launcher's type alone decided, the
        // player's 30 missiles would set the carrier bit.
        dynamic* const launcher = c.launcher == UPD_NONE ? region_test_sleeper(make_slot(0, UPD_CARRIER, vec3d{}))
                                                         : region_test_sleeper(make(c.launcher, vec3d{}));
        for (int i = 0; i < c.count; ++i) {
            dynamic* const o = region_test_sleeper(make(c.kind, vec3d{100.0 * i, 0.0, 0.0}));
            // One launcher serves the whole population, because the station and carrier bits
            // depend on who launched an object.
            o->launcher = launcher;
            o->crew_index = 0;
        }
        update_region_objects(update_frame_ms, sol_, false);
        // The mask drops the region's other flags, which are not under test.
        EXPECT_EQ(sol_->flags & 0x3F00, c.bits);
    }
    sol_->surface_kind = 0;
}

// The same nine persons go through two passes and only the surface kind changes between them, so
// the second check also proves that a bit set in one frame is taken away in the next.
TEST_F(RegionPassTest, LoosePersonsCountOnlyOffSurfaces)
{
    for (int i = 0; i < 9; ++i)
        region_test_sleeper(make(UPD_PERSON, vec3d{10.0 * i, 0.0, 0.0}))->crew_index = -1;
    update_region_objects(update_frame_ms, sol_, false);
    EXPECT_NE(sol_->flags & REGION_MANY_LOOSE_PERSONS, 0);
    sol_->surface_kind = 7;
    update_region_objects(update_frame_ms, sol_, false);
    EXPECT_EQ(sol_->flags & REGION_MANY_LOOSE_PERSONS, 0) << "persons on a surface are not counted";
    sol_->surface_kind = 0;
}

// A tow is a pair of pointers, one on each side. The first pass runs with both set and must leave
// the pod alone; the second runs with the tower's side cleared and must release the pod.
TEST_F(RegionPassTest, AHeldObjectMovesOnlyWithItsTowerAndIsLetGoWhenTheTowerStops)
{
    test_support::CapturedDebugLog log(1);
    struct held_case {
        const char* what;
        int tower_slot;  // -1 a world object
        // Whether losing the lock is also announced over the comm; expected only when the tower is
        // the command craft.
        bool report;
    };
    const held_case cases[] = {{"a world tower", -1, false}, {"the command craft", 0, true}};
    for (const held_case& c : cases) {
        SCOPED_TRACE(c.what);
        clear_recorded_calls();
        sol_->free_lists();
        dynamic* const tower = c.tower_slot < 0 ? make(UPD_FIGHTER, vec3d{}) : make_slot(c.tower_slot, UPD_FIGHTER, vec3d{});
        tower->dormant_ms = INT_MIN;
        dynamic* const pod = make(UPD_POD, vec3d{50.0, 0.0, 0.0});
        // A life that would run down serves as the probe: still exactly 10000 after the pass, it
        // shows the pod was not updated in its own right.
        pod->life_ms = 10000;
        pod->towed_by = tower;
        tower->towing = pod;
        update_region_objects(update_frame_ms, sol_, false);
        EXPECT_EQ(pod->life_ms, 10000) << "the pass updated a held object itself";
        EXPECT_EQ(pod->towed_by, tower);

        // Only the tower's side is cleared, so the pass has to notice that the pod's towed_by is
        // no longer answered.
        tower->towing = nullptr;
        update_region_objects(update_frame_ms, sol_, false);
        EXPECT_EQ(pod->towed_by, nullptr);
        EXPECT_EQ(comm_said("DVV88ITO"), c.report);
    }
    // The log spans both cases, so this asks only that the line was written at least once.
    EXPECT_NE(log.text().find(" lost tractor lock\n"), std::string::npos);
}

// The player's weapon pool and what one volley at energy setting 10 costs.
constexpr int32_t region_fire_charge = 100000;
constexpr int32_t region_fire_volley = 30000;

// Sets up a fighter in slot 1 as the player's craft, with loaded guns and a fake pad. Tests raise
// a fire request, run whole frames and read the result from the weapon pool or the pad's motors.
// The craft itself is dormant, so its own update does not disturb the pool.
class RegionFireTest : public UpdateFixture {
protected:
    void SetUp() override
    {
        // The base fixture has to go first, since the record and the objects used below come from
        // it.
        UpdateFixture::SetUp();
        ASSERT_TRUE(config_mgr.setupDefaults());
        auto devices = std::make_unique<platform::FakeInput>();
        // Ownership moves to config_mgr a few lines on, so the raw pointer must be taken before
        // the move.
        pad_ = devices.get();
        pad_->pad_connected = true;
        ASSERT_TRUE(config_mgr.initInput(nullptr, std::move(devices)));
        // The player's class lacks no system: with the command craft stowed the fighter goes by it,
        // so its guns and missiles are fitted.
        test_support::command_first_asset_class(*record_, "CLASS\n{\n    ASSET { fighter, alliance, FIGHTER, FIGHTER.3D, 0 }\n}\n");
        craft_ = make_slot(1, UPD_FIGHTER, vec3d{});
        craft_->dormant_ms = INT_MIN;
        // This changes the type record, not just this craft, which is why TearDown has to put it
        // back.
        craft_->objdef->gun_count = 2;
        craft_->guns = fire_guns_;
        craft_slots[1].weapons_armed = 1;
        // Engines running power the weapons; a full pool pays a volley at energy setting 10.
        craft_slots[1].engine_on = 1;
        craft_slots[1].iod_level = 10;
        craft_slots[1].weapon_charge = region_fire_charge;
        player_craft = craft_;
    }

    // The craft and its type are restored before the base fixture is torn down, while craft_ can
    // still be used.
    void TearDown() override
    {
        craft_->objdef->gun_count = -1;
        // The guns are a member array of this fixture, so the slot must not keep a pointer to them
        // after the test.
        craft_->guns = nullptr;
        craft_slots[1].weapons_armed = 0;
        asset_manager.parse("");
        UpdateFixture::TearDown();
    }

    // Runs n passes with the last argument true, where most of the plain region tests pass false.
    void frames(int n)
    {
        for (int i = 0; i < n; ++i)
            update_region_objects(update_frame_ms, sol_, true);
    }

    // The weapon pool paid for a gun or turret volley.
    bool volley_paid() const { return craft_slots[1].weapon_charge == region_fire_charge - region_fire_volley; }

    // Not owned: config_mgr holds the device.
    platform::FakeInput* pad_ = nullptr;
    dynamic* craft_ = nullptr;
    gun fire_guns_[2] = {};
};

// The frames add up as 1 + 8 + 1: the shot's own frame starts the motors, they still run after the
// ninth, and the tenth stops them.
TEST_F(RegionFireTest, AGunShotRumblesForTenFramesOnlyWithThePad)
{
    struct rumble_case {
        int controller;
        // Level expected on both motors; 0 for controllers that must not rumble although the gun
        // fires all the same.
        uint16_t strength;
    };
    const rumble_case cases[] = {{controller_pad, 32767}, {controller_joystick, 0}, {controller_gamepad, 0}};
    for (const rumble_case& c : cases) {
        SCOPED_TRACE(c.controller);
        config_mgr.setController(c.controller);
        clear_recorded_calls();
        pad_->rumble_low = pad_->rumble_high = 0;
        // The case before spent 30000 of the pool, so it is filled again or volley_paid would
        // compare against the wrong start.
        craft_slots[1].weapon_charge = region_fire_charge;
        fire_gun_request = 1;
        frames(1);
        EXPECT_EQ(fire_gun_request, 0);
        EXPECT_TRUE(volley_paid()) << "the gun request did not fire";
        EXPECT_EQ(pad_->rumble_low, c.strength);
        EXPECT_EQ(pad_->rumble_high, c.strength);
        frames(8);
        EXPECT_EQ(pad_->rumble_low, c.strength) << "stopped early";
        frames(1);
        EXPECT_EQ(pad_->rumble_low, 0);
        EXPECT_FALSE(rumble_active);
    }
}

// The same gun request serves both weapons: with no guns and one turret it is the turret volley
// that takes 30000 from the pool, leaving 70000.
TEST_F(RegionFireTest, TurretsFireWhenTheTypeHasNoGuns)
{
    craft_->objdef->gun_count = 0;
    craft_->objdef->turret_count = 1;
    fire_gun_request = 1;
    frames(1);
    EXPECT_TRUE(volley_paid());
    // TearDown restores only the gun count, so the turret count is put back here.
    craft_->objdef->turret_count = -1;
}

// The release is refused for want of power, yet the rumble still starts. Its length is 1 + 18 + 1
// = 20 frames, twice that of a gun shot.
TEST_F(RegionFireTest, AMissileLaunchRumblesTwentyFramesWithAWeaponChosen)
{
    config_mgr.setController(controller_pad);
    tube tubes[1];
    craft_->tubes = tubes;
    craft_slots[1].mtd_states[0].weapon_slot = 1;
    // Without engines or reserve power the weapons officer answers the release.
    craft_slots[1].engine_on = 0;
    fire_missile_request = 1;
    frames(1);
    EXPECT_TRUE(comm_said("DVV87NTO")) << "the missile request did not reach the release";
    EXPECT_EQ(pad_->rumble_low, 65535);
    frames(18);
    EXPECT_EQ(pad_->rumble_low, 65535);
    frames(1);
    EXPECT_EQ(pad_->rumble_low, 0);
    // The tubes are a local array, so the pointer must go before the test returns.
    craft_->tubes = nullptr;
}

// The first frame runs with an obstacle and the second without it. A request that had been kept
// would fire in the second frame and lower the pool.
TEST_F(RegionFireTest, RequestsThatCannotFireAreDroppedNotKept)
{
    struct dropped_case {
        const char* what;
        bool in_anomaly;
        uint8_t armed;
    };
    const dropped_case cases[] = {{"in an anomaly", true, 1}, {"disarmed", false, 0}};
    for (const dropped_case& c : cases) {
        SCOPED_TRACE(c.what);
        clear_recorded_calls();
        anomaly rift{};
        craft_->anomaly = c.in_anomaly ? &rift : nullptr;
        craft_slots[1].weapons_armed = c.armed;
        fire_gun_request = 1;
        frames(1);
        EXPECT_EQ(fire_gun_request, 0);
        // The anomaly lives only for this case, so the craft must let go of it here.
        craft_->anomaly = nullptr;
        craft_slots[1].weapons_armed = 1;
        craft_slots[1].weapon_charge = region_fire_charge;
        frames(1);
        EXPECT_EQ(craft_slots[1].weapon_charge, region_fire_charge) << "the request was kept for later";
    }
}

// Kept outside the test because the replacement clock is a lambda without captures, which can
// reach only a variable of static storage.
int region_test_clock_reads = 0;

// Reading the system clock for each object cost a large region a good share of its frame.
TEST_F(RegionPassTest, ThePassReadsTheHazardClockOnceForAllItsObjects)
{
    // These fighters are left awake, and each must have a model instance before the count means
    // anything.
    for (int i = 0; i < 3; ++i)
        ASSERT_NE(make(UPD_FIGHTER, vec3d{500.0 * i, 0.0, 0.0})->get_model_instance(), nullptr);
    hazard_clock_ms = [] {
        ++region_test_clock_reads;
        return 10000u;
    };
    // Cleared right before the pass, so reads made while setting up do not count.
    region_test_clock_reads = 0;
    update_region_objects(update_frame_ms, sol_, false);
    EXPECT_EQ(region_test_clock_reads, 1);
    // Outside a pass each check reads the clock itself.
    sol_->objects->update_damage_smoke();
    EXPECT_EQ(region_test_clock_reads, 2);
    // The clock is a global hook; later tests need the real one back.
    hazard_clock_ms = platform::system_time_ms;
}

// Four rounds cover the kinds of life: running down, zero, zero with the moving flag, and already
// below zero.
TEST_F(RegionPassTest, LightObjectsAgeMoveAndTurnDerelictWhenSpent)
{
    test_support::CapturedDebugLog log(4);
    dynamic* const timed = make_round(vec3d{});
    timed->life_ms = 50;
    dynamic* const endless = make_round(vec3d{0.0, 100.0, 0.0});
    endless->life_ms = 0;
    dynamic* const drifting = make_round(vec3d{0.0, 200.0, 0.0});
    drifting->life_ms = 0;
    drifting->flags |= DYN_FLAG_MOVES_AFTER_LIFE;
    dynamic* const spent = make_round(vec3d{0.0, 300.0, 0.0});
    spent->life_ms = -2;

    update_region_objects(update_frame_ms, sol_, false);
    // With a 33 ms frame, 50 becomes 17 here; the second pass takes it below zero and the round
    // must then leave the light list.
    EXPECT_EQ(timed->life_ms, 50 - update_frame_ms);
    EXPECT_GT(timed->pos.x, 0.0);
    EXPECT_EQ(endless->pos.x, 0.0) << "life 0 without the flag stays put";
    EXPECT_EQ(endless->life_ms, 0) << "life 0 never runs out";
    EXPECT_GT(drifting->pos.x, 0.0);
    // A spent round is not removed at once: the same pass turns it into a derelict with a new life
    // of 7000.
    EXPECT_EQ(spent->motion_def, &object_types[UPD_DERELICT]);
    EXPECT_EQ(spent->life_ms, 7000);

    update_region_objects(update_frame_ms, sol_, false);
    EXPECT_FALSE(light_listed(timed)) << "a round whose life ran out was not purged";
    EXPECT_TRUE(light_listed(endless));
    EXPECT_NE(log.text().find(" missed target\n"), std::string::npos);
}

// Takes the camera through its states in order, with the distance carried over from each to the
// next: state 1 is checked after a single frame, 2 and 3 after long runs.
TEST_F(RegionPassTest, TheCrashCameraCirclesClosesInAndComesBackToRest)
{
    viewed_region = sol_;
    crash_camera_state = 1;
    view_pitch = 0;
    view_yaw = 0;
    external_view_distance = 45.72f;
    camera_far_distance = 2000.0f;
    update_region_objects(update_frame_ms, sol_, true);
    EXPECT_NEAR(external_view_distance, 45.72f + 33 * 0.1524f, 1e-3f);
    // The turn rate is per second, so a 33 ms frame adds 119275520 x 33 / 1000 = 3936092 after
    // rounding down.
    EXPECT_EQ(view_yaw, static_cast<uint32_t>(0x71C0000ull * 33 / 1000));
    // The pitch heads down from level: 0x40000000 x 33 / 5000 without a 32-bit overflow.
    EXPECT_EQ(view_pitch, 0u - static_cast<uint32_t>(0x40000000ull * 33 / 5000));

    crash_camera_state = 2;
    // 400 frames of 33 ms make 13.2 seconds, enough to come within 1 of the far distance; the
    // check after it also forbids overshooting.
    for (int i = 0; i < 400; ++i)
        update_region_objects(update_frame_ms, sol_, true);
    EXPECT_NEAR(external_view_distance, 2000.0f, 1.0f);
    EXPECT_LE(external_view_distance, 2000.0f);

    crash_camera_state = 3;
    // The camera ends this state by itself; the limit of 400 turns a camera that never arrives
    // into a failed check instead of an endless loop.
    for (int i = 0; i < 400 && crash_camera_state != 0; ++i)
        update_region_objects(update_frame_ms, sol_, true);
    EXPECT_EQ(crash_camera_state, 0);
    EXPECT_FLOAT_EQ(external_view_distance, 152.4f);
    // The camera variables are global. The state is cleared again because a failed EXPECT does not
    // stop the test and could leave it set.
    crash_camera_state = 0;
    external_view_distance = 0.0f;
    camera_far_distance = 10000.0f;
    view_pitch = view_yaw = 0;
}

}  // namespace
}  // namespace update_kit
