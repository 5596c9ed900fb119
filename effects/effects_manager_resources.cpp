// The effects manager's resources: programs, textures, the shared beam, particle, sphere and
// screen-quad buffers, and the render targets of the full-screen passes.
#include <cmath>
#include <cstdint>
#include <cstring>
#include <numbers>
#include <string>

#include "core/file_layer.h"
#include "core/power_of_two.h"
#include "core/random.h"
#include "effects/effects_manager.h"
#include "platform/gpu/device.h"
#include "platform/gpu/device_types.h"
#include "render/engine_log.h"
#include "render/gfx.h"
#include "render/shader_mgr.h"
#include "render/shader_program.h"
#include "render/texture_entry.h"

namespace gpu = platform::gpu;

namespace {

// Goes to createVertexBuffer in place of a format for all buffers made by make_vertices, whose
// layouts are given by stride and by the programs' declarations.
constexpr int no_vertex_format = 11;
constexpr uint32_t write_only_managed = 8;

// The second number of each element is its byte offset. Two three-float fields and two coordinate
// pairs make a vertex of 40 bytes.
constexpr gpu::VertexElement ship_declaration[] = {
    {0, 0, gpu::decltype_float3, gpu::declmethod_default, gpu::declusage_position, 0},
    {0, 12, gpu::decltype_float3, gpu::declmethod_default, gpu::declusage_normal, 0},
    {0, 24, gpu::decltype_float2, gpu::declmethod_default, gpu::declusage_texcoord, 0},
    {0, 32, gpu::decltype_float2, gpu::declmethod_default, gpu::declusage_texcoord, 1},
    gpu::decl_end(),
};
constexpr gpu::VertexElement position_declaration[] = {
    {0, 0, gpu::decltype_float3, gpu::declmethod_default, gpu::declusage_position, 0},
    gpu::decl_end(),
};
// The two random numbers and the particle index arrive unnormalised in texture coordinate 0.
constexpr gpu::VertexElement particle_declaration[] = {
    {0, 0, gpu::decltype_float3, gpu::declmethod_default, gpu::declusage_position, 0},
    {0, 12, gpu::decltype_short4, gpu::declmethod_default, gpu::declusage_texcoord, 0},
    gpu::decl_end(),
};
// The packed colour takes only 4 bytes, so the first coordinate pair starts at 16 and the whole
// vertex is 32 bytes.
constexpr gpu::VertexElement tunnel_declaration[] = {
    {0, 0, gpu::decltype_float3, gpu::declmethod_default, gpu::declusage_position, 0},
    {0, 12, gpu::decltype_color, gpu::declmethod_default, gpu::declusage_color, 0},
    {0, 16, gpu::decltype_float2, gpu::declmethod_default, gpu::declusage_texcoord, 0},
    {0, 24, gpu::decltype_float2, gpu::declmethod_default, gpu::declusage_texcoord, 1},
    gpu::decl_end(),
};
// Must match SphereVertex field by field: three floats of position, then u and v at byte 12.
constexpr gpu::VertexElement sphere_declaration[] = {
    {0, 0, gpu::decltype_float3, gpu::declmethod_default, gpu::declusage_position, 0},
    {0, 12, gpu::decltype_float2, gpu::declmethod_default, gpu::declusage_texcoord, 0},
    gpu::decl_end(),
};

// Memory layout of particle_declaration: 12 bytes of position, then the four shorts read as one
// short4.
struct ParticleVertex {
    float x, y, z;
    int16_t random1, random2, index, unused;
};
// Padding or a changed field would shift every vertex after the first against the declaration.
static_assert(sizeof(ParticleVertex) == 20);

struct SphereVertex {
    float x, y, z, u, v;
};

// The caller owns the returned program and gives it back through delete_program. A null technique
// leaves the program's choice untouched.
ShaderProgram* make_program(const char* file, const gpu::VertexElement* declaration, const char* technique)
{
    auto* const program = new ShaderProgram(file);
    program->createVertexDeclaration(declaration);
    if (technique != nullptr)
        program->setTechnique(technique);
    return program;
}

// Takes the pointer by reference so that the member itself becomes null and a repeated release
// deletes nothing.
void delete_program(ShaderProgram*& program)
{
    delete program;
    program = nullptr;
}

// Six quads per particle or beam segment: 4i, 4i+1, 4i+2, 4i+1, 4i+3, 4i+2.
void fill_quad_indices(uint16_t* out, int quads, bool reversed)
{
    for (int k = 0; k < quads; ++k) {
        // Only the order of the quads is reversed, not the corners within one, so the winding
        // stays the same. With 10000 quads the reversed buffer starts with vertices 39996 to
        // 39999.
        const int i = reversed ? quads - 1 - k : k;
        // Indices are 16 bits wide, which allows at most 16384 quads; the largest buffer, for
        // 10000 particles, ends at vertex 39999.
        const auto base = static_cast<uint16_t>(4 * i);
        const uint16_t quad[6] = {base, static_cast<uint16_t>(base + 1), static_cast<uint16_t>(base + 2),
            static_cast<uint16_t>(base + 1), static_cast<uint16_t>(base + 3), static_cast<uint16_t>(base + 2)};
        std::memcpy(out + 6 * k, quad, sizeof quad);
    }
}

// The handle is returned even if the lock fails, so the buffer can still be released, though
// nothing has been written to it.
int make_quad_indices(int quads, bool reversed)
{
    const int buffer = renderer->createIndexBuffer(6 * quads);
    if (auto* const out = static_cast<uint16_t*>(renderer->lockIndexBuffer(buffer, 0, 6 * quads))) {
        fill_quad_indices(out, quads, reversed);
        renderer->unlockIndexBuffer(buffer);
    }
    return buffer;
}

// The fill callback gets the start of the locked memory and must write exactly count vertices of
// stride bytes, since it is told neither number.
int make_vertices(int count, int stride, auto&& fill)
{
    const int buffer = renderer->createVertexBuffer(count, no_vertex_format, write_only_managed, stride);
    if (void* const out = renderer->lockVertexBuffer(buffer, 0, count, 0, false)) {
        fill(out);
        renderer->unlockVertexBuffer(buffer);
    }
    return buffer;
}

// Builds a star of flat strips that all contain the z axis, running from z = 0 to z = 1 with a
// half-width of 1.
void fill_beam(void* out)
{
    auto* v = static_cast<float*>(out);
    for (int i = 0; i < EffectsManager::beam_segments; ++i) {
        // Half a turn is enough because each strip reaches to both sides of the axis: six segments
        // stand 30 degrees apart, from 0 to 150.
        const float a = std::numbers::pi_v<float> * static_cast<float>(i) / EffectsManager::beam_segments;
        const float c = std::cos(a);
        const float s = std::sin(a);
        // Corner order must suit the quad indices, which join 0, 1, 2 and 1, 3, 2. Segment 3, at
        // 90 degrees, runs from (0, 1) to (0, -1) at either end.
        const float corners[12] = {c, s, 0, -c, -s, 0, c, s, 1, -c, -s, 1};
        std::memcpy(v + 12 * i, corners, sizeof corners);
    }
}

void fill_bolts(void* out)
{
    auto* v = static_cast<float*>(out);
    for (int corner = 0; corner < 4 * EffectsManager::bolt_quads; ++corner) {
        const int quad = corner / 4;
        // The first two corners of a quad name its even entry and the last two its odd one. Corner
        // 6 belongs to quad 1 and gives 2 + 1 = entry 3, on side -1.
        v[3 * corner] = static_cast<float>(2 * quad + corner % 4 / 2);
        v[3 * corner + 1] = corner % 2 == 0 ? -1.0f : 1.0f;
        v[3 * corner + 2] = 0.0f;
    }
}

// Writes four vertices per particle. They differ only in the corner held in y and z; x stays 0.
void fill_particles(void* out)
{
    auto* v = static_cast<ParticleVertex*>(out);
    static constexpr float corners[4][3] = {{0, 0, 0}, {0, 1, 0}, {0, 0, 1}, {0, 1, 1}};
    for (int i = 0; i < EffectsManager::max_particles; ++i) {
        // Drawn once per particle and copied to its four corners, so that they share the same
        // values. A fill takes 20000 numbers from game_rand.
        const auto first = static_cast<int16_t>(game_rand());
        const auto second = static_cast<int16_t>(game_rand());
        for (int k = 0; k < 4; ++k)
            v[4 * i + k] = {corners[k][0], corners[k][1], corners[k][2], first, second, static_cast<int16_t>(i), 0};
    }
}

// Lays a unit sphere out as a grid of 46 by 46 vertices, with rows j from pole to pole and columns
// i around the y axis.
void fill_sphere(void* out)
{
    auto* v = static_cast<SphereVertex*>(out);
    constexpr int side = EffectsManager::sphere_side;
    // Dividing by side - 1 makes the last column repeat the first at a full turn: 45 steps of 8
    // degrees. Rows are 4 degrees apart, and all vertices of the first or last row meet at a pole.
    const float step = 2.0f * std::numbers::pi_v<float> / (side - 1);
    for (int j = 0; j < side; ++j) {
        const float phi = std::numbers::pi_v<float> * static_cast<float>(j) / (side - 1);
        for (int i = 0; i < side; ++i) {
            const float theta = step * static_cast<float>(i);
            const float x = std::cos(theta) * std::sin(phi);
            const float z = std::sin(theta) * std::sin(phi);
            // The texture coordinates are x and z, so the picture is projected along the y axis
            // and both halves show it alike. They run from -1 to 1, not from 0 to 1.
            v[side * j + i] = {x, std::cos(phi), z, x, z};
        }
    }
}

// The order is that of one continuous triangle strip, starting 0, 46, 1, 47 and ending at vertex
// 2114.
int make_sphere_indices()
{
    constexpr int side = EffectsManager::sphere_side;
    const int buffer = renderer->createIndexBuffer(EffectsManager::sphere_index_count);
    if (auto* const out = static_cast<uint16_t*>(renderer->lockIndexBuffer(buffer, 0, EffectsManager::sphere_index_count))) {
        uint16_t* next = out;
        for (int j = 0; j < side - 1; ++j) {
            // Stops one column short of the seam, giving 45 pairs per row and the 4050 indices of
            // sphere_index_count. The strip's step from column 44 to column 0 of the next row
            // closes the seam, because column 0 lies where column 45 does. A longer loop would
            // overrun the locked range.
            for (int i = 0; i < side - 1; ++i) {
                *next++ = static_cast<uint16_t>(side * j + i);
                *next++ = static_cast<uint16_t>(side * j + i + side);
            }
        }
        renderer->unlockIndexBuffer(buffer);
    }
    return buffer;
}

// A texture read whole from the data files: a missing one is reported and left at -1, and the
// load goes on with the others.
int load_named_texture(const char* file, uint32_t flags)
{
    // Testing first puts the file's name in the log and keeps a missing file away from the
    // renderer's loader.
    if (!fsmgr_exists(file)) {
        engine_log.write(("Couldn't load " + std::string(file) + "!\n").c_str());
        return -1;
    }
    return renderer->loadTexture(file, 0, flags, 0, 0);
}

int make_target(int width, int height)
{
    return renderer->createTexture(width, height, nullptr, 0, TEX_RENDER_TARGET);
}

void release_texture(Gfx& gfx, int32_t& texture)
{
    if (texture >= 0)
        gfx.releaseTexture(texture);
    texture = -1;
}

}  // namespace

// Does nothing while resources are held, or without a Direct3D renderer; in the latter case a
// later call can still load.
void EffectsManager::loadResources()
{
    if (owner_ != nullptr || renderer == nullptr || !renderer->isDirect3D())
        return;
    // Marks the resources as loaded and names the renderer that the release functions must hand
    // them back to.
    owner_ = renderer;
    // A renderer that goes away takes these with it.
    shader_mgr_hooks.effects_release_devices = [] { effects_manager.releaseDeviceObjects(); };
    loadPrograms();
    loadTextures();
    loadBuffers();
    loadTargets();
    screenBlurFrame = -1;
}

void EffectsManager::loadPrograms()
{
    // Two program objects come from the same file so that each can keep its own technique; both
    // are deleted separately.
    cloakProgram = make_program("shipEffects.fx", ship_declaration, "Cloak");
    hyperjumpShipProgram = make_program("shipEffects.fx", ship_declaration, "HJump");
    laserProgram = make_program("laser.fx", position_declaration, nullptr);
    particleProgram = make_program("psys.fx", particle_declaration, nullptr);
    screenProgram = make_program("screen.fx", position_declaration, nullptr);
    tunnelProgram = make_program("hj.fx", tunnel_declaration, nullptr);
    shieldProgram = make_program("shield.fx", sphere_declaration, nullptr);
    flareProgram = make_program("flare.fx", particle_declaration, nullptr);
    // The sky box draws its faces as user primitives of its own vertex format: no declaration.
    skyProgram = new ShaderProgram("skybox.fx");
}

void EffectsManager::loadTextures()
{
    hspaceTexture = load_named_texture("hspace.png", 0);
    hjFlareTexture = load_named_texture("hjFlare.dds", TEX_VOLUME);
    boltTexture = load_named_texture("bolt.png", 0);
    beamTexture = load_named_texture("turretshot01.tga", TEX_NO_MIPMAPS);
    // The same picture as decayTexture, but loaded without mipmaps; each member holds its own
    // handle and is released on its own.
    beamDecayTexture = load_named_texture("decay.png", TEX_NO_MIPMAPS);
    gunshotTexture = load_named_texture("gunshot01.tga", TEX_NO_MIPMAPS);
    lightningDdsTexture = load_named_texture("lightning.dds", 0);
    lightningTexture = load_named_texture("lightning.png", 0);
    decayTexture = load_named_texture("decay.png", 0);
    lightFxTexture = load_named_texture("LightFX.png", 0);
    lightFx2Texture = load_named_texture("LightFX2.png", 0);
    distortionTexture = load_named_texture("TCOffset.dds", 0);
    sunFlareTexture = load_named_texture("SunFlare.dds", 0);
}

void EffectsManager::loadBuffers()
{
    beamSegments = beam_segments;
    beamVertexBuffer = make_vertices(4 * beam_segments, 12, fill_beam);
    beamIndexBuffer = make_quad_indices(beam_segments, false);
    boltVertexBuffer = make_vertices(4 * bolt_quads, 12, fill_bolts);
    boltIndexBuffer = make_quad_indices(bolt_quads, false);
    maxParticles = max_particles;
    particleVertexBuffer = make_vertices(4 * max_particles, sizeof(ParticleVertex), fill_particles);
    particleIndexBuffer = make_quad_indices(max_particles, false);
    // Holds the same quads as particleIndexBuffer from last to first, so a draw can run through
    // the particles in either direction over one vertex buffer.
    particleIndexBufferReversed = make_quad_indices(max_particles, true);
    sphereVertexBuffer = make_vertices(sphere_vertex_count, sizeof(SphereVertex), fill_sphere);
    sphereIndexBuffer = make_sphere_indices();
    sphereVertexCount = sphere_vertex_count;
    sphereIndexCount = sphere_index_count;
    // No query is made here. Loading starts only from the released state, in which releaseBuffers
    // has already given back any earlier one.
    sunQuery = nullptr;
    sunQueryIssued = false;
    sunVisiblePixels = 0;
}

void EffectsManager::loadTargets()
{
    // Sides are rounded up to powers of two: a 1920 by 1080 screen gives 2048 by 2048 here and 512
    // by 512 for the quarter target, while screenTarget keeps the screen's exact size.
    const auto width = static_cast<int>(next_power_of_two(static_cast<uint32_t>(renderer->screenWidth())));
    const auto height = static_cast<int>(next_power_of_two(static_cast<uint32_t>(renderer->screenHeight())));
    screenCopyTarget = make_target(width, height);
    screenTarget = make_target(renderer->screenWidth(), renderer->screenHeight());
    quarterTarget = make_target(width / 4, height / 4);
    glowTarget = make_target(256, 256);
    auxTarget = make_target(256, 256);
}

void EffectsManager::releaseResources()
{
    // A null owner means nothing is loaded, so repeated releases are harmless.
    if (owner_ == nullptr)
        return;
    for (ShaderProgram** const program : {&cloakProgram, &hyperjumpShipProgram, &flareProgram, &laserProgram,
             &screenProgram, &tunnelProgram, &shieldProgram, &particleProgram, &skyProgram})
        delete_program(*program);
    releaseBuffers();
    releaseTextures();
    // Cleared only now, because releaseBuffers and releaseTextures both call through it; from here
    // on loadResources will load again.
    owner_ = nullptr;
    screenBlurFrame = -1;
}

void EffectsManager::releaseBuffers()
{
    // Handles go back to owner_ rather than to the global renderer, and become -1 so that they
    // cannot be released twice.
    for (int32_t* const buffer : {&beamVertexBuffer, &boltVertexBuffer, &particleVertexBuffer, &sphereVertexBuffer}) {
        if (*buffer >= 0)
            owner_->releaseVertexBuffer(*buffer);
        *buffer = -1;
    }
    for (int32_t* const buffer :
        {&beamIndexBuffer, &boltIndexBuffer, &particleIndexBuffer, &particleIndexBufferReversed, &sphereIndexBuffer}) {
        if (*buffer >= 0)
            owner_->releaseIndexBuffer(*buffer);
        *buffer = -1;
    }
    // The query exists only if something asked for one since the load, hence the null test.
    if (sunQuery != nullptr)
        sunQuery->release();
    sunQuery = nullptr;
    sunQueryIssued = false;
    beamSegments = 0;
    maxParticles = 0;
    sphereVertexCount = 0;
    sphereIndexCount = 0;
}

void EffectsManager::releaseTextures()
{
    // The five render targets are in this list too, since createTexture made them and they are
    // released like loaded pictures. A new texture member has to be added here, or its handle
    // outlives the release.
    for (int32_t* const texture : {&hspaceTexture, &hjFlareTexture, &boltTexture, &beamTexture, &beamDecayTexture,
             &gunshotTexture, &lightningDdsTexture, &lightningTexture, &decayTexture, &lightFxTexture, &lightFx2Texture,
             &distortionTexture, &sunFlareTexture, &screenCopyTarget, &screenTarget, &quarterTarget, &glowTarget,
             &auxTarget})
        release_texture(*owner_, *texture);
}
