// The terrain shader set is made once per program; a test that made it on its own renderer
// frees it with that renderer, so the next test's set is made afresh.
#pragma once

#include "render/shader_program.h"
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

}  // namespace test_support
