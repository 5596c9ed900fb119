/*
 * Builds and tears down the programs and lookup textures for planets and lit models, and hands
 * them matrices and light when something is drawn. init makes just the blit program and the unit
 * quad; wantSceneEffects brings in the rest on first need, and unloadEffects clears the flag so
 * that they can be loaded again. At draw time a begin method reads the renderer's current matrices
 * and the SceneLight, writes named constants to an effect or to the vertex and pixel constant
 * tables, and applies pass 0, after which the caller draws. The file-local renderer helpers give
 * null without a Direct3D renderer.
 */
#include "render/shader_mgr.h"

#include <algorithm>
#include <cstring>

#include "render/engine_log.h"
#include "render/gfx_d3d.h"
#include "render/lookup_textures.h"
#include "render/scene_light.h"
#include "render/shader_program.h"

namespace gpu = platform::gpu;

ShaderMgr* shader_mgr = nullptr;
ShaderProgram* cloud_program = nullptr;

namespace {

// The unit quad as a strip: (0, 0), (0, 1), (1, 0), (1, 1).
constexpr float unit_quad[4][3] = {{0, 0, 0}, {0, 1, 0}, {1, 0, 0}, {1, 1, 0}};

constexpr gpu::VertexElement position_declaration[] = {
    {0, 0, gpu::decltype_float3, gpu::declmethod_default, gpu::declusage_position, 0},
    gpu::decl_end(),
};

// The 52-byte vertex of the renderer's GFXVERTEXN3B.
constexpr gpu::VertexElement mesh_declaration[] = {
    {0, 0, gpu::decltype_float3, gpu::declmethod_default, gpu::declusage_position, 0},
    {0, 12, gpu::decltype_float3, gpu::declmethod_default, gpu::declusage_normal, 0},
    {0, 24, gpu::decltype_float2, gpu::declmethod_default, gpu::declusage_texcoord, 0},
    {0, 32, gpu::decltype_float2, gpu::declmethod_default, gpu::declusage_texcoord, 1},
    {0, 40, gpu::decltype_float3, gpu::declmethod_default, gpu::declusage_tangent, 0},
    gpu::decl_end(),
};

constexpr const char* normalizer_files[3] = {"normalizer_128.dds", "normalizer_256.dds", "normalizer_512.dds"};

GfxD3D* shader_renderer()
{
    return renderer != nullptr && renderer->isDirect3D() ? static_cast<GfxD3D*>(renderer) : nullptr;
}

gpu::Device* shader_device()
{
    const GfxD3D* const gfx = shader_renderer();
    return gfx != nullptr ? gfx->device : nullptr;
}

bool pixel_shaders_usable()
{
    const GfxD3D* const gfx = shader_renderer();
    return gfx != nullptr && gfx->pixelShadersEnabled;
}

// a applied first, then b.
dvMatrix then(const dvMatrix& a, const dvMatrix& b)
{
    return b * a;
}

// Element [row][column] moves to column * 4 + row: m[3][0] lands in out[3] and m[0][3] in out[12].
void store_transposed(const dvMatrix& m, float out[16])
{
    for (int row = 0; row < 4; ++row) {
        for (int column = 0; column < 4; ++column)
            out[column * 4 + row] = m.m[row][column];
    }
}

// Takes a copy, so the caller's matrix keeps its translation. Directions and normals need this: a
// moved camera must not shift them.
dvMatrix without_translation(dvMatrix m)
{
    m.clearTranslation();
    return m;
}

struct PlanetFrame {
    dvMatrix world;
    dvMatrix view;
    dvMatrix projection;
};

// Reads the renderer's matrices at the moment of the call, so they must be set before a begin
// method runs. Without a renderer the three stay as dvMatrix constructs them.
PlanetFrame current_frame()
{
    PlanetFrame frame;
    if (renderer != nullptr) {
        renderer->getWorldMatrix(frame.world);
        renderer->getViewMatrix(frame.view);
        renderer->getProjectionMatrix(frame.projection);
    }
    return frame;
}

// The scene light's direction in view space, unit length, w 1.
void view_light_direction(const dvMatrix& view, float out[4])
{
    const SceneLight* const light = SceneLight::instance();
    // The translation is dropped because the light is a direction; a scale left in the matrix is
    // taken out by the normalising below, which skips a zero vector.
    dvVector direction = without_translation(view).transform(dvVector(light->x, light->y, light->z));
    if (direction.lengthSquared() > 0.0f)
        direction.normalize();
    out[0] = direction.x;
    out[1] = direction.y;
    out[2] = direction.z;
    out[3] = 1.0f;
}

void delete_program(ShaderProgram*& program)
{
    delete program;
    program = nullptr;
}

template <typename T>
void release_texture(T*& texture)
{
    if (texture != nullptr)
        texture->release();
    texture = nullptr;
}

}  // namespace

// The manager is constructed on the first call, and the global shader_mgr is null until then, so
// code that reads the global relies on an earlier call here.
ShaderMgr* ShaderMgr::instance()
{
    static ShaderMgr manager;
    shader_mgr = &manager;
    return shader_mgr;
}

void ShaderMgr::init()
{
    if (renderer == nullptr)
        return;
    loadBlitProgram();
    loaded = true;
    quadBuffer = renderer->createVertexBuffer(4, GFXVERTEXNONE, gpu::usage_writeonly, sizeof unit_quad[0]);
    void* const vertices = renderer->lockVertexBuffer(quadBuffer, 0, 4, 0, true);
    if (vertices != nullptr) {
        std::memcpy(vertices, unit_quad, sizeof unit_quad);
        renderer->unlockVertexBuffer(quadBuffer);
    }
    wantHdrResources();
}

// sceneEffectsLoaded is set when loading starts, whatever then fails, so a missing file doesn't
// make later calls load everything again.
void ShaderMgr::wantSceneEffects()
{
    if (loaded && !sceneEffectsLoaded)
        loadEffects();
}

void ShaderMgr::loadBlitProgram()
{
    blitProgram = new ShaderProgram("blit.fx");
    blitProgram->createVertexDeclaration(position_declaration);
}

void ShaderMgr::loadEffects()
{
    // Unloading first lets this run with everything already loaded. The flag has to be set
    // afterwards, since unloadEffects clears it.
    unloadEffects();
    sceneEffectsLoaded = true;
    lightingEffect = new ShaderProgram("DLight.fx");
    planetProgram = new ShaderProgram("Planet Shader", "planet_2_0_hi.vsh", "vs_main", "vs_2_0", true, "ps_main", "ps_2_0");
    cloud_program =
        new ShaderProgram("Planet Cloud Shader", "planetCloud_2_0.vsh", "vs_main", "vs_2_0", true, "ps_main", "ps_2_0");
    glowProgram =
        new ShaderProgram("Planet Glow Shader", "planetglow_2_0.vsh", "vs_main", "vs_2_0", true, "ps_main", "ps_2_0");
    posProgram = new ShaderProgram("pos shader", "pos.vsh", "vs_main", "vs_2_0", false, "", "");
    glowFadeProgram = new ShaderProgram(
        "Planet Glow FadeShader", "planetGlowFade_2_0.vsh", "vs_main", "vs_2_0", true, "ps_main", "ps_2_0");
    // A load puts the rim colour back to cyan, so a colour chosen before it, or before a reload by
    // setQuality, doesn't outlast it.
    setRimColour(0.0f, 1.0f, 1.0f);
    for (ShaderProgram* const program : {lightingEffect, posProgram, planetProgram, glowFadeProgram, cloud_program,
             glowProgram})
        program->createVertexDeclaration(mesh_declaration);
    // A missing lookup texture is logged and the rest still loads: the blits and the effects
    // manager must not go without their programs for want of a picture.
    loadLookupTextures();
    // unloadEffects deleted the blit program along with the others, so it has to be built again
    // here.
    loadBlitProgram();
    shader_mgr_hooks.skin_rebuild();
    shader_mgr_hooks.effects_load_resources();
}

bool ShaderMgr::loadLookupTextures()
{
    GfxD3D* const gfx = shader_renderer();
    if (gfx == nullptr)
        return false;
    bool complete = true;
    cloudMap = load_lookup_texture(*gfx, "ExtPlanetCloudMap.dds");
    if (cloudMap == nullptr) {
        engine_log.write("Couldn't load Normalization ExtPlanetCloudMap.dds!\n");
        complete = false;
    }
    cloudTexture = renderer->loadTexture("Cloudsrgb.tga", 0, 0, 0, 0);
    specularMap = load_lookup_texture(*gfx, "envmapSpec.png");
    if (specularMap == nullptr) {
        engine_log.write("Couldn't load Normalization envmapSpec.png!\n");
        complete = false;
    }
    return complete;
}

// A failed load leaves the pointer null, so the next call tries the file and logs again. Before
// the scene's effects are loaded nothing is tried.
gpu::CubeTexture* ShaderMgr::normalisationCube()
{
    GfxD3D* const gfx = shader_renderer();
    if (normalizerCube != nullptr || !sceneEffectsLoaded || gfx == nullptr)
        return normalizerCube;
    // setQuality stores a number outside 0 to 2 as given; here it picks the last file, so 5 gives
    // index 2.
    const int size = quality_ >= 0 && quality_ <= 2 ? quality_ : 2;
    normalizerCube = load_lookup_cube(*gfx, normalizer_files[size]);
    if (normalizerCube == nullptr)
        engine_log.write("Couldn't load Normalization Cube Map!\n");
    return normalizerCube;
}

void ShaderMgr::unloadEffects()
{
    sceneEffectsLoaded = false;
    shader_mgr_hooks.skin_release_devices();
    shader_mgr_hooks.effects_release_devices();
    release_texture(normalizerCube);
    release_texture(cloudMap);
    release_texture(specularMap);
    for (ShaderProgram** const program : {&cloud_program, &lightingEffect, &planetProgram, &glowProgram, &posProgram,
             &glowFadeProgram, &blitProgram})
        delete_program(*program);
}

// The unload inside loadEffects drops the old cube map, and the new size takes effect when
// normalisationCube is next asked.
void ShaderMgr::setQuality(int n)
{
    if (n == quality_)
        return;
    quality_ = n;
    if (sceneEffectsLoaded)
        loadEffects();
}

// The HDR objects live in the default pool, and Direct3D 9 refuses to reset a device while such
// objects, or references to its back buffer, are still held.
void ShaderMgr::onDeviceLost()
{
    if (!loaded)
        return;
    releaseHdrResources();
    if (sceneEffectsLoaded) {
        shader_mgr_hooks.skin_release_devices();
        shader_mgr_hooks.effects_release_devices();
    }
}

void ShaderMgr::onDeviceReset()
{
    if (!loaded)
        return;
    if (sceneEffectsLoaded) {
        shader_mgr_hooks.skin_rebuild();
        shader_mgr_hooks.effects_load_resources();
        shader_mgr_hooks.effects_reload_devices();
    }
    wantHdrResources();
}

// Mode 0 gives trilinear filtering; other modes switch minification to anisotropic. With a device
// limit of 16, mode 1 sets 8 and mode 2 sets 16; a mode outside 0 to 2 leaves the sampler's
// present limit alone.
void ShaderMgr::applyTextureFiltering(uint32_t sampler) const
{
    gpu::Device* const device = shader_device();
    if (device == nullptr)
        return;
    device->set_sampler_state(sampler, gpu::samp_magfilter, gpu::texf_linear);
    device->set_sampler_state(sampler, gpu::samp_minfilter, textureFiltering == 0 ? gpu::texf_linear : gpu::texf_anisotropic);
    device->set_sampler_state(sampler, gpu::samp_mipfilter, gpu::texf_linear);
    gpu::Caps caps{};
    device->get_device_caps(&caps);
    // Halving a device's anisotropy of 1 would give 0, which no sampler accepts.
    if (textureFiltering == 0)
        device->set_sampler_state(sampler, gpu::samp_maxanisotropy, 1);
    else if (textureFiltering == 1)
        device->set_sampler_state(sampler, gpu::samp_maxanisotropy, std::max<uint32_t>(caps.max_anisotropy / 2, 1));
    else if (textureFiltering == 2)
        device->set_sampler_state(sampler, gpu::samp_maxanisotropy, caps.max_anisotropy);
}

void ShaderMgr::setRimColour(float r, float g, float b)
{
    rimColour[0] = r;
    rimColour[1] = g;
    rimColour[2] = b;
}

void ShaderMgr::skyBoxFaceColour(int face, float rgba[4]) const
{
    // Example: 0xFF804020 gives red 128/255 = 0.502, green 64/255 = 0.251, blue 32/255 = 0.125 and
    // alpha 1. The shift binds tighter than the mask, so each line shifts first.
    const uint32_t argb = skyBox != nullptr ? skyBox->faceColour(face) : 0;
    rgba[0] = static_cast<float>(argb >> 16 & 0xFF) / 255.0f;
    rgba[1] = static_cast<float>(argb >> 8 & 0xFF) / 255.0f;
    rgba[2] = static_cast<float>(argb & 0xFF) / 255.0f;
    rgba[3] = static_cast<float>(argb >> 24 & 0xFF) / 255.0f;
}

void ShaderMgr::queueModelEffect(void* model, const dvMatrix& matrix)
{
    shader_mgr_hooks.effects_queue_model(model, matrix);
}

// Products are formed before they are transposed, since transposing would reverse the order of the
// factors. The light goes through the view alone, not worldView, because it is given in world
// space and not in the model's.
void ShaderMgr::computeTransforms(ShaderTransforms* block) const
{
    const PlanetFrame frame = current_frame();
    const dvMatrix worldView = then(frame.world, frame.view);
    store_transposed(then(worldView, frame.projection), block->viewProj);
    store_transposed(frame.view, block->view);
    store_transposed(frame.world, block->world);
    store_transposed(then(frame.view, frame.projection), block->proj);
    store_transposed(without_translation(worldView), block->normal);
    view_light_direction(frame.view, block->lightDir);
}

// A program is fed either through its effect or through its constant tables; an effect wins and
// ends the method. Neither program nor block may be null here: beginProgram sees to both.
void ShaderMgr::setTransformConstants(ShaderProgram* program, const ShaderTransforms* block) const
{
    if (gpu::Effect* const effect = program->effect()) {
        effect->set_matrix("view_proj_matrix", block->viewProj);
        effect->set_matrix("view_matrix", block->view);
        effect->set_matrix("normal_matrix", block->normal);
        effect->set_matrix("proj_matrix", block->proj);
        effect->set_matrix("world_matrix", block->world);
        effect->set_vector("dlightPos", block->lightDir);
        return;
    }
    gpu::Device* const device = shader_device();
    if (const gpu::ConstantTable* const vertex = program->vertexConstants()) {
        vertex->set_matrix(device, "view_proj_matrix", block->viewProj);
        vertex->set_matrix(device, "view_matrix", block->view);
        vertex->set_matrix(device, "normal_matrix", block->normal);
        vertex->set_matrix(device, "proj_matrix", block->proj);
        vertex->set_matrix(device, "world_matrix", block->world);
        vertex->set_vector(device, "dlightPos", block->lightDir);
    }
    if (const gpu::ConstantTable* const pixel = program->pixelConstants())
        pixel->set_vector(device, "dlightPos", block->lightDir);
}

void ShaderMgr::beginProgram(ShaderProgram* program, const ShaderTransforms* block) const
{
    if (program == nullptr)
        return;
    const SceneLight* const light = SceneLight::instance();
    const float z = light->z;
    ShaderTransforms computed;
    if (block == nullptr) {
        computeTransforms(&computed);
        block = &computed;
    }
    setTransformConstants(program, block);
    gpu::Device* const device = shader_device();
    float ambient[4] = {light->ambient[0], light->ambient[1], light->ambient[2], 1.0f};
    // The vertex table gets the ambient light unscaled; the 2.5 factor below reaches only the
    // effect or the pixel table.
    if (const gpu::ConstantTable* const vertex = program->vertexConstants())
        vertex->set_vector(device, "ambient", ambient);
    gpu::Effect* const effect = program->effect();
    const gpu::ConstantTable* const pixel = program->pixelConstants();
    // With vertex constants alone no direct light colour is needed. Past this point pixel is not
    // null whenever effect is, which the last branch relies on.
    if (effect == nullptr && pixel == nullptr) {
        program->apply(0);
        return;
    }
    // The direct light fades out as the light's z falls from 0.08 to -0.02.
    const float fade = std::clamp((z + 0.02f) * 10.0f, 0.0f, 1.0f);
    // At z = 0.03 the fade is (0.03 + 0.02) * 10 = 0.5, so half the colour is sent, with the fade
    // itself in the fourth component.
    float colour[4] = {light->colour[0] * fade, light->colour[1] * fade, light->colour[2] * fade, fade};
    // Without a float target the light is sent stronger, w included: an ambient part of 0.2 goes
    // out as 0.5 and its w as 2.5.
    if (!floatHdr) {
        for (int i = 0; i < 4; ++i) {
            colour[i] *= 1.5f;
            ambient[i] *= 2.5f;
        }
    }
    if (effect != nullptr) {
        effect->set_vector("dlightColor", colour);
        effect->set_vector("ambient", ambient);
        effect->set_float("specularPower", 55.0f);
    } else {
        pixel->set_vector(device, "dlightColor", colour);
        pixel->set_vector(device, "ambient", ambient);
        pixel->set_float(device, "specularPower", 55.0f);
    }
    program->apply(0);
}

void ShaderMgr::beginPosProgram() const
{
    beginProgram(posProgram, nullptr);
}

// view_matrix here holds model x view, whereas setTransformConstants puts the view alone under
// that name, so the two setters can't stand in for each other.
void ShaderMgr::setPlanetMatrices(ShaderProgram* program, const dvMatrix& model) const
{
    const gpu::ConstantTable* const vertex = program->vertexConstants();
    if (vertex == nullptr)
        return;
    const PlanetFrame frame = current_frame();
    const dvMatrix modelView = then(model, frame.view);
    float m[16];
    gpu::Device* const device = shader_device();
    store_transposed(then(modelView, frame.projection), m);
    vertex->set_matrix(device, "view_proj_matrix", m);
    store_transposed(modelView, m);
    vertex->set_matrix(device, "view_matrix", m);
    store_transposed(without_translation(modelView), m);
    vertex->set_matrix(device, "normal_matrix", m);
}

// Unlike beginProgram it applies neither the fade by the light's z nor the scaling for a missing
// float target; the caller picks the ambient light.
void ShaderMgr::setPlanetLight(ShaderProgram* program, const float ambient[4]) const
{
    const gpu::ConstantTable* const pixel = program->pixelConstants();
    if (pixel == nullptr)
        return;
    const SceneLight* const light = SceneLight::instance();
    const PlanetFrame frame = current_frame();
    float direction[4];
    view_light_direction(frame.view, direction);
    const float colour[4] = {light->colour[0], light->colour[1], light->colour[2], 1.0f};
    gpu::Device* const device = shader_device();
    pixel->set_vector(device, "dlightPos", direction);
    pixel->set_vector(device, "dlightColor", colour);
    pixel->set_vector(device, "ambient", ambient);
}

void ShaderMgr::beginPlanetProgram() const
{
    if (planetProgram == nullptr)
        return;
    setPlanetMatrices(planetProgram, current_frame().world);
    // Direct3D 9 keeps shader constants on the device, so light set after apply(0) still reaches
    // the draw, as long as it comes before it.
    planetProgram->apply(0);
    if (!pixel_shaders_usable())
        return;
    const SceneLight* const light = SceneLight::instance();
    const float sky[4] = {0.5f, 0.5f, 0.5f, 1.0f};
    const float scene[4] = {light->ambient[0], light->ambient[1], light->ambient[2], 10.0f};
    setPlanetLight(planetProgram, hasSkyBox() ? sky : scene);
}

void ShaderMgr::endPlanetProgram() const
{
    if (planetProgram != nullptr)
        planetProgram->end();
}

void ShaderMgr::beginCloudProgram() const
{
    if (cloud_program == nullptr)
        return;
    // The layer turns once every 200 seconds about the body's y axis.
    const float t = static_cast<float>(timerMs()) / 200000.0f;
    dvMatrix turn;
    // At 50,000 ms t is 0.25 and the turn 90 degrees. t isn't wrapped: at 250,000 ms it is 1.25
    // and the turn 450 degrees, the same position, while cloudTime keeps growing.
    turn.rotateY(t * 360.0f);
    setPlanetMatrices(cloud_program, then(turn, current_frame().world));
    if (const gpu::ConstantTable* const vertex = cloud_program->vertexConstants())
        vertex->set_float(shader_device(), "cloudTime", t);
    cloud_program->apply(0);
    if (!pixel_shaders_usable())
        return;
    const float ambient[4] = {0.5f, 0.5f, 0.5f, 1.0f};
    setPlanetLight(cloud_program, ambient);
    // If the cloud map failed to load this clears stage 0 instead of leaving an earlier texture
    // there.
    if (gpu::Device* const device = shader_device())
        device->set_texture(0, cloudMap);
}

void ShaderMgr::beginGlowProgram() const
{
    if (glowProgram == nullptr)
        return;
    setPlanetMatrices(glowProgram, current_frame().world);
    glowProgram->apply(0);
    if (!pixel_shaders_usable())
        return;
    const float ambient[4] = {0.5f, 0.5f, 0.5f, 1.0f};
    setPlanetLight(glowProgram, ambient);
    if (const gpu::ConstantTable* const pixel = glowProgram->pixelConstants()) {
        const float rim[4] = {rimColour[0], rimColour[1], rimColour[2], 1.0f};
        pixel->set_vector(shader_device(), "rim_color", rim);
    }
    // Both blend factors are one, so the glow is added to what is drawn: 0.4 under a glow of 0.3
    // becomes 0.7. Without pixel shaders the method has already returned and these states stay as
    // they were.
    renderer->setState(RS_CULLMODE, gpu::cull_ccw);
    renderer->setState(RS_ALPHABLENDENABLE, 1);
    renderer->setState(RS_SRCBLEND, gpu::blend_one);
    renderer->setState(RS_DESTBLEND, gpu::blend_one);
}

// Sets the alpha blend factors even if no glow program was begun. Blending stays switched on and
// the cull mode stays as beginGlowProgram set it, so a later draw that needs otherwise must say
// so.
void ShaderMgr::endGlowProgram() const
{
    if (glowProgram != nullptr)
        glowProgram->end();
    if (renderer != nullptr) {
        renderer->setState(RS_SRCBLEND, gpu::blend_src_alpha);
        renderer->setState(RS_DESTBLEND, gpu::blend_inv_src_alpha);
    }
}
