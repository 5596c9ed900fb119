// Complex explosions: the definitions of specialfx.ini and the timing of the bursts and trails.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "effects/effects_manager.h"
#include "effects/explosions.h"
#include "effects/contrails.h"
#include "fast_effects_fixture.h"

namespace effects_test {
namespace {

// Lines count only inside a section whose name begins with "explosions" in any case, so the first
// texture and the [sounds] and [other] entries are dropped. A colon starts a definition and the
// lines after it are its components. Since more.dds comes before a new colon line, it joins
// fighter.xpl across the section break.
constexpr char specialfx_text[] = "blast.dds\n"
                                  "[sounds]\n:IGNORED\nx.dds\n"
                                  "[Explosions]\n# a comment\n:fighter.xpl\nflare01.dds,3\nShockWave01.dds\n"
                                  "[other]\nnot.dds\n"
                                  "[EXPLOSIONS2]\nmore.dds,2\n:civil.xpl\nshock.dds,0\nshockwav.dds,x\n";

TEST(ExplosionDefsTest, OnlyExplosionSectionsCountAndComponentsTakeTheirCountsAndKinds)
{
    for (const bool crlf : {false, true}) {
        std::string text;
        // Going through a std::string leaves out the array's terminating zero, which a loop over
        // the array itself would copy into the text.
        for (const char c : std::string(specialfx_text)) {
            if (crlf && c == '\n')
                text += '\r';
            text += c;
        }
        const std::vector<ExplosionDef> defs = read_explosion_defs(text);
        ASSERT_EQ(defs.size(), 2u);
        EXPECT_EQ(defs[0].name, "fighter.xpl");
        ASSERT_EQ(defs[0].components.size(), 3u) << "a second section goes on with the last definition";
        const ExplosionComponent& flare = defs[0].components[0];
        EXPECT_EQ(flare.texture, "flare01.dds");
        EXPECT_EQ(flare.count, 3);
        EXPECT_EQ(flare.kind, ExplosionComponent::kind_flare);
        EXPECT_EQ(defs[0].components[1].kind, ExplosionComponent::kind_shockwave) << "in any case";
        EXPECT_EQ(defs[0].components[1].count, 1) << "without a count";
        EXPECT_EQ(defs[0].components[2].texture, "more.dds");
        ASSERT_EQ(defs[1].components.size(), 2u);
        EXPECT_EQ(defs[1].components[0].count, 0);
        EXPECT_EQ(defs[1].components[1].kind, ExplosionComponent::kind_flare) << "only part of the word";
        // A missing count means 1, but a count that cannot be read means 0, so the two cases must
        // stay apart in the parser.
        EXPECT_EQ(defs[1].components[1].count, 0) << "a count that is no number";
    }
}

class ExplosionTest : public FastEffectsTest {
protected:
    void TearDown() override
    {
        explosion_defs.clear();
        FastEffectsTest::TearDown();
    }
    // Captures, updates and renders as the model drawing and the manager do, in steps of dt.
    static void run(dvFastComplexExplosion& explosion, float seconds, float dt)
    {
        for (float t = 0.0f; t < seconds - 1e-4f; t += dt) {
            explosion.captureTransform();
            explosion.update(dt);
            explosion.render();
        }
    }
};

TEST_F(ExplosionTest, ThreeFlaresAndAShockwaveSpreadOverFourAndAHalfSeconds)
{
    explosion_defs = read_explosion_defs("[explosions]\n:test\nflare.dds,3\nshockwave.dds\n");
    // The name is matched in any case, so "TEST" finds the definition called test.
    dvFastComplexExplosion explosion(false, nullptr, "TEST");
    EXPECT_FLOAT_EQ(explosion.spreadTime, 4.5f);
    float end = 0.0f;
    for (const ExplosionBurst& burst : explosion.components[0].bursts)
        end = std::max(end, burst.start + burst.duration);
    ASSERT_EQ(explosion.components[1].bursts.size(), 1u);
    // The shockwave is timed from the flares: it starts 0.4 s before the last of their bursts
    // ends.
    EXPECT_FLOAT_EQ(explosion.components[1].bursts[0].start, end - 0.4f);
    // Steps of 0.25 s are exact in binary, so 38 of them land on 9.5 s precisely. The explosion is
    // not finished at that limit, only past it, which the extra step to 9.75 s shows.
    run(explosion, 9.5f, 0.25f);
    EXPECT_FALSE(explosion.finished);
    run(explosion, 0.25f, 0.25f);
    EXPECT_TRUE(explosion.finished) << "done past spreadTime + 5 s";
}

TEST_F(ExplosionTest, TrailsFadeInFadeOutAndStopDrawing)
{
    struct Case {
        float time;
        float alpha;
        bool drawn;
    };
    const Case cases[] = {{0.1f, 0.5f, true}, {3.0f, 0.5f, true}, {4.0f, 0.0f, false}};
    for (const Case& c : cases) {
        dvFastComplexExplosion explosion(false, nullptr, "none");
        // Set one step early, so that update(0.05f) brings the explosion to the time of the case.
        explosion.time = c.time - 0.05f;
        explosion.captureTransform();
        explosion.update(0.05f);
        for (dvFastSmokeContrail* const trail : explosion.trails)
            trail->updated = true;
        explosion.render();
        EXPECT_NEAR(explosion.trails[0]->alpha, c.alpha, 1e-4f) << c.time;
        // Drawing a trail clears its updated flag, so a flag still set after render() shows that
        // the trail was skipped.
        EXPECT_EQ(explosion.trails[0]->updated, !c.drawn) << c.time;
    }
}

TEST_F(ExplosionTest, WithoutADefinitionOnlyTheTrailsFlyForAShortWhile)
{
    dvFastComplexExplosion explosion(true, nullptr, "missing.xpl");
    EXPECT_TRUE(explosion.components.empty());
    EXPECT_GT(explosion.gravity, 0.0f);
    // The last quarter second takes the time past bare_spread_time + 5 s, the same kind of limit
    // as with a definition.
    run(explosion, dvFastComplexExplosion::bare_spread_time + 5.25f, 0.25f);
    EXPECT_TRUE(explosion.finished);
}

}  // namespace
}  // namespace effects_test
