/*
 * Keeps a fixed pool of drops falling about a moving eye and draws them as screen-facing squares.
 * The eye is recovered from the followed view matrix at each running update; drops too old or too
 * far from it are placed anew on the sphere, so the weather travels with the viewer. Geometry is
 * built in the drops' own space, and the direct draw therefore installs the followed matrix as the
 * view for its duration.
 */
#include "effects/weather_particles.h"

#include <cmath>

#include "core/random_float.h"
#include "platform/sys/effect_clock.h"
#include "render/gfx.h"

namespace {

// A sprite's edge is a quarter of the drop's size.
constexpr float weather_sprite_scale = 0.25f;

const dvVector weather_corners[4] = {
    dvVector(-0.5f, -0.5f, 0.0f), dvVector(0.5f, -0.5f, 0.0f), dvVector(0.5f, 0.5f, 0.0f), dvVector(-0.5f, 0.5f, 0.0f)};

}  // namespace

dvWeatherFX::dvWeatherFX(int count, const dvVector& emitterOffset, const WeatherParams* given, int blend,
                         const char* texture_, int effectType)
    : dvParticleSystem(count, emitterOffset, blend, texture_, effectType),
      totalCount(count > 0 ? static_cast<uint32_t>(count) : 0)
{
    if (given != nullptr)
        params = *given;
    dvWeatherFX::init();
}

int dvWeatherFX::init()
{
    // Births are spread over one fall: height 100 at a vertical speed of -2 takes 50 seconds, so
    // 500 drops come 0.1 seconds apart. emits() rules out both zero divisors.
    emitInterval = emits() ? fallTime() / static_cast<float>(totalCount) : 0.0f;
    lastTime = -1.0;
    return dvParticleSystem::init();
}

void dvWeatherFX::respawnParticle(Particle& p)
{
    // Sets neither birth time nor origin; a caller starting a new fall must supply both.
    p.flags |= PARTICLE_ALIVE;
    p.alpha = random_float(params.alphaMax - params.alphaMin) + params.alphaMin;
    p.colour = 0x00FFFFFFu | particle_alpha_bits(p.alpha);
    p.size = random_float(params.sizeMax - params.sizeMin) + params.sizeMin;
    p.velocity = params.fallVelocity + random_direction(params.distortion);
}

dvVector dvWeatherFX::eye() const
{
    // The inverse view matrix takes the view-space origin back to the drops' space, and its
    // translation is that point.
    dvMatrix inverse;
    inverse.inverse(transform);
    return inverse.getTranslation();
}

bool dvWeatherFX::update()
{
    if (paused || !emits())
        return true;
    const double now = platform::effect_clock_seconds();
    aliveCount = 0;
    const dvVector centre = eye();
    if (lastTime < 0.0) {
        for (size_t i = 0; i < particles.size(); ++i) {
            Particle& p = particles[i];
            respawnParticle(p);
            p.birthTime = now + static_cast<double>(i) * emitInterval;
            // respawnParticle has just lit the drop, but it must stay hidden until its birth time
            // comes.
            p.flags &= ~PARTICLE_ALIVE;
            p.origin = centre + random_direction(random_float(params.radius));
        }
    }
    lastTime = now;
    const double cutoff = now - fallTime() - params.extraLife;
    const float radius_squared = params.radius * params.radius;
    for (Particle& p : particles) {
        if (p.birthTime > now)
            continue;
        // The position is still the one from the previous update, measured against the current
        // eye, so drops left behind by a moving eye are caught here. Squared lengths spare a
        // square root.
        if (p.birthTime <= cutoff || (p.position - centre).lengthSquared() > radius_squared) {
            respawnParticle(p);
            p.birthTime = now;
            p.origin = centre + random_direction(params.radius);
        } else if (!p.alive()) {
            respawnParticle(p);
        }
        p.position = p.origin + p.velocity * static_cast<float>(now - p.birthTime);
        p.flags |= PARTICLE_ALIVE;
        ++aliveCount;
    }
    return true;
}

// Squares facing the screen, streaked along the fall as it shows on the screen when the streak
// factor is not 1.
void dvWeatherFX::buildGeometry()
{
    if (paused)
        return;
    dvVector corners[4];
    for (int k = 0; k < 4; ++k)
        corners[k] = weather_corners[k];
    if (params.streakFactor != 1.0f) {
        // Subtracting the transformed origin removes the matrix's translation and leaves the fall
        // as a screen direction. Its angle is taken from the y axis, so the square's long side
        // turns onto the fall; factor 2 makes it half as wide and twice as tall.
        const dvVector fall = transform.transform(params.fallVelocity) - transform.transform(dvVector());
        const float angle = std::atan2(fall.x, fall.y);
        const float c = std::cos(-angle);
        const float s = std::sin(-angle);
        for (dvVector& corner : corners) {
            const float x = corner.x / params.streakFactor;
            const float y = corner.y * params.streakFactor;
            corner = dvVector(x * c - y * s, x * s + y * c, 0.0f);
        }
    }
    dvMatrix inverse;
    inverse.inverse(transform);
    const dvVector origin = inverse.transform(dvVector());
    // Corners become offsets in the drops' space, again without translation, so one set serves
    // every drop.
    for (dvVector& corner : corners)
        corner = inverse.transform(corner) - origin;
    for (size_t i = 0; i < sprites.size(); ++i) {
        const Particle& p = particles[i];
        ParticleSprite& sprite = sprites[i];
        if (!p.alive()) {
            // Sprites match particles by index, so a hidden drop keeps its slot with colour 0.
            sprite.colour = 0;
            continue;
        }
        const float scale = p.size * weather_sprite_scale;
        for (int k = 0; k < 4; ++k)
            sprite.corners[k] = p.position + corners[k] * scale;
        sprite.colour = p.colour;
    }
}

// The drops live in the space the followed view matrix maps to the view: drawn with it as the
// view and the identity as the world.
void dvWeatherFX::drawDirect()
{
    // beginDirectDraw is tried last, so no earlier exit leaves a begun draw without its end.
    if (paused || renderer == nullptr || !beginDirectDraw(dvMatrix()))
        return;
    renderer->pushView();
    renderer->setViewMatrix(transform);
    drawDirectSprites();
    endDirectDraw();
    renderer->popView();
}
