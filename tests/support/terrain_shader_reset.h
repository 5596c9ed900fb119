// The terrain's programs are made once per program run; a test that made them on its own
// renderer frees them with that renderer, so the next test makes them afresh on its own.
#pragma once

#include "platform/gpu/device.h"
#include "render/shader_program.h"
#include "terrain/billboard_shaders.h"
#include "terrain/terrain_shader_set.h"

namespace test_support {

inline void release_terrain_shader_set()
{
    TerrainShaderSet* const set = TerrainShaderSet::instance();
    for (ShaderProgram** program : {&set->fade_terrain, &set->gpmesh, &set->fade, &set->fade_caustics,
             &set->fade_unlit, &set->fade_bump, &set->fadeout, &set->blend_effect}) {
        delete *program;
        *program = nullptr;
    }
    set->current = nullptr;
    set->created = 0;
}

// The grass and tree programs.
inline void release_billboard_programs()
{
    for (billboard_program* program : {&grass_shader, &billboard_shader}) {
        if (program->shader != nullptr)
            program->shader->release();
        if (program->declaration != nullptr)
            program->declaration->release();
        *program = {nullptr, nullptr};
    }
}

}  // namespace test_support
