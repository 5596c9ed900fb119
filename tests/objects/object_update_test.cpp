// The per-object update: the dying rules, tumbling, the navigation goal, a missile's lock, the
// recharges, the player's stamina, sleep and wake-up with its triggers, and the time skip.
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <memory>
#include <string>

#include "core/command_switches.h"
#include "core/object_types.h"
#include "object_update_fixture.h"
#include "objects/object_hazards.h"
#include "platform/sys/timer.h"
#include "terrain/pte_interface.h"
#include "support/object_kit.h"

namespace update_kit {
namespace {

using ObjectUpdateTest = UpdateFixture;

// Angle of the object's nose in the xy plane, in radians from +x. Objects from make face +x and
// start at 0, so after one update this is the turn of that update. The sign depends on the
// direction, which is why callers take the absolute value.
double update_test_heading(const dynamic& o)
{
    vec3d nose;
    frame3d_get_column(nose, o.orient, 0);
    return std::atan2(nose.y, nose.x);
}

// The watchdog starts at 900000 ms on the first frame with a DOCK order and counts that frame too.
// With 499 ms frames, 1803 updates use up 899697 ms and leave 303; the next one takes it to -196
// and destroys the craft.
TEST_F(ObjectUpdateTest, ACraftWaitingToDockForAQuarterHourIsDestroyedAsStranded)
{
    dynamic* const waiting = make(UPD_TRANSPORT, vec3d{});
    // Frames that do not divide 900000 ms: the watchdog goes below 0 rather than restart at 0.
    constexpr int frame = 499;
    int elapsed = 0;
    for (; elapsed + frame <= 900000; elapsed += frame) {
        // Set again before each update, so the watchdog sees a DOCK order whatever the previous
        // update made of it.
        waiting->order = ORDER_DOCK;
        waiting->update(frame);
        ASSERT_FALSE(destroyed(waiting)) << "at " << elapsed + frame << " ms";
    }
    EXPECT_EQ(waiting->stranded_ms, 900000 - elapsed);
    clear_recorded_calls();
    waiting->order = ORDER_DOCK;
    waiting->update(frame);
    EXPECT_TRUE(destroyed(waiting));

    // A second craft shows the other way out: a single frame under a different order drops the
    // whole count to 0, not just that frame's share.
    dynamic* const patient = make(UPD_TRANSPORT, vec3d{1000.0, 0.0, 0.0});
    patient->order = ORDER_DOCK;
    patient->update(frame);
    EXPECT_EQ(patient->stranded_ms, 900000 - frame);
    patient->order = ORDER_HOLD;
    patient->update(frame);
    EXPECT_EQ(patient->stranded_ms, 0) << "another order resets the watchdog";
}

// Three pieces of cargo cut the turn to a quarter, which is what dividing by n_cargo + 1 gives.
TEST_F(ObjectUpdateTest, CargoSlowsAnAsteroidsTumble)
{
    dynamic* const bare = make(UPD_ROCK, vec3d{});
    dynamic* const laden = make(UPD_ROCK, vec3d{5000.0, 0.0, 0.0});
    laden->n_cargo = 3;
    bare->update(update_frame_ms);
    laden->update(update_frame_ms);
    const double bare_turn = std::fabs(update_test_heading(*bare));
    // A full turn is 2^32 angle units, so 64 * 65536 is 1/1024 of a turn, about 0.00614 rad for
    // the bare rock and 0.00153 for the laden one.
    EXPECT_NEAR(bare_turn, 64.0 * 65536.0 / 4294967296.0 * 2.0 * M_PI, 1e-5);
    EXPECT_NEAR(std::fabs(update_test_heading(*laden)), bare_turn / 4.0, 1e-5);
}

// -1 means no navigation goal. Region 0 is a valid index, yet being in it does not end a
// navigation to 0.
TEST_F(ObjectUpdateTest, ArrivalInTheNavigatedRegionEndsTheNavigationButRegionZeroNever)
{
    struct nav_case {
        const char* what;
        int16_t nav_region;
        bool in_region_zero;
        int16_t expected;
    };
    const nav_case cases[] = {
        {"its own region", 1, false, -1},
        {"another region", 2, false, 2},
        {"region 0 while in it", 0, true, 0},
    };
    // The region numbers in the table hold only while Sol is region 1.
    ASSERT_EQ(&regions[1], sol_);
    for (const nav_case& c : cases) {
        SCOPED_TRACE(c.what);
        dynamic* const o = make(UPD_TRANSPORT, vec3d{});
        dynamic* const goal = make(UPD_STATION, vec3d{9000.0, 0.0, 0.0});
        // Asleep, the update stops right after this rule, before the behaviour may steer anew.
        o->dormant_ms = INT_MIN;
        o->nav_region = c.nav_region;
        o->goal_object = goal;
        // Only the region pointer changes; the object stays linked in Sol's list. It is set back
        // right after the update so that list and pointer agree again when the region is freed.
        if (c.in_region_zero)
            o->region = &regions[0];
        o->update(update_frame_ms);
        o->region = sol_;
        EXPECT_EQ(o->nav_region, c.expected);
        // The goal object must go exactly when the region goal goes, and stay in the other cases.
        EXPECT_EQ(o->goal_object == nullptr, c.expected == -1);
    }
}

// A missile flying free accelerates by the rocket rule; a guided one by the guidance schedule.
bool update_test_flew_free(const dynamic& missile)
{
    // The speed after one frame from rest at full rocket thrust: 600 * 0.033 * 50 / 100 = 9.9. It
    // holds only for a missile that started at speed 0 and was updated once with the 33 ms frame.
    const float rocket = (600.0f - 0.0f) * 0.033f * 50.0f / 100.0f;
    return std::fabs(missile.speed - rocket) < 1e-3f;
}

// A lost lock cannot be read off directly, so the test infers it from the speed: a missile that
// lost its target flies by the rocket rule.
TEST_F(ObjectUpdateTest, AMissileLosesItsLockToACloakOrByChanceToCountermeasures)
{
    struct lock_case {
        const char* what;
        int32_t cloak;
        bool countermeasures;
        int16_t integrity;
        int keep;  // the chance the lock holds, in percent
    };
    // The draw lies in 0 to 99 and the lock breaks when it exceeds keep, so -1 always loses it and
    // 100 never does. The two countermeasure rows fit 100 - 45 * integrity / 100: 55 at integrity
    // 100, 91 at 20.
    const lock_case cases[] = {
        {"a plain target", 0, false, 100, 100},
        {"a fully cloaked target", 2, false, 100, -1},
        {"a fading target", 1, false, 100, 100},
        {"countermeasures at integrity 100", 0, true, 100, 55},
        {"countermeasures at integrity 20", 0, true, 20, 91},
    };
    for (const lock_case& c : cases) {
        for (unsigned seed = 1; seed <= 12; ++seed) {
            SCOPED_TRACE(std::string(c.what) + " seed " + std::to_string(seed));
            dynamic* const target = make(UPD_TRANSPORT, vec3d{3000.0, 500.0, 0.0});
            target->cloak = c.cloak;
            target->integrity = c.integrity;
            target->coll_flags = c.countermeasures ? COLL_COUNTERMEASURES : 0;
            target->dormant_ms = INT_MIN;
            dynamic* const missile = make(UPD_MISSILE, vec3d{});
            missile->target = target;
            // Starting from rest is what makes the 9.9 of update_test_flew_free the right figure.
            missile->speed = 0.0f;
            game_srand(seed);
            // Looks ahead at the number the update will get: the same seed is set again
            // afterwards, so the update's first draw equals this one. It works only while the lock
            // decision is the first random draw in a missile's update.
            const int draw = game_rand() % 100;
            game_srand(seed);
            missile->update(update_frame_ms);
            EXPECT_EQ(update_test_flew_free(*missile), draw > c.keep);
            // The link is cut before both objects vanish and are purged, so no pointer to the
            // target is left. Purging in each pass keeps the 60 pairs from gathering in the region
            // and affecting one another.
            missile->target = nullptr;
            missile->vanish();
            target->vanish();
            sol_->purge_dead(false);
        }
    }
}

TEST_F(ObjectUpdateTest, RechargesStopAtZeroAndATurretOfNoChargeRechargesAtOnce)
{
    struct recharge_case {
        const char* what;
        int32_t type_charge;
        int32_t beam_ms;
        int32_t recharge;
        int32_t low;
        int32_t high;
    };
    // The first row has 10 ms left against a 33 ms frame and must stop at 0, not -23. When a beam
    // ends, the new recharge lies between the type's charge and 99 more, and the same update
    // already takes off its frame: 100 to 199 becomes 67 to 166. Without a charge it is simply 0.
    const recharge_case cases[] = {
        {"a recharge below one frame", 100, 0, 10, 0, 0},
        {"a beam ending, no charge", 0, 10, 0, 0, 0},
        {"a beam ending, charge 100", 100, 10, 0, 100 - update_frame_ms, 199 - update_frame_ms},
    };
    tag_vector tags[1] = {{vec3d{0.0, 0.0, 5.0}, vec3d{1.0, 0.0, 5.0}}};
    for (const recharge_case& c : cases) {
        SCOPED_TRACE(c.what);
        dynamic* const station = make(UPD_STATION, vec3d{});
        dynamic* const target = make(UPD_TRANSPORT, vec3d{800.0, 0.0, 0.0});
        target->dormant_ms = INT_MIN;
        turret turrets[1];
        turrets[0].ammo = UPD_BOLT;
        turrets[0].target = target;
        turrets[0].beam_ms = c.beam_ms;
        turrets[0].recharge = c.recharge;
        // The station borrows an array that lives only for this pass, so the pointer has to be
        // cleared before the pass ends.
        station->turrets = turrets;
        // The station's own gun charge runs along in each case and has to stop at 0 as well: 10 is
        // less than one frame.
        station->gun_charge = 10;
        // objdef is shared by all objects of the type, so these settings outlast the station and
        // the count and tags are put back below.
        station->objdef->turret_count = 1;
        station->objdef->turret_tags = tags;
        station->objdef->gun_charge = c.type_charge;
        diagnostic_flags[4] = 1;  // no turret fire: only the recharges run
        station->update(update_frame_ms);
        EXPECT_GE(turrets[0].recharge, c.low);
        EXPECT_LE(turrets[0].recharge, c.high);
        EXPECT_EQ(station->gun_charge, 0);
        station->turrets = nullptr;
        station->objdef->turret_count = -1;
        station->objdef->turret_tags = nullptr;
    }
}

TEST_F(ObjectUpdateTest, ThePlayersStaminaRecoversOnFootUpToItsCapAndIsUsedRiding)
{
    struct stamina_case {
        const char* what;
        int32_t ride;
        int32_t start;
        bool debug;
        uint8_t cheats;
        int32_t expected;
    };
    // On foot a frame gives 2 points per ms, or 20 with the debug log open: 1066 and 1660. Near
    // the cap, 59990 + 66 is cut to 60000, but a value already above it is neither raised nor
    // pulled down. Riding costs a third of the frame, 11, and climbing five thirds, 55; 5 - 11
    // stops at 0. Cheats with the log open make riding free.
    const stamina_case cases[] = {
        {"on foot in space", 0, 1000, false, 0, 1000 + 2 * update_frame_ms},
        {"on foot, debug log open", 0, 1000, true, 0, 1000 + 20 * update_frame_ms},
        {"at the cap", 0, 59990, false, 0, 60000},
        {"above the cap", 0, 60500, false, 0, 60500},
        {"riding in space", 1, 1000, false, 0, 1000 - 11},
        {"climbing in space", 2, 1000, false, 0, 1000 - 55},
        {"riding with debug and cheats", 1, 1000, true, 1, 1000},
        {"riding, nearly spent", 1, 5, false, 0, 0},
    };
    // One person serves all cases, so ride and stamina have to be set before each update.
    dynamic* const person = make_slot(66, UPD_PERSON, vec3d{});
    for (const stamina_case& c : cases) {
        SCOPED_TRACE(c.what);
        // Held by pointer so that the log is open in some passes only; it closes at the end of the
        // pass.
        std::unique_ptr<test_support::CapturedDebugLog> log;
        if (c.debug)
            log = std::make_unique<test_support::CapturedDebugLog>(1);
        cheats_enabled = c.cheats;
        person->fp_ride = c.ride;
        person->fp_stamina = c.start;
        person->update(update_frame_ms);
        EXPECT_EQ(person->fp_stamina, c.expected);
    }
    // TearDown does not reset this switch, so the test has to.
    cheats_enabled = 0;
}

TEST_F(ObjectUpdateTest, WakingFiresTheFirstUpdateTriggerOnceAndActivationEachTime)
{
    dynamic* const sleeper = make(UPD_TRANSPORT, vec3d{});
    sleeper->coll_flags = 0;
    // The order of this list gives the probe numbers used below: 0 is the first update, 1 the
    // activation.
    probe_.watch(*sleeper, {test_support::probe_first_update(), test_support::probe_activated()});
    probe_.load(*sol_);
    const test_support::probe_runs activations[] = {test_support::probe_runs::once, test_support::probe_runs::more};
    for (int wake = 1; wake <= 2; ++wake) {
        SCOPED_TRACE(wake);
        sleeper->status = STATUS_STOWED;
        // Less than one frame, so a single update wakes the object; the rest ends at 0, not -13.
        sleeper->dormant_ms = 20;
        sleeper->update(update_frame_ms);
        EXPECT_EQ(sleeper->status, STATUS_ACTIVE);
        EXPECT_EQ(sleeper->dormant_ms, 0);
        EXPECT_EQ(probe_.runs(*sleeper, 0), test_support::probe_runs::once);
        // The second wake-up must raise the activation to more than one run, while the
        // first-update trigger above stays at one.
        EXPECT_EQ(probe_.runs(*sleeper, 1), activations[wake - 1]);
    }
}

// INT_MIN and INT_MAX are marks for sleep without end, not durations. Thirty days are 2592000000
// ms, more than INT_MAX, so a countdown that treated docked's value as time would run out after
// about 25 days.
TEST_F(ObjectUpdateTest, HiddenAndDockedForGoodStayAsleepThroughThirtyGameDays)
{
    dynamic* const hidden = make(UPD_TRANSPORT, vec3d{});
    hidden->dormant_ms = INT_MIN;
    dynamic* const docked = make(UPD_TRANSPORT, vec3d{100.0, 0.0, 0.0});
    docked->dormant_ms = INT_MAX;
    dynamic* const sleeper = make(UPD_TRANSPORT, vec3d{200.0, 0.0, 0.0});
    sleeper->dormant_ms = 120000;
    for (dynamic* o : {hidden, docked, sleeper})
        o->status = STATUS_STOWED;
    for (int day = 0; day < 30; ++day) {
        // One hour at a time, 24 to the day: thirty days in one step would not fit a 32-bit int.
        for (int chunk = 0; chunk < 24; ++chunk)
            fast_forward_objects(60 * 60000);
        // The ordinary sleeper is left out here; an update would wake it before its remaining 1 ms
        // is checked.
        for (dynamic* o : {hidden, docked})
            o->update(update_frame_ms);
    }
    EXPECT_EQ(hidden->dormant_ms, INT_MIN);
    EXPECT_EQ(docked->dormant_ms, INT_MAX);
    EXPECT_EQ(hidden->status, STATUS_STOWED);
    EXPECT_EQ(docked->status, STATUS_STOWED);
    EXPECT_EQ(sleeper->dormant_ms, 1) << "the skip leaves one ms so the next update wakes it";
    sleeper->update(update_frame_ms);
    EXPECT_EQ(sleeper->status, STATUS_ACTIVE);
}

TEST_F(ObjectUpdateTest, AnAbandonedObjectVanishesWithItsDebugLine)
{
    test_support::CapturedDebugLog log(1);
    dynamic* const derelict = make(UPD_TRANSPORT, vec3d{});
    // Below one frame, so the first update ends the countdown. The object vanishes, with
    // abandon_ms stopped at 0.
    derelict->abandon_ms = 20;
    derelict->update(update_frame_ms);
    EXPECT_EQ(derelict->status, STATUS_VANISHED);
    EXPECT_EQ(derelict->abandon_ms, 0);
    EXPECT_NE(log.text().find("Disabled/SOS object "), std::string::npos);
    EXPECT_NE(log.text().find(" was destroyed\n"), std::string::npos);
}

// The first update disables the object and sets the countdown without taking time off it; the
// second takes off one frame. Were it set anew while the integrity stays low, it would never reach
// 0.
TEST_F(ObjectUpdateTest, ACrippledObjectIsDisabledOnceAndItsCountdownRunsOut)
{
    dynamic* const derelict = make(UPD_TRANSPORT, vec3d{});
    derelict->integrity = 10;
    derelict->update(update_frame_ms);
    ASSERT_EQ(derelict->disabled, 1);
    const int32_t countdown = derelict->abandon_ms;
    ASSERT_GT(countdown, 0);
    derelict->update(update_frame_ms);
    EXPECT_EQ(derelict->abandon_ms, countdown - update_frame_ms) << "the countdown is not restarted";
    // The countdown's length is not fixed here, so the loop is bounded by the value read above and
    // stops as soon as the status changes.
    for (int ms = 0; ms <= countdown && derelict->status == STATUS_ACTIVE; ms += update_frame_ms)
        derelict->update(update_frame_ms);
    EXPECT_EQ(derelict->status, STATUS_VANISHED);
}

TEST_F(ObjectUpdateTest, TimedObjectsSelfDetonateAndStraysPastTheRangeLimitAreDestroyed)
{
    dynamic* const missile = make(UPD_MISSILE, vec3d{});
    missile->life_ms = 10;
    missile->update(update_frame_ms);
    EXPECT_TRUE(destroyed(missile));
    // The spent countdown is refilled with the type's life and does not stay at or below 0.
    EXPECT_EQ(missile->life_ms, update_missile_life_ms);

    dynamic* const stray = make(UPD_TRANSPORT, vec3d{6.0e10, 0.0, 0.0});
    stray->update(update_frame_ms);
    EXPECT_TRUE(destroyed(stray));
    // As far out as the stray, but on the other side and on another axis; being in a craft slot is
    // what sets this object apart.
    dynamic* const player = make_slot(2, UPD_FIGHTER, vec3d{0.0, -6.0e10, 0.0});
    player->update(update_frame_ms);
    EXPECT_FALSE(destroyed(player)) << "the player's craft is never out of range";
}

TEST_F(ObjectUpdateTest, ADisabledCraftScuttlesItselfFiveToTenMinutesLater)
{
    dynamic* const wreck = make(UPD_TRANSPORT, vec3d{});
    dynamic* const enemy = make(UPD_FIGHTER, vec3d{3000.0, 0.0, 0.0});
    enemy->dormant_ms = INT_MIN;
    wreck->disabled = 1;
    wreck->integrity = 10;
    wreck->target = enemy;
    wreck->update(update_frame_ms);
    EXPECT_EQ(wreck->target, nullptr);
    // The bounds are 300000 and 600000 ms. The lower one gives way by a frame because the update
    // that sets the time may also count it down.
    EXPECT_GE(wreck->life_ms, 5000 * 60 - update_frame_ms);
    EXPECT_LT(wreck->life_ms, 10000 * 60);
}

// The gas test's clock. It has namespace scope so that a lambda without captures can read it.
uint32_t update_test_clock_ms = 0;

size_t update_test_count(const std::string& text, const std::string& part)
{
    size_t n = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
        ++n;
    return n;
}

// Of the readings 5000, 5500, 5999, 6000 and 9000, the first, fourth and fifth give a hit: 5999 is
// still within the second after 5000, and 6000 is exactly one second on. Hits are counted as lines
// in the debug log.
TEST_F(ObjectUpdateTest, GasHurtsBigShipsOnAGaseousPlanetAtMostOnceASecond)
{
    struct gas_case {
        const char* what;
        int16_t type;
        int32_t type_gaseous;
        uint8_t sky_layer;
        bool player;
        int level;
        size_t hits;  // over the clock readings 5000, 5500, 5999, 6000 and 9000 ms
    };
    const gas_case cases[] = {
        {"a transport, gaseous type", UPD_TRANSPORT, 1, 0, false, 2, 3},
        {"a transport, gaseous sky layer", UPD_TRANSPORT, 0, 1, false, 2, 3},
        {"a carrier", UPD_CARRIER, 1, 0, false, 2, 3},
        {"a transport, rocky planet", UPD_TRANSPORT, 0, 0, false, 2, 0},
        {"a station", UPD_STATION, 1, 0, false, 2, 0},
        {"the player's ship with a quiet debug log", UPD_TRANSPORT, 1, 0, true, 1, 0},
        {"the player's ship with a detailed debug log", UPD_TRANSPORT, 1, 0, true, 2, 3},
    };
    hazard_clock_ms = [] { return update_test_clock_ms; };
    sol_->surface_kind = 7;
    for (const gas_case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new log for each case, so lines of earlier cases are not counted.
        test_support::CapturedDebugLog log(c.level);
        pte_planet_type type{};
        type.gaseous = c.type_gaseous;
        pte_planet_record planet{};
        planet.type = &type;
        planet.sky_layer = c.sky_layer;
        // The planet and its type are locals of this pass; the global is cleared before they go
        // out of scope.
        pte_planet = &planet;
        dynamic* const ship = make(c.type, vec3d{0.0, 0.0, 2000.0});
        ship->dormant_ms = 0;
        player_craft = c.player ? ship : nullptr;
        // Each case sets the clock back from 9000 to 5000, and a ship that can be hurt has to be
        // hit on that first reading again.
        for (const uint32_t now : {5000u, 5500u, 5999u, 6000u, 9000u}) {
            update_test_clock_ms = now;
            ship->update(update_frame_ms);
        }
        EXPECT_EQ(update_test_count(log.text(), "in gaseous atmosphere"), c.hits);
        pte_planet = nullptr;
        player_craft = nullptr;
    }
    // TearDown restores neither the surface kind nor the clock, so later tests depend on these two
    // lines.
    sol_->surface_kind = 0;
    hazard_clock_ms = platform::system_time_ms;
}

}  // namespace
}  // namespace update_kit
