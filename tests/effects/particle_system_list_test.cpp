/*
 * Runs the particle system list on the recording device and checks what it owns, how it batches
 * sprites and what it sends to the GPU. Probe systems note their deletion in a vector of the
 * fixture, so the order in which the list destroys them can be read back. A frame updates first,
 * which may delete systems, then gathers sprite pointers into batches, then copies the batches
 * into a ring of quad vertices and draws them. The list is global, so the fixture empties it after
 * each test while the renderer still stands.
 */
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "core/random.h"
#include "effects/particle_removal.h"
#include "effects/particle_system.h"
#include "effects/particle_system_list.h"
#include "platform/gpu/cpu_resources.h"
#include "platform/gpu/device_types.h"
#include "platform/gpu/recording_device.h"
#include "render/gfx.h"
#include "render/render_fixture.h"

namespace {

namespace gpu = platform::gpu;

// A base system that notes its deletion and can be told to report itself dead.
class ListProbeSystem : public dvParticleSystem {
public:
    ListProbeSystem(std::vector<int>& deleted_, int id_, int count, int blend = 0)
        : dvParticleSystem(count, dvVector(0.0f, 0.0f, 5.0f), blend, "", 0), deleted(deleted_), id(id_)
    {
        init();
    }
    // The destructor writes through a reference, so the vector has to outlive the system. The
    // fixture's TearDown sees to that by emptying the global list before the fixture itself goes.
    ~ListProbeSystem() override { deleted.push_back(id); }
    // With keep cleared, the base update is skipped and the result is false, which the list takes
    // as the order to delete the system.
    bool update() override { return keep && dvParticleSystem::update(); }

    std::vector<int>& deleted;
    int id;
    bool keep = true;
};

class ParticleListTest : public render_test::RendererTest {
protected:
    void SetUp() override
    {
        RendererTest::SetUp();
        ASSERT_NO_FATAL_FAILURE(createRenderer());
        // Systems reach the renderer through this global, so it is set before a test creates one.
        renderer = gfx.get();
        game_srand(77);
    }

    void TearDown() override
    {
        // This comes before the renderer is let go: the list outlives the test, and a system left
        // in it would carry over into the next one with a reference to a destroyed vector.
        particle_systems.deleteAll();
        renderer = nullptr;
        RendererTest::TearDown();
    }

    ListProbeSystem* add(int id, int count, int blend = 0)
    {
        // The list owns the system from here on and deletes it. The returned pointer dangles once
        // the system has been removed or its update has returned false.
        auto* const system = new ListProbeSystem(deleted, id, count, blend);
        particle_systems.add(system);
        return system;
    }

    // The order matters: updateAll may delete systems, and batches hold plain pointers into the
    // systems' sprites, so buildAll has to run after it and before drawAll.
    static void frame()
    {
        particle_systems.preUpdateAll();
        particle_systems.updateTransforms();
        particle_systems.updateAll();
        particle_systems.buildAll();
        particle_systems.drawAll();
    }

    std::vector<std::string> draws() const { return calls("draw_indexed_primitive"); }
    // The recorder's text for one indexed draw. A sprite has four vertices and two triangles, so
    // the triangle count is half the vertex count: 192 vertices give 96 triangles.
    static std::string draw_line(int base, int vertices)
    {
        return "draw_indexed_primitive 4 " + std::to_string(base) + " 0 " + std::to_string(vertices) + " 0 " +
               std::to_string(vertices / 2);
    }

    std::vector<int> deleted;
};

TEST_F(ParticleListTest, SystemsLeaveWhenTheirUpdateSaysSoWhenRemovedAndAllAtOnceLastFirst)
{
    ListProbeSystem* const first = add(1, 1);
    ListProbeSystem* const second = add(2, 1);
    add(3, 1);
    EXPECT_EQ(particle_list, &particle_systems);

    second->keep = false;
    particle_systems.updateAll();
    EXPECT_EQ(deleted, std::vector<int>{2});
    EXPECT_EQ(particle_systems.systems().size(), 2u);

    // This system lives on the stack and was never added, so remove must leave it alone. Its own
    // note, 9, is written when it goes out of scope, after the last check.
    ListProbeSystem stranger(deleted, 9, 1);
    particle_systems.remove(&stranger);
    particle_systems.remove(nullptr);
    EXPECT_EQ(deleted, std::vector<int>{2});

    particle_system_remove(first);
    EXPECT_EQ(deleted, (std::vector<int>{2, 1}));

    add(4, 1);
    add(5, 1);
    particle_systems.deleteAll();
    // After 2 and 1 have gone, the list holds 3, 4 and 5, and deleteAll works from the back: 5, 4,
    // 3.
    EXPECT_EQ(deleted, (std::vector<int>{2, 1, 5, 4, 3}));
    EXPECT_TRUE(particle_systems.systems().empty());
}

TEST_F(ParticleListTest, SystemWithoutParticlesGoesInItsFirstFrame)
{
    // With no live particle the update returns false, so updateAll deletes the system before
    // buildAll could gather anything from it.
    add(1, 0);
    frame();
    EXPECT_EQ(deleted, std::vector<int>{1});
    EXPECT_TRUE(draws().empty());
}

TEST_F(ParticleListTest, BatchesAreKeyedByBlendAndTextureAndKeepTheirRecords)
{
    ListProbeSystem* const additive = add(1, 2, 0);
    ListProbeSystem* const blended = add(2, 3, 1);
    ListProbeSystem* const textured = add(3, 1, 0);
    // Setting the id directly gives this system a batch key of its own without loading a texture.
    textured->texture = 5;
    ListProbeSystem* const additiveAgain = add(4, 1, 0);
    // Clearing the flags kills the particle, so this system puts one sprite into its batch instead
    // of two.
    additive->particles[1].flags = 0;
    particle_systems.buildAll();

    // Batch records outlive the frame; those of earlier frames stand empty.
    std::vector<const SpriteBatch*> filled;
    for (const SpriteBatch& batch : particle_systems.batches()) {
        if (!batch.sprites.empty())
            filled.push_back(&batch);
    }
    ASSERT_EQ(filled.size(), 3u);
    EXPECT_EQ(std::pair(filled[0]->blendMode, filled[0]->texture), std::pair(0, -1));
    EXPECT_EQ(std::pair(filled[1]->blendMode, filled[1]->texture), std::pair(1, -1));
    EXPECT_EQ(std::pair(filled[2]->blendMode, filled[2]->texture), std::pair(0, 5));
    // Live particles only, in list order then particle order.
    EXPECT_EQ(filled[0]->sprites,
        (std::vector<const ParticleSprite*>{&additive->sprites[0], &additiveAgain->sprites[0]}));
    EXPECT_EQ(filled[1]->sprites.size(), 3u);
    EXPECT_EQ(filled[2]->sprites, std::vector<const ParticleSprite*>{&textured->sprites[0]});

    const size_t records = particle_systems.batches().size();
    // Once the only alpha-blended system is gone, its batch record stays but is emptied. The
    // pointers in filled are read again below, so the rebuild must leave the records where they
    // are.
    blended->keep = false;
    particle_systems.updateAll();
    particle_systems.buildAll();
    EXPECT_EQ(particle_systems.batches().size(), records);
    EXPECT_TRUE(filled[1]->sprites.empty());
}

TEST_F(ParticleListTest, FortyNineSpritesTakeTwoLocksAndTwoDraws)
{
    // A block holds 48 sprites, or 192 vertices, so the 49th sprite needs a second block and a
    // second draw of 4 vertices.
    add(1, 49);
    const int start = particle_systems.writePosition();
    frame();
    EXPECT_EQ(draws(), (std::vector<std::string>{draw_line(start, 192), draw_line((start + 192) % 1536, 4)}));
    // The position moves by whole blocks even when one is partly filled: two blocks are 384
    // vertices, not 196. The ring has 1536 vertices, or 8 blocks.
    EXPECT_EQ(particle_systems.writePosition(), (start + 384) % 1536);
    ASSERT_FALSE(calls("create_vertex_buffer").empty());
    // 36864 bytes are 1536 vertices of 24 bytes. The index buffer serves one block: 48 sprites
    // with 6 indices of 2 bytes make 576 bytes.
    EXPECT_EQ(calls("create_vertex_buffer")[0], "create_vertex_buffer 36864 520 322 0");
    EXPECT_EQ(calls("create_index_buffer")[0], "create_index_buffer 576 8 101 0");

    // The last block written holds the 49th sprite with its corners' texture coordinates.
    const auto* const ring = static_cast<const gpu::CpuVertexBuffer*>(particle_systems.getQuadBuffers());
    // The offset counts vertices, not bytes, because the cast comes before the addition.
    const auto* const vertices =
        reinterpret_cast<const ParticleQuadVertex*>(ring->bytes()) + (start + 192) % 1536;
    const ParticleSprite& last = particle_systems.systems().front()->sprites[48];
    const float uv[4][2] = {{0.0f, 1.0f}, {0.0f, 0.0f}, {1.0f, 0.0f}, {1.0f, 1.0f}};
    for (int k = 0; k < 4; ++k) {
        EXPECT_EQ(vertices[k].x, last.corners[k].x) << k;
        EXPECT_EQ(vertices[k].colour, last.colour) << k;
        EXPECT_EQ(vertices[k].u, uv[k][0]) << k;
        EXPECT_EQ(vertices[k].v, uv[k][1]) << k;
    }
}

TEST_F(ParticleListTest, TheRingWrapsToItsStartAndDiscardsOnlyThere)
{
    // 10,000 sprites a frame: 209 blocks, so the ring wraps 26 or 27 times per frame.
    add(1, 10000);
    recorder()->clear_vertex_locks();
    frame();
    frame();
    const auto& locks = recorder()->vertex_locks();
    // Two frames of 209 blocks, with one lock for each block.
    ASSERT_EQ(locks.size(), 418u);
    int wraps = 0;
    int discards = 0;
    for (size_t i = 0; i < locks.size(); ++i) {
        EXPECT_EQ(locks[i].size, 4608u);
        // Discarding at the start lets the driver hand out fresh memory while the GPU still reads
        // the old contents. Elsewhere the no-overwrite flag promises to leave alone vertices
        // already handed to a draw.
        EXPECT_EQ(locks[i].flags, locks[i].offset == 0 ? gpu::lock_discard : gpu::lock_nooverwrite) << i;
        discards += locks[i].flags == gpu::lock_discard ? 1 : 0;
        if (i > 0) {
            EXPECT_EQ(locks[i].offset, (locks[i - 1].offset + 4608) % 36864) << i;
            // 1344 is the first vertex of the eighth and last block, 7 * 192, and a vertex takes
            // 24 bytes.
            wraps += locks[i - 1].offset == 1344 * 24 && locks[i].offset == 0 ? 1 : 0;
        }
    }
    // The 417 steps between 418 locks pass the end of the ring at least 52 times, since 52 * 8 is
    // 416.
    EXPECT_GE(wraps, 52);
    // A first lock at offset 0 discards too, but has no lock before it to count as a wrap.
    EXPECT_EQ(discards, wraps + (locks[0].offset == 0 ? 1 : 0));
}

TEST_F(ParticleListTest, DrawingPushesItsStatesThroughTheCacheAndPopsThem)
{
    add(1, 2);
    constexpr int pushed[] = {RS_ZWRITEENABLE, RS_CULLMODE, RS_ZFUNC, RS_ALPHABLENDENABLE, RS_SRCBLEND, RS_DESTBLEND};
    std::vector<int32_t> before;
    for (const int id : pushed)
        before.push_back(gfx->getState(id));
    const int worldDepth = gfx->worldDepth();
    const int viewDepth = gfx->viewDepth();
    frame();
    ASSERT_EQ(draws().size(), 1u);
    for (size_t i = 0; i < std::size(pushed); ++i) {
        EXPECT_EQ(gfx->getState(pushed[i]), before[i]) << pushed[i];
        // One saved entry is the depth at rest. A higher count would mean a push without its pop.
        EXPECT_EQ(gfx->stateEntry(pushed[i]).saved.size(), 1u) << pushed[i];
    }
    // The recorder keeps the values last sent to the device, so what the draw used can still be
    // read after the cache has popped its entries.
    const gpu::DeviceState& sent = recorder()->state();
    EXPECT_EQ(sent.render[gpu::rs_zwriteenable], 0u);
    EXPECT_EQ(sent.render[gpu::rs_cullmode], gpu::cull_none);
    EXPECT_EQ(sent.render[gpu::rs_zfunc], gpu::cmp_less_equal);
    EXPECT_EQ(sent.render[gpu::rs_alphablendenable], 1u);
    EXPECT_EQ(sent.render[gpu::rs_destblend], gpu::blend_one);
    EXPECT_EQ(sent.fvf, 0x142u);
    EXPECT_EQ(sent.stage[0][gpu::tss_alphaop], gpu::top_selectarg1);
    EXPECT_EQ(gfx->worldDepth(), worldDepth);
    EXPECT_EQ(gfx->viewDepth(), viewDepth);
}

TEST_F(ParticleListTest, WithNoBatchesTheDrawTouchesNoState)
{
    frame();
    EXPECT_TRUE(allCalls().empty());
}

TEST_F(ParticleListTest, RefusedBuffersDrawNothingAndAreReportedOnceUntilTheyWork)
{
    render_test::LogWatch log;
    add(1, 3);
    // The buffers are dropped so that the next draw has to create them and meets the planned
    // failure.
    particle_systems.releaseDeviceResources();
    recorder()->fail_next_create(gpu::err_out_of_video_memory);
    frame();
    recorder()->fail_next_create(gpu::err_out_of_video_memory);
    frame();
    EXPECT_TRUE(draws().empty());
    EXPECT_EQ(log.lines, std::vector<std::string>{"Cannot create the particle vertex buffer"});
    // A draw that gives up for lack of a buffer must still leave the state stack at its resting
    // depth.
    EXPECT_EQ(gfx->stateEntry(RS_ZWRITEENABLE).saved.size(), 1u);

    frame();
    EXPECT_EQ(draws().size(), 1u);
    EXPECT_EQ(log.lines.size(), 1u);
}

TEST_F(ParticleListTest, AResetDropsTheBuffersAndTheNextDrawMakesThemAgain)
{
    add(1, 1);
    frame();
    const int position = particle_systems.writePosition();
    particle_systems.releaseDeviceResources();
    frame();
    EXPECT_EQ(calls("create_vertex_buffer").size(), 2u);
    // The write position survives the release: the new buffer is filled from where the old one
    // left off, not from the start.
    EXPECT_EQ(draws().back(), draw_line(position, 4));
}

TEST_F(ParticleListTest, ASystemWhoseTextureDidNotLoadIsNotDrawn)
{
    auto* const missing = new dvParticleSystem(2, dvVector(0.0f, 0.0f, 5.0f), 0, "missing.tga", 0);
    missing->init();
    // An id of -1 alone does not keep a system from being drawn: the probes have no texture name,
    // also stand at -1, and are drawn. The name that failed to load makes the difference.
    ASSERT_EQ(missing->texture, -1);
    particle_systems.add(missing);
    frame();
    for (const SpriteBatch& batch : particle_systems.batches())
        EXPECT_TRUE(batch.sprites.empty());
    missing->drawSprites();
    EXPECT_TRUE(draws().empty());
}

TEST_F(ParticleListTest, ImmediateSpriteDrawsSkipDeadAndColourlessSprites)
{
    ListProbeSystem* const system = add(1, 3);
    particle_systems.buildAll();
    // Both changes come after buildAll, which would otherwise write the sprite's colour anew. Of
    // the three sprites one is left to draw, hence four vertices.
    system->particles[1].flags = 0;
    system->sprites[2].colour = 0;
    const int start = particle_systems.writePosition();
    const int worldDepth = gfx->worldDepth();
    system->drawSprites();
    EXPECT_EQ(draws(), std::vector<std::string>{draw_line(start, 4)});
    EXPECT_EQ(gfx->worldDepth(), worldDepth);
}

}  // namespace
