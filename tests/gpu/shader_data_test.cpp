// The shader data on the OpenGL device: every program of the data tree builds, the alpha test
// and table fog apply to what a user pixel shader writes, and the terrain patches' program feeds
// the fixed pixel stage what it reads.
#include <gtest/gtest.h>

#include <bit>
#include <string>

#include "platform/gpu/constant_table.h"
#include "platform/gpu/effect.h"
#include "render/shader_mgr.h"
#include "render/shader_program.h"
#include "support/effect_files.h"
#include "support/gl_renderer.h"

namespace {

namespace gpu = platform::gpu;

constexpr const char* shader_data_effects[] = {"DLight.fx", "blit.fx"};
constexpr const char* shader_data_programs[] = {
    "planet_2_0_hi.vsh", "planetCloud_2_0.vsh", "planetglow_2_0.vsh", "planetGlowFade_2_0.vsh"};

class ShaderDataTest : public test_support::GlRendererTest {
protected:
    // A quad over the whole target at depth z (eye distance z with the projection given), drawn
    // with a user vertex shader that passes positions through and the pixel shader given.
    void drawUserQuad(const char* pixelSource, float z)
    {
        gpu::Device& device = *gfx->device;
        gpu::VertexShader* vs = nullptr;
        ASSERT_EQ(device.create_vertex_shader("in vec4 a_position;\nvoid main() { gl_Position = vec4(a_position.xy * "
                                              "a_position.z, a_position.z * 0.5, a_position.z); }\n",
                      &vs),
            gpu::ok);
        gpu::PixelShader* ps = nullptr;
        ASSERT_EQ(device.create_pixel_shader(pixelSource, &ps), gpu::ok);
        device.set_vertex_shader(vs);
        device.set_pixel_shader(ps);
        const float quad[4][3] = {{-1, 1, z}, {1, 1, z}, {-1, -1, z}, {1, -1, z}};
        device.set_fvf(gpu::fvf_xyz);
        device.set_render_state(gpu::rs_cullmode, gpu::cull_none);
        device.set_render_state(gpu::rs_zenable, 0);
        device.clear(0, nullptr, gpu::clear_target, 0xFF000000, 1.0f, 0);
        ASSERT_EQ(device.draw_primitive_up(gpu::pt_trianglestrip, 2, quad, sizeof quad[0]), gpu::ok);
        device.set_vertex_shader(nullptr);
        device.set_pixel_shader(nullptr);
        vs->release();
        ps->release();
        device.present();
    }
};

TEST_F(ShaderDataTest, EveryProgramOfTheDataTreeBuilds)
{
    for (const char* name : shader_data_effects) {
        const std::string text = test_support::demo_effect_file(name);
        ASSERT_FALSE(text.empty()) << name;
        std::string errors;
        EXPECT_NE(gpu::Effect::create(gfx->device, text.c_str(), text.size(), &errors), nullptr) << name << ": " << errors;
    }
    std::string text = test_support::demo_effect_file("pos.vsh");
    std::string body;
    gpu::ConstantTable table;
    std::string errors;
    gpu::VertexShader* vs = nullptr;
    ASSERT_TRUE(gpu::read_shader_entry(text.c_str(), text.size(), gpu::ShaderStage::vertex, "vs_main", &body, &table,
        &errors)) << errors;
    ASSERT_EQ(gfx->device->create_vertex_shader(body.c_str(), &vs), gpu::ok) << "pos.vsh";
    vs->release();
    for (const char* name : shader_data_programs) {
        text = test_support::demo_effect_file(name);
        ASSERT_TRUE(gpu::read_shader_entry(text.c_str(), text.size(), gpu::ShaderStage::vertex, "vs_main", &body,
            &table, &errors)) << name << ": " << errors;
        ASSERT_EQ(gfx->device->create_vertex_shader(body.c_str(), &vs), gpu::ok) << name;
        vs->release();
        gpu::PixelShader* ps = nullptr;
        ASSERT_TRUE(gpu::read_shader_entry(text.c_str(), text.size(), gpu::ShaderStage::pixel, "ps_main", &body,
            &table, &errors)) << name << ": " << errors;
        ASSERT_EQ(gfx->device->create_pixel_shader(body.c_str(), &ps), gpu::ok) << name;
        ps->release();
    }
}

TEST_F(ShaderDataTest, TheAlphaTestAppliesToAUserPixelShader)
{
    gpu::Device& device = *gfx->device;
    device.set_render_state(gpu::rs_alphatestenable, 1);
    device.set_render_state(gpu::rs_alphafunc, gpu::cmp_greater);
    device.set_render_state(gpu::rs_alpharef, 0x80);
    // Alpha 0x80 on the left half fails "greater"; 0x81 on the right passes.
    const char* const halves =
        "void main() { o_color = vec4(1.0, 1.0, 1.0, gl_FragCoord.x < 128.0 ? 128.0 / 255.0 : 129.0 / 255.0); }\n";
    drawUserQuad(halves, 1.0f);
    std::vector<uint32_t> image = screen();
    EXPECT_EQ(image[10 * screen_w + 10] & 0xFFFFFF, 0x000000u);
    EXPECT_EQ(image[10 * screen_w + 200] & 0xFFFFFF, 0xFFFFFFu);
    device.set_render_state(gpu::rs_alphatestenable, 0);
    drawUserQuad(halves, 1.0f);
    image = screen();
    EXPECT_EQ(image[10 * screen_w + 10] & 0xFFFFFF, 0xFFFFFFu);
}

// Linear table fog, blue, from the eye to 10 units, under a projection that keeps the eye depth in
// w: fog counts eye distance, so a quad 5 units off is half fogged.
void fog_blue_to_ten_units(gpu::Device& device)
{
    device.set_render_state(gpu::rs_fogenable, 1);
    device.set_render_state(gpu::rs_fogcolor, 0xFF0000FF);
    device.set_render_state(gpu::rs_fogtablemode, gpu::fog_linear);
    device.set_render_state(gpu::rs_fogstart, std::bit_cast<uint32_t>(0.0f));
    device.set_render_state(gpu::rs_fogend, std::bit_cast<uint32_t>(10.0f));
    gpu::Matrix projection{};
    projection.m[0][0] = projection.m[1][1] = 1.0f;
    projection.m[2][3] = 1.0f;
    device.set_transform(gpu::ts_projection, &projection);
}

TEST_F(ShaderDataTest, TableFogBlendsAUserPixelShaderTowardTheFogColour)
{
    gpu::Device& device = *gfx->device;
    fog_blue_to_ten_units(device);
    drawUserQuad("void main() { o_color = vec4(1.0); }\n", 5.0f);
    const uint32_t pixel = screen()[96 * screen_w + 128];
    EXPECT_NEAR(static_cast<int>(pixel >> 16 & 0xFF), 128, 2);
    EXPECT_NEAR(static_cast<int>(pixel & 0xFF), 255, 1);
    device.set_render_state(gpu::rs_fogenable, 0);
}

// The terrain patches' program has no pixel shader: the fixed pixel stage adds its specular colour
// and fogs by its fog value, which an output left unwritten would fill with garbage.
TEST_F(ShaderDataTest, ThePatchProgramGivesTheFixedPixelStageItsEyeDepthAndNoSpecular)
{
    gpu::Device& device = *gfx->device;
    const std::string text = test_support::demo_effect_file("pte4_fadeTerrain_2_0.vsh");
    std::string body;
    gpu::ConstantTable table;
    std::string errors;
    ASSERT_TRUE(gpu::read_shader_entry(text.c_str(), text.size(), gpu::ShaderStage::vertex, "vs_main", &body, &table,
        &errors)) << errors;
    gpu::VertexShader* vs = nullptr;
    ASSERT_EQ(device.create_vertex_shader(body.c_str(), &vs), gpu::ok);
    // Positions pass through with the eye depth in w; the ambient alone lights the white vertices fully.
    const float constants[16][4] = {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 0.5f, 0}, {0, 0, 1, 0}, {}, {}, {}, {}, {}, {},
        {}, {}, {}, {0, 1, 0, 0}, {0, 0, 0, 0}, {1, 1, 1, 0}};
    device.set_vertex_shader_constant_f(0, &constants[0][0], 16);
    device.set_vertex_shader(vs);
    device.set_render_state(gpu::rs_specularenable, 1);
    fog_blue_to_ten_units(device);
    device.set_render_state(gpu::rs_cullmode, gpu::cull_none);
    device.set_render_state(gpu::rs_zenable, 0);
    // The 44-byte patch vertex: position, normal, colour and two texture pairs, 5 units from the eye.
    struct patch_corner {
        float position[3];
        float normal[3];
        uint32_t colour;
        float uv[4];
    };
    const patch_corner quad[4] = {{{-5, 5, 5}, {0, 1, 0}, 0xFFFFFFFF, {}}, {{5, 5, 5}, {0, 1, 0}, 0xFFFFFFFF, {}},
        {{-5, -5, 5}, {0, 1, 0}, 0xFFFFFFFF, {}}, {{5, -5, 5}, {0, 1, 0}, 0xFFFFFFFF, {}}};
    device.set_fvf(gpu::fvf_xyz | gpu::fvf_normal | gpu::fvf_diffuse | gpu::fvf_tex2);
    device.clear(0, nullptr, gpu::clear_target, 0xFF000000, 1.0f, 0);
    ASSERT_EQ(device.draw_primitive_up(gpu::pt_trianglestrip, 2, quad, sizeof quad[0]), gpu::ok);
    device.set_vertex_shader(nullptr);
    vs->release();
    device.present();
    // Half way into the fog: white half blue, nothing added.
    const uint32_t pixel = screen()[96 * screen_w + 128];
    EXPECT_NEAR(static_cast<int>(pixel >> 16 & 0xFF), 128, 2) << std::hex << pixel;
    EXPECT_NEAR(static_cast<int>(pixel >> 8 & 0xFF), 128, 2) << std::hex << pixel;
    EXPECT_NEAR(static_cast<int>(pixel & 0xFF), 255, 1) << std::hex << pixel;
    device.set_render_state(gpu::rs_fogenable, 0);
    device.set_render_state(gpu::rs_specularenable, 0);
}

class ShaderDataLoadTest : public test_support::GlRendererTest {
protected:
    void SetUp() override
    {
        for (const char* name : {"DLight.fx", "pos.vsh", "planet_2_0_hi.vsh", "planetCloud_2_0.vsh",
                 "planetglow_2_0.vsh", "planetGlowFade_2_0.vsh"})
            data.write(std::string("shaders/") + name, test_support::demo_effect_file(name));
        GlRendererTest::SetUp();
    }
};

TEST_F(ShaderDataLoadTest, TheManagerBuildsEveryProgramOnTheDevice)
{
    const ShaderMgr* const manager = ShaderMgr::instance();
    ASSERT_NE(manager->lightingEffect, nullptr);
    EXPECT_NE(manager->lightingEffect->effect(), nullptr);
    EXPECT_NE(manager->posProgram->vertexShader(), nullptr);
    EXPECT_EQ(manager->posProgram->pixelShader(), nullptr);
    for (const ShaderProgram* program : {manager->planetProgram, cloud_program, manager->glowProgram,
             manager->glowFadeProgram}) {
        EXPECT_NE(program->vertexShader(), nullptr) << program->fileName();
        EXPECT_NE(program->pixelShader(), nullptr) << program->fileName();
    }
}

}  // namespace
