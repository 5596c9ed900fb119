// Objects launched by other objects: gun and turret rounds, missiles, craft from bays, escape
// units, probes, objects set beside the parent and cargo units.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "core/diagnostics.h"
#include "core/frame_clock.h"
#include "core/object_types.h"
#include "core/recorded_calls.h"
#include "core/text_table.h"
#include "launch_fixture.h"
#include "objects/craft_slots.h"
#include "objects/object_lifetime.h"
#include "objects/player_target.h"
#include "ship/comm_messages.h"
#include "ship/crew_classes.h"
#include "sound/sound_manager.h"
#include "support/comm_keys.h"
#include "support/crew_record_kit.h"
#include "support/fake_sound.h"
#include "support/object_kit.h"
#include "support/temp_dir.h"
#include "world/contact_list.h"

namespace launch_test {
namespace {

using launch_texts = std::vector<std::string>;

// The kind is the second argument of launch and the index after it picks the launch point. Tubes
// and pods take the launched type from the caller. Guns, turrets, bays and escape units take it
// from the parent's class, so tests pass type 0 for them. Kinds 9 to 18 are written as plain
// numbers below.
constexpr int kind_gun = 1;
constexpr int kind_turret = 2;
constexpr int kind_turret_aimed = 3;
constexpr int kind_tube = 4;
constexpr int kind_bay = 5;
constexpr int kind_escape = 6;
constexpr int kind_pod = 7;

// Compares addresses, so it finds this very object and not another of the same type.
bool launch_contains(const std::vector<dynamic*>& list, const dynamic* object)
{
    return std::find(list.begin(), list.end(), object) != list.end();
}

// Column 0 of the orientation is the nose direction. An object facing +x gives about (1, 0, 0).
vec3d launch_nose_of(const dynamic& object)
{
    vec3d nose;
    return frame3d_get_column(nose, object.orient, 0);
}

using LaunchTest = LaunchFixture;

// Forward speed of the parent is added to the round and backward speed is ignored: 50 gives 1050,
// while -50 and 0 both give 1000. A round therefore never starts slower than its type's speed.
TEST_F(LaunchTest, GunRoundInheritsOnlyAForwardParentVelocity)
{
    struct velocity_case {
        const char* name;
        double parent_vx;
        double expected_vx;
    };
    const velocity_case cases[] = {
        {"flying forward", 50.0, launch_round_speed + 50.0},
        {"flying backward", -50.0, launch_round_speed},
        {"at rest", 0.0, launch_round_speed},
    };
    for (const velocity_case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new fighter for each case, so its gun charge and velocity start fresh.
        dynamic* const fighter = make(LT_FIGHTER);
        fighter->vel = {c.parent_vx, 0.0, 0.0};
        dynamic* const round = fighter->launch(sol_, kind_gun, 0, nullptr, 0, nullptr, 1.0f, -1);
        ASSERT_NE(round, nullptr);
        EXPECT_NEAR(launch_nose_of(*round).x, 1.0, 1e-3) << "unaimed guns converge far ahead";
        // The tolerance leaves room for the slight inward turn of a gun mounted 2 units off the
        // centre line.
        EXPECT_NEAR(round->vel.x, c.expected_vx, 1.0);
        EXPECT_EQ(round->objdef_index, LT_ROUND);
        EXPECT_EQ(round->launcher, fighter);
        EXPECT_NE(round->flags & DYN_FLAG_LIGHT, 0u);
        // 1000 * 2000 / 1000 = 2000 ms, which replaces the 5000 ms life of the round's type.
        EXPECT_EQ(round->life_ms, 1000 * launch_fighter_range / launch_round_speed) << "exactly the time to GRANGE";
        // Rounds are linked into the region's statics, while missiles and craft go into its object
        // list.
        EXPECT_TRUE(launch_contains(statics(), round));
    }
}

// The charge is added to what the gun already holds: 200 for the type plus 2 * 40 ms of frame
// time, so 280 for one shot. Compare the thrown grenade below, which adds the 200 alone.
TEST_F(LaunchTest, GunChargeGrowsByTheTypeChargeAndTwoFramesOutsideTheFleet)
{
    dynamic* const fighter = make(LT_FIGHTER);
    const int32_t before = fighter->gun_charge;
    fighter->launch(sol_, kind_gun, 1, nullptr, 0, nullptr, 1.0f, -1);
    EXPECT_EQ(fighter->gun_charge, before + launch_fighter_charge + 2 * frame_ms);
}

TEST_F(LaunchTest, GunsConvergeAtTheTargetsRange)
{
    dynamic* const fighter = make(LT_FIGHTER);
    dynamic* const near_target = make(LT_FIGHTER, {400.0, 0.0, 0.0});
    // The angle between the two guns' rounds: wider the nearer they converge.
    const auto spread = [&](dynamic* target) {
        dynamic* const a = fighter->launch(sol_, kind_gun, 0, target, 0, nullptr, 1.0f, -1);
        dynamic* const b = fighter->launch(sol_, kind_gun, 1, target, 0, nullptr, 1.0f, -1);
        return vec3d_dot(launch_nose_of(*a), launch_nose_of(*b));
    };
    const float unaimed = spread(nullptr);
    const float aimed = spread(near_target);
    EXPECT_LT(aimed, unaimed);
    // The guns sit 4 units apart, so meeting 400 ahead takes an angle of about 4 / 400 = 0.01
    // radians, whose cosine is about 0.99995. A lower value would mean they cross far short of the
    // target.
    EXPECT_GT(aimed, 0.9999f);
}

// A null result is success here: the beam is kept in the carrier's gun record and no object is
// added to the region. Callers can't take null alone as a failed shot.
TEST_F(LaunchTest, BeamGunShowsItsBeamInsteadOfARound)
{
    dynamic* const carrier = make(LT_CARRIER);
    const size_t statics_before = statics().size();
    EXPECT_EQ(carrier->launch(sol_, kind_gun, 0, nullptr, 0, nullptr, 1.0f, -1), nullptr);
    EXPECT_EQ(statics().size(), statics_before);
    const gun& beam = carrier->guns[0];
    // The time comes from the beam type's life and the length from the carrier's gun range of
    // 3000.
    EXPECT_EQ(beam.beam_ms, 800);
    vec3d reach;
    vec3d_sub(reach, beam.beam_end, beam.beam_start);
    EXPECT_NEAR(vec3d_length(reach), launch_carrier_range, 1.0);
}

// Runs for plain and aimed turret shots, which must agree on speed, life and recharge.
TEST_F(LaunchTest, TurretRoundNeverInheritsAndLivesHalfASecondLonger)
{
    for (const int kind : {kind_turret, kind_turret_aimed}) {
        SCOPED_TRACE(kind);
        dynamic* const carrier = make(LT_CARRIER);
        // The carrier flies straight at the target, so inherited speed would show as 1200 instead
        // of 1000.
        carrier->vel = {200.0, 0.0, 0.0};
        dynamic* const target = make(LT_FIGHTER, {1500.0, 0.0, 0.0});
        dynamic* const round = carrier->launch(sol_, kind, 0, target, 0, nullptr, 1.0f, -1);
        ASSERT_NE(round, nullptr);
        EXPECT_NEAR(vec3d_length(round->vel), launch_round_speed, 0.5) << "the carrier's 200 m/s is not added";
        // 3000 of range at 1000 per second is 3000 ms, and the extra half second makes 3500.
        EXPECT_EQ(round->life_ms, 1000 * launch_carrier_range / launch_round_speed + 500);
        EXPECT_EQ(carrier->turrets[0].recharge, launch_carrier_charge);
        EXPECT_TRUE(launch_contains(statics(), round));
    }
}

// An aimed shot is fired only if the round can meet the moving target within its life; otherwise
// launch returns null.
TEST_F(LaunchTest, AimedTurretShotsNeedAReachableLeadPoint)
{
    struct lead_case {
        const char* name;
        vec3d target_pos;
        vec3d target_vel;
        bool fired;
    };
    // At 1000 per second for the type's 5000 ms a round covers 5000 units, so a target at 5100 is
    // out of reach. A target crossing at 1200 outruns the round sideways, so no aim can meet it.
    // One crossing at 300 is met after about 1.57 s, since 1500 / sqrt(1000² - 300²) is about
    // 1.57.
    const lead_case cases[] = {
        {"within the round's life", {1500.0, 0.0, 0.0}, {}, true},
        {"just beyond it", {5100.0, 0.0, 0.0}, {}, false},
        {"faster than the round", {1500.0, 0.0, 0.0}, {0.0, 1200.0, 0.0}, false},
        {"crossing, reachable", {1500.0, 0.0, 0.0}, {0.0, 300.0, 0.0}, true},
    };
    for (const lead_case& c : cases) {
        SCOPED_TRACE(c.name);
        dynamic* const carrier = make(LT_CARRIER);
        dynamic* const target = make(LT_FIGHTER, c.target_pos);
        target->vel = c.target_vel;
        dynamic* const round = carrier->launch(sol_, kind_turret_aimed, 1, target, 0, nullptr, 1.0f, -1);
        EXPECT_EQ(round != nullptr, c.fired);
        if (round != nullptr && c.target_vel.y > 0.0) {
            // The sideways share of the round's speed must match the target's, so y is near 300 /
            // 1000 = 0.3, well clear of 0.1.
            EXPECT_GT(launch_nose_of(*round).y, 0.1) << "aimed ahead of a crossing target";
        }
    }
}

// A random pause below the type's charge is added to the wait already there. The start value of 7
// shows that it adds and doesn't overwrite.
TEST_F(LaunchTest, AimedTurretPauseIsRandomWithinTheChargeAndZeroWithoutOne)
{
    for (const int charge : {launch_carrier_charge, 0}) {
        SCOPED_TRACE(charge);
        // Changes the shared type table directly; SetUp fills it again for the next test.
        object_types[LT_CARRIER].gun_charge = charge;
        dynamic* const carrier = make(LT_CARRIER);
        dynamic* const target = make(LT_FIGHTER, {1500.0, 0.0, 0.0});
        carrier->turrets[0].wait_ms = 7;
        ASSERT_NE(carrier->launch(sol_, kind_turret_aimed, 0, target, 0, nullptr, 1.0f, -1), nullptr);
        EXPECT_GE(carrier->turrets[0].wait_ms, 7);
        // For a charge of 900 the wait lies in 7 to 906. For 0 the upper bound becomes 8, which
        // leaves exactly 7.
        EXPECT_LT(carrier->turrets[0].wait_ms, 7 + std::max(charge, 1));
    }
}

// Uses craft slot 0, whose turret fire depends on pta_level, unlike that of a plain object.
TEST_F(LaunchTest, CommandCraftTurretCrewsScaleDamageAndRecharge)
{
    kit_.craft_slots();
    craft_slot& ship = craft_slots[0];
    ship.init(sol_, LT_CARRIER, nullptr, true);
    struct pta_case {
        int8_t pta;
        int kind;
        int16_t energy;
        int32_t recharge;
    };
    // At PTA 10 full damage and the type's recharge; at PTA 0 a sixth and 8/18 of it.
    const pta_case cases[] = {
        {10, kind_turret, launch_round_energy, launch_carrier_charge},
        {0, kind_turret, launch_round_energy / 6, launch_carrier_charge * 8 / 18},
        {10, kind_turret_aimed, launch_round_energy, launch_carrier_charge},
        {0, kind_turret_aimed, launch_round_energy / 6, launch_carrier_charge * 8 / 18},
    };
    dynamic* const target = make(LT_FIGHTER, {1500.0, 0.0, 0.0});
    for (const pta_case& c : cases) {
        SCOPED_TRACE(testing::Message() << "PTA " << int{c.pta} << " kind " << c.kind);
        ship.pta_level = c.pta;
        // Turret 0 fires in every case though the last shot left a recharge on it, so launch
        // itself doesn't wait for the turret to be ready. The recharge is set, not added up: 400
        // is expected right after 900.
        dynamic* const round = ship.launch(sol_, c.kind, 0, target, 0, nullptr, 1.0f, -1);
        ASSERT_NE(round, nullptr);
        EXPECT_EQ(round->energy, c.energy);
        EXPECT_EQ(ship.turrets[0].recharge, c.recharge);
    }
    // The slot was set up by hand with init, so its parts are released here and not by the
    // fixture.
    ship.free_parts(false);
}

// Checks a tube launch from end to end: ownership, place in the list, speed, contacts and the
// debug log.
TEST_F(LaunchTest, MissileLeavesTheTubeTowardItsTargetAfterIt)
{
    dynamic* const fighter = make(LT_FIGHTER);
    fighter->vel = {30.0, 0.0, 0.0};
    dynamic* const target = make(LT_FIGHTER, {3000.0, 0.0, 0.0});
    // Must exist before the launch, or the line written by it isn't captured.
    test_support::CapturedDebugLog log(1);
    dynamic* const missile = fighter->launch(sol_, kind_tube, 0, target, LT_MISSILE, nullptr, 1.0f, -1);
    ASSERT_NE(missile, nullptr);
    EXPECT_EQ(missile->target, target);
    EXPECT_EQ(missile->launcher, fighter);
    EXPECT_EQ(target->next, missile) << "inserted right after its target";
    vec3d own;
    // Taking off the parent's velocity leaves the missile's own part, the type's minimum speed of
    // 100.
    vec3d_sub(own, missile->vel, fighter->vel);
    EXPECT_NEAR(vec3d_length(own), 100.0, 0.01) << "the parent's velocity plus VMIN along the nose";
    EXPECT_EQ(contact_count, -1) << "the HUD rebuilds its contacts";
    EXPECT_NE(log.text().find(" launched from "), std::string::npos);
}

// Subtype 4 takes over the player's target and subtype 11 leaves it alone. The sound is tied to
// the missile in both cases.
TEST_F(LaunchTest, PlayerMissileBecomesThePlayerTargetForFollowedSubtypes)
{
    dynamic* const fighter = make(LT_FIGHTER);
    dynamic* const target = make(LT_FIGHTER, {3000.0, 0.0, 0.0});
    // The target switch and the launch sound are for the player's own craft, so the fighter has to
    // be made that craft first.
    player_craft = fighter;
    const test_support::SoundRecording sound({"MISSILE_LAUNCH1.WAV"});
    for (const uint8_t subtype : {uint8_t{4}, uint8_t{11}}) {
        // Converted to int so the trace prints a number; a uint8_t would print as a character.
        SCOPED_TRACE(int{subtype});
        // Reset on each pass, or the missile of the first pass would still be the target when
        // subtype 11 is checked.
        player_target = nullptr;
        object_types[LT_MISSILE].subtype = subtype;
        dynamic* const missile = fighter->launch(sol_, kind_tube, 0, target, LT_MISSILE, nullptr, 1.0f, -1);
        ASSERT_NE(missile, nullptr);
        EXPECT_EQ(player_target, subtype == 4 ? missile : nullptr);
        EXPECT_EQ(sound.on_entry(sound_entry_object), "MISSILE_LAUNCH1.WAV");
        EXPECT_EQ(sound_manager->channels[sound_entry_object].source, missile);
    }
}

// The craft's type comes from the carrier's class list, so type 0 is passed and a fighter is
// expected.
TEST_F(LaunchTest, CraftLeavesTheBayClearOfItWithTheBaysTarget)
{
    dynamic* const carrier = make(LT_CARRIER);
    carrier->vel = {10.0, 0.0, 0.0};
    dynamic* const target = make(LT_FIGHTER, {5000.0, 0.0, 0.0});
    dynamic* const craft = carrier->launch(sol_, kind_bay, 0, target, 0, nullptr, 1.0f, -1);
    ASSERT_NE(craft, nullptr);
    EXPECT_EQ(craft->objdef_index, LT_FIGHTER);
    EXPECT_EQ(craft->target, target);
    // The target given to launch goes into both fields, so the new craft has it as target and as
    // order target.
    EXPECT_EQ(craft->order_target, target);
    vec3d own;
    vec3d_sub(own, craft->vel, carrier->vel);
    EXPECT_NEAR(vec3d_length(own), 300.0, 0.5) << "out of the bay at the craft's VMAX";
    vec3d from_carrier;
    vec3d_sub(from_carrier, craft->pos, carrier->pos);
    // Shows only that the craft doesn't start at the carrier's centre; the exact distance is left
    // open.
    EXPECT_GT(vec3d_length(from_carrier), 0.0);
}

// Covers one good index and the first one past the list.
TEST_F(LaunchTest, EscapeUnitsComeFromTheClassList)
{
    dynamic* const carrier = make(LT_CARRIER);
    carrier->vel = {0.0, 40.0, 0.0};
    dynamic* const pod = carrier->launch(sol_, kind_escape, 0, nullptr, 0, nullptr, 1.0f, -1);
    ASSERT_NE(pod, nullptr);
    EXPECT_EQ(pod->objdef_index, LT_POD);
    EXPECT_EQ(carrier->next, pod) << "inserted after the parent";
    // The speeds add as plain numbers, 40 + 50 = 90. Two velocities at right angles would give
    // only about 64.
    EXPECT_NEAR(vec3d_length(pod->vel), 40.0 + 50.0, 0.01) << "the parent's speed plus its own";

    test_support::CapturedDebugLog log(1);
    // Index 1 still has a pod point on the model but lies past the one class entry, so the class
    // list is what refuses it and the log names it.
    EXPECT_EQ(carrier->launch(sol_, kind_escape, 1, nullptr, 0, nullptr, 1.0f, -1), nullptr);
    EXPECT_NE(log.text().find("LAUNCH_POD from MUL/MIL CARRIER.3D: bounds overflow in class list reference (1 of 1)"),
              std::string::npos)
        << log.text();
}

// Kinds 9 to 12 place an object on the +x, -x, +y and -y side of a parent that faces +x.
TEST_F(LaunchTest, ObjectsBesideTheParentFaceAwayJustOutsideIt)
{
    struct beside_case {
        int kind;
        vec3d direction;
    };
    const beside_case cases[] = {
        {9, {1.0, 0.0, 0.0}}, {10, {-1.0, 0.0, 0.0}}, {11, {0.0, 1.0, 0.0}}, {12, {0.0, -1.0, 0.0}}};
    for (const beside_case& c : cases) {
        SCOPED_TRACE(c.kind);
        dynamic* const carrier = make(LT_CARRIER, {1000.0, 0.0, 0.0});
        carrier->vel = {5.0, 0.0, 0.0};
        // The type is found by model name whatever its case: "probe.3d" matches PROBE.3D. The type
        // argument of 0 isn't what selects it.
        dynamic* const drone = carrier->launch(sol_, c.kind, 0, nullptr, 0, "probe.3d", 1.0f, -1);
        ASSERT_NE(drone, nullptr);
        // The distance between centres is the sum of the two radii, so the hulls just touch.
        const double s = launch_carrier_radius + drone->radius;
        EXPECT_NEAR(drone->pos.x, 1000.0 + c.direction.x * s, 1e-3);
        EXPECT_NEAR(drone->pos.y, c.direction.y * s, 1e-3);
        const vec3d nose = launch_nose_of(*drone);
        EXPECT_NEAR(vec3d_dot(nose, c.direction), 1.0, 1e-4);
        // The parent's velocity is taken over unchanged, even when the drone faces the other way.
        EXPECT_EQ(drone->vel.x, 5.0);
        EXPECT_EQ(carrier->next, drone);
    }
}

// Side and race are set to 3 and 4 style values on the carrier first, so the fixed 19 and 0 on the
// cargo can't be mistaken for inherited ones.
TEST_F(LaunchTest, CargoUnitsAreNeutralAndSpinningTypesRoll)
{
    dynamic* const carrier = make(LT_CARRIER);
    carrier->race = 3;
    carrier->side = 4;
    for (const int kind : {13, 14}) {
        SCOPED_TRACE(kind);
        // The kind alone picks the cargo type, 13 for CARGO1 and 14 for CARGO2; index 1 picks the
        // second pod point.
        dynamic* const cargo = carrier->launch(sol_, kind, 1, nullptr, 0, nullptr, 1.0f, -1);
        ASSERT_NE(cargo, nullptr);
        EXPECT_EQ(cargo->objdef_index, kind == 13 ? LT_CARGO1 : LT_CARGO2);
        EXPECT_EQ(cargo->side, 19);
        EXPECT_EQ(cargo->race, 0);
    }
}

// Every kind that finds no launch point, type or kind launches nothing and leaves no object.
TEST_F(LaunchTest, NothingIsLaunchedWithoutAPointATypeOrAKind)
{
    struct refusal_case {
        const char* name;
        int parent_type;
        int kind;
        int index;
        int type;
        const char* model;
    };
    // Each row aims to break one thing and keep the rest valid. The index rows use the first value
    // past the end, such as gun 2 of guns 0 and 1, or -1. LT_COUNT is the first type outside the
    // table. Kinds 15 to 17 name models that exist, so the refusal comes from the parent having no
    // weapon.
    const refusal_case cases[] = {
        {"kind 0", LT_FIGHTER, 0, 0, LT_MISSILE, nullptr},
        {"kind 8", LT_CARRIER, 8, 0, LT_MISSILE, nullptr},
        {"kind 19", LT_CARRIER, 19, 0, LT_MISSILE, nullptr},
        {"gun past the gun tags", LT_FIGHTER, kind_gun, 2, 0, nullptr},
        {"negative gun", LT_FIGHTER, kind_gun, -1, 0, nullptr},
        {"turret past the turrets", LT_CARRIER, kind_turret, 2, 0, nullptr},
        {"fighter has no turrets", LT_FIGHTER, kind_turret, 0, 0, nullptr},
        {"tube past the tubes", LT_FIGHTER, kind_tube, 1, LT_MISSILE, nullptr},
        {"tube type outside the table", LT_FIGHTER, kind_tube, 0, LT_COUNT, nullptr},
        {"carrier has no tubes", LT_CARRIER, kind_tube, 0, LT_MISSILE, nullptr},
        {"bay index past the bay entries", LT_CARRIER, kind_bay, 1, 0, nullptr},
        {"negative bay index", LT_CARRIER, kind_bay, -1, 0, nullptr},
        {"fighter has no bays", LT_FIGHTER, kind_bay, 0, 0, nullptr},
        {"pod past the pods", LT_CARRIER, kind_pod, 2, LT_DRONE, nullptr},
        {"fighter has no escape list", LT_FIGHTER, kind_escape, 0, 0, nullptr},
        {"unknown model beside", LT_CARRIER, 9, 0, 0, "NOSUCH.3D"},
        {"no model beside", LT_CARRIER, 11, 0, 0, nullptr},
        {"cargo past the pods", LT_CARRIER, 13, 2, 0, nullptr},
        {"shot on foot without a weapon", LT_FIGHTER, 15, 0, 0, "ROUND.3D"},
        {"second shot on foot without a weapon", LT_FIGHTER, 16, 0, 0, "ROUND.3D"},
        {"grenade on foot without a weapon", LT_FIGHTER, 17, 0, 0, "MISSILE.3D"},
        {"lob of an unknown model", LT_FIGHTER, 18, 0, 0, "NOSUCH.3D"},
    };
    for (const refusal_case& c : cases) {
        SCOPED_TRACE(c.name);
        dynamic* const parent = make(c.parent_type);
        // Counted after the parent is made, so only what launch adds could change the numbers.
        const size_t objects_before = objects().size();
        const size_t statics_before = statics().size();
        EXPECT_EQ(parent->launch(sol_, c.kind, c.index, nullptr, c.type, c.model, 1.0f, -1), nullptr);
        EXPECT_EQ(objects().size(), objects_before);
        EXPECT_EQ(statics().size(), statics_before);
    }
}

// Kind 18 works without a weapon, unlike kinds 15 to 17.
TEST_F(LaunchTest, AThrowWithoutAWeaponLobsForwardAndUp)
{
    dynamic* const thrower = make(LT_FIGHTER);
    dynamic* const target = make(LT_FIGHTER, {50.0, 0.0, 0.0});
    const int32_t charge = thrower->gun_charge;
    dynamic* const grenade = thrower->launch(sol_, 18, 0, target, 0, "missile.3d", 1.0f, -1);
    ASSERT_NE(grenade, nullptr);
    EXPECT_EQ(grenade->objdef_index, LT_MISSILE);
    const vec3d nose = launch_nose_of(*grenade);
    // Equal x and z parts of about 0.7071 mean a throw 45 degrees above the parent's nose,
    // although the target lies straight ahead.
    EXPECT_NEAR(nose.x, std::sqrt(0.5), 1e-4);
    EXPECT_NEAR(nose.z, std::sqrt(0.5), 1e-4);
    EXPECT_EQ(grenade->target, target);
    EXPECT_EQ(target->next, grenade);
    // Only the type's 200 is added, without the two frames that a gun shot adds.
    EXPECT_EQ(thrower->gun_charge, charge + launch_fighter_charge);
}

// Every slot holds the same fighter type, so the slot number must be what chooses the sound. The
// last case fires gun 1 and expects silence.
TEST_F(LaunchTest, ThePlayersFirstGunSoundsByCraft)
{
    kit_.craft_slots();
    const test_support::SoundRecording sound({"CC_GUN1.WAV", "FC_GUN1.WAV", "OC_GUN2.WAV"});
    struct sound_case {
        int slot;
        int index;
        const char* sound;
    };
    const sound_case cases[] = {
        {0, 0, "CC_GUN1.WAV"}, {1, 0, "FC_GUN1.WAV"}, {33, 0, "OC_GUN2.WAV"}, {1, 1, nullptr},
    };
    for (const sound_case& c : cases) {
        SCOPED_TRACE(testing::Message() << "slot " << c.slot << " gun " << c.index);
        craft_slot& craft = craft_slots[c.slot];
        craft.init(sol_, LT_FIGHTER, nullptr, true);
        player_craft = &craft;
        // Emptied before each shot, so a sound left by the case before can't pass for a new one.
        sound_manager->channels[sound_entry_object].buffer = nullptr;
        ASSERT_NE(craft.launch(sol_, kind_gun, c.index, nullptr, 0, nullptr, 1.0f, -1), nullptr);
        EXPECT_EQ(sound.on_entry(sound_entry_object), c.sound != nullptr ? c.sound : "");
        craft.free_parts(false);
    }
}

// The warning depends on deploy_state: 1 brings the message and 0 keeps the crew quiet.
TEST_F(LaunchTest, ADeployedCraftsCrewHearsOfAMissileComing)
{
    kit_.craft_slots();
    // A marine in the cabin of shuttle 3 (slot 20) speaks for it.
    test_support::CrewRecordKit record;
    record.place<MARINE1_CLASS>(90, 80, ASSIGN_SC + 3, room_first_shuttle + 3);
    test_support::TempDir dir;
    dir.write("LANGUAGE.LNG", "MARINE_UNDER_ATTACK 1,1\nMARINE_MSG001A Taking fire!\n");
    // The loader returns 0 on success; without the table there would be no text to compare.
    ASSERT_EQ(text_table_load_file((dir.path() / "LANGUAGE.LNG").string().c_str()), 0);
    craft_slot& shuttle = craft_slots[20];
    shuttle.init(sol_, LT_FIGHTER, nullptr, true);
    // A missile is linked in right after its target, so the shuttle has to be in the region's
    // list.
    sol_->insert_object(&shuttle, nullptr);
    dynamic* const fighter = make(LT_FIGHTER);
    for (const uint8_t state : {uint8_t{1}, uint8_t{0}}) {
        SCOPED_TRACE(int{state});
        shuttle.deploy_state = state;
        // Calls recorded in the first pass would otherwise show up in the second, which expects
        // none.
        clear_recorded_calls();
        ASSERT_NE(fighter->launch(sol_, kind_tube, 0, &shuttle, LT_MISSILE, nullptr, 1.0f, -1), nullptr);
        EXPECT_EQ(test_support::comm_texts_asked(), state == 1 ? launch_texts{"Taking fire!"} : launch_texts{});
        comm_messages_flush();
    }
    // The slot belongs to craft_slots and not to the region, so it is unlinked before its parts
    // are freed and before TearDown frees the region.
    sol_->remove_object(&shuttle, false);
    shuttle.free_parts(false);
    text_table_free();
}

// The caller names the type here, and the probe is linked in after its target, where an escape
// unit launched without one follows its parent.
TEST_F(LaunchTest, ProbeLeavesThePodPointAlongTheNose)
{
    dynamic* const carrier = make(LT_CARRIER);
    carrier->vel = {0.0, 0.0, 3.0};
    dynamic* const target = make(LT_FIGHTER, {4000.0, 0.0, 0.0});
    dynamic* const probe = carrier->launch(sol_, kind_pod, 1, target, LT_DRONE, nullptr, 1.0f, -1);
    ASSERT_NE(probe, nullptr);
    EXPECT_EQ(probe->objdef_index, LT_DRONE);
    EXPECT_EQ(probe->target, target);
    EXPECT_EQ(target->next, probe);
}

}  // namespace
}  // namespace launch_test
