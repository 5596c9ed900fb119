// Contrails: their definition file, how the trail is sampled, followed and trimmed, and how a
// long smoke trail is handed to the program in chunks.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "effects/contrails.h"
#include "effects/effects_manager.h"
#include "fast_effects_fixture.h"
#include "model/dv_model.h"

namespace effects_test {
namespace {

TEST(ContrailDefsTest, SixLineRecordsSkipCommentsAndDropAPartialRecord)
{
    const std::string lf = "# engine trails\nFIGHTER\nbeam.tga\nflare.dds\n2\n8\n10\n#\nSHUTTLE\nb2.tga\nf2.dds\n1.5\n1208\n4\nPART\nx\n";
    std::string crlf;
    for (const char c : lf) {
        if (c == '\n')
            crlf += '\r';
        crlf += c;
    }
    // Both line endings must give the same fields; a carriage return left on a line would break
    // the comparisons of names and textures.
    for (const std::string& text : {lf, crlf}) {
        const std::vector<ContrailDef> defs = read_contrail_defs(text);
        ASSERT_EQ(defs.size(), 2u) << "the partial last record is dropped";
        EXPECT_EQ(defs[0].name, "FIGHTER");
        EXPECT_EQ(defs[0].beamTexture, "beam.tga");
        EXPECT_EQ(defs[0].flareTexture, "flare.dds");
        EXPECT_EQ(defs[0].thicknessScale, 2.0f);
        EXPECT_EQ(defs[0].lengthScale, 8.0f);
        EXPECT_EQ(defs[1].sizeScale, 4.0f) << "the last character of a line is kept";
    }
    // These are exactly six lines with no newline at the end, so the blank one must count or the
    // record would be dropped as partial.
    EXPECT_EQ(read_contrail_defs("A\n\nC\n1\n2\n3")[0].beamTexture, "") << "an empty line is a field";
}

// contrail_defs is global and a trail looks itself up there when it is constructed, so definitions
// left over from one test could change the trails of the next.
class ContrailTest : public FastEffectsTest {
protected:
    void TearDown() override
    {
        contrail_defs.clear();
        FastEffectsTest::TearDown();
    }
    // A trail captured at a world position, as the model drawing does.
    static void capture_at(dvFastContrail& trail, float x, float y, float z)
    {
        dvMatrix world;
        world.setTranslation(dvVector(x, y, z));
        renderer->setWorldMatrix(world);
        trail.captureTransform();
    }
};

TEST_F(ContrailTest, ALaserDefinitionSetsTheTrailLength)
{
    struct Case {
        float lengthScale;
        int maxPositions;
        float spacing;  // stretched by t / 4 only at the longest trail
    };
    // The figures fit t = 1 + (lengthScale - 8) / 400 seconds of trail at 50 points a second, held
    // between 5 and 200 points. For 5000, t is 13.48; 200 points are too few at 0.02 s apart, so
    // the spacing grows to 0.0674 s and the trail still spans 13.48 s.
    const Case cases[] = {{8.0f, 50, 0.02f}, {1208.0f, 200, 0.02f}, {5000.0f, 200, 0.02f * 13.48f / 4.0f},
        {-100000.0f, 5, 0.02f}};
    for (const Case& c : cases) {
        contrail_defs = {{"FIGHTER", "beam.tga", "flare.dds", 1.0f, c.lengthScale, 10.0f}};
        dvModel node;
        node.name = "fighter";
        dvFastLaserContrail trail(&node, nullptr, nullptr, nullptr);
        trail.model = nullptr;
        EXPECT_EQ(trail.maxPositions, c.maxPositions) << c.lengthScale;
        EXPECT_NEAR(trail.spacing, c.spacing, 1e-5f) << c.lengthScale;
        EXPECT_EQ(trail.maxLength, 10.0f * c.lengthScale);
    }
}

TEST_F(ContrailTest, TimeSamplingInterpolatesFromTheLastPointAndClampsTheStep)
{
    dvFastLaserContrail trail(nullptr, nullptr, nullptr, nullptr);
    capture_at(trail, 0.0f, 0.0f, 0.0f);
    trail.update(0.02f);
    ASSERT_EQ(trail.trail.size(), 1);
    capture_at(trail, 10.0f, 0.0f, 0.0f);
    // Starts the count of owed points at this moment. The 0.05 s step then owes two, 0.02 s and
    // 0.04 s in, which lie at 10 x 0.02 / 0.05 = 4 and at 8. Index 0 is the newest. The remaining
    // 0.01 s is carried over, since lastEmitTime stops at 0.06 and not at 0.07.
    trail.lastEmitTime = trail.trailTime;
    trail.update(0.05f);
    ASSERT_EQ(trail.trail.size(), 3);
    EXPECT_NEAR(trail.trail.at(1).x, 4.0f, 1e-4f);
    EXPECT_NEAR(trail.trail.at(0).x, 8.0f, 1e-4f);
    EXPECT_NEAR(trail.lastEmitTime, 0.06f, 1e-5f);
    capture_at(trail, 10.0f, 0.0f, 0.0f);
    const float before = trail.trailTime;
    trail.update(3.0f);
    EXPECT_FLOAT_EQ(trail.trailTime - before, 1.0f) << "a step of 3 s counts as 1 s";
}

TEST_F(ContrailTest, ATrailUnseenForMinutesLaysOnlyWhatItKeeps)
{
    dvFastLaserContrail trail(nullptr, nullptr, nullptr, nullptr);
    capture_at(trail, 0.0f, 0.0f, 0.0f);
    trail.update(0.02f);
    trail.lastEmitTime = 0.0f;
    trail.trailTime = 600.0f;  // ten minutes since the last point
    const int emitted = trail.emittedCount;
    capture_at(trail, 100.0f, 0.0f, 0.0f);
    trail.update(0.02f);
    EXPECT_EQ(trail.trail.size(), 50);
    // 600.02 s at 0.02 s a point makes 30001 points, of which only the newest 50 are kept. The
    // tolerance of 2 allows for float rounding at such times.
    EXPECT_NEAR(trail.emittedCount - emitted, 30001, 2) << "every point owed is counted";
    EXPECT_NEAR(trail.trail.at(0).x, 100.0f, 0.01f);
}

TEST_F(ContrailTest, DistanceSamplingJumpsOrStepsAndSurvivesAFrameWithoutTime)
{
    dvFastSmokeContrail smoke(2, nullptr, nullptr, nullptr, nullptr, false, false);
    // A negative segment length means that the step is still to be derived from the movement and
    // the time of a frame, which is why the frame of zero length below leaves it at -1.
    smoke.segmentLength = -1.0f;
    capture_at(smoke, 0.0f, 0.0f, 0.0f);
    smoke.update(0.1f);
    capture_at(smoke, 5.0f, 0.0f, 0.0f);
    smoke.update(0.0f);  // no time: no step can be derived, and the update ends
    EXPECT_EQ(smoke.segmentLength, -1.0f);
    capture_at(smoke, 5000.0f, 0.0f, 0.0f);
    smoke.update(0.1f);
    EXPECT_EQ(smoke.trail.at(0).x, 5000.0f) << "a jump lays one point at the emitter";
    const int before = smoke.trail.size();
    capture_at(smoke, 5001.0f, 0.0f, 0.0f);
    // Steps of zero would never cover the unit from 5000 to 5001, so this length has to be caught
    // before points are laid.
    smoke.segmentLength = 0.0f;
    smoke.update(0.1f);
    EXPECT_EQ(smoke.trail.size(), before) << "a zero step lays nothing";
}

TEST_F(ContrailTest, AFollowedOriginMovesEveryPointAndKeepsItsTime)
{
    // The trail holds pointers to these three values and reads them again on later updates, so
    // they must outlive it.
    double origin[3] = {0.0, 0.0, 0.0};
    dvFastLaserContrail trail(nullptr, &origin[0], &origin[1], &origin[2]);
    capture_at(trail, 1.0f, 2.0f, 3.0f);
    trail.update(0.02f);
    const float laid = trail.trail.at(0).w;
    origin[0] = 10.0;
    capture_at(trail, 1.0f, 2.0f, 3.0f);
    trail.update(0.001f);
    // The origin moved by +10, so a point laid at x = 1 now lies at -9 relative to it. The last
    // index is the oldest point, which a newly laid one cannot displace. Its w is its time and
    // must not shift along with the position.
    EXPECT_FLOAT_EQ(trail.trail.at(trail.trail.size() - 1).x, -9.0f);
    EXPECT_EQ(trail.trail.at(trail.trail.size() - 1).w, laid);
}

TEST_F(ContrailTest, LettingGoEndsALaserAtOnceAndASmokeTrailWhenItsNewestPointIsOld)
{
    dvFastLaserContrail laser(nullptr, nullptr, nullptr, nullptr);
    laser.stopping = true;
    laser.update(0.02f);
    EXPECT_TRUE(laser.finished);
    dvFastSmokeContrail smoke(2, nullptr, nullptr, nullptr, nullptr, false, false);
    capture_at(smoke, 0.0f, 0.0f, 0.0f);
    smoke.update(0.02f);
    smoke.stopping = true;
    smoke.update(0.5f);
    EXPECT_FALSE(smoke.finished);
    // Time is added in steps of 1 s because longer steps are cut to that, as the sampling test
    // shows for a laser trail.
    for (int i = 0; i < 5; ++i)
        smoke.update(1.0f);
    EXPECT_TRUE(smoke.finished) << "its newest point is older than " << smoke.maxAge << " s";
    // Both trails are locals, so the manager's list is emptied while they still exist and keeps no
    // entry for either.
    effects_manager.retiredEffects.clear();
}

// The body of a trail of 250 entries goes to the program in chunks of 100, 100 and 50, the
// emitter (entry 0) getting no quad.
TEST_F(ContrailTest, ALongSmokeTrailIsDrawnInChunksOfAHundred)
{
    // A stopping missile trail draws its body alone.
    dvFastSmokeContrail smoke(3, nullptr, nullptr, nullptr, nullptr, false, true);
    for (int i = 0; i < 249; ++i)
        smoke.trail.pushNewest(Float4(static_cast<float>(i), 0.0f, 0.0f, 0.0f));
    smoke.stopping = true;
    // Set by hand because no update() runs here, and render() works from this flag.
    smoke.updated = true;
    smoke.render();
    std::vector<int> quads;
    for (const std::string& draw : calls("draw_indexed_primitive"))
        quads.push_back(std::stoi(draw.substr(draw.rfind(' ') + 1)) / 2);
    ASSERT_EQ(quads.size(), 3u);
    EXPECT_EQ(quads[0] + quads[1] + quads[2], 249);
    for (const int q : quads)
        EXPECT_TRUE(q == 100 || q == 99 || q == 50 || q == 49) << q;
    EXPECT_EQ(value(effects_manager.particleProgram, "offsetPos"), 0.0f) << "put back after the body";
}

}  // namespace
}  // namespace effects_test
