/*
 * Steps key-frame animation on a small node tree and checks frames, fractions, world matrices and
 * bounds against hand-worked values. A playback test gives the nodes meshes with tracks, sets the
 * playback state by hand or through setAnimation, and calls updateTransforms, which advances the
 * frames and rebuilds the world matrices. Tracks come first, because the fixture's child is
 * created along with them. Stored frame numbers count through the whole mesh, while setFrame
 * counts from the start of the current track.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "model/dv_model.h"
#include "model/mesh.h"
#include "model/model_tag.h"
#include "support/object_kit.h"
#include "tests/model/animation_tree_kit.h"

namespace {

// A root and one child, both animated by the same tracks.
class PlaybackTest : public ::testing::Test {
protected:
    // A track is given as first frame, end frame and frames per second. The end is exclusive, so
    // {10, 20, 10} plays frames 10 to 19. The child has a mesh of its own, whose key matrices can
    // be changed without touching the root's.
    void makeTracks(std::initializer_list<anim_kit::TrackSpec> specs)
    {
        test_support::give_mesh(root, "hull");
        anim_kit::give_tracks(*root.mesh, specs);
        child = test_support::add_child(root, test_support::model_node("arm"));
        anim_kit::give_tracks(*child->mesh, specs);
    }

    // Playing `track` at full speed from `frame`, as after a finished switch.
    void playAt(int track, uint32_t loop, int frame)
    {
        // This call sets the loop flag but may also begin a glide from an earlier track. The loop
        // below then overwrites the state in both nodes, so a step starts on an exact frame.
        root.setAnimation(track, loop);
        for (dvModel* node : {&root, child}) {
            node->currentAnimation = track;
            node->nextAnimation = track;
            node->blending = 0;
            node->blendFactor = 1.0f;
            node->keyFrame = frame;
            node->frameFraction = 0.0f;
        }
    }

    dvModel root;
    dvModel* child = nullptr;
};

struct StepCase {
    const char* what;
    uint32_t loop;
    int from;
    float dt;
    int key;
    float fraction;
    int next;
};

TEST_F(PlaybackTest, AdvancesWrapsAndHoldsAtTheEndOfTheTrack)
{
    // At 10 frames a second 0.25 s is 2.5 frames, so 10 becomes 12.5. From 19, 0.125 s leads to
    // 20.25: looping takes off the track's 10 frames and leaves 10.25, while holding pins frame 19
    // with fraction 1 and the same frame as its next.
    const StepCase cases[] = {
        {"two and a half frames", 1, 10, 0.25f, 12, 0.5f, 13},
        {"past the end, looping", 1, 19, 0.125f, 10, 0.25f, 11},
        {"past the end, holding", 0, 19, 0.125f, 19, 1.0f, 19},
    };
    makeTracks({{10, 20, 10}});
    for (const StepCase& c : cases) {
        SCOPED_TRACE(c.what);
        playAt(0, c.loop, c.from);
        root.updateTransforms(c.dt);
        for (const dvModel* node : {static_cast<const dvModel*>(&root), static_cast<const dvModel*>(child)}) {
            EXPECT_EQ(node->keyFrame, c.key);
            EXPECT_FLOAT_EQ(node->frameFraction, c.fraction);
            EXPECT_EQ(node->nextKeyFrame, c.next);
        }
    }
}

TEST_F(PlaybackTest, SwitchGlidesToTheNewTrackAtReducedSpeedThenStepsOn)
{
    makeTracks({{0, 10, 10}, {10, 20, 10}});
    playAt(0, 1, 3);
    root.setAnimation(1, 1);
    EXPECT_EQ(root.blending, 1);
    EXPECT_FLOAT_EQ(root.blendFactor, 0.6f);

    root.updateTransforms(0.1f);  // 0.6 of a frame: still track 0, aiming at track 1's start
    EXPECT_EQ(root.currentAnimation, 0);
    EXPECT_EQ(root.keyFrame, 3);
    EXPECT_EQ(root.nextKeyFrame, 10);
    EXPECT_EQ(root.blendStarted, 1);

    root.updateTransforms(0.1f);  // 1.2: the switch completes and the fraction steps on
    EXPECT_EQ(root.currentAnimation, 1);
    // The whole frame in 1.2 both completes the switch and counts from track 1's start at 10,
    // which gives 11 and leaves 0.2.
    EXPECT_EQ(root.keyFrame, 11);
    EXPECT_NEAR(root.frameFraction, 0.2f, 1e-5f);
    EXPECT_EQ(root.nextKeyFrame, 12);
    EXPECT_FLOAT_EQ(root.blendFactor, 1.0f);
    EXPECT_EQ(root.blending, 0);
}

TEST_F(PlaybackTest, RequestingTheCurrentTrackDuringASwitchRestartsIt)
{
    makeTracks({{0, 10, 10}, {10, 20, 10}});
    playAt(0, 1, 5);
    root.setAnimation(1, 1);
    // Track 0 is still current, yet the request has an effect: the pending track goes back to 0,
    // and the glide aims at its first frame instead of resuming from 5.
    root.setAnimation(0, 1);
    EXPECT_EQ(root.nextAnimation, 0);
    root.updateTransforms(0.1f);
    EXPECT_EQ(root.nextKeyFrame, 0);
    root.updateTransforms(0.1f);
    EXPECT_EQ(root.currentAnimation, 0);
    EXPECT_EQ(root.keyFrame, 1);
}

TEST_F(PlaybackTest, StopZeroesTheFramesAndAStartBeginsAtTheTracksFirstFrame)
{
    makeTracks({{0, 10, 10}, {10, 20, 10}});
    playAt(0, 1, 4);
    root.setAnimation(-1, 1);
    root.updateTransforms(0.05f);
    EXPECT_EQ(root.currentAnimation, -1);
    EXPECT_EQ(root.keyFrame, 0);
    EXPECT_EQ(root.nextKeyFrame, 0);

    // With nothing playing there is no pose to glide from, so the new track becomes current at
    // once.
    root.setAnimation(1, 1);
    EXPECT_EQ(root.currentAnimation, 1);
    root.updateTransforms(0.05f);
    EXPECT_EQ(root.keyFrame, 10);
    EXPECT_EQ(root.nextKeyFrame, 11);
}

TEST_F(PlaybackTest, AHugeStepStaysInsideTheTrack)
{
    // 1000 s at this rate is two million million frames, more than a 32-bit integer holds. A float
    // cannot resolve the exact frame, so the test asks for the range alone.
    makeTracks({{10, 20, 2000000000}});
    for (const uint32_t loop : {0u, 1u}) {
        playAt(0, loop, 12);
        root.updateTransforms(1000.0f);
        EXPECT_GE(root.keyFrame, 10);
        EXPECT_LT(root.keyFrame, 20);
        EXPECT_LE(root.frameFraction, 1.0f);
    }
}

TEST_F(PlaybackTest, OutOfRangeRequestsAreIgnored)
{
    makeTracks({{0, 10, 10}, {10, 20, 10}});
    playAt(1, 1, 12);
    // Makes 0 and 1 the valid tracks. -2 is refused although -1 is accepted as a stop.
    root.animationCount = 2;
    for (const int track : {-2, 2, 99})
        root.setAnimation(track, 1);
    EXPECT_EQ(root.currentAnimation, 1);
    EXPECT_EQ(root.nextAnimation, 1);

    for (const int frame : {-1, 10})
        root.setFrame(frame);
    EXPECT_EQ(root.keyFrame, 12);

    EXPECT_EQ(root.getAnimationName(2), nullptr);
    EXPECT_EQ(root.getAnimationName(-1), nullptr);
    EXPECT_EQ(root.getAnimationLength(2), 0);
    EXPECT_EQ(root.getAnimationLength(1), 10);
    dvModel bare;
    EXPECT_EQ(bare.getAnimationName(0), nullptr);
    EXPECT_EQ(bare.getFrame(false), 0);
    EXPECT_FLOAT_EQ(bare.getAnimationProgress(), 0.0f);
}

TEST_F(PlaybackTest, FrameReadersAndJumps)
{
    makeTracks({{0, 10, 10}, {10, 20, 10}});
    root.mesh->animation.tracks[1].name = "Walk";
    EXPECT_EQ(root.findAnimation("WALK"), 1);
    EXPECT_EQ(root.findAnimation("run"), -1);

    playAt(0, 1, 9);
    // One is added to both the frame and the length: (9 + 1) / (10 + 1).
    EXPECT_FLOAT_EQ(root.getAnimationProgress(), 10.0f / 11.0f);

    playAt(1, 1, 10);
    root.setFrame(9);  // the last frame: the next one wraps to the first
    EXPECT_EQ(child->keyFrame, 19);
    EXPECT_EQ(child->nextKeyFrame, 10);
    EXPECT_EQ(root.getFrame(true), 9);
    EXPECT_EQ(root.getFrame(false), 19);
}

TEST_F(PlaybackTest, WorldMatricesChainLocalNodeOrKeyAndParent)
{
    makeTracks({{0, 2, 10}});
    root.nodeMatrix.setTranslation(dvVector(0, 0, 5));
    root.setRotation(dvVector(0, 90, 0));
    child->nodeMatrix.setTranslation(dvVector(100, 0, 0));
    child->setPosition(dvVector(1, 0, 0));
    child->mesh->animation.frameMatrices[0].setTranslation(dvVector(2, 0, 0));
    child->mesh->animation.frameMatrices[1].setTranslation(dvVector(4, 0, 0));

    root.updateTransforms(0.0f);
    const dvVector rootOrigin = root.worldMatrix.getTranslation();
    EXPECT_NEAR(rootOrigin.z, 5.0f, 1e-5f);  // the root's own node matrix, not a key frame
    const dvVector childAtRest = child->worldMatrix.transform(dvVector(0, 0, 0));
    // At rest the child's node offset of 100 and its position of 1 add up to 101 in the root's
    // space. Going through the root's matrix keeps the check independent of which way the rotation
    // turns.
    const dvVector expectRest = root.worldMatrix.transform(dvVector(101, 0, 0));
    EXPECT_NEAR(childAtRest.x, expectRest.x, 1e-4f);
    EXPECT_NEAR(childAtRest.z, expectRest.z, 1e-4f);

    // A playing key matrix takes the place of the child's node matrix: the 100 drops out, and 3
    // from the key frames plus the position 1 gives 4.
    playAt(0, 1, 0);
    root.updateTransforms(0.05f);  // half way between the key frames: translation 3
    const dvVector childPlaying = child->worldMatrix.transform(dvVector(0, 0, 0));
    const dvVector expectPlaying = root.worldMatrix.transform(dvVector(4, 0, 0));
    EXPECT_NEAR(childPlaying.x, expectPlaying.x, 1e-4f);
    EXPECT_NEAR(childPlaying.z, expectPlaying.z, 1e-4f);
}

TEST_F(PlaybackTest, FindNodeReturnsTheLastMatchDepthFirst)
{
    test_support::give_mesh(root, "hull");
    dvModel* const first = test_support::add_child(root, test_support::model_node("gun"));
    // The search goes on after a match, so this inner node replaces the outer one; the later wing
    // does not match and changes nothing.
    dvModel* const inner = test_support::add_child(*first, test_support::model_node("Gun"));
    test_support::add_child(root, test_support::model_node("wing"));
    EXPECT_EQ(root.findNode("GUN"), inner);
    EXPECT_EQ(root.findNode("hull"), &root);
    EXPECT_EQ(root.findNode("tail"), nullptr);
}

TEST_F(PlaybackTest, BoundsCoverTheTreeButNotMarkerNodes)
{
    test_support::give_mesh(root, "hull");
    root.boundsMin = dvVector(-1, -1, -1);
    root.boundsMax = dvVector(1, 1, 1);
    dvModel* const wing = test_support::add_child(root, test_support::model_node("wing"));
    wing->nodeMatrix.setTranslation(dvVector(10, 0, 0));
    wing->boundsMin = dvVector(-1, -1, -1);
    wing->boundsMax = dvVector(1, 1, 1);
    dvModel* const marker = test_support::add_child(root, test_support::model_node("~pov"));
    marker->boundsMin = dvVector(-50, -50, -50);
    marker->boundsMax = dvVector(50, 50, 50);
    ModelTag tag;
    tag.pointCount = 1;
    tag.points[0] = dvVector(0, 0, -7);
    root.addTag(tag);

    // The world matrices must be current before the bounds are taken: the wing's box spans 9 to 11
    // in x through its offset of 10.
    root.updateTransforms(0.0f);
    dvVector low(1e20f, 1e20f, 1e20f);
    dvVector high(-1e20f, -1e20f, -1e20f);
    root.computeBounds(low, high);
    EXPECT_FLOAT_EQ(root.boundsMin.x, -1.0f);
    EXPECT_FLOAT_EQ(root.boundsMax.x, 11.0f);
    EXPECT_FLOAT_EQ(root.boundsMax.y, 1.0f);
    EXPECT_FLOAT_EQ(root.localBoundsMin.z, -7.0f);  // widened by the tag point
    // The extents are 12, 2 and 2: the tag point at z = -7 widens the local box but not this
    // diagonal.
    EXPECT_FLOAT_EQ(root.boundsDiagonal, std::sqrt(144.0f + 4.0f + 4.0f));
    EXPECT_FLOAT_EQ(marker->boundsMin.x, -50.0f);  // left as it was
}

}  // namespace
