/*
 * Shows hits on models in two ways. A shield object stays with its model: flash starts a timer,
 * update runs it, and render draws an ellipsoid around the model's box while it runs, adding a
 * distortion pass when the hit was strong. The impact effects are made per hit instead: their
 * constructors fill the particle base's fields and register the effect with the model, and
 * setTechnique later passes the hit point to the shader. The sphere buffers, programs and
 * distortion target are shared through effects_manager.
 */
#include "effects/shield_effects.h"

#include <algorithm>

#include "core/random.h"
#include "core/random_float.h"
#include "effects/effect_params.h"
#include "effects/effects_manager.h"
#include "model/dv_model.h"
#include "platform/gpu/device_types.h"
#include "render/gfx.h"
#include "render/shader_program.h"
#include "render/texture_entry.h"

namespace gpu = platform::gpu;

namespace {

// Hit strength from which, inclusive, the shield is drawn blue and also distorts; below it the
// shield is red.
constexpr float strong_shield = 0.25f;
const dvVector reference_extent(8.6314f, 7.083f, 11.38256f);

dvVector model_box_size(const dvModel& model)
{
    dvVector minimum;
    dvVector maximum;
    model.getBounds(minimum, maximum);
    return maximum - minimum;
}

int load_effect_texture(const char* name, int format, uint32_t flags)
{
    return renderer != nullptr ? renderer->loadTexture(name, format, flags, 0, 0) : -1;
}

}  // namespace

// Each axis is scaled on its own: a box of 17.2628 x 7.083 x 5.69128 gives (2, 1, 0.5), so effects
// stretch with the model's proportions.
dvVector model_extent_scale(const dvModel* model)
{
    if (model == nullptr)
        return dvVector(1.0f, 1.0f, 1.0f);
    const dvVector size = model_box_size(*model);
    return dvVector(size.x / reference_extent.x, size.y / reference_extent.y, size.z / reference_extent.z);
}

// The box is read once here, so a later change of the model's bounds does not reach the shield. A
// null model leaves the half extent at 1 and the centre at the origin. Both textures are held
// until the destructor releases them.
dvFastShield::dvFastShield(dvModel* shielded)
{
    model = shielded;
    if (shielded != nullptr) {
        dvVector minimum;
        dvVector maximum;
        shielded->getBounds(minimum, maximum);
        halfExtent = (maximum - minimum) * 0.5f;
        centre = (maximum + minimum) * 0.5f;
    }
    redTexture = load_effect_texture("redshield.dds", 0, 0);
    blueTexture = load_effect_texture("blueshield.dds", 0, 0);
}

dvFastShield::~dvFastShield()
{
    for (const int texture : {redTexture, blueTexture}) {
        if (renderer != nullptr && texture >= 0)
            renderer->releaseTexture(texture);
    }
}

void dvFastShield::flash(const dvVector& point, const dvVector& /*direction*/, float flashStrength)
{
    hitPoint = point;
    // Only the direction of the hit is kept. A zero vector has no direction and normalizing it
    // would divide by zero, so it stays as it is.
    if (hitPoint.lengthSquared() > 0.0f)
        hitPoint.normalize();
    strength = flashStrength;
    // A new hit during a flash restarts the full time and replaces the old strength, even by a
    // weaker one.
    flashTime = 0.0f;
}

void dvFastShield::update(float dt)
{
    if (flashTime < 0.0f)
        return;
    flashTime += dt;
    if (flashTime >= flash_seconds)
        flashTime = -1.0f;
}

void dvFastShield::render()
{
    if (renderer->currentView != 0 || paused || !captureFresh)
        return;
    // Uses up the captured transform, also when the shield is idle, so one capture is drawn at
    // most once. Calls for another view or while paused have returned above and leave it unused.
    captureFresh = false;
    ShaderProgram* const program = effects_manager.shieldProgram;
    // flash sets the time to exactly 0, so a new hit becomes visible only after the next update
    // has advanced it.
    if (flashTime <= 0.0f || program_effect(program) == nullptr || effects_manager.sphereVertexBuffer < 0)
        return;
    gpu::Effect& effect = *program->effect();
    push_effect_states(gpu::blend_src_alpha, gpu::blend_one);
    dvMatrix projection;
    renderer->getProjectionMatrix(projection);
    effect_set_matrix(effect, "view_proj_matrix", projection * transform);
    // One random number drives both the brightness and the alpha reference, so they flicker
    // together: 0.5 gives a lighting level of 4 and a reference of 127.
    const float r = static_cast<float>(game_rand()) / 32767.0f;
    effect.set_float("lightingLevel", 8.0f * r);
    effect_set_float4(effect, "scale", 1.3f * halfExtent.x, 1.3f * halfExtent.y, 1.3f * halfExtent.z, 1.3f);
    effect_set_point(effect, "center", centre, 1.0f);
    effect_set_point(effect, "hit", hitPoint, 1.0f);
    bind_effect_texture(effects_manager.decayTexture, 0);
    const bool strong = strength >= strong_shield;
    effect_set_float4(effect, "shieldTint", strong ? 0.0f : 1.0f, 0.0f, strong ? 1.0f : 0.0f, 0.3f);
    bind_effect_texture(strong ? blueTexture : redTexture, 1);
    renderer->setSamplerState(1, gpu::samp_addressu, gpu::taddress_clamp);
    renderer->setSamplerState(1, gpu::samp_addressv, gpu::taddress_clamp);
    {
        // The enclosing braces end this object's life before the distortion pass begins.
        const DeviceAlphaTest alphaTest(true, static_cast<uint32_t>(std::min(255.0f * r, 255.0f)));
        program->setTechnique("Lightning");
        program->apply(0);
        // A triangle strip of n indices holds n - 2 triangles, hence the count.
        renderer->drawIndexed(effects_manager.sphereVertexBuffer, 0, effects_manager.sphereVertexCount,
            effects_manager.sphereIndexBuffer, 0, effects_manager.sphereIndexCount - 2, gpu::pt_trianglestrip, 0);
        program->end();
    }
    if (strong)
        drawDistortion(*program);
    pop_effect_states();
}

// The strong shield's outline goes into the distortion target, which the post pass reads.
void dvFastShield::drawDistortion(ShaderProgram& program) const
{
    if (effects_manager.auxTarget < 0)
        return;
    program.setTechnique("BlurFactor");
    // Fades with the flash: 1.5 s after the hit this is 1, at 2.5 s it is 0.5, and it nears 0 at
    // the end. During the first 1.5 s it lies above 1.
    program.effect()->set_float("percent", (flash_seconds - flashTime) / 2.0f);
    renderer->setState(RS_SRCBLEND, gpu::blend_one);
    renderer->setState(RS_DESTBLEND, gpu::blend_one);
    renderer->setRenderTargetTexture(effects_manager.auxTarget, true);
    program.apply(0);
    renderer->drawIndexed(effects_manager.sphereVertexBuffer, 0, effects_manager.sphereVertexCount,
        effects_manager.sphereIndexBuffer, 0, effects_manager.sphereIndexCount - 2, gpu::pt_trianglestrip, 0);
    program.end();
    ++effects_manager.distortionRequests;
    renderer->restoreRenderTarget();
}

dvFastImpact::dvFastImpact(dvModel* hit, const dvVector& position, const dvVector& normal, bool lightning)
    : dvFastParticles(25), point(position), direction(normal)
{
    direction.normalize();
    model = hit;
    useCapturedTransform = true;
    lifetime = 0.3f;
    blendMode = 0;
    regenerate = false;
    texture = lightning ? load_effect_texture("lightning.dds", 0, TEX_NO_MIPMAPS)
                        : load_effect_texture("explosion.dds", 0, TEX_VOLUME | TEX_NO_MIPMAPS);
    // One hundredth of the box diagonal, but at least 0.01: a 3 x 4 x 12 box has diagonal 13 and
    // gives 0.13, while diagonals under 1 get the minimum.
    const float s = hit != nullptr ? std::max(0.01f * model_box_size(*hit).length(), 0.01f) : 0.01f;
    scale = dvVector(s, s, s);
    // Comes last, so the model receives an effect whose fields are all set. Without a model the
    // effect is registered nowhere here.
    if (hit != nullptr)
        hit->addEffect(this);
}

void dvFastImpact::setTechnique(ShaderProgram& program)
{
    program.setTechnique("Impact");
    gpu::Effect& effect = *program.effect();
    effect_set_point(effect, "offset", point, 1.0f);
    effect_set_point(effect, "normal", direction, 1.0f);
    effect.set_float("size", 0.25f);
}

dvFastArmorImpactFX::dvFastArmorImpactFX(dvModel* hit, const dvVector& position) : dvFastParticles(25), point(position)
{
    model = hit;
    useCapturedTransform = true;
    lifetime = 0.5f;
    blendMode = 0;
    regenerate = false;
    // One of two spark textures is drawn at random for each hit, so repeated hits do not all look
    // alike.
    texture = load_effect_texture(random_float(1.0f) > 0.5f ? "sparks01.dds" : "sparks02.dds", gpu::fmt_dxt2, TEX_VOLUME);
    scale = model_extent_scale(hit);
    if (hit != nullptr)
        hit->addEffect(this);
}

void dvFastArmorImpactFX::setTechnique(ShaderProgram& program)
{
    program.setTechnique("ArmorImpact");
    effect_set_point(*program.effect(), "offset", point, 1.0f);
}
