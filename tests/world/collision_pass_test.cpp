// The region's collision pass: which pairs may meet at all, how far a munition or a mine reaches,
// and the gun, turret and light-projectile tests with their damage.
#include <gtest/gtest.h>

#include <cstring>
#include <limits>
#include <string>

#include "collision_fixture.h"
#include "core/object_types.h"
#include "core/region_table.h"
#include "objects/dynamic.h"
#include "support/object_kit.h"
#include "world/collision_pair.h"
#include "world/collision_pass.h"
#include "world/collision_stats.h"
#include "world/world_tick.h"

namespace collision_test {
namespace {

class CollisionPassTest : public CollisionFixture {
protected:
    // A and B closing head on, meeting at the origin at the end of the frame.
    void close_in(int16_t type_a, int16_t type_b)
    {
        a_ = make(type_a, vec3d{0.0, 0.0, 0.0}, vec3d{300.0, 0.0, 0.0});
        b_ = make(type_b, vec3d{0.0, 0.0, 0.0}, vec3d{-300.0, 0.0, 0.0});
    }

    // Either struck the other; a munition that struck is set at its contact and stops.
    bool met() const
    {
        return a_->last_collider == b_ || b_->last_collider == a_ || (a_->coll_flags & COLL_PASS_MARK) != 0
            || (b_->coll_flags & COLL_PASS_MARK) != 0;
    }

    dynamic* a_ = nullptr;
    dynamic* b_ = nullptr;
};

// Pairs the pass never lets meet, beside the pairs that do.
TEST_F(CollisionPassTest, OnlyPairsThatMayMeetAreTested)
{
    struct Case {
        const char* what;
        int16_t a;
        int16_t b;
        void (*set_up)(dynamic& a, dynamic& b);
        bool meets;
    };
    const auto none = [](dynamic&, dynamic&) {};
    const Case cases[] = {
        {"two fighters", col_fighter, col_fighter, none, true},
        {"a type 2 craft is met only as the inner object", col_civil, col_fighter, none, true},
        {"two type 2 craft", col_civil, col_civil, none, false},
        {"munition and its launcher", col_fighter, col_dart, [](dynamic& a, dynamic& b) { b.launcher = &a; }, false},
        {"munition and another craft", col_fighter, col_dart, none, true},
        {"two munitions", col_dart, col_dart, none, false},
        {"munition and a mine", col_dart, col_mine, none, true},
        {"two fixed objects", col_rock, col_rock,
         [](dynamic& a, dynamic& b) { a.move_mode = b.move_mode = MOVE_FIXED_ORBIT; }, false},
        {"tow partners", col_fighter, col_fighter,
         [](dynamic& a, dynamic& b) {
             a.towing = &b;
             b.towed_by = &a;
         },
         false},
        {"stowed", col_fighter, col_fighter, [](dynamic&, dynamic& b) { b.status = STATUS_STOWED; }, false},
        {"vanished", col_fighter, col_fighter, [](dynamic&, dynamic& b) { b.status = STATUS_VANISHED; }, false},
        {"beaming up", col_fighter, col_fighter, [](dynamic&, dynamic& b) { b.ai_state = AI_STATE_BEAM_UP; }, false},
        {"beaming down", col_fighter, col_fighter, [](dynamic& a, dynamic&) { a.ai_state = AI_STATE_BEAM_DOWN; },
         false},
        {"OTS target lock", col_fighter, col_fighter, [](dynamic&, dynamic& b) { b.order = ORDER_OTS_TARGET_LOCK; },
         false},
        {"ramming on purpose", col_fighter, col_fighter,
         [](dynamic& a, dynamic& b) {
             a.target = &b;
             a.ai_state = AI_STATE_COLLIDE;
         },
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        close_in(c.a, c.b);
        c.set_up(*a_, *b_);
        collide_region(sol_);
        EXPECT_EQ(met(), c.meets);
        test_support::free_region_objects(sol_);
    }
}

// Two craft are examined in both orders: the impulse twice, the damage once.
TEST_F(CollisionPassTest, TwoCraftMeetInBothOrdersButAreDamagedOnce)
{
    close_in(col_fighter, col_fighter);
    test_support::CapturedDebugLog log(1);
    collide_region(sol_);
    const std::string text = log.text();
    const size_t first = text.find("collided (dmg:");
    ASSERT_NE(first, std::string::npos) << text;
    EXPECT_EQ(text.find("collided (dmg:", first + 1), std::string::npos);
    EXPECT_LT(a_->vel.x, 0.0);
    EXPECT_GT(b_->vel.x, 0.0);
}

// A craft that rams one more than five times its size is set back before the contact without
// damage, and the large one goes on as it was; at five times or less both take the impact.
TEST_F(CollisionPassTest, ACraftRammingOneMoreThanFiveTimesItsSizeIsSetBackUndamaged)
{
    struct Case {
        const char* what;
        float radius_a;
        float radius_b;
        bool damaged;
    };
    const Case cases[] = {
        {"B five times A", 10.0f, 50.0f, true},
        {"B just over five times A", 10.0f, 50.5f, false},
        {"A just over five times B", 50.5f, 10.0f, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        close_in(col_fighter, col_fighter);
        a_->radius = c.radius_a;
        b_->radius = c.radius_b;
        dynamic& small = c.radius_a < c.radius_b ? *a_ : *b_;
        dynamic& large = c.radius_a < c.radius_b ? *b_ : *a_;
        const vec3d large_vel = large.vel;
        test_support::CapturedDebugLog log(1);
        collide_region(sol_);
        EXPECT_TRUE(met());
        EXPECT_EQ(log.text().find("collided (dmg:") != std::string::npos, c.damaged) << log.text();
        EXPECT_EQ(small.hull < small.hull_max, c.damaged);
        EXPECT_EQ(large.hull < large.hull_max, c.damaged);
        if (!c.damaged) {
            EXPECT_NE(small.coll_flags & COLL_PASS_MARK, 0);
            EXPECT_EQ(small.sweep_from.x, small.pos.x);
            EXPECT_EQ(large.vel.x, large_vel.x);
        }
        test_support::free_region_objects(sol_);
    }
}

// A munition homing at speed on a small target meets it by the sphere alone, with three times the
// reach; slow, or not homing on it, the model decides (and here misses).
TEST_F(CollisionPassTest, AFastHomingMunitionMeetsASmallTargetByItsSphere)
{
    struct Case {
        const char* what;
        double speed;
        bool homing;
        bool meets;
    };
    const Case cases[] = {
        {"homing at speed", 500.0, true, true},
        {"homing, slow", 40.0, true, false},
        {"not homing", 500.0, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Reach 2 x (2 + 10) = 24, three times that 72: the missile ends 60 short of the fighter.
        a_ = make(col_fighter, vec3d{60.0, 0.0, 0.0});
        b_ = make(col_dart, vec3d{0.0, 0.0, 0.0}, vec3d{c.speed, 0.0, 0.0});
        b_->target = c.homing ? a_ : nullptr;
        collide_region(sol_);
        EXPECT_EQ(met(), c.meets);
        test_support::free_region_objects(sol_);
    }
}

// A proximity mine reaches 250 further before the reach is doubled: (3 + 10 + 250) x 2 = 526.
TEST_F(CollisionPassTest, AProximityMineReachesFurther)
{
    for (const double distance : {500.0, 540.0}) {
        SCOPED_TRACE(distance);
        a_ = make(col_mine, vec3d{0.0, 0.0, 0.0});
        b_ = make(col_fighter, vec3d{distance, 0.0, 0.0});
        collide_region(sol_);
        EXPECT_EQ(met(), distance < 526.0);
        test_support::free_region_objects(sol_);
    }
}

// A mine that comes into a region whose last pass had none reaches as far on its first pass.
TEST_F(CollisionPassTest, AMineReachesFurtherOnThePassItComesIn)
{
    b_ = make(col_fighter, vec3d{500.0, 0.0, 0.0});
    collide_region(sol_);
    a_ = make(col_mine, vec3d{0.0, 0.0, 0.0});
    collide_region(sol_);
    EXPECT_TRUE(met());
}

// A pair is turned away unclassified only beyond the farthest reach of every test the pass may
// ask of it: the wide sphere's three times, the wide test's four, a proximity mine's extra reach.
TEST_F(CollisionPassTest, OnlyPairsBeyondEveryTestsReachAreTurnedAway)
{
    struct Case {
        const char* what;
        int16_t a;
        int16_t b;
        bool wide;
        double farthest;
    };
    const Case cases[] = {
        {"two fighters: 3 x 2 x (10 + 10)", col_fighter, col_fighter, false, 120.0},
        {"two fighters tested wide: 4 x 2 x (10 + 10)", col_fighter, col_fighter, true, 160.0},
        {"a proximity mine: 3 x 2 x (3 + 10 + 250)", col_mine, col_fighter, false, 1578.0},
    };
    for (const Case& c : cases) {
        for (const int percent : {99, 101}) {
            SCOPED_TRACE(testing::Message() << c.what << " at " << percent << "% of it");
            a_ = make(c.a, vec3d{0.0, 0.0, 0.0});
            b_ = make(c.b, vec3d{0.01 * percent * c.farthest, 0.0, 0.0});
            EXPECT_EQ(collision_pair_beyond_reach(*a_, *b_, c.wide), percent > 100);
            // Without a mine the bounds kept of the two paths tell the same.
            if (c.a != col_mine) {
                EXPECT_EQ(collision_bounds_beyond_reach(collision_bounds_of(collision_path_of(*a_)),
                                                        collision_bounds_of(collision_path_of(*b_)), c.wide),
                          percent > 100);
            }
            test_support::free_region_objects(sol_);
        }
    }
}

// The reach test on two paths' bounds: apart only when both ends of the shorter path lie on one
// side of the box round the longer one grown by the reach, on some axis; an end that is not a
// number lies on no side. A path with such an end is never the longer. Radii 5 and 5: the
// farthest reach is 3 x 2 x (5 + 5) = 60.
TEST_F(CollisionPassTest, PathBoundsAreApartOnlyWithBothEndsOnOneSide)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct Case {
        const char* what;
        vec3d a_from;
        vec3d a_to;
        vec3d b_from;
        vec3d b_to;
        bool apart;
    };
    const Case cases[] = {
        {"beside the long path, within reach", {0, 0, 0}, {1000, 0, 0}, {500, 59, 0}, {510, 59, 0}, false},
        {"beside the long path, beyond reach", {0, 0, 0}, {1000, 0, 0}, {500, 61, 0}, {510, 61, 0}, true},
        {"beyond its low end", {0, 0, 0}, {1000, 0, 0}, {-70, 0, 0}, {-61, 0, 0}, true},
        {"beyond its high end, the long path backwards", {1000, 0, 0}, {0, 0, 0}, {1061, 0, 0}, {1070, 0, 0}, true},
        {"below on z", {0, 0, 0}, {1000, 0, 0}, {500, 0, -80}, {500, 0, -70}, true},
        {"the ends on both sides", {0, 0, 0}, {1000, 0, 0}, {500, -100, 0}, {500, 100, 0}, false},
        {"the longer path second", {500, 70, 0}, {500, 80, 0}, {0, 0, 0}, {1000, 0, 0}, true},
        {"the longer path second, within reach", {500, 50, 0}, {500, 58, 0}, {0, 0, 0}, {1000, 0, 0}, false},
        {"an end of the other path not a number", {500, 61, 0}, {500, nan, 0}, {0, 0, 0}, {1000, 0, 0}, false},
        {"an end of the boxed path not a number", {500, 0, 70}, {500, 0, 80}, {0, 0, 0}, {nan, 0, 0}, true},
        {"the boxed path nowhere", {500, 0, 70}, {500, 0, 80}, {nan, nan, nan}, {nan, nan, nan}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const collision_path a{c.a_from, c.a_to, 5.0f};
        const collision_path b{c.b_from, c.b_to, 5.0f};
        EXPECT_EQ(collision_bounds_beyond_reach(collision_bounds_of(a), collision_bounds_of(b), false), c.apart);
    }
}

// Craft closing on the same target are tested four times as far as the sphere, and spread out
// when that finds them near; the munition closing on it too never is, as munitions are not.
TEST_F(CollisionPassTest, OnlyCraftClosingOnTheSameTargetAreTestedWide)
{
    struct Case {
        const char* what;
        int16_t b;
        bool same_target;
        bool spread;
    };
    const Case cases[] = {
        {"two fighters on the same target", col_fighter, true, true},
        {"two fighters on different targets", col_fighter, false, false},
        {"a fighter and a dart on the same target", col_dart, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        dynamic* const mark = make(col_station, vec3d{50000.0, 0.0, 0.0});
        dynamic* const other_mark = make(col_station, vec3d{-50000.0, 0.0, 0.0});
        // 140 apart across y: beyond three times the reach, within four times it.
        a_ = make(col_fighter, vec3d{0.0, 0.0, 0.0}, vec3d{100.0, 0.0, 0.0});
        b_ = make(c.b, vec3d{0.0, 2.0 * (collision_radius(col_fighter) + collision_radius(c.b)) * 3.5, 0.0},
                  vec3d{100.0, 0.0, 0.0});
        a_->target = mark;
        b_->target = c.same_target ? mark : other_mark;
        collide_region(sol_);
        EXPECT_EQ(vec3d_length(a_->goal) != 0.0, c.spread);
        test_support::free_region_objects(sol_);
    }
}

// The pass leaves out the pairs whose paths lie far apart, yet finds every contact: a type 2 craft
// that crossed 3000 m this frame into a fighter at rest (met only as the inner object, so only the
// fighter's search can find it, though its path starts far behind every box near the fighter),
// and pairs closing side by side at one x, 1000 m apart across y and z.
TEST_F(CollisionPassTest, ContactsAreFoundWhereverThePathsLie)
{
    dynamic* const fighter = make(col_fighter, vec3d{5000.0, 0.0, 0.0});
    dynamic* const streak = make(col_civil, vec3d{5000.0, 0.0, 0.0}, vec3d{3000.0 / collision_frame_s, 0.0, 0.0});
    struct side_by_side {
        dynamic* first;
        dynamic* second;
    } pairs[5];
    for (int i = 0; i < 5; ++i) {
        const vec3d at{0.0, 1000.0 * (i % 3), 1000.0 * (i / 3)};
        pairs[i] = {make(col_fighter, at, vec3d{300.0, 0.0, 0.0}), make(col_fighter, at, vec3d{-300.0, 0.0, 0.0})};
    }
    collide_region(sol_);
    EXPECT_EQ(fighter->last_collider, streak);
    for (const side_by_side& p : pairs) {
        EXPECT_EQ(p.first->last_collider, p.second);
        EXPECT_EQ(p.second->last_collider, p.first);
    }
}

class CollisionBeamTest : public CollisionPassTest {
protected:
    // The gunship at the origin with one gun and one turret, both beams along +x for 1000 m.
    dynamic* gunship()
    {
        dynamic* const ship = make(col_gunship, vec3d{0.0, 0.0, 0.0});
        ship->objdef->gun_count = 1;
        ship->objdef->turret_count = 1;
        ship->objdef->gun_charge = 700;
        ship->guns = new gun[1]();
        ship->turrets = new turret[1]();
        return ship;
    }

    static void aim(vec3d& start, vec3d& end, const vec3d& from)
    {
        start = from;
        end = vec3d{from.x + 1000.0, from.y, from.z};
    }
};

// A gun beam stops at the nearest object it meets and burns it for at least 1 point a frame.
TEST_F(CollisionBeamTest, TheNearestObjectOnTheBeamIsBurnt)
{
    dynamic* const ship = gunship();
    dynamic* const far = make(col_rock, vec3d{600.0, 0.0, 0.0});
    dynamic* const near = make(col_rock, vec3d{300.0, 0.0, 0.0});
    gun& g = ship->guns[0];
    aim(g.beam_start, g.beam_end, vec3d{12.0, 0.0, 0.0});
    g.beam_ms = 500;
    g.ammo = col_laser;
    object_types[col_laser].energy = 0;
    collision_candidates = 0;
    collision_pairs_tested = 0;
    test_support::CapturedDebugLog log(1);
    collide_region(sol_);
    EXPECT_NEAR(g.beam_end.x, 250.0, 1e-3);
    EXPECT_EQ(g.retarget_ms, 50);
    EXPECT_NE(log.text().find("1 unit hit on"), std::string::npos) << log.text();
    EXPECT_EQ(log.text().find("unit hit on", log.text().find("unit hit on") + 1), std::string::npos);
    EXPECT_EQ(collision_candidates, 2);
    EXPECT_EQ(collision_pairs_tested, 2);
    (void)far;
    (void)near;
}

// The statistics line shows the tested share of the candidates, only at debug level 3 and up and
// only after a frame with candidates; a short buffer keeps its terminator.
TEST(CollisionStatsTest, TheLineShowsTheTestedShareOfTheCandidates)
{
    const struct {
        int level;
        int candidates;
        int tested;
        const char* text;
    } cases[] = {
        {3, 3, 2, "CD 66%  000003  "}, {4, 1000000, 1000000, "CD 100%  1000000  "},
        {2, 3, 2, ""},                 {3, 0, 0, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        test_support::CapturedDebugLog log(c.level);
        collision_candidates = c.candidates;
        collision_pairs_tested = c.tested;
        char line[128];
        EXPECT_EQ(collision_stats_text(line, sizeof line), static_cast<int>(std::strlen(c.text)));
        EXPECT_STREQ(line, c.text);
    }
    test_support::CapturedDebugLog log(3);
    collision_candidates = 3;
    collision_pairs_tested = 2;
    char shortline[5];
    EXPECT_EQ(collision_stats_text(shortline, sizeof shortline), 4);
    EXPECT_STREQ(shortline, "CD 6");
    collision_candidates = 0;
    collision_pairs_tested = 0;
}

// A turret beam whose first object is its own ship goes off, drops its target and waits.
TEST_F(CollisionBeamTest, ATurretBeamThatHitsItsOwnShipSwitchesOff)
{
    dynamic* const ship = gunship();
    dynamic* const rock = make(col_rock, vec3d{300.0, 0.0, 0.0});
    turret& t = ship->turrets[0];
    aim(t.beam_start, t.beam_end, vec3d{0.0, 0.0, 0.0});
    t.beam_ms = 500;
    t.target = rock;
    t.ammo = col_laser;
    collide_region(sol_);
    EXPECT_EQ(t.beam_ms, 0);
    EXPECT_EQ(t.target, nullptr);
    EXPECT_EQ(t.wait_ms, 1700);
}

// A laser bolt does at least 1 point on a hit and is spent; a bolt never hits its launcher.
TEST_F(CollisionBeamTest, ALaserHitDoesAtLeastOnePoint)
{
    dynamic* const shooter = make(col_fighter, vec3d{-80.0, 0.0, 0.0});
    dynamic* const rock = make(col_rock, vec3d{0.0, 0.0, 0.0});
    dynamic* const bolt = light(col_laser, shooter, vec3d{-90.0, 0.0, 0.0}, vec3d{-30.0, 0.0, 0.0});
    bolt->energy = 3;
    bolt->life_ms = 2000;
    test_support::CapturedDebugLog log(1);
    collide_region(sol_);
    EXPECT_EQ(bolt->life_ms, -1);
    EXPECT_NE(log.text().find("1 unit hit on"), std::string::npos) << log.text();
    EXPECT_EQ(rock->last_collider, bolt);
    EXPECT_EQ(shooter->last_collider, nullptr);
}

}  // namespace
}  // namespace collision_test
