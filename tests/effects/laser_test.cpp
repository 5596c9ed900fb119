// Laser beams on the recording renderer: how they fade, where their corners and texture
// coordinates lie in view space, their length from the settings, and beams with no direction.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <memory>

#include "effects/laser.h"
#include "effects/sfx_params.h"
#include "render/gfx.h"
#include "render/render_fixture.h"

namespace {

// Builds laser beams on a recording renderer and checks the numbers that come out: alpha, corner
// positions, texture coordinates and the flare. The beam helper makes a laser and updates its
// transform; a test then sets the frame time, calls update to fade and scroll, buildBeam to fill
// the quad, and drawDirect to send it. The view is the identity, so world and view coordinates are
// the same and the camera is at the origin looking along z. The settings tree and the renderer
// pointer are global and are reset around each test.
constexpr int laser_type = 8;

class LaserTest : public render_test::RendererTest {
protected:
    void SetUp() override
    {
        RendererTest::SetUp();
        ASSERT_NO_FATAL_FAILURE(createRenderer());
        renderer = gfx.get();
        sfx_param_tree.clear();
        gfx->setViewMatrix(dvMatrix());
        // No time passes until a test sets a frame time of its own, so a fresh beam does not fade.
        gfx->frameTime = 0.0f;
    }

    void TearDown() override
    {
        sfx_param_tree.clear();
        // The global only borrows the fixture's renderer, so it is cleared before the base class
        // takes that down.
        renderer = nullptr;
        RendererTest::TearDown();
    }

    // A beam from `from` to `to`, both in the world (the emitter follows nothing).
    static std::unique_ptr<dvLaser> beam(const dvVector& from, const dvVector& to, LaserParams params = {})
    {
        // The settings were passed by value, so the caller's copy keeps its own end point.
        params.endPoint = to;
        auto made = std::make_unique<dvLaser>(from, &params, 0, "", laser_type);
        made->updateTransform();
        return made;
    }

    // Alpha is the top byte of the colour: 0xffffffff gives 255.
    static int alphaOf(uint32_t colour) { return static_cast<int>(colour >> 24); }
};

TEST_F(LaserTest, ABeamFadesOverOnePointZeroTwoSecondsAndThenDies)
{
    const auto laser = beam(dvVector(0, 0, 10), dvVector(10, 0, 10));
    // Half of 1.02 s, so the first update takes the alpha from 255 to 127.5 and the second brings
    // it to 0, at which the beam dies.
    gfx->frameTime = 0.51f;
    EXPECT_TRUE(laser->update());
    EXPECT_FLOAT_EQ(laser->params.startAlpha, 127.5f);
    EXPECT_FALSE(laser->update());
    EXPECT_EQ(laser->aliveCount, 0);

    LaserParams steady;
    steady.startAlphaSpeed = 0.0f;
    steady.endAlphaSpeed = 0.0f;
    const auto lasting = beam(dvVector(0, 0, 10), dvVector(10, 0, 10), steady);
    // With both fade speeds at 0 even a step of 100 s leaves the beam alive.
    gfx->frameTime = 100.0f;
    EXPECT_TRUE(lasting->update());
}

TEST_F(LaserTest, TheBeamRunsFromItsStartAlphaToItsEndAlphaWithTheTextureRepeatingAndScrolling)
{
    LaserParams params;
    params.endAlpha = 0.0f;
    params.startAlphaSpeed = 0.0f;
    params.endAlphaSpeed = 0.0f;
    params.scrollSpeed = 2.0f;
    params.thickness = 3.0f;
    const auto laser = beam(dvVector(0, 0, 10), dvVector(10, 0, 10), params);
    gfx->frameTime = 0.25f;
    laser->update();
    laser->buildBeam();
    ASSERT_TRUE(laser->beamShown);

    // Corners 0 and 1 lie at the end point, x = 10, and corner 3 at the start, x = 0, so the end
    // alpha of 0 shows in corner 0.
    const ParticleQuadVertex* q = laser->beamQuad;
    EXPECT_EQ(q[0].colour, 0u);
    EXPECT_EQ(q[3].colour, 0xffffffffu);
    // Across the beam (along y, seen from the origin) by the thickness, at each end's depth.
    EXPECT_NEAR(q[0].x, 10.0f, 1e-5f);
    // The thickness of 3 goes to each side of the beam's line, which makes it 6 across.
    EXPECT_NEAR(std::fabs(q[1].y - q[0].y), 6.0f, 1e-5f);
    EXPECT_NEAR(q[3].x, 0.0f, 1e-5f);
    EXPECT_EQ(q[0].z, 10.0f);
    EXPECT_FLOAT_EQ(q[0].u, 0.01f);
    EXPECT_FLOAT_EQ(q[1].u, 0.99f);
    // The scroll is 2.0 x 0.25 = 0.5. Over a beam 10 long, with an inset of 0.01 at either end,
    // the coordinate runs from 0.5 + 0.01 = 0.51 to 10.5 - 0.01 = 10.49.
    EXPECT_FLOAT_EQ(q[0].v, 10.49f);
    EXPECT_FLOAT_EQ(q[3].v, 0.51f);
}

TEST_F(LaserTest, ABeamTurnedTowardsTheCameraFadesOutAndItsFlareComesUp)
{
    struct Case {
        const char* what;
        dvVector end;
        bool shown;
        int alpha;  // of the beam's near end
        float flare;
    };
    // From (0, 0, 20) back towards the camera at the origin: the cosine to the camera is
    // 10 / sqrt(x^2 + 100) for an end at (x, 0, 10).
    const Case cases[] = {
        {"side-on", dvVector(10, 0, 20), true, 255, 0.0f},
        {"cosine 0.97: not yet fading", dvVector(2.5068f, 0, 10), true, 255, 247.35f},
        {"cosine 0.985: half", dvVector(1.7543f, 0, 10), true, 128, 251.2f},
        {"straight at the camera: no direction across it", dvVector(0, 0, 10), false, 0, 255.0f},
    };
    for (const Case& c : cases) {
        LaserParams params;
        params.flareTextureName = "flare";
        auto laser = beam(dvVector(0, 0, 20), c.end, params);
        // The handle is put in by hand, so that the flare does not depend on a texture file being
        // found.
        laser->flare.texture = 5;
        laser->buildBeam();
        EXPECT_EQ(laser->beamShown, c.shown) << c.what;
        if (c.shown) {
            EXPECT_NEAR(alphaOf(laser->beamQuad[3].colour), c.alpha, 1) << c.what;
        }
        EXPECT_NEAR(laser->flare.alpha, c.flare, 0.1f) << c.what;
        // Straight at the camera the direction across the beam has no length, and dividing by it
        // would give NaN corners; the flare must still be built.
        for (const ParticleQuadVertex& v : laser->flare.quad) {
            EXPECT_FALSE(std::isnan(v.x)) << c.what;
        }
    }
}

TEST_F(LaserTest, AnEndOnTheEmitterBuildsAndDrawsNoBeam)
{
    const auto laser = beam(dvVector(0, 0, 10), dvVector(0, 0, 10));
    laser->buildBeam();
    EXPECT_FALSE(laser->beamShown);
    recorder()->clear_calls();
    // Called although no beam was built: it has to return without sending the quad.
    laser->drawDirect();
    EXPECT_TRUE(calls("draw_indexed_primitive_up").empty());
}

TEST_F(LaserTest, DrawingPutsBackTheStatesItChanges)
{
    const auto laser = beam(dvVector(0, 0, 10), dvVector(10, 0, 10));
    laser->buildBeam();
    gfx->setState(RS_ZWRITEENABLE, 1);
    gfx->setState(RS_CULLMODE, 3);
    gfx->applyRenderStates();
    recorder()->clear_calls();
    laser->drawDirect();
    // The draw must have happened, or the two state checks below would prove nothing.
    EXPECT_EQ(calls("draw_indexed_primitive_up").size(), 1u);
    EXPECT_EQ(gfx->stateEntry(RS_ZWRITEENABLE).wanted, 1);
    EXPECT_EQ(gfx->stateEntry(RS_CULLMODE).wanted, 3);
}

TEST_F(LaserTest, TheLengthSettingRescalesTheEndPointAndASavedBeamKeepsItsLength)
{
    sfxMod* const section = dvSFXBase::createMod("gun", "Laser", "beam");
    dvSFXBase::setFloat(section, "Length", 100.0f);
    dvSFXBase::setFloat(section, "Tiling", 4.0f);
    const auto laser = beam(dvVector(0, 0, 0), dvVector(10, 0, 0));
    ASSERT_EQ(laser->loadParams("gun", "beam"), 0);
    // The setting keeps the direction and replaces the length: from the origin along x, an end at
    // 10 becomes 100.
    EXPECT_FLOAT_EQ(laser->params.endPoint.x, 100.0f);
    EXPECT_EQ(laser->params.tiling, 4.0f);

    const auto saved = beam(dvVector(1, 2, 3), dvVector(1, 2, 48));
    ASSERT_EQ(saved->saveParams("gun", "long"), 0);
    // Same start and direction as the saved beam but only 1 long. The saved length of 45 moves its
    // end to 3 + 45 = 48.
    const auto loaded = beam(dvVector(1, 2, 3), dvVector(1, 2, 4));
    ASSERT_EQ(loaded->loadParams("gun", "long"), 0);
    EXPECT_FLOAT_EQ(loaded->params.endPoint.z, 48.0f);

    // Without a direction the length has nowhere to go.
    const auto stub = beam(dvVector(0, 0, 0), dvVector(0, 0, 0));
    ASSERT_EQ(stub->loadParams("gun", "beam"), 0);
    EXPECT_EQ(stub->params.endPoint.x, 0.0f);
    // A section that does not exist is reported with -1, unlike the beam without a direction,
    // whose load succeeds.
    EXPECT_EQ(stub->loadParams("gun", "none"), -1);
}

}  // namespace
