// 10,000 live particles in sparks and smoke systems, updated, built and drawn in one frame on
// the OpenGL device, against the same frame with no particles; and against that frame, growing a
// lightning tree to its cap and a frame of a spark ring, rain and 20 decals. Measured (Debug with
// ASan, a loaded machine): growing 4,000 nodes takes 0.35 of the 10,000-particle frame; the ring,
// rain and decals frame 0.17 of it, its update and build passes allocating nothing.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>

#include "core/random.h"
#include "effects/decal.h"
#include "effects/lightning.h"
#include "effects/particle_system_list.h"
#include "effects/smoke.h"
#include "effects/spark_ring.h"
#include "effects/sparks.h"
#include "effects/weather_particles.h"
#include "platform/gpu/device_types.h"
#include "platform/sys/effect_clock.h"
#include "render/texture_entry.h"
#include "support/allocation_watch.h"
#include "support/gl_renderer.h"

namespace {

namespace gpu = platform::gpu;

constexpr int particles_per_system = 1000;
constexpr uint64_t particles_frame_ms = 16;

class ParticleFrame {
public:
    ParticleFrame() : gl(1024, 768)
    {
        if (!gl.ok())
            return;
        gl.gfx->setPerspective(60.0f, 1.0f, 1000.0f);
        gl.gfx->identityView();
        gl.gfx->identityWorld();
        texture = gl.gfx->createTexture(8, 8, nullptr, gpu::fmt_a8r8g8b8, TEX_NO_MIPMAPS);
        gl.gfx->fillTexture(texture, 0xffffffff);
    }
    ~ParticleFrame()
    {
        particle_systems.deleteAll();
        platform::effect_clock_real();
    }

    // Five sparks and five smoke systems that emit for ever, all their particles alive.
    void fill()
    {
        game_srand(11);
        for (int i = 0; i < 5; ++i) {
            SparksParams sparks;
            sparks.alwaysAlive = true;
            sparks.birthRate = 4000.0f;
            sparks.decaySpeed = 50.0f;
            sparks.size = 0.2f;
            auto* const s = new dvSparks(particles_per_system, dvVector(i - 2.0f, 1.0f, 20.0f), &sparks, 0, "", 1);
            s->texture = texture;
            particle_systems.add(s);
            SmokeParams smoke;
            smoke.alwaysAlive = true;
            smoke.birthRate = 4000.0f;
            smoke.initEnergyMin = smoke.initEnergyMax = 20.0f;
            smoke.initSizeMin = 0.2f;
            smoke.initSizeMax = 0.6f;
            auto* const m = new dvSmoke(particles_per_system, dvVector(i - 2.0f, -1.0f, 20.0f), &smoke, 1, "", 2);
            m->texture = texture;
            particle_systems.add(m);
        }
    }

    // A spark ring, rain about the eye and 20 decals in a row, all textured.
    void fillRingRainDecals()
    {
        game_srand(12);
        SparkRingParams ring;
        ring.lifeTime = 1e6f;
        auto* const r = new dvSparkRing(400, dvVector(0.0f, 0.0f, 20.0f), &ring, 0, "", 13);
        particle_systems.add(r);
        WeatherParams rain;
        rain.radius = 20.0f;
        rain.height = 20.0f;
        rain.fallVelocity = dvVector(0.0f, -10.0f, 0.0f);
        auto* const w = new dvWeatherFX(2000, dvVector(), &rain, 0, "", 18);
        w->texture = texture;
        particle_systems.add(w);
        for (int i = 0; i < 20; ++i) {
            DecalParams decal;
            decal.holdTime = 1e6f;
            decal.size = 0.5f;
            decal.centre = dvVector(static_cast<float>(i) - 10.0f, -2.0f, 20.0f);
            decal.axisPointU = decal.centre + dvVector(0.0f, 1.0f, 0.0f);
            decal.axisPointV = decal.centre + dvVector(1.0f, 0.0f, 0.0f);
            auto* const d = new dvDecal(&decal, 1, "");
            d->texture = texture;
            particle_systems.add(d);
        }
        for (dvParticleSystem* system : particle_systems.systems()) {
            if (system->texture == -1)
                system->texture = texture;
        }
    }

    // The next frame; the effect clock moves on by a frame.
    void draw()
    {
        now += particles_frame_ms;
        platform::effect_clock_fake(now);
        gl.gfx->beginScene();
        gl.gfx->device->clear(0, nullptr, gpu::clear_target | gpu::clear_zbuffer, 0xff000000, 1.0f, 0);
        passes();
        gl.gfx->endScene();
        gl.gfx->device->present();
    }

    // The draw pass is counted apart: the GL device and the driver beneath it allocate in their
    // draws and buffer uploads, which is none of the particle code's doing.
    void passes()
    {
        const long before = test_support::allocations_so_far();
        particle_systems.preUpdateAll();
        particle_systems.updateTransforms();
        particle_systems.updateAll();
        particle_systems.buildAll();
        const long built = test_support::allocations_so_far();
        updateAllocations += built - before;
        particle_systems.drawAll();
        drawAllocations += test_support::allocations_so_far() - built;
    }

    // Mean seconds of the 10,000-particle frame, the yardstick of the benchmarks below; it
    // replaces whatever the list held.
    double tenThousandFrameSeconds()
    {
        particle_systems.deleteAll();
        fill();
        for (int i = 0; i < 10; ++i)
            draw();
        return timeFrames(10);
    }

    // Mean seconds of a frame over n frames.
    double timeFrames(int n)
    {
        const auto start = std::chrono::steady_clock::now();
        for (int i = 0; i < n; ++i)
            draw();
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() / n;
    }

    test_support::GlRenderer gl;
    int texture = -1;
    uint64_t now = 1000;
    long updateAllocations = 0;  // heap allocations in the first four passes
    long drawAllocations = 0;    // and in the draw pass
};

void particles_10000_against_empty_frame(benchmark::State& state)
{
    ParticleFrame frame;
    if (!frame.gl.ok()) {
        state.SkipWithError("no GL device");
        return;
    }
    const double empty = frame.timeFrames(20);
    frame.fill();
    for (int i = 0; i < 20; ++i)
        frame.draw();
    int live = 0;
    for (const dvParticleSystem* system : particle_systems.systems())
        live += system->aliveCount;

    const bool counted = test_support::watching_allocations();
    frame.updateAllocations = frame.drawAllocations = 0;
    for (auto _ : state)
        frame.draw();
    if (counted && frame.updateAllocations != 0)
        state.SkipWithError("the update and build passes allocated");
    state.counters["live_particles"] = live;
    state.counters["draw_pass_allocations_per_frame"] =
        static_cast<double>(frame.drawAllocations) / static_cast<double>(state.iterations());
    state.counters["empty_frame_ms"] = empty * 1000.0;
    state.counters["ratio_to_empty"] = frame.timeFrames(10) / empty;
    state.SetLabel(counted ? "update and build allocate nothing" : "allocations not counted in this build");
}
BENCHMARK(particles_10000_against_empty_frame)->Unit(benchmark::kMillisecond);

// A bolt from 5,000 units up in short segments runs into the 4,000-node cap.
void lightning_tree_at_cap_against_10000_particles(benchmark::State& state)
{
    ParticleFrame frame;
    if (!frame.gl.ok()) {
        state.SkipWithError("no GL device");
        return;
    }
    LightningParams params;
    params.segmentMin = 1.0f;
    params.segmentMax = 3.0f;
    double grown = 0.0;
    int nodes = 0;
    for (auto _ : state) {
        game_srand(5);
        dvLightning bolt(dvVector(0.0f, 5000.0f, 0.0f), &params, 0, "", 19);
        const auto start = std::chrono::steady_clock::now();
        bolt.submitSprites();
        grown += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        nodes = static_cast<int>(bolt.bolt.nodes.size());
    }
    state.counters["nodes"] = nodes;
    state.counters["ratio_to_10000_particle_frame"] =
        grown / static_cast<double>(state.iterations()) / frame.tenThousandFrameSeconds();
}
BENCHMARK(lightning_tree_at_cap_against_10000_particles)->Unit(benchmark::kMillisecond);

void ring_rain_and_20_decals_against_10000_particles(benchmark::State& state)
{
    ParticleFrame frame;
    if (!frame.gl.ok()) {
        state.SkipWithError("no GL device");
        return;
    }
    frame.fillRingRainDecals();
    for (int i = 0; i < 20; ++i)
        frame.draw();
    const bool counted = test_support::watching_allocations();
    frame.updateAllocations = frame.drawAllocations = 0;
    for (auto _ : state)
        frame.draw();
    if (counted && frame.updateAllocations != 0)
        state.SkipWithError("the update and build passes allocated");
    const double mixed = frame.timeFrames(10);
    state.counters["ratio_to_10000_particle_frame"] = mixed / frame.tenThousandFrameSeconds();
    state.SetLabel(counted ? "update and build allocate nothing" : "allocations not counted in this build");
}
BENCHMARK(ring_rain_and_20_decals_against_10000_particles)->Unit(benchmark::kMillisecond);

}  // namespace
