/*
 * Each test builds a craft or tank over scripted terrain, calls ground_contact for one frame and
 * reads what the step left behind. The results lie partly in the object (velocity, on_ground,
 * landing state, damage level) and partly in the shared working position motion_vec_a, which is
 * where the corrected height appears. Limits are pinned by table rows on either side of them.
 * Several tests change an entry of the shared type table and put it back right after the call. The
 * slope tests reuse the same helpers on a ramp and follow the tank's up axis as it turns to the
 * ground.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "motion_fixture.h"
#include "mission/script_groups.h"
#include "support/script_probe.h"
#include "terrain/ground_probe.h"

namespace {

using namespace motion_test;

// The sink tables multiply this by the share of lift that is missing. A craft with 84000 of the
// 85000 it needs sinks at 1000/85000 of it.
constexpr double contact_test_sink = -1.2192 * frame;  // vertical speed of a craft without lift
constexpr int contact_test_own_slot = 50;              // a player's slot whose engines follow its type

// Both helpers leave the craft in level flight with no vertical speed, so a test sets only what
// departs from that, and it must do so after the helper has run.
class GroundContactTest : public MotionTest {
protected:
    // A craft of the type flying level along +x at the speed, at x and altitude z.
    void fly(dynamic& craft, double x, double z, double speed)
    {
        make(craft, CRAFT, &surface_);
        put(craft, x, z);
        craft.vel = vec3d{speed, 0.0, 0.0};
    }

    // A craft slot of the player's fleet, made like any craft.
    craft_slot& slot(int index, double x, double z, double speed)
    {
        craft_slot& s = craft_slots[index];
        // Slots are reused from case to case, so the dynamic part is replaced by a fresh one. The
        // assignment covers that base only; slot fields outside it keep their old values unless
        // they are set here.
        static_cast<dynamic&>(s) = dynamic{};
        fly(s, x, z, speed);
        s.slot = static_cast<int16_t>(index);
        s.engine_on = 1;
        s.landing_state = 0;
        s.lift_timer = 0;
        return s;
    }
};

TEST_F(GroundContactTest, CrossingTheMapEdgeKeepsTheHeightAboveTheGround)
{
    // The ground's height is added to z while a craft is on the map and taken off when it leaves.
    // Over the 500 m plateau, 100 becomes 600 and the offset remembers 500, so leaving brings 600
    // back to 100. Over the sea the log reports the bed at -20, but neither z nor the offset takes
    // it.
    struct Case {
        const char* what;
        double x;
        uint8_t map_flags;
        float offset;
        double z;
        double z_after;
        uint8_t flags_after;
        float offset_after;
        const char* logged;
    };
    const Case cases[] = {
        {"onto the plateau from off the map", plateau_x, 0, 0.0f, 100.0, 600.0, 1, 500.0f, "returned to map, moved 500.000000"},
        {"off the map from the plateau", off_map_x, 1, 500.0f, 600.0, 100.0, 0, 0.0f, "left map, moved -500.000000"},
        {"onto the sea: nothing below sea level is added", sea_x, 0, 0.0f, 100.0, 100.0, 1, 0.0f, "returned to map, moved -20.000000"},
        {"staying on the map", plateau_x, 1, 500.0f, 600.0, 600.0, 1, 500.0f, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new capture for each row keeps a message logged by an earlier row from satisfying this
        // one.
        test_support::CapturedDebugLog log(3);
        dynamic craft;
        fly(craft, c.x, c.z, 300.0);
        craft.map_flags = c.map_flags;
        craft.map_offset = c.offset;
        craft.ground_contact(frame);
        // The corrected height is checked in the working position, not in craft.pos.
        EXPECT_NEAR(motion_vec_a.z, c.z_after, 1e-9);
        EXPECT_EQ(craft.map_flags, c.flags_after);
        EXPECT_EQ(craft.map_offset, c.offset_after);
        if (c.logged != nullptr) {
            EXPECT_NE(log.text().find(c.logged), std::string::npos) << log.text();
        } else {
            // Both messages, for returning and for leaving, contain this text, so one search rules
            // out either.
            EXPECT_EQ(log.text().find("map, moved"), std::string::npos);
        }
    }
}

TEST_F(GroundContactTest, TouchdownDamageComesFromFiftyDownAndAHundredInAll)
{
    // The expected damage fits 1.5 for each m/s above 50 downward plus 1.5 for each m/s above 100
    // in all. 60 down and 120 in all give 15 + 30 = 45; 49 down leaves only the 30. The orbit row
    // would come to far more and shows the cap of 1000.
    struct Case {
        const char* what;
        double down;
        double total;
        float bounce;
        int damage;
    };
    const Case cases[] = {
        {"40 down, 90 in all", 40.0, 90.001, 0.0f, 0},
        {"60 down, 120 in all", 60.0, 120.001, 0.0f, 45},
        {"49 down, 120 in all", 49.0, 120.001, 0.0f, 30},
        {"a crash from orbit", 3000.0, 5000.0, 0.0f, 1000},
        {"a bouncing type", 60.0, 120.001, 0.5f, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        clear_recorded_calls();
        object_types[CRAFT].bounce = c.bounce;
        dynamic craft;
        // The horizontal speed is the other leg of the triangle: 120.001 in all with 60 down
        // leaves about 103.9 forward. The extra 0.001 keeps rounding from dropping the total below
        // the whole number. Starting at -0.1 puts the craft just under the ground, so this very
        // frame is the touchdown.
        fly(craft, land_x, -0.1, std::sqrt(c.total * c.total - c.down * c.down));
        craft.vel.z = -c.down;
        craft.ground_contact(frame);
        object_types[CRAFT].bounce = 0.0f;

        // Contact is made in each row, and the vertical speed is gone even for the bouncing type.
        EXPECT_EQ(craft.on_ground, 1);
        EXPECT_EQ(craft.vel.z, 0.0);
        // Without hull or shield the whole blow reaches the one level the craft has.
        EXPECT_EQ(craft.level_a, std::max(100 - c.damage, 0));
        if (c.bounce == 0.0f) {
            EXPECT_EQ(craft.vel.x, 0.0);  // a crash stops the craft
            EXPECT_EQ(craft.speed, 0.0f);
        } else {
            // The ratio is taken against vel.x as it stands after the call, so this does not say
            // how much the touchdown itself took from vel.x.
            EXPECT_FLOAT_EQ(craft.speed, static_cast<float>(craft.vel.x) * 0.8f);
        }
    }
}

TEST_F(GroundContactTest, WithoutEnoughLiftACraftSinks)
{
    // Lift is forward speed times engine percentage times ten, against a need of 85000: 100 m/s at
    // 25 gives 25000 and lacks 60000. With a ceiling the need shrinks with altitude: at 600 of
    // 1000 it is 51000, so 45 m/s lacks 6000, while at 500 it is 42500 and 45 m/s holds. At 950
    // there is lift enough, yet the craft is still pushed down at half the rate.
    struct Case {
        const char* what;
        double forward;
        uint8_t engines;
        float ceiling;
        double altitude;
        double vel_z;      // from level flight
    };
    const Case cases[] = {
        {"100 m/s at a quarter of the engines", 100.0, 25, 0.0f, 500.0, contact_test_sink * 60000.0 / 85000.0},
        {"ceiling 0: 86 m/s at full engines holds", 86.0, 100, 0.0f, 500.0, 0.0},
        {"ceiling 0: 84 m/s at full engines sinks", 84.0, 100, 0.0f, 500.0, contact_test_sink * 1000.0 / 85000.0},
        {"45 m/s below 45/85 of the ceiling holds", 45.0, 100, 1000.0f, 500.0, 0.0},
        {"45 m/s above 45/85 of the ceiling sinks", 45.0, 100, 1000.0f, 600.0, contact_test_sink * 6000.0 / 51000.0},
        {"near the ceiling it is pushed down", 100.0, 100, 1000.0f, 950.0, contact_test_sink * 50.0 / 100.0},
        {"without engines on the ground level it falls at the full rate", 100.0, 0, 1000.0f, 0.5, contact_test_sink},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        object_types[CRAFT].ceiling = c.ceiling;
        dynamic craft;
        fly(craft, land_x, c.altitude, c.forward);
        // The engine percentage is level_a, the same level that touchdown damage lowers.
        craft.level_a = c.engines;
        craft.ground_contact(frame);
        object_types[CRAFT].ceiling = 0.0f;
        EXPECT_NEAR(craft.vel.z, c.vel_z, 1e-4);
        EXPECT_EQ(craft.on_ground, 0);
    }
}

TEST_F(GroundContactTest, ThePlayersCraftLiftingOffIsExemptOnlyAboveAQuarterOfItsEngines)
{
    // At 26 percent ordinary lift would still lack 59000 of 85000, so a vertical speed of zero can
    // only come from the exemption. The last row shows that a running lift timer grants it at 25
    // as well.
    struct Case {
        const char* what;
        uint8_t engines;
        int32_t lift_timer;
        double vel_z;
    };
    const Case cases[] = {
        {"engines at 25", 25, 0, contact_test_sink * 60000.0 / 85000.0},
        {"engines at 26", 26, 0, 0.0},
        {"engines at 25 with the lift timer running", 25, 1000, 0.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        craft_slot& own = slot(contact_test_own_slot, land_x, 500.0, 100.0);
        player_craft = &own;
        // slot() clears the landing state and the lift timer, so both are set after it.
        own.landing_state = 1;
        own.lift_timer = c.lift_timer;
        own.level_a = c.engines;
        own.ground_contact(frame);
        EXPECT_NEAR(own.vel.z, c.vel_z, 1e-4);
    }
}

TEST_F(GroundContactTest, DitchingWrecksACraftNotBuiltToFloatAndShutsThePlayersCraftDown)
{
    struct Case {
        const char* what;
        int slot;          // -1: not one of the player's craft
        int32_t flags_added;
        bool wrecked;
        bool shut_down;
    };
    const Case cases[] = {
        {"the player's command craft", 0, 0, true, true},
        {"a fighter of the player", 1, 0, true, true},
        {"an AI craft", -1, 0, true, false},
        {"a team's craft", contact_test_own_slot, 0, true, false},
        {"a craft built to float", 1, floats, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        clear_recorded_calls();
        // The type's own flags are saved whole and put back, because the added flag is merged into
        // whatever the type already has.
        const int32_t saved_flags = object_types[CRAFT].flags;
        object_types[CRAFT].flags |= c.flags_added;
        dynamic ai;
        // Only the chosen branch is evaluated, so slot() runs just for rows with a slot, and it
        // has already set that craft flying. The AI craft needs its own call to fly.
        dynamic& craft = c.slot < 0 ? ai : static_cast<dynamic&>(slot(c.slot, sea_x, -0.1, 20.0));
        if (c.slot < 0)
            fly(craft, sea_x, -0.1, 20.0);
        else
            craft_slots[c.slot].reactor_on = 1;
        craft.vel.z = -10.0;
        craft.ground_contact(frame);
        object_types[CRAFT].flags = saved_flags;

        // Wrecked or not, a craft that comes down on water ends up floating and never counts as
        // being on the ground.
        EXPECT_EQ(craft.move_mode, MOVE_FLOATING);
        EXPECT_EQ(craft.on_ground, 0);
        EXPECT_EQ(craft.derelict, c.wrecked ? 1 : 0);
        EXPECT_EQ(craft.listing_timer, c.wrecked ? 120000 : 0);
        if (c.slot >= 0) {
            // Only the command craft's reactor is switched; every craft of the player loses its engines.
            const craft_control& control = craft_slots[c.slot];
            EXPECT_EQ(control.engine_on, c.shut_down ? 0 : 1);
            EXPECT_EQ(control.reactor_on, c.shut_down && c.slot == 0 ? 0 : 1);
            // slot() does not set the reactor, so it is switched off here before the slot is used
            // again.
            craft_slots[c.slot].reactor_on = 0;
        }
    }
}

TEST_F(GroundContactTest, TouchingDownSlowlyLandsThePlayersCraftAndStopsOnlyItsThrottle)
{
    craft_slot& ship = slot(0, land_x, -0.1, 30.0);
    dynamic unit_a;
    dynamic unit_b;
    ship.atv_units[14] = &unit_a;
    ship.atv_units[15] = &unit_b;
    ship.throttle = 30;
    // Both low bits are set beforehand; landing must clear the second and leave the first. The two
    // unit pointers above must likewise come through unchanged.
    ship.control_flags = 0x03;
    ship.ground_contact(frame);
    EXPECT_EQ(ship.landing_state, 2);
    EXPECT_EQ(ship.throttle, 0);
    EXPECT_EQ(ship.control_flags, 0x01);
    EXPECT_EQ(ship.atv_units[14], &unit_a);
    EXPECT_EQ(ship.atv_units[15], &unit_b);

    // Bouncing on fast keeps it flying.
    object_types[CRAFT].bounce = 0.5f;
    craft_slot& fighter = slot(1, land_x, -0.1, 200.0);
    // Set to landed first, so that the 0 expected below is a change made by the contact and not
    // the value slot() left.
    fighter.landing_state = 2;
    fighter.move_mode = MOVE_FLOATING;  // not parked: it meets the ground
    fighter.ground_contact(frame);
    object_types[CRAFT].bounce = 0.0f;
    EXPECT_EQ(fighter.landing_state, 0);
}

TEST_F(GroundContactTest, TouchdownEndsALandingAndDestroysADisabledCraft)
{
    dynamic lander;
    fly(lander, land_x, -0.1, 10.0);
    lander.ai_state = AI_STATE_LAND;
    const test_support::ScriptProbe probe;
    lander.script_id = 2077;
    lander.ground_contact(frame);
    EXPECT_EQ(lander.ai_state, AI_STATE_LANDING_OPS);
    EXPECT_TRUE(probe.flag(lander, SCRIPT_GROUP_LANDED));

    dynamic wreck;
    fly(wreck, land_x, -0.1, 10.0);
    wreck.disabled = 1;
    test_support::CapturedDebugLog log(1);
    wreck.ground_contact(frame);
    // The match starts at the space after the name, so the wreck's own name plays no part.
    EXPECT_NE(log.text().find(" destroyed by Self-Destruct\n"), std::string::npos) << log.text();
}

TEST_F(GroundContactTest, OnTheGroundFastCraftTakeOffAndSlowOnesStop)
{
    // The type's VMIN is 50, and take-off needs more than that: 51 leaves the ground, 50 rolls on.
    // A craft that is landing stays down at 51 too. At 0.04 m/s the speed is set to exactly zero.
    struct Case {
        const char* what;
        int16_t type;
        double forward;
        uint8_t ai_state;
        bool airborne;
        double speed_after;
    };
    const Case cases[] = {
        {"faster than VMIN", CRAFT, 51.0, AI_STATE_DRIFT, true, 51.0},
        {"faster than VMIN while landing", CRAFT, 51.0, AI_STATE_LAND, false, 51.0},
        {"at VMIN", CRAFT, 50.0, AI_STATE_DRIFT, false, 50.0},
        {"creeping", CRAFT, 0.04, AI_STATE_DRIFT, false, 0.0},
        {"a tank never takes off", TANK, 100.0, AI_STATE_DRIFT, false, 100.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        dynamic carrier;
        make(carrier, CARRIER, &surface_);
        carrier.radius = 100.0f;
        carrier.model_group = &deck_;
        put(carrier, land_x, 0.0);
        dynamic craft;
        make(craft, c.type, &surface_);
        put(craft, land_x, 100.0);
        craft.on_ground = 1;
        craft.map_flags = 1;
        craft.ai_state = c.ai_state;
        // Coming to rest stops it; the speed is what it has built up since.
        craft.land_on(&carrier, false);
        craft.vel = vec3d{c.forward, 0.0, 0.0};
        craft.ground_contact(frame);
        EXPECT_EQ(craft.on_ground == 0, c.airborne);
        EXPECT_EQ(craft.support == nullptr, c.airborne);
        EXPECT_NEAR(craft.vel.x, c.speed_after, 1e-9);
        // Detaches the craft before both locals go out of scope at the end of the pass.
        carrier.release_attached();
    }
}

TEST_F(GroundContactTest, AGroundVehicleInTheAirIsPutOnTheGroundAndOnIt)
{
    object_types[TANK].ground_height = 1.5f;
    dynamic tank;
    make(tank, TANK, &surface_);
    put(tank, plateau_x, 520.0);
    tank.map_flags = 1;
    tank.map_offset = 500.0f;
    tank.ground_contact(frame);
    EXPECT_EQ(tank.on_ground, 1);
    // The plateau's 500 plus the type's ground height of 1.5. The working position, pos and the
    // origin of the orientation must all agree, so the drop from 520 is committed within the same
    // frame.
    EXPECT_EQ(motion_vec_a.z, 501.5);
    EXPECT_EQ(tank.pos.z, 501.5);
    EXPECT_EQ(tank.orient.origin.z, 501.5);
}

TEST_F(GroundContactTest, BelowAThousandFeetJinksEnd)
{
    struct Case {
        double z;
        bool jinking;
    };
    // A thousand feet is 304.8 m, and the rows lie a tenth of a metre to either side.
    const Case cases[] = {{304.7, false}, {304.9, true}};
    for (const Case& c : cases) {
        dynamic craft;
        fly(craft, land_x, c.z, 300.0);
        craft.jink_count = 3;
        craft.jink_timer = 900;
        craft.ground_contact(frame);
        EXPECT_EQ(craft.jink_count != 0, c.jinking) << c.z;
        EXPECT_EQ(craft.jink_timer != 0, c.jinking) << c.z;
    }
}

TEST_F(GroundContactTest, ASupportMissedIsLeftAndALandedPlayerCraftFliesAgain)
{
    dynamic carrier;
    make(carrier, CARRIER, &surface_);
    put(carrier, land_x, 0.0);
    craft_slot& fighter = slot(1, land_x + 500.0, 300.0, 0.0);
    fighter.on_ground = 1;
    fighter.map_flags = 1;
    fighter.landing_state = 2;
    fighter.move_mode = MOVE_FLOATING;  // keeps it from being parked on the ground again
    // It rested on the carrier, which has no model to stand on now.
    fighter.support = &carrier;
    // The link has two ends, the fighter's support pointer and the carrier's list of attached
    // objects, and both are set as if it had landed there.
    carrier.add_attached(&fighter);
    fighter.ground_contact(frame);
    EXPECT_EQ(fighter.support, nullptr);
    EXPECT_EQ(fighter.landing_state, 0);
}

// A tank on the ramp up to the plateau leans to the slope and stands on it.
class SlopeTest : public GroundContactTest {
protected:
    void SetUp() override
    {
        GroundContactTest::SetUp();
        terrain_.layout().ramp_width = 500.0;  // 500 m up over 500 m: 45 degrees
        object_types[TANK].ground_height = 2.0f;
        make(tank_, TANK, &surface_);
        tank_.on_ground = 1;
        tank_.map_flags = 1;
    }

    // The vertical part of the up axis, which is the cosine of the lean: 1 when level, about 0.707
    // on the 45 degree ramp.
    double up_z() const { return tank_.orient.rotation[2][2]; }

    dynamic tank_;
};

TEST_F(SlopeTest, WithoutAContactBoxTheUpAxisTurnsTowardTheTerrainNormal)
{
    const double n = std::sqrt(0.5);
    // Halfway up the ramp, where the ground is at 250.
    put(tank_, 4750.0, 250.0);
    double z_before = 1.0;
    for (int i = 0; i < 40; ++i) {
        // The tank turns a little each frame, so the loop starts every step from its committed
        // position. The up axis may only approach the slope, never swing back.
        motion_vec_a = tank_.pos;
        tank_.ground_contact(frame);
        EXPECT_LE(up_z(), z_before + 1e-9);
        z_before = up_z();
    }
    EXPECT_NEAR(up_z(), n, 0.01);
    // Standing on the slope, the foot is gh along the normal below the origin, on the ground the
    // probe finds under its lower end, a radius (10) along the normal below the origin.
    const double foot_x = motion_vec_a.x + n * 2.0;
    // The ramp climbs one metre per metre, so the ground at x is 250 + (x - 4750). The normal
    // leans back toward lower x, which is why going down along it adds to x.
    const double ground = 250.0 + (foot_x + n * 10.0 - 4750.0);
    EXPECT_NEAR(motion_vec_a.z - n * 2.0, ground, 0.05);
}

// Gives two opposite corners of a flat footprint 10 m long and 6 m wide, 2 m below the origin,
// which matches the ground height SlopeTest gives the tank.
bool slope_test_box(const dynamic&, vec3d& a, vec3d& b)
{
    a = vec3d{-5.0, -3.0, -2.0};
    b = vec3d{5.0, 3.0, -2.0};
    return true;
}

TEST_F(SlopeTest, AContactBoxTiltsToThePlaneUnderItsCornersUnlessACornerIsARadiusOff)
{
    contact_box_script = &slope_test_box;
    tank_.radius = 10.0f;
    put(tank_, 4750.0, 250.0);
    tank_.ground_contact(frame);
    // It leans back, as the ground rises ahead, as far as without a box.
    EXPECT_LT(up_z(), 1.0);
    EXPECT_LT(tank_.orient.rotation[0][2], 0.0);
    dynamic plain;
    make(plain, TANK, &surface_);
    plain.on_ground = 1;
    plain.map_flags = 1;
    // The hook is global, so it is cleared while the second tank takes the path without a box,
    // then set again for the cliff.
    contact_box_script = nullptr;
    put(plain, 4750.0, 250.0);
    plain.ground_contact(frame);
    EXPECT_NEAR(tank_.orient.rotation[0][2], plain.orient.rotation[0][2], 1e-6);
    contact_box_script = &slope_test_box;

    // Where the ground under a corner lies more than a radius from the tank, it keeps its
    // attitude: across the cliff at the plateau's foot.
    terrain_.layout().ramp_width = 0.0;
    // The earlier lean is wiped first, so an up axis of exactly 1 afterwards means the tank was
    // not turned at all. At 4998 its front corners reach 5003, on the plateau 500 m up, far more
    // than the radius of 10.
    frame3d_identity(tank_.orient);
    put(tank_, 4998.0, 0.0);
    tank_.ground_contact(frame);
    EXPECT_EQ(up_z(), 1.0);
}

}  // namespace
