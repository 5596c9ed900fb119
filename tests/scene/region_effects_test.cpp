// The effect layer's arithmetic: muzzle-flash frames and shapes by age and kind, the bolts'
// streak lengths and their batching, and the tractor beam's fade through a jump.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <vector>

#include "core/file_layer.h"
#include "core/object_types.h"
#include "core/region_table.h"
#include "draw/camera_view.h"
#include "model/model_tag.h"
#include "objects/dynamic.h"
#include "objects/muzzle_flash_types.h"
#include "scene/laser_bolts.h"
#include "scene/muzzle_flashes.h"
#include "scene/region_effects.h"
#include "scene/tractor_beams.h"
#include "support/allocation_watch.h"
#include "support/image_files.h"
#include "support/object_kit.h"
#include "support/temp_dir.h"
#include "tests/model/mesh_test_gfx.h"
#include "world/anomalies.h"

namespace {

TEST(MuzzleFlashes, NumberedFlashesCountDownOverOneAndAHalfSecondsAndBadKindsAreNotDrawn)
{
    struct Case {
        int kind;
        int32_t age;
        int frame;  // -1: not drawn
    };
    // Kinds 0 to 3 run through 16 frames of 93.75 ms, from 15 down to 0. Age 93 is still in the
    // first and age 94 in the second, 1406 falls just short of frame 0, and 1500 is past the end.
    // Kinds 4 to 15 stay on frame 0 whatever the age, even at 2000 ms.
    const Case cases[] = {
        {0, 0, 15}, {3, 93, 15}, {2, 94, 14}, {1, 1406, 1}, {0, 1499, 0}, {0, 1500, -1}, {3, 4000, -1},
        {4, 0, 0}, {9, 2000, 0}, {15, 124, 0},
        // The kind comes from a class variable: outside the table there is no picture.
        {16, 0, -1}, {-1, 0, -1}, {400, 50, -1},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(muzzle_flash_frame(c.kind, c.age), c.frame) << "kind " << c.kind << " age " << c.age;
    }
}

// Places one flash of size 4 on an object at x = 10, seen by a camera with identity axes. The
// flash sits at y = 2 with its barrel along x, so expected centres and half axes can be read
// straight off the world axes.
class MuzzleFlashPlaceTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        frame3d_identity(camera);
        view_origin = {};
        frame3d_identity(object.orient);
        object.pos = {10.0, 0.0, 0.0};
        flash.kind = muzzle_flash_record_kind;
        flash.pos = {0.0, 2.0, 0.0};
        flash.size = 4.0f;
        flash.axis_a = {1.0, 0.0, 0.0};
        flash.axis_b = {0.0, 1.0, 0.0};
    }
    MuzzleFlashDraw place(int kind, int32_t age)
    {
        flash.visual_kind = static_cast<int16_t>(kind);
        // The record stores the time left, not the age, so an age of 25 is written as the full
        // life less 25.
        flash.life_ms = muzzle_flash_life_ms - age;
        MuzzleFlashDraw out{};
        // The result goes to a member so that a test can check it after looking at the shape. When
        // nothing is placed, the returned value is not meant to be read.
        placed = muzzle_flash_place(object, flash, camera, out);
        return out;
    }

    dynamic object;
    timed_effect flash;
    bool placed = false;
};

TEST_F(MuzzleFlashPlaceTest, StreakFlashesGrowToFullLengthAndVanishAtTheEndOfTheirLife)
{
    struct Case {
        int32_t age;
        float half;  // of the size, along the barrel
    };
    // Half of size 4 is 2. The flash grows to that over 117.1875 ms, fifteen sixteenths of its 125
    // ms, and shrinks to nothing in the last sixteenth. At 58 ms the half length is about 0.99,
    // and at 121 ms, with 4 ms left, it is 2 * 4 * 16 / 125 = 1.024.
    const Case cases[] = {{0, 0.0f}, {58, 2.0f * 58 / 117.1875f}, {117, 2.0f * 117 / 117.1875f},
        {121, 2.0f * 4 * 16 / 125.0f}, {125, 0.0f}};
    for (const Case& c : cases) {
        const MuzzleFlashDraw d = place(10, c.age);
        ASSERT_TRUE(placed);
        EXPECT_NEAR(d.a.x, c.half, 1e-4) << c.age;
        // Across the barrel in the screen plane, as long.
        EXPECT_NEAR(std::fabs(d.b.y), c.half, 1e-4) << c.age;
        // The streak starts at the muzzle and reaches forward.
        EXPECT_NEAR(d.centre.x, 10.0 + c.half, 1e-4) << c.age;
        // The centre moves along the barrel alone and keeps the muzzle's height.
        EXPECT_NEAR(d.centre.y, 2.0, 1e-9);
    }
}

TEST_F(MuzzleFlashPlaceTest, FlaresGrowWithAgeAndTheNumberedKindsTwoAndThreeFaceTheEye)
{
    const MuzzleFlashDraw flare = place(5, 25);
    ASSERT_TRUE(placed);
    EXPECT_NEAR(flare.a.x, 0.2, 1e-6);
    EXPECT_NEAR(flare.b.y, 0.2, 1e-6);
    // A flare stays centred on the muzzle, where a streak would have moved forward by its half
    // length.
    EXPECT_NEAR(flare.centre.x, 10.0, 1e-9);
    const MuzzleFlashDraw facing = place(2, 25);
    // The axes follow the camera's up and right and not the flash's own, whose first axis is x.
    // They carry the whole size of 4 at 25 ms, so this kind does not grow.
    EXPECT_EQ(facing.a.y, 4.0);
    EXPECT_EQ(facing.b.x, 4.0);
    EXPECT_EQ(facing.frame, 15);
    // Kind 16 is one past the table. The shape returned is ignored and the refusal is read from
    // placed.
    place(16, 25);
    EXPECT_FALSE(placed);
}

TEST(LaserBolts, StreaksAreTheDistanceFlownCappedAtAFifthOfASecond)
{
    struct Case {
        bool launcher;
        int32_t life;
        float length;
    };
    // Speed 500 and gun range 1000: the flight lasts 2000 ms.
    const Case cases[] = {{true, 1900, 50.0f}, {true, 2000, 0.0f}, {true, 1800, 100.0f}, {true, 1000, 100.0f},
        {true, 2200, 100.0f}, {true, 2100, 50.0f}, {false, 60, 30.0f}};
    for (const Case& c : cases) {
        EXPECT_NEAR(bolt_streak_length(500.0f, 1000, c.launcher, c.life), c.length, 1e-3f) << c.life;
    }
}

TEST(LaserBolts, ThreeHundredBoltsGoInThreeDrawsOfTwoHundredEntries)
{
    std::vector<int> draws;
    // The batch calls back with a plain context pointer, so the lambda captures nothing and
    // reaches the vector through that pointer.
    const auto count = [](void* context, const float*, int n) { static_cast<std::vector<int>*>(context)->push_back(n); };
    BoltBatch batch(count, &draws);
    // A bolt adds two entries, its two ends, so 300 bolts are 600 entries and fill exactly three
    // batches of 200.
    for (int i = 0; i < 300; ++i)
        batch.add({float(i), 0, 0, 1}, {float(i), 1, 0, 1});
    batch.flush();
    EXPECT_EQ(draws, (std::vector<int>{200, 200, 200}));
    draws.clear();
    batch.add({0, 0, 0, 1}, {0, 1, 0, 1});
    batch.flush();
    batch.flush();
    EXPECT_EQ(draws, std::vector<int>{2}) << "a short last draw, and nothing for an empty one";
}

TEST(ProjectilePictures, TheLastSingleFrameTagOfTheRootNamesThePictureInLowerCase)
{
    test_support::ObjectKit kit;
    kit.types({test_support::object_type("BOLT.3D", 1), test_support::object_type("PLAIN.3D", 1)});
    // The animate tag between the two single-frame tags must be passed over, and the first
    // single-frame name must give way to the last.
    auto bolt = test_support::model_node("BOLT", {{TAG_SINGLEFRAME}, {TAG_ANIMATE}, {TAG_SINGLEFRAME}});
    const char* const frames[] = {"Bolt1", "Screen", "PlasmaBall"};
    int i = 0;
    // Names are handed out in list order, so frames must have one entry for each tag of the node.
    for (ModelTag* tag = bolt->tags; tag != nullptr; tag = tag->next)
        std::snprintf(tag->frameName, sizeof tag->frameName, "%s", frames[i++]);
    kit.group("BOLT.3D", 1.0f, std::move(bolt));
    kit.group("PLAIN.3D", 1.0f, test_support::model_node("PLAIN", {{TAG_ANIMATE}}));
    struct Case {
        int type;
        const char* picture;  // null: none
    };
    const Case cases[] = {{0, "plasmaball.tga"}, {1, nullptr}, {2, nullptr}, {-1, nullptr}};
    for (const Case& c : cases) {
        // Types 2 and -1 lie outside the two types loaded. The reference falls back to type 0,
        // which does have a picture, so a null result shows that the index decides and not the
        // definition passed with it.
        const objdef& def = object_types[c.type >= 0 && c.type < object_type_count ? c.type : 0];
        const char* const picture = objdef_single_frame_texture(def, c.type);
        if (c.picture == nullptr) {
            EXPECT_EQ(picture, nullptr) << c.type;
        } else {
            EXPECT_STREQ(picture, c.picture) << c.type;
        }
    }
    // Compares the pointers, not the text: a second lookup must hand back the same stored string.
    EXPECT_EQ(objdef_single_frame_texture(object_types[0], 0), objdef_single_frame_texture(object_types[0], 0))
        << "read once and kept";
}

// One vertex buffer and one texture in memory, whatever handles the batches kept from earlier
// renderers; counts the primitives drawn.
class WeaponLayerGfx : public mesh_test::MeshTestGfx {
public:
    int createVertexBuffer(int, int, uint32_t, int) override { return 0; }
    void* lockVertexBuffer(int, int first, int, uint32_t, bool) override
    {
        // Vertices are laid out at a fixed 32 bytes whatever their real type, so a lock starting
        // at vertex 10 begins 320 bytes in. Batches may use up to 1024 vertices.
        return vertices.data() + static_cast<size_t>(first) * vertex_size;
    }
    int createTexture(int, int, const char*, int, uint32_t) override { return 0; }
    void* lockTexture(int, int* format, int* pitch) override
    {
        *format = platform::gpu::fmt_a8r8g8b8;
        *pitch = 8 * 4;
        return texels.data();
    }
    void drawVertexBuffer(int, int, int primitives, int, bool) override { drawn += primitives; }

    static constexpr size_t vertex_size = 32;  // room for every batch vertex type
    std::vector<uint8_t> vertices = std::vector<uint8_t>(1024 * vertex_size);
    std::vector<uint32_t> texels = std::vector<uint32_t>(8 * 8);
    int drawn = 0;
};

TEST(WeaponEffectLayer, AWarmFrameOfFlashesProjectilesAndTractorBeamsAllocatesNothing)
{
    if (!test_support::watching_allocations()) {
        GTEST_SKIP() << "allocations are not counted in this build";
    }
    test_support::TempDir data;
    const std::vector<uint32_t> white(8 * 8, 0xffffffff);
    // The flash below is of kind 2 at full life, which is frame 15, and the projectile's tag names
    // "ball". Both pictures have to exist for the layer to draw from them.
    for (const char* name : {"textures/15.tga", "textures/ball.tga", "textures/TBTRAIL.TGA"})
        data.write(name, test_support::tga_file(8, 8, white));
    test_support::ScopedWorkingDir inData(data.path());
    // The file layer may be running from an earlier test. It is restarted after the change of
    // directory so that it looks in the temporary one.
    fsmgr_shutdown();
    ASSERT_TRUE(fsmgr_init());
    WeaponLayerGfx gfx;
    mesh_test::ScopedMeshRenderer installed(&gfx);
    test_support::ObjectKit kit;
    kit.types({test_support::object_type("BALL.3D", 1)});
    auto model = test_support::model_node("BALL", {{TAG_SINGLEFRAME}});
    std::snprintf(model->tags->frameName, sizeof model->tags->frameName, "%s", "ball");
    kit.group("BALL.3D", 1.0f, std::move(model));

    frame3d_identity(camera);
    view_origin = {};
    dynamic gun;
    timed_effect flash;
    flash.kind = muzzle_flash_record_kind;
    flash.visual_kind = 2;
    flash.size = 0.5f;
    flash.life_ms = muzzle_flash_life_ms;
    // The gun carries the flash through its effect list, and the region below holds the gun among
    // its objects and the round among its statics. One call to draw_region_effects thus meets
    // both.
    gun.aux_list = &flash;
    objdef motion{};
    motion.flags = 0x40000;
    dynamic round;
    round.motion_def = &motion;
    round.pos = {2.0, 0.0, 10.0};
    region space;
    space.objects = &gun;
    space.statics = &round;

    // Warm-up frames load the pictures and let the buffers reach their size. The counters are read
    // after them, so those allocations are left out.
    for (int i = 0; i < 2; ++i)
        draw_region_effects(&space, camera);
    gfx.drawn = 0;
    const long before = test_support::allocations_on_this_thread();
    for (int i = 0; i < 3; ++i)
        draw_region_effects(&space, camera);
    EXPECT_EQ(test_support::allocations_on_this_thread() - before, 0);
    // Four primitives a frame over three frames. No object here tows another, so the beams add
    // none.
    EXPECT_EQ(gfx.drawn, 3 * 4) << "each frame draws the flash and the projectile";
    // The flash was declared after the gun and is destroyed first, so the gun lets go of it here.
    gun.aux_list = nullptr;
    fsmgr_shutdown();
}

TEST(TractorBeams, AJumpFadesTheBeamOutAndInAndHidesItInTransit)
{
    dynamic tower;
    dynamic towed;
    dynamic towerOfTower;
    // Builds a chain of three, with towerOfTower pulling tower and tower pulling towed. The beam
    // asked about is the one from tower to towed.
    tower.towing = &towed;
    towed.towed_by = &tower;
    tower.towed_by = &towerOfTower;
    anomaly jump;
    struct Case {
        int32_t state;
        int alpha;
    };
    // Without a model the effect's progress is 0.
    const Case cases[] = {{2, 255}, {3, -1}, {4, -1}, {5, 0}, {0, 255}};
    for (const Case& c : cases) {
        jump.state = c.state;
        // The jump of an object further up the chain counts too.
        towerOfTower.anomaly = &jump;
        EXPECT_EQ(tractor_beam_alpha(tower), c.alpha) << c.state;
        // Taken off before the second check, so that check sees the jump of the tower alone.
        towerOfTower.anomaly = nullptr;
        tower.anomaly = &jump;
        EXPECT_EQ(tractor_beam_alpha(tower), c.alpha) << c.state;
        tower.anomaly = nullptr;
    }
    EXPECT_EQ(tractor_beam_alpha(tower), 255);
}

}  // namespace
