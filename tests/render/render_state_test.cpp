/*
 * Drives the renderer on a recording device and compares the text of the calls that device
 * received with expected lines. Cached states take the path setState, pushState or popState, then
 * applyRenderStates, which sends the differences; fog, clear, viewport and sampler calls reach the
 * device without that step. Whole vectors are compared in most checks, so the order of the calls
 * counts as well as their values. The call list is shared by all the steps of a test, so it has to
 * be cleared before the step under test.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "render/gfx_d3d.h"
#include "render_fixture.h"

namespace render_test {
namespace {

// Has to match the recorder's text exactly. The value is printed as unsigned decimal, so a cached
// -1 shows up as 4294967295.
std::string state_line(uint32_t state, uint32_t value)
{
    return "set_render_state " + std::to_string(state) + " " + std::to_string(value);
}

// Float states travel to the device as their raw 32 bits inside an integer, so 100.0f is expected
// as 0x42c80000. The memcpy gives those bits without breaking the aliasing rules, where a cast
// would convert the value to 100.
uint32_t bits(float value)
{
    uint32_t out;
    std::memcpy(&out, &value, sizeof out);
    return out;
}

class RenderStateTest : public RendererTest {
protected:
    // The base has to be set up before the renderer is created. The draw made here uses up the
    // full send that follows creation, so that a test sees the effects of its own changes alone.
    void SetUp() override
    {
        RendererTest::SetUp();
        createRenderer();
        gfx->applyRenderStates();  // the first draw's full send
        recorder()->clear_calls();
    }

    // Applies the cache as a draw does and returns the states it sent.
    std::vector<std::string> draw()
    {
        // Without this the result would also hold what earlier steps sent. It also drops states
        // sent directly since the last draw, so tests of those call calls() themselves.
        recorder()->clear_calls();
        gfx->applyRenderStates();
        return calls("set_render_state");
    }
};

TEST_F(RenderStateTest, CacheSendsOnlyWhatChangedBetweenDraws)
{
    using Lines = std::vector<std::string>;
    const uint32_t cull = gpu::rs_cullmode;
    const uint32_t fog = gpu::rs_fogenable;

    gfx->setState(RS_FOGENABLE, 1);
    EXPECT_EQ(draw(), Lines{state_line(fog, 1)});
    EXPECT_EQ(draw(), Lines{});  // set once, sent once

    // The push puts 1 over the initial 2, and the pop has to bring the 2 back to the device at the
    // next draw.
    gfx->pushState(RS_CULLMODE, 1);
    EXPECT_EQ(draw(), Lines{state_line(cull, 1)});
    gfx->popState(RS_CULLMODE);
    EXPECT_EQ(draw(), Lines{state_line(cull, 2)});

    // The comparison is made at the draw, against the value sent last: 2 to 3 and back to 2 is no
    // change.
    gfx->pushState(RS_CULLMODE, 3);  // switched and put back between two draws: nothing
    gfx->popState(RS_CULLMODE);
    EXPECT_EQ(draw(), Lines{});

    // A push of -1 still takes a place on the stack, so it needs its own pop like the others.
    gfx->pushState(RS_CULLMODE, -1);  // saves without changing
    EXPECT_EQ(gfx->getState(RS_CULLMODE), 2);
    gfx->popState(RS_CULLMODE);
    EXPECT_EQ(draw(), Lines{});
    EXPECT_EQ(recorder()->redundant_state_calls(), 0u);
}

TEST_F(RenderStateTest, PoppingTheBottomValueSendsMinusOne)
{
    // The pop returns the value that was current, 0, and leaves -1 as nothing lies below it. The
    // -1 is sent like another value and reaches the device as 0xffffffff.
    EXPECT_EQ(gfx->popState(RS_LIGHTING), 0);
    EXPECT_EQ(gfx->getState(RS_LIGHTING), -1);
    EXPECT_EQ(draw(), std::vector<std::string>{state_line(gpu::rs_lighting, 0xffffffff)});
    // An unmatched pop on the emptied stack leaves the value alone.
    gfx->setState(RS_LIGHTING, 0);
    EXPECT_EQ(gfx->popState(RS_LIGHTING), 0);
    EXPECT_EQ(gfx->getState(RS_LIGHTING), 0);
}

TEST_F(RenderStateTest, IdsOutsideTheTableAreIgnored)
{
    // The table has sixteen states, ids 0 to 15, so 16 is the first id past its end and -1 the
    // last before its start. Reads and pops of such ids give 0, and the next draw finds nothing
    // changed.
    gfx->setState(16, 5);
    gfx->pushState(-1, 5);
    EXPECT_EQ(gfx->popState(99), 0);
    EXPECT_EQ(gfx->getState(16), 0);
    EXPECT_EQ(draw(), std::vector<std::string>{});
}

TEST_F(RenderStateTest, FirstDrawAfterCreationSendsAllSixteen)
{
    struct Expected {
        uint32_t state;
        uint32_t value;
    };
    // The rows stand in the order in which the cache sends them, since the whole list is compared.
    const Expected table[] = {
        {gpu::rs_zenable, 1}, {gpu::rs_fillmode, 3}, {gpu::rs_zwriteenable, 1}, {gpu::rs_srcblend, 2},
        {gpu::rs_destblend, 1}, {gpu::rs_cullmode, 2}, {gpu::rs_zfunc, 4}, {gpu::rs_alphablendenable, 0},
        {gpu::rs_fogenable, 0}, {gpu::rs_specularenable, 1}, {gpu::rs_depthbias, 0}, {gpu::rs_clipping, 1},
        {gpu::rs_lighting, 0}, {gpu::rs_ambient, 0x3f3f3f3f}, {gpu::rs_colorvertex, 0},
        {gpu::rs_normalizenormals, 0},
    };
    // Makes the next draw send every state again, although SetUp has already made one draw.
    gfx->setInitialStates();
    std::vector<std::string> expected;
    for (const Expected& e : table)
        expected.push_back(state_line(e.state, e.value));
    EXPECT_EQ(draw(), expected);

    // With W-buffer support the depth state becomes 2 instead of 1. It is the first state sent,
    // hence the check of front().
    gfx->caps.raster_caps |= gpu::prastercaps_wbuffer;
    gfx->setInitialStates();
    EXPECT_EQ(draw().front(), state_line(gpu::rs_zenable, 2));
}

TEST_F(RenderStateTest, InitialStatesOutsideTheCacheAndMaterial)
{
    recorder()->clear_calls();
    gfx->setInitialStates();
    // No draw has been made since the list was cleared, so these states come from setInitialStates
    // itself and not from the cache. They are looked up one by one, which leaves their order open.
    const std::vector<std::string> sent = calls("set_render_state");
    for (const auto& [state, value] : std::vector<std::pair<uint32_t, uint32_t>>{{gpu::rs_alphafunc, 5},
             {gpu::rs_alpharef, 31}, {gpu::rs_fogtablemode, 1}, {gpu::rs_fogcolor, 0xb0b0b0},
             {gpu::rs_fogdensity, bits(0.001f)}}) {
        EXPECT_NE(std::find(sent.begin(), sent.end(), state_line(state, value)), sent.end()) << state;
    }
    // Five settings for each of the seven samplers make 35.
    EXPECT_EQ(calls("set_sampler_state").size(), 35u);  // seven samplers at creation
    gpu::Material material{};
    gfx->device->get_material(&material);
    EXPECT_FLOAT_EQ(material.diffuse.r, 1.0f);
    EXPECT_FLOAT_EQ(material.diffuse.a, 0.0f);
    // The material colours are bytes over 255: 63 / 255 = 0.2470588 and, for the specular part, 31
    // / 255 = 0.1215686.
    EXPECT_NEAR(material.ambient.g, 0.2470588f, 1e-6f);
    EXPECT_NEAR(material.specular.b, 0.1215686f, 1e-6f);
}

TEST_F(RenderStateTest, FogSendsOnlyOnChangeOrForce)
{
    // The constructor's values: nothing, although the device has other fog.
    gfx->setFog(3, 200.0f, 2000.0f, 0.01f, 0xff000000, false);
    EXPECT_TRUE(calls("set_render_state").empty());

    gfx->setFog(3, 100.0f, 900.0f, 0.01f, 0xff102030, false);
    // Mode 3 is linear fog, which sends start and end but no density. One changed value is enough
    // to send the whole group, including the colour and both modes.
    const std::vector<std::string> linear = {state_line(gpu::rs_fogstart, bits(100.0f)),
        state_line(gpu::rs_fogend, bits(900.0f)), state_line(gpu::rs_fogcolor, 0xff102030),
        state_line(gpu::rs_fogvertexmode, 0), state_line(gpu::rs_fogtablemode, 3)};
    EXPECT_EQ(calls("set_render_state"), linear);

    recorder()->clear_calls();
    gfx->setFog(3, 100.0f, 900.0f, 0.01f, 0xff102030, false);
    EXPECT_TRUE(calls("set_render_state").empty());
    // The force flag sends the same group again with nothing changed.
    gfx->setFog(3, 100.0f, 900.0f, 0.01f, 0xff102030, true);
    EXPECT_EQ(calls("set_render_state"), linear);

    recorder()->clear_calls();
    // Mode 2 is exponential, so the density takes the place of start and end.
    gfx->setFog(2, 0.0f, 0.0f, 0.05f, 0xff000000, false);
    EXPECT_EQ(calls("set_render_state"), (std::vector<std::string>{state_line(gpu::rs_fogdensity, bits(0.05f)),
        state_line(gpu::rs_fogcolor, 0xff000000), state_line(gpu::rs_fogvertexmode, 0),
        state_line(gpu::rs_fogtablemode, 2)}));

    // Mode 0: the colour and no fog mode; on a device without table fog the vertex path is used.
    recorder()->clear_calls();
    // The setting is read at the next setFog, which then clears the table mode first and puts the
    // mode in the vertex state. The range fog state is expected to hold the capability bit itself,
    // not 1.
    gfx->caps.raster_caps &= ~gpu::prastercaps_fogtable;
    gfx->setFog(0, 1.0f, 2.0f, 0.5f, 0xff000001, false);
    EXPECT_EQ(calls("set_render_state"), (std::vector<std::string>{state_line(gpu::rs_fogcolor, 0xff000001),
        state_line(gpu::rs_fogtablemode, 0), state_line(gpu::rs_fogvertexmode, 0),
        state_line(gpu::rs_rangefogenable, gpu::prastercaps_fogrange)}));
}

TEST_F(RenderStateTest, ClearValuesTakeOneKindAtATime)
{
    const uint32_t colour = 0xff336699;
    const float depth = 0.5f;
    const uint32_t stencil = 7;
    const uint32_t ignored = 0x12345678;
    // The first argument names one kind by its bit: 1 colour, 2 depth, 4 stencil. The combined 3
    // and the empty 0 change nothing, or the ignored value would show up in the clear.
    gfx->setClearValue(1, &colour);
    gfx->setClearValue(2, &depth);
    gfx->setClearValue(4, &stencil);
    gfx->setClearValue(3, &ignored);
    gfx->setClearValue(0, &ignored);
    gfx->clear(7);
    // 4281558681 is 0xff336699 in decimal, and the last four numbers are the rectangle cleared.
    EXPECT_EQ(calls("clear"), std::vector<std::string>{"clear 7 4281558681 0.5 7 0 0 1024 768"});
}

TEST_F(RenderStateTest, ViewportIsClampedToPowersOfTwoAboveTheScreen)
{
    struct Case {
        int x, y, width, height;
        const char* expected;
    };
    // Both limits are 1024, also for the height on a 768 screen: 300 + 600 = 900 stays whole,
    // while 300 + 800 is cut to a width of 1024 - 300 = 724. A negative origin moves to 0 and
    // takes its share of the size, so -10 with width 100 leaves 90. An x of 2000 ends at 1024 with
    // width 0.
    const Case cases[] = {
        {300, 300, 800, 600, "set_viewport 300 300 724 600 0 1"},
        {0, 0, 1024, 768, "set_viewport 0 0 1024 768 0 1"},
        {-10, -20, 100, 100, "set_viewport 0 0 90 80 0 1"},
        {2000, 10, 50, 50, "set_viewport 1024 10 0 50 0 1"},
    };
    for (const Case& c : cases) {
        GfxView params;
        params.x = c.x;
        params.y = c.y;
        params.width = c.width;
        params.height = c.height;
        params.fov = 60.0f;
        params.nearClip = 1.0f;
        params.farClip = 100.0f;
        gfx->setViewParams(1, params);
        // Storing the parameters is not under test; the viewport has to come from selecting the
        // view.
        recorder()->clear_calls();
        gfx->selectView(1);
        EXPECT_EQ(calls("set_viewport"), std::vector<std::string>{c.expected});
    }
}

TEST_F(RenderStateTest, DirectStatesGoStraightToTheDevice)
{
    EXPECT_TRUE(gfx->setSpecular(false));
    // Succeeds without a device call, which the list of two states below confirms.
    EXPECT_TRUE(gfx->setReservedOption(true));
    gfx->setTextureFactor(0x80ff00ff);
    EXPECT_EQ(gfx->setSamplerState(2, gpu::samp_magfilter, gpu::texf_point), gpu::ok);
    EXPECT_EQ(calls("set_render_state"), (std::vector<std::string>{state_line(gpu::rs_specularenable, 0),
        state_line(gpu::rs_texturefactor, 0x80ff00ff)}));
    EXPECT_EQ(calls("set_sampler_state"), std::vector<std::string>{"set_sampler_state 2 5 1"});
    // The cache did not see the specular switch.
    EXPECT_EQ(gfx->getState(RS_SPECULARENABLE), 1);
}

}  // namespace
}  // namespace render_test
