// Small steps every fast-effect draw shares: the program's effect when it was built, matrices
// given transposed, four-float values, textures bound or unbound per stage, and the device's
// alpha test put back as it was.
#pragma once

#include <cstdint>

#include "core/dv_math.h"
#include "platform/gpu/effect.h"

class ShaderProgram;

// Null when the program is missing or its file was not found: its draws are skipped.
platform::gpu::Effect* program_effect(const ShaderProgram* program);

void effect_set_matrix(platform::gpu::Effect& effect, const char* name, const dvMatrix& m);
void effect_set_float4(platform::gpu::Effect& effect, const char* name, float x, float y, float z, float w);
void effect_set_point(platform::gpu::Effect& effect, const char* name, const dvVector& v, float w);

// A texture that failed to load (-1) leaves the stage empty instead of unbinding every stage.
void bind_effect_texture(int texture, int stage);

// The alpha test is not in the renderer's state cache: a draw that changes it on the device puts
// the value it found back when it ends.
class DeviceAlphaTest {
public:
    explicit DeviceAlphaTest(bool on, uint32_t reference = 0);
    ~DeviceAlphaTest();
    DeviceAlphaTest(const DeviceAlphaTest&) = delete;
    DeviceAlphaTest& operator=(const DeviceAlphaTest&) = delete;

private:
    uint32_t enabled_ = 0;
    uint32_t function_ = 0;
    uint32_t reference_ = 0;
};

// Pushes the cached states of an additive or blended effect draw, pops them in `pop_effect_states`.
void push_effect_states(int32_t sourceBlend, int32_t destBlend);
void pop_effect_states();
