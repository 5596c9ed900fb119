// Grass and trees on the OpenGL device: standing in a grass field with trees, the view ahead
// shows blades and trees in shades of their atlas colours, and the ground between the blades.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include "core/dv_math.h"
#include "platform/gpu/device_types.h"
#include "support/gl_renderer.h"
#include "support/vegetation_field.h"
#include "terrain/billboard_shaders.h"
#include "terrain/grass.h"
#include "terrain/pte_climate.h"
#include "terrain/terrain_view.h"
#include "terrain/trees.h"
#include "tools/data_writers/terrain_maps.h"

namespace {

namespace gpu = platform::gpu;

constexpr uint32_t vegetation_ground = 0xFFFF00FF;  // the cleared frame stands for the ground
constexpr int vegetation_atlas_side = 256;
constexpr int vegetation_tolerance = 14;

bool vegetation_near(uint32_t pixel, int red, int green, int blue)
{
    return std::abs(static_cast<int>(pixel >> 16 & 0xFF) - red) <= vegetation_tolerance &&
           std::abs(static_cast<int>(pixel >> 8 & 0xFF) - green) <= vegetation_tolerance &&
           std::abs(static_cast<int>(pixel & 0xFF) - blue) <= vegetation_tolerance;
}

// A shade of a colour of the atlas: the blades and trees are lit from one side and speckled.
bool vegetation_shade_of(uint32_t pixel, int red, int green, int blue)
{
    const double shade = static_cast<double>(pixel >> 8 & 0xFF) / green;
    const auto scaled = [shade](int value) { return static_cast<int>(value * shade); };
    return shade >= 0.4 && shade <= 1.2 && vegetation_near(pixel, scaled(red), scaled(green), scaled(blue));
}

// Land grass takes the atlas's first four cells.
bool grass_colour(uint32_t pixel)
{
    for (int i = 0; i < 4; ++i) {
        if (vegetation_shade_of(pixel, 30 + i * 12, 120 + i * 8, 20 + i * 25))
            return true;
    }
    return false;
}

// A tree's crown in any cell of the atlas, or its trunk.
bool tree_colour(uint32_t pixel)
{
    for (int i = 0; i < 16; ++i) {
        if (vegetation_shade_of(pixel, 30 + i * 12, 90 + i * 8, 20 + (i % 4) * 25))
            return !grass_colour(pixel);
    }
    return vegetation_shade_of(pixel, 0x60, 0x40, 0x20);
}

class VegetationPixelsTest : public test_support::GlRendererTest {
protected:
    void SetUp() override
    {
        for (const auto& [file, trees] : {std::pair{"grass01.tga", false}, std::pair{"treeall01.tga", true}}) {
            const terrain_image image = terrain_tga_image(vegetation_atlas_side, vegetation_atlas_side,
                terrain_sprite_atlas(vegetation_atlas_side, trees));
            data.write(std::string("data/terrain/") + file, std::string(image.begin(), image.end()));
        }
        GlRendererTest::SetUp();
        if (HasFatalFailure())
            return;
        renderer = gfx;
        // The game's 32-bit textures: the atlases keep their exact colours.
        gfx->setDefaultTextureFormat(gpu::fmt_a8r8g8b8);
        field_.plant();
        view_height = 3.0f;
        sky_light_colour = 0xFFFFFFFF;
        pte2CreateBillboardShader();
        pte2CreateGrassShader();
    }

    void TearDown() override
    {
        field_.clear();
        GlRendererTest::TearDown();
        renderer = nullptr;
    }

    // From the eye, looking a little down along +x over the field.
    std::vector<uint32_t> frame()
    {
        // The view's axes: right (-z), up and ahead (+x, a little down), as columns of the view.
        const float down = 0.15f;
        const float across = std::sqrt(1.0f - down * down);
        const dvVector axes[3] = {{0.0f, 0.0f, -1.0f}, {down, across, 0.0f}, {across, -down, 0.0f}};
        const dvVector eye(view_in_cell_u, view_height, -view_in_cell_v);
        dvMatrix view;
        view.identity();
        for (int c = 0; c < 3; ++c) {
            view.m[0][c] = axes[c].x;
            view.m[1][c] = axes[c].y;
            view.m[2][c] = axes[c].z;
            view.m[3][c] = -eye.dot(axes[c]);
        }
        gfx->setPerspective(60.0f, 0.5f, 20000.0f);
        gfx->identityWorld();
        gfx->setViewMatrix(view);
        // As the surface frame draws them: no specular, no fog.
        gfx->setState(RS_SPECULARENABLE, 0);
        gfx->setState(RS_FOGENABLE, 0);
        gfx->beginScene();
        gfx->device->clear(0, nullptr, gpu::clear_target | gpu::clear_zbuffer, vegetation_ground, 1.0f, 0);
        pte2DrawTrees();
        pte2DrawGrass();
        gfx->endScene();
        return screen();
    }

    test_support::VegetationField field_;
};

TEST_F(VegetationPixelsTest, BladesAndTreesShowTheirAtlasColoursWithTheGroundBetweenBlades)
{
    const std::vector<uint32_t> image = frame();
    int grass = 0;
    int trees = 0;
    int ground_below_horizon = 0;
    for (int y = 0; y < screen_h; ++y) {
        for (int x = 0; x < screen_w; ++x) {
            const uint32_t pixel = image[static_cast<size_t>(y) * screen_w + x];
            grass += grass_colour(pixel) ? 1 : 0;
            trees += tree_colour(pixel) ? 1 : 0;
            ground_below_horizon += y > screen_h / 2 && (pixel & 0xFFFFFF) == (vegetation_ground & 0xFFFFFF) ? 1 : 0;
        }
    }
    EXPECT_GT(grass, 50);
    EXPECT_GT(trees, 50);
    EXPECT_GT(ground_below_horizon, screen_w * screen_h / 20) << "the blades stand apart";
}

}  // namespace
