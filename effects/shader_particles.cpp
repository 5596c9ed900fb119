/*
 * Configures ready-made particle effects. Each constructor sizes the pool of its dvFastParticles
 * base and fills the base's fields through apply_settings; setTechnique then picks the shader
 * technique and any extra uniforms when a program is handed in. Nothing is simulated or drawn
 * here. Because apply_settings overwrites timing, blending, texture and scale together, a
 * constructor that wants its own scale must assign it afterwards.
 */
#include "effects/shader_particles.h"

#include <cstring>

#include "effects/effect_params.h"
#include "effects/shield_effects.h"
#include "model/dv_model.h"
#include "platform/gpu/effect.h"
#include "render/gfx.h"
#include "render/shader_program.h"
#include "render/texture_entry.h"

namespace gpu = platform::gpu;

namespace {

// Gives -1 without a renderer, so an effect can still be constructed then.
int load_particle_texture(const char* name)
{
    return renderer != nullptr ? renderer->loadTexture(name, 0, TEX_NO_MIPMAPS, 0, 0) : -1;
}

// The constructors fill this by position, so a change of field order must be made in each brace
// list too.
struct ParticleSettings {
    float lifetime;
    int blendMode;
    float regenTimer;  // -1: for ever
    const char* texture;
    float scale;
};

void apply_settings(dvFastParticles& effect, const ParticleSettings& settings)
{
    effect.lifetime = settings.lifetime;
    effect.blendMode = settings.blendMode;
    effect.regenTimer = settings.regenTimer;
    effect.texture = load_particle_texture(settings.texture);
    effect.scale = dvVector(settings.scale, settings.scale, settings.scale);
}

}  // namespace

// The match is exact and case-sensitive: "LOW" with rain gives 1500, while "low", null or any
// other text falls through to 6000 for rain and 4000 for snow. That fallback pairs ULTRA's rain
// with HIGH's snow.
int weather_particle_count(const char* quality, bool rain)
{
    struct Counts {
        const char* name;
        int rain;
        int snow;
    };
    static constexpr Counts counts[] = {{"ULTRA", 6000, 8000}, {"HIGH", 4500, 4000}, {"MEDIUM", 3000, 2000}, {"LOW", 1500, 1000}};
    for (const Counts& c : counts) {
        if (quality != nullptr && std::strcmp(quality, c.name) == 0)
            return rain ? c.rain : c.snow;
    }
    return rain ? 6000 : 4000;
}

dvFastWeatherFX::dvFastWeatherFX(int count) : dvFastParticles(count)
{
    apply_settings(*this, {50.0f, 0, -1.0f, "particle_snow.tga", 1.0f});
}

void dvFastWeatherFX::setTechnique(ShaderProgram& program)
{
    program.setTechnique("Weather");
    // Read at each call, so it is enough that the rain subclass sets rain_ after this class's
    // constructor has run.
    program.effect()->set_bool("israin", rain_);
}

dvFastWeatherFXRain::dvFastWeatherFXRain(int count) : dvFastWeatherFX(count)
{
    rain_ = true;
    useCapturedTransform = true;
}

dvFastSmokeGrenade::dvFastSmokeGrenade() : dvFastParticles(500)
{
    apply_settings(*this, {20.0f, 0, 50.0f, "particle_1.png", 1.0f});
    placed = true;
}

void dvFastSmokeGrenade::setTechnique(ShaderProgram& program)
{
    program.setTechnique("SmokeGrenade");
}

dvFastBlackHoleSpew1::dvFastBlackHoleSpew1() : dvFastParticles(1000)
{
    apply_settings(*this, {4.0f, 2, -1.0f, "particle_glow3.tga", 100.0f});
}

void dvFastBlackHoleSpew1::setTechnique(ShaderProgram& program)
{
    program.setTechnique("Blackhole");
}

dvFastBlackHoleSpew2::dvFastBlackHoleSpew2() : dvFastParticles(500)
{
    apply_settings(*this, {3.0f, 2, -1.0f, "particle_glow4.tga", 1.0f});
    useCapturedTransform = true;
}

void dvFastBlackHoleSpew2::setTechnique(ShaderProgram& program)
{
    program.setTechnique("Blackhole");
}

dvFastTransporterFX::dvFastTransporterFX(dvModel* node) : dvFastParticles(250)
{
    apply_settings(*this, {2.0f, 0, 3.5f, "particle_glow3.tga", 1.0f});
    model = node;
    useCapturedTransform = true;
    // Must follow apply_settings, which has just set a uniform 1; a null node gives 1 on each axis
    // again.
    scale = model_extent_scale(node);
}

// "offset": the squared horizontal half-diagonal of the mesh box, its floor and its middle height.
void dvFastTransporterFX::setTechnique(ShaderProgram& program)
{
    program.setTechnique("Transporter");
    dvVector minimum;
    dvVector maximum;
    if (model != nullptr)
        model->getMeshBounds(minimum, maximum);
    const float halfX = (maximum.x - minimum.x) / 2.0f;
    const float halfZ = (maximum.z - minimum.z) / 2.0f;
    // A box from (-1, 0, -2) to (1, 3, 2) has half sides 1 and 2 and passes (5, 0, 1.5, 0). The
    // first value is a squared distance, so it compares only with squares.
    effect_set_float4(*program.effect(), "offset", halfX * halfX + halfZ * halfZ, minimum.y,
        (minimum.y + maximum.y) / 2.0f, 0.0f);
}

dvFastJumpGateFX::dvFastJumpGateFX(dvModel* node) : dvFastParticles(100)
{
    apply_settings(*this, {1.5f, 0, -1.0f, "particle_glow3.tga", 1.0f});
    model = node;
    useCapturedTransform = true;
    eternal = true;
    scale = model_extent_scale(node);
}

void dvFastJumpGateFX::setTechnique(ShaderProgram& program)
{
    program.setTechnique("JumpGate");
}
