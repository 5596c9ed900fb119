/*
 * Drives single simulation steps of grenades, rockets and free-flying projectiles, and the
 * axis-turning maths that steers a frame, then checks the resulting state against hand-computed
 * values. The turning tests work on a bare object and need just the filled sine table. The flight
 * tests build a type table and two regions, link objects into a region's list, call one step
 * method and read back position, velocity, fuse state or the captured debug log. Destruction is
 * observed through the log text, while motion is read from the object and from the shared
 * motion_vec_a.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "core/fixed_math.h"
#include "core/object_types.h"
#include "core/recorded_calls.h"
#include "core/region_table.h"
#include "objects/dynamic.h"
#include "objects/motion_scratch.h"
#include "objects/object_names.h"
#include "support/object_kit.h"
#include "support/scripted_terrain.h"

namespace {

// The angle a turn of so many 16-bit units really makes with the fixed-point sine table.
double munition_turn(int units)
{
    // Shifting by 16 widens a 16-bit angle to the 32-bit one the table takes, so 0x4000 units
    // become 0x40000000, a quarter turn. Going back through atan2 makes expectations carry the
    // table's own rounding instead of an ideal angle.
    int32_t cosine = 0;
    int32_t sine = 0;
    fixed_sin_cos(cosine, sine, static_cast<uint32_t>(units) << 16);
    return std::atan2(static_cast<double>(sine), static_cast<double>(cosine));
}

vec3d munition_unit(double x, double y, double z)
{
    vec3d v{x, y, z};
    return vec3d_normalize(v, v);
}

vec3d munition_column(const dynamic& object, int i)
{
    vec3d c;
    return frame3d_get_column(c, object.orient, i);
}

// The cosine is the dot product over both lengths, so neither vector may be zero. Rounding can
// push the quotient for parallel vectors slightly past 1, where acos would yield NaN; the clamp
// prevents that.
double munition_angle(const vec3d& a, const vec3d& b)
{
    return std::acos(std::clamp(static_cast<double>(vec3d_dot(a, b)) /
                                    (vec3d_length(a) * static_cast<double>(vec3d_length(b))),
                                -1.0, 1.0));
}

class AxisTurningTest : public testing::Test {
protected:
    static void SetUpTestSuite() { sine_table_fill(); }
};

// The expected step is the scale times the target's component across the axis, truncated, then
// capped by the limit: 2000 x 0.6 gives 1200. A target exactly on the axis still yields 16, or the
// limit if that is smaller, whereas a tiny offset such as 2000 x 1e-6 truncates to 0.
struct axis_step_case {
    const char* what;
    vec3d target;
    float scale;
    int limit;
    int expected;
};

TEST_F(AxisTurningTest, TheStepGrowsWithTheSineUpToTheLimit)
{
    const axis_step_case cases[] = {
        {"a quarter turn off", {0.0, 1.0, 0.0}, 2000.0f, 0x4000, 2000},
        {"three fifths of that sine", {0.8, 0.6, 0.0}, 2000.0f, 0x4000, 1200},
        {"capped", {0.0, 1.0, 0.0}, 2000.0f, 100, 100},
        {"on the axis", {1.0, 0.0, 0.0}, 2000.0f, 0x4000, 16},
        {"on the axis, small limit", {1.0, 0.0, 0.0}, 2000.0f, 8, 8},
        {"too slight to turn", {1.0, 1e-6, 0.0}, 2000.0f, 0x4000, 0},
        // A stray vector past any int's reach asks for the widest step, never an overflow.
        {"a target 1.9e22 off", {0.0, 1.9e22, 0.0}, 2000.0f, 0x4000, 0x4000},
        {"a target 1.9e22 off, turned by a negative scale", {0.0, 1.9e22, 0.0}, -2000.0f, 0x4000, -INT_MAX},
    };
    for (const axis_step_case& c : cases) {
        // A new object for each case, because a call with a null last argument turns the object's
        // own frame and would shift the nose for the next case.
        dynamic object;
        const vec3d nose = munition_column(object, 0);
        EXPECT_EQ(object.turn_axis_toward(1, c.target, nose, c.scale, c.limit, false, nullptr), c.expected) << c.what;
    }
}

TEST_F(AxisTurningTest, TheFrameTurnsItsAxisTowardTheTargetAndStaysRigid)
{
    dynamic object;
    const vec3d target = munition_unit(1.0, 0.0, 1.0);
    const vec3d up = munition_column(object, 2);
    const int step = object.turn_axis_toward(3, target, up, 100.0f, 0x1000, false, nullptr);

    ASSERT_EQ(step, 70);  // trunc(100 x sin 45 degrees)
    // The axis began 45 degrees from the target, so what remains is 45 degrees less the returned
    // step. 70 units are about 0.38 degrees.
    EXPECT_NEAR(munition_angle(munition_column(object, 2), target), M_PI / 4.0 - munition_turn(step), 1e-5);
    // The nose must have turned along with the up axis; were just one column moved, the two would
    // no longer be perpendicular.
    EXPECT_NEAR(vec3d_dot(munition_column(object, 0), munition_column(object, 2)), 0.0, 1e-6);
    EXPECT_NEAR(munition_column(object, 1).y, 1.0, 1e-6) << "the turn is in the plane of axis and target";
    EXPECT_EQ(object.orient.changed, 1);
}

TEST_F(AxisTurningTest, ATargetBehindIsTurnedTowardUnlessTurningAwayIsAllowed)
{
    // A velocity pointing backward and to the side, turned about the nose.
    const vec3d nose{1.0, 0.0, 0.0};
    const vec3d backward = munition_unit(-1.0, 1.0, 0.0);

    dynamic object;
    vec3d toward = backward;
    // With a vector passed as the last argument, that vector is turned and the frame is left as it
    // was. The start is 135 degrees off the nose, so the step is trunc(2000 x sin 135 degrees) =
    // 1414 units, about 7.8 degrees, leaving roughly 127.2 degrees.
    const int step = object.turn_axis_toward(1, backward, nose, 2000.0f, 0x4000, false, &toward);
    EXPECT_NEAR(munition_angle(toward, nose), 3.0 * M_PI / 4.0 - munition_turn(step), 1e-5);

    // Starts again from the untouched backward vector, so both results differ from the same 135
    // degrees by the same step: about 127.2 one way and 142.8 the other.
    vec3d away = backward;
    object.turn_axis_toward(1, backward, nose, 2000.0f, 0x4000, true, &away);
    EXPECT_NEAR(munition_angle(away, nose), 3.0 * M_PI / 4.0 + munition_turn(step), 1e-5)
        << "a craft moving backward keeps moving backward along its axis";
    EXPECT_EQ(object.orient.changed, 0) << "turning a given vector leaves the frame alone";
}

TEST_F(AxisTurningTest, LevellingTurnsUpTowardWorldUpByAtMostAnEighthOfATurn)
{
    dynamic rolled;
    frame3d_rotate_x(rolled.orient, 0x40000000u);  // on its side
    // At 20 units per point, 500 would ask for 10000 units, more than the 8192 of an eighth of a
    // turn. The cap therefore leaves the up axis at 45 degrees instead of upright.
    rolled.level_up(500);
    EXPECT_NEAR(munition_column(rolled, 2).z, std::cos(M_PI / 4.0), 1e-5);

    dynamic tilted;
    frame3d_rotate_x(tilted.orient, 0x40000000u);
    tilted.level_up(1);  // scale 20: 20 units of 1/65536 turn
    // The up axis started horizontal, so the arcsine of its z is exactly the angle it has been
    // raised.
    EXPECT_NEAR(std::asin(munition_column(tilted, 2).z), munition_turn(20), 1e-5);
}


// These numbers are positions in the list SetUp hands to kit_.types, and make uses them to index
// object_types. Adding or reordering a type there means changing them here too.
constexpr int munition_round_type = 0;
constexpr int munition_grenade_type = 1;
constexpr int munition_prox_type = 2;
constexpr int munition_flat_prox_type = 3;
constexpr int munition_rocket_type = 4;
constexpr int munition_person_type = 5;
constexpr int munition_vehicle_type = 6;
constexpr int munition_tank_type = 7;
constexpr float munition_dt = 0.033f;

class MunitionFlightTest : public testing::Test {
protected:
    void SetUp() override
    {
        sine_table_fill();
        object_type_source round = test_support::object_type("ROUND.3D", 0);
        round.def.spin[0] = 0x100;
        round.def.spin[2] = 0x40;
        object_type_source grenade = test_support::object_type("GRENADE.3D", 30);
        grenade.def.spin[1] = 100;
        object_type_source prox = test_support::object_type("PROX.3D", 38);
        // A fifth of this range, 20, is the trigger distance that the proximity cases probe from
        // both sides.
        prox.def.gun_range = 100;
        object_type_source flat_prox = test_support::object_type("PROX_FLAT.3D", 40);
        flat_prox.def.gun_range = 100;
        object_type_source rocket = test_support::object_type("ROCKET.3D", 0);
        rocket.def.vmax = 300;
        rocket.def.accel = 50.0f;
        kit_.types({round, grenade, prox, flat_prox, rocket, test_support::object_type("PERSON.3D", 5),
                    test_support::object_type("FIGHTER.3D", 22), test_support::object_type("TANK.3D", 33)});
        // This marks surface_ as the planet surface, while space_ keeps its zeroed fields and
        // serves as open space.
        surface_.surface_kind = 7;
        clear_recorded_calls();
    }

    // An active object of the type in the region, placed as the object update leaves it.
    dynamic& make(int type, region& where, const vec3d& at, bool live = false)
    {
        // Held by pointer so that growth of the vector does not move an object that a region list
        // or a launcher field already points to.
        objects_.push_back(std::make_unique<dynamic>());
        dynamic& object = *objects_.back();
        object.objdef_index = static_cast<int16_t>(type);
        object.motion_def = &object_types[type];
        object.flags = live ? DYN_FLAG_LIVE : DYN_FLAG_LIGHT;
        object.status = STATUS_ACTIVE;
        object.slot = -1;
        object.radius = 0.1f;
        object.region = &where;
        object.pos = at;
        object.orient.origin = at;
        // The object goes in at the head of the region's list; next must take the old head before
        // the head is overwritten, or the earlier objects drop out.
        object.next = where.objects;
        where.objects = &object;
        // The step methods share this global position with their caller, so it has to match the
        // object made last before a step runs.
        motion_vec_a = at;
        return object;
    }

    test_support::ObjectKit kit_;
    test_support::ScriptedTerrain terrain_;
    region surface_{};
    region space_{};
    // Declared after the regions, so it is destroyed before them and no object outlives the
    // surface_ or space_ it points to.
    std::vector<std::unique_ptr<dynamic>> objects_;
};

TEST_F(MunitionFlightTest, AGrenadeStopsDeadWhenSlowOrFlatAndReboundsWhenFast)
{
    // A rebound flips the state between 0 and 1, state 2 asks for a stop at the next contact, and
    // 3 means at rest. A bounce keeps 0.3 of the speed and then loses one frame of gravity: 6 -
    // 0.3234 = 5.6766 m/s.
    struct Case {
        const char* what;
        int type;
        double down;
        uint8_t state;
        uint8_t state_after;
        double vz_after;  // 0 when at rest
    };
    const Case cases[] = {
        {"landing at 8 m/s", munition_grenade_type, 8.0, 0, 3, 0.0},
        {"landing at 20 m/s", munition_grenade_type, 20.0, 0, 1, 0.3 * 20.0 - 9.8 * munition_dt},
        {"the second bounce", munition_grenade_type, 20.0, 1, 0, 0.3 * 20.0 - 9.8 * munition_dt},
        {"told to stop at the next bounce", munition_grenade_type, 20.0, 2, 3, 0.0},
        {"a flat proximity grenade at 20 m/s", munition_flat_prox_type, 20.0, 0, 3, 0.0},
    };
    for (const Case& c : cases) {
        // Starting 0.05 above the ground guarantees contact within one step: even 8 m/s covers
        // 0.264 in 0.033 s.
        dynamic& grenade = make(c.type, surface_, {100.0, 0.0, 0.05});
        grenade.vel = vec3d{0.0, 0.0, -c.down};
        grenade.fp_byte_f = c.state;
        // A nonzero start value lets the checks tell a restarted fuse (0) from one left running
        // (700).
        grenade.fp_fuse_ms = 700;
        grenade.fp_float = 10.0f;
        grenade.grenade_step(munition_dt);

        EXPECT_EQ(grenade.fp_byte_f, c.state_after) << c.what;
        EXPECT_NEAR(grenade.vel.z, c.vz_after, 1e-4) << c.what;
        if (c.state_after == 3) {
            EXPECT_EQ(grenade.pos.z, 0.0) << c.what << ": on the ground";
            EXPECT_EQ(grenade.fp_fuse_ms, 700) << c.what << ": coming to rest keeps the fuse running";
        } else {
            EXPECT_EQ(grenade.fp_fuse_ms, 0) << c.what << ": each bounce restarts the fuse";
        }
    }
}

TEST_F(MunitionFlightTest, AProximityGrenadeWaitsForItsFuseThenGoesOffNearPersonsAndGroundVehicles)
{
    struct Case {
        const char* what;
        int near_type;
        double distance;
        float fuse_left;
        bool goes_off;
    };
    const Case cases[] = {
        {"a person within a fifth of the range", munition_person_type, 10.0, -0.01f, true},
        {"the same before the fuse has run", munition_person_type, 10.0, 0.5f, false},
        {"a ground vehicle", munition_tank_type, 19.0, -0.01f, true},
        {"a person beyond a fifth of the range", munition_person_type, 21.0, -0.01f, false},
        {"a fighter", munition_vehicle_type, 5.0, -0.01f, false},
    };
    for (const Case& c : cases) {
        clear_recorded_calls();
        // A new region per case keeps the targets of earlier cases out of the grenade's
        // surroundings.
        region ground{};
        ground.surface_kind = 7;
        // The thrower is a person as well, but stands about 112 away, far outside the trigger
        // distance of 20, so the near object alone decides the outcome.
        dynamic& thrower = make(munition_person_type, ground, {0.0, 50.0, 0.0}, true);
        dynamic& grenade = make(munition_prox_type, ground, {100.0, 0.0, 0.0}, true);
        grenade.launcher = &thrower;
        grenade.fp_byte_f = 3;
        // The step takes one frame off this timer, so adding the frame time beforehand leaves
        // fuse_left afterwards: 0.023 becomes -0.01, which has run out, and 0.533 becomes 0.5,
        // which has not.
        grenade.fp_float = c.fuse_left + munition_dt;
        make(c.near_type, ground, {100.0 + c.distance, 0.0, 0.0}, true);
        test_support::CapturedDebugLog log(1);
        grenade.grenade_step(munition_dt);

        // The thrower is credited with the blast.
        const std::string blast = std::string(object_display_name(&grenade)) + " destroyed by " +
            object_display_name(&thrower) + " (Proximity Trigger)\n";
        EXPECT_EQ(log.text().find(blast) != std::string::npos, c.goes_off) << c.what << "\n" << log.text();
    }
}

TEST_F(MunitionFlightTest, ARocketThatDipsIntoTheTerrainIsDestroyedOnlyOnAPlanetSurface)
{
    struct Case {
        const char* what;
        region* where;
        bool destroyed;
    };
    for (const Case& c : {Case{"planet surface", &surface_, true}, Case{"space", &space_, false}}) {
        clear_recorded_calls();
        // Falling at 20 m/s for 0.033 s drops the rocket 0.66 from a height of 0.5, so it ends at
        // -0.16, below the ground.
        dynamic& rocket = make(munition_rocket_type, *c.where, {100.0, 0.0, 0.5}, true);
        rocket.vel = vec3d{100.0, 0.0, -20.0};
        rocket.speed = 100.0f;
        test_support::CapturedDebugLog log(1);
        rocket.rocket_step(munition_dt);

        const std::string impact = std::string(object_display_name(&rocket)) + " destroyed by Ground Impact\n";
        ASSERT_EQ(log.text().find(impact) != std::string::npos, c.destroyed) << c.what << "\n" << log.text();
        if (!c.destroyed) {
            // Thrust of (VMAX - speed) x dt x ACC / 100 along the nose.
            EXPECT_FLOAT_EQ(rocket.speed, 200.0f * munition_dt * 0.5f) << c.what;
            // The gain is 200 x 0.033 x 0.5 = 3.3, giving 103.3 m/s. The speed field checked above
            // holds that gain, not the total.
            EXPECT_NEAR(rocket.vel.x, 100.0 + 200.0 * munition_dt * 0.5, 1e-4) << c.what;
            // The move uses the velocity from before the thrust: 103.3, where the new velocity
            // would have given about 103.41.
            EXPECT_NEAR(rocket.pos.x, 100.0 + 100.0 * munition_dt, 1e-4) << c.what;
        }
    }
}

TEST_F(MunitionFlightTest, AProjectileTumblesByItsSpinEveryFrameWhateverTheFrameTime)
{
    // Rotations do not commute, so the expected frame has to turn about x first and z second, in
    // the order the flight code applies its spin.
    frame3d expected;
    frame3d_identity(expected);
    frame3d_rotate_x(expected, 0x100u << 16);
    frame3d_rotate_z(expected, 0x40u << 16);
    for (const int ms : {10, 100}) {
        dynamic& round = make(munition_round_type, space_, {0.0, 0.0, 0.0});
        round.vel = vec3d{200.0, 0.0, 0.0};
        // Takes milliseconds, unlike grenade_step and rocket_step, which take seconds.
        round.free_flight(ms);
        for (int row = 0; row < 3; ++row) {
            for (int column = 0; column < 3; ++column)
                EXPECT_FLOAT_EQ(round.orient.rotation[row][column], expected.rotation[row][column]) << ms;
        }
        EXPECT_NEAR(round.pos.x, 200.0 * ms * 0.001, 1e-4) << ms;
        // After the step prev_pos equals the new position, not the one the frame started from.
        EXPECT_EQ(round.prev_pos.x, round.pos.x) << ms;
        EXPECT_EQ(motion_vec_a.x, round.pos.x) << ms;
    }
}

TEST_F(MunitionFlightTest, OnlyFallingObjectsOnAPlanetSurfaceFeelGravityInFreeFlight)
{
    struct Case {
        const char* what;
        region* where;
        uint32_t flags;
        double vz_after;
    };
    const Case cases[] = {
        {"falling, on a planet", &surface_, 0x200000u, -9.8 * 0.1},
        {"falling, in space", &space_, 0x200000u, 0.0},
        {"not falling, on a planet", &surface_, 0u, 0.0},
    };
    for (const Case& c : cases) {
        dynamic& round = make(munition_round_type, *c.where, {0.0, 0.0, 100.0});
        // The bit is added to the flags make has set, so the object stays a light one in all three
        // cases. 100 ms of gravity then gives 9.8 x 0.1 = 0.98 m/s downward.
        round.flags |= c.flags;
        round.free_flight(100);
        EXPECT_NEAR(round.vel.z, c.vz_after, 1e-9) << c.what;
    }
}

}  // namespace
