/*
 * Fills the hook table with defaults that do nothing, so a call through these entries needs no
 * null check. Program queries answer null and the screen target answers -1, which callers must
 * take as "none"; the others simply return.
 */
#include "render/shader_mgr.h"

namespace {

ShaderProgram* shader_hooks_no_program()
{
    return nullptr;
}

void shader_hooks_no_model(void*, const dvMatrix&) {}

void shader_hooks_nothing() {}

int shader_hooks_no_target()
{
    return -1;
}

}  // namespace

ShaderMgrHooks shader_mgr_hooks = {
    .effects_current_program = shader_hooks_no_program,
    .effects_queue_model = shader_hooks_no_model,
    .effects_load_resources = shader_hooks_nothing,
    .effects_release_devices = shader_hooks_nothing,
    .effects_reload_devices = shader_hooks_nothing,
    .skin_release_devices = shader_hooks_nothing,
    .skin_rebuild = shader_hooks_nothing,
    .effects_screen_program = shader_hooks_no_program,
    .effects_screen_target = shader_hooks_no_target,
};
