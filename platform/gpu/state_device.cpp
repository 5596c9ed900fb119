/*
 * Answers queries about device state by copying values out of state_, which nothing here modifies.
 * The getters share one pattern: the index and the output pointer are checked first, and a bad one
 * returns err_invalid_call with the output left untouched. Textures differ from the plain values
 * because the caller receives a counted reference.
 */
#include "platform/gpu/state_device.h"

namespace platform::gpu {

Result StateDevice::get_texture(uint32_t stage, BaseTexture** texture)
{
    if (stage >= max_samplers || texture == nullptr)
        return err_invalid_call;
    *texture = state_.textures[stage];
    // An empty stage still succeeds and yields null. Otherwise the caller owns the added reference
    // and must release it.
    if (*texture != nullptr)
        (*texture)->add_ref();
    return ok;
}

Result StateDevice::get_render_state(uint32_t state, uint32_t* value) const
{
    if (!valid_render_state(state) || value == nullptr)
        return err_invalid_call;
    *value = state_.render[state];
    return ok;
}

Result StateDevice::get_texture_stage_state(uint32_t stage, uint32_t state, uint32_t* value) const
{
    if (!valid_stage_state(stage, state) || value == nullptr)
        return err_invalid_call;
    *value = state_.stage[stage][state];
    return ok;
}

Result StateDevice::get_sampler_state(uint32_t sampler, uint32_t state, uint32_t* value) const
{
    if (!valid_sampler_state(sampler, state) || value == nullptr)
        return err_invalid_call;
    *value = state_.sampler[sampler][state];
    return ok;
}

Result StateDevice::get_transform(uint32_t transform, Matrix* matrix) const
{
    const Matrix* slot = transform_slot(state_, transform);
    // transform_slot's null result is what marks an unsupported transform, so it must be tested
    // before the copy.
    if (slot == nullptr || matrix == nullptr)
        return err_invalid_call;
    *matrix = *slot;
    return ok;
}

Result StateDevice::get_viewport(Viewport* viewport) const
{
    if (viewport == nullptr)
        return err_invalid_call;
    *viewport = state_.viewport;
    return ok;
}

Result StateDevice::get_material(Material* material) const
{
    if (material == nullptr)
        return err_invalid_call;
    *material = state_.material;
    return ok;
}

Result StateDevice::get_light(uint32_t index, Light* light) const
{
    // Lights are bounded by the current length of the list, so an index beyond it is an error and
    // not a disabled light.
    if (light == nullptr || index >= state_.lights.size())
        return err_invalid_call;
    *light = state_.lights[index].light;
    return ok;
}

Result StateDevice::get_light_enable(uint32_t index, bool* enable) const
{
    if (enable == nullptr || index >= state_.lights.size())
        return err_invalid_call;
    *enable = state_.lights[index].enabled;
    return ok;
}

Result StateDevice::get_fvf(uint32_t* fvf) const
{
    if (fvf == nullptr)
        return err_invalid_call;
    *fvf = state_.fvf;
    return ok;
}

}  // namespace platform::gpu
