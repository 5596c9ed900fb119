/*
 * Checks how a hit on an object is spent and what follows from it. An amount goes to the shield
 * first; the rest is split at random between the hull and the damage levels, or is booked in the
 * player record for the player's vehicles, crew and teams. The lowest integrity reached then
 * decides on breaking off, disabling and abandoning. The fixtures build bare objects of a few
 * made-up types and set a script probe on each that tells whether its destruction was announced.
 * The player's craft, the game clock and the race table are globals that outlive a test, so they
 * are put back after use.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "ai/item_manager.h"
#include "core/asset_manager.h"
#include "core/command_switches.h"
#include "core/frame_clock.h"
#include "core/object_types.h"
#include "core/random.h"
#include "core/recorded_calls.h"
#include "draw/camera_view.h"
#include "objects/craft_control.h"
#include "objects/craft_slots.h"
#include "objects/craft_systems.h"
#include "objects/dynamic.h"
#include "objects/object_identification.h"
#include "objects/object_names.h"
#include "objects/status_text.h"
#include "ship/craft_records.h"
#include "ship/crew_classes.h"
#include "ship/gamer.h"
#include "ship/person.h"
#include "ship/ship_systems.h"
#include "ship/team_record.h"
#include "sound/voice_queue.h"
#include "support/crew_record_kit.h"
#include "support/fake_sound.h"
#include "support/object_kit.h"
#include "support/script_probe.h"
#include "world/alliance.h"
#include "world/group_members.h"
#include "world/relations.h"

namespace {

using test_support::object_type;

// Type indices of the fixture.
enum : int16_t {
    DAMAGE_FIGHTER,   // levels b, a and c; level c decides
    DAMAGE_CARGO,     // no levels: the hull decides
    DAMAGE_MINE,      // levels b and c
    DAMAGE_PERSON,
    DAMAGE_STATION,
    DAMAGE_PROBE,
    DAMAGE_SHUTTLE,
    DAMAGE_ASTEROID,
    DAMAGE_MISSILE,   // a munition without levels
    DAMAGE_LONG_NAME, // a transport with a name longer than the status text
};

// Type flag shared by the fixture's mine and missile. The two still behave differently below: the
// mine can be disabled, the missile cannot.
constexpr int32_t damage_test_munition = 0x4000;

// objdef.flags: carrier-launched craft, which break off to their launcher.
constexpr int32_t damage_test_carrier_craft = 0x20;
// An order parameter that only a break-off clears.
constexpr int16_t damage_test_order_param = 5;

// The name serves twice: "Raider" gives the type "Raider.3D" and the display name "Raider", which
// is the one attack reports show.
object_type_source damage_test_type(const char* name, int16_t code, int32_t flags = 0)
{
    object_type_source type = object_type(std::string(name) + ".3D", code, flags);
    type.display_name = name;
    return type;
}

// 600 letters are more than a label holds, so a report has to cut the name.
object_type_source long_named_type()
{
    object_type_source type = object_type("LONG.3D", OBJTYPE_TRANSPORT);
    type.display_name = std::string(600, 'N');
    return type;
}

// Fixture for objects outside the player's craft slots. make gives each object full levels and a
// known hull, so a test sets only what it is about and measures losses from 100 per level and from
// the given hull.
class DamageTest : public testing::Test {
protected:
    void SetUp() override
    {
        // The order must match the DAMAGE_ indices above, because make uses such an index directly
        // to look up object_types. A type added in the middle of one list only would shift every
        // later one.
        kit_.types({damage_test_type("Raider", OBJTYPE_FIGHTER, damage_test_carrier_craft),
                    damage_test_type("Pod", OBJTYPE_CARGO),
                    damage_test_type("Mine", OBJTYPE_MINE, damage_test_munition),
                    damage_test_type("Trooper", OBJTYPE_PERSON, damage_test_carrier_craft),
                    damage_test_type("Outpost", OBJTYPE_STATION),
                    damage_test_type("Probe", OBJTYPE_PROBE), damage_test_type("Shuttle", OBJTYPE_SHUTTLE),
                    damage_test_type("Rock", OBJTYPE_ASTEROID),
                    damage_test_type("Missile", OBJTYPE_WEAPON, damage_test_munition), long_named_type()});
        kit_.regions({"Sol", "Vega"});
        kit_.craft_slots();
        clear_recorded_calls();
        // The split between hull and levels is drawn at random; a fixed seed makes each test
        // repeatable whatever ran before it.
        game_srand(7);
        status_text[0] = '\0';
    }

    void TearDown() override
    {
        // Parts are freed in a pass of their own, before the vector destroys the first object.
        // Launcher, target and attacker pointers between the objects therefore still point at
        // existing objects during the pass.
        for (const std::unique_ptr<dynamic>& object : objects_)
            object->free_parts(false);
        // Tests point this global at objects that die with the fixture, so it must not keep the
        // address.
        player_craft = nullptr;
        invulnerable = 0;
        screen_flash_ms = 0;
    }

    // A live object of the type in play in Sol, whole, without a shield unless given.
    dynamic& make(int16_t type, int hull = 150, int shield = 0)
    {
        objects_.push_back(std::make_unique<dynamic>());
        dynamic& object = *objects_.back();
        object.flags = DYN_FLAG_LIVE;
        object.status = STATUS_ACTIVE;
        object.objdef_index = type;
        object.objdef = &object_types[type];
        object.motion_def = object.objdef;
        object.region = kit_.region_named("Sol");
        // -1 in both fields means neither a craft slot nor a crew record, so damage lands in the
        // object's own hull and levels.
        object.slot = -1;
        object.crew_index = -1;
        object.level_a = object.level_b = object.level_c = object.health = 100;
        object.integrity = object.integrity_low = 100;
        object.hull = object.hull_max = hull;
        object.shield = object.shield_max = shield;
        // destroyed() depends on this probe. A test that watches the object again counts probe
        // indices in its own list, as the expectations on index 0 and 1 below show.
        probe_.watch(object, {test_support::probe_destroyed()});
        return object;
    }

    // An attacker the object treats as hostile.
    dynamic& hostile_to(dynamic& object, int16_t type = DAMAGE_FIGHTER)
    {
        dynamic& attacker = make(type);
        // Both are known, so the attack report names them.
        object.ident = ident_complete;
        attacker.ident = ident_complete;
        // The link is between these two objects. Without it the attacker would be judged by race
        // alone, and both objects are of the same race.
        alliance_link(&object, &attacker, true);
        return attacker;
    }

    // An object without a model keeps its status when it explodes; its script hears of it.
    bool destroyed(const dynamic& object) const
    {
        // Reads the probe that make or slot set, so it is of no use in a test that has replaced it
        // with a probe for another event. An object already marked destroyed before the hit also
        // counts.
        return probe_.runs(object) != test_support::probe_runs::none || object.status == STATUS_DESTROYED;
    }

    static int level_sum(const dynamic& object)
    {
        // Starts at 400 for an object from make, so 400 minus this sum is what the levels have
        // lost together.
        return object.level_a + object.level_b + object.level_c + object.health;
    }

    test_support::ObjectKit kit_;
    test_support::ScriptProbe probe_;
    std::vector<std::unique_ptr<dynamic>> objects_;
};

// Follows an amount through the shield. With 40 on a shield of 30 the shield ends at 0 and 10 pass
// on; how those 10 are split is random, so only the sum of hull loss and level loss is compared.
TEST_F(DamageTest, TheShieldTakesTheHitFirstUnlessBypassed)
{
    struct Case {
        const char* what;
        int amount;
        bool bypass;
        int shield_after;
        int passed;  // what reaches the hull and the levels together
    };
    const Case cases[] = {
        {"10 on shield 30", 10, false, 20, 0},
        {"10 on shield 30, bypassed", 10, true, 30, 10},
        // The shield takes the whole hit: nothing is left to divide, and nothing is drawn.
        {"30 on shield 30", 30, false, 0, 0},
        {"40 on shield 30", 40, false, 0, 10},
        // A negative amount (from a bad data value) neither charges the shield nor mends.
        {"-10 on shield 30", -10, false, 30, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        dynamic& object = make(DAMAGE_FIGHTER, 150, 30);
        // The generator's state stands in for a count of draws. A hit that the shield absorbs must
        // leave it untouched, which shows that the split is skipped and not just run on zero.
        const uint32_t draws_before = game_rand_state;
        object.take_damage(c.amount, nullptr, "explosion", c.bypass, false);
        EXPECT_EQ(object.shield, c.shield_after);
        EXPECT_EQ(150 - object.hull + 400 - level_sum(object), c.passed);
        if (c.passed == 0) {
            EXPECT_EQ(game_rand_state, draws_before);
        }
        EXPECT_FALSE(destroyed(object));
    }
}

TEST_F(DamageTest, ASoundHullTakesMostOfWhatPassesAndAWornOneLetsMoreThrough)
{
    // The bounds follow from the formula below. Hull 150: the divisor is 200, so the levels get 0
    // to 59 and the hull 1 to 60. Hull 400: the share is halved to 0 to 29, which leaves the hull
    // 31 to 60. Hull 20: it can lose no more than 20.
    struct Case {
        int hull;
        int hull_loss_min;
        int hull_loss_max;
    };
    // 60 units past the shield: the levels get (rand() mod 60) x 200 / max(hull, 200).
    for (const Case c : {Case{150, 1, 60}, Case{400, 31, 60}, Case{20, 1, 20}}) {
        // Twenty seeds sample the random split, so the bounds are tried on many draws and not on
        // one lucky one.
        for (unsigned seed = 1; seed <= 20; ++seed) {
            SCOPED_TRACE(testing::Message() << "hull " << c.hull << ", seed " << seed);
            game_srand(seed);
            dynamic& object = make(DAMAGE_FIGHTER, c.hull);
            object.take_damage(60, nullptr, "explosion", false, false);
            const int hull_loss = c.hull - object.hull;
            EXPECT_GE(hull_loss, c.hull_loss_min);
            EXPECT_LE(hull_loss, c.hull_loss_max);
            // Nothing is lost in the split, even when the hull runs out: a hull of 20 that loses
            // all 20 leaves 40 for the levels.
            EXPECT_EQ(400 - level_sum(object), 60 - hull_loss);
        }
    }
}

TEST_F(DamageTest, WithoutLevelsTheHullDecidesAndAMineEndsWithItsLevelC)
{
    dynamic& pod = make(DAMAGE_CARGO, 100);
    // The number of hits needed is left open; what counts is that destruction comes with the very
    // hit that empties the hull. The limit of 20 keeps the loop from running on if the pod never
    // ends.
    for (int hits = 0; hits < 20 && !destroyed(pod); ++hits) {
        pod.take_damage(25, nullptr, "explosion", false, false);
        EXPECT_EQ(destroyed(pod), pod.hull == 0) << "hull " << pod.hull;
    }
    EXPECT_TRUE(destroyed(pod));

    struct Case {
        const char* what;
        int hull;
        uint8_t level_c;
        bool destroyed;
    };
    const Case cases[] = {
        {"level c gone, hull whole", 1000, 0, true},
        {"hull gone, level c whole", 1, 100, false},
    };
    for (const Case& c : cases) {
        // The hit is one unit, and the random share of one unit is 0, so the hull takes it whole.
        // In the second row that brings the hull from 1 to 0, and the mine must live on because
        // its level c is still 100.
        dynamic& mine = make(DAMAGE_MINE, c.hull);
        mine.level_c = c.level_c;
        mine.take_damage(1, nullptr, "explosion", false, false);
        EXPECT_EQ(destroyed(mine), c.destroyed) << c.what;
    }
}

TEST_F(DamageTest, DestructionCreditsTheLauncherOfARoundAndSetsTheHullToZero)
{
    dynamic& target = make(DAMAGE_CARGO, 10);
    dynamic& shooter = make(DAMAGE_FIGHTER);
    dynamic& round = make(DAMAGE_MISSILE);
    // Replaces the live flag that make set: a round in flight is a light object, and its hits are
    // credited to its launcher.
    round.flags = DYN_FLAG_LIGHT;
    round.launcher = &shooter;
    test_support::CapturedDebugLog log(1);
    // The shooter needs its script id before the next line reads it for the probe, so these two
    // steps cannot be swapped.
    probe_.identify(shooter);
    probe_.watch(target, {test_support::probe_destroyed(shooter.script_id)});
    target.take_damage(500, &round, nullptr, true, false);
    EXPECT_EQ(probe_.runs(target), test_support::probe_runs::once) << "destroyed by the round's launcher";
    EXPECT_NE(log.text().find(" (Excessive Damage)\n"), std::string::npos) << log.text();
    // 500 units on a hull of 10 end at 0 and not at a negative value.
    EXPECT_EQ(target.hull, 0);
}

TEST_F(DamageTest, HitsOnOrByObjectsOutOfPlayCountForNothing)
{
    dynamic& target = make(DAMAGE_CARGO, 10);
    dynamic& spent = make(DAMAGE_FIGHTER);
    spent.status = STATUS_DESTROYED;
    probe_.identify(spent);
    // Two probes on one event: the first accepts any killer, the second only the spent craft. The
    // first running without the second shows that the target was destroyed and nobody was
    // credited.
    probe_.watch(target, {test_support::probe_destroyed(), test_support::probe_destroyed(spent.script_id)});
    target.take_damage(500, &spent, nullptr, true, false);
    EXPECT_EQ(probe_.runs(target, 0), test_support::probe_runs::once);
    EXPECT_EQ(probe_.runs(target, 1), test_support::probe_runs::none) << "no killer";

    dynamic& gone = make(DAMAGE_CARGO, 10);
    // Here the target itself is out of play. The amount would empty its hull many times over, yet
    // the hull must stay at 10.
    gone.status = STATUS_VANISHED;
    gone.take_damage(500, nullptr, "explosion", true, false);
    EXPECT_EQ(gone.hull, 10);
}

// The limit depends on where the launcher is. With it in the same region the change lies between
// 26 and 24 %; with it elsewhere or absent the craft breaks off earlier, at 34 % but not at 35 %.
TEST_F(DamageTest, ACraftOnAnOrderBreaksOffBelowItsThreshold)
{
    struct Case {
        const char* what;
        bool launcher_here;
        bool launcher_elsewhere;
        uint8_t order;
        int16_t low;
        bool breaks_off;
    };
    const Case cases[] = {
        {"launcher in the region, 26 %", true, false, ORDER_ESCORT, 26, false},
        {"launcher in the region, 24 %", true, false, ORDER_ESCORT, 24, true},
        {"launcher elsewhere, 34 %", false, true, ORDER_ESCORT, 34, true},
        {"launcher elsewhere, 35 %", false, true, ORDER_ESCORT, 35, false},
        {"no launcher, 34 %", false, false, ORDER_SAD, 34, true},
        {"no order", false, false, 0, 10, false},
    };
    for (const Case& c : cases) {
        clear_recorded_calls();
        dynamic& craft = make(DAMAGE_FIGHTER);
        if (c.launcher_here || c.launcher_elsewhere) {
            dynamic& carrier = make(DAMAGE_STATION);
            carrier.region = kit_.region_named(c.launcher_here ? "Sol" : "Vega");
            craft.launcher = &carrier;
        }
        craft.order = c.order;
        // Has to be set to something other than zero, since a cleared parameter is the only sign
        // of a break-off that the test looks for.
        craft.order_param = damage_test_order_param;
        craft.integrity_low = c.low;
        // A hit of 0 changes no hull or level but still runs the checks that follow a hit, so they
        // see exactly the integrity_low set above.
        craft.take_damage(0, nullptr, "explosion", false, false);
        // Breaking off clears the order parameters.
        EXPECT_EQ(craft.order_param == 0, c.breaks_off) << c.what;
    }
}

TEST_F(DamageTest, AHurtPersonWithAMedkitTreatsItselfInsteadOfBreakingOff)
{
    struct Case {
        const char* what;
        int32_t action;
        uint8_t medkit_half;
        int gestures;
        int break_offs;
    };
    // At 20 % a person on an order would break off. Treatment takes its place only for an idle
    // person with a medkit, and once it runs (action 14) neither a new gesture nor a break-off
    // follows. In the last row the other action blocks the medkit, so the break-off comes after
    // all.
    const Case cases[] = {
        {"idle with half a medkit", 0, 1, 1, 0},
        {"idle without a medkit", 0, 0, 0, 1},
        {"already using the medkit", 14, 1, 0, 0},
        {"busy with something else", 5, 1, 0, 1},
    };
    for (const Case& c : cases) {
        clear_recorded_calls();
        dynamic& person = make(DAMAGE_PERSON);
        person.order = ORDER_PATROL;
        person.integrity_low = 20;
        person.fp_action = c.action;
        person.medkit_half = c.medkit_half;
        person.order_param = damage_test_order_param;
        person.take_damage(0, nullptr, "explosion", false, false);
        // The medkit's first step (13) puts the weapon away.
        EXPECT_EQ(person.fp_action, c.gestures != 0 ? 13 : c.action) << c.what;
        EXPECT_EQ(person.order_param == 0 ? 1 : 0, c.break_offs) << c.what;
    }
}

TEST_F(DamageTest, TheFirstHostileHitIsReportedOnceNamingTheAttacker)
{
    dynamic& freighter = make(DAMAGE_CARGO, 1000);
    dynamic& raider = hostile_to(freighter);
    dynamic& round = make(DAMAGE_MISSILE);
    round.flags = DYN_FLAG_LIGHT;
    round.launcher = &raider;
    probe_.watch(freighter, {test_support::probe_under_attack()});
    probe_.list(freighter);
    // The first hit comes through a round, the second straight from the raider. Both are credited
    // to the raider, and the second must add no report, which is why the probe may run only once.
    freighter.take_damage(1, &round, nullptr, false, false);
    freighter.take_damage(1, &raider, nullptr, false, false);
    EXPECT_EQ(freighter.attack_reported, 1);
    EXPECT_EQ(probe_.runs(freighter), test_support::probe_runs::once);
    // The text names the raider and not the missile that struck, so the credit to the launcher
    // reaches the report too.
    EXPECT_STREQ(status_text, "MUL/MIL Pod DYNAMIC_UNDER_ATTACK BY MUL/MIL Raider");
}

TEST_F(DamageTest, AnAttackReportOfLongNamesCutsEachNameAtItsLabelsEnd)
{
    dynamic& transport = make(DAMAGE_LONG_NAME, 1000);
    dynamic& raider = hostile_to(transport, DAMAGE_LONG_NAME);
    transport.take_damage(1, &raider, nullptr, false, false);
    EXPECT_EQ(transport.attack_reported, 1);
    // A label keeps one place for the terminator and spends 8 on "MUL/MIL ", so label_buffer_size
    // - 9 letters of the name remain. Both names are cut alike and the words between them stay
    // whole.
    const std::string name = "MUL/MIL " + std::string(label_buffer_size - 1 - 8, 'N');
    EXPECT_EQ(std::string(status_text), name + " DYNAMIC_UNDER_ATTACK BY " + name);
}

TEST_F(DamageTest, NoAttackReportForProbesShuttlesFriendsOrCauses)
{
    struct Case {
        const char* what;
        int16_t type;
        bool hostile;
    };
    const Case cases[] = {
        {"a hostile probe", DAMAGE_PROBE, true},
        {"a hostile shuttle", DAMAGE_SHUTTLE, true},
        {"a friend", DAMAGE_FIGHTER, false},
    };
    // Race 0 counts itself as an ally, so only a relation marked hostile makes an enemy.
    const uint8_t saved_relation = race_relations[0][0];
    // Makes the friend in the last row a real ally. The table is a global, so the old value is
    // kept and written back after the loop; the loop uses only EXPECT checks, which do not leave
    // the test early.
    race_relations[0][0] = race_allied;
    for (const Case& c : cases) {
        clear_recorded_calls();
        dynamic& freighter = make(DAMAGE_CARGO, 1000);
        dynamic& attacker = c.hostile ? hostile_to(freighter, c.type) : make(c.type);
        probe_.watch(freighter, {test_support::probe_under_attack()});
        probe_.list(freighter);
        freighter.take_damage(1, &attacker, nullptr, false, false);
        EXPECT_EQ(freighter.attack_reported, 0) << c.what;
        EXPECT_EQ(probe_.runs(freighter), test_support::probe_runs::none) << c.what;
    }
    race_relations[0][0] = saved_relation;
    dynamic& freighter = make(DAMAGE_CARGO, 1000);
    freighter.take_damage(1, nullptr, "explosion", false, false);
    EXPECT_EQ(freighter.attack_reported, 0) << "no credited attacker";
}

// Disabling happens on the way down through 15 and not for being below it: from 20 to 15 it fires,
// from 15 to 10 the limit had already been reached and nothing more happens.
TEST_F(DamageTest, FallingToFifteenPercentDisablesOnce)
{
    struct Case {
        const char* what;
        int16_t type;
        int16_t low_before;
        uint8_t level;  // every level of the type, so the integrity after the hit
        bool disabled;
    };
    const Case cases[] = {
        {"from 20 to 15", DAMAGE_FIGHTER, 20, 15, true},
        {"from 15 to 10", DAMAGE_FIGHTER, 15, 10, false},
        {"a mine from 20 to 15", DAMAGE_MINE, 20, 15, true},
        {"a missile from 20 to 0", DAMAGE_MISSILE, 20, 15, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        clear_recorded_calls();
        dynamic& object = make(c.type, 1000);
        object.level_a = object.level_b = object.level_c = object.health = c.level;
        object.integrity_low = c.low_before;
        // Gives the object something to lose, because disabling must clear the target. Making
        // another object here is harmless to the reference, as the vector holds pointers and the
        // objects themselves do not move.
        object.target = &make(DAMAGE_FIGHTER);
        // The second probe waits for a level one below the old low, so 19 for a start at 20. It
        // must run exactly when integrity_low has changed, whether or not the object is disabled.
        probe_.watch(object, {test_support::probe_disabled(), test_support::probe_damage_level(c.low_before - 1)});
        probe_.list(object);
        // One unit goes to the big hull whole; the integrity follows the levels.
        object.take_damage(1, nullptr, "explosion", false, false);
        EXPECT_EQ(object.disabled, c.disabled ? 1 : 0);
        EXPECT_EQ(probe_.runs(object, 0), c.disabled ? test_support::probe_runs::once : test_support::probe_runs::none);
        EXPECT_EQ(probe_.runs(object, 1) == test_support::probe_runs::once, object.integrity_low != c.low_before);
        if (c.disabled) {
            EXPECT_EQ(object.target, nullptr);
            // 300000 ms is a countdown of five minutes.
            EXPECT_EQ(object.abandon_ms, 300000);
        }
    }
}

// Both limits include their value: a station is given up at 25 and not at 26, other craft at 15
// and not at 16. Pods, mines, probes, asteroids and munitions are not abandoned even at 5.
TEST_F(DamageTest, CrewsAbandonAStationAtAQuarterAndOthersAtFifteenPercent)
{
    struct Case {
        const char* what;
        int16_t type;
        int16_t low;
        bool abandoned;
    };
    const Case cases[] = {
        {"station at 25", DAMAGE_STATION, 25, true},
        {"station at 26", DAMAGE_STATION, 26, false},
        {"fighter at 15", DAMAGE_FIGHTER, 15, true},
        {"fighter at 16", DAMAGE_FIGHTER, 16, false},
        {"cargo pod", DAMAGE_CARGO, 5, false},
        {"mine", DAMAGE_MINE, 5, false},
        {"probe", DAMAGE_PROBE, 5, false},
        {"asteroid", DAMAGE_ASTEROID, 5, false},
        {"munition", DAMAGE_MISSILE, 5, false},
    };
    for (const Case& c : cases) {
        dynamic& object = make(c.type, 1000);
        // The levels stay at 100 and only the recorded low is set, so the decision must rest on
        // the lowest integrity reached and not on the present one.
        object.integrity_low = c.low;
        object.take_damage(0, nullptr, "explosion", false, false);
        EXPECT_EQ(object.abandon_ms, c.abandoned ? 300000 : 0) << c.what;
        EXPECT_EQ(object.derelict, c.abandoned ? 1 : 0) << c.what;
    }
}

TEST_F(DamageTest, CaptureScriptsGroupsAndPersonsChangeAbandoning)
{
    struct Case {
        const char* what;
        int32_t capture_timer;
        uint8_t derelict;
        int16_t script_id;
        bool person;
        int32_t abandon_ms;
        uint8_t derelict_after;
    };
    // Countdown and derelict mark are set independently. A running capture stops both, and a mark
    // of 2 is left as it is and also stops the countdown. A script id drops only the countdown,
    // while a person gets the countdown without the mark.
    const Case cases[] = {
        {"being captured", 1000, 0, 0, false, 0, 0},
        {"kept by the script flag", 0, 2, 0, false, 0, 2},
        {"scripted: no countdown, still derelict", 0, 0, 12, false, 0, 1},
        {"a person: countdown, not derelict", 0, 0, 0, true, 300000, 0},
    };
    for (const Case& c : cases) {
        dynamic& object = make(c.person ? DAMAGE_PERSON : DAMAGE_FIGHTER, 1000);
        object.integrity_low = 10;
        object.capture_timer = c.capture_timer;
        object.derelict = c.derelict;
        object.script_id = c.script_id;
        object.take_damage(0, nullptr, "explosion", false, false);
        EXPECT_EQ(object.abandon_ms, c.abandon_ms) << c.what;
        EXPECT_EQ(object.derelict, c.derelict_after) << c.what;
    }
}

TEST_F(DamageTest, TheAbandonCountdownIsRenewedOnlyForDisabledDerelicts)
{
    struct Case {
        uint8_t disabled;
        uint8_t derelict;
        int16_t slot;
        int32_t after;
    };
    for (const Case c : {Case{1, 1, -1, 300000}, Case{0, 1, -1, 5}, Case{1, 0, -1, 5}, Case{1, 1, 20, 5}}) {
        dynamic& object = make(DAMAGE_FIGHTER);
        // An almost spent countdown, so a renewal to 300000 cannot be mistaken for the old value.
        object.abandon_ms = 5;
        object.disabled = c.disabled;
        object.derelict = c.derelict;
        object.slot = c.slot;
        object.renew_abandon_countdown();
        EXPECT_EQ(object.abandon_ms, c.after) << int{c.disabled} << int{c.derelict} << c.slot;
    }
}

// Pain takes two forms: another person gets 3000 ms of pain time, the player a damage pulse and no
// pain time. The hull of 1000 against a blow of 1 keeps death out of it.
TEST_F(DamageTest, AHitPersonFeelsPainUnlessItLiesDead)
{
    struct Case {
        const char* what;
        bool dead;
        bool player;
        int32_t pain_ms;
        int pulses;
    };
    const Case cases[] = {
        {"a trooper", false, false, 3000, 0},
        {"a trooper lying dead", true, false, 0, 0},
        {"the player", false, true, 0, 1},
    };
    for (const Case& c : cases) {
        clear_recorded_calls();
        dvItemMgr items;
        if (c.dead)
            items.die();
        dynamic& person = make(DAMAGE_PERSON, 1000);
        person.items = &items;
        player_craft = c.player ? &person : nullptr;
        person.take_damage(1, nullptr, "explosion", false, true);
        // The item manager is a local of this loop pass while the person lives until TearDown, so
        // the pointer is taken back before it would dangle.
        person.items = nullptr;
        EXPECT_EQ(person.pain_ms, c.pain_ms) << c.what;
        EXPECT_EQ(recorded_count("damage_pulse"), c.pulses) << c.what;
    }
}

TEST_F(DamageTest, ScenerySpendsHitPointsUnlessIndestructible)
{
    dynamic& rock = make(DAMAGE_ASTEROID);
    // Without the live flag the rock counts as scenery, and hit() then spends its hit points
    // instead of passing the amount to hull and levels.
    rock.flags = 0;
    rock.hit_points = 255;
    // Scenery does not explode: its destruction shows in the member record it stands for.
    object_group_member member;
    rock.group_member = &member;
    rock.hit(-100, nullptr, "collision", false, false);
    EXPECT_EQ(rock.hit_points, 255) << "a negative amount adds none";
    rock.hit(200, nullptr, "collision", false, false);
    EXPECT_EQ(rock.hit_points, 55);
    EXPECT_EQ(member.flags, 0u);
    // One more than the 55 left: the points stop at 0, and only now does the member record change.
    rock.hit(56, nullptr, "collision", false, false);
    EXPECT_EQ(rock.hit_points, 0);
    EXPECT_EQ(member.flags, 0x04u);
    // The member is a local and the rock outlives it, so the link is cut before the test returns.
    rock.group_member = nullptr;
}

TEST(DamagePickTest, TheDamagedSystemIsOneTheClassHasAndNoneWhenItHasNone)
{
    AssetClass craft_class;
    // With all systems but 7 excluded, the result must be 7 whatever is drawn. Excluding 7 as well
    // leaves nothing to find, which has to give -1, while a null class excludes nothing and may
    // return anything from 0 to 15.
    for (int k = 0; k < 16; ++k) {
        if (k != 7)
            craft_class.excluded_systems.push_back(k);
    }
    game_srand(3);
    EXPECT_EQ(craft_pick_damaged_system(&craft_class, 16), 7);
    craft_class.excluded_systems.push_back(7);
    EXPECT_EQ(craft_pick_damaged_system(&craft_class, 16), -1) << "every system excluded: no endless draw";
    const int any = craft_pick_damaged_system(nullptr, 16);
    EXPECT_GE(any, 0);
    EXPECT_LT(any, 16);
}

// The player's vehicles take their damage in the player record.
class DamageSlotTest : public DamageTest {
protected:
    void SetUp() override
    {
        DamageTest::SetUp();
        // Damage to these craft is read from and written to the record, so its fighters, shuttles
        // and teams need valid starting values before any hit.
        for (int n = 0; n < craft_records_per_kind; ++n) {
            record_.record->fighters[n].init(n);
            record_.record->shuttles[n].init(n);
        }
        for (TEAM_CLASS& team : record_.record->teams)
            team.init();
    }

    // Builds the craft in the global slot array and not in objects_. The slot number selects the
    // record that takes the damage: 0 is the command craft, 3 uses fighters[2], 17 uses
    // shuttles[0], and 65 holds a crew person.
    dynamic& slot(int n, int16_t type, int hull, int shield)
    {
        dynamic& object = craft_slots[n];
        // The slots outlive a test and are used again by each table row, so everything left from
        // the craft before is wiped first.
        object = dynamic{};
        object.flags = DYN_FLAG_LIVE;
        object.status = STATUS_ACTIVE;
        object.objdef_index = type;
        object.objdef = &object_types[type];
        object.region = kit_.region_named("Sol");
        object.slot = static_cast<int16_t>(n);
        object.crew_index = -1;
        object.hull = object.hull_max = hull;
        object.shield = object.shield_max = shield;
        object.integrity = object.integrity_low = 100;
        probe_.watch(object, {test_support::probe_destroyed()});
        return object;
    }

    static int damaged_systems(const ship_system* systems, int count)
    {
        int damaged = 0;
        for (int i = 0; i < count; ++i)
            damaged += systems[i].health < 100 ? 1 : 0;
        return damaged;
    }

    test_support::CrewRecordKit record_;
};

TEST_F(DamageSlotTest, TheInvulnerableSwitchSparesHullAndSystemsButNotTheShield)
{
    // The same hit is run with the switch on and then off. 80 units take the whole shield of 30
    // and leave 50; the second pass shows that those 50 do harm when nothing stops them.
    for (const uint8_t on : {uint8_t{1}, uint8_t{0}}) {
        SCOPED_TRACE(testing::Message() << "switch " << int{on});
        // Systems go back to full health in each pass, so the count of damaged ones reflects this
        // hit alone.
        for (int i = 0; i < gamer_ship_systems; ++i)
            ship_system_init(record_.record->systems[i], static_cast<int16_t>(i), static_cast<int16_t>(i));
        dynamic& craft = slot(0, DAMAGE_STATION, 1000, 30);
        player_craft = &craft;
        invulnerable = on;
        craft.take_damage(80, nullptr, "explosion", false, false);
        EXPECT_EQ(craft.shield, 0);
        EXPECT_EQ(craft.hull < 1000, on == 0);
        EXPECT_EQ(damaged_systems(record_.record->systems, gamer_ship_systems) > 0, on == 0);
    }
}

TEST_F(DamageSlotTest, AFighterSlotsHullArmourFollowsItsHullAndAHitSystemFlashes)
{
    dynamic& fighter = slot(3, DAMAGE_FIGHTER, 200, 0);
    fighter.take_damage(100, nullptr, "explosion", false, false);
    const ship_system* const systems = record_.record->fighters[2].systems;
    // 25 % to the hull: 175 of 200 leaves the armour at 87 %.
    EXPECT_EQ(fighter.hull, 175);
    // The check is for at most 87 and not for exactly 87, so it pins the cap set by the hull and
    // leaves room for further loss to the armour.
    EXPECT_EQ(ship_system_health(systems[15]) <= 87, true);
    const craft_control& control = *craft_control_of(&fighter);
    EXPECT_EQ(control.hit_flash_ms, 500);
    EXPECT_LT(ship_system_health(systems[control.hit_system]), 100);
    // For a craft in a slot the integrity comes from the systems in the record and not from the
    // object's own levels.
    EXPECT_EQ(fighter.integrity, fighter.systems_health());
    EXPECT_FALSE(destroyed(fighter));
}

// Each hit on the player's craft flashes the screen red, but not again until a second and a half
// after the last flash began: a raider's volley lands hit after hit, and restarted by each the red
// would never fade.
TEST_F(DamageSlotTest, HitsOnThePlayersCraftFlashRedAtMostOnceASecondAndAHalf)
{
    dynamic& craft = slot(3, DAMAGE_FIGHTER, 100000, 0);
    player_craft = &craft;
    struct Case {
        int at_ms;
        int flash_ms;
    };
    // The wait runs from the last flash that was shown. 101499 is 1499 ms after it and too early,
    // 101500 is exactly 1500 and flashes, so the refused hit at 100100 did not restart the wait. A
    // clock that reads less than the last flash must not block the next one.
    const Case cases[] = {
        {100000, 500},
        {100100, 0},   // the same volley
        {101499, 0},
        {101500, 500},
        {50, 500},     // a new game's clock
    };
    // Seen from the cockpit, whatever view an earlier test left: the external view shows no flash.
    view_mode = 0;
    // A hit at the clock's start leaves the last flash there, whatever an earlier test flashed.
    game_ms = 0;
    craft.take_damage(10, nullptr, "explosion", false, false);
    for (const Case& c : cases) {
        game_ms = c.at_ms;
        // Cleared before each hit, so a value of 500 can only come from this one.
        screen_flash_ms = 0;
        craft.take_damage(10, nullptr, "explosion", false, false);
        EXPECT_EQ(screen_flash_ms, c.flash_ms) << "hit at " << c.at_ms;
    }
    EXPECT_EQ(screen_flash_colour, 0xFF0000FFu);
    game_ms = 0;
}

TEST_F(DamageSlotTest, APlayersCraftEndsWithItsHullArmourReactorOrRecord)
{
    struct Case {
        const char* what;
        int16_t slot;
        int amount;
        bool reactor_dead;
        bool record_destroyed;
        bool destroyed;
    };
    const Case cases[] = {
        {"command craft, armour gone", 0, 1000, false, false, true},
        {"command craft, armour left", 0, 100, false, false, false},
        {"fighter with a dead reactor", 2, 1, true, false, true},
        {"shuttle whose record is destroyed", 17, 1, false, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        clear_recorded_calls();
        for (int i = 0; i < gamer_ship_systems; ++i)
            ship_system_init(record_.record->systems[i], static_cast<int16_t>(i), static_cast<int16_t>(i));
        dynamic& craft = slot(c.slot, c.slot == 0 ? DAMAGE_STATION : DAMAGE_FIGHTER, 100, 0);
        // Marks the craft as out beforehand, so a change by the hit shows. The state stays 1 for a
        // survivor, becomes 0 for a lost fighter or shuttle and 3 for the lost command craft.
        craft_control_of(&craft)->deploy_state = 1;
        int count = 0;
        ship_system* const systems = craft_systems_of(c.slot, count);
        // The reactor or the record is already gone when the hit arrives. A single unit is then
        // enough, because the end is decided by their state and not by the amount.
        if (c.reactor_dead)
            systems[6].health = 0;
        if (c.record_destroyed)
            record_.record->shuttles[0].state = CRAFT_DESTROYED;
        craft.take_damage(c.amount, nullptr, "explosion", true, false);
        EXPECT_EQ(destroyed(craft), c.destroyed);
        // A destroyed fighter or shuttle is no longer out; the command craft's loss transition
        // marks it destroyed.
        const bool lost = c.record_destroyed || (c.destroyed && c.slot != 0);
        const int command_lost = 3;
        EXPECT_EQ(craft_control_of(&craft)->deploy_state, c.slot == 0 && c.destroyed ? command_lost : lost ? 0 : 1);
    }
}

TEST_F(DamageSlotTest, ADeployedTeamUnitTakesItsDamageInItsTeamRecord)
{
    struct Case {
        const char* what;
        int16_t state;
        uint8_t condition;
        uint8_t condition_after;
        bool destroyed;
    };
    // 100 less 30 leaves 70. 44 less 30 would leave 14, and that already ends the unit, so a team
    // is lost before its condition reaches zero. A team lost earlier takes no damage and is not
    // destroyed a second time.
    const Case cases[] = {
        {"a whole team", 0, 100, 70, false},
        {"a team near its end", 0, 44, 44, true},
        {"a team already lost", CRAFT_DESTROYED, 50, 50, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        clear_recorded_calls();
        TEAM_CLASS& team = record_.record->teams[3];
        team.init();
        // Set after init, which gives the team its own starting state; a 0 in the table means that
        // this state is kept.
        if (c.state != 0)
            team.state = c.state;
        team.condition = c.condition;
        dynamic& unit = make(DAMAGE_FIGHTER, 500);
        // The unit is not in a slot. This entry in the command craft's control ties it to a
        // record, and its index must be the same as that of the team prepared above.
        craft_control_of(&craft_slots[0])->atv_units[3] = &unit;
        unit.take_damage(30, nullptr, "explosion", true, false);
        if (!c.destroyed) {
            EXPECT_EQ(team.condition, c.condition_after);
        }
        EXPECT_EQ(destroyed(unit), c.destroyed);
        EXPECT_EQ(craft_control_of(&craft_slots[0])->atv_units[3] == nullptr, c.destroyed);
        EXPECT_EQ(unit.hull, 500) << "the record takes the damage, not the object";
        // The unit dies with the fixture but the control does not, so a surviving unit's pointer
        // must not stay behind.
        craft_control_of(&craft_slots[0])->atv_units[3] = nullptr;
    }
}

TEST_F(DamageSlotTest, ThePlayersHitsOnAFriendAreTallied)
{
    const uint8_t saved_relation = race_relations[0][0];
    race_relations[0][0] = race_allied;
    dynamic& freighter = make(DAMAGE_FIGHTER, 1000);
    dynamic& enemy = make(DAMAGE_FIGHTER, 1000);
    dynamic& craft = make(DAMAGE_FIGHTER);
    alliance_link(&enemy, &craft, true);
    player_craft = &craft;
    // Two hits of 20 and 15 on each target: the friend's tally must add them to 35 and not keep
    // just the last. The enemy has a relation from the link above, whose tally must stay 0.
    for (dynamic* target : {&freighter, &enemy}) {
        target->take_damage(20, &craft, nullptr, false, false);
        target->take_damage(15, &craft, nullptr, false, false);
    }
    // Restored before the ASSERT below, which leaves the test at once when it fails and would skip
    // the line.
    race_relations[0][0] = saved_relation;
    const relation_node* const grudge = freighter.relations;
    ASSERT_NE(grudge, nullptr);
    EXPECT_EQ(grudge->other, &craft);
    EXPECT_EQ(grudge->tally, 35);
    EXPECT_EQ(enemy.relations->tally, 0) << "no grudge against an enemy";
}

TEST_F(DamageSlotTest, AlarmsOfThePlayersCraftFollowTheTable)
{
    struct Case {
        const char* what;
        int16_t slot;
        int old_hull_level;
        int16_t old_integrity;
        int old_shield;
        int new_hull_level;
        int16_t integrity;
        int shield;
        std::vector<std::string> voices;
    };
    // The columns starting with old_ hold the state before the hit. Falling from hull level 30 to
    // 20 passes 25, and a shield down from 40 to 10 sounds its own pair. An integrity of 10 sounds
    // even though it has not fallen. The last two loss rows differ only in the slot, which changes
    // the final voice.
    const Case cases[] = {
        {"hull level under 25", 0, 30, 50, 0, 20, 50, 0, {"DVV15.WAV", "DVV18.WAV"}},
        {"integrity fell", 0, 80, 60, 0, 80, 50, 0, {"KLAXXON.WAV", "DVV4.WAV"}},
        {"integrity 10", 0, 80, 10, 0, 80, 10, 0, {"KLAXXON.WAV", "DVV18.WAV"}},
        {"shield at 10", 0, 80, 50, 40, 80, 50, 10, {"DVV15.WAV", "DVV20.WAV"}},
        // A voice queued again waits once.
        {"shield gone, hull lost, command craft", 0, 5, 50, 40, 0, 50, 0,
         {"DVV15.WAV", "DVV20.WAV", "DVV29.WAV", "KLAXXON.WAV", "DVV31.WAV"}},
        {"shield gone, hull lost, fighter", 4, 5, 50, 40, 0, 50, 0,
         {"DVV15.WAV", "DVV20.WAV", "DVV29.WAV", "KLAXXON.WAV", "DVV9.WAV"}},
        {"nothing changed", 0, 80, 50, 0, 80, 50, 0, {}},
    };
    const test_support::SoundRecording sound;
    for (const Case& c : cases) {
        voice_queue.clear();
        dynamic& craft = slot(c.slot, DAMAGE_FIGHTER, 100, 100);
        player_craft = &craft;
        craft.integrity = c.integrity;
        craft.shield = c.shield;
        // Called directly and without a hit, so each row fixes both sides of the comparison. The
        // old values and the new hull level are passed in, while the present integrity and shield
        // are read from the craft.
        craft.damage_alarms(c.old_hull_level, c.old_integrity, c.old_shield, c.new_hull_level);
        EXPECT_EQ(sound.voices(), c.voices) << c.what;
        // The reserve follows the shield at 500 per unit, so a shield of 10 gives 5000 and an
        // empty one 0.
        EXPECT_EQ(craft_control_of(&craft)->shield_reserve, c.shield * 500) << c.what;
    }
}

TEST_F(DamageSlotTest, OnlyThePlayersCraftSoundsAlarms)
{
    const test_support::SoundRecording sound;
    dynamic& craft = slot(4, DAMAGE_FIGHTER, 100, 100);
    craft.shield = 0;
    // Hull and shield both fall to 0, which sounds five voices for the player's craft. No player
    // craft is set in this test, so the queue must stay empty.
    craft.damage_alarms(30, 50, 40, 0);
    EXPECT_TRUE(sound.voices().empty());
    EXPECT_EQ(craft_control_of(&craft)->shield_reserve, 0);
}

TEST_F(DamageSlotTest, ACrewPersonDiesOfABlowAboveItsHealthWhichItKeeps)
{
    struct Case {
        int8_t health;
        int amount;
        bool dies;
        int8_t health_after;
    };
    // Without hull every unit reaches the body.
    for (const Case c : {Case{30, 20, false, 10}, Case{30, 31, true, 30}, Case{30, 30, true, 0}}) {
        SCOPED_TRACE(testing::Message() << "health " << int{c.health} << ", blow " << c.amount);
        clear_recorded_calls();
        // A new crew member at index 5 for each row; crew_index below has to be the same number,
        // since it ties the person to this record.
        PERSON_CLASS& member = record_.place<SYSTEM_ENGINEER_CLASS>(5, 5, ASSIGN_OFF_DUTY, -1, c.health);
        dynamic& person = slot(65, DAMAGE_PERSON, 0, 0);
        person.crew_index = 5;
        person.integrity = person.integrity_low = c.health;
        person.take_damage(c.amount, nullptr, "explosion", false, false);
        EXPECT_EQ(destroyed(person), c.dies);
        EXPECT_EQ(member.getHealth(), c.health_after);
    }
}

}  // namespace
