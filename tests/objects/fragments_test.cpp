// Blast fragments: how many a wreck throws, how far out they start, how fast and which way they
// fly, and when none are thrown.
#include <gtest/gtest.h>

#include <cmath>

#include "draw/camera_view.h"
#include "model/redraw_passes.h"
#include "wreck_fixture.h"

namespace wreck_kit {
namespace {

double fragments_distance(const dynamic& a, const dynamic& b)
{
    vec3d d;
    vec3d_sub(d, a.pos, b.pos);
    return std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
}

// Fragments start with the wreck's own motion, so their speed and direction mean something only
// once it is subtracted.
vec3d fragments_relative_velocity(const dynamic& fragment, const dynamic& wreck)
{
    vec3d v;
    return vec3d_sub(v, fragment.vel, wreck.vel);
}

using FragmentsTest = WreckFixture;

struct fragments_case {
    const char* what;
    int type;
    float radius;
    size_t count;
    double size;         // distance from the wreck's centre at the start
    double top_speed;    // in sizes per second
    int first_frag_type;
    int last_frag_type;
};

TEST_F(FragmentsTest, CountSizeSpeedAndKindFollowTheWrecksType)
{
    // The starting distance is the radius for the fighter (4) and the base (30), but 5 for the
    // grenade and 10 for the rocket of radius 2. Speeds run from half that distance to top_speed
    // times it: 2 to 20 for the fighter, 2.5 to 21.25 for the grenade.
    const fragments_case cases[] = {
        {"fighter, blast size 3", WRECK_FIGHTER, 4.0f, 30, 4.0, 5.0, 3, 7},
        {"grenade: size 5 whatever its radius", WRECK_GRENADE, 0.1f, 50, 5.0, 4.25, 1, 2},
        {"rocket of radius 2: size 10", WRECK_ROCKET, 2.0f, 20, 10.0, 5.0, 1, 2},
        {"rebuilt base", WRECK_BASE, 30.0f, 20, 30.0, 5.0, 6, 8},
        {"blast size 0", WRECK_GROUND, 4.0f, 0, 0.0, 0.0, 0, 0},
        {"asteroid", WRECK_ASTEROID, 4.0f, 0, 0.0, 0.0, 0, 0},
    };
    for (const fragments_case& c : cases) {
        SCOPED_TRACE(c.what);
        // Fragments of the previous row would otherwise be counted with this one's.
        clear_fragments();
        dynamic* const w = wreck(c.type, c.radius);
        // A moving wreck shows that its velocity is passed on: without that, the relative speeds
        // below would be off by 100.
        w->vel = {100.0, 0.0, 0.0};
        w->destroyed_step(33);
        const std::vector<dynamic*> thrown = fragments();
        ASSERT_EQ(thrown.size(), c.count);
        for (const dynamic* fragment : thrown) {
            EXPECT_NEAR(fragments_distance(*fragment, *w), c.size, c.size * 1e-4);
            const vec3d v = fragments_relative_velocity(*fragment, *w);
            const double speed = std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
            EXPECT_GE(speed, 0.5 * c.size - 1e-3);
            EXPECT_LE(speed, c.top_speed * c.size + 1e-3);
            vec3d out;
            vec3d_sub(out, fragment->pos, w->pos);
            // A positive dot product means that the velocity has a part pointing outward, not that
            // it is exactly radial.
            EXPECT_GT(vec3d_dot(v, out), 0.0f) << "flies away from the wreck";
            EXPECT_GE(fragment->objdef_index, c.first_frag_type);
            EXPECT_LE(fragment->objdef_index, c.last_frag_type);
            EXPECT_EQ(fragment->launcher, w);
            // Comparing the masked value with the whole mask requires both bits, where a plain
            // nonzero test would accept either one.
            EXPECT_EQ(fragment->flags & 0x210000u, 0x210000u) << "tumbling, thrown debris";
            EXPECT_GE(fragment->spin_rate, 100000);
            EXPECT_LT(fragment->spin_rate, 300000);
        }
    }
}

TEST_F(FragmentsTest, NoneStartsDownwardFromAWreckOnAPlanetsGround)
{
    sol_->surface_kind = 7;
    for (const int type : {WRECK_FIGHTER, WRECK_GRENADE}) {
        dynamic* const w = wreck(type);
        w->on_ground = 1;
        w->blast_fragments();
    }
    const std::vector<dynamic*> thrown = fragments();
    // Nothing is cleared between the two wrecks, so this is the sum of both: 30 from the fighter
    // and 50 from the grenade.
    ASSERT_EQ(thrown.size(), 80u);
    for (const dynamic* fragment : thrown) {
        // The launcher tells which of the two wrecks a fragment has to be compared with.
        const dynamic& w = *fragment->launcher;
        EXPECT_GE(fragment->pos.z, w.pos.z);
        EXPECT_GE(fragment->vel.z, w.vel.z);
    }
}

// The counterpart of the ground test: without on_ground set, the lower half of the directions is
// open, and one fragment going down is enough to show it.
TEST_F(FragmentsTest, InFlightOrInSpaceSomeGoDownward)
{
    dynamic* const w = wreck(WRECK_FIGHTER);
    w->blast_fragments();
    int downward = 0;
    for (const dynamic* fragment : fragments())
        downward += fragment->vel.z < w->vel.z ? 1 : 0;
    EXPECT_GT(downward, 0);
}

struct fragments_off_case {
    const char* what;
    int type;
    int crash_camera;
    uint8_t pass;
};

TEST_F(FragmentsTest, NoneForPersonsWhileTheCrashCameraRunsOrWithThePassOff)
{
    const fragments_off_case cases[] = {
        {"person", WRECK_PERSON, 0, 1},
        {"crash camera", WRECK_FIGHTER, 2, 1},
        {"fragment pass off", WRECK_FIGHTER, 0, 0},
    };
    for (const fragments_off_case& c : cases) {
        SCOPED_TRACE(c.what);
        // Both switches are globals, so they go back to their normal values before the next row.
        // The list is not cleared between rows: fragments thrown in one row would fail the later
        // ones too.
        crash_camera_state = c.crash_camera;
        redraw_pass_flags[4] = c.pass;
        wreck(c.type)->blast_fragments();
        crash_camera_state = 0;
        redraw_pass_flags[4] = 1;
        EXPECT_TRUE(fragments().empty());
    }
}

}  // namespace
}  // namespace wreck_kit
