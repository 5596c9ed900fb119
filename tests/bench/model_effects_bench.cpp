// The model effects' own work on a renderer without a device: 100 small ship trees drawn with a
// cloak running, a tag picture from a frame sequence and electricity (argument 1), against the
// same trees drawn plain (argument 0). A 256 x 256 video frame copied into a texture each frame
// may not allocate (`copy_allocations`).
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "core/file_layer.h"
#include "effects/effects_manager.h"
#include "model/dv_model.h"
#include "model/mesh.h"
#include "model/model_tag.h"
#include "model/tag_pictures.h"
#include "model/video_texture.h"
#include "platform/gpu/device_types.h"
#include "render/shader_mgr.h"
#include "support/allocation_watch.h"
#include "support/temp_dir.h"
#include "tests/model/mesh_test_gfx.h"
#include "tools/data_writers/avi_writer.h"

namespace {

constexpr int effects_bench_ships = 100;
constexpr int effects_bench_video = 256;

// A texture in memory for the video copy.
class EffectsBenchGfx : public mesh_test::WorldStackGfx {
public:
    void* lockTexture(int, int* format, int* pitch) override
    {
        *format = platform::gpu::fmt_a8r8g8b8;
        *pitch = effects_bench_video * 4;
        return texels.data();
    }
    int textureWidth(int) const override { return effects_bench_video; }
    int textureHeight(int) const override { return effects_bench_video; }
    int createTexture(int, int, const char*, int, uint32_t) override { return 1; }

    std::vector<uint8_t> texels = std::vector<uint8_t>(effects_bench_video * effects_bench_video * 4);
};

// A hull of one triangle strip of 64 faces with a child part, and a screen tag on the hull.
std::unique_ptr<dvModel> effects_bench_ship(int n)
{
    auto ship = std::make_unique<dvModel>();
    for (int part = 0; part < 2; ++part) {
        auto* const mesh = new dvMesh();
        mesh->addRef();
        mesh->name = part == 0 ? "hull" : "wing";
        mesh->flags = MESH_ALWAYS_DRAWN;
        for (int i = 0; i < 66; ++i) {
            RenderVertex& v = mesh->renderVertices.emplace_back();
            v.position[0] = static_cast<float>(i / 2);
            v.position[1] = static_cast<float>(i % 2);
            v.position[2] = static_cast<float>(n);
        }
        for (uint16_t i = 0; i < 64; ++i)
            mesh->indices.insert(mesh->indices.end(), {i, static_cast<uint16_t>(i + 1), static_cast<uint16_t>(i + 2)});
        dvModel* const node = part == 0 ? ship.get() : new dvModel();
        node->mesh = mesh;
        node->boundsMax = dvVector(2000.0f, 10.0f, 10.0f);
        node->boxCentre = dvVector(0.0f, 0.0f, 10.0f);
        node->boundsDiagonal = 2000.0f;
        if (part == 1) {
            // Owned by the ship, as a read tree's parts are.
            ship->children[0] = node;
            ship->childCount = 1;
            node->parent = ship.get();
        }
    }
    ModelTag screen;
    screen.parse("ANIMATE-SCREEN");
    ship->addTag(screen);
    return ship;
}

class EffectsBenchData {
public:
    EffectsBenchData()
    {
        for (int i = 0; i < 12; ++i) {
            char name[32];
            std::snprintf(name, sizeof name, "textures/SCREEN%02d.tga", i);
            dir.write(name, "x");
        }
        const std::vector<uint8_t> avi = avi_file_image(effects_bench_video, effects_bench_video, 24, 4, true,
            [](int f, int x, int y) { return 0xff000000u | static_cast<uint32_t>((x ^ y) + f); });
        dir.write("video/BENCH.avi", std::string(avi.begin(), avi.end()));
        working = std::make_unique<test_support::ScopedWorkingDir>(dir.path());
        fsmgr_shutdown();
        fsmgr_init();
    }
    ~EffectsBenchData()
    {
        release_tag_picture_sources();
        fsmgr_shutdown();
    }
    EffectsBenchData(const EffectsBenchData&) = delete;
    EffectsBenchData& operator=(const EffectsBenchData&) = delete;

private:
    test_support::TempDir dir;
    std::unique_ptr<test_support::ScopedWorkingDir> working;
};

// range(0): 0 the plain ships, 1 with their effects. Time per frame of 100 ships.
void BM_model_effects_100_ships(benchmark::State& state)
{
    const bool effects = state.range(0) != 0;
    const EffectsBenchData data;
    EffectsBenchGfx gfx;
    const mesh_test::ScopedMeshRenderer installed(&gfx);
    std::vector<std::unique_ptr<dvModel>> ships;
    for (int i = 0; i < effects_bench_ships; ++i) {
        ships.push_back(effects_bench_ship(i));
        if (!effects) {
            ships.back()->tags->kind = TAG_NONE;
            continue;
        }
        ships.back()->setEffectDuration(3600.0f);
        ships.back()->setEffect(2, 100.0f, 100, "particle_silver.tga", false, false, nullptr);
    }
    for (auto _ : state) {
        for (std::unique_ptr<dvModel>& ship : ships) {
            ship->draw(true, true, 0.0f, true, true);
            // The effects manager's pass over the nodes the draw queued.
            if (ship->electricity)
                ship->drawElectricity();
        }
        ShaderMgr::instance()->renderQueue.clear();
    }
    for (std::unique_ptr<dvModel>& ship : ships) {
        for (dvFastEffect* const spark : std::vector<dvFastEffect*>(ship->effectList))
            effects_manager.destroyEffect(spark);
        ship->effectList.clear();
    }
}
BENCHMARK(BM_model_effects_100_ships)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

void BM_video_frame_copy_256(benchmark::State& state)
{
    const EffectsBenchData data;
    EffectsBenchGfx gfx;
    const mesh_test::ScopedMeshRenderer installed(&gfx);
    VideoTexture video;
    if (video.open("BENCH") != 0) {
        state.SkipWithError("the video did not open");
        return;
    }
    video.uploadFrame(1, 0, false);
    const long before = test_support::allocations_on_this_thread();
    int frame = 0;
    for (auto _ : state)
        video.uploadFrame(1, frame++, true);
    state.counters["copy_allocations"] = static_cast<double>(test_support::allocations_on_this_thread() - before);
}
BENCHMARK(BM_video_frame_copy_256)->Unit(benchmark::kMicrosecond);

}  // namespace
