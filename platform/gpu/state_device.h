// What both devices share: the device state and the calls that only read it back.
#pragma once

#include "platform/gpu/device.h"
#include "platform/gpu/device_state.h"

namespace platform::gpu {

// Serves the read half of the Device interface from one stored copy, so a derived device has to
// keep that copy current for the getters to be right.
class StateDevice : public Device {
public:
    // Takes a reference on the texture it returns, which the caller has to release.
    Result get_texture(uint32_t stage, BaseTexture** texture) override;
    Result get_render_state(uint32_t state, uint32_t* value) const override;
    Result get_texture_stage_state(uint32_t stage, uint32_t state, uint32_t* value) const override;
    Result get_sampler_state(uint32_t sampler, uint32_t state, uint32_t* value) const override;
    Result get_transform(uint32_t transform, Matrix* matrix) const override;
    Result get_viewport(Viewport* viewport) const override;
    Result get_material(Material* material) const override;
    Result get_light(uint32_t index, Light* light) const override;
    Result get_light_enable(uint32_t index, bool* enable) const override;
    Result get_fvf(uint32_t* fvf) const override;

protected:
    // Protected so that derived devices can write it directly; the getters report whatever was
    // stored last.
    DeviceState state_;
};

}  // namespace platform::gpu
