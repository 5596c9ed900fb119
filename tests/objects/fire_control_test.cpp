// Fire control: the guns and missile volley against an object's target, turrets and tubes with
// targets of their own, the order filter, the gun-sound setting and the muzzle flashes' age.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "core/config_mgr.h"
#include "core/frame_clock.h"
#include "core/object_types.h"
#include "core/recorded_calls.h"
#include "launch_fixture.h"
#include "objects/craft_slots.h"
#include "objects/fire_control.h"
#include "objects/motion_scratch.h"
#include "world/relations.h"

namespace launch_test {
namespace {

// ORed into the fighter type's flags by the tests that want guns bound to the nose. Without this
// bit the fighter's guns are free and fire even when the steering point lies behind.
constexpr int32_t fire_test_forward_guns = 0x8;
// The lock time of the test missile. The two launch paths treat the exact value differently: at
// 500 tube_control fires, while fire_missiles waits for 501.
constexpr int fire_test_acquire_ms = 500;

// Each test sets up a pair with engage, spoils or adjusts one thing, runs one fire-control method
// and counts what was launched. The methods read the global motion vectors as well as the objects,
// so these have to be set before the call.
class FireControlTest : public LaunchFixture {
protected:
    // A fighter at the origin facing +x, hostile to a fighter target at (x, 0, 0) moving at 100 m/s
    // (and it to the fighter), with the work vectors of the tactical step pointing at it.
    void engage(double x, bool hostile = true)
    {
        shooter_ = make(LT_FIGHTER);
        // An uncharged gun may fire at once; any charge left here would hold back the first
        // volley.
        shooter_->gun_charge = 0;
        target_ = make(LT_FIGHTER, {x, 0.0, 0.0});
        target_->vel = {0.0, 100.0, 0.0};
        shooter_->set_target(target_);
        if (hostile) {
            // Each call links one direction, so mutual hostility takes two.
            alliance_link(shooter_, target_, true);
            alliance_link(target_, shooter_, true);
        }
        aim_at_angle(0.0);
    }

    // The steering point lies at the angle (radians, turning toward +y) from the nose; the aim
    // position is the target's.
    void aim_at_angle(double radians)
    {
        // With the shooter at the origin, angle 0 puts the steering point at (1000, 0, 0) and pi
        // puts it at (-1000, 0, 0). The third vector stays on the target whatever the angle, so
        // steering and aim can disagree on purpose.
        motion_vec_a = shooter_->pos;
        motion_vec_b = {1000.0 * std::cos(radians), 1000.0 * std::sin(radians), 0.0};
        motion_vec_c = target_->pos;
    }

    // Counts everything in statics, including rounds from earlier passes of a loop, so the tests
    // compare a count taken before the call with one taken after it.
    size_t rounds() const { return statics().size(); }
    // Goes by objdef_index and not by the objdef pointer, so an object whose pointer was swapped
    // to the missile type is not counted.
    size_t missiles_in_flight() const
    {
        size_t n = 0;
        for (const dynamic* object : objects())
            n += object->objdef_index == LT_MISSILE ? 1 : 0;
        return n;
    }

    // Every engage call points these two at a newly made pair; a test that loops over cases must
    // not carry a pointer over from the pass before.
    dynamic* shooter_ = nullptr;
    dynamic* target_ = nullptr;
};

TEST_F(FireControlTest, FreeGunsFireWithinRangeAndTheChargeStopsTheNextVolley)
{
    struct range_case {
        const char* name;
        double x;
        size_t rounds;
    };
    // GRANGE 2000; the distance is counted between the hulls (radii 10 each).
    const range_case cases[] = {{"within range", 1500.0, 2}, {"hulls just beyond", 2021.0, 0}};
    // With 20 m of radii taken off, 1500 leaves 1480 and is in range, while 2021 leaves 2001 and
    // misses the limit of 2000 by one.
    for (const range_case& c : cases) {
        SCOPED_TRACE(c.name);
        engage(c.x);
        const size_t before = rounds();
        shooter_->fire_control();
        EXPECT_EQ(rounds() - before, c.rounds);
        // No frame time passes between the two calls, so the charge set by the first volley is
        // still there and the count must not grow.
        shooter_->fire_control();
        EXPECT_EQ(rounds() - before, c.rounds) << "the gun charge holds the next volley";
    }
}

TEST_F(FireControlTest, NothingFiresWhenTheControllerOrTheTargetIsOutOfPlay)
{
    const std::vector<std::pair<const char*, std::function<void(dynamic&, dynamic&)>>> cases = {
        {"disabled", [](dynamic& s, dynamic&) { s.disabled = 1; }},
        {"holding fire", [](dynamic& s, dynamic&) { s.hold_fire = 1; }},
        {"AI flags without leave to fire", [](dynamic& s, dynamic&) { s.ai_flags = 0x02; }},
        {"target not active", [](dynamic&, dynamic& t) { t.status = STATUS_DESTROYED; }},
        {"no target", [](dynamic& s, dynamic&) { s.target = nullptr; }},
    };
    for (const auto& [name, spoil] : cases) {
        SCOPED_TRACE(name);
        // This setup fires two rounds when left alone, so a count that does not move is due to the
        // one thing spoiled afterwards.
        engage(1500.0);
        spoil(*shooter_, *target_);
        const size_t before = rounds();
        shooter_->fire_control();
        EXPECT_EQ(rounds(), before);
    }
}

TEST_F(FireControlTest, ATargetThatIsNoEnemyIsNeverFiredAt)
{
    engage(1500.0, false);
    target_->dormant_ms = 1000;  // a sleeping object is nobody's enemy
    const size_t before = rounds();
    shooter_->fire_control();
    EXPECT_EQ(rounds(), before);
}

TEST_F(FireControlTest, ATargetThatCannotBeKeptIsDroppedAfterThisVolley)
{
    const std::vector<std::pair<const char*, std::function<void(dynamic&)>>> cases = {
        {"cloaked", [](dynamic& t) { t.cloak = 1; }},
        {"excluded from targeting", [](dynamic& t) { t.fx_flags |= FX_UNTARGETABLE; }},
        {"stranded", [](dynamic& t) { t.disabled = 1; }},
    };
    for (const auto& [name, spoil] : cases) {
        SCOPED_TRACE(name);
        engage(1500.0);
        // The order target is set to the same object so that the test can see both references
        // being cleared together.
        shooter_->order_target = target_;
        spoil(*target_);
        const size_t before = rounds();
        shooter_->fire_control();
        EXPECT_EQ(shooter_->target, nullptr);
        EXPECT_EQ(shooter_->order_target, nullptr);
        // The volley comes before the target is given up, so the run that drops the target still
        // adds two rounds; the next run would find no target.
        EXPECT_EQ(rounds() - before, 2u) << "this run still fires";
    }
}

TEST_F(FireControlTest, AMunitionKeepsItsTarget)
{
    engage(1500.0);
    // Swapping the type record makes the shooter a munition for this call. The target is cloaked,
    // which makes an ordinary fighter drop it in the test above.
    shooter_->objdef = &object_types[LT_MISSILE];
    target_->cloak = 1;
    shooter_->fire_control();
    EXPECT_EQ(shooter_->target, target_);
    shooter_->objdef = &object_types[LT_FIGHTER];
}

TEST_F(FireControlTest, ATargetBehindResetsTheTubesAndDrawsOnlyGunfire)
{
    engage(1500.0);
    // 400 is below the lock time of 500, so the clock can return to zero through a reset but not
    // through a launch.
    shooter_->tubes[0].acquire_ms = 400;
    // Just the steering point moves behind the nose. The target itself stays at x 1500, within gun
    // range.
    aim_at_angle(M_PI);
    const size_t before = rounds();
    shooter_->fire_control();
    EXPECT_EQ(shooter_->tubes[0].acquire_ms, 0);
    EXPECT_EQ(rounds() - before, 2u) << "the free guns still fire";
    EXPECT_EQ(missiles_in_flight(), 0u);
}

TEST_F(FireControlTest, ForwardGunsFireOnlyWhileTheTargetFillsTheAim)
{
    // The flag is set on the shared type before engage runs, so the fighters made in every pass
    // have forward guns.
    object_types[LT_FIGHTER].flags |= fire_test_forward_guns;
    struct cone_case {
        const char* name;
        double units;  // coarse angle units: 1024 x sine
        size_t rounds;
    };
    // A 10 m target 1000 m away (between the hulls) needs an angle below 10 units.
    const cone_case cases[] = {{"9 units", 9.5, 2}, {"10 units", 10.5, 0}, {"dead ahead", 0.0, 2}};
    for (const cone_case& c : cases) {
        SCOPED_TRACE(c.name);
        // 1020 between the centres less two radii of 10 gives the 1000 m that the limit is worked
        // out for.
        engage(1020.0);
        // The inverse of the unit scale: 9.5 units is the angle whose sine is 9.5/1024. The half
        // unit keeps rounding in the trigonometry from moving a case across a whole number, so 9.5
        // counts as 9 and 10.5 as 10.
        aim_at_angle(std::asin(c.units / 1024.0));
        const size_t before = rounds();
        shooter_->fire_control();
        EXPECT_EQ(rounds() - before, c.rounds);
    }
}

TEST_F(FireControlTest, ForwardGunsOfAPlayerCraftNeedArmedWeapons)
{
    object_types[LT_FIGHTER].flags |= fire_test_forward_guns;
    kit_.craft_slots();
    for (const uint8_t armed : {uint8_t{0}, uint8_t{1}}) {
        SCOPED_TRACE(int{armed});
        engage(1020.0);
        // The craft slot does the shooting here and shooter_ stands by; engage is used for the
        // target and for the steering and aim vectors.
        craft_slot& slot = craft_slots[3];
        slot.init(sol_, LT_FIGHTER, nullptr, true);
        slot.gun_charge = 0;
        slot.set_target(target_);
        alliance_link(&slot, target_, true);
        slot.weapons_armed = armed;
        // engage set this vector from shooter_, so it has to be moved to the craft that fires.
        motion_vec_a = slot.pos;
        const size_t before = rounds();
        slot.fire_control();
        EXPECT_EQ(rounds() - before, armed != 0 ? 2u : 0u);
        // The slot belongs to the craft_slots array and is used again in the next pass, so its
        // parts are given back before init runs on it a second time.
        slot.free_parts(false);
    }
}

TEST_F(FireControlTest, MissilesGoAtMovingTargetsOrWhenTheShooterIsHurt)
{
    struct eager_case {
        const char* name;
        double target_speed;
        int16_t integrity;
        bool locking;
    };
    // In space a target slower than 15 m/s draws missiles only from a hurt shooter.
    const eager_case cases[] = {
        {"moving target", 100.0, 100, true},
        {"slow target", 14.0, 100, false},
        {"slow target, hurt shooter", 14.0, 79, true},
        {"slow target, integrity 80", 14.0, 80, false},
    };
    for (const eager_case& c : cases) {
        SCOPED_TRACE(c.name);
        // 3000 is beyond the gun range of 2000 but inside the missile's MAX R of 5000.
        engage(3000.0);
        target_->vel = {0.0, c.target_speed, 0.0};
        // The shooter counts as hurt below 80: at 79 it locks on a slow target, at 80 it does not.
        shooter_->integrity = c.integrity;
        shooter_->fire_control();
        // A clock that has left zero shows that a lock has begun; a single call is too short to
        // launch anything.
        EXPECT_EQ(shooter_->tubes[0].acquire_ms != 0, c.locking);
    }
}

TEST_F(FireControlTest, MissilesBeyondTheReserveGoAtAnyTargetTheRestOnlyAtUnlistedOnes)
{
    struct reserve_case {
        const char* name;
        int16_t reserve;    // the fighter carries 4 missiles
        int16_t target_type;
        int16_t integrity;
        bool locking;
    };
    // Fighters list fighters as targets of their own kind; civil craft are not listed.
    const reserve_case cases[] = {
        {"above the reserve", 3, OBJTYPE_FIGHTER, 100, true},
        {"at the reserve", 4, OBJTYPE_FIGHTER, 100, false},
        {"at the reserve, hurt", 4, OBJTYPE_FIGHTER, 79, true},
        {"at the reserve, unlisted target", 4, OBJTYPE_CIVIL, 100, true},
    };
    for (const reserve_case& c : cases) {
        SCOPED_TRACE(c.name);
        engage(3000.0);
        // missile_capacity acts as the reserve. With 4 missiles aboard, a reserve of 3 leaves one
        // to spend on any target, and a reserve of 4 leaves none.
        shooter_->missile_capacity = c.reserve;
        shooter_->integrity = c.integrity;
        // The target borrows the pod's type record so that its type code can vary. Shooter and
        // target are both LT_FIGHTER, and writing to that record would change the shooter as well.
        target_->objdef = &object_types[LT_POD];
        object_types[LT_POD].type = c.target_type;
        shooter_->fire_control();
        EXPECT_EQ(shooter_->tubes[0].acquire_ms != 0, c.locking);
    }
}

TEST_F(FireControlTest, TheVolleyFiresOnceTheClockExceedsTheLockTime)
{
    struct clock_case {
        int32_t clock;
        bool fired;
    };
    const clock_case cases[] = {{fire_test_acquire_ms - 1, false}, {fire_test_acquire_ms, false},
                                {fire_test_acquire_ms + 1, true}};
    for (const clock_case& c : cases) {
        SCOPED_TRACE(c.clock);
        engage(3000.0);
        shooter_->tubes[0].acquire_ms = c.clock;
        const size_t before = missiles_in_flight();
        // Called directly, so the choice made in fire_control about whether a target deserves a
        // missile plays no part. The arguments after the target are the range, whether to check
        // the altitude band, and the height.
        shooter_->fire_missiles(target_, 3000, false, 0.0f);
        EXPECT_EQ(missiles_in_flight() - before, c.fired ? 1u : 0u);
        if (!c.fired)
            continue;
        // A launch also charges the guns, starts the tube's reload, sets the lock clock back to
        // zero and takes one of the 4 missiles from the load.
        EXPECT_EQ(shooter_->gun_charge, 3000);
        EXPECT_EQ(shooter_->tubes[0].reload_ms, 4000);
        EXPECT_EQ(shooter_->tubes[0].acquire_ms, 0);
        EXPECT_EQ(shooter_->missile_load[0].count, 3);
    }
}

TEST_F(FireControlTest, TheVolleyWaitsWhileAMissileIsOnItsWay)
{
    engage(3000.0);
    shooter_->tubes[0].acquire_ms = fire_test_acquire_ms + 1;
    shooter_->fire_missiles(target_, 3000, false, 0.0f);
    // An assertion that ends the test, because the second half means nothing unless a missile is
    // already flying.
    ASSERT_EQ(missiles_in_flight(), 1u);
    // Clears the reload and winds the clock past the lock time again, so that neither of them is
    // what holds back the second call.
    shooter_->tubes[0].reload_ms = 0;
    shooter_->tubes[0].acquire_ms = fire_test_acquire_ms + 1;
    shooter_->fire_missiles(target_, 3000, false, 0.0f);
    EXPECT_EQ(missiles_in_flight(), 1u);
}

TEST_F(FireControlTest, TheVolleyKeepsToTheMissileRangesAndAltitudeBand)
{
    object_types[LT_MISSILE].min_altitude = 100.0f;
    object_types[LT_MISSILE].ceiling = 2000.0f;
    struct band_case {
        const char* name;
        int range;
        bool check;
        float height;
        bool locking;
    };
    // MIN R 100 and MAX R 5000 exclude their ends.
    const band_case cases[] = {
        {"inside", 3000, false, 0.0f, true},        {"at MIN R", 100, false, 0.0f, false},
        {"at MAX R", 5000, false, 0.0f, false},     {"below the band", 3000, true, 50.0f, false},
        {"above the band", 3000, true, 2500.0f, false}, {"within the band", 3000, true, 1000.0f, true},
    };
    for (const band_case& c : cases) {
        SCOPED_TRACE(c.name);
        engage(3000.0);
        // Range and height come from the row while the target stays at 3000. The first row passes
        // height 0, below the band's floor of 100, and still locks because its check flag is
        // false.
        shooter_->fire_missiles(target_, c.range, c.check, c.height);
        EXPECT_EQ(shooter_->tubes[0].acquire_ms != 0, c.locking);
    }
}

TEST_F(FireControlTest, TubeControlFiresOnceTheClockReachesTheLockTime)
{
    struct clock_case {
        int32_t clock;
        bool fired;
    };
    const clock_case cases[] = {{fire_test_acquire_ms - 1, false}, {fire_test_acquire_ms, true}};
    for (const clock_case& c : cases) {
        SCOPED_TRACE(c.clock);
        engage(3000.0);
        // The tube is given a target of its own, which is what tube_control works on; the volley
        // tests pass the object's target instead.
        shooter_->tubes[0].target = target_;
        shooter_->tubes[0].acquire_ms = c.clock;
        const size_t before = missiles_in_flight();
        shooter_->tube_control();
        EXPECT_EQ(missiles_in_flight() - before, c.fired ? 1u : 0u);
    }
}

TEST_F(FireControlTest, TubesAssignTheFirstHostileContactAndWarnThePlayer)
{
    engage(3000.0);
    dynamic* const sleeper = make(LT_FIGHTER, {2500.0, 0.0, 0.0});
    sleeper->dormant_ms = 1000;
    // The sleeper is listed first and is also nearer, so choosing target_ shows that a contact
    // which is not hostile is passed over.
    shooter_->contacts[0] = sleeper;
    shooter_->contacts[1] = target_;
    kit_.craft_slots();
    // Making the target the player's craft is what lets the warning show up, as FX_FIRED on the
    // shooter.
    player_craft = target_;
    shooter_->tube_control();
    EXPECT_EQ(shooter_->tubes[0].target, target_);
    EXPECT_EQ(shooter_->tubes[0].acquire_ms, 0) << "assigning starts no lock";
    EXPECT_NE(shooter_->fx_flags & FX_FIRED, 0);
}

TEST_F(FireControlTest, TubesDropATargetNoMissileFits)
{
    engage(3000.0);
    shooter_->tubes[0].target = target_;
    shooter_->tubes[0].acquire_ms = 300;
    // The target is moved after engage: 50 is under the missile's MIN R of 100, so the tube must
    // give up both the target and the 300 ms already on its clock.
    target_->pos = {50.0, 0.0, 0.0};  // inside MIN R
    shooter_->tube_engage(0, target_, 0);
    EXPECT_EQ(shooter_->tubes[0].target, nullptr);
    EXPECT_EQ(shooter_->tubes[0].acquire_ms, 0);
}

class TurretTest : public FireControlTest {
protected:
    // A carrier at the origin facing +x whose two turrets bear forward.
    dynamic* carrier() { return make(LT_CARRIER); }

    // A fighter hostile to the ship, its next tracked contact.
    dynamic* enemy(dynamic* ship, const vec3d& pos)
    {
        // The link runs from the enemy to the ship alone, and that is enough for the turrets to
        // treat it as hostile.
        dynamic* const e = make(LT_FIGHTER, pos);
        alliance_link(e, ship, true);
        int n = 0;
        // The contact list ends at its first null entry. The new enemy takes that place, so the
        // list keeps the order of the calls and needs a free entry left after it.
        while (ship->contacts[n] != nullptr)
            ++n;
        ship->contacts[n] = e;
        return e;
    }
};

TEST_F(TurretTest, TwoTurretsSpreadOverTwoEnemiesAndShareOne)
{
    dynamic* const ship = carrier();
    dynamic* const a = enemy(ship, {2000.0, 200.0, 0.0});
    dynamic* const b = enemy(ship, {2000.0, -200.0, 0.0});
    ship->turret_control();
    // The turrets take contacts in list order without doubling up while another enemy is free: a
    // goes to turret 0 and b to turret 1. With a single enemy both turrets take it.
    EXPECT_EQ(ship->turrets[0].target, a);
    EXPECT_EQ(ship->turrets[1].target, b);

    dynamic* const lone = carrier();
    dynamic* const only = enemy(lone, {2000.0, 0.0, 0.0});
    lone->turret_control();
    EXPECT_EQ(lone->turrets[0].target, only);
    EXPECT_EQ(lone->turrets[1].target, only);
}

TEST_F(TurretTest, ATurretWithoutAnEnemyPausesAndOnlyAnIdleTurretLooks)
{
    dynamic* const ship = carrier();
    ship->turret_control();
    EXPECT_EQ(ship->turrets[0].wait_ms, 300);
    dynamic* const e = enemy(ship, {2000.0, 0.0, 0.0});
    // The first call left a pause of 300 ms and no frame time passes here, so it is cleared by
    // hand to let turret 0 look again.
    ship->turrets[0].wait_ms = 0;
    ship->turrets[1].recharge = 50;
    ship->turret_control();
    EXPECT_EQ(ship->turrets[0].target, e);
    EXPECT_EQ(ship->turrets[1].target, nullptr) << "recharging";
}

TEST_F(TurretTest, WhatATurretMayEngage)
{
    // Each entry breaks one condition of a shot that is otherwise allowed. For the cone, the
    // position (1000, 1800) lies at atan(1.8), about 60.9 degrees off the nose, just past the
    // limit of 60.
    const std::vector<std::pair<const char*, std::function<void(dynamic&, dynamic&)>>> cases = {
        {"cloaked", [](dynamic&, dynamic& t) { t.cloak = 1; }},
        {"excluded from targeting", [](dynamic&, dynamic& t) { t.fx_flags |= FX_UNTARGETABLE; }},
        {"disabled", [](dynamic&, dynamic& t) { t.disabled = 1; }},
        {"not active", [](dynamic&, dynamic& t) { t.status = STATUS_DESTROYED; }},
        {"stealthy stranger", [](dynamic&, dynamic& t) { t.stealth = 1; }},
        {"two ranges away", [](dynamic&, dynamic& t) { t.pos = {6120.0, 0.0, 0.0}; }},
        {"outside the 60 degree cone", [](dynamic&, dynamic& t) { t.pos = {1000.0, 1800.0, 0.0}; }},
        {"behind", [](dynamic&, dynamic& t) { t.pos = {-2000.0, 0.0, 0.0}; }},
        {"not hostile", [](dynamic&, dynamic& t) { t.dormant_ms = 1000; }},
        {"a walker spares mines", [](dynamic& s, dynamic& t) {
             s.objdef->type = 14;
             t.objdef->type = OBJTYPE_MINE;
         }},
    };
    for (const auto& [name, spoil] : cases) {
        SCOPED_TRACE(name);
        dynamic* const ship = carrier();
        dynamic* const e = enemy(ship, {2000.0, 0.0, 0.0});
        // Shown to be allowed before it is spoiled, so that the refusal below can be put down to
        // the change.
        EXPECT_TRUE(ship->turret_can_engage(e, 0));
        // The walker case writes type codes into records shared by every carrier and fighter, so
        // both codes are saved here and put back after the check.
        const int16_t ship_type = ship->objdef->type;
        const int16_t enemy_type = e->objdef->type;
        spoil(*ship, *e);
        EXPECT_FALSE(ship->turret_can_engage(e, 0));
        ship->objdef->type = ship_type;
        e->objdef->type = enemy_type;
    }
}

TEST_F(TurretTest, AnEngagedTurretFiresWithLeadWhenItsLineIsClear)
{
    dynamic* const ship = carrier();
    dynamic* const e = enemy(ship, {2000.0, 0.0, 0.0});
    e->radius = 60.0f;  // big enough for both barrels' lines
    // Giving turret 0 its target directly skips the search; the call then goes straight on to
    // firing.
    ship->turrets[0].target = e;
    const size_t before = rounds();
    ship->turret_control();
    EXPECT_EQ(rounds() - before, 1u);
    EXPECT_EQ(ship->turrets[0].recharge, launch_carrier_charge);

    dynamic* const blocked = carrier();
    dynamic* const far = enemy(blocked, {2500.0, 0.0, 0.0});
    far->radius = 60.0f;
    // At x 900 this hull stands on the line from the origin to the enemy at 2500, so the turret
    // holds its fire and waits 500 ms.
    make(LT_CARRIER, {900.0, 0.0, 0.0});  // a neutral hull in the way
    blocked->turrets[0].target = far;
    blocked->turret_control();
    EXPECT_EQ(blocked->turrets[0].wait_ms, 500);
}

TEST(FireControlRules, MissileTypesSuitTheirTargets)
{
    struct engage_case {
        const char* name;
        bool surface;
        uint32_t missile;
        uint32_t target;
        bool volley;  // missile_can_engage
    };
    // In space the missile needs 0x1000 and must not have 0x400 as well, which is why 0x1400 is
    // refused. On a surface the missile's kind bit has to match the target's, and 0x1000 gets
    // nowhere.
    const engage_case cases[] = {
        {"space missile in space", false, 0x1000, 0, true},
        {"ground missile in space", false, 0x1400, 0, false},
        {"air missile in space", false, 0x800, 0, false},
        {"ground at ground", true, 0x400, 0x400, true},
        {"air at air", true, 0x800, 0x800, true},
        {"ground at air", true, 0x400, 0x800, false},
        {"space missile on a surface", true, 0x1000, 0x400, false},
    };
    test_support::ObjectKit kit;
    std::vector<object_type_source> types(2);
    types[0] = test_support::object_type("NONE.3D", 1);
    types[1] = test_support::object_type("M.3D", 0, OBJDEF_FLAG_MUNITION);
    kit.types(types);
    region space{};
    region ground{};
    // A surface_kind other than zero is what makes this region a surface; space keeps the zero it
    // was initialised with.
    ground.surface_kind = 7;
    for (const engage_case& c : cases) {
        SCOPED_TRACE(c.name);
        object_type_files[1].type_flags = c.missile;
        EXPECT_EQ(missile_can_engage(c.surface ? &ground : &space, 1, c.target), c.volley);
    }
}

TEST_F(FireControlTest, TubeMissilesOnASurfaceNeedTargetsOfTheirKind)
{
    engage(3000.0);
    region ground{};
    ground.surface_kind = 7;
    target_->region = &ground;
    struct tube_case {
        uint32_t missile;
        uint32_t target;
        bool fits;
    };
    // 0xC00 has both kind bits, 0x400 and 0x800, and is still refused for a 0x800 target, so
    // sharing one bit is not enough for a tube.
    const tube_case cases[] = {{0x400, 0x400, true}, {0x400, 0x800, false}, {0x800, 0x800, true},
                               {0xC00, 0x800, false}, {0x1000, 0x1000, false}};
    for (const tube_case& c : cases) {
        SCOPED_TRACE(testing::Message() << std::hex << c.missile << " at " << c.target);
        object_type_files[LT_MISSILE].type_flags = c.missile;
        object_type_files[LT_FIGHTER].type_flags = c.target;
        EXPECT_EQ(tube_can_engage(LT_MISSILE, target_), c.fits);
    }
    // A region item's object carries its item number, past the types: it is of no kind.
    object_type_files[LT_MISSILE].type_flags = 0x400;
    const int16_t own_type = target_->objdef_index;
    // object_type_count is one past the last valid index, so tube_can_engage has to check the
    // range before it looks up the target's flags.
    target_->objdef_index = static_cast<int16_t>(object_type_count);
    EXPECT_FALSE(tube_can_engage(LT_MISSILE, target_));
    target_->objdef_index = own_type;
    // ground is a local variable, so the target must stop pointing at it before the test returns.
    target_->region = sol_;
}

TEST_F(FireControlTest, TargetsSuitTheAreaOrders)
{
    engage(3000.0);
    struct order_case {
        const char* name;
        uint8_t order;
        int16_t param;
        int16_t target_type;
        double distance;
        bool suits;
    };
    // Strike, SAD, SEAD and CAP accept targets at 1e9, so distance does not limit them. Patrol
    // does have a limit, between 1199000 and 1201000. For SAD a parameter of -1 takes any type,
    // while 22 takes type 22 and 21 refuses it.
    const order_case cases[] = {
        {"strike", ORDER_STRIKE, 0, 22, 1e9, true},
        {"SAD any", ORDER_SAD, -1, 22, 1e9, true},
        {"SAD of the type", ORDER_SAD, 22, 22, 1e9, true},
        {"SAD of another type", ORDER_SAD, 21, 22, 1e9, false},
        {"SEAD at a fighter", ORDER_SEAD, -1, 22, 1e9, false},
        {"SEAD at a ground unit", ORDER_SEAD, -1, 11, 1e9, true},
        {"CAP at a transport, forward-gun param", ORDER_CAP, 21, 21, 1e9, true},
        {"CAP at a ground unit", ORDER_CAP, -1, 11, 1e9, false},
        {"patrol within reach", ORDER_PATROL, 0, 22, 1199000.0, true},
        {"patrol beyond reach", ORDER_PATROL, 0, 22, 1201000.0, false},
        {"recover", ORDER_RECOVER, 0, 22, 1e9, true},
    };
    // The type code is written into the fighter record, which shooter and target share, so the
    // original is kept and restored after the loop.
    const int16_t saved = target_->objdef->type;
    for (const order_case& c : cases) {
        SCOPED_TRACE(c.name);
        shooter_->order = c.order;
        shooter_->order_param = c.param;
        target_->objdef->type = c.target_type;
        target_->pos = {c.distance, 0.0, 0.0};
        EXPECT_EQ(shooter_->target_suits_order(target_), c.suits);
    }
    target_->objdef->type = saved;
}

TEST_F(FireControlTest, GunSoundsFollowTheSetting)
{
    const SettingDefault table[] = {{"Sound", config_type_string, "NpcCraftGunSounds", "ALL"}};
    config_mgr.setSettingTable(table, 1);
    kit_.craft_slots();
    engage(1000.0);
    struct sound_case {
        const char* setting;
        bool at_player;
        bool when_off;
        bool heard;
    };
    // ALL is heard whoever is shot at, and AT MY CRAFT is heard when the target is the player's
    // craft. OFF silences even that, unless the caller passes true for when_off.
    const sound_case cases[] = {
        {"ALL", false, false, true},        {"AT MY CRAFT", false, false, false},
        {"AT MY CRAFT", true, false, true}, {"OFF", true, false, false},
        {"OFF", false, true, true},
    };
    for (const sound_case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.setting << c.at_player << c.when_off);
        config_mgr.setString("NpcCraftGunSounds", c.setting);
        player_craft = c.at_player ? target_ : nullptr;
        EXPECT_EQ(npc_gun_sound_heard(target_, c.when_off), c.heard);
    }
    // The table is local to this test while config_mgr is global, so the table is taken out again
    // before the test returns.
    config_mgr.setSettingTable(nullptr, 0);
}

TEST_F(FireControlTest, MuzzleFlashesAgeAndAreFreedWhenTheirTimeRunsOut)
{
    engage(1000.0);
    shooter_->add_muzzle_flash({0.0, 0.0, 0.0}, {1.0, 0.0, 0.0}, 1.0f, 4);
    frame_ms = 100;
    shooter_->age_muzzle_flashes();
    ASSERT_NE(shooter_->aux_list, nullptr);
    // The flashes start with 125 ms: one frame of 100 leaves 25, and a second frame uses up the
    // rest.
    EXPECT_EQ(shooter_->aux_list->life_ms, 25);
    EXPECT_NE(shooter_->aux_list->next, nullptr);
    shooter_->age_muzzle_flashes();
    // The list held more than one entry after the first frame, so a null head means that all of
    // them were unlinked in one pass.
    EXPECT_EQ(shooter_->aux_list, nullptr);
}

}  // namespace
}  // namespace launch_test
