// Decals on the recording renderer and the fake effect clock: the hold and the fade, the quad
// on its plane, the picture of the decal's age, and leaving an outside list.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "effects/decal.h"
#include "model/frame_sequence.h"
#include "platform/sys/effect_clock.h"
#include "render/gfx.h"
#include "render/render_fixture.h"

namespace {

// A 2 x 2 uncompressed 32-bit picture in the TGA format.
std::string decal_test_tga()
{
    // The TGA header takes 18 bytes. Width and height are two-byte values with the low byte first,
    // so setting bytes 12 and 14 is enough for a size of 2 x 2.
    std::string file(18, '\0');
    file[2] = 2;
    file[12] = 2;
    file[14] = 2;
    file[16] = 32;
    file[17] = 0x28;
    // 2 x 2 pixels of 4 bytes each make 16 bytes.
    file.append(16, '\x7f');
    return file;
}

class DecalTest : public render_test::DataRendererTest {
protected:
    void SetUp() override
    {
        DataRendererTest::SetUp();
        const std::string picture = decal_test_tga();
        // The numbered names form one sequence, which a decal asks for by the stem "mark".
        startFiles({{"mark00.tga", picture}, {"mark01.tga", picture}, {"mark02.tga", picture}});
        ASSERT_NO_FATAL_FAILURE(startRenderer());
        // Decals made in a test are born at 50000 unless it moves the clock first, so the times
        // below are 50000 plus the age in milliseconds.
        at(50000);
    }

    void TearDown() override
    {
        platform::effect_clock_real();
        DataRendererTest::TearDown();
    }

    static void at(uint64_t ms) { platform::effect_clock_fake(ms); }
};

TEST_F(DecalTest, ADecalHoldsTenSecondsFadesForTenAndIsGoneAfter)
{
    // Null parameters select the defaults, a hold and a fade of ten seconds each.
    dvDecal decal(nullptr, 1, "");
    struct Case {
        uint64_t ms;
        bool lives;
        float alpha;
    };
    // Halfway through the fade, at age 15 s, alpha is 255 x 0.5 = 127.5. One millisecond before
    // the end it is 255 x 0.001 / 10 = 0.0255, and the update that ends the decal leaves that
    // value in place.
    for (const Case c : {Case{50000, true, 255.0f}, Case{60000, true, 255.0f}, Case{65000, true, 127.5f},
             Case{69999, true, 0.0255f}, Case{70001, false, 0.0255f}}) {
        at(c.ms);
        EXPECT_EQ(decal.update(), c.lives) << c.ms;
        EXPECT_NEAR(decal.particles[0].alpha, c.alpha, 1e-3f) << c.ms;
    }
    EXPECT_FALSE(decal.particles[0].alive());
    EXPECT_EQ(decal.texture, -1);
    EXPECT_EQ(decal.sequence, nullptr);
}

TEST_F(DecalTest, WithoutAFadeTheDecalDiesAtTheFirstUpdateAfterItsHold)
{
    DecalParams params;
    params.holdTime = 2.0f;
    params.fadeTime = 0.0f;
    dvDecal decal(&params, 1, "");
    // At an age of exactly 2 s the hold still applies; the decal ends only once the age is past
    // it.
    at(52000);
    EXPECT_TRUE(decal.update());
    at(52001);
    EXPECT_FALSE(decal.update());
}

TEST_F(DecalTest, TheQuadLiesOnThePlaneOfItsThreePointsAroundTheCentre)
{
    DecalParams params;
    params.centre = dvVector(5.0f, 0.0f, 0.0f);
    params.axisPointU = dvVector(5.0f, 3.0f, 0.0f);  // up
    // Seen from the centre this point is at (4, 1). Its part along the first axis is dropped,
    // which leaves +x, so the quad stays square.
    params.axisPointV = dvVector(9.0f, 1.0f, 0.0f);  // off to +x, not square to the first axis
    params.size = 2.0f;
    dvDecal decal(&params, 1, "");
    decal.update();
    decal.submitSprites();
    struct Corner {
        float x, y, u, v;
    };
    // With a size of 2 the corners lie two units from the centre along both axes: x is 5 + 2 = 7
    // or 5 - 2 = 3, and y is 2 or -2.
    const Corner corners[] = {{7.0f, 2.0f, 1.0f, 1.0f}, {3.0f, 2.0f, 1.0f, 0.0f}, {3.0f, -2.0f, 0.0f, 0.0f},
        {7.0f, -2.0f, 0.0f, 1.0f}};
    for (int k = 0; k < 4; ++k) {
        EXPECT_NEAR(decal.vertices[k].x, corners[k].x, 1e-5f) << k;
        EXPECT_NEAR(decal.vertices[k].y, corners[k].y, 1e-5f) << k;
        EXPECT_EQ(decal.vertices[k].z, 0.0f) << k;
        EXPECT_EQ(decal.vertices[k].u, corners[k].u) << k;
        EXPECT_EQ(decal.vertices[k].v, corners[k].v) << k;
        EXPECT_EQ(decal.vertices[k].colour, 0xffffffffu) << k;
    }
}

TEST_F(DecalTest, ThePictureFollowsTheAgeAndLoopsOrStopsOnTheLast)
{
    struct Case {
        bool loop;
        uint64_t ms;
        // Expected picture, the age times 15 with the fraction cut off. 70 ms gives 1.05, picture
        // 1; 300 ms gives 4.5, and 4 wraps to 1 when looping. Without the loop, 200 ms gives 3,
        // which is held at the last picture, 2.
        int frame;
    };
    // 15 pictures a second over three pictures.
    const Case cases[] = {{true, 50000, 0}, {true, 50070, 1}, {true, 50140, 2}, {true, 50200, 0}, {true, 50300, 1},
        {false, 50200, 2}, {false, 59000, 2}};
    for (const Case c : cases) {
        // The clock goes back before the decal is built, so that its age starts from zero in each
        // case.
        at(50000);
        DecalParams params;
        params.loop = c.loop;
        dvDecal decal(&params, 1, "mark");
        ASSERT_NE(decal.sequence, nullptr);
        ASSERT_EQ(decal.sequence->count(), 3);
        at(c.ms);
        decal.update();
        EXPECT_EQ(decal.texture, decal.sequence->frame(c.frame, false)) << c.loop << " " << c.ms;
        EXPECT_NE(decal.texture, -1);
    }
}

TEST_F(DecalTest, PicturesThatCannotBeFoundShowNoTexture)
{
    // A missing picture does not end the decal: it goes on living and just has no texture.
    dvDecal decal(nullptr, 1, "nothing");
    at(51000);
    EXPECT_TRUE(decal.update());
    EXPECT_EQ(decal.texture, -1);
}

TEST_F(DecalTest, ALaidDecalLeavesItsOutsideListAndIsNotDrawnByItself)
{
    std::vector<dvDecal*> marks;
    DecalParams params;
    params.listed = true;
    params.list = &marks;
    auto decal = std::make_unique<dvDecal>(&params, 1, "");
    // The decal stands in the list twice, with a null between. Its destructor must take out both
    // entries and leave the null alone.
    marks = {decal.get(), nullptr, decal.get()};
    decal->update();
    decal->submitSprites();
    recorder()->clear_calls();
    // The quad has been submitted, yet a listed decal must make no device call of its own here.
    decal->drawDirect();
    EXPECT_TRUE(allCalls().empty());
    decal.reset();
    EXPECT_EQ(marks, std::vector<dvDecal*>{nullptr});
}

}  // namespace
