// The cloak and hyperjump shading of ships: parameters of the "Cloak" and "HJump" techniques of
// "shipEffects.fx" that the mesh drawing draws a cloaking or jumping ship with.
#include <algorithm>
#include <cmath>

#include "effects/effect_params.h"
#include "effects/effects_manager.h"
#include "model/mesh.h"
#include "render/gfx.h"
#include "render/shader_mgr.h"
#include "render/shader_program.h"

namespace gpu = platform::gpu;

namespace {

// Half the largest side of the mesh's box.
float mesh_radius(const dvMesh& mesh)
{
    // Box sides of 4, 2 and 10 give a radius of 5. The absolute value keeps the result right even
    // if a minimum and maximum are swapped.
    float extent = 0.0f;
    for (int axis = 0; axis < 3; ++axis)
        extent = std::max(extent, std::fabs(mesh.boxMax[axis] - mesh.boxMin[axis]));
    return extent / 2.0f;
}

void set_ship_params(ShaderProgram* program, const dvMesh& mesh, float t)
{
    gpu::Effect* const effect = program_effect(program);
    if (effect == nullptr)
        return;
    const float radius = mesh_radius(mesh);
    // One progress value feeds each time parameter, so they cannot drift apart; a technique reads
    // whichever it needs.
    effect_set_float4(*effect, "blendParams", radius, t, t, t);
    effect->set_float("outerRadius", radius);
    effect->set_float("time_A", t);
    effect->set_float("time", t);
    effect->set_float("time_B", t);
    ShaderTransforms block;
    ShaderMgr::instance()->computeTransforms(&block);
    ShaderMgr::instance()->setTransformConstants(program, &block);
}

void set_view_projection(ShaderProgram* program)
{
    gpu::Effect* const effect = program_effect(program);
    if (effect == nullptr)
        return;
    dvMatrix world;
    dvMatrix view;
    dvMatrix projection;
    renderer->getWorldMatrix(world);
    renderer->getViewMatrix(view);
    renderer->getProjectionMatrix(projection);
    // Matrices apply from right to left: world, view, then projection. The world matrix is the
    // renderer's current one, so the mesh's own must be set before this runs.
    effect_set_matrix(*effect, "view_proj_matrix", projection * (view * world));
}

void begin_program(ShaderProgram* program, const char* technique)
{
    if (program_effect(program) == nullptr)
        return;
    // The technique must be chosen before its pass 0 is applied. The pass stays open for the
    // caller's draws until end_program.
    program->setTechnique(technique);
    program->apply(0);
}

void end_program(ShaderProgram* program)
{
    // The same test as in begin_program, so a program that was never begun is not ended.
    if (program_effect(program) != nullptr)
        program->end();
}

}  // namespace

void EffectsManager::setCloakParams(const dvMesh& mesh, float t)
{
    set_ship_params(cloakProgram, mesh, t);
}

void EffectsManager::setHyperjumpParams(const dvMesh& mesh, float t)
{
    set_ship_params(hyperjumpShipProgram, mesh, t);
}

void EffectsManager::prepareCloakDraw(float t, const dvMesh& mesh)
{
    set_view_projection(cloakProgram);
    setCloakParams(mesh, t);
    restoreDefaultStates();
}

void EffectsManager::prepareHyperjumpDraw(float t, const dvMesh& mesh)
{
    set_view_projection(hyperjumpShipProgram);
    // The sign of t only tells the direction: -0.4 shades like 0.4 but sets "direction" to true.
    // Zero counts as forward, false.
    setHyperjumpParams(mesh, std::fabs(t));
    if (gpu::Effect* const effect = program_effect(hyperjumpShipProgram))
        effect->set_bool("direction", t < 0.0f);
    restoreDefaultStates();
}

void EffectsManager::beginCloak(const dvMesh& mesh, float level)
{
    // Parameters go in before begin_program applies the pass, so the pass starts with this mesh's
    // values. The caller draws next and then calls endCloak.
    setCloakParams(mesh, level);
    begin_program(cloakProgram, "Cloak");
}

void EffectsManager::endCloak()
{
    end_program(cloakProgram);
}

void EffectsManager::beginHyperjump(const dvMesh& mesh, float level)
{
    // Takes the level as it is, without the absolute value, and leaves "direction" alone; only
    // prepareHyperjumpDraw sets that.
    setHyperjumpParams(mesh, level);
    begin_program(hyperjumpShipProgram, "HJump");
}

void EffectsManager::endHyperjump()
{
    end_program(hyperjumpShipProgram);
}
