#include "effects/sparks.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

#include "core/random_float.h"
#include "effects/particle_system_params.h"
#include "platform/gpu/device.h"
#include "platform/gpu/device_types.h"
#include "platform/sys/effect_clock.h"
#include "render/gfx.h"
#include "render/gfx_d3d.h"

namespace {

namespace gpu = platform::gpu;

// The colour of a spark by its alpha when colorified: alpha key, then red, green, blue, alpha.
struct SparkRampEntry {
    float key;
    float channels[4];
};

constexpr SparkRampEntry spark_ramp[] = {
    {255.0f, {255.0f, 255.0f, 255.0f, 255.0f}},
    {192.0f, {255.0f, 255.0f, 0.0f, 255.0f}},
    {128.0f, {255.0f, 0.0f, 0.0f, 255.0f}},
    {64.0f, {0.0f, 0.0f, 255.0f, 255.0f}},
    {0.0f, {0.0f, 0.0f, 0.0f, 0.0f}},
};

// Alpha above 0 lies between two keys; the channels are mixed between them and rounded.
uint32_t spark_ramp_colour(float alpha)
{
    if (alpha == 0.0f)
        return 0;
    size_t j = 1;
    while (j + 1 < std::size(spark_ramp) && spark_ramp[j].key >= alpha)
        ++j;
    const SparkRampEntry& above = spark_ramp[j - 1];
    const SparkRampEntry& below = spark_ramp[j];
    const float t = (alpha - below.key) / (above.key - below.key);
    uint32_t bytes[4];
    for (int c = 0; c < 4; ++c) {
        const float mixed = above.channels[c] * t + below.channels[c] * (1.0f - t);
        bytes[c] = static_cast<uint32_t>(std::lrint(mixed)) & 0xffu;
    }
    return bytes[3] << 24 | bytes[0] << 16 | bytes[1] << 8 | bytes[2];
}

constexpr uint16_t spark_flare_indices[6] = {0, 1, 2, 0, 2, 3};
constexpr float spark_flare_uv[4][2] = {{0.0f, 0.0f}, {1.0f, 0.0f}, {1.0f, 1.0f}, {0.0f, 1.0f}};
const dvVector spark_flare_corners[4] = {
    dvVector(-0.5f, -0.5f, 0.0f), dvVector(0.5f, -0.5f, 0.0f), dvVector(0.5f, 0.5f, 0.0f), dvVector(-0.5f, 0.5f, 0.0f)};

// Read in this order, each only when present; saved in the key order of the save below.
template <class Section, class Params, class Access>
void spark_params_visit(Section* section, Params& params, Access access)
{
    access.flag(section, "Stretch", params.stretch);
    access.number(section, "Speed", params.speed);
    access.number(section, "Size", params.size);
    access.flag(section, "UseDirection", params.useDirection);
    access.flag(section, "AlwaysAlive", params.alwaysAlive);
    access.number(section, "Variation", params.variation);
    access.number(section, "Gravity", params.gravity);
    access.number(section, "BirthRate", params.birthRate);
    access.number(section, "DecaySpeed", params.decaySpeed);
    access.flag(section, "Colorify", params.colorify);
}

}  // namespace

void SparksParams::setDefaults()
{
    const dvVector kept = direction;
    *this = SparksParams();
    direction = kept;
}

dvSparks::dvSparks(
    int count, const dvVector& emitterOffset, const SparksParams* given, int blend, const char* texture_, int effectType)
    : dvParticleSystem(count, emitterOffset, blend, texture_, effectType)
{
    if (given != nullptr)
        params = *given;
    for (int k = 0; k < 4; ++k) {
        flareQuad[k].u = spark_flare_uv[k][0];
        flareQuad[k].v = spark_flare_uv[k][1];
    }
    dvSparks::init();
}

int dvSparks::init()
{
    const double count = static_cast<double>(particles.size());
    if (params.birthRate != 0.0f)
        emission.interval = 1.0 / params.birthRate;
    else
        emission.interval = emits() && count > 0.0 ? 256.0 / params.decaySpeed / count : 0.0;
    emission.restart(offset);
    flareTexture = -1;
    if (!params.flareTextureName.empty() && renderer != nullptr)
        flareTexture = renderer->loadTexture(params.flareTextureName.c_str(), 0, 0, 0, 0);
    flareTexture = std::max(flareTexture, -1);
    return dvParticleSystem::init();
}

void dvSparks::spawn(Particle& p, float lateness)
{
    p.flags &= ~PARTICLE_ALIVE;
    p.origin = emission.birthPoint(offset, lateness);
    p.alpha = random_float(55.0f) + 200.0f;
    p.colour = particle_alpha_bits(p.alpha) | 0x00ffffffu;
    p.velocity = random_direction(1.0f) * params.speed;
    p.size = params.size;
    if (params.useDirection)
        p.velocity = params.direction * params.speed + random_direction(1.0f) * params.variation;
}

bool dvSparks::update()
{
    const double now = platform::effect_clock_seconds();
    aliveCount = 0;
    if (!emits()) {
        killAll();
        return params.alwaysAlive;
    }
    const double dt = emission.begin(now, offset, particles, [this](Particle& p) { spawn(p, 0.0f); });
    const double lifespan = 256.0 / params.decaySpeed;
    const double cutoff = now - lifespan;
    for (Particle& p : particles) {
        if (now < p.birthTime)
            continue;
        if (p.birthTime <= cutoff) {
            if (!params.alwaysAlive) {
                p.flags &= ~PARTICLE_ALIVE;
                continue;
            }
            const float lateness = random_float(static_cast<float>(dt));
            p.birthTime = emission.lastTime + lateness;
            spawn(p, lateness);
        } else if (!p.alive()) {
            spawn(p, 0.0f);
        }
        const auto age = static_cast<float>(now - p.birthTime);
        p.position = p.origin + p.velocity * age;
        p.velocity.y += params.gravity * static_cast<float>(dt);
        p.alpha = 255.0f - age * params.decaySpeed;
        if (p.alpha <= 0.0f || p.size <= 0.0f) {
            p.flags &= ~PARTICLE_ALIVE;
        } else {
            p.flags |= PARTICLE_ALIVE;
            ++aliveCount;
        }
    }
    emission.finish(now, offset);
    return params.alwaysAlive || aliveCount > 0;
}

void dvSparks::buildGeometry()
{
    if (renderer == nullptr)
        return;
    dvMatrix view;
    renderer->getViewMatrix(view);
    // The followed frame first, then the view: the squares are turned in the sparks' own frame.
    const dvVector eye = placeSprites(view * transform);
    if (params.colorify) {
        for (size_t i = 0; i < sprites.size(); ++i) {
            if (particles[i].alive())
                sprites[i].colour = spark_ramp_colour(particles[i].alpha);
        }
    }
    if (flareTexture != -1)
        placeFlare(eye);
}

void dvSparks::placeFlare(const dvVector& eye)
{
    dvVector axis = params.direction;
    axis.normalize();
    dvVector towardsCamera = eye;
    towardsCamera.normalize();
    const float facing = axis.dot(towardsCamera);
    if (params.fadeFlare) {
        flareAlpha = 255.0f * std::max(facing, 0.0f);
    } else {
        const float frame = renderer->isDirect3D() ? static_cast<GfxD3D*>(renderer)->frameTime : 0.0f;
        flareAlpha += (facing > 0.0f ? 1000.0f : -1000.0f) * frame;
        flareAlpha = std::clamp(flareAlpha, 0.0f, 255.0f);
    }
    const float edge = params.flareSize * params.size;
    const uint32_t colour = particle_alpha_bits(flareAlpha) | 0x00ffffffu;
    for (int k = 0; k < 4; ++k) {
        const dvVector at = offset + spark_flare_corners[k] * edge;
        flareQuad[k].x = at.x;
        flareQuad[k].y = at.y;
        flareQuad[k].z = at.z;
        flareQuad[k].colour = colour;
    }
}

void dvSparks::drawDirect()
{
    if (!beginDirectDraw(transform))
        return;
    drawDirectSprites();
    if (flareTexture != -1)
        drawFlare();
    endDirectDraw();
}

// Drawn over everything, with the sparks' blend and the vertex alpha alone.
void dvSparks::drawFlare()
{
    gpu::Device* const device = particle_device();
    renderer->setSamplerState(0, gpu::samp_addressu, gpu::taddress_clamp);
    renderer->setSamplerState(0, gpu::samp_addressv, gpu::taddress_clamp);
    renderer->setState(RS_ZFUNC, gpu::cmp_always);
    renderer->applyRenderStates();
    renderer->setTexture(flareTexture, 0);
    renderer->setTextureStageState(0, gpu::tss_alphaop, gpu::top_selectarg2);
    device->set_vertex_shader(nullptr);
    device->set_fvf(gpu::fvf_xyz | gpu::fvf_diffuse | gpu::fvf_tex1);
    device->draw_indexed_primitive_up(
        gpu::pt_trianglelist, 0, 4, 2, spark_flare_indices, gpu::fmt_index16, flareQuad, sizeof(ParticleQuadVertex));
    renderer->setSamplerState(0, gpu::samp_addressu, gpu::taddress_wrap);
    renderer->setSamplerState(0, gpu::samp_addressv, gpu::taddress_wrap);
}

int dvSparks::loadParams(const char* model, const char* mod)
{
    params.setDefaults();
    if (::dvSFXBase::findMod(model, particle_type_name(type), mod) == nullptr)
        return -1;
    if (flareTexture != -1 && renderer != nullptr)
        renderer->releaseTexture(flareTexture);
    flareTexture = -1;
    clear();
    dvParticleSystem::loadParams(model, mod);
    const sfxMod* const section = ::dvSFXBase::findMod(model, particle_type_name(type), mod);
    spark_params_visit(section, params, SfxParamReader());
    ::dvSFXBase::getBool(section, "FadeFlare", params.fadeFlare);
    ::dvSFXBase::getFloat(section, "FlareSize", params.flareSize);
    const char* const flare = ::dvSFXBase::findParam(section, "FlareTexture");
    params.flareTextureName = flare != nullptr ? flare : "";
    init();
    return 0;
}

int dvSparks::saveParams(const char* model, const char* mod)
{
    dvParticleSystem::saveParams(model, mod);
    sfxMod* const section = ::dvSFXBase::findMod(model, particle_type_name(type), mod);
    spark_params_visit(section, params, SfxParamWriter());
    ::dvSFXBase::setParam(section, "FlareTexture", params.flareTextureName.c_str());
    ::dvSFXBase::setBool(section, "FadeFlare", params.fadeFlare);
    ::dvSFXBase::setFloat(section, "FlareSize", params.flareSize);
    return 0;
}
