/*
 * Checks how a person falls, lands, breathes, swims, walks and stands on slopes, decks and map
 * edges. A test prepares a person with make_person, places it with put, and then runs one of
 * breathe, fp_ground_contact or fp_motion_step. Position results are read from the global
 * motion_vec_a rather than from the person, while stance and gait come from the item manager that
 * all persons of a test share. make_person resets the orientation, so tilting and placing come
 * after it. The frame time, view mode, cheat switch and player record are globals too, and the
 * fixture puts them back after each test.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <utility>

#include "ai/item_manager.h"
#include "core/command_switches.h"
#include "core/fixed_math.h"
#include "core/frame_clock.h"
#include "core/object_types.h"
#include "core/recorded_calls.h"
#include "core/region_table.h"
#include "draw/camera_view.h"
#include "model/mesh.h"
#include "objects/craft_slots.h"
#include "objects/dynamic.h"
#include "objects/motion_scratch.h"
#include "ship/crew_classes.h"
#include "ship/gamer.h"
#include "support/collision_meshes.h"
#include "support/object_kit.h"
#include "support/script_probe.h"
#include "support/scripted_terrain.h"

namespace {

using test_support::object_type;

// The thin-air cases are worked out from this value: 95 % of it is 950 m.
constexpr float person_test_ceiling = 1000.0f;
// The same frame as the 33 ms in frame_ms, in seconds; the two should change together.
constexpr float person_test_dt = 0.033f;
// Has to match the gravity that the ground contact applies, because the landing test takes one
// frame of it out of its start speed.
constexpr float person_test_gravity = -9.7536f;
constexpr double person_test_land_x = 100.0;   // flat land at sea level
constexpr double person_test_sea_x = -100.0;   // the sea, as deep as the layout says
constexpr double person_test_ramp_x = 4900.0;  // a steep slope up to the plateau
// The bit of transit_flags in slot 66 that the breathing test looks at.
constexpr uint8_t person_test_breath_warning = 0x80;

class PersonPhysicsTest : public testing::Test {
protected:
    void SetUp() override
    {
        object_type_source person_type = object_type("PERSON.3D", 5);
        person_type.def.ceiling = person_test_ceiling;
        sine_table_fill();
        kit_.types({person_type});
        kit_.craft_slots();
        // A narrow ramp makes the slope at person_test_ramp_x steep enough to force a person down.
        terrain_.layout().ramp_width = 300.0;
        surface_.surface_kind = 7;
        frame_ms = 33;
        settle_factor = 1.0f;
        clear_recorded_calls();
    }

    void TearDown() override
    {
        // Later tests in the same program share these globals, so the values from before SetUp are
        // written back.
        frame_ms = saved_frame_ms_;
        settle_factor = saved_settle_factor_;
        view_mode = 0;
        cheats_enabled = 0;
        gamer = nullptr;
    }

    // A person of the kit's type on the surface, standing still with full air.
    void make_person(dynamic& person)
    {
        person.flags = DYN_FLAG_LIVE;
        person.objdef_index = 0;
        person.objdef = &object_types[0];
        person.motion_def = person.objdef;
        person.status = STATUS_ACTIVE;
        // With -1 the person has no crew record, so running out of air is not softened by a crew
        // member's health. Tests that need the record set the index themselves.
        person.crew_index = -1;
        person.region = &surface_;
        person.items = &items_;
        person.air_ms = person.air_capacity();
        frame3d_identity(person.orient);
    }

    // Places the person and points the motion scratch at it, as the object update does.
    static void put(dynamic& person, double x, double z)
    {
        // The person, its frame and the motion scratch must agree on the position. The physics
        // steps move motion_vec_a, so a stale value there would put the person somewhere else.
        person.pos = vec3d{x, 0.0, z};
        person.orient.origin = person.pos;
        motion_vec_a = person.pos;
    }

    // A player record whose crew member 0 has the health.
    PERSON_CLASS& crew_member_with(int8_t health)
    {
        // Each call replaces the record and frees the one before, so a reference returned earlier
        // is no longer valid. The person is not tied to the crew member until the test sets its
        // crew_index to 0.
        record_ = std::make_unique<GAMER_CLASS>();
        gamer = record_.get();
        record_->crew[0] = std::make_unique<SYSTEM_ENGINEER_CLASS>();
        record_->crew[0]->setHealth(health);
        return *record_->crew[0];
    }

    test_support::ObjectKit kit_;
    test_support::ScriptedTerrain terrain_;
    region surface_{};
    dvItemMgr items_;
    std::unique_ptr<GAMER_CLASS> record_;
    // Member initialisers run before SetUp, so these two catch the values before it overwrites
    // them.
    const int saved_frame_ms_ = frame_ms;
    const float saved_settle_factor_ = settle_factor;
};

// The damage is a quarter of the sum of two whole speeds, the vertical one and the total one, each
// counting as 0 below 10. For 9.9 down and 9.0 forward the total is 13.4, which gives (0 + 13) / 4
// = 3.
TEST_F(PersonPhysicsTest, ALandingHurtsOnlyByTheSpeedsOfTenMetresASecondAndMore)
{
    struct Case {
        const char* what;
        double down;      // vertical speed at touchdown
        double forward;
        int damage;
    };
    const Case cases[] = {
        {"a jump from 5 m", 9.9, 0.0, 0},
        {"a fall from 20 m", 19.8, 0.0, 9},              // (19 + 19) / 4
        {"slow down, fast forward", 9.9, 9.0, 3},         // (0 + 13) / 4
        {"from orbit", 5000.0, 0.0, 1000},
    };
    for (const Case& c : cases) {
        clear_recorded_calls();
        dynamic person;
        make_person(person);
        person.slot = -1;
        person.health = 100;
        // One centimetre below the flat land, so this very frame is the touchdown.
        put(person, person_test_land_x, -0.01);
        // This frame's gravity comes on top before the touchdown is judged.
        person.vel = vec3d{c.forward, 0.0, -c.down - static_cast<double>(person_test_dt * person_test_gravity)};
        // One frame of gravity is 0.033 x -9.7536, about -0.322. The row with 19.8 therefore
        // starts at -19.478 and is judged at -19.8.
        person.fp_ground_contact(person_test_dt);

        EXPECT_EQ(person.on_ground, 1) << c.what;
        EXPECT_EQ(person.ground_timer, 4000) << c.what;
        EXPECT_EQ(person.vel.z, 0.0) << c.what;
        // Landing keeps four fifths of the forward speed, so 9.0 becomes 7.2, while the vertical
        // speed is gone.
        EXPECT_FLOAT_EQ(person.speed, static_cast<float>(c.forward) * 0.8f) << c.what;
        // Without a hull the whole blow reaches the person's health.
        EXPECT_EQ(person.health, std::max(100 - c.damage, 0)) << c.what;
    }
}

// The rate rises in a straight line from 152.4 m (500 ft) to 950 m and stays at 100 % above that.
// At 551 m it is (551 - 152.4) / 797.6, about 50 %.
TEST_F(PersonPhysicsTest, HighUpTheAirThinsFromFiveHundredFeetToTheFullRateNearTheCeiling)
{
    struct Case {
        const char* what;
        double altitude;
        int percent;  // of the normal air use
        bool pushed_down;
    };
    const Case cases[] = {
        {"below 500 ft", 100.0, 0, false},
        {"just above 500 ft", 153.0, 0, false},
        {"half way to 95 % of the ceiling", 551.0, 50, false},
        {"at 95 % of the ceiling", 950.0, 100, false},
        {"far above the ceiling", 3000.0, 100, true},
    };
    // With a frame of 100 ms, full use costs 100 ms of air, so the milliseconds lost read directly
    // as a percentage.
    frame_ms = 100;
    for (const Case& c : cases) {
        dynamic person;
        make_person(person);
        put(person, person_test_land_x, c.altitude + 0.5);
        person.fp_ground_contact(person_test_dt);

        EXPECT_NEAR(person.air_capacity() - person.air_ms, c.percent, 1) << c.what;
        // Plain gravity gives about -0.322 in one frame. Only a speed below -1.322 counts as an
        // extra push, and that is expected far above the ceiling alone.
        EXPECT_EQ(person.vel.z < person_test_dt * person_test_gravity - 1.0, c.pushed_down) << c.what;
    }
}

TEST_F(PersonPhysicsTest, AirGoesByTheFrameTimeAndNeverBelowZero)
{
    dynamic person;
    make_person(person);
    test_support::ScriptProbe probe;
    probe.watch(person, {test_support::probe_destroyed()});
    person.air_ms = 50;
    // 50 - 33 leaves 17, and the next breath takes those 17 and stops at 0. Running dry does not
    // kill in the same frame; that takes a breath that starts without air.
    person.breathe(500, 100);  // the frame's 33 ms count, not the span passed
    EXPECT_EQ(person.air_ms, 17);
    person.breathe(500, 100);
    EXPECT_EQ(person.air_ms, 0);
    EXPECT_EQ(probe.runs(person), test_support::probe_runs::none);
}

TEST_F(PersonPhysicsTest, WithoutAirACrewMemberLosesAPointEvery300MsAndDiesAfterAbout30Seconds)
{
    PERSON_CLASS& member = crew_member_with(100);
    dynamic person;
    make_person(person);
    person.crew_index = 0;
    person.air_ms = 0;
    test_support::ScriptProbe probe;
    probe.watch(person, {test_support::probe_destroyed()});

    int elapsed = 0;
    test_support::CapturedDebugLog log(1);
    // The time limit ends the loop should the person never die, so that the test fails instead of
    // hanging.
    while (probe.runs(person) == test_support::probe_runs::none && elapsed < 40000) {
        person.breathe(frame_ms, 100);
        elapsed += frame_ms;
        // 91 frames of 33 ms. Two points went at the start and ten more by 3000 ms, so 88 of 100
        // are left. In the same way death comes after 98 x 300 = 29400 ms.
        if (elapsed == 3003) {
            EXPECT_EQ(member.getHealth(), 88);
        }
    }
    // The choke timer starts empty, so two points go in the first frames, then one every 300 ms.
    EXPECT_NEAR(elapsed, 29400, frame_ms);
    EXPECT_EQ(member.getHealth(), 0);
    EXPECT_NE(log.text().find(" destroyed by Insufficient Air\n"), std::string::npos) << log.text();
}

// With crew_index -1 there is no health to wear down, so the first breath without air destroys the
// person. The row that survives has the cheat switch and an open debug log together.
TEST_F(PersonPhysicsTest, APersonWithoutACrewRecordSuffocatesAtOnceUnlessTestersCheat)
{
    struct Case {
        const char* what;
        bool cheats_and_log;
        bool dies;
    };
    for (const Case& c : {Case{"no crew record", false, true}, Case{"cheats with a debug log", true, false}}) {
        clear_recorded_calls();
        std::unique_ptr<test_support::CapturedDebugLog> log;
        if (c.cheats_and_log)
            log = std::make_unique<test_support::CapturedDebugLog>(1);
        cheats_enabled = c.cheats_and_log ? 1 : 0;
        dynamic person;
        make_person(person);
        test_support::ScriptProbe probe;
        probe.watch(person, {test_support::probe_destroyed()});
        person.air_ms = 0;
        person.breathe(frame_ms, 100);
        EXPECT_EQ(probe.runs(person), c.dies ? test_support::probe_runs::once : test_support::probe_runs::none) << c.what;
    }
}

TEST_F(PersonPhysicsTest, ThePlayersBreathingWarningIsForCareersBelowTheCommander)
{
    dynamic& player = craft_slots[66];
    make_person(player);
    // The career is read from the player record, so gamer must point to one before the loop writes
    // to it.
    crew_member_with(100);
    for (const int16_t career : {int16_t{3}, int16_t{0}}) {
        gamer->career = career;
        // Cleared in each pass, so that a warning raised for career 3 cannot be mistaken for one
        // raised for career 0.
        craft_slots[66].transit_flags = 0;
        player.breathe(frame_ms, 100);
        EXPECT_EQ((craft_slots[66].transit_flags & person_test_breath_warning) != 0, career != 0) << career;
    }
    // Other persons have no warning to raise.
    dynamic other;
    make_person(other);
    // The same career that raised the warning for the player, so only the person differs.
    gamer->career = 3;
    craft_slots[66].transit_flags = 0;
    other.breathe(frame_ms, 100);
    EXPECT_EQ(craft_slots[66].transit_flags, 0);
}

// The rows start in a mode or stance that the depth should change, except the last, which should
// stay as it is. The limit between wading and floating lies somewhere between 1.1 m and 1.5 m.
// Walking on the bottom leaves on_ground at 0, because that flag stands for dry or wadable ground
// here.
TEST_F(PersonPhysicsTest, WaterDepthDecidesBetweenWadingFloatingAndWalkingOnTheBottom)
{
    enum class air { kept, refilled, used };
    struct Case {
        const char* what;
        float depth;
        uint8_t move_mode;
        int stance;
        double z;
        uint8_t move_mode_after;
        int stance_after;
        uint8_t on_ground_after;
        air breath;
    };
    const Case cases[] = {
        {"1.1 m: wades", 1.1f, MOVE_FLOATING, STANCE_FLOAT, 0.0, MOVE_FOLLOW, STANCE_STAND, 1, air::kept},
        {"1.5 m: floats up off the bottom", 1.5f, MOVE_ON_SEABED, STANCE_STAND, -1.5, MOVE_FLOATING, STANCE_FLOAT, 0,
         air::refilled},
        {"3 m, feet on the bottom: walks there", 3.0f, MOVE_FLOATING, STANCE_FLOAT, -3.05, MOVE_ON_SEABED,
         STANCE_STAND, 0, air::used},
        {"3 m, clear of the bottom: under water", 3.0f, MOVE_FLOATING, STANCE_FLOAT, -2.0, MOVE_FLOATING, STANCE_FLOAT,
         0, air::used},
    };
    for (const Case& c : cases) {
        terrain_.layout().sea_depth = c.depth;
        dynamic person;
        make_person(person);
        person.move_mode = c.move_mode;
        // The item manager is shared by all the rows, so the stance left by the row before has to
        // be overwritten.
        items_.setStance(c.stance);
        // A partly used supply tells the three outcomes apart: 10000 when kept, 9967 after one
        // frame of 33 ms, and the full capacity when refilled.
        person.air_ms = 10000;
        put(person, person_test_sea_x, c.z);
        person.fp_motion_step(frame_ms);

        EXPECT_EQ(person.move_mode, c.move_mode_after) << c.what;
        EXPECT_EQ(items_.stance(), c.stance_after) << c.what;
        EXPECT_EQ(person.on_ground, c.on_ground_after) << c.what;
        const int expected_air = c.breath == air::kept ? 10000 : c.breath == air::used ? 10000 - frame_ms
                                                                                       : person.air_capacity();
        EXPECT_EQ(person.air_ms, expected_air) << c.what;
    }
}

// At 2 m/s a frame of 250 ms moves the person 0.5 m and lifts it onto the bottom at -3.0. At 400
// ms the position stays as it was, yet the air still drops by the whole 400 ms.
TEST_F(PersonPhysicsTest, OnTheBottomAirIsUsedInEveryFrameButLongFramesDoNotMoveThePerson)
{
    struct Case {
        int ms;
        double x_after;
        double z_after;
    };
    terrain_.layout().sea_depth = 3.0f;
    for (const Case& c : {Case{250, person_test_sea_x + 0.5, -3.0}, Case{400, person_test_sea_x, -3.01}}) {
        // breathe counts frame_ms, not the time passed in, so the global must match the argument
        // of fp_motion_step.
        frame_ms = c.ms;
        dynamic person;
        make_person(person);
        person.move_mode = MOVE_ON_SEABED;
        items_.setStance(STANCE_STAND);
        person.air_ms = 10000;
        person.vel = vec3d{2.0, 0.0, 0.0};
        put(person, person_test_sea_x, -3.01);
        person.fp_motion_step(c.ms);

        EXPECT_EQ(person.air_ms, 10000 - c.ms) << c.ms;
        EXPECT_NEAR(motion_vec_a.x, c.x_after, 1e-9) << c.ms;
        EXPECT_NEAR(motion_vec_a.z, c.z_after, 1e-6) << c.ms;
    }
}

// At 5 m depth the turn is 33 x 0.5 x 1000000 / 5 = 3300000 units, about 0.28 degrees, as 2^32
// units make a full circle. At 0.0001 m the formula gives more than a full circle, so the turn has
// to stop at level.
TEST_F(PersonPhysicsTest, ASwimmerHeadingUpNosesDownButNeverPastLevel)
{
    // One step of the fixed-point sine table: the finest turn of that size.
    const double table_step = 2.0 * M_PI / 2048.0;
    struct Case {
        const char* what;
        double z;
        // A value of 0 marks the row that must end level instead of turning by a known amount.
        uint32_t pitch;  // binary angle units: 33 ms x sin 30 degrees x 10^6 / depth
    };
    const Case cases[] = {
        {"five metres down", -5.0, 3300000u},
        {"just under the water line", -0.0001, 0u},  // the formula's turn is far past level
    };
    terrain_.layout().sea_depth = 20.0f;
    for (const Case& c : cases) {
        dynamic person;
        make_person(person);
        person.move_mode = MOVE_FLOATING;
        items_.setStance(STANCE_SWIM);
        // 0x15555555 is a twelfth of 2^32, hence 30 degrees.
        frame3d_rotate_y(person.orient, 0x15555555u);  // nose 30 degrees up
        vec3d nose;
        // Column 0 of the frame is the direction of the nose, and its z part is the sine of the
        // pitch.
        const double before = std::asin(frame3d_get_column(nose, person.orient, 0).z);
        put(person, person_test_sea_x, c.z);
        person.fp_motion_step(frame_ms);

        const double after = std::asin(frame3d_get_column(nose, person.orient, 0).z);
        if (c.pitch != 0) {
            int32_t cosine = 0;
            int32_t sine = 0;
            // The expected angle goes through the same fixed-point functions, so the coarse steps
            // of their table do not count as an error.
            fixed_sin_cos(cosine, sine, c.pitch);
            EXPECT_NEAR(before - after, std::atan2(sine, cosine), 1e-5) << c.what;
        } else {
            EXPECT_GE(after, 0.0) << c.what;
            EXPECT_LT(after, table_step + 1e-6) << c.what;
        }
        // The arcsine cannot tell a nose at 10 degrees from one flipped over to 170, so the
        // forward part is checked as well.
        EXPECT_GT(nose.x, 0.0) << c.what;
    }
}

// The mouse look tilts the body's frame up or down; on the ground the walking speed still goes
// all into the ground's plane.
TEST_F(PersonPhysicsTest, OnTheGroundAPersonWalksAtItsSpeedWhereverItLooks)
{
    struct Case {
        const char* what;
        uint32_t pitch;
    };
    // The angles are a sixth of 2^32 and its complement, which are 60 degrees either way.
    const Case cases[] = {
        {"looking ahead", 0u},
        {"looking down", 0x2AAAAAAAu},   // 60 degrees
        {"looking up", 0xD5555556u},     // -60 degrees
    };
    constexpr float walk = 2.5f;
    for (const Case& c : cases) {
        dynamic person;
        make_person(person);
        person.slot = -1;
        frame3d_rotate_y(person.orient, c.pitch);
        person.on_ground = 1;
        put(person, person_test_land_x, 0.0);
        person.speed = walk;
        person.fp_motion_step(static_cast<int>(person_test_dt * 1000.0f));

        // The expected way is 2.5 x 0.033 = 0.0825 m. Had the tilt of 60 degrees shortened the
        // step, about half of that would be left, far outside the tolerance.
        const double moved = std::hypot(motion_vec_a.x - person_test_land_x, motion_vec_a.y);
        EXPECT_NEAR(moved, walk * 0.033, 1e-3) << c.what;
    }
}

TEST_F(PersonPhysicsTest, SteepGroundMakesAPersonLieDownUnlessThePlayerLooksThroughItsEyes)
{
    struct Case {
        const char* what;
        bool player_on_foot_view;
        int stance_after;
    };
    for (const Case& c : {Case{"a soldier", false, STANCE_PRONE}, Case{"the player, on foot view", true, STANCE_STAND}}) {
        dynamic& person = craft_slots[66];
        make_person(person);
        // Both rows use the object in slot 66; taking its slot number away makes it an ordinary
        // soldier.
        if (!c.player_on_foot_view)
            person.slot = -1;
        view_mode = c.player_on_foot_view ? 24 : 0;
        items_.setStance(STANCE_STAND);
        person.on_ground = 1;
        put(person, person_test_ramp_x, 500.0);
        person.fp_ground_contact(person_test_dt);
        // The slot is global, so its number goes back for the next row and for later tests that
        // use the player.
        person.slot = 66;

        EXPECT_EQ(items_.stance(), c.stance_after) << c.what;
        EXPECT_EQ(person.on_ground, 1) << c.what;
        EXPECT_NEAR(motion_vec_a.z, test_support::ScriptedTerrain::sample_at(person_test_ramp_x, 0.0).height, 1e-3)
            << c.what;
    }
}

// A level deck stays level whichever way its model winds its faces: a person standing on it keeps
// its stance and stays upright, also when the surface test reports the deck's face as facing down.
TEST_F(PersonPhysicsTest, APersonOnALevelDeckStandsUpright)
{
    // The deck is the top of a box 100 m across, 50 m up, on the flat land.
    for (const bool inward : {false, true}) {
        SCOPED_TRACE(inward ? "faces wound inward" : "faces wound outward");
        const std::unique_ptr<dvModel> hull = test_support::box_model(dvVector(-50, -50, -50), dvVector(50, 50, 50));
        // Swapping the second and third corner of each triangle turns its winding round while the
        // shape stays the same.
        for (size_t corner = 1; inward && corner < hull->mesh->indices.size(); corner += 3)
            std::swap(hull->mesh->indices[corner], hull->mesh->indices[corner + 1]);
        object_group hull_group{.model = hull.get()};
        dynamic deck;
        deck.radius = 50.0f;
        deck.model_group = &hull_group;
        deck.pos = vec3d{person_test_land_x, 0.0, 0.0};
        frame3d_identity(deck.orient);
        deck.orient.origin = deck.pos;
        dynamic person;
        make_person(person);
        person.on_ground = 1;
        person.support = &deck;
        items_.setStance(STANCE_STAND);
        // Puts the feet exactly on the deck. The land lies 50 m lower, so only the support can
        // hold the person there.
        put(person, person_test_land_x, 50.0 + person.ground_height());
        person.fp_ground_contact(person_test_dt);

        EXPECT_EQ(items_.stance(), STANCE_STAND);
        EXPECT_EQ(person.on_ground, 1);
        vec3d up;
        frame3d_get_column(up, person.orient, 2);
        // Allows a tilt of about 8 degrees. A person lined up with a face reported as facing down
        // would have a negative value here.
        EXPECT_GT(up.z, 0.99) << "upright";
        // The caches belong to this pass's hull, so they are freed while the model still exists.
        test_support::free_collision_caches(hull_group);
    }
}

// Each row starts with the flags of the map just left. Leaving the plateau's map takes its offset
// of 500 off the height, 600 to 100, and coming back adds it again, 100 to 600.
TEST_F(PersonPhysicsTest, AcrossTheMapEdgeAPersonKeepsItsHeightAboveTheGround)
{
    struct Case {
        const char* what;
        double x;
        uint8_t map_flags;
        float map_offset;
        double z;
        double z_after;
        uint8_t map_flags_after;
    };
    const double edge = terrain_.layout().map_edge_x;
    const Case cases[] = {
        {"off the plateau's map", edge + 1.0, 1, 500.0f, 600.0, 100.0, 0},
        {"back onto it", edge - 1.0, 0, 0.0f, 100.0, 600.0, 1},
    };
    for (const Case& c : cases) {
        dynamic person;
        make_person(person);
        person.map_flags = c.map_flags;
        person.map_offset = c.map_offset;
        put(person, c.x, c.z);
        person.fp_ground_contact(person_test_dt);

        EXPECT_NEAR(motion_vec_a.z, c.z_after, 1e-6) << c.what;
        EXPECT_EQ(person.map_flags, c.map_flags_after) << c.what;
        EXPECT_EQ(person.map_offset, c.map_flags_after != 0 ? 500.0f : 0.0f) << c.what;
    }
}

TEST_F(PersonPhysicsTest, InSpaceAPersonStandsOnlyOnASupportItsFeetReach)
{
    struct Case {
        const char* what;
        bool supported;
        double x;
        uint8_t on_ground_after;
        double z_after;
        int gait_after;
    };
    const Case cases[] = {
        {"no support: floats, stops walking", false, 10.0, 0, 50.5, GAIT_STOP},
        {"on the deck", true, 10.0, 1, 50.0, 1},
        {"past the deck's edge", true, 80.0, 0, 50.5, 1},
    };
    // Unlike surface_, this region has no surface kind, so the support is the only thing to stand
    // on.
    region space{};
    // The deck is the top of a box 100 m across, 50 m up.
    const std::unique_ptr<dvModel> hull = test_support::box_model(dvVector(-50, -50, -50), dvVector(50, 50, 50));
    object_group hull_group{.model = hull.get()};
    for (const Case& c : cases) {
        // The deck stays at the origin, so its top reaches 50 m to each side and x = 80 is 30 m
        // past the edge.
        dynamic deck;
        deck.radius = 50.0f;
        deck.model_group = &hull_group;
        dynamic person;
        make_person(person);
        person.region = &space;
        person.on_ground = 1;
        person.support = c.supported ? &deck : nullptr;
        // Set again for each row, since the first one ends with GAIT_STOP in the shared item
        // manager. Losing a support at the edge, by contrast, leaves the gait alone.
        items_.setGait(1);
        put(person, c.x, 50.5);
        person.fp_motion_step(frame_ms);

        EXPECT_EQ(person.on_ground, c.on_ground_after) << c.what;
        EXPECT_EQ(person.support != nullptr, c.on_ground_after != 0) << c.what;
        EXPECT_NEAR(motion_vec_a.z, c.z_after, 1e-6) << c.what;
        EXPECT_EQ(items_.motion(), c.gait_after) << c.what;
        EXPECT_NE(person.coll_flags & 0x10, 0) << c.what << ": moved this frame";
    }
    // All three decks share one hull group, so its caches are freed once, after the last of them.
    test_support::free_collision_caches(hull_group);
}

}  // namespace
