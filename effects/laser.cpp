/*
 * Keeps the beam as four view-space corners, rebuilt for the current camera and drawn later.
 * submitSprites runs buildBeam, which fills beamQuad, places the flare and sets beamShown;
 * drawDirect only draws what that left, so it has to come afterwards. update fades the opacities
 * and advances the scroll that buildBeam reads. Loading and saving share one visitor, which keeps
 * their keys paired.
 */
#include "effects/laser.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "effects/particle_system_params.h"
#include "platform/gpu/device.h"
#include "platform/gpu/device_types.h"
#include "render/gfx.h"
#include "render/gfx_d3d.h"

namespace {

namespace gpu = platform::gpu;

constexpr uint16_t laser_quad_indices[6] = {0, 1, 2, 0, 2, 3};
// Beyond this cosine between the beam and the line to the camera the beam fades out.
constexpr float laser_end_on = 0.97f;

// Read in this order, each only when present; the save writes them in the same order.
template <class Section, class Params, class Access>
void laser_params_visit(Section* section, Params& params, Access access)
{
    access.number(section, "EndAlpha", params.endAlpha);
    access.number(section, "StartALpha", params.startAlpha);
    access.number(section, "Thickness", params.thickness);
    access.number(section, "StartAlphaSpeed", params.startAlphaSpeed);
    access.number(section, "EndAlphaSpeed", params.endAlphaSpeed);
    access.number(section, "Tiling", params.tiling);
    access.number(section, "ScrollSpeed", params.scrollSpeed);
}

// A grey whose brightness is its opacity.
uint32_t laser_grey(float alpha)
{
    // Rounds, then keeps the low byte: 127.6 becomes 128 and gives 0x80808080. The mask wraps
    // rather than clamps, so alpha has to lie within 0..255.
    const auto level = static_cast<uint32_t>(std::lrint(alpha)) & 0xffu;
    return level << 24 | level << 16 | level << 8 | level;
}

void laser_vertex(ParticleQuadVertex& v, const dvVector& at, float u, float texV, uint32_t colour)
{
    v.x = at.x;
    v.y = at.y;
    v.z = at.z;
    v.colour = colour;
    v.u = u;
    v.v = texV;
}

// `to` scaled to unit length, or false when it has none.
bool laser_unit(dvVector& to)
{
    if (to.lengthSquared() == 0.0f)
        return false;
    to.normalize();
    return true;
}

}  // namespace

void LaserParams::setDefaults()
{
    // loadParams resets first and then needs the old end point as the direction for a Length key.
    const dvVector kept = endPoint;
    *this = LaserParams();
    endPoint = kept;
}

dvLaser::dvLaser(const dvVector& emitterOffset, const LaserParams* given, int blend, const char* texture_, int effectType)
    : dvParticleSystem(0, emitterOffset, blend, texture_, effectType)
{
    if (given != nullptr)
        params = *given;
    dvLaser::init();
}

int dvLaser::init()
{
    dvParticleSystem::init();
    // The base init zeroes this count, so it is set afterwards; the 1 stands for the beam itself,
    // which has no particles.
    aliveCount = 1;
    scroll = 0.0f;
    flare.load(params.flareTextureName);
    particles.clear();
    sprites.clear();
    return 0;
}

bool dvLaser::update()
{
    const float dt = particle_frame_seconds();
    params.startAlpha = std::clamp(params.startAlpha - params.startAlphaSpeed * dt, 0.0f, 255.0f);
    params.endAlpha = std::clamp(params.endAlpha - params.endAlphaSpeed * dt, 0.0f, 255.0f);
    scroll += params.scrollSpeed * dt;
    // One visible end keeps the beam alive. Once zeroed, the count stays 0 until init.
    if (params.startAlpha <= 0.0f && params.endAlpha <= 0.0f)
        aliveCount = 0;
    return aliveCount > 0;
}

void dvLaser::buildBeam()
{
    beamShown = false;
    if (renderer == nullptr)
        return;
    dvMatrix view;
    renderer->getViewMatrix(view);
    const dvVector s = view.transform(position);
    const dvVector e = (view * transform).transform(params.endPoint);
    dvVector along = e - s;
    // The camera is the origin of view space, so the start point doubles as the line from camera
    // to emitter. Its negated dot product with the beam is 1 when the beam points straight at the
    // camera.
    dvVector towardsStart = s;
    const bool hasDirection = laser_unit(along);
    // The camera on the emitter sees the beam side-on.
    const float facing = hasDirection && laser_unit(towardsStart) ? -towardsStart.dot(along) : 0.0f;
    // Perpendicular to the beam and to the line from the camera to its far end, which turns the
    // quad's flat side to the camera.
    dvVector side = along.cross(e);
    beamShown = hasDirection && laser_unit(side);
    if (beamShown) {
        side *= params.thickness;
        // Falls from 1 at the threshold to 0 at a cosine of 1: 0.985 gives 1 - 0.015 / 0.03 = 0.5.
        // A beam pointing away has a negative cosine and keeps full opacity.
        const float fade = facing > laser_end_on ? 1.0f - (facing - laser_end_on) / (1.0f - laser_end_on) : 1.0f;
        const uint32_t farColour = laser_grey(params.endAlpha * fade);
        const uint32_t nearColour = laser_grey(params.startAlpha * fade);
        // Offset across the beam in x and y only: each end keeps its depth.
        const dvVector across(side.x, side.y, 0.0f);
        const float farV = params.tiling + scroll - 0.01f;
        const float nearV = scroll + 0.01f;
        laser_vertex(beamQuad[0], e - across, 0.01f, farV, farColour);
        laser_vertex(beamQuad[1], e + across, 0.99f, farV, farColour);
        laser_vertex(beamQuad[2], s + across, 0.99f, nearV, nearColour);
        laser_vertex(beamQuad[3], s - across, 0.01f, nearV, nearColour);
    }
    // Outside the beamShown test, so the flare is still placed when the beam itself has no quad.
    if (flare.shown())
        flare.place(s, params.flareSize * params.thickness, facing, params.fadeFlare);
}

void dvLaser::drawDirect()
{
    gpu::Device* const device = particle_device();
    if (device == nullptr || !renderer->isDirect3D())
        return;
    renderer->setTexture(texture, 0);
    push_particle_states();
    // Beams are never alpha tested; every particle draw switches the test off the same way.
    device->set_render_state(gpu::rs_alphatestenable, 0);
    set_particle_blend(blendMode);
    // The corners are already in view space, so the view must be identity while they are drawn.
    renderer->pushView();
    renderer->identityView();
    // The beam goes first, since the flare replaces the texture and sets the depth test to always.
    if (beamShown) {
        renderer->drawIndexedUserPrimitives(
            beamQuad, GFXVERTEX1, 4, laser_quad_indices, 2, gpu::pt_trianglelist, false);
    }
    if (flare.shown())
        flare.draw();
    renderer->setTextureStageState(0, gpu::tss_alphaop, gpu::top_selectarg1);
    pop_particle_states();
    renderer->popView();
}

int dvLaser::loadParams(const char* model, const char* mod)
{
    params.setDefaults();
    return particle_params_load(*this, model, mod, [this](const sfxMod* section) {
        laser_params_visit(section, params, SfxParamReader());
        flare_params_visit(section, params, SfxParamReader());
        // Length moves the end point along its present direction: with the emitter at the origin
        // and the end at (0, 0, 5), a Length of 20 gives (0, 0, 20).
        dvVector direction = params.endPoint - offset;
        // An end point on the emitter gives no direction to lay the length along.
        if (::dvSFXBase::findParam(section, "Length") != nullptr && laser_unit(direction)) {
            float length = 0.0f;
            ::dvSFXBase::getFloat(section, "Length", length);
            params.endPoint = offset + direction * length;
        }
    });
}

int dvLaser::saveParams(const char* model, const char* mod)
{
    // The end point is written here only as a distance; loading takes the direction from the one
    // already in params.
    return particle_params_save(*this, model, mod, [this](sfxMod* section) {
        ::dvSFXBase::setParam(section, "Texture", textureName.c_str());
        laser_params_visit(section, params, SfxParamWriter());
        flare_params_visit(section, params, SfxParamWriter());
        ::dvSFXBase::setFloat(section, "Length", (params.endPoint - offset).length());
    });
}
