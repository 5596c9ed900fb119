/*
 * Steps guided munitions one frame at a time through guided_flight and, once an orbital strike has
 * dropped, through ots_descent. The fixture fills a small type table, appends objects to the lists
 * of two regions and restores the globals it saved. Both steps work on the shared motion_vec_a, so
 * it is loaded with the munition's position before a flight or a fresh descent. The flight tests
 * cover lead, top speed, the target's countermeasures and the moment a strike drops. The descent
 * tests start from the state a drop leaves and follow the fall to the blast, the crater and the
 * emptied region.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>

#include "core/asset_manager.h"
#include "core/fixed_math.h"
#include "core/frame_clock.h"
#include "core/object_types.h"
#include "core/random.h"
#include "core/recorded_calls.h"
#include "core/region_table.h"
#include "draw/camera_view.h"
#include "draw/scene_view.h"
#include "objects/craft_slots.h"
#include "objects/dynamic.h"
#include "objects/guided_munitions.h"
#include "objects/motion_scratch.h"
#include "objects/object_lifetime.h"
#include "support/asset_classes.h"
#include "support/crew_record_kit.h"
#include "support/object_kit.h"
#include "support/random_draws.h"
#include "support/scripted_terrain.h"
#include "terrain/pte_definitions.h"
#include "world/group_members.h"

namespace {

// These are indexes into object_types, so their order must match the list given to kit_.types in
// SetUp.
enum : int16_t { GUIDED_MISSILE, GUIDED_FIGHTER, GUIDED_ROCK };

// The same value goes into the global frame_ms and into each step as its argument, so code reading
// either sees one frame length.
constexpr int guided_ms = 33;
constexpr float guided_blast_range = 1000.0f;

// Objects from make() are owned through the region lists: whatever is still linked when the test
// ends is released by TearDown. Fleet slots may be linked there too, but they are not released.
class GuidedMunitionTest : public testing::Test {
protected:
    void SetUp() override
    {
        using test_support::object_type;
        object_type_source missile = object_type("MISSILE.3D", OBJTYPE_WEAPON);
        missile.def.vmax = 3000;
        missile.def.vcruise = 2000;
        missile.def.vmin = 1000;
        missile.def.accel = 2.0f;
        // A munition's age is this minus its remaining life: 25000 left means 5 s of flight, 5000
        // left means 25 s.
        missile.def.life_ms = 30000;
        missile.def.max_range = guided_blast_range;
        missile.def.subtype = 1;
        kit_.types({missile, object_type("FIGHTER.3D", OBJTYPE_FIGHTER), object_type("ROCK.3D", OBJTYPE_ASTEROID)});
        kit_.regions({"Sol", "Terra"});
        kit_.craft_slots();
        sol_ = kit_.region_named("Sol");
        // planet_at() points the region at an item inside this fixture, so the real items are kept
        // to be put back.
        saved_items_ = sol_->items;
        saved_item_count_ = sol_->item_count;
        group_ = kit_.group("ROCK.3D", 1.0f, test_support::model_node("rock"));
        sine_table_fill();
        saved_frame_ms_ = frame_ms;
        frame_ms = guided_ms;
        // Tests rig coming draws, so the generator's state is saved and restored.
        saved_rand_state_ = game_rand_state;
        player_craft = nullptr;
        // Starts far beyond the ranges at which contacts are placed, so the first one becomes the
        // nearest.
        nearest_contact_distance = 1073741824.0f;
        crash_camera_state = 0;
        crash_violation_pending = 0;
        clear_recorded_calls();
    }

    void TearDown() override
    {
        for (const char* name : {"Sol", "Terra"}) {
            ::region* const where = kit_.region_named(name);
            for (dynamic* object = where->objects; object != nullptr;) {
                // The successor is read before the object is released, since its link is gone
                // afterwards.
                dynamic* const next = object->next;
                // Craft slots do not come from dynamic_allocate, so they are only unlinked when
                // the list is emptied below.
                if (!object->in_player_fleet()) {
                    object->free_parts(false);
                    dynamic_release(object);
                }
                object = next;
            }
            where->objects = nullptr;
            where->flags = 0;
        }
        sol_->items = saved_items_;
        sol_->item_count = saved_item_count_;
        player_craft = nullptr;
        asset_manager.parse("");
        crash_camera_state = 0;
        view_mode = 1;
        external_view_on = 0;
        frame_ms = saved_frame_ms_;
        game_rand_state = saved_rand_state_;
    }

    // A live, active object of the type at the position, last in the region's list; the
    // region's purge or the fixture frees it.
    dynamic& make(int16_t type, const vec3d& pos, ::region* where = nullptr)
    {
        dynamic& object = *dynamic_allocate();
        place(object, type, pos, where != nullptr ? where : sol_);
        return object;
    }

    // Serves pool objects and fleet slots alike. It never writes object.next, so the object must
    // come in unlinked; placing one that is already in the list would spoil the chain.
    static void place(dynamic& object, int16_t type, const vec3d& pos, ::region* where)
    {
        object.objdef_index = type;
        object.objdef = &object_types[type];
        // Both pointers lead to the shared type entry, so a test that changes object_types also
        // changes the objects already made.
        object.motion_def = &object_types[type];
        object.flags = DYN_FLAG_LIVE;
        object.status = STATUS_ACTIVE;
        object.integrity = 100;
        object.region = where;
        object.nav_region = -1;
        frame3d_identity(object.orient);
        object.pos = object.orient.origin = pos;
        // Walking by the address of the link lets an empty list and a filled one be handled the
        // same way: the final write lands in the region's head or in the last object's next.
        dynamic** link = &where->objects;
        while (*link != nullptr)
            link = &(*link)->next;
        *link = &object;
    }

    // A missile at the origin, nose along x, old enough for the target's disruptor to answer.
    dynamic& missile_at_origin(dynamic* target)
    {
        dynamic& missile = make(GUIDED_MISSILE, {});
        missile.target = target;
        missile.life_ms = 5000;
        missile.grace_ms = 0;
        return missile;
    }

    // A fighter whose disruptor can answer: shields up, visible, live.
    dynamic& fighter_at(double x)
    {
        dynamic& fighter = make(GUIDED_FIGHTER, {x, 0.0, 0.0});
        fighter.shield = 100;
        return fighter;
    }

    // The flight step takes its working position from the shared scratch vector. Without this copy
    // it would start from wherever the previous object left it.
    void fly(dynamic& missile)
    {
        motion_vec_a = missile.pos;
        missile.guided_flight(guided_ms);
    }

    // A rock that shows its destruction (it has a model to wreck).
    dynamic& rock_at(const vec3d& pos)
    {
        dynamic& rock = make(GUIDED_ROCK, pos);
        rock.model_group = group_;
        // The smart pointer gives up the node here, and from then on it belongs to the rock.
        rock.model_instance = test_support::model_node("instance").release();
        return rock;
    }

    // The planet object of a planet item of Sol at the position.
    dynamic& planet_at(const vec3d& pos)
    {
        dynamic& planet = make(GUIDED_ROCK, pos);
        planet.flags = 0;
        // With this radius, a planet centred 6040000 m away has its surface 40 km off.
        planet.radius = 6000000.0f;
        // There is a single item for all planets, so each call makes the newest planet the one the
        // region knows.
        planet_item_.type = REGION_ITEM_PLANET;
        planet_item_.object = &planet;
        sol_->items = &planet_item_;
        sol_->item_count = 1;
        // Sol's items are numbered after the object types; the planet stands for the first by its type.
        sol_->first_item = 100;
        planet.objdef_index = sol_->first_item;
        return planet;
    }

    test_support::ObjectKit kit_;
    ::region* sol_ = nullptr;
    object_group* group_ = nullptr;
    region_item planet_item_{};
    region_item* saved_items_ = nullptr;
    int16_t saved_item_count_ = 0;
    int saved_frame_ms_ = 0;
    uint32_t saved_rand_state_ = 0;
};

// The sine of the turn the nose makes toward the aim point, with the sign of its side.
double guided_expected_turn(double lead, double range, double target_speed)
{
    // The target flies across the line of sight, so a lead in seconds becomes a sideways offset in
    // metres: 0.5 s at 400 m/s is 200 m.
    const double offset = lead * target_speed;
    const double near = std::min(range / 1000.0, 1.0);
    // The scale falls from 2000 at zero range to 750 at 1000 m and stays there; at 400 m it is
    // 1500.
    const double scale = (1.0 - near) * 1250.0 + 750.0;
    // Truncated to a whole number as the game's step does. At 1500 m with an offset of 200 the
    // sine is about 0.132, times 750 gives 99.
    const int units = static_cast<int>(std::sin(std::atan2(std::fabs(offset), range)) * scale);
    int32_t cosine = 0;
    int32_t sine = 0;
    fixed_sin_cos(cosine, sine, static_cast<uint32_t>(units) << 16);
    // Only the ratio of the two fixed-point values matters to atan2, so their scale drops out. The
    // side was removed by fabs above and is put back through the sign of the offset.
    const double turned = std::atan2(static_cast<double>(sine), static_cast<double>(cosine));
    return offset < 0.0 ? -std::sin(turned) : std::sin(turned);
}

TEST_F(GuidedMunitionTest, TheMunitionLeadsItsTargetByItsRange)
{
    // From 1000 m on, the rows fit range / 1000 - 1, capped at two seconds: 1500 m gives 0.5 and
    // 8000 m is held at 2. The 999 m row fits 0.5 - 0.999 = -0.499, so the lead turns negative
    // just inside 1000 m.
    struct lead_case {
        const char* what;
        double range;
        double lead;
    };
    const lead_case cases[] = {
        {"close in: no lead", 400.0, 0.0},
        {"at 999 m it aims behind the target", 999.0, -0.499},
        {"at 1500 m half a second ahead", 1500.0, 0.5},
        {"at 3000 m two seconds ahead", 3000.0, 2.0},
        {"farther the lead stays at two seconds", 8000.0, 2.0},
    };
    for (const lead_case& c : cases) {
        dynamic& target = fighter_at(c.range);
        // With no shield the target's disruptor does not answer, so countermeasures cannot disturb
        // the turn being measured.
        target.shield = 0;
        target.vel = {0.0, 400.0, 0.0};
        dynamic& missile = missile_at_origin(&target);
        fly(missile);
        vec3d nose;
        frame3d_get_column(nose, missile.orient, 0);
        EXPECT_NEAR(nose.y, guided_expected_turn(c.lead, c.range, 400.0), 1e-4) << c.what;
        EXPECT_FLOAT_EQ(missile.goal_range, static_cast<float>(c.range)) << c.what;
        EXPECT_EQ(missile.move_mode, MOVE_FOLLOW) << c.what;
        EXPECT_NE(sol_->flags & REGION_MUNITION_FLIES, 0) << c.what;
    }
}

// Chasing a far target for ten seconds, a missile of any acceleration closes on its top speed
// and never passes it.
TEST_F(GuidedMunitionTest, AMissileNeverPassesItsTopSpeed)
{
    const float vmax = static_cast<float>(object_types[GUIDED_MISSILE].vmax);
    const float vcruise = static_cast<float>(object_types[GUIDED_MISSILE].vcruise);
    for (const float accel : {0.5f, 2.0f, 10.0f, 30.0f, 60.0f, 500.0f}) {
        SCOPED_TRACE(accel);
        object_types[GUIDED_MISSILE].accel = accel;
        // Ten seconds at 3000 m/s cover 30 km of these 10000 km, so the missile neither arrives
        // nor comes into the range where the lead changes.
        dynamic& target = fighter_at(1.0e7);
        target.shield = 0;
        dynamic& missile = missile_at_origin(&target);
        float fastest = 0.0f;
        for (int ms = 0; ms < 10000; ms += guided_ms) {
            fly(missile);
            fastest = std::max(fastest, vec3d_length(missile.vel));
        }
        // The margin allows for float rounding only: 3000.3 against a top speed of 3000.
        EXPECT_LE(fastest, vmax * 1.0001f);
        EXPECT_GT(fastest, vcruise) << "it still speeds up past its cruise speed";
    }
    object_types[GUIDED_MISSILE].accel = 2.0f;
}

TEST_F(GuidedMunitionTest, ATargetWithADisruptorSwitchesOnCountermeasuresOnce)
{
    // The first row meets every condition and each later row breaks just one of them: range, draw,
    // age of the munition, or countermeasures still off.
    struct emd_case {
        const char* what;
        double range;
        uint8_t countermeasures;
        int32_t life_ms;
        int draw;
        bool switched_on;
    };
    const emd_case cases[] = {
        {"at 2000 m on a draw of 0", 2000.0, 0, 5000, 0, true},
        {"from 3000 m the lead is full: never", 3000.0, 0, 5000, 0, false},
        {"a draw of 1", 2000.0, 0, 5000, 1, false},
        {"a munition launched less than 10 s ago", 2000.0, 0, 25000, 0, false},
        {"countermeasures already on: no second jink", 2000.0, COLL_COUNTERMEASURES, 5000, 0, false},
    };
    for (const emd_case& c : cases) {
        dynamic& target = fighter_at(c.range);
        target.coll_flags = c.countermeasures;
        dynamic& missile = missile_at_origin(&target);
        missile.life_ms = c.life_ms;
        // Rigged after both objects exist and right before the step, so nothing done while
        // building them can use up the draw.
        set_coming_draw(1, c.draw);
        fly(missile);
        // The jink timer tells a fresh switch-on from countermeasures that were already running;
        // the flag alone is set in both cases.
        EXPECT_EQ(target.jink_timer != 0, c.switched_on) << c.what;
        EXPECT_EQ((target.coll_flags & COLL_COUNTERMEASURES) != 0, c.switched_on || c.countermeasures != 0)
            << c.what;
    }
}

TEST_F(GuidedMunitionTest, ThePlayersCraftGetsCountermeasuresOnlyOnAutopilot)
{
    // The player's class, which lacks no system, is the stowed command craft's fighter's: it
    // carries its disruptor.
    test_support::CrewRecordKit player;
    test_support::command_first_asset_class(*player.record, "CLASS\n{\n    ASSET { fighter, alliance, FIGHTER, FIGHTER.3D, 0 }\n}\n");
    craft_slot& craft = craft_slots[1];
    // Placed once, outside the loop, because placing appends to the region's list. Each pass
    // resets only the fields it checks.
    place(craft, GUIDED_FIGHTER, {2000.0, 0.0, 0.0}, sol_);
    craft.shield = 100;
    player_craft = &craft;
    for (const uint8_t autopilot : {uint8_t{0}, uint8_t{2}}) {
        craft.autopilot = autopilot;
        craft.coll_flags = 0;
        craft.jink_timer = 0;
        // The counter is eight bits wide, so one more threat takes 255 to 0. warn_fire starts at 7
        // to show the same step without a wrap.
        craft.warn_c = 255;
        craft.warn_fire = 7;
        nearest_contact_distance = 1073741824.0f;
        dynamic& missile = missile_at_origin(&craft);
        set_coming_draw(1, 0);
        fly(missile);
        const bool on = autopilot != 0;
        EXPECT_EQ((craft.coll_flags & COLL_COUNTERMEASURES) != 0, on) << int(autopilot);
        EXPECT_EQ(craft.jink_timer != 0, on) << int(autopilot);
        // The distance and the warnings are updated in both passes; only the countermeasures
        // depend on the autopilot.
        EXPECT_FLOAT_EQ(nearest_contact_distance, 2000.0f) << "the radar beeps for it";
        EXPECT_EQ(craft.warn_c, 0) << "the threat counter wraps";
        EXPECT_EQ(craft.warn_fire, 8);
        // Not reset between the passes and still 1 after the second missile, so it is set and not
        // counted.
        EXPECT_EQ(craft.warn_e, 1) << "subtype 1";
    }
}

TEST_F(GuidedMunitionTest, AnOrbitalStrikeDropsOnlyWhileActiveAndEnteringTheAtmosphere)
{
    // The drop happens somewhere between 60 km and 40 km above the surface. Every other row
    // changes one condition of the first.
    struct drop_case {
        const char* what;
        int8_t status;
        uint8_t order;
        double distance;
        bool drops;
    };
    const drop_case cases[] = {
        {"active, entering the atmosphere, near the planet", STATUS_ACTIVE, ORDER_ENTER_ATMOSPHERE, 6040000.0, true},
        {"no longer active", STATUS_DESTROYED, ORDER_ENTER_ATMOSPHERE, 6040000.0, false},
        {"another order", STATUS_ACTIVE, ORDER_STRIKE, 6040000.0, false},
        {"still too far", STATUS_ACTIVE, ORDER_ENTER_ATMOSPHERE, 6060000.0, false},
    };
    for (const drop_case& c : cases) {
        // A row that drops moves the camera, so both values are put back for the next one.
        crash_camera_state = 0;
        view_mode = 1;
        dynamic& planet = planet_at({c.distance, 0.0, 0.0});
        dynamic& strike = missile_at_origin(&planet);
        strike.status = c.status;
        strike.order = c.order;
        strike.entry_point = {500.0, -700.0, 0.0};
        // Gives the strike a speed to lose, so the zero expected of the destroyed one is a real
        // change.
        strike.speed = 5.0f;
        fly(strike);
        EXPECT_EQ(strike.order == ORDER_OTS_TARGET_LOCK, c.drops) << c.what;
        EXPECT_EQ(crash_camera_state == 1, c.drops) << c.what;
        if (!c.drops) {
            EXPECT_LT(std::fabs(strike.pos.x), 1.0) << c.what << ": stays where it was";
            if (c.status != STATUS_ACTIVE) {
                EXPECT_EQ(strike.speed, 0.0f) << c.what << ": stops";
            }
            continue;
        }
        EXPECT_EQ(strike.target, nullptr);
        EXPECT_EQ(strike.next, nullptr) << "moved to the end of the region's list";
        EXPECT_NEAR(strike.pos.x, 500.0, 4.0);
        EXPECT_NEAR(strike.pos.y, -700.0, 4.0);
        // The strike reappears over its entry point at twice the blast range plus 15240, here
        // 17240. The tolerance leaves room for the first frame of the fall.
        EXPECT_NEAR(strike.pos.z, 2.0 * guided_blast_range + 15240.0, 4.0);
        EXPECT_EQ(view_mode, 31);
        EXPECT_EQ(external_view_on, 1);
        EXPECT_EQ(external_view_mode, 4);
        EXPECT_EQ(viewed_region, sol_);
        EXPECT_FLOAT_EQ(camera_far_distance, 2.0f * guided_blast_range);
        EXPECT_EQ(impact_point.x, 500.0);
        EXPECT_EQ(crash_violation_pending, 0) << "only the planet killer";
    }
}

// Picks up where a drop ends: the order is already ORDER_OTS_TARGET_LOCK and the crash camera is
// in state 1.
class OrbitalStrikeTest : public GuidedMunitionTest {
protected:
    // A strike falling straight down at the point, at the altitude over flat ground.
    dynamic& falling_at(double altitude)
    {
        dynamic& strike = make(GUIDED_MISSILE, {0.0, 0.0, altitude});
        strike.order = ORDER_OTS_TARGET_LOCK;
        strike.vel = {0.0, 0.0, -10.0};
        crash_camera_state = 1;
        // ots_descent is called directly and not through fly(), so the working position is loaded
        // here.
        motion_vec_a = strike.pos;
        return strike;
    }

    // The sea, the plateau and the map edge all lie at least 10000 km out, so every object in
    // these tests, even the rock at 9000 km, is over flat ground.
    test_support::ScriptedTerrain terrain_{{.sea_to_x = -1.0e7, .plateau_from_x = 1.0e7, .map_edge_x = 2.0e7}};

    // The terrain's record of Terra, which a planet killer destroys.
    struct TerraRecord {
        TerraRecord()
        {
            planet_type_table.assign(1, pte_planet_type{});
            std::strcpy(planet_type_table[0].name, "DESTROYED");
            planet_table.assign(1, pte_planet_record{});
            std::strcpy(planet_table[0].name, "Terra");
        }
        // Planet records point into the type table, so they are cleared first.
        ~TerraRecord()
        {
            planet_table.clear();
            planet_type_table.clear();
        }
    } terra_record_;
};

TEST_F(OrbitalStrikeTest, AMunitionBelowTheGroundIsDestroyedWhereItWas)
{
    ::region* const terra = kit_.region_named("Terra");
    terra->surface_kind = 7;
    dynamic& target = make(GUIDED_FIGHTER, {1000.0, 0.0, 0.0}, terra);
    dynamic& missile = make(GUIDED_MISSILE, {0.0, 0.0, -5.0}, terra);
    missile.target = &target;
    missile.model_group = group_;
    missile.model_instance = test_support::model_node("missile").release();
    missile.vel = {100.0, 0.0, 0.0};
    fly(missile);
    EXPECT_EQ(missile.status, STATUS_DESTROYED);
    // Even at its starting 100 m/s, a committed frame would have moved it about 3.3 m along x.
    EXPECT_EQ(missile.pos.x, 0.0) << "the last step is not committed";
}

TEST_F(OrbitalStrikeTest, AStrikeFallsItsSpeedTimesTheFrameSquared)
{
    dynamic& strike = falling_at(5000.0);
    strike.ots_descent(guided_ms);
    // The frame time enters twice: 3000 * 0.033 * 0.033 = 3.267 m.
    EXPECT_NEAR(motion_vec_a.z, 5000.0 - 3.267, 1e-3) << "3000 m/s at 33 ms frames";
    EXPECT_EQ(motion_vec_c.x, strike.entry_point.x);
    EXPECT_EQ(crash_camera_state, 1) << "still higher than twice the blast range";

    crash_camera_state = -1;
    // Continues from the height the first call left in motion_vec_a, so the two falls add up. At
    // the cruise speed of 2000 this frame adds 2.178 m.
    strike.ots_descent(guided_ms);
    EXPECT_NEAR(motion_vec_a.z, 5000.0 - 3.267 - 2.178, 1e-3) << "at cruise speed while the camera is away";
}

TEST_F(OrbitalStrikeTest, OnlyWhatIsStrictlyWithinTheBlastRangeIsDestroyed)
{
    // Low enough that a single frame counts as reaching the ground.
    dynamic& strike = falling_at(12.0);
    strike.gun_charge = 20;
    // 999 m away, against exactly 1000 for the other rock: the comparison with the blast range is
    // strict.
    dynamic& inside = rock_at({guided_blast_range - 1.0, 0.0, 0.0});
    dynamic& edge = rock_at({0.0, guided_blast_range, 0.0});
    object_group_member member{GROUP_MEMBER_HELD};
    inside.group_member = &member;
    // Where it was aimed, which the crater marks, lies apart from where it falls.
    strike.entry_point = {3.0, -4.0, 0.0};

    strike.ots_descent(guided_ms);
    EXPECT_EQ(inside.status, STATUS_DESTROYED);
    // Both bits are checked together: the gone flag is set and the held flag, which the member
    // started with, is cleared.
    EXPECT_EQ(member.flags & (GROUP_MEMBER_GONE | GROUP_MEMBER_HELD), GROUP_MEMBER_GONE)
        << "the member never comes back";
    EXPECT_EQ(edge.status, STATUS_ACTIVE) << "exactly the blast range survives";
    EXPECT_EQ(strike.status, STATUS_VANISHED);
    EXPECT_EQ(strike.gun_charge, 0);
    EXPECT_EQ(crash_camera_state, 3);
    EXPECT_EQ(screen_flash_ms, 500);
    const recorded_call* const crater = find_recorded("pte_add_crater");
    ASSERT_NE(crater, nullptr);
    // The crater's size is the blast range, and its place is the aim point at (3, -4), not the
    // spot under the strike at (0, 0).
    EXPECT_EQ(crater->amount, static_cast<int>(guided_blast_range));
    EXPECT_EQ(crater->at.x, strike.entry_point.x);
    EXPECT_EQ(crater->at.y, strike.entry_point.y);
    EXPECT_EQ(planet_table[0].destroyed, 0);

    // A second arrival at the ground blasts no more.
    dynamic& later = rock_at({10.0, 0.0, 0.0});
    // Status, position and ai_state are set up for another arrival, while gun_charge and
    // crash_camera_state stay as the first blast left them.
    strike.ai_state = 0;
    motion_vec_a = {0.0, 0.0, 12.0};
    strike.status = STATUS_ACTIVE;
    strike.ots_descent(guided_ms);
    EXPECT_EQ(later.status, STATUS_ACTIVE);
    EXPECT_EQ(recorded_count("pte_add_crater"), 2) << "but the crater is made again";
}

TEST_F(OrbitalStrikeTest, ThePlanetKillerEmptiesTheRegion)
{
    object_types[GUIDED_MISSILE].subtype = 10;
    ::region* const terra = kit_.region_named("Terra");
    // Built by hand because falling_at() puts its strike in Sol, and the planet record belongs to
    // Terra.
    dynamic& strike = make(GUIDED_MISSILE, {0.0, 0.0, 12.0}, terra);
    strike.order = ORDER_OTS_TARGET_LOCK;
    strike.vel = {0.0, 0.0, -10.0};
    motion_vec_a = strike.pos;
    // Thousands of kilometres outside the blast range, so its removal shows that distance does not
    // count here. No reference is kept, since the object is gone after the step.
    make(GUIDED_ROCK, {9.0e6, 0.0, 0.0}, terra);
    dynamic& crewman = make(GUIDED_ROCK, {8.0e6, 0.0, 0.0}, terra);
    // The crew index is what sets this object apart from the rock above; the model lets its
    // destruction be shown.
    crewman.crew_index = 3;
    crewman.model_group = group_;
    crewman.model_instance = test_support::model_node("crew").release();

    strike.ots_descent(guided_ms);
    EXPECT_NE(terra->flags & REGION_PLANET_DESTROYED, 0);
    EXPECT_EQ(planet_table[0].destroyed, 1) << "found by its name in lower case";
    EXPECT_EQ(planet_table[0].type, &planet_type_table[0]);
    EXPECT_EQ(crewman.status, STATUS_DESTROYED) << "a crew member dies";
    EXPECT_EQ(terra->objects, &strike) << "anything else simply goes";
    // The rock stood between these two in the list, so this link shows that it was taken out and
    // the chain closed behind it.
    EXPECT_EQ(strike.next, &crewman);
    EXPECT_EQ(crewman.next, nullptr);
    EXPECT_EQ(strike.status, STATUS_VANISHED);
}

}  // namespace
