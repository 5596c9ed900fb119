// The gas layers: the eye held between 400 and 20,000 with the lowest drawn layer at 3, the ring
// weights cross-fading by the altitude in the band, scrolls and offsets staying in range, the
// flash rising, turning and ending, and a gas map longer than its place refused.
#include <gtest/gtest.h>

#include <string>

#include "core/diagnostics.h"
#include "render/render_fixture.h"
#include "terrain/gas_layers.h"
#include "terrain/pte_planet_load.h"
#include "terrain/terrain_view.h"

namespace {

class GasLayersTest : public render_test::DataRendererTest {
protected:
    void SetUp() override
    {
        DataRendererTest::SetUp();
        oversized_map_ = std::string(gas_map_bytes + 1, '\x55');
        startFiles({{"jovegas.tga", std::string(18, '\0')}, {"gasmap.ref", oversized_map_}});
        ASSERT_NO_FATAL_FAILURE(startRenderer());
        gas_layers.highest_layer = 0;
        gas_layers.flash_frequency = 1000000;
        for (int layer = 0; layer < 255; ++layer)
            pte2SetLayer(layer, "jovegas", 0.001f, 0.002f, 0xBEBEBE, 190, 1, 10);
        view_move[0] = view_move[1] = view_move[2] = 0.0f;
        view_ground = 0.0f;
        // The layers draw only for a fully loaded planet; a planet loaded in an earlier test may
        // have left the load partial.
        pte_full_load = 1;
    }

    void TearDown() override
    {
        pte2ReleaseLayerTexture();
        close_debug_log();
        gas_layers.scroll_1 = gas_layers.scroll_2 = 0.0f;
        DataRendererTest::TearDown();
    }

    std::string oversized_map_;
};

TEST_F(GasLayersTest, TheEyeIsHeldAbove400AndTheLowestLayerDrawnIs3)
{
    ASSERT_EQ(gas_layers.highest_layer, 254);
    EXPECT_EQ(gas_layers.layers[0].scale, 2) << "the scale is a fifth";
    const float untouched = gas_layers.layers[2].offset_1;
    const float drawn = gas_layers.layers[3].offset_1;
    view_height = 100.0f;
    pte2DrawLayers();
    EXPECT_FLOAT_EQ(view_height, 400.0f) << "stored back";
    EXPECT_EQ(calls("draw_primitive_up").size(), 20u) << "four layers of five fans";
    EXPECT_FLOAT_EQ(gas_layers.layers[2].offset_1, untouched);
    EXPECT_NE(gas_layers.layers[3].offset_1, drawn) << "layers 3..6 scroll as they are drawn";
    // The last ring drawn lies 400 above the eye, its inner corners at alpha 1 (frac 0).
    EXPECT_FLOAT_EQ(gas_layers.working[2].y, 400.0f);
    EXPECT_EQ(gas_layers.working[2].colour >> 24, 1u);
    EXPECT_EQ(gas_layers.working[0].colour >> 24, 0u) << "the outer corners fade out";
    view_height = 25000.0f;
    pte2DrawLayers();
    EXPECT_FLOAT_EQ(view_height, 20000.0f);
}

TEST_F(GasLayersTest, RingsCrossFadeByTheAltitudeInTheBand)
{
    struct weight_case {
        int ring;
        float frac;
        int weight;
    };
    const weight_case cases[] = {{0, 0.0f, 190}, {1, 0.0f, 1}, {2, 0.0f, 190}, {3, 0.0f, 1}, {0, 100.0f, 95}, {3, 150.0f, 142}};
    for (const weight_case& c : cases)
        EXPECT_EQ(gas_ring_weight(c.ring, c.frac, 190), c.weight) << c.ring << " at " << c.frac;
}

TEST_F(GasLayersTest, ScrollsAndOffsetsStayInTheirRanges)
{
    gas_layers.layers[7].speed_1 = 37.0f;
    gas_layers.layers[7].speed_2 = -53.0f;
    view_move[0] = 900000.0f;
    view_move[2] = -700000.0f;
    // Both as high as a new layer's start; left to SetUp's draws, the sign the offsets take
    // would follow whatever the generator held.
    gas_layers.layers[7].offset_1 = 327.0f;
    gas_layers.layers[7].offset_2 = 327.0f;
    bool positive = false;
    for (int step = 0; step < 500; ++step) {
        pte2ScrollLayer(7);
        positive = positive || gas_layers.layers[7].offset_2 > 0.0f;
        ASSERT_GE(gas_layers.scroll_1, 0.0f);
        ASSERT_LE(gas_layers.scroll_1, 512.0f);
        ASSERT_GE(gas_layers.scroll_2, 0.0f);
        ASSERT_LE(gas_layers.scroll_2, 512.0f);
        ASSERT_GE(gas_layers.layers[7].offset_1, -100.0f);
        ASSERT_LE(gas_layers.layers[7].offset_1, 100.0f);
        ASSERT_GE(gas_layers.layers[7].offset_2, -100.0f);
        ASSERT_LE(gas_layers.layers[7].offset_2, 100.0f);
    }
    EXPECT_TRUE(positive) << "the offsets use both sides of 0";
}

TEST_F(GasLayersTest, AFlashRisesTurnsBackAndEnds)
{
    gas_layer layer = gas_layers.layers[0];
    struct flash_case {
        int level;
        int step;
        int level_after;
        bool turned;
    };
    // Never started anew: the frequency is far beyond the draws.
    const flash_case cases[] = {{0, 3, 0, false}, {50, 4, 54, false}, {99, 4, 103, true}, {2, -4, 0, false}};
    for (const flash_case& c : cases) {
        layer.flash_level = c.level;
        layer.flash_step = c.step;
        gas_layer_flash(layer);
        EXPECT_EQ(layer.flash_level, c.level_after) << c.level;
        if (c.turned) {
            EXPECT_LE(layer.flash_step, 0);
            EXPECT_GT(layer.flash_step, -5);
        }
    }
    gas_layers.flash_frequency = 2;  // rand() % 2 == 1 half the time
    layer.flash_level = 0;
    for (int frame = 0; frame < 64 && layer.flash_level == 0; ++frame)
        gas_layer_flash(layer);
    EXPECT_EQ(layer.flash_level, 1) << "a flash starts at level 1";
}

TEST_F(GasLayersTest, AGasMapLongerThanItsPlaceIsRefused)
{
    gas_layers.layers[0].alpha = 77;
    gas_layers.maps[0] = 0;
    gas_layers.maps[gas_map_bytes - 1] = 0;
    open_debug_log();  // where the refusal goes
    pte2LoadGasMap();
    EXPECT_EQ(gas_layers.maps[0], 0) << "nothing copied";
    EXPECT_EQ(gas_layers.layers[0].alpha, 77) << "the layers after the maps untouched";
    EXPECT_NE(data.read(debug_log_name).find("gasmap.ref: 131073 bytes"), std::string::npos);
    data.write("gasmap.ref", std::string(gas_map_bytes, '\x55'));
    pte2LoadGasMap();
    EXPECT_EQ(gas_layers.maps[gas_map_bytes - 1], 0x55);
    gas_layers.maps[0] = gas_layers.maps[gas_map_bytes - 1] = 0;
}

}  // namespace
