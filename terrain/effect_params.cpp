/*
 * Converts engine values to the layouts the effects expect and sets them by parameter name. The
 * matrices come from the renderer and the sun from the scene light at the moment of the call, so
 * both must be current first.
 */
#include "terrain/effect_params.h"

#include "platform/sys/timer.h"
#include "render/gfx.h"
#include "render/scene_light.h"

namespace gpu = platform::gpu;

void effect_colour_floats(uint32_t argb, float out[4])
{
    out[0] = static_cast<float>(argb >> 16 & 0xFF) / 255.0f;
    out[1] = static_cast<float>(argb >> 8 & 0xFF) / 255.0f;
    out[2] = static_cast<float>(argb & 0xFF) / 255.0f;
    out[3] = static_cast<float>(argb >> 24 & 0xFF) / 255.0f;
}

void effect_set_colour(gpu::Effect& effect, const char* name, uint32_t argb)
{
    float colour[4];
    effect_colour_floats(argb, colour);
    effect.set_vector(name, colour);
}

// Element [0][3] of the matrix lands in block[12].
void effect_set_transposed(gpu::Effect& effect, const char* name, const dvMatrix& m)
{
    float block[16];
    for (int row = 0; row < 4; ++row) {
        for (int column = 0; column < 4; ++column)
            block[column * 4 + row] = m.m[row][column];
    }
    effect.set_matrix(name, block);
}

dvVector effect_set_sun(gpu::Effect& effect)
{
    const SceneLight* const light = SceneLight::instance();
    dvVector d(light->x, light->y, light->z);
    // A zero direction stays zero, as normalising it would divide by zero.
    if (d.lengthSquared() > 0.0f)
        d.normalize();
    const float sun[4] = {d.y, d.z, d.x, 1.0f};
    effect.set_vector("Sun", sun);
    return d;
}

void effect_set_world_view_proj(gpu::Effect& effect)
{
    dvMatrix world;
    dvMatrix view;
    dvMatrix projection;
    renderer->getWorldMatrix(world);
    renderer->getViewMatrix(view);
    renderer->getProjectionMatrix(projection);
    // The rightmost factor acts first: world, then view, then projection.
    effect_set_transposed(effect, "ViewProj", projection * (view * world));
    effect_set_transposed(effect, "World", world);
}

float effect_seconds_since(uint32_t start_ms)
{
    // Unsigned subtraction survives a timer wrap: from 0xFFFFFF00 to 0x100 is 512 ms, or 0.512
    // seconds.
    return static_cast<float>(platform::system_time_ms() - start_ms) * 0.001f;
}
