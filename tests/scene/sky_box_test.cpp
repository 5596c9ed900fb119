// The sky box: skybox.ini's colours by sky name, the face pictures named after the region's sky
// path, one box kept while the region's sky stays the same, and how it is drawn.
#include <gtest/gtest.h>

#include <string>

#include "core/region_table.h"
#include "draw/camera_view.h"
#include "draw/sky_box.h"
#include "render/shader_mgr.h"
#include "scene/sky_box.h"
#include "tests/scene/scene_gfx.h"

namespace {

// The three numbers of a line are packed as red, green and blue bytes: 10 20 30 becomes 0x0A141E.
// Whatever cannot be found, be it a name, a face or a missing line, gives sky_default_colour and
// not an error.
TEST(SkyboxParserTest, ReadsSixColoursPerSkyName)
{
    struct Case {
        const char* label;
        std::string text;
        const char* name;
        int face;
        uint32_t colour;
    };
    const std::string red = "RED\n10 20 30\n1 2 3\n4 5 6\n7 8 9\n10 11 12\n13 14 15\n";
    const Case cases[] = {
        {"first face", red, "RED", 0, 0x0A141E},
        {"last face", red, "RED", 5, 0x0D0E0F},
        {"name is the first word", "RED sky of Vega\n1 1 1\n1 1 1\n1 1 1\n1 1 1\n1 1 1\n1 1 1\n", "RED", 2, 0x010101},
        {"blank lines and CR LF", "RED\r\n\r\n1 2 3\r\n\n\n4 5 6\r\n7 8 9\r\n1 1 1\r\n2 2 2\r\n3 3 3\r\n", "RED", 1, 0x040506},
        {"values clamped", "RED\n300 0 -5\n1 1 1\n1 1 1\n1 1 1\n1 1 1\n1 1 1\n", "RED", 0, 0xFF0000},
        {"unknown name", red, "BLUE", 0, sky_default_colour},
        {"face past the six", red, "RED", 6, sky_default_colour},
        {"negative face", red, "RED", -1, sky_default_colour},
        {"lines missing at the end", "RED\n1 2 3\n4 5 6\n", "RED", 3, sky_default_colour},
        {"a name twice keeps its first six", red + "RED\n9 9 9\n9 9 9\n9 9 9\n9 9 9\n9 9 9\n9 9 9\n", "RED", 0, 0x0A141E},
        {"names compared exactly", red, "red", 0, sky_default_colour},
    };
    for (const Case& c : cases) {
        // A new parser for each row keeps entries of one row from answering the lookup of another.
        SkyboxParser parser;
        parser.parse(c.text.data(), c.text.size());
        EXPECT_EQ(parser.lookup(c.name, c.face), c.colour) << c.label;
    }
}

TEST(SkyboxParserTest, AnEmptyTextLeavesItEmpty)
{
    SkyboxParser parser;
    parser.parse("", 0);
    EXPECT_FALSE(parser.hasEntries());
}

TEST(SkyBoxTest, FacesAreNamedAfterTheSkyPathAndLoadedAsPlainTextures)
{
    scene_test::SceneGfx gfx;
    gfx.direct3d = true;
    dvSkyBox box(2000.0f, 0xFFFFFF);
    box.loadFaces("SKY\\RED", ".png", 0);
    // The order matters: faces[i] must hold the picture at position i, and the recorder numbers
    // textures from 1 in the order of loading, hence the i + 1 below.
    const char* const expected[] = {"SKY\\RED_BK.png", "SKY\\RED_FR.png", "SKY\\RED_LF.png", "SKY\\RED_RT.png",
        "SKY\\RED_DN.png", "SKY\\RED_UP.png"};
    ASSERT_EQ(gfx.textures.size(), 6u);
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(gfx.textures[i].file, expected[i]);
        EXPECT_EQ(gfx.textures[i].flags, 0u);
        EXPECT_EQ(box.faces[i].texture, i + 1);
    }
    // The base name is what follows the backslash, or the whole name if there is none.
    EXPECT_EQ(sky_base_name("SKY\\RED"), "RED");
    EXPECT_EQ(sky_base_name("RED"), "RED");
}

// The size given is the distance from the centre to a face, so corners lie at plus and minus 2000.
// Texture coordinates stop 0.00001 short of the picture's edges, at 0.00001 and 0.99999, and the
// colour 0x123456 gains a full alpha byte.
TEST(SkyBoxTest, CornersFollowTheFaceTableInsetAndOpaque)
{
    scene_test::SceneGfx gfx;
    dvSkyBox box(2000.0f, 0x123456);
    const SkyBoxVertex& back0 = box.faces[0].corners[0];
    EXPECT_EQ(back0.x, 2000.0f);
    EXPECT_EQ(back0.z, 2000.0f);
    EXPECT_FLOAT_EQ(back0.u, 0.00001f);
    EXPECT_EQ(back0.colour, 0xFF123456u);
    const SkyBoxVertex& up2 = box.faces[5].corners[2];
    EXPECT_EQ(up2.x, -2000.0f);
    EXPECT_EQ(up2.y, 2000.0f);
    EXPECT_EQ(up2.z, 2000.0f);
    EXPECT_FLOAT_EQ(up2.v, 0.99999f);
    // Building a box is enough for ShaderMgr to report one; nothing has been drawn yet.
    EXPECT_TRUE(ShaderMgr::instance()->hasSkyBox());
}

class DrawSkyboxTest : public ::testing::Test {
protected:
    // Only SOL gets colours. The regions sol and vega share a prefix_name but differ in
    // location_name, which is what tells the two apart as the key for keeping a box.
    void SetUp() override
    {
        const std::string ini = "SOL\n10 0 0\n20 0 0\n30 0 0\n40 0 0\n50 0 0\n60 0 0\n";
        skybox_parser.parse(ini.data(), ini.size());
        sol.prefix_name = "the";
        sol.location_name = "SKY\\SOL";
        vega.prefix_name = "the";
        vega.location_name = "SKY\\VEGA";
        far.prefix_name = "far";
        far.location_name = "SKY\\FAR";
    }
    // Runs before the members are destroyed, so the box goes while the recorder is still the
    // renderer and the regions still exist.
    void TearDown() override { sky_box_release(); }

    scene_test::SceneGfx gfx;
    region sol;
    region vega;
    region far;
};

// The box depends on prefix_name: vega keeps the box built for sol although its location_name
// differs, and only skybox_region moves on. The region far has another prefix_name and gets a new
// box. The colours come from the ini lines, 10 0 0 giving 0x0A0000 and 60 0 0 giving 0x3C0000.
TEST_F(DrawSkyboxTest, KeepsOneBoxWhileTheSkyStaysAndRebuildsOnAChange)
{
    draw_skybox(camera, &sol);
    const dvSkyBox* const first = skybox;
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->faceColours[0], 0x0A0000u);
    EXPECT_EQ(first->faceColours[5], 0x3C0000u);
    EXPECT_EQ(ShaderMgr::instance()->hasSkyBox(), true);

    draw_skybox(camera, &vega);
    EXPECT_EQ(skybox, first) << "same second name: the first pictures stay";
    EXPECT_EQ(skybox_region, &vega);

    draw_skybox(camera, &far);
    ASSERT_NE(skybox, nullptr);
    // The rebuild is checked by its colours, not by its address, since a new box may be placed
    // where the old one was freed.
    EXPECT_EQ(skybox->faceColours[0], sky_default_colour) << "FAR is not in skybox.ini";
}

TEST_F(DrawSkyboxTest, DrawsSixFacesInItsOwnViewWithoutDepth)
{
    // This is a global, set here so that a flash left running by other code cannot take part in
    // the draw.
    screen_flash_ms = 0;
    draw_skybox(camera, &sol);
    EXPECT_EQ(gfx.faceDraws, 6);
    ASSERT_FALSE(gfx.viewsSet.empty());
    const scene_test::ViewSet& set = gfx.viewsSet.back();
    EXPECT_EQ(set.view, 3);
    EXPECT_EQ(set.params.nearClip, 1.0f);
    EXPECT_EQ(set.params.farClip, 10000.0f);
    // The sky leaves its own view selected and depth testing and writing off, so whatever is drawn
    // next has to set its own.
    EXPECT_EQ(gfx.selected.back(), 3);
    EXPECT_EQ(gfx.getState(RS_ZENABLE), 0);
    EXPECT_EQ(gfx.getState(RS_ZWRITEENABLE), 0);
    EXPECT_EQ(gfx.viewDepth, 0);
    EXPECT_EQ(gfx.worldDepth, 0);
    // TearDown releases once more after this, so a release without a box has to be harmless.
    sky_box_release();
    EXPECT_EQ(skybox, nullptr);
    EXPECT_FALSE(ShaderMgr::instance()->hasSkyBox());
}

}  // namespace
