/*
 * Runs single 33 ms motion steps on objects and compares velocity, position and flags with values
 * worked out by hand. A test sets an object up with make(), places it with put(), gives it a
 * velocity and a thrust request, calls motion_step() and reads the new place from motion_vec_a, or
 * from pos for a fixed object. Because motion_vec_a is shared, put() has to come before the first
 * step of a new object. The planet tests call planet_keep_out() directly, so its pushes are not
 * mixed with thrust or movement. Type table entries changed for one case are restored for the
 * next.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "motion_fixture.h"
#include "terrain/ground_probe.h"
#include "objects/craft_slots.h"
#include "world/anomalies.h"
#include "world/transit_state.h"

namespace {

using namespace motion_test;

constexpr double motion_test_turn = 65536.0;  // 16-bit angle units in a turn
constexpr double motion_test_pi = 3.14159265358979;

class MotionStepTest : public MotionTest {};

// Gives the angle in radians from the dot product. Neither vector may have zero length, since the
// division would then yield no number.
double motion_test_angle(const vec3d& a, const vec3d& b)
{
    const double dot = a.x * b.x + a.y * b.y + a.z * b.z;
    const double la = std::sqrt(a.x * a.x + a.y * a.y + a.z * a.z);
    const double lb = std::sqrt(b.x * b.x + b.y * b.y + b.z * b.z);
    return std::acos(dot / (la * lb));
}

TEST_F(MotionStepTest, TurnBleedSwingsTheFlightPathTowardTheNoseAndCostsSpeedAboveCruise)
{
    struct Case {
        const char* what;
        vec3d vel;             // the nose is +x
        int32_t vmax;
        int32_t flags_added;
        int32_t ground_timer;
        // A negative value marks the backward case, for which only the direction of the change is
        // checked, not its size.
        double kept;           // share of the speed kept
        double turned;         // 16-bit angle units the velocity turned
        double tolerance;      // of kept: the turn itself, from the sine table, is not exact
    };
    // A step of 2000 units at VMAX costs 0.5 * 2000 / 16384 = 0.061 of the speed and leaves 0.939.
    // Between cruise and VMAX the loss is scaled: at 300, with cruise 200 and VMAX 400, the factor
    // is (300 - 200) / (400 - 200) = 0.5, so about 0.031 is lost.
    const double full = 1.0 - 0.5 * 2000.0 / 16384.0;
    const double turning = 1e-3;
    const double exact = 1e-9;
    const Case cases[] = {
        {"at VMAX a quarter turn off the nose", {0.0, 400.0, 0.0}, craft_vmax, 0, 0, full, 2000.0, turning},
        {"below cruise a turn costs nothing", {0.0, 150.0, 0.0}, craft_vmax, 0, 0, 1.0, 2000.0, turning},
        {"halfway from cruise to VMAX", {0.0, 300.0, 0.0}, craft_vmax, 0, 0, 1.0 - 0.5 * 2000.0 / 16384.0 * 0.5, 2000.0, turning},
        {"along the nose the step is still 16", {300.0, 0.0, 0.0}, craft_vmax, 0, 0, 1.0 - 0.5 * 16.0 / 16384.0 * 0.5, 0.0, exact},
        {"with VMAX equal to cruise, 0.5 f at any speed", {0.0, 250.0, 0.0}, craft_vcruise, 0, 0, full, 2000.0, turning},
        {"a type without turn bleed", {0.0, 400.0, 0.0}, craft_vmax, no_turn_bleed, 0, 1.0, 0.0, exact},
        {"just lifted off or hit the ground", {0.0, 400.0, 0.0}, craft_vmax, 0, 500, 1.0, 0.0, exact},
        {"backward the path turns toward the tail", {-400.0, 1.0, 0.0}, craft_vmax, 0, 0, -1.0, -1.0, exact},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        object_types[CRAFT].vmax = c.vmax;
        // The type entry is shared by the cases, so the flags are put back right after the step.
        // vmax is assigned anew in each pass and restored once after the loop.
        const int32_t saved_flags = object_types[CRAFT].flags;
        object_types[CRAFT].flags |= c.flags_added;
        dynamic craft;
        make(craft, CRAFT, &space_);
        put(craft, 0.0, 0.0);
        craft.vel = c.vel;
        craft.ground_timer = c.ground_timer;
        const vec3d before = craft.vel;
        craft.motion_step(frame);
        object_types[CRAFT].flags = saved_flags;

        const double speed_before = std::sqrt(before.x * before.x + before.y * before.y);
        const double speed_after = std::sqrt(craft.vel.x * craft.vel.x + craft.vel.y * craft.vel.y + craft.vel.z * craft.vel.z);
        EXPECT_FLOAT_EQ(craft.speed, static_cast<float>(speed_before));  // measured before the bleed
        if (c.kept < 0.0) {
            // Flying tail first, the path leans further onto the tail axis.
            EXPECT_LT(std::fabs(craft.vel.y), std::fabs(before.y));
            EXPECT_LT(craft.vel.x, 0.0);
            continue;
        }
        EXPECT_NEAR(speed_after / speed_before, c.kept, c.tolerance);
        // Radians are turned into 16-bit units here. The 2000 units are about 11 degrees, and the
        // allowance of 20 is about 0.11 degrees.
        EXPECT_NEAR(motion_test_angle(before, craft.vel) / (2.0 * motion_test_pi) * motion_test_turn, c.turned, 20.0);
    }
    object_types[CRAFT].vmax = craft_vmax;
}

TEST_F(MotionStepTest, AQuarterTurnAtVmaxLosesAboutSixPercent)
{
    dynamic craft;
    make(craft, CRAFT, &space_);
    put(craft, 0.0, 0.0);
    craft.vel = vec3d{0.0, craft_vmax, 0.0};
    craft.motion_step(frame);
    // Turning from +y toward a nose on +x stays in the xy plane, so z can be left out of the
    // length.
    const double kept = std::sqrt(craft.vel.x * craft.vel.x + craft.vel.y * craft.vel.y) / craft_vmax;
    EXPECT_NEAR(1.0 - kept, 0.061, 0.001);
}

TEST_F(MotionStepTest, ThrustAndIntegration)
{
    struct Case {
        const char* what;
        int16_t type;
        bool surface;
        int8_t status;
        vec3d vel;
        // Goes in through the speed field as a change of velocity for this one frame, not as an
        // acceleration: a request of 5 takes vel.x from 0 to 5.
        float request;
        vec3d extra;
        vec3d vel_after;
        // The move uses the velocity after thrust: in the first row x advances by 5 * 0.033 =
        // 0.165.
        vec3d moved;       // displacement of motion_vec_a in this frame
    };
    const double dt = frame * 0.001;
    const Case cases[] = {
        {"in space thrust adds along the nose", CRAFT, false, STATUS_ACTIVE, {0, 10, 0}, 5.0f, {}, {5, 10, 0}, {5 * dt, 10 * dt, 0}},
        {"an inactive object drifts without thrust", CRAFT, false, STATUS_DESTROYED, {0, 10, 0}, 5.0f, {}, {0, 10, 0}, {0, 10 * dt, 0}},
        {"a pushed object moves by the push once", CRAFT, false, STATUS_ACTIVE, {}, 0.0f, {0, 0, 30}, {}, {0, 0, 30 * dt}},
        {"a ground vehicle reversing keeps its speed on the nose", TANK, true, STATUS_ACTIVE, {-10, 0, 0}, 2.0f, {}, {-8, 0, 0}, {-8 * dt, 0, 0}},
        {"a ground vehicle does not slide sideways", TANK, true, STATUS_ACTIVE, {0, 10, 0}, 0.0f, {}, {10, 0, 0}, {10 * dt, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        dynamic object;
        make(object, c.type, c.surface ? &surface_ : &space_);
        put(object, land_x, 0.0);
        object.status = c.status;
        object.on_ground = c.surface ? 1 : 0;
        object.vel = c.vel;
        object.speed = c.request;
        // The push moves the object without entering its velocity: 30 along z gives 30 * 0.033 =
        // 0.99, vel stays zero, and the push is cleared so that it does not act again next frame.
        object.extra_vel = c.extra;
        object.ground_timer = 1;  // no turn bleed here
        object.motion_step(frame);
        EXPECT_NEAR(object.vel.x, c.vel_after.x, 1e-4);
        EXPECT_NEAR(object.vel.y, c.vel_after.y, 1e-4);
        EXPECT_NEAR(object.vel.z, c.vel_after.z, 1e-4);
        EXPECT_NEAR(motion_vec_a.x - land_x, c.moved.x, 1e-4);
        EXPECT_NEAR(motion_vec_a.y, c.moved.y, 1e-4);
        // The moved column states no height for the tanks on the surface, so z is compared only in
        // space.
        if (!c.surface) {
            EXPECT_NEAR(motion_vec_a.z, c.moved.z, 1e-4);
        }
        EXPECT_EQ(object.extra_vel.z, 0.0);
        // An ordinary step ends with bit 0x10 set, for inactive objects too. A step in a fixed
        // orbit ends without it.
        EXPECT_NE(object.coll_flags & 0x10, 0);
    }
}

TEST_F(MotionStepTest, AnObjectAtRestDoesNotMoveAndStopsItsTrails)
{
    dynamic craft;
    make(craft, CRAFT, &space_);
    put(craft, 5.0, 6.0);
    // Set beforehand so that the step can be seen to clear it when there is neither velocity nor
    // thrust.
    craft.fx_flags = FX_EFFECTS_STARTED;
    craft.motion_step(frame);
    EXPECT_EQ(motion_vec_a.x, 5.0);
    EXPECT_EQ(motion_vec_a.z, 6.0);
    EXPECT_EQ(craft.speed, 0.0f);
    EXPECT_EQ(craft.fx_flags & FX_EFFECTS_STARTED, 0);
}

TEST_F(MotionStepTest, InAFixedOrbitTheVelocityIsTheThrustAndTheStepEndsUnmarked)
{
    dynamic craft;
    make(craft, CRAFT, &space_);
    put(craft, 0.0, 0.0);
    craft.move_mode = MOVE_FIXED_ORBIT;
    // This velocity lies across the nose and is dropped, not added to: 300 along y gives way to
    // the request of 7 along x.
    craft.vel = vec3d{0.0, 300.0, 0.0};
    craft.speed = 7.0f;
    // Set before the step, so the last check shows that the step clears the bit and does not
    // merely leave it unset.
    craft.coll_flags = 0x10;
    craft.motion_step(frame);
    EXPECT_EQ(craft.vel.x, 7.0);
    EXPECT_EQ(craft.vel.y, 0.0);
    EXPECT_EQ(craft.coll_flags & 0x10, 0);
}

TEST_F(MotionStepTest, WhoGoesTheNavalWay)
{
    struct Case {
        const char* what;
        int16_t type;
        uint8_t move_mode;
        // Bit 0x10 makes the type a submersible, which keeps a floating craft off the naval path
        // unless the floats bit is set as well.
        int32_t flags_added;
        double x;
        bool naval;
    };
    const Case cases[] = {
        {"type 33 on land drives", AMPHIBIAN, MOVE_NONE, 0, plateau_x, false},
        {"type 33 on water floats", AMPHIBIAN, MOVE_NONE, 0, sea_x, true},
        {"a carrier without flight floats", CARRIER, MOVE_NONE, 0, sea_x, true},
        {"a craft that ditched floats", CRAFT, MOVE_FLOATING, 0, sea_x, true},
        {"a sinking craft sinks", CRAFT, MOVE_SINKING, 0, sea_x, true},
        {"a submersible dives", CRAFT, MOVE_FLOATING, 0x10, sea_x, false},
        {"a submersible built to float floats", CRAFT, MOVE_FLOATING, 0x10 | floats, sea_x, true},
        {"a tank at sea drives on", TANK, MOVE_NONE, 0, sea_x, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const int32_t saved_flags = object_types[c.type].flags;
        object_types[c.type].flags |= c.flags_added;
        dynamic object;
        make(object, c.type, &surface_);
        put(object, c.x, 0.0);
        object.move_mode = c.move_mode;
        object.on_ground = 1;
        object.speed = 10.0f;  // the ordinary path turns this into speed along the nose
        object.motion_step(frame);
        object_types[c.type].flags = saved_flags;
        // The naval path puts none of the request into vel.x, which stays exactly 0, so this one
        // value tells which path was taken.
        EXPECT_EQ(object.vel.x == 0.0, c.naval);
    }
}

TEST_F(MotionStepTest, AFixedObjectIsSetOnTheFineGridOnce)
{
    // Added to the ground below: the plateau at 500 plus 2 gives the expected 502.
    object_types[HUT].ground_height = 2.0f;
    dynamic hut;
    make(hut, HUT, &surface_);
    put(hut, plateau_x, 0.0);
    hut.motion_step(frame);
    EXPECT_EQ(hut.pos.z, 502.0);
    EXPECT_EQ(hut.orient.origin.z, 502.0);
    EXPECT_EQ(hut.map_flags, 3);

    // Once placed from the fine grid it stays where it is.
    terrain_.layout().plateau_height = 600.0f;
    // With the plateau raised to 600, placing the hut a second time would give 602.
    hut.motion_step(frame);
    EXPECT_EQ(hut.pos.z, 502.0);

    dynamic outside;
    make(outside, HUT, &surface_);
    put(outside, off_map_x, 40.0);
    outside.motion_step(frame);
    EXPECT_EQ(outside.pos.z, 40.0);
    // Off the map the height is left at 40, and the flags stay 0, so the object does not count as
    // placed.
    EXPECT_EQ(outside.map_flags, 0);
}

TEST_F(MotionStepTest, InSpaceAnObjectRestsOnItsSupportUntilItRisesOrMovesOff)
{
    struct Case {
        const char* what;
        double x;
        double z;
        bool stays;
        // make() gives the craft a radius of 10, so it is held up to 100 + 10 = 110: at 109 it is
        // set down on the deck, at 111 it leaves and keeps its height. An x of 200 is past the
        // box's edge at 100.
        double z_after;
    };
    // The carrier's deck is the top of its box, 100 m up.
    const Case cases[] = {
        {"on the deck", 0.0, 100.5, true, 100.0},
        {"within a radius above it", 0.0, 109.0, true, 100.0},
        {"risen higher", 0.0, 111.0, false, 111.0},
        {"off the edge", 200.0, 100.0, false, 100.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        dynamic carrier;
        make(carrier, CARRIER, &space_);
        carrier.radius = 100.0f;
        carrier.model_group = &deck_;
        dynamic craft;
        make(craft, CRAFT, &space_);
        put(craft, c.x, c.z);
        craft.on_ground = 1;
        craft.land_on(&carrier, false);
        craft.motion_step(frame);
        EXPECT_EQ(craft.on_ground != 0, c.stays);
        EXPECT_NEAR(motion_vec_a.z, c.z_after, 1e-9);
        EXPECT_EQ(craft.support == &carrier, c.stays);
        carrier.release_attached();
    }
}

TEST_F(MotionStepTest, AnArrivedPlayerCraftStartsThePlanetfallItAskedFor)
{
    struct Case {
        const char* what;
        bool asked;
        bool towed;
        bool planet;
        bool planetfall;
    };
    const Case cases[] = {
        {"asked, free, with a planet", true, false, true, true},
        {"not asked", false, false, true, false},
        {"held in a tractor beam", true, true, true, false},
        {"without a planet", true, false, false, false},
    };
    dynamic body;
    body.radius = 1000.0f;
    region_item planet{};
    planet.pos = vec3d{1.0, 2.0, 3.0};
    planet.object = &body;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        clear_recorded_calls();
        // The first case changes this shared state, so each pass has to start from none again.
        transit_state = TRANSIT_STATE_NONE;
        craft_slot& fighter = craft_slots[1];
        player_craft = &fighter;
        // Assigning through the base resets only the dynamic part of the slot; its other members
        // keep their values.
        static_cast<dynamic&>(fighter) = dynamic{};
        make(fighter, CRAFT, &space_);
        fighter.slot = 1;
        put(fighter, 10.0, 20.0);
        anomaly arrived;
        // An anomaly in this state is what makes the craft count as arrived.
        arrived.state = ANOMALY_REMOVE;
        fighter.anomaly = &arrived;
        // 0x41 is the request bit 0x40 together with 0x01. The step uses up the request even when
        // no planetfall follows, so 0x01 is left in every case.
        fighter.transit_flags = c.asked ? 0x41 : 0x01;
        static_cast<craft_control&>(fighter).planet_item = c.planet ? &planet : nullptr;
        dynamic tower;
        if (c.towed) {
            tower.towing = &fighter;
            fighter.towed_by = &tower;
        }
        fighter.motion_step(frame);
        EXPECT_EQ(transit_state == TRANSIT_STATE_PLANETFALL_ORBIT, c.planetfall);
        if (c.planetfall) {
            EXPECT_EQ(fighter.planet_center.z, 3.0);
        }
        EXPECT_EQ(fighter.transit_flags, 0x01);
        EXPECT_EQ(motion_vec_a.x, 10.0);
        EXPECT_EQ(motion_vec_a.z, 20.0);
        // The slot outlives this pass but arrived and tower do not, so the pointers to them are
        // cleared here.
        fighter.anomaly = nullptr;
        fighter.towed_by = nullptr;
    }
    transit_state = TRANSIT_STATE_NONE;
    player_craft = nullptr;
}

class PlanetKeepOutTest : public MotionStepTest {
protected:
    void SetUp() override
    {
        MotionStepTest::SetUp();
        make(planet_, CARRIER, &space_);
        // Has to follow make(), which sets a radius of 10.
        planet_.radius = static_cast<float>(planet_radius);
        item_.type = REGION_ITEM_PLANET;
        item_.object = &planet_;
        space_.items = &item_;
        space_.item_count = 1;
        make(craft_, CRAFT, &space_);
        craft_.radius = 10.0f;
    }

    void TearDown() override
    {
        // The region's item list points into this fixture, so it is unhooked before the base class
        // tears down.
        space_.items = nullptr;
        space_.item_count = 0;
        MotionStepTest::TearDown();
    }

    static constexpr double planet_radius = 1000000.0;
    dynamic planet_;
    region_item item_{};
    dynamic craft_;
};

TEST_F(PlanetKeepOutTest, ShellsPullInPushOutAndPutBack)
{
    struct Case {
        const char* what;
        // The shells are measured from the craft's hull, so its radius of 10 comes off: 150010
        // gives 150000, the middle of 100 to 200 km, and 77510 gives 77500, the middle of 55 to
        // 100 km.
        double above;       // height of the craft's centre above the planet's surface
        double vel_z;       // afterwards, from vel (0, 0, 100)
        double z;           // motion_vec_a afterwards
    };
    const double r = planet_radius + 10.0;
    const double seconds = frame * 0.001;
    // The pull is 1100 * 0.5 * 0.05 * 0.033 = 0.9075, which leaves vel.z at 99.0925. The push is
    // 10100 * 0.5 * 0.05 * 0.033 = 8.3325, which raises it to 108.3325.
    const double pull = -(100.0 + 1000.0) * 0.5 * 0.05 * seconds;    // halfway from 100 to 200 km
    const double push = (100.0 + 10000.0) * 0.5 * 0.05 * seconds;    // halfway from 55 to 100 km
    const Case cases[] = {
        {"far out it is left alone", 200020.0, 100.0, planet_radius + 200020.0},
        {"between 100 and 200 km it is pulled in", 150010.0, 100.0 + pull, planet_radius + 150010.0},
        {"between 55 and 100 km it is pushed out", 77510.0, 100.0 + push, planet_radius + 77510.0},
        {"at 54 km it is put back out", 54000.0, 100.0, (r + 55000.0) * 1.01},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        put(craft_, 0.0, planet_radius + c.above);
        craft_.vel = vec3d{0.0, 0.0, 100.0};
        craft_.planet_keep_out();
        EXPECT_NEAR(craft_.vel.z, c.vel_z, 1e-6);
        // The two outer shells change the velocity and leave the position alone. Below 55 km it is
        // the other way round: the craft is moved to (1000010 + 55000) * 1.01 = 1065560.1 and
        // keeps its velocity of 100.
        EXPECT_NEAR(motion_vec_a.z, c.z, 1e-3);
    }
}

TEST_F(PlanetKeepOutTest, TheGoalPlanetThePlayerAndObjectsOnASupportAreExempt)
{
    struct Case {
        const char* what;
        bool goal;
        bool player;
        bool supported;
    };
    const Case cases[] = {
        {"heading for the planet", true, false, false},
        {"the player's craft", false, true, false},
        {"resting on a support", false, false, true},
    };
    dynamic carrier;
    make(carrier, CARRIER, &space_);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Goal, player and support are all set again in each pass, so just one exemption holds at
        // a time.
        craft_.target = c.goal ? &planet_ : nullptr;
        if (c.goal) {
            // The exemption goes by get_goal(), so the case means nothing unless the target set
            // above comes back as the goal.
            ASSERT_EQ(craft_.get_goal(), &planet_);
        }
        player_craft = c.player ? &craft_ : nullptr;
        craft_.support = c.supported ? &carrier : nullptr;
        put(craft_, 0.0, planet_radius + 54000.0);
        craft_.planet_keep_out();
        // At 54 km a craft without an exemption would be put back out to 1065560.1, so an
        // unchanged height shows that it was skipped.
        EXPECT_EQ(motion_vec_a.z, planet_radius + 54000.0);
    }
    // craft_ is a member and outlives the local carrier it was resting on.
    craft_.support = nullptr;
}

TEST_F(PlanetKeepOutTest, AnObjectAtThePlanetsCentreIsPutOutAbove)
{
    put(craft_, 0.0, 0.0);
    craft_.planet_keep_out();
    // At the centre there is no outward direction to scale, so the craft goes out along +z, to the
    // same distance as one put back from 54 km.
    EXPECT_EQ(motion_vec_a.x, 0.0);
    EXPECT_NEAR(motion_vec_a.z, (planet_radius + 10.0 + 55000.0) * 1.01, 1e-3);
}

}  // namespace
