/*
 * Brings the graphics device up on the game window and turns the player's setting texts into the
 * numbers that the shader, terrain and effects managers take. The order is fixed: options before
 * the device, the device before the video settings, then definitions, loader threads and the
 * window itself. A failure while the device is made does not come back to the caller, because it
 * is reported and the process exits. The translating functions keep no state, and
 * apply_display_settings can run again later without making a new device.
 */
#include "shell/graphics_start.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <strings.h>

#include "core/config_mgr.h"
#include "core/diagnostics.h"
#include "effects/effects_manager.h"
#include "effects/particle_system.h"
#include "effects/particle_system_list.h"
#include "render/gfx_d3d.h"
#include "render/shader_mgr.h"
#include "render/shader_program.h"
#include "render/texture_entry.h"
#include "shell/entry.h"
#include "shell/game_main.h"
#include "shell/window_size.h"
#include "terrain/pte_interface.h"
#include "terrain/terrain_shader_set.h"

namespace {

// A null setting matches nothing, so the callers fall through to their default instead of handing
// null to strcmp. Case counts: "low" is not "LOW".
bool is(const char* setting, const char* value)
{
    return setting != nullptr && std::strcmp(setting, value) == 0;
}

[[noreturn]] void graphics_failed(const char* text)
{
    report_fatal_error(text);
    // std::exit still runs static destructors and exit handlers; with the pointer cleared first,
    // one that tests renderer finds none.
    renderer = nullptr;
    std::exit(1);
}

// Set before the device is made, so that the textures and effects its creation loads are made
// as the game keeps them; a device reset afterwards only to apply these would release and load
// every effect, program and texture a second time.
void set_renderer_options(GfxD3D& gfx)
{
    gfx.setDefaultTextureFormat(platform::gpu::fmt_dxt1);
    gfx.setImmediateTextureLoad(true);
    gfx.setSpecular(true);
    gfx.setReservedOption(true);
}

void create_device(GfxD3D& gfx, platform::WindowHandle window)
{
    display_depth = 32;
    // Mode 0 asks for the configured size; other modes pass zeros, and the size in use is read
    // back from the device below.
    if (window_mode == 0)
        gfx.setDisplayMode(false, display_width, display_height, 32, 2, 0);
    else
        gfx.setDisplayMode(true, 0, 0, 0, 2, 0);
    gfx.setMultisample(multisample_setting());
    hdr_disabled = config_mgr.getHDRLighting() ? 0 : 1;
    set_renderer_options(gfx);
    if (gfx.createDevice(nullptr, window) == 0)
        graphics_failed("Graphics Kernel Init Failed!");
    // The menu and every front-end picture are drawn through the blit effect: without it the game
    // would show a black screen and no word.
    const ShaderProgram* const blit = ShaderMgr::instance()->blitProgram;
    if (blit == nullptr || blit->effect() == nullptr)
        graphics_failed("FATAL ERROR! Shader blit.fx not found");
    // The window state and the stored setting follow the size the device really has, so 1920 by
    // 1080 is kept as "1920x1080".
    if (gfx.screenWidth() != screen_width || gfx.screenHeight() != screen_height) {
        WindowResize(gfx.screenWidth(), gfx.screenHeight());
        char resolution[32];
        std::snprintf(resolution, sizeof resolution, "%dx%d", gfx.screenWidth(), gfx.screenHeight());
        config_mgr.setResolution(resolution);
    }
    if (gfx.vertexShaderVersion() < 2.0f || gfx.pixelShaderVersion() < 2.0f)
        graphics_failed("FATAL: Video card does not support pixel and vertex shader 2.0");
}

void apply_video_settings(GfxD3D& gfx)
{
    ShaderMgr::instance()->setTextureFiltering(texture_filtering_mode(config_mgr.getTextureFiltering()));
    apply_display_settings(true);
    pte_visibility = terrain_visibility(config_mgr.getTerrainVisibility(), pte_visibility);
}

}  // namespace

void apply_display_settings(bool set_gamma)
{
    effects_manager.setHyperspaceEffects(config_mgr.getHyperspaceFX());
    // The cast is unchecked: whenever renderer is not null it must point to a GfxD3D.
    if (set_gamma && renderer != nullptr)
        static_cast<GfxD3D&>(*renderer).setGamma(gamma_value(config_mgr.getGamma()));
    TerrainShaderSet::instance()->setCloudQuality(cloud_quality(config_mgr.getPteCloudQuality()));
    TerrainShaderSet::instance()->setWaterQuality(water_reflection(config_mgr.getWaterReflection()));
    ShaderMgr::instance()->setQuality(lighting_quality(config_mgr.getLightingQuality()));
}

int multisample_setting()
{
    // Only leading digits count: "4x" gives 4, while a missing setting or a text without a number
    // gives 0.
    const char* const samples = config_mgr.getFullScreenAA();
    return samples != nullptr ? std::atoi(samples) : 0;
}

int texture_filtering_mode(const char* setting)
{
    if (is(setting, "BILINEAR") || is(setting, "TRILINEAR"))
        return 0;
    // Everything not named here, null and unknown texts included, gives 2.
    return is(setting, "ANISO NORMAL") ? 1 : 2;
}

float gamma_value(const char* setting)
{
    if (setting == nullptr || strcasecmp(setting, "OFF") == 0)
        return 1.0f;
    return static_cast<float>(std::atof(setting));
}

int cloud_quality(const char* setting)
{
    if (is(setting, "LOW"))
        return 0;
    // "HIGH" is not tested for: it gives 2 because everything except LOW and MEDIUM does.
    return is(setting, "MEDIUM") ? 1 : 2;
}

int lighting_quality(const char* setting)
{
    return cloud_quality(setting);
}

int water_reflection(const char* setting)
{
    if (is(setting, "MEDIUM"))
        return 2;
    if (is(setting, "HIGH"))
        return 3;
    // Unlike the cloud levels, an unknown or missing text gives the lowest value, 0, not the
    // highest.
    return is(setting, "LOW") ? 1 : 0;
}

int terrain_visibility(const char* setting, int current)
{
    struct Level {
        const char* name;
        int visibility;
    };
    static constexpr Level levels[] = {{"MAX", 25}, {"HIGH", 24}, {"MEDIUM", 20}, {"LOW", 16}, {"MIN", 12}};
    for (const Level& level : levels) {
        if (is(setting, level.name))
            return level.visibility;
    }
    // No name matched, or the setting was null: the caller's present value is handed back, so
    // apply_video_settings leaves pte_visibility unchanged.
    return current;
}

int init_graphics_kernel(platform::WindowHandle window)
{
    // The renderer object must already exist here; only its device is made below.
    auto& gfx = static_cast<GfxD3D&>(*renderer);
    create_device(gfx, window);
    apply_video_settings(gfx);
    load_contrail_defs();
    load_specialfx_defs();
    // Adding a placeholder sets the list's pointer before any system is drawn.
    particle_systems.remove(particle_systems.add(new dvParticleSystem(0, dvVector(0.0f, 0.0f, 0.0f), 0, "", 0)));
    // game_root must be set by now, since the loader threads are given their model folder from it.
    const std::string model_folder = game_root + "/Models/";
    gfx.startLoaderThreads(model_folder.c_str(), false);
    platform::show_window(window);
    centre_virtual_backbuffer(window);
    gfx.clear(1);
    return 0;
}
