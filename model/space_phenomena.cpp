/*
 * Draws black holes, wormholes and flux fields as stacked rings of textured vertices, two of the
 * three with particles. The free functions compute vertices and indices without a renderer;
 * SpacePhenomenon owns the buffers and refills them on each draw because the picture moves with
 * clock. A draw secures the buffers, advances clock, turns the view if needed, fills, runs
 * particles and then draws the rings. The black hole may nest a second draw for its wider layer,
 * and lastTime moves on only after that.
 */
#include "model/space_phenomena.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <new>
#include <numbers>

#include "core/diagnostics.h"
#include "effects/effects_manager.h"
#include "effects/shader_particles.h"
#include "model/draw_effects.h"
#include "platform/gpu/device_types.h"
#include "render/gfx.h"
#include "render/gfx_d3d.h"

namespace gpu = platform::gpu;

namespace {

// The first and last ring are at zero, so the shape fades out at both ends instead of showing a
// hard edge.
constexpr float phenomenon_opacity[phenomenon_rings] = {0.0f, 0.55f, 0.95f, 0.88f, 0.55f, 0.35f, 0.0f};
constexpr uint32_t phenomenon_texture_flags = 1;

// ring indexes the opacity table unchecked and must lie within it; phenomenon_ring_opacity is the
// checked way in.
PhenomenonVertex phenomenon_point(int32_t kind, bool secondLayer, float clock, int ring, int point)
{
    constexpr float pi = std::numbers::pi_v<float>;
    // Point 35 closes the ring on point 0.
    const float angle = point == phenomenon_ring_points - 1 ? 0.0f : static_cast<float>(point) * 2.0f * pi / 35.0f;
    // The same byte goes into alpha and the three colours: 0.55 x 255 is cut to 140, giving
    // 0x8C8C8C8C.
    const auto b = static_cast<uint32_t>(phenomenon_opacity[ring] * 255.0f);
    PhenomenonVertex v{};
    v.colour = b << 24 | b << 16 | b << 8 | b;
    const float r = static_cast<float>(ring);
    // Narrows with the square of the distance from ring 12: factor 1 at ring 0 and 0.25 at ring 6,
    // so a radius of 1500 shrinks to 375.
    const float funnel = (12.0f - r) / 12.0f * ((12.0f - r) / 12.0f);
    // The closing point repeats the position of point 0 but has u 1 instead of 0, so the picture
    // runs once round without a seam. Sharing one vertex would squeeze it back within the last
    // segment.
    v.u = static_cast<float>(point) / 35.0f;
    // One whole picture height scrolls past for every 4 units of clock.
    v.v = r / 7.0f + clock / 4.0f;
    if (kind == phenomenon_black_hole) {
        const float radius = secondLayer ? 2500.0f : 1500.0f;
        v.x = std::cos(angle) * funnel * radius;
        v.y = std::sin(angle) * funnel * radius;
        v.z = -200.0f * r;
    } else if (kind == phenomenon_wormhole) {
        // The tube keeps its radius of 1500 while its centre swings out: not at all at ring 0, by
        // 4000 x 6/7, about 3429, at ring 6. Adding clock to the phase makes the far end circle.
        const float phase = (7.0f - r) / 7.0f * pi + clock;
        v.x = 1500.0f * std::cos(angle) + 4000.0f * (r / 7.0f) * std::cos(phase);
        v.y = 1500.0f * std::sin(angle) + 4000.0f * (r / 7.0f) * std::sin(phase);
        v.z = 200.0f * r;
    } else {
        v.x = 1500.0f * funnel * std::cos(angle);
        v.y = 1500.0f * funnel * std::sin(angle);
        v.z = -20.0f * r;
        // The flux field scrolls in u as well, so its picture also turns around the rings.
        v.u += clock / 4.0f;
    }
    return v;
}

}  // namespace

float phenomenon_ring_opacity(int ring)
{
    return ring >= 0 && ring < phenomenon_rings ? phenomenon_opacity[ring] : 0.0f;
}

// Vertices are stored ring after ring, the numbering that phenomenon_ring_indices relies on.
void phenomenon_ring_vertices(int32_t kind, bool secondLayer, float clock, PhenomenonVertex out[phenomenon_vertex_count])
{
    for (int ring = 0; ring < phenomenon_rings; ++ring) {
        for (int point = 0; point < phenomenon_ring_points; ++point)
            out[ring * phenomenon_ring_points + point] = phenomenon_point(kind, secondLayer, clock, ring, point);
    }
}

void phenomenon_ring_indices(uint16_t out[phenomenon_index_count])
{
    // The band above the last ring is never drawn (the draw takes the six bands between the
    // rings); its corners are held to the last vertex so that no index names a vertex past it.
    int n = 0;
    for (int ring = 0; ring < phenomenon_rings; ++ring) {
        for (int point = 0; point < phenomenon_ring_points - 1; ++point) {
            const int at = ring * phenomenon_ring_points + point;
            const int above = std::min(at + phenomenon_ring_points, phenomenon_vertex_count - 1);
            const int aboveNext = std::min(at + phenomenon_ring_points + 1, phenomenon_vertex_count - 1);
            // Two triangles per quad: with 36 points to a ring, the first quad is 0, 1, 37 and 37,
            // 36, 0.
            const int corners[6] = {at, at + 1, aboveNext, aboveNext, above, at};
            for (const int corner : corners)
                out[n++] = static_cast<uint16_t>(corner);
        }
    }
}

SpacePhenomenon::SpacePhenomenon(int32_t kind_) : kind(kind_)
{
    effects_manager.addPhenomenon(this);
    // Without this start value the first draw would take the whole clock reading as elapsed time.
    lastTime = model_effect_clock();
    if (renderer != nullptr) {
        const char* const first = kind == phenomenon_black_hole ? "blackhole.png"
                                : kind == phenomenon_wormhole   ? "wormhole.png"
                                                                : "fluxfield.png";
        firstTexture = renderer->loadTexture(first, 0, phenomenon_texture_flags, 0, 0);
        if (kind == phenomenon_black_hole)
            secondTexture = renderer->loadTexture("blackhole2.png", 0, phenomenon_texture_flags, 0, 0);
    }
    // Does nothing without a renderer; draw calls it again, so the buffers can still be made
    // later.
    createBuffers();
}

SpacePhenomenon::~SpacePhenomenon()
{
    releaseBuffers();
    effects_manager.removePhenomenon(this);
    delete particleEffect;
}

void SpacePhenomenon::createBuffers()
{
    // A negative handle means no buffer. If just one of the two exists, it is released and both
    // are made anew.
    if ((vertexBuffer >= 0 && indexBuffer >= 0) || renderer == nullptr)
        return;
    releaseBuffers();
    // The buffer is rewritten on each draw, and the discarding lock in fillBuffers requires
    // dynamic usage.
    vertexBuffer = renderer->createVertexBuffer(phenomenon_vertex_count, GFXVERTEX1,
        gpu::usage_dynamic | gpu::usage_writeonly, sizeof(PhenomenonVertex));
    indexBuffer = renderer->createDynamicIndexBuffer(phenomenon_index_count);
}

void SpacePhenomenon::releaseBuffers()
{
    if (renderer != nullptr) {
        if (vertexBuffer >= 0)
            renderer->releaseVertexBuffer(vertexBuffer);
        if (indexBuffer >= 0)
            renderer->releaseIndexBuffer(indexBuffer);
    }
    // The handles are forgotten even when no renderer is left to release them.
    vertexBuffer = -1;
    indexBuffer = -1;
}

// The rings face the viewer: the placement keeps only its position in view space.
void SpacePhenomenon::faceCamera()
{
    // Both pushes stay open on return; draw pops them once the rings are done.
    renderer->pushView();
    renderer->pushWorld();
    dvMatrix world;
    dvMatrix view;
    renderer->getWorldMatrix(world);
    renderer->getViewMatrix(view);
    dvMatrix facing = view * world;
    facing.setRow0(dvVector(1.0f, 0.0f, 0.0f));
    facing.setRow1(dvVector(0.0f, 1.0f, 0.0f));
    facing.setRow2(dvVector(0.0f, 0.0f, 1.0f));
    // The placement now sits in the view matrix, so a world matrix left in force would apply it
    // twice.
    renderer->identityWorld();
    renderer->setViewMatrix(facing);
}

void SpacePhenomenon::fillBuffers(bool secondLayer)
{
    // Discarding lets the second layer write new vertices while the card may still be reading the
    // first layer's. If the lock fails, the old contents stay and are drawn.
    auto* const vertices = static_cast<PhenomenonVertex*>(renderer->lockVertexBuffer(vertexBuffer, 0, 0, gpu::lock_discard, true));
    if (vertices != nullptr) {
        phenomenon_ring_vertices(kind, secondLayer, clock, vertices);
        renderer->unlockVertexBuffer(vertexBuffer);
    }
    auto* const indices = static_cast<uint16_t*>(renderer->lockIndexBuffer(indexBuffer, 0, 0));
    if (indices != nullptr) {
        phenomenon_ring_indices(indices);
        renderer->unlockIndexBuffer(indexBuffer);
    }
}

// The black hole and the flux field spew particles; they see four times the time since the
// previous first-layer draw.
void SpacePhenomenon::runParticles()
{
    if (kind == phenomenon_wormhole)
        return;
    if (particleEffect == nullptr) {
        if (kind == phenomenon_black_hole)
            particleEffect = new (std::nothrow) dvFastBlackHoleSpew1();
        else
            particleEffect = new (std::nothrow) dvFastBlackHoleSpew2();
        if (particleEffect == nullptr)
            alloc_failed(".\\SpacePhenomenon", __LINE__);
    }
    particleEffect->captureTransform();
    // The times are in milliseconds: a gap of 50 gives 0.2 rather than 0.05 seconds. This needs
    // lastTime from the previous draw, so it must run before draw moves it on.
    particleEffect->update(static_cast<float>(currentTime - lastTime) / 250.0f);
    particleEffect->render();
}

void SpacePhenomenon::drawRings(bool secondLayer)
{
    // Black hole and flux field add their light and leave depth untouched, so they hide nothing
    // drawn later; the wormhole blends by alpha and writes depth.
    const bool additive = kind != phenomenon_wormhole;
    // A state pushed here must also be in the list popped at the end, or its stack stays one
    // deeper after each draw.
    renderer->pushState(RS_ZENABLE, 1);
    renderer->pushState(RS_ZWRITEENABLE, additive ? 0 : 1);
    renderer->pushState(RS_ALPHABLENDENABLE, 1);
    renderer->pushState(RS_SRCBLEND, gpu::blend_src_alpha);
    renderer->pushState(RS_DESTBLEND, additive ? gpu::blend_one : gpu::blend_inv_src_alpha);
    renderer->pushState(RS_LIGHTING, 0);
    renderer->pushState(RS_SPECULARENABLE, 0);
    renderer->pushState(RS_CULLMODE, gpu::cull_cw);
    // With the alpha test left on, faint pixels near the fading end rings could be dropped.
    if (renderer->isDirect3D())
        static_cast<GfxD3D*>(renderer)->device->set_render_state(gpu::rs_alphatestenable, 0);
    // Colour comes from the picture alone and alpha from the vertex, which is how the ring
    // opacities reach the blend.
    renderer->setTextureStageState(0, gpu::tss_colorop, gpu::top_selectarg1);
    renderer->setTextureStageState(0, gpu::tss_colorarg1, gpu::ta_texture);
    renderer->setTextureStageState(0, gpu::tss_alphaop, gpu::top_selectarg2);
    renderer->setTextureStageState(0, gpu::tss_alphaarg2, gpu::ta_diffuse);
    renderer->setTextureStageState(1, gpu::tss_colorop, gpu::top_disable);
    renderer->setTextureStageState(1, gpu::tss_alphaop, gpu::top_disable);
    // The coordinates grow with clock and soon pass 1, so the picture has to repeat in both
    // directions.
    for (const uint32_t sampler : {0u, 1u}) {
        renderer->setSamplerState(static_cast<int>(sampler), gpu::samp_addressu, gpu::taddress_wrap);
        renderer->setSamplerState(static_cast<int>(sampler), gpu::samp_addressv, gpu::taddress_wrap);
    }
    // The black hole's inner funnel takes the second picture, its wider layer the first.
    const int texture = kind == phenomenon_black_hole && !secondLayer ? secondTexture : firstTexture;
    renderer->setTexture(texture, 0);
    renderer->drawIndexedFVF(vertexBuffer, 0, phenomenon_vertex_count, indexBuffer, 0, phenomenon_triangles,
        gpu::pt_trianglelist);
    // The same triangles are drawn again with the opposite culling, so one side of the surface is
    // finished before the other and both are visible.
    renderer->setState(RS_CULLMODE, gpu::cull_ccw);
    renderer->drawIndexedFVF(vertexBuffer, 0, phenomenon_vertex_count, indexBuffer, 0, phenomenon_triangles,
        gpu::pt_trianglelist);
    for (const int state : {RS_ZENABLE, RS_ZWRITEENABLE, RS_ALPHABLENDENABLE, RS_SRCBLEND, RS_DESTBLEND, RS_LIGHTING,
             RS_SPECULARENABLE, RS_CULLMODE})
        renderer->popState(state);
}

void SpacePhenomenon::draw(bool secondLayer)
{
    if (renderer == nullptr)
        return;
    createBuffers();
    currentTime = model_effect_clock();
    // Milliseconds become seconds here, the unit the ring formulas are paced in.
    clock += static_cast<float>(currentTime - lastTime) / 1000.0f;
    const bool facesCamera = kind == phenomenon_wormhole || kind == phenomenon_flux_field;
    if (facesCamera)
        faceCamera();
    if (vertexBuffer >= 0 && indexBuffer >= 0) {
        renderer->pushWorld();
        fillBuffers(secondLayer);
        if (!secondLayer)
            runParticles();
        drawRings(secondLayer);
        renderer->popWorld();
    }
    // Read while the facing view is still in force, so for a wormhole or flux field these hold the
    // turned view and the identity world.
    renderer->getViewMatrix(viewMatrix);
    renderer->getWorldMatrix(worldMatrix);
    // The nested call passes true and therefore cannot nest again. View 0 goes without the wider
    // layer.
    if (kind == phenomenon_black_hole && !secondLayer && renderer->currentView != 0)
        draw(true);
    // Left to the first-layer call, so the nested one cannot shorten the span the next draw
    // measures.
    if (!secondLayer)
        lastTime = currentTime;
    if (facesCamera) {
        // Undoes the two pushes of faceCamera.
        renderer->popWorld();
        renderer->popView();
    }
}
