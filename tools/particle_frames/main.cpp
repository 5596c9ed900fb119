// Renders frames of a spark shower, a moving smoke trail, a spiral, rain, bubbles, a spark ring,
// a laser beam, an electric bolt, lightning and a scorch mark on the OpenGL device in a hidden
// window and writes each as a PNG. Run it with the game's data directory, whose particle
// textures it loads by name as the game does.
//
//   particle_frames <data dir> <out dir> [frames]
#include <SDL.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "core/file_layer.h"
#include "core/random.h"
#include "effects/bubbles.h"
#include "effects/decal.h"
#include "effects/electric_bolt.h"
#include "effects/laser.h"
#include "effects/lightning.h"
#include "effects/particle_system_list.h"
#include "effects/smoke.h"
#include "effects/spark_ring.h"
#include "effects/sparks.h"
#include "effects/spiral.h"
#include "effects/weather_particles.h"
#include "platform/gpu/device.h"
#include "platform/gpu/device_types.h"
#include "platform/sys/effect_clock.h"
#include "render/d3d_enumeration.h"
#include "render/gfx_d3d.h"

namespace {

namespace fs = std::filesystem;
namespace gpu = platform::gpu;

constexpr int frame_width = 640;
constexpr int frame_height = 480;
constexpr uint64_t frame_ms = 40;

// The window and the renderer on the GL device; null renderer when either cannot be made.
struct FrameWindow {
    FrameWindow()
    {
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
            return;
        window = SDL_CreateWindow("particle frames", 0, 0, frame_width, frame_height,
            SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
        direct3d = gpu::create_gl_system();
        if (window == nullptr || direct3d == nullptr || !enumerate_d3d_devices())
            return;
        gfx = std::make_unique<GfxD3D>();
        renderer = gfx.get();
        gfx->setDisplayMode(true, 0, 0, 0, 2, 0);
        if (gfx->createDevice(nullptr, window) != 1) {
            gfx.reset();
            renderer = nullptr;
        }
    }
    ~FrameWindow()
    {
        particle_systems.deleteAll();
        gfx.reset();
        renderer = nullptr;
        if (direct3d != nullptr)
            direct3d->release();
        direct3d = nullptr;
        if (window != nullptr)
            SDL_DestroyWindow(window);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
    FrameWindow(const FrameWindow&) = delete;
    FrameWindow& operator=(const FrameWindow&) = delete;

    SDL_Window* window = nullptr;
    std::unique_ptr<GfxD3D> gfx;
};

// A fountain of fire sparks on the left, falling back under gravity.
dvSparks* spark_shower()
{
    SparksParams params;
    params.alwaysAlive = true;
    params.birthRate = 150.0f;
    params.useDirection = true;
    params.direction = dvVector(0.0f, 1.0f, 0.0f);
    params.speed = 6.0f;
    params.variation = 2.0f;
    params.gravity = -9.0f;
    params.decaySpeed = 160.0f;
    params.size = 0.5f;
    params.colorify = true;
    return new dvSparks(300, dvVector(-4.0f, -2.0f, 14.0f), &params, 0, "particle_fire1.tga", 1);
}

// A rising plume behind an emitter that crosses the right half of the view.
dvSmoke* smoke_trail()
{
    SmokeParams params;
    params.alwaysAlive = true;
    params.birthRate = 30.0f;
    params.windDirection = dvVector(0.0f, 0.8f, 0.0f);
    params.windDistortion = 0.3f;
    params.scaleSpeed = 1.0f;
    params.initEnergyMin = 4.0f;
    params.initEnergyMax = 6.0f;
    params.energySpeed = 2.0f;
    return new dvSmoke(90, dvVector(0.0f, -3.0f, 14.0f), &params, 1, "particle_smoke1.tga", 2);
}

// A looping spiral winding up on the right; it turns about the vertical axis of the frame it
// follows.
dvSpiral* spiral_plume()
{
    static dvMatrix place;
    place.setTranslation(dvVector(4.0f, -3.0f, 16.0f));
    SpiralParams params;
    params.loop = true;
    params.size = 0.4f;
    params.radiusSpeed = 3.0f;
    params.decaySpeed = 200.0f;
    auto* const spiral = new dvSpiral(60, dvVector(), &params, 0, "particle_fire1.tga", 20);
    spiral->followMatrix(&place);
    return spiral;
}

// Rain round the eye, falling steeply and drawn as streaks.
dvWeatherFX* rain_shower()
{
    WeatherParams params;
    params.radius = 20.0f;
    params.height = 20.0f;
    params.fallVelocity = dvVector(0.5f, -8.0f, 0.0f);
    params.streakFactor = 4.0f;
    params.sizeMin = 0.4f;
    params.sizeMax = 0.8f;
    return new dvWeatherFX(400, dvVector(), &params, 0, "particle_smoke1.tga", 18);
}

// Bubbles rising under the sparks; they are almost clear, as the effect has always been.
dvBubbles* bubble_column()
{
    BubblesParams params;
    params.riseVelocity = dvVector(0.0f, 1.5f, 0.0f);
    return new dvBubbles(40, dvVector(-4.0f, -4.0f, 16.0f), &params, 1, "particle_smoke1.tga", 5);
}

// A ring of sparks turning in the plane facing the camera, drifting up.
dvSparkRing* spark_ring()
{
    SparkRingParams params;
    params.radius = 2.5f;
    params.rotateSpeed = 0.5f;
    params.moveAxis = dvVector(0.0f, 1.0f, 0.0f);
    params.moveSpeed = 0.3f;
    params.size = 0.3f;
    params.decaySpeed = 300.0f;
    params.lifeTime = 1000.0f;
    return new dvSparkRing(200, dvVector(0.0f, 1.0f, 18.0f), &params, 0, "particle_fire1.tga", 13);
}

// A beam across the top of the view that never fades.
dvLaser* laser_beam()
{
    LaserParams params;
    params.endPoint = dvVector(6.0f, 4.5f, 20.0f);
    params.thickness = 0.15f;
    params.endAlpha = 60.0f;
    params.startAlphaSpeed = params.endAlphaSpeed = 0.0f;
    params.scrollSpeed = 2.0f;
    return new dvLaser(dvVector(-6.0f, 3.5f, 16.0f), &params, 0, "lightning.tga", 8);
}

// An arc between two points below the ring, trembling, laid again every frame it fades out.
dvElectricity* electric_arc()
{
    ElectricityParams params;
    params.endPoint = dvVector(2.0f, -1.0f, 14.0f);
    params.thickness = 0.08f;
    params.spread = 0.3f;
    params.animStrength = 0.08f;
    params.alphaSpeed = 0.0f;
    params.maxTreeDepth = 3;
    return new dvElectricity(dvVector(-2.0f, -1.0f, 14.0f), &params, 0, "lightning.tga", 10);
}

// A storm's bolt far off on the right, down to a ground line below the view's middle.
dvLightning* lightning_bolt()
{
    LightningParams params;
    params.groundHeight = -6.0f;
    params.halfWidth = 0.12f;
    params.lifeTime = 1000.0f;
    params.segmentMin = 0.6f;
    params.segmentMax = 1.8f;
    return new dvLightning(dvVector(6.0f, 6.0f, 24.0f), &params, 0, "lightning.tga", 19);
}

// A scorch mark facing the camera, spreading out through its four pictures.
dvDecal* scorch_mark()
{
    DecalParams params;
    params.centre = dvVector(-5.0f, -4.0f, 15.0f);
    params.axisPointU = dvVector(-5.0f, -3.0f, 15.0f);
    params.axisPointV = dvVector(-4.0f, -4.0f, 15.0f);
    params.size = 1.2f;
    params.framesPerSecond = 5.0f;
    params.holdTime = 1000.0f;
    return new dvDecal(&params, 1, "scorch");
}

bool draw_frames(GfxD3D& gfx, const fs::path& out, int frames)
{
    gfx.setPerspective(60.0f, 1.0f, 1000.0f);
    gfx.identityView();
    gfx.identityWorld();
    particle_systems.add(spark_shower());
    dvSmoke* const smoke = smoke_trail();
    particle_systems.add(smoke);
    particle_systems.add(spiral_plume());
    particle_systems.add(rain_shower());
    particle_systems.add(bubble_column());
    particle_systems.add(spark_ring());
    particle_systems.add(laser_beam());
    particle_systems.add(electric_arc());
    particle_systems.add(lightning_bolt());
    particle_systems.add(scorch_mark());
    uint64_t now = 1000;
    for (int i = 0; i < frames; ++i) {
        platform::effect_clock_fake(now);
        smoke->setOffset(dvVector(static_cast<float>(i % 60) * 0.1f, -3.0f, 14.0f));
        gfx.beginScene();
        gfx.device->clear(0, nullptr, gpu::clear_target | gpu::clear_zbuffer, 0xff101830, 1.0f, 0);
        particle_systems.preUpdateAll();
        particle_systems.updateTransforms();
        particle_systems.updateAll();
        particle_systems.buildAll();
        particle_systems.drawAll();
        gfx.endScene();
        char name[32];
        std::snprintf(name, sizeof name, "particles_%03d.png", i);
        if (gfx.saveScreenshot((out / name).c_str()) != 1) {
            std::fprintf(stderr, "particle_frames: cannot write %s\n", (out / name).c_str());
            return false;
        }
        gfx.device->present();
        now += frame_ms;
    }
    return true;
}

}  // namespace

// The software GL driver leaks at exit from a library it has already unloaded, where no
// suppression can name it.
extern "C" const char* __asan_default_options()
{
    return "detect_leaks=0";
}

int main(int argc, char** argv)
{
    if (argc < 3) {
        std::fprintf(stderr, "usage: particle_frames <data dir> <out dir> [frames]\n");
        return 2;
    }
    const fs::path out = fs::absolute(argv[2]);
    const int frames = argc > 3 ? std::max(1, std::atoi(argv[3])) : 30;
    std::error_code error;
    fs::create_directories(out, error);
    fs::current_path(argv[1], error);
    if (error || !fsmgr_init()) {
        std::fprintf(stderr, "particle_frames: cannot read the data directory %s\n", argv[1]);
        return 1;
    }
    game_srand(1);
    bool written = false;
    {
        FrameWindow window;
        if (window.gfx == nullptr)
            std::fprintf(stderr, "particle_frames: no OpenGL device: %s\n", SDL_GetError());
        else
            written = draw_frames(*window.gfx, out, frames);
    }
    fsmgr_shutdown();
    return written ? 0 : 1;
}
