/*
 * Holds one textured square and its brightness between frames. load picks the texture, place then
 * sets corners and alpha for the current camera, and draw sends the stored square to the device,
 * so place must run before draw. The frame time read here also drives the laser's fading and
 * scrolling.
 */
#include "effects/particle_flare.h"

#include <algorithm>
#include <cstdint>

#include "platform/gpu/device.h"
#include "platform/gpu/device_types.h"
#include "render/gfx.h"
#include "render/gfx_d3d.h"

namespace {

namespace gpu = platform::gpu;

constexpr uint16_t flare_indices[6] = {0, 1, 2, 0, 2, 3};
constexpr float flare_uv[4][2] = {{0.0f, 0.0f}, {1.0f, 0.0f}, {1.0f, 1.0f}, {0.0f, 1.0f}};
// Half a unit either way, so the edge passed to place is the full side length. The order matches
// the texture coordinates and the indices.
const dvVector flare_corners[4] = {
    dvVector(-0.5f, -0.5f, 0.0f), dvVector(0.5f, -0.5f, 0.0f), dvVector(0.5f, 0.5f, 0.0f), dvVector(-0.5f, 0.5f, 0.0f)};

}  // namespace

float particle_frame_seconds()
{
    return renderer != nullptr && renderer->isDirect3D() ? static_cast<GfxD3D*>(renderer)->frameTime : 0.0f;
}

ParticleFlare::ParticleFlare()
{
    for (int k = 0; k < 4; ++k) {
        quad[k].u = flare_uv[k][0];
        quad[k].v = flare_uv[k][1];
    }
}

void ParticleFlare::load(const std::string& name)
{
    release();
    // Any negative result becomes -1, the one value that shown and release take as no texture.
    if (!name.empty() && renderer != nullptr)
        texture = std::max(renderer->loadTexture(name.c_str(), 0, 0, 0, 0), -1);
}

void ParticleFlare::release()
{
    if (texture != -1 && renderer != nullptr)
        renderer->releaseTexture(texture);
    texture = -1;
}

void ParticleFlare::place(const dvVector& centre, float edge, float facing, bool fade)
{
    // The fading flare depends on this call alone; the other steps from its previous alpha, so a
    // full change of 255 takes 0.255 seconds. A facing of exactly 0 fades it out.
    if (fade)
        alpha = 255.0f * std::max(facing, 0.0f);
    else
        alpha = std::clamp(alpha + (facing > 0.0f ? 1000.0f : -1000.0f) * particle_frame_seconds(), 0.0f, 255.0f);
    const uint32_t colour = particle_alpha_bits(alpha) | 0x00ffffffu;
    for (int k = 0; k < 4; ++k) {
        const dvVector at = centre + flare_corners[k] * edge;
        quad[k].x = at.x;
        quad[k].y = at.y;
        quad[k].z = at.z;
        quad[k].colour = colour;
    }
}

void ParticleFlare::draw() const
{
    gpu::Device* const device = particle_device();
    if (device == nullptr)
        return;
    renderer->setSamplerState(0, gpu::samp_addressu, gpu::taddress_clamp);
    renderer->setSamplerState(0, gpu::samp_addressv, gpu::taddress_clamp);
    renderer->setState(RS_ZFUNC, gpu::cmp_always);
    renderer->applyRenderStates();
    renderer->setTexture(texture, 0);
    // Selects argument 2, which set_particle_blend has pointed at the vertex colour.
    renderer->setTextureStageState(0, gpu::tss_alphaop, gpu::top_selectarg2);
    device->set_vertex_shader(nullptr);
    device->set_fvf(gpu::fvf_xyz | gpu::fvf_diffuse | gpu::fvf_tex1);
    device->draw_indexed_primitive_up(
        gpu::pt_trianglelist, 0, 4, 2, flare_indices, gpu::fmt_index16, quad, sizeof(ParticleQuadVertex));
    // A laser's texture coordinate runs past 1 to repeat along the beam, which needs wrapping back
    // on.
    renderer->setSamplerState(0, gpu::samp_addressu, gpu::taddress_wrap);
    renderer->setSamplerState(0, gpu::samp_addressv, gpu::taddress_wrap);
}
