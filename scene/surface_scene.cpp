/*
 * Draws a planet-surface frame in a fixed order: reflection, sky and sea, terrain, objects and
 * vegetation, effects and weather, then the queued quads and the night vision tint.
 * draw_surface_scene builds the view matrices once and passes them to the steps that need them,
 * while the engine's draws go through surface_hooks. The eye's height above the sea chooses the
 * fog, the terrain order and whether the sea is drawn. Render states and the view and world stacks
 * are shared, and some pushes are popped in a later step, so a step can't be moved or dropped on
 * its own.
 */
#include "scene/surface_scene.h"

#include "core/vec3d.h"
#include "draw/camera_view.h"
#include "draw/frame_conversions.h"
#include "draw/g2d_shapes.h"
#include "draw/sky_box.h"
#include "effects/effects_manager.h"
#include "platform/gpu/constant_table.h"
#include "platform/gpu/device_types.h"
#include "platform/gpu/effect.h"
#include "render/gfx.h"
#include "render/gfx_d3d.h"
#include "render/host_services.h"
#include "render/scene_light.h"
#include "render/shader_mgr.h"
#include "render/shader_program.h"
#include "scene/region_effects.h"
#include "scene/region_scene.h"
#include "scene/weather.h"
#include "terrain/clouds.h"
#include "terrain/far_terrain.h"
#include "terrain/flocks.h"
#include "terrain/gas_layers.h"
#include "terrain/grass.h"
#include "terrain/pte_interface.h"
#include "terrain/pte_planet_load.h"
#include "terrain/pte_terrain.h"
#include "terrain/sky_dome.h"
#include "terrain/terrain_passes.h"
#include "terrain/terrain_shader_set.h"
#include "terrain/terrain_view.h"
#include "terrain/terrain_window.h"
#include "terrain/trees.h"
#include "terrain/water.h"
#include "world/surface_objects.h"

namespace gpu = platform::gpu;

uint8_t night_vision_on = 0;

namespace {

// A result of 0 makes draw_surface_scene give up the frame before it has pushed anything.
int update_terrain_camera(region* r, const frame3d& camera)
{
    return pte_update_camera(r, camera, 0, pte_place_surface_objects);
}

void update_terrain_window()
{
    pte2UpdateTerrain(terrain, true);
}

void composite_capture()
{
    TerrainShaderSet::instance()->pte4DrawTerrainBlend();
}

}  // namespace

// The entries are matched to the struct's members by position. Many share the type void (*)(), so
// two swapped lines would still compile and draw in the wrong place.
surface_scene_hooks surface_hooks = {
    update_terrain_camera,
    update_terrain_window,
    sky_dome_draw,
    pte2CloudHookDraw,
    pte2WaterHookDraw,
    pte2GroundDraw,
    pte2DrawLayers,
    pte2SetPassStates,
    pte4DrawTerrainPass,
    composite_capture,
    pte2DrawTrees,
    pte2DrawFlocks,
    pte2DrawGrass,
    draw_region_objects,
    draw_region_effects,
    update_weather,
    water_reflection_texture,
    water_program,
};

namespace {

constexpr float under_water_fog_end = 5000.0f;
constexpr float fog_start = 5000.0f;
constexpr float fog_end = 60000.0f;
constexpr float fog_density = 100.0f;
constexpr uint32_t night_vision_tint = 0x88008800;
constexpr uint32_t clear_all = gpu::clear_target | gpu::clear_zbuffer | gpu::clear_stencil;
constexpr uint32_t colour_writes_all = 0xF;
constexpr int reflect_clouds_quality = 3;
constexpr int reflect_objects_quality = 2;
constexpr int texture_stages = 8;

// Lets a null hook pass as a draw that does nothing. Hooks called without it, such as
// terrain_pass, pass_states, region_objects and weather, must be set.
void call(void (*draw)())
{
    if (draw != nullptr)
        draw();
}

// Alpha testing, the depth test and colour writes go straight to the device: the draws around
// them set them there too, outside the state cache.
void set_device_state(uint32_t state, uint32_t value)
{
    // The cast to GfxD3D holds only for a Direct3D renderer; with another one the state is left
    // alone.
    if (renderer->isDirect3D())
        static_cast<GfxD3D*>(renderer)->device->set_render_state(state, value);
}

void set_view(const dvMatrix& m)
{
    renderer->setViewMatrix(m);
}

// Tells whether the planet's type has gas in place of ground. draw_terrain then draws the gas
// layers alone, and the far ground, trees, flocks and grass are left out. Without a loaded planet
// it is false.
bool gaseous_type()
{
    return pte_planet != nullptr && pte_planet->type != nullptr && pte_planet->type->gaseous != 0;
}

// Unlike gaseous_type, this only adds the gas layers to a planet whose terrain is drawn as usual.
bool gaseous_flag()
{
    return pte_planet != nullptr && pte_planet->sky_layer != 0;
}

void draw_water()
{
    call(surface_hooks.water);
}

void draw_clouds()
{
    call(surface_hooks.clouds);
}

// Height 0 counts as above water. Under water the fog starts at the eye and is full at 5000;
// above, it starts only at 5000.
void set_surface_fog(float height)
{
    if (height < 0.0f)
        renderer->setFog(gpu::fog_linear, 0.0f, under_water_fog_end, fog_density, sky_dome.under_water_colour, false);
    else
        renderer->setFog(gpu::fog_linear, fog_start, fog_end, fog_density, sky_dome.fog_colour, false);
}

// Night vision lights everything fully; the colour it replaced comes back after the frame.
struct ambient_keeper {
    // Remembers that raise took effect, so restore doesn't depend on night vision still being on,
    // and never writes back values that were not saved.
    bool raised = false;
    float saved[3] = {};

    void raise()
    {
        if (night_vision_on == 0 || view_mode == view_mode_tactical_map)
            return;
        for (int i = 0; i < 3; ++i) {
            saved[i] = SceneLight::instance()->ambient[i];
            SceneLight::instance()->ambient[i] = 1.0f;
        }
        raised = true;
    }

    void restore() const
    {
        if (!raised)
            return;
        for (int i = 0; i < 3; ++i)
            SceneLight::instance()->ambient[i] = saved[i];
    }
};

// Programs take their matrices transposed.
void set_program_matrix(ShaderProgram& program, const char* name, const dvMatrix& m)
{
    // The element at row 3, column 0 goes to values[3], and the one at row 0, column 3 to
    // values[12]. An effect is preferred; vertex constants are used only without one and only on
    // Direct3D, and with neither the matrix is not set.
    float values[16];
    for (int row = 0; row < 4; ++row) {
        for (int column = 0; column < 4; ++column)
            values[column * 4 + row] = m.m[row][column];
    }
    if (program.effect() != nullptr)
        program.effect()->set_matrix(name, values);
    else if (program.vertexConstants() != nullptr && renderer->isDirect3D())
        program.vertexConstants()->set_matrix(static_cast<GfxD3D*>(renderer)->device, name, values);
}

// The objects seen in the water, through the water's program and the shader manager's
// reflection pass.
void draw_reflected_objects(region* r, const frame3d& camera, bool* first_view, const surface_views& views)
{
    // The program can be null. The matrices are then skipped, but the objects are still drawn,
    // with no current program.
    ShaderProgram* const program = surface_hooks.water_program();
    if (program != nullptr) {
        dvMatrix projection;
        renderer->getProjectionMatrix(projection);
        dvMatrix inverse;
        inverse.inverse(views.eye);
        // The eye first, then the projection.
        set_program_matrix(*program, "waterMatrix", projection * views.eye);
        set_program_matrix(*program, "waterMatrixInv", inverse);
    }
    effects_manager.setCurrentProgram(program);
    // The pass flag and the current program hold for all draws that follow, so both are put back
    // below before the main scene is drawn.
    ShaderMgr::instance()->setReflectionPass(true);
    if (TerrainShaderSet::instance()->water_quality >= reflect_objects_quality)
        surface_hooks.region_objects(r, camera, first_view);
    ShaderMgr::instance()->setReflectionPass(false);
    effects_manager.setCurrentProgram(nullptr);
}

// Sky, clouds and (above the sea) objects mirrored into the water's reflection target.
void draw_reflection(region* r, const frame3d& camera, bool* first_view, const surface_views& views, float height)
{
    TerrainShaderSet* const shaders = TerrainShaderSet::instance();
    // Stays set until the end of the function, so the terrain code can tell these draws from the
    // frame's own.
    shaders->reflecting = 1;
    set_device_state(gpu::rs_zenable, 1);
    renderer->clear(clear_all);
    renderer->pushView();
    set_view(views.eye);
    // Without a target the reflection would land on the frame, which is cleared next anyway.
    const bool target = renderer->setRenderTargetTexture(surface_hooks.reflection_texture(), true);
    // Sky and clouds use the mirrored view, and clouds only from water quality 3. The reflected
    // objects further down use the eye's view instead and need quality 2.
    if (target) {
        renderer->clear(clear_all);
        renderer->pushView();
        set_view(views.mirror);
        call(surface_hooks.sky_dome);
        if (TerrainShaderSet::instance()->water_quality >= reflect_clouds_quality)
            draw_clouds();
        renderer->popView();
    }
    renderer->setState(RS_ZWRITEENABLE, 0);
    set_view(views.eye);
    renderer->setState(RS_FOGENABLE, 1);
    renderer->setState(RS_ZENABLE, 1);
    // With culling off, a mirrored triangle is drawn whichever way it winds.
    renderer->pushState(RS_CULLMODE, gpu::cull_none);
    renderer->setState(RS_ZFUNC, gpu::cmp_less_equal);
    renderer->setState(RS_ZWRITEENABLE, 1);
    renderer->setState(RS_FOGENABLE, 0);
    // At height 0 or below no objects are reflected, though the sky still is.
    if (target && height > 0.0f)
        draw_reflected_objects(r, camera, first_view, views);
    renderer->popState(RS_CULLMODE);
    renderer->setState(RS_CULLMODE, gpu::cull_cw);
    renderer->setState(RS_ZFUNC, gpu::cmp_less_equal);
    renderer->popView();
    // Restored only when the target was really set, since there is nothing to undo otherwise.
    if (target)
        renderer->restoreRenderTarget();
    shaders->reflecting = 0;
}

void draw_sky_and_sea(const surface_views& views, float height)
{
    renderer->setState(RS_FOGENABLE, 1);
    renderer->clear(clear_all);
    // This view is not popped here but in draw_objects_and_vegetation; the terrain step in between
    // works on it.
    renderer->pushView();
    renderer->setState(RS_SRCBLEND, gpu::blend_one);
    renderer->setState(RS_DESTBLEND, gpu::blend_zero);
    set_view(views.sky);
    // The sky is drawn first without depth, as a backdrop that everything after it covers.
    renderer->pushState(RS_ZENABLE, 0);
    renderer->setState(RS_ALPHABLENDENABLE, 0);
    // Textures and pixel shader left bound by earlier draws would otherwise still apply to the sky
    // dome.
    for (int stage = 0; stage < texture_stages; ++stage)
        renderer->setTexture(-1, stage);
    renderer->setPixelShader(-1);
    call(surface_hooks.sky_dome);
    renderer->popState(RS_ZENABLE);
    // The sea neither tests nor writes depth here, so it only lies over the sky and can't hide
    // terrain. Its depth is laid later, after the objects. At height exactly 0 the sea is drawn
    // but the ground below is not.
    if (height >= 0.0f) {
        renderer->pushState(RS_ZENABLE, 0);
        renderer->pushState(RS_ZWRITEENABLE, 0);
        set_view(views.eye);
        draw_water();
        renderer->popState(RS_ZWRITEENABLE);
        renderer->popState(RS_ZENABLE);
    }
    if (!gaseous_type() && height > 0.0f) {
        set_view(views.eye);
        call(surface_hooks.ground);
    }
}

// Leaves depth writes off and the sky's view set. draw_terrain turns the writes on again, and
// later steps set their own view.
void draw_gas_layers_if_flagged(const surface_views& views)
{
    renderer->setState(RS_ZWRITEENABLE, 0);
    set_view(views.sky);
    if (gaseous_flag())
        call(surface_hooks.gas_layers);
}

// Seen from below, the clouds lie behind the water surface and the terrain in front of it, so they
// are drawn in that order. Clouds and water leave no depth; only the terrain writes it. A single
// pass, 0, takes the place of passes 1 to 3 used above water.
void draw_terrain_under_water(const surface_views& views)
{
    renderer->pushState(RS_ZENABLE, 1);
    renderer->setState(RS_ZWRITEENABLE, 0);
    set_view(views.eye);
    renderer->setState(RS_FOGENABLE, 1);
    draw_clouds();
    renderer->setState(RS_ZWRITEENABLE, 0);
    set_view(views.eye);
    draw_water();
    renderer->setState(RS_CULLMODE, gpu::cull_ccw);
    renderer->setState(RS_ZWRITEENABLE, 1);
    set_view(views.eye);
    surface_hooks.terrain_pass(0);
    draw_gas_layers_if_flagged(views);
    renderer->popState(RS_ZENABLE);
}

// A capture target starts transparent: where no ground is drawn its alpha covers nothing of the
// frame. The frame's own clear colour is kept for the clears after it.
void clear_capture_target(uint32_t flags)
{
    const uint32_t frame_colour = renderer->clearTargetColour();
    const uint32_t transparent = 0;
    renderer->setClearValue(gpu::clear_target, &transparent);
    renderer->clear(flags);
    renderer->setClearValue(gpu::clear_target, &frame_colour);
}

// The base grounds and layers are captured into the first target, the base grounds alone into
// the second, and the two are mixed onto the frame over the depth of the base grounds.
void draw_terrain_above_water(const surface_views& views)
{
    TerrainShaderSet* const shaders = TerrainShaderSet::instance();
    surface_hooks.pass_states(3);
    renderer->pushState(RS_ZENABLE, 1);
    renderer->setState(RS_FOGENABLE, 1);
    renderer->setState(RS_CULLMODE, gpu::cull_ccw);
    renderer->setState(RS_ZWRITEENABLE, 1);
    renderer->setState(RS_ZENABLE, 1);
    set_view(views.eye);
    // The first target receives passes 1 and 2 while capturing is still 0. The flag is raised only
    // for the second capture and the depth pass.
    if (renderer->setRenderTargetTexture(shaders->blend_target_a, true)) {
        clear_capture_target(gpu::clear_target | gpu::clear_zbuffer);
        surface_hooks.terrain_pass(1);
        surface_hooks.terrain_pass(2);
        shaders->capturing = 1;
        renderer->setTextureFactor(0xFFFFFFFF);
        if (renderer->setRenderTargetTexture(shaders->blend_target_b, true)) {
            clear_capture_target(gpu::clear_target);
            surface_hooks.terrain_pass(1);
        }
        // One restore follows both target changes. The depth pass, the mix and pass 3 below all
        // count on being back on the frame.
        renderer->restoreRenderTarget();
        // Pass 1 is drawn once more for its depth alone, because the captures left none in the
        // frame. Clouds, objects and vegetation are then hidden by the ground. Colour writes must
        // be back on before the mix, or it would leave no picture.
        set_device_state(gpu::rs_colorwriteenable, 0);
        surface_hooks.terrain_pass(1);
        set_device_state(gpu::rs_colorwriteenable, colour_writes_all);
        shaders->capturing = 0;
        renderer->setTextureFactor(0);
        call(surface_hooks.composite);
    } else {
        // Without the capture targets the passes go straight to the frame.
        surface_hooks.terrain_pass(1);
        surface_hooks.terrain_pass(2);
    }
    surface_hooks.terrain_pass(3);
    // Clouds are tested against the terrain but write no depth, so they don't hide what is drawn
    // after them.
    renderer->setState(RS_ZWRITEENABLE, 0);
    set_view(views.eye);
    renderer->setState(RS_FOGENABLE, 1);
    draw_clouds();
    renderer->setState(RS_ZWRITEENABLE, 1);
    renderer->setState(RS_ZENABLE, 1);
    renderer->setState(RS_ZFUNC, gpu::cmp_less_equal);
    renderer->setState(RS_FOGENABLE, 0);
    set_view(views.sky);
    if (gaseous_flag())
        call(surface_hooks.gas_layers);
    renderer->setState(RS_ZWRITEENABLE, 1);
    renderer->popState(RS_ZENABLE);
}

void draw_terrain(const surface_views& views, float height)
{
    // Clearing the depth keeps the far ground drawn before from hiding the near terrain; its
    // colours stay as the background.
    renderer->clear(gpu::clear_zbuffer);
    renderer->setState(RS_LIGHTING, 1);
    renderer->pushState(RS_ALPHABLENDENABLE, 1);
    set_device_state(gpu::rs_alphatestenable, 0);
    // The gaseous type is tested first, so the height plays no part on such a planet.
    if (gaseous_type()) {
        renderer->setState(RS_ZENABLE, 0);
        surface_hooks.pass_states(1);
        set_view(views.sky);
        call(surface_hooks.gas_layers);
    } else if (height < 0.0f) {
        draw_terrain_under_water(views);
    } else {
        draw_terrain_above_water(views);
    }
    // From here the states are those the objects expect: opaque blending with the depth test and
    // depth writes on.
    renderer->popState(RS_ALPHABLENDENABLE);
    renderer->setState(RS_CULLMODE, gpu::cull_ccw);
    renderer->setState(RS_ZENABLE, 1);
    renderer->setState(RS_ZWRITEENABLE, 1);
    renderer->setState(RS_SRCBLEND, gpu::blend_one);
    renderer->setState(RS_DESTBLEND, gpu::blend_zero);
    renderer->setTextureStageState(0, gpu::tss_alphaarg1, gpu::ta_texture);
    renderer->setTextureStageState(1, gpu::tss_alphaarg1, gpu::ta_current);
}

void draw_objects_and_vegetation(region* r, const frame3d& camera, bool* first_view, const surface_views& views,
    float height)
{
    // Pop and push give the objects a fresh world entry and keep the stack depth the same, so the
    // final popWorld still matches.
    renderer->popWorld();
    renderer->pushWorld();
    set_view(views.eye);
    // Objects come before the sea's depth, so their parts under the surface are not cut away.
    // Trees, flocks and grass come after it and are tested against it.
    surface_hooks.region_objects(r, camera, first_view);
    renderer->identityWorld();
    if (height >= 0.0f) {
        // The sea's depth alone, so that nothing below the surface shows through it.
        renderer->pushState(RS_ZENABLE, 1);
        renderer->pushState(RS_ZWRITEENABLE, 1);
        set_device_state(gpu::rs_colorwriteenable, 0);
        set_view(views.eye);
        draw_water();
        set_device_state(gpu::rs_colorwriteenable, colour_writes_all);
        renderer->popState(RS_ZWRITEENABLE);
        renderer->popState(RS_ZENABLE);
    }
    // Pops the view pushed in draw_sky_and_sea. The pair that follows is for the vegetation alone.
    renderer->popView();
    set_device_state(gpu::rs_alphatestenable, 1);
    renderer->pushView();
    if (!gaseous_type()) {
        set_view(views.eye);
        call(surface_hooks.trees);
        call(surface_hooks.flocks);
        call(surface_hooks.grass);
    }
    renderer->popView();
}

void reset_stage_states()
{
    // Matches the push in draw_surface_scene. Afterwards stage 0 passes on the vertex colour and
    // alpha without a texture and stage 1 is off, so a draw that needs a texture must set its own
    // stages.
    renderer->popState(RS_SPECULARENABLE);
    renderer->setState(RS_ZWRITEENABLE, 1);
    renderer->setTextureStageState(0, gpu::tss_colorop, gpu::top_selectarg2);
    renderer->setTextureStageState(0, gpu::tss_colorarg2, gpu::ta_diffuse);
    renderer->setTextureStageState(0, gpu::tss_alphaop, gpu::top_selectarg2);
    renderer->setTextureStageState(0, gpu::tss_alphaarg2, gpu::ta_diffuse);
    renderer->setTextureStageState(1, gpu::tss_colorop, gpu::top_disable);
    renderer->setTextureStageState(1, gpu::tss_alphaop, gpu::top_disable);
}

void effects_and_weather(region* r, const frame3d& camera, const surface_views& views)
{
    surface_hooks.region_effects(r, camera);
    set_view(views.eye);
    // Stored before the weather hook runs, because the hook takes no arguments to receive the view
    // by.
    weather_matrix = views.eye;
    surface_hooks.weather();
    set_device_state(gpu::rs_alphatestenable, 1);
    renderer->setTextureStageState(0, gpu::tss_alphaarg1, gpu::ta_texture);
    renderer->setState(RS_ZENABLE, 1);
    renderer->setState(RS_ZWRITEENABLE, 1);
    renderer->setState(RS_SRCBLEND, gpu::blend_one);
    renderer->setState(RS_DESTBLEND, gpu::blend_zero);
    renderer->setTextureStageState(1, gpu::tss_alphaarg1, gpu::ta_current);
    renderer->popWorld();
    renderer->pushWorld();
    set_view(views.eye);
    renderer->identityWorld();
}

void draw_quads_and_tint(const frame3d& camera, const ambient_keeper& ambient)
{
    dvMatrix view;
    // The quads use the plain camera matrix, not the mirrored, translation-free base of the
    // surface views.
    renderer->setViewMatrix(frame3d_to_matrix(view, camera));
    renderer->drawQueuedQuads();
    // Pops the view pushed at the start of draw_surface_scene.
    renderer->popView();
    // The tint comes after the quads so that it covers them too, under the same condition as the
    // raised ambient light.
    if (night_vision_on != 0 && view_mode != view_mode_tactical_map)
        fill_chamfered_rect_alpha(0, 0, screen_width, screen_height, 0, night_vision_tint);
    ambient.restore();
}

}  // namespace

surface_views build_surface_views(const frame3d& camera, float offset_x, float offset_z, float height)
{
    surface_views views;
    frame3d_to_view_matrix_mirrored(views.sky, camera);
    views.sky.clearTranslation();
    views.eye = views.sky;
    // The eye's place is rotated and negated, so that the view carries the eye itself to the
    // origin. With no rotation, offsets 100 and 300 at height 20 put the eye at (100, 20, -300)
    // and the translation at (-100, -20, 300).
    const dvVector eye = views.sky.transform(dvVector(offset_x, height, -offset_z));
    views.eye.setTranslation(dvVector(-eye.x, -eye.y, -eye.z));
    if (height < 0.0f) {
        views.mirror = views.eye;
        return views;
    }
    const auto& e = views.eye.m;
    // Turning over the y parts of the second and third columns mirrors heights, and the cross
    // product supplies the first column. For an unturned view b is (0, -1, 0), a is (0, 0, 1) and
    // c is (1, 0, 0): the same axes with y upside down.
    const dvVector b(e[0][1], -e[1][1], e[2][1]);
    const dvVector a(e[0][2], -e[1][2], e[2][2]);
    const dvVector c = a.cross(b);
    views.mirror.identity();
    auto& m = views.mirror.m;
    const dvVector columns[3] = {c, b, a};
    for (int column = 0; column < 3; ++column) {
        m[0][column] = columns[column].x;
        m[1][column] = columns[column].y;
        m[2][column] = columns[column].z;
    }
    m[3][0] = e[3][0];
    m[3][1] = e[3][1];
    m[3][2] = -e[3][2];
    return views;
}

void draw_surface_scene(region* r, const frame3d& camera, bool* first_view)
{
    // A surface frame has no use for the space sky box. The pointer is cleared with it, so that no
    // later code finds the freed object.
    delete skybox;
    skybox = nullptr;
    if (surface_hooks.update_camera(r, camera) == 0)
        return;
    // Emptied before the drawing steps, so that draw_quads_and_tint shows only what this frame
    // queued.
    renderer->clearQueuedQuads();
    renderer->pushWorld();
    renderer->pushView();
    renderer->identityWorld();
    renderer->pushState(RS_LIGHTING, 0);
    const float height = view_height;
    const surface_views views = build_surface_views(camera, view_in_cell_u, view_in_cell_v, height);
    weather_matrix = views.eye;
    renderer->pushState(RS_SPECULARENABLE, 0);
    set_device_state(gpu::rs_alphatestenable, 0);
    renderer->setState(RS_FOGENABLE, 1);
    set_surface_fog(height);
    ambient_keeper ambient;
    // Must come before the first draw. There is no return between here and draw_quads_and_tint,
    // which restores the light; one added there would leave the raised light behind.
    ambient.raise();
    surface_hooks.update_terrain();

    // The reflection goes first: it clears the frame as it works, and the water drawn in the next
    // step needs its picture.
    draw_reflection(r, camera, first_view, views, height);
    draw_sky_and_sea(views, height);
    draw_terrain(views, height);
    draw_objects_and_vegetation(r, camera, first_view, views, height);
    reset_stage_states();
    effects_and_weather(r, camera, views);
    renderer->popState(RS_LIGHTING);
    draw_quads_and_tint(camera, ambient);
    renderer->popWorld();
}

void forget_surface_scene()
{
    reset_weather_kind();
    delete_weather_effect();
    night_vision_on = 0;
}
