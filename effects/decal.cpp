/*
 * Shows a flat textured square in the plane of three given points, holds it at full alpha, then
 * fades it out. init derives the two axes of the square and starts the clock; update turns the age
 * into an alpha and a texture frame. submitSprites builds the corners from these, and drawDirect
 * draws them, so it relies on both having run. One particle carries the whole state.
 */
#include "effects/decal.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "model/frame_sequence.h"
#include "platform/gpu/device_types.h"
#include "platform/sys/effect_clock.h"
#include "render/gfx.h"
#include "render/gfx_d3d.h"

namespace {

namespace gpu = platform::gpu;

constexpr int decal_type = 17;
constexpr int decal_max_frames = 32;
constexpr uint16_t decal_indices[6] = {0, 1, 2, 0, 2, 3};

void decal_vertex(ParticleQuadVertex& v, const dvVector& at, float u, float texV, uint32_t colour)
{
    v = {at.x, at.y, at.z, colour, u, texV};
}

}  // namespace

dvDecal::dvDecal(const DecalParams* given, int blend, const char* texture_)
    : dvParticleSystem(1, dvVector(0.0f, 0.0f, 0.0f), blend, nullptr, decal_type)
{
    textureName = texture_ != nullptr ? texture_ : "";
    if (given != nullptr)
        params = *given;
    // The members above must be set first, because init reads them. The qualified name shows that
    // no override in a derived class would run from a constructor.
    dvDecal::init();
}

dvDecal::~dvDecal()
{
    dvDecal::clear();
}

int dvDecal::init()
{
    dvNode::update();
    texture = -1;
    // One particle, whatever count the settings gave, carries the decal's age and alpha.
    setParticleCount(1);
    respawnAll();
    // respawnAll must come first, as respawnParticle sets the birth time to 0.
    particles[0].birthTime = platform::effect_clock_seconds();
    aliveCount = 1;
    const dvVector u = params.axisPointU - params.centre;
    const dvVector across = params.axisPointV - params.centre;
    axisU = u;
    // The first cross product gives the plane's normal; crossing that with u gives the direction
    // in the plane at right angles to u. With u (2, 0, 0) and across (1, 3, 0) the result is (0,
    // 12, 0), normalized below to (0, 1, 0).
    axisV = u.cross(across).cross(u);
    // Points on one line give no plane; such a decal keeps a zero axis and shows as a line.
    if (axisU.lengthSquared() > 0.0f)
        axisU.normalize();
    if (axisV.lengthSquared() > 0.0f)
        axisV.normalize();
    setOffset(params.centre);
    dvNode::update();
    if (!textureName.empty()) {
        sequence = std::make_unique<FrameSequence>();
        sequence->load(textureName.c_str(), decal_max_frames);
    }
    return 0;
}

void dvDecal::respawnParticle(Particle& p)
{
    p.flags |= PARTICLE_ALIVE;
    p.birthTime = 0.0;
    p.colour = 0xffffffffu;
    p.alpha = 255.0f;
    p.position = params.centre;
    p.size = params.size;
}

float dvDecal::age() const
{
    return static_cast<float>(platform::effect_clock_seconds() - particles[0].birthTime);
}

bool dvDecal::update()
{
    if (particles.empty())
        return false;
    Particle& p = particles[0];
    const float a = age();
    float alpha = 255.0f;
    if (a > params.holdTime) {
        const float f = a - params.holdTime;
        if (f > params.fadeTime) {
            p.flags &= ~PARTICLE_ALIVE;
            return false;
        }
        // With a hold of 2, a fade of 4 and an age of 3, the alpha is 3 * 255 / 4, about 191. A
        // fadeTime of 0 never reaches this division, because f is then already greater.
        alpha = (params.fadeTime - f) * 255.0f / params.fadeTime;
    }
    p.alpha = alpha;
    if (alpha == 0.0f) {
        p.flags &= ~PARTICLE_ALIVE;
        return false;
    }
    if (sequence != nullptr)
        texture = sequence->frame(static_cast<int>(a * params.framesPerSecond), params.loop);
    return true;
}

void dvDecal::submitSprites()
{
    if (particles.empty() || !particles[0].alive())
        return;
    const Particle& p = particles[0];
    const float s = params.size;
    const uint32_t colour = particle_alpha_bits(p.alpha) | 0x00ffffffu;
    // Each corner lies size along both axes, so the square is twice size wide.
    decal_vertex(vertices[0], offset + (axisU + axisV) * s, 1.0f, 1.0f, colour);
    decal_vertex(vertices[1], offset + (axisU - axisV) * s, 1.0f, 0.0f, colour);
    decal_vertex(vertices[2], offset - (axisU + axisV) * s, 0.0f, 0.0f, colour);
    decal_vertex(vertices[3], offset - (axisU - axisV) * s, 0.0f, 1.0f, colour);
}

void dvDecal::drawDirect()
{
    if (params.listed || renderer == nullptr)
        return;
    renderer->pushWorld();
    renderer->setWorldMatrix(transform);
    push_particle_states();
    // Clamping keeps the opposite edge of the texture from bleeding in at the border; wrapping is
    // restored after the draw.
    renderer->setSamplerState(0, gpu::samp_addressu, gpu::taddress_clamp);
    renderer->setSamplerState(0, gpu::samp_addressv, gpu::taddress_clamp);
    renderer->setTexture(texture, 0);
    set_particle_blend(blendMode);
    renderer->applyRenderStates();
    renderer->drawIndexedUserPrimitives(vertices, GFXVERTEX1, 4, decal_indices, 2, gpu::pt_trianglelist, false);
    renderer->setTextureStageState(0, gpu::tss_alphaop, gpu::top_selectarg1);
    renderer->setSamplerState(0, gpu::samp_addressu, gpu::taddress_wrap);
    renderer->setSamplerState(0, gpu::samp_addressv, gpu::taddress_wrap);
    renderer->popWorld();
    pop_particle_states();
}

int dvDecal::clear()
{
    sequence.reset();
    if (params.listed && params.list != nullptr)
        std::erase(*params.list, this);
    return dvParticleSystem::clear();
}
