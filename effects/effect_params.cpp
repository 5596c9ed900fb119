/*
 * Gathers the device and state-cache steps that effect draws share. Parameter setters forward to
 * the effect by name, while the texture and alpha-test helpers may reach past the renderer to its
 * Direct3D device, and skip that step when there is none. Cull, blend and depth-write states go
 * through the renderer's state stack instead, so each push needs its matching pop after the draw.
 */
#include "effects/effect_params.h"

#include "platform/gpu/device.h"
#include "platform/gpu/device_types.h"
#include "render/gfx.h"
#include "render/gfx_d3d.h"
#include "render/shader_program.h"

namespace gpu = platform::gpu;

namespace {

// Null without a renderer or on a backend other than Direct3D; that check is what makes the
// downcast valid.
gpu::Device* effect_device()
{
    return renderer != nullptr && renderer->isDirect3D() ? static_cast<GfxD3D*>(renderer)->device : nullptr;
}

constexpr int effect_states[] = {RS_CULLMODE, RS_SRCBLEND, RS_DESTBLEND, RS_ALPHABLENDENABLE, RS_ZWRITEENABLE};

}  // namespace

gpu::Effect* program_effect(const ShaderProgram* program)
{
    return program != nullptr ? program->effect() : nullptr;
}

void effect_set_matrix(gpu::Effect& effect, const char* name, const dvMatrix& m)
{
    // Rows become columns: m[3][0] lands in t[3] and m[0][3] in t[12].
    float t[16];
    for (int r = 0; r < 4; ++r) {
        for (int c = 0; c < 4; ++c)
            t[c * 4 + r] = m.m[r][c];
    }
    effect.set_matrix(name, t);
}

void effect_set_float4(gpu::Effect& effect, const char* name, float x, float y, float z, float w)
{
    const float v[4] = {x, y, z, w};
    effect.set_vector(name, v);
}

void effect_set_point(gpu::Effect& effect, const char* name, const dvVector& v, float w)
{
    effect_set_float4(effect, name, v.x, v.y, v.z, w);
}

void bind_effect_texture(int texture, int stage)
{
    if (texture >= 0)
        renderer->setTexture(texture, stage);
    else if (gpu::Device* const device = effect_device())
        device->set_texture(static_cast<uint32_t>(stage), nullptr);
}

// The old values are read before the first write, since the destructor puts back exactly these
// three. Objects must therefore end in reverse order of creation, as nested scopes do.
DeviceAlphaTest::DeviceAlphaTest(bool on, uint32_t reference)
{
    gpu::Device* const device = effect_device();
    if (device == nullptr)
        return;
    device->get_render_state(gpu::rs_alphatestenable, &enabled_);
    device->get_render_state(gpu::rs_alphafunc, &function_);
    device->get_render_state(gpu::rs_alpharef, &reference_);
    device->set_render_state(gpu::rs_alphatestenable, on ? 1 : 0);
    if (on) {
        device->set_render_state(gpu::rs_alphafunc, gpu::cmp_greater);
        device->set_render_state(gpu::rs_alpharef, reference);
    }
}

DeviceAlphaTest::~DeviceAlphaTest()
{
    gpu::Device* const device = effect_device();
    if (device == nullptr)
        return;
    device->set_render_state(gpu::rs_alphatestenable, enabled_);
    device->set_render_state(gpu::rs_alphafunc, function_);
    device->set_render_state(gpu::rs_alpharef, reference_);
}

void push_effect_states(int32_t sourceBlend, int32_t destBlend)
{
    renderer->pushState(RS_CULLMODE, gpu::cull_none);
    renderer->pushState(RS_ALPHABLENDENABLE, 1);
    renderer->pushState(RS_ZWRITEENABLE, 0);
    renderer->pushState(RS_SRCBLEND, sourceBlend);
    renderer->pushState(RS_DESTBLEND, destBlend);
}

void pop_effect_states()
{
    // Pops name their state, so this list must hold the same five states that push_effect_states
    // pushes.
    for (const int state : effect_states)
        renderer->popState(state);
}
