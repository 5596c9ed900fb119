// The state a device keeps between calls, with the values a new or reset device starts with.
// Both devices keep their state here; the OpenGL device turns it into GL calls at each draw.
#pragma once

#include <array>
#include <vector>

#include "platform/gpu/device.h"

namespace platform::gpu {

inline constexpr uint32_t max_streams = 4;
inline constexpr uint32_t max_vertex_constants = 256;
inline constexpr uint32_t max_pixel_constants = 32;

struct LightSlot {
    Light light;
    bool enabled;
};

struct StreamBinding {
    VertexBuffer* buffer;
    uint32_t offset;
    uint32_t stride;
};

struct DeviceState {
    std::array<uint32_t, render_state_limit> render{};
    std::array<std::array<uint32_t, texture_stage_state_limit>, max_texture_stages> stage{};
    std::array<std::array<uint32_t, sampler_state_limit>, max_samplers> sampler{};
    Matrix world{};
    Matrix view{};
    Matrix projection{};
    std::array<Matrix, max_texture_stages> texture_transform{};
    Viewport viewport{};
    Rect scissor{};
    Material material{};
    std::vector<LightSlot> lights;  // grows to the highest index set
    uint32_t fvf = 0;
    // Bound objects hold a reference while bound.
    VertexDeclaration* declaration = nullptr;
    std::array<StreamBinding, max_streams> streams{};
    IndexBuffer* indices = nullptr;
    std::array<BaseTexture*, max_samplers> textures{};
    VertexShader* vertex_shader = nullptr;
    PixelShader* pixel_shader = nullptr;
    std::array<std::array<float, 4>, max_vertex_constants> vertex_constants{};
    std::array<std::array<float, 4>, max_pixel_constants> pixel_constants{};
};

// Drops every binding and gives every state its starting value; the viewport and scissor cover
// width x height. `depth_buffer`: whether the depth test starts on.
void reset_device_state(DeviceState& state, uint32_t width, uint32_t height, bool depth_buffer);

// Replaces a bound object, moving the reference.
template <class T>
void rebind(T*& slot, T* object)
{
    if (object != nullptr)
        object->add_ref();
    if (slot != nullptr)
        slot->release();
    slot = object;
}

// The light of an index, which a device that never had it set gives as a white directional
// light shining along +z.
const Light& light_at(const DeviceState& state, uint32_t index);
bool light_enabled(const DeviceState& state, uint32_t index);
LightSlot& light_slot(DeviceState& state, uint32_t index);

// Whether the render, stage and sampler state numbers are in range.
bool valid_render_state(uint32_t state);
bool valid_stage_state(uint32_t stage, uint32_t state);
bool valid_sampler_state(uint32_t sampler, uint32_t state);
// The matrix a transform number stands for, or null.
Matrix* transform_slot(DeviceState& state, uint32_t transform);
const Matrix* transform_slot(const DeviceState& state, uint32_t transform);

}  // namespace platform::gpu

namespace platform::gpu {

// The capabilities both devices report: hardware transform and lighting, 8 lights, 8 stages,
// shader model 2.0, table and vertex fog, no W-buffer. The OpenGL device fills in its limits.
Caps standard_caps();

}  // namespace platform::gpu
