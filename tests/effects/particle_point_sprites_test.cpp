// A system drawn at once as point sprites: one point per live particle through the point ring,
// with point sprites scaled by distance only while it draws.
#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <string>
#include <vector>

#include "core/random.h"
#include "effects/particle_system.h"
#include "effects/particle_system_list.h"
#include "platform/gpu/cpu_resources.h"
#include "platform/gpu/device_types.h"
#include "platform/gpu/recording_device.h"
#include "render/gfx.h"
#include "render/render_fixture.h"

namespace {

namespace gpu = platform::gpu;

// Draws particle systems as point sprites on a recording device and reads back the vertices, the
// locks and the render states. Live particles are written to a vertex buffer that the global
// particle_systems list shares between systems and uses as a ring of 1536 points, taken in blocks
// of 192. The write position carries over from one draw to the next, so the tests read it before
// drawing and work out the expected offsets from it. This struct lays out one 16-byte vertex of
// the ring, so its fields must match what the draw writes.
struct RingPointVertex {
    float x, y, z;
    uint32_t colour;
};

class PointSpritesTest : public render_test::RendererTest {
protected:
    void SetUp() override
    {
        RendererTest::SetUp();
        ASSERT_NO_FATAL_FAILURE(createRenderer());
        renderer = gfx.get();
        game_srand(5);
    }

    void TearDown() override
    {
        // The systems are deleted while the global renderer is still set.
        particle_systems.deleteAll();
        renderer = nullptr;
        RendererTest::TearDown();
    }

    // Makes a system five units down z and hands it to the list, which deletes it in TearDown
    // unless the test removes it first.
    dvParticleSystem* add(int count, const char* texture = "")
    {
        auto* const system = new dvParticleSystem(count, dvVector(0.0f, 0.0f, 5.0f), 0, texture, 0);
        system->init();
        particle_systems.add(system);
        return system;
    }

    const RingPointVertex* ringAt(int vertex) const
    {
        // Valid only once a draw has made the buffer. The cast relies on the device keeping its
        // vertices in plain memory; the offset counts vertices and not bytes.
        const auto* const ring = static_cast<const gpu::CpuVertexBuffer*>(particle_systems.getPointVertexBuffer());
        return reinterpret_cast<const RingPointVertex*>(ring->bytes()) + vertex;
    }

    static std::string pointDraw(int start, int points)
    {
        // The leading 1 is the device's point list, in which one primitive is one vertex.
        return "draw_primitive 1 " + std::to_string(start) + " " + std::to_string(points);
    }
};

TEST_F(PointSpritesTest, LiveParticlesAreDrawnAsPointsThatShrinkWithDistance)
{
    dvParticleSystem* const system = add(3);
    // Cleared flags mark the particle as dead, so two of the three are left to draw.
    system->particles[1].flags = 0;
    Particle& last = system->particles[2];
    last.position = dvVector(1.0f, 2.0f, 3.0f);
    last.alpha = 254.5f;
    last.colour = 0xAA112233;
    const int start = particle_systems.writePosition();
    const int worldDepth = gfx->worldDepth();

    system->drawPointSprites();

    // The size is 1536 points x 16 bytes = 24576. The usage 584 is dynamic 512 + points 64 +
    // write-only 8, and the format 66 is position 2 + diffuse colour 64.
    EXPECT_EQ(calls("create_vertex_buffer"), std::vector<std::string>{"create_vertex_buffer 24576 584 66 0"});
    EXPECT_EQ(calls("draw_primitive"), std::vector<std::string>{pointDraw(start, 2)});
    // Two points still use up a whole block of 192, and the position wraps to 0 after the eighth
    // block.
    EXPECT_EQ(particle_systems.writePosition(), (start + 192) % 1536);
    // The dead particle is skipped without leaving a gap, so the third particle lands in the
    // second vertex.
    const RingPointVertex& written = ringAt(start)[1];
    EXPECT_EQ(written.x, 1.0f);
    EXPECT_EQ(written.z, 3.0f);
    // The alpha of 254.5 comes out as 254, 0xFE, and takes the place of the 0xAA in the particle's
    // colour.
    EXPECT_EQ(written.colour, 0xFE112233u) << "rounded alpha over the particle's own colour";

    // Point sprites are on for the draw alone.
    const int draw = indexOf("draw_primitive");
    for (const char* const on : {"set_render_state 156 1", "set_render_state 157 1"}) {
        const int at = indexOf(on);
        EXPECT_TRUE(at >= 0 && at < draw) << on;
    }
    EXPECT_GT(indexOf("set_render_state 156 0"), draw);
    const gpu::DeviceState& sent = recorder()->state();
    EXPECT_EQ(sent.render[gpu::rs_pointspriteenable], 0u);
    EXPECT_EQ(sent.render[gpu::rs_pointscaleenable], 0u);
    EXPECT_EQ(sent.render[gpu::rs_alphatestenable], 0u);
    // The device divides the point size by the square root of a + b x d + c x d x d. With a and b
    // at 0 and c at 1 that is the distance d itself, so a point twice as far away is half as
    // large.
    EXPECT_EQ(sent.render[gpu::rs_pointsize_min], std::bit_cast<uint32_t>(0.0f));
    EXPECT_EQ(sent.render[gpu::rs_pointscale_a], std::bit_cast<uint32_t>(0.0f));
    EXPECT_EQ(sent.render[gpu::rs_pointscale_b], std::bit_cast<uint32_t>(0.0f));
    EXPECT_EQ(sent.render[gpu::rs_pointscale_c], std::bit_cast<uint32_t>(1.0f));
    EXPECT_EQ(sent.fvf, 0x42u);
    EXPECT_EQ(sent.streams[0].stride, 16u);
    EXPECT_EQ(sent.stage[0][gpu::tss_alphaop], gpu::top_selectarg1);
    EXPECT_EQ(gfx->worldDepth(), worldDepth);
    EXPECT_EQ(gfx->stateEntry(RS_ZWRITEENABLE).saved.size(), 1u);
}

TEST_F(PointSpritesTest, TwoHundredPointsTakeTwoBlocksOfTheRing)
{
    dvParticleSystem* const system = add(200);
    // This first draw makes the buffer, so that the one measured below runs on a ring that already
    // exists.
    system->drawPointSprites();
    recorder()->clear_calls();
    recorder()->clear_vertex_locks();
    const int start = particle_systems.writePosition();

    system->drawPointSprites();

    // 200 points are one full block of 192 and 8 more, which start in the next block or at 0 if
    // the first was the last of the ring.
    const int second = (start + 192) % 1536;
    EXPECT_EQ(calls("draw_primitive"), (std::vector<std::string>{pointDraw(start, 192), pointDraw(second, 8)}));
    const auto& locks = recorder()->vertex_locks();
    ASSERT_EQ(locks.size(), 2u);
    for (size_t i = 0; i < locks.size(); ++i) {
        EXPECT_EQ(locks[i].offset, static_cast<uint32_t>(i == 0 ? start : second) * 16) << i;
        // Each lock covers a whole block, 192 x 16 = 3072 bytes, even when only 8 points go into
        // it.
        EXPECT_EQ(locks[i].size, 3072u) << i;
        // At the start of the ring the old contents are discarded, as the device may still be
        // reading them. Elsewhere the lock promises not to touch vertices already handed over for
        // drawing.
        EXPECT_EQ(locks[i].flags, locks[i].offset == 0 ? gpu::lock_discard : gpu::lock_nooverwrite) << i;
    }
    EXPECT_EQ(calls("create_vertex_buffer").size(), 0u) << "the ring is kept";

    particle_systems.releaseDeviceResources();
    system->drawPointSprites();
    EXPECT_EQ(calls("create_vertex_buffer").size(), 1u) << "made again after a reset";
}

TEST_F(PointSpritesTest, NothingIsDrawnWithoutLiveParticlesATextureOrABuffer)
{
    struct Case {
        const char* label;
        const char* texture;
        bool killAll;
        bool refuseBuffer;
    };
    const Case cases[] = {
        {"every particle dead", "", true, false},
        {"texture did not load", "missing.tga", false, false},
        {"buffer refused", "", false, true},
    };
    for (const Case& c : cases) {
        dvParticleSystem* const system = add(3, c.texture);
        if (c.killAll)
            system->killAll();
        // Without a buffer left over from an earlier case the draw has to ask for a new one, which
        // gives the refusal below something to refuse.
        particle_systems.releaseDeviceResources();
        if (c.refuseBuffer)
            recorder()->fail_next_create(gpu::err_out_of_video_memory);
        recorder()->clear_vertex_locks();
        system->drawPointSprites();
        EXPECT_TRUE(calls("draw_primitive").empty()) << c.label;
        EXPECT_TRUE(recorder()->vertex_locks().empty()) << c.label;
        // The states saved for drawing must be balanced on the early ways out too, or each failed
        // draw would leave an entry behind.
        EXPECT_EQ(gfx->stateEntry(RS_ZWRITEENABLE).saved.size(), 1u) << c.label;
        particle_systems.remove(system);
    }
}

}  // namespace
