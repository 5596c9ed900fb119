/*
 * Picks the point lights for a flush and sends them to the lighting effect. Each enabled point
 * light asks for a slot by distance, and the slot number is also its index in the effect's arrays,
 * so a nearer light overwrites the values of the one it displaces.
 */
#include "render/render_queue_lights.h"

#include <cstdio>

#include "core/dv_math.h"
#include "platform/gpu/effect.h"
#include "render/gfx.h"
#include "render/gfx_d3d.h"
#include "render/shader_program.h"

int QueueLightSlots::take(float distance)
{
    int farthest = -1;
    for (int slot = 0; slot < queue_light_slot_count; ++slot) {
        if (distances_[slot] < 0.0f) {
            distances_[slot] = distance;
            return slot;
        }
        if (farthest < 0 || distances_[slot] > distances_[farthest])
            farthest = slot;
    }
    // With 5, 9, 9 and 2 held, a light at 4 takes slot 1, while one at 9 is dropped.
    if (distances_[farthest] <= distance)
        return -1;
    distances_[farthest] = distance;
    return farthest;
}

int QueueLightSlots::used() const
{
    int count = 0;
    // Free slots hold -1, so a light at distance 0 still counts.
    for (const float d : distances_)
        count += d >= 0.0f ? 1 : 0;
    return count;
}

QueueLightSlots queue_point_lights(const Gfx& gfx, ShaderProgram* lighting)
{
    QueueLightSlots slots;
    platform::gpu::Effect* const effect = lighting != nullptr ? lighting->effect() : nullptr;
    if (gfx.enabledLightCount() > 0) {
        for (int n = 0;; ++n) {
            const int light = gfx.lightAt(n);
            if (light == -1)
                break;
            bool enabled = false;
            gfx.isLightEnabled(light, enabled);
            int type = 0;
            gfx.getLightType(light, type);
            if (!enabled || type != LIGHT_POINT)
                continue;
            dvVector position;
            gfx.getLightPosition(light, position);
            // The slot is taken even without an effect, which keeps used right.
            const int slot = slots.take(position.length());
            if (slot < 0 || effect == nullptr)
                continue;
            char name[24];
            const float at[4] = {position.x, position.y, position.z, 0.0f};
            std::snprintf(name, sizeof name, "pLight[%d]", slot);
            effect->set_vector(name, at);
            float falloff = 0.0f;
            gfx.getLightFalloff(light, falloff);
            std::snprintf(name, sizeof name, "lAttn[%d]", slot);
            effect->set_float(name, falloff);
        }
    }
    // Sent for zero too, replacing an earlier flush's count.
    if (effect != nullptr)
        effect->set_int("npLights", slots.used());
    return slots;
}
