/*
 * Plays an explosion fitted to a model's bounding box. The constructor finds a definition by name,
 * times its bursts and launches the trails; captureTransform then records where the model is
 * drawn, update moves the trails about that centre, and render draws trails, cloud and bursts by
 * the explosion's own clock. The captureFresh flag links these calls: render clears it, and until
 * the next capture the clock runs on but nothing moves or draws.
 */
#include "effects/explosions.h"

#include <strings.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <new>

#include "core/random.h"
#include "effects/contrails.h"
#include "effects/effect_params.h"
#include "effects/effects_manager.h"
#include "model/dv_model.h"
#include "platform/gpu/device_types.h"
#include "render/gfx.h"
#include "render/shader_program.h"
#include "render/texture_entry.h"

namespace gpu = platform::gpu;

namespace {

constexpr float explosion_tail_seconds = 5.0f;
constexpr float shockwave_lead_seconds = 0.4f;
constexpr int smoke_cloud_quads = 20;

float unit_random()
{
    return static_cast<float>(game_rand()) / 32767.0f;
}

// Ignores case, and the first of several equal names wins. The pointer leads into explosion_defs,
// so it must not be kept across a reload.
const ExplosionDef* find_explosion_def(const char* name)
{
    for (const ExplosionDef& def : explosion_defs) {
        if (name != nullptr && strcasecmp(def.name.c_str(), name) == 0)
            return &def;
    }
    return nullptr;
}

int load_explosion_texture(const char* name, uint32_t flags)
{
    // Without a renderer the index is -1, which the destructor knows not to release.
    return renderer != nullptr ? renderer->loadTexture(name, gpu::fmt_dxt2, flags, 0, 0) : -1;
}

void draw_explosion_quads(int quads)
{
    // Each quad takes four vertices and two triangles from the shared buffers.
    renderer->drawIndexed(effects_manager.particleVertexBuffer, 0, 4 * quads, effects_manager.particleIndexBuffer, 0,
        2 * quads, gpu::pt_trianglelist, 0);
}

}  // namespace

dvFastComplexExplosion::dvFastComplexExplosion(bool isPlanetary, dvModel* exploding, const char* name)
    : file_name(name != nullptr ? name : ""), planetary(isPlanetary)
{
    model = exploding;
    dvVector boxMin(-1.0f, -1.0f, -1.0f);
    dvVector boxMax(1.0f, 1.0f, 1.0f);
    if (exploding != nullptr)
        exploding->getBounds(boxMin, boxMax);
    const dvVector extent = boxMax - boxMin;
    // Lies between 0.8 and 500.8. Without a model the box is 2 units wide each way, its diagonal
    // about 3.46, and the size about 0.83. makeTrails reads it, so it has to be set before that
    // call.
    size = std::min(0.01f * extent.length(), 500.0f) + 0.8f;
    // An empty definition is skipped like an unknown name, which also keeps buildBursts from
    // dividing by a zero component count.
    if (const ExplosionDef* const def = find_explosion_def(name); def != nullptr && !def->components.empty())
        buildBursts(*def, boxMin, extent);
    gravity = planetary ? 20.0f * size : 0.0f;
    makeTrails();
    smokeTexture = load_explosion_texture("smoke_black.dds", TEX_VOLUME);
}

void dvFastComplexExplosion::buildBursts(const ExplosionDef& def, const dvVector& boxMin, const dvVector& extent)
{
    // A copy, because texture indices and burst times are filled in for this explosion alone.
    components = def.components;
    int flares = 0;
    for (const ExplosionComponent& component : components) {
        if (component.kind == ExplosionComponent::kind_flare)
            flares += component.count;
    }
    // Three seconds for each flare, shared among the components: six flares in three components
    // give 6 seconds. Shockwaves add to the divisor but not to the flares.
    spreadTime = 3.0f * static_cast<float>(flares) / static_cast<float>(components.size());
    float end = 0.0f;
    for (ExplosionComponent& component : components) {
        const bool flare = component.kind == ExplosionComponent::kind_flare;
        component.textureIndex = load_explosion_texture(component.texture.c_str(), flare ? TEX_VOLUME : 0);
        // Start and spacing are drawn once for each component, so its flares follow at an even
        // beat of 0.15 to 0.35 seconds.
        const float base = spreadTime * 0.15f * unit_random();
        const float step = 0.2f * unit_random() + 0.15f;
        component.bursts.clear();
        for (int k = 0; k < component.count; ++k) {
            ExplosionBurst burst;
            // The -1 marks a shockwave that is still to be placed. As no burst lasts longer than a
            // second, the mark cannot push the end time above zero.
            burst.start = flare ? base + static_cast<float>(k) * step : -1.0f;
            burst.duration = 0.3f * unit_random() + 0.7f;
            if (flare) {
                const float rx = unit_random();
                const float ry = unit_random();
                const float rz = unit_random();
                // A random point of the model's box. It is later added to the centre as it is,
                // without the model's rotation.
                burst.offset = dvVector(boxMin.x + rx * extent.x, boxMin.y + ry * extent.y, boxMin.z + rz * extent.z);
            }
            end = std::max(end, burst.start + burst.duration);
            component.bursts.push_back(burst);
        }
    }
    // Shockwaves need a second pass, since the end is known only when all flares are timed. If the
    // last flare ends at 4.0, they start at 3.6. Flares never start below zero, so the comparison
    // with -1 finds just the shockwaves.
    for (ExplosionComponent& component : components) {
        for (ExplosionBurst& burst : component.bursts) {
            if (burst.start == -1.0f)
                burst.start = end - shockwave_lead_seconds;
        }
    }
}

void dvFastComplexExplosion::makeTrails()
{
    for (int i = 0; i < trail_count; ++i) {
        // A failed allocation leaves a null entry, so the loops over the trails test for it.
        trails[i] = new (std::nothrow) dvFastSmokeContrail(planetary ? 4 : 2, nullptr, nullptr, nullptr, nullptr,
            planetary, false);
        if (trails[i] != nullptr)
            trails[i]->contrailSize = size;
        const float rx = unit_random();
        const float ry = unit_random();
        const float rz = unit_random();
        dvVector d(rx - 0.5f, ry - 0.5f, rz - 0.5f);
        if (planetary) {
            // On a planet the trails must fly upwards: z goes from -0.5..0.5 to 0.45..0.95, and
            // the doubling makes that 0.9..1.9.
            d.z = (d.z + 1.4f) * 0.5f;
            d *= 2.0f;
        }
        d *= 10.0f;
        d *= 0.5f * unit_random() + 0.7f;
        // Stored before the halving below, which is meant for the velocity only. A trail thus
        // covers its starting offset again in 0.1 seconds in space and, before gravity acts, in
        // 0.2 on a planet.
        trailOffsets[i] = d * size;
        if (planetary)
            d *= 0.5f;
        trailVelocities[i] = d * size * 10.0f;
    }
}

dvFastComplexExplosion::~dvFastComplexExplosion()
{
    // The trails are owned here and are deleted before the renderer is tested, so they go even
    // when there is none.
    for (dvFastSmokeContrail*& trail : trails) {
        delete trail;
        trail = nullptr;
    }
    if (renderer == nullptr)
        return;
    for (const ExplosionComponent& component : components) {
        if (component.textureIndex >= 0)
            renderer->releaseTexture(component.textureIndex);
    }
    if (smokeTexture >= 0)
        renderer->releaseTexture(smokeTexture);
}

void dvFastComplexExplosion::captureTransform()
{
    renderer->getWorldMatrix(transform);
    // Only the first capture after a render moves the centre; further ones before the next render
    // change just the matrix and the view.
    if (!captureFresh)
        centre = transform.getTranslation();
    captureFresh = true;
    capturedView = renderer->currentView;
}

void dvFastComplexExplosion::update(float dt)
{
    // Time passes even when the model was not drawn, so an explosion out of sight still ages.
    time += dt;
    if (!captureFresh)
        return;
    for (int i = 0; i < trail_count; ++i) {
        if (trails[i] == nullptr)
            continue;
        trailVelocities[i].z -= gravity * dt;
        trailOffsets[i] += trailVelocities[i] * dt;
        // The trail gets its place from here instead of from a capture of its own, so its flag and
        // position are set before its update.
        trails[i]->captureFresh = true;
        trails[i]->transform.setTranslation(centre + trailOffsets[i]);
        trails[i]->update(dt);
    }
}

void dvFastComplexExplosion::render()
{
    if (renderer->currentView != 0 || !captureFresh || finished || paused)
        return;
    captureFresh = false;
    // Rises to 1 in 0.2 seconds, stays there until 2 seconds, then falls to 0 at 4; at 3 seconds
    // it is 0.5.
    const float fade = time < 0.2f ? 5.0f * time : std::clamp(2.0f - 0.5f * time, 0.0f, 1.0f);
    for (dvFastSmokeContrail* const trail : trails) {
        if (trail == nullptr)
            continue;
        trail->alpha = fade;
        trail->useCapturedTransform = true;
        if (fade > 0.0f)
            trail->render();
    }
    ShaderProgram* const program = effects_manager.particleProgram;
    if (program_effect(program) != nullptr && effects_manager.particleVertexBuffer >= 0) {
        gpu::Effect& effect = *program->effect();
        push_effect_states(gpu::blend_one, gpu::blend_one);
        const DeviceAlphaTest alphaTest(false);
        dvMatrix view;
        dvMatrix projection;
        renderer->getViewMatrix(view);
        renderer->getProjectionMatrix(projection);
        effect_set_matrix(effect, "proj_matrix", projection);
        effect_set_matrix(effect, "view_matrix", view);
        // The view alone is enough, because the positions handed over in MotionPos are already in
        // the world.
        effect_set_matrix(effect, "world_view_matrix", view);
        effect.set_int("seed", 0);
        if (planetary)
            drawSmokeCloud(*program);
        drawBursts(*program, ExplosionComponent::kind_shockwave);
        drawBursts(*program, ExplosionComponent::kind_flare);
        pop_effect_states();
        // Other effects share this program and dvFastParticles does not set alpha itself, so the
        // last burst's value must not stay behind.
        effect.set_float("alpha", 1.0f);
    }
    // Reached only when the explosion is drawn, so one that gets no more captures is not marked
    // finished here.
    if (time > spreadTime + explosion_tail_seconds)
        finished = true;
}

void dvFastComplexExplosion::drawSmokeCloud(ShaderProgram& program) const
{
    // Full until 2.5 seconds, then fading to nothing at 7.5.
    const float strength = std::min(1.5f - 0.2f * time, 1.0f);
    if (strength < 0.0f)
        return;
    gpu::Effect& effect = *program.effect();
    effect_set_point(effect, "MotionPos[0]", centre, 1.0f);
    program.setTechnique("SmokeExplosion");
    renderer->setState(RS_SRCBLEND, gpu::blend_src_alpha);
    renderer->setState(RS_DESTBLEND, gpu::blend_inv_src_alpha);
    effect.set_float("size", size);
    effect.set_float("alpha", strength);
    effect.set_float("time", time);
    bind_effect_texture(smokeTexture, 0);
    program.apply(0);
    draw_explosion_quads(smoke_cloud_quads);
    program.end();
}

void dvFastComplexExplosion::drawBursts(ShaderProgram& program, int kind) const
{
    gpu::Effect& effect = *program.effect();
    for (const ExplosionComponent& component : components) {
        if (component.kind != kind)
            continue;
        bind_effect_texture(component.textureIndex, 0);
        for (const ExplosionBurst& burst : component.bursts) {
            const float age = time - burst.start;
            // The burst's progress from 0 to 1. Durations are at least 0.7, so the division is
            // never by zero.
            const float p = age / burst.duration;
            if (age < 0.0f || p > 1.0f)
                continue;
            renderer->setState(RS_SRCBLEND, gpu::blend_src_alpha);
            renderer->setState(RS_DESTBLEND, gpu::blend_one);
            if (kind == ExplosionComponent::kind_shockwave) {
                program.setTechnique("Shockwave");
                effect.set_float("contrailSize", size * 15.0f * p);
                // Stays at 1 until p is about 0.59, then falls to 0.06 at the end, while the ring
                // grows evenly to 15 times the size.
                effect.set_float("alpha", std::clamp(1.5f - (1.2f * p) * (1.2f * p), 0.0f, 1.0f));
            } else {
                program.setTechnique("AnimFlare");
                effect.set_float("contrailSize", 3.0f * size);
                effect.set_float("alpha", 1.0f);
                // This technique gets the progress, not seconds, so each flare runs through once
                // whatever its duration.
                effect.set_float("time", p);
            }
            effect_set_point(effect, "MotionPos[0]", centre + burst.offset, 1.0f);
            program.apply(0);
            draw_explosion_quads(1);
            program.end();
        }
    }
}
