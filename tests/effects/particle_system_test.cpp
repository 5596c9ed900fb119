/*
 * Checks a single particle system against a stub renderer: how it emits, ages and kills its
 * particles, builds camera-facing squares, loads and swaps textures, saves and loads its settings,
 * and follows a matrix. The stub records texture loads, releases and stage states and hands out
 * predictable texture ids, while log lines are caught in a vector. Particles draw their values
 * from the shared seeded generator, so a test can foretell them by drawing the same numbers first.
 * The last tests cover the free functions for blend states and random directions.
 */
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "core/random.h"
#include "effects/particle_system.h"
#include "effects/sfx_params.h"
#include "platform/gpu/device_types.h"
#include "render/engine_log.h"
#include "render/gfx.h"
#include "render/texture_entry.h"

namespace {

namespace gpu = platform::gpu;

// Textures load unless their name starts with "missing"; stage states and releases are kept.
class ParticleTestGfx : public Gfx {
public:
    int createDevice(void*, platform::WindowHandle) override { return 1; }
    void releaseDevice() override {}
    const char* deviceDescription() const override { return "particle test"; }
    const char* lastError() const override { return ""; }
    void queueRenderItem(int, const dvMatrix&, const dvMatrix&, QueuedDrawable*) override {}
    void waitForModel(const char*) override {}
    void clear(uint32_t) override {}

    int loadTexture(const char* file, int format, uint32_t flags, int, int) override
    {
        // Failed attempts are noted too, but only a successful load uses up an id. The first
        // texture is therefore 7 and the next 8, even with a failure between them.
        loads.push_back({file, format, flags});
        return std::string(file).starts_with("missing") ? -1 : next_texture++;
    }
    void releaseTexture(int texture) override { released.push_back(texture); }
    void getViewMatrix(dvMatrix& out) const override { out = view; }
    int setTextureStageState(int stage, int state, uint32_t value) override
    {
        // The last value written wins, and a missing key means that the state was not touched
        // since the map was last cleared.
        stage_states[{stage, state}] = value;
        return 0;
    }

    struct Load {
        std::string file;
        int format;
        uint32_t flags;
    };
    std::vector<Load> loads;
    std::vector<int> released;
    std::map<std::pair<int, int>, uint32_t> stage_states;
    dvMatrix view;
    int next_texture = 7;
};

class ParticleSystemBase : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Systems reach the renderer through the global. Those made in a test body are gone again
        // before TearDown clears it.
        renderer = &gfx;
        game_srand(1234);
        sfx_param_tree.clear();
        // The log gets the vector as an untyped pointer and the callback casts it back, so the
        // vector must live until the detach in TearDown.
        engine_log.attach([](void* lines, const char* line) { static_cast<std::vector<std::string>*>(lines)->push_back(line); },
            &log_lines);
    }
    void TearDown() override
    {
        engine_log.detach();
        renderer = nullptr;
        sfx_param_tree.clear();
    }

    // A base system as a subclass constructor leaves it.
    static std::unique_ptr<dvParticleSystem> made(
        int count, const char* texture = "", int blend = 0, const dvVector& at = dvVector())
    {
        // The last argument is the type, 1. Settings of this type are stored under "Sparks", and a
        // system of another type does not find them.
        auto system = std::make_unique<dvParticleSystem>(count, at, blend, texture, 1);
        system->init();
        return system;
    }

    ParticleTestGfx gfx;
    std::vector<std::string> log_lines;
};

TEST_F(ParticleSystemBase, EmitsStillWhiteParticlesAtTheEmitterFromTheSharedGenerator)
{
    // The generator is seeded twice with the same number: the first run shows which values the
    // first particle will get, the second lets the system draw them. Alpha is drawn before size,
    // and a change in that order would fail here.
    game_srand(99);
    const int alpha_draw = game_rand();
    const int size_draw = game_rand();
    game_srand(99);
    const auto system = std::make_unique<dvParticleSystem>(4, dvVector(1.0f, 2.0f, 3.0f), 0, nullptr, 0);
    system->init();

    const Particle& first = system->particles[0];
    // The remainder keeps alpha within 55 to 254: a draw of 199 gives 254, a draw of 200 gives 55
    // again.
    EXPECT_EQ(first.alpha, static_cast<float>(alpha_draw % 200 + 55));
    // The draw is scaled from 0..32767 to a size of 1 to 11.
    EXPECT_EQ(first.size, static_cast<float>(size_draw) * 10.0f / 32767.0f + 1.0f);
    for (const Particle& p : system->particles) {
        EXPECT_TRUE(p.alive());
        EXPECT_GE(p.alpha, 55.0f);
        EXPECT_LE(p.alpha, 254.0f);
        EXPECT_EQ(p.colour, (static_cast<uint32_t>(p.alpha) << 24) | 0xffffffu);
        EXPECT_GE(p.size, 1.0f);
        EXPECT_LE(p.size, 11.0f);
        EXPECT_EQ(p.position.x, 1.0f);
        EXPECT_EQ(p.position.z, 3.0f);
        EXPECT_EQ(p.velocity.x, 0.0f);
    }
    EXPECT_TRUE(system->update());
    EXPECT_EQ(system->aliveCount, 4);
    // A null texture name means no texture, so no load is attempted.
    EXPECT_TRUE(gfx.loads.empty());
}

TEST_F(ParticleSystemBase, UpdateKillsParticlesFadedOrShrunkToNothing)
{
    struct Case {
        float alpha;
        float size;
        bool alive;
    };
    // Either value at or below zero kills the particle, while 0.01 for both is still alive.
    for (const Case c : {Case{0.0f, 1.0f, false}, Case{1.0f, 0.0f, false}, Case{-3.0f, 1.0f, false},
             Case{1.0f, -0.5f, false}, Case{0.01f, 0.01f, true}}) {
        // The second particle is left untouched, so the system lives on and aliveCount shows
        // whether the first was counted.
        const auto system = made(2);
        system->particles[0].alpha = c.alpha;
        system->particles[0].size = c.size;
        EXPECT_TRUE(system->update());
        EXPECT_EQ(system->particles[0].alive(), c.alive) << c.alpha << " " << c.size;
        EXPECT_EQ(system->aliveCount, c.alive ? 2 : 1);
    }
    const auto system = made(1);
    system->particles[0].alpha = 0.0f;
    // The update that kills the last particle already returns false, without waiting for another
    // call.
    EXPECT_FALSE(system->update());
    EXPECT_FALSE(made(0)->update());
}

TEST_F(ParticleSystemBase, SpritesFaceTheCameraWithTheRoundedAlphaOnTop)
{
    // A camera moved away must not move the squares: only its axes reach the corners.
    gfx.view.setTranslation(dvVector(50.0f, -20.0f, 7.0f));
    const auto system = made(3);
    struct Case {
        float alpha;
        uint32_t top;
    };
    // Halves round to the even neighbour, so 254.5 and 253.5 both give 254. 255.6 rounds to 256,
    // whose low byte is 0. The top byte of the particle's own colour is replaced and the lower
    // three are kept.
    for (const Case c : {Case{254.5f, 254u}, Case{253.5f, 254u}, Case{100.4f, 100u}, Case{255.6f, 0u}}) {
        Particle& p = system->particles[0];
        p.position = dvVector(10.0f, 0.0f, 0.0f);
        p.size = 2.0f;
        p.alpha = c.alpha;
        p.colour = 0x11223344u;
        system->buildGeometry();
        EXPECT_EQ(system->sprites[0].colour, (c.top << 24) | 0x223344u) << c.alpha;
    }
    const ParticleSprite& sprite = system->sprites[0];
    // The size is the full edge, not half of it: size 2 around x = 10 reaches from 9 to 11.
    // Corners run from lower left to lower right, upper right and upper left.
    const float expected[4][2] = {{9.0f, -1.0f}, {11.0f, -1.0f}, {11.0f, 1.0f}, {9.0f, 1.0f}};
    for (int k = 0; k < 4; ++k) {
        EXPECT_FLOAT_EQ(sprite.corners[k].x, expected[k][0]) << k;
        EXPECT_FLOAT_EQ(sprite.corners[k].y, expected[k][1]) << k;
        EXPECT_FLOAT_EQ(sprite.corners[k].z, 0.0f) << k;
    }

    system->particles[1].flags = 0;
    // A marker value shows that a dead particle's sprite is skipped, not cleared. Its old contents
    // stay, so whoever reads sprites has to check the particle as well.
    system->sprites[1].colour = 0xdeadbeefu;
    system->buildGeometry();
    EXPECT_EQ(system->sprites[1].colour, 0xdeadbeefu);
}

TEST_F(ParticleSystemBase, SpritesTurnWithTheCamera)
{
    dvMatrix turned;
    turned.rotateY(90.0f);
    gfx.view = turned;
    const auto system = made(1);
    system->particles[0].position = dvVector(0.0f, 0.0f, 0.0f);
    system->particles[0].size = 1.0f;
    system->buildGeometry();

    dvMatrix camera;
    // The view matrix leads from world to camera, so the rows of its inverse are the camera's
    // right, up and forward axes in the world.
    camera.inverse(turned);
    const ParticleSprite& sprite = system->sprites[0];
    const dvVector right = sprite.corners[1] - sprite.corners[0];
    const dvVector up = sprite.corners[3] - sprite.corners[0];
    // At size 1 an edge has length 1, so a dot product of 1 means that it runs exactly along the
    // axis.
    EXPECT_NEAR(right.dot(camera.getRow0()), 1.0f, 1e-5f);
    EXPECT_NEAR(up.dot(camera.getRow1()), 1.0f, 1e-5f);
    EXPECT_NEAR(right.dot(camera.getRow2()), 0.0f, 1e-5f);
}

TEST_F(ParticleSystemBase, TexturesLoadWithoutMipmapsAndAFailedOneStaysUnsetAndSaysSo)
{
    const auto loaded = made(1, "spark.tga");
    EXPECT_EQ(loaded->texture, 7);
    ASSERT_EQ(gfx.loads.size(), 1u);
    EXPECT_EQ(gfx.loads[0].file, "spark.tga");
    EXPECT_EQ(gfx.loads[0].format, static_cast<int>(gpu::fmt_a8r8g8b8));
    EXPECT_EQ(gfx.loads[0].flags, TEX_NO_MIPMAPS);
    EXPECT_TRUE(log_lines.empty());

    const auto failed = made(1, "missing.tga");
    EXPECT_EQ(failed->texture, -1);
    ASSERT_EQ(log_lines.size(), 1u);
    EXPECT_TRUE(log_lines[0].starts_with("Cannot load particle texture")) << log_lines[0];

    // Without a renderer there is nothing to load with, and the system is still made, with its
    // texture unset.
    renderer = nullptr;
    EXPECT_EQ(made(1, "spark.tga")->texture, -1);
}

TEST_F(ParticleSystemBase, SetTextureSwapsOnlyWhenTheNewOneLoads)
{
    const auto system = made(1, "spark.tga");
    // A failed swap changes nothing: the old id and name stay and the old texture is not released.
    EXPECT_FALSE(system->setTexture("missing.tga"));
    EXPECT_EQ(system->texture, 7);
    EXPECT_EQ(system->textureName, "spark.tga");
    EXPECT_TRUE(gfx.released.empty());
    EXPECT_EQ(log_lines.size(), 1u);

    EXPECT_TRUE(system->setTexture("smoke.tga"));
    EXPECT_EQ(system->texture, 8);
    EXPECT_EQ(system->textureName, "smoke.tga");
    // The old texture is released once the new one has loaded.
    EXPECT_EQ(gfx.released, std::vector<int>{7});

    // This system had no texture, so the swap releases nothing and the list still holds just the 7
    // from before.
    const auto bare = made(1);
    EXPECT_TRUE(bare->setTexture("smoke.tga"));
    EXPECT_EQ(gfx.released, std::vector<int>{7});
}

TEST_F(ParticleSystemBase, SavedParametersLoadBackIntoAnotherSystem)
{
    const auto saved = made(5, "smoke.tga", 1);
    EXPECT_EQ(saved->saveParams("Fighter", "Engine"), 0);
    EXPECT_STREQ(sfx_find_param(sfx_find_mod("Fighter", "Sparks", "Engine"), "BlendMode"), "AlphaBlend");

    const auto loaded = made(2);
    // Lower-case names find the section saved under "Fighter" and "Engine", so the lookup ignores
    // case.
    EXPECT_EQ(loaded->loadParams("fighter", "engine"), 0);
    EXPECT_EQ(loaded->textureName, "smoke.tga");
    EXPECT_EQ(loaded->blendMode, 1);
    EXPECT_EQ(loaded->particles.size(), 5u);
    // The sprites have to grow along with the particles, since both are read with the same index.
    EXPECT_EQ(loaded->sprites.size(), 5u);
    // The saved system's own texture took id 7, so loading the same file again gives 8.
    EXPECT_EQ(loaded->texture, 8);
    EXPECT_TRUE(loaded->particles[4].alive());

    dvParticleSystem other_type(2, dvVector(), 0, "", 2);
    other_type.init();
    // The section exists, but under another type, so the load fails and the two particles stay as
    // they were.
    EXPECT_EQ(other_type.loadParams("Fighter", "Engine"), -1);
    EXPECT_EQ(other_type.particles.size(), 2u);
    EXPECT_EQ(loaded->loadParams("Fighter", nullptr), -1);
}

TEST_F(ParticleSystemBase, LoadedSectionSetsBlendCountAndTexture)
{
    struct Case {
        const char* blend;  // null: no BlendMode entry
        const char* count;  // null: no NumParticles entry
        int blend_mode;
        size_t particles;
    };
    // "AlphaBlend" in any case selects mode 1 and other text mode 0, while a missing entry keeps
    // the mode the system had. A missing, unreadable or negative count does not keep the old one
    // but leaves no particles.
    for (const Case c : {Case{"alphablend", "3", 1, 3}, Case{"ALPHABLEND", "3", 1, 3}, Case{"Additive", "3", 0, 3},
             Case{nullptr, "2", 1, 2}, Case{"AddAlpha", nullptr, 0, 0}, Case{"AddAlpha", "many", 0, 0},
             Case{"AddAlpha", "-4", 0, 0}}) {
        sfx_param_tree.clear();
        sfxMod* const section = dvSFXBase::createMod("Ship", "Sparks", "Tail");
        if (c.blend != nullptr)
            dvSFXBase::setParam(section, "BlendMode", c.blend);
        if (c.count != nullptr)
            dvSFXBase::setParam(section, "NumParticles", c.count);
        const auto system = made(4, "spark.tga", 1);
        EXPECT_EQ(system->loadParams("Ship", "Tail"), 0);
        EXPECT_EQ(system->blendMode, c.blend_mode) << c.blend;
        EXPECT_EQ(system->particles.size(), c.particles) << c.count;
        // The section names no texture, so loading it also drops the "spark.tga" the system was
        // made with.
        EXPECT_EQ(system->textureName, "");
        EXPECT_EQ(system->texture, -1);
        // A section without a usable count still loads with result 0, but the system then ends at
        // its next update.
        EXPECT_EQ(system->update(), c.particles > 0) << c.count;
    }
}

TEST_F(ParticleSystemBase, EmitterSitsAtItsOffsetInWhatItFollows)
{
    const auto system = made(1, "", 0, dvVector(1.0f, 2.0f, 3.0f));
    dvVector at;
    system->getPosition(at);
    EXPECT_EQ(at.x, 1.0f);
    EXPECT_EQ(at.y, 2.0f);
    EXPECT_EQ(at.z, 3.0f);

    dvMatrix frame;
    frame.rotateZ(90.0f);
    frame.setTranslation(dvVector(10.0f, 0.0f, 0.0f));
    system->followMatrix(&frame);
    system->getPosition(at);
    // The quarter turn takes the offset (1, 2) to (-2, 1), and the translation by 10 then gives
    // (8, 1). The z of 3 lies along the turning axis and stays.
    EXPECT_NEAR(at.x, 8.0f, 1e-5f);
    EXPECT_NEAR(at.y, 1.0f, 1e-5f);
    EXPECT_NEAR(at.z, 3.0f, 1e-5f);

    // The matrix is changed in place and the system sees it at updateTransform, so it holds on to
    // the pointer. The matrix must live as long as it is followed.
    frame.setTranslation(dvVector(0.0f, 0.0f, 0.0f));
    system->setOffset(dvVector(0.0f, 0.0f, 5.0f));
    system->updateTransform();
    system->getPosition(at);
    EXPECT_NEAR(at.z, 5.0f, 1e-5f);
    EXPECT_NEAR(at.x, 0.0f, 1e-5f);

    system->followMatrix(nullptr);
    system->getPosition(at);
    // With nothing to follow, the offset itself is the position again.
    EXPECT_EQ(at.z, 5.0f);
}

TEST_F(ParticleSystemBase, BlendModesSetTheirStates)
{
    struct Case {
        int mode;
        int dest_blend;
        uint32_t alpha_op;  // 0: left alone
        uint32_t alpha_arg1;
    };
    for (const Case c : {Case{0, gpu::blend_one, gpu::top_selectarg2, 0}, Case{1, gpu::blend_inv_src_alpha,
             gpu::top_modulate, gpu::ta_texture}, Case{2, -1, 0, 0}}) {
        gfx.stage_states.clear();
        // -1 is a marker, so a mode that leaves the blend factors alone can be told from one that
        // sets them.
        gfx.setState(RS_SRCBLEND, -1);
        gfx.setState(RS_DESTBLEND, -1);
        set_particle_blend(c.mode);
        // Stage 1 is switched off and the second alpha argument of stage 0 is set in all three
        // cases, even for mode 2, which touches neither the blend factors nor the alpha operation.
        EXPECT_EQ(gfx.stage_states.at({1, gpu::tss_colorop}), gpu::top_disable) << c.mode;
        EXPECT_EQ(gfx.stage_states.at({1, gpu::tss_alphaop}), gpu::top_disable) << c.mode;
        EXPECT_EQ(gfx.stage_states.at({0, gpu::tss_alphaarg2}), gpu::ta_diffuse) << c.mode;
        EXPECT_EQ(gfx.getState(RS_DESTBLEND), c.dest_blend) << c.mode;
        EXPECT_EQ(gfx.getState(RS_SRCBLEND), c.dest_blend == -1 ? -1 : static_cast<int>(gpu::blend_src_alpha));
        // A lookup with at would throw for a state that was not set, so find is used and a missing
        // entry counts as 0.
        const auto op = gfx.stage_states.find({0, gpu::tss_alphaop});
        EXPECT_EQ(op == gfx.stage_states.end() ? 0u : op->second, c.alpha_op) << c.mode;
        const auto arg = gfx.stage_states.find({0, gpu::tss_alphaarg1});
        EXPECT_EQ(arg == gfx.stage_states.end() ? 0u : arg->second, c.alpha_arg1) << c.mode;
    }
}

TEST_F(ParticleSystemBase, RandomDirectionsHaveTheLengthAndCoverTheSphereEvenly)
{
    dvVector sum(0.0f, 0.0f, 0.0f);
    int upper = 0;
    for (int i = 0; i < 4000; ++i) {
        const dvVector d = random_direction(3.0f);
        ASSERT_NEAR(d.length(), 3.0f, 1e-4f);
        EXPECT_EQ(d.w, 1.0f);
        sum += d;
        upper += d.z > 1.5f ? 1 : 0;
    }
    // One component spreads by 3 / sqrt(3), about 1.73, so the mean of 4000 strays by about 0.03.
    // The limit of 0.15 is wide enough for chance and still catches a lean to one side.
    EXPECT_NEAR(sum.x / 4000.0f, 0.0f, 0.15f);
    EXPECT_NEAR(sum.y / 4000.0f, 0.0f, 0.15f);
    EXPECT_NEAR(sum.z / 4000.0f, 0.0f, 0.15f);
    // Uniform over the sphere: the cap above half the radius holds a quarter of the points.
    EXPECT_NEAR(upper / 4000.0f, 0.25f, 0.03f);
}

}  // namespace
