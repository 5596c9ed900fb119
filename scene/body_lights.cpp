/*
 * Keeps four renderer point lights and lends them to bodies, the nearer ones first in line. A
 * caller gets a slot from choose_body_light_slot and passes it to set_body_light, but not when it
 * is -1, because the slot indexes body_lights unchecked. Whether a slot is free is read back from
 * the renderer, so body_lights_off is what frees them all.
 */
#include "scene/body_lights.h"

#include <algorithm>
#include <cfloat>
#include <cmath>

#include "core/dv_math.h"
#include "core/vec3d.h"
#include "draw/camera_view.h"
#include "draw/scene_view.h"
#include "objects/dynamic.h"
#include "render/gfx.h"
#include "render/gfx_d3d.h"

int body_lights[4] = {-1, -1, -1, -1};
const int ambient_rgb[3] = {255, 255, 255};
uint32_t body_light_colour = 0xFFFFFFFF;

namespace {

bool body_light_on(int light)
{
    bool on = false;
    renderer->isLightEnabled(light, on);
    return on;
}

float body_light_distance(int light)
{
    dvVector at;
    renderer->getLightPosition(light, at);
    return at.length();
}

}  // namespace

void body_lights_off()
{
    for (const int light : body_lights) {
        if (light != -1)
            renderer->enableLight(light, false);
    }
}

int choose_body_light_slot(const dvVector& v)
{
    for (int slot = 0; slot < 4; ++slot) {
        if (body_lights[slot] == -1)
            body_lights[slot] = renderer->createLight();
        if (body_lights[slot] >= 0 && !body_light_on(body_lights[slot]))
            return slot;
    }
    int farthest = -1;
    float farthest_distance = 0.0f;
    for (int slot = 0; slot < 4; ++slot) {
        if (body_lights[slot] < 0)
            continue;
        const float distance = body_light_distance(body_lights[slot]);
        // With lights at distances 5, 9, 7 and 8 this settles on slot 1; a body at 6 then takes it
        // over, while one at exactly 9 gets nothing.
        if (farthest < 0 || distance > farthest_distance) {
            farthest = slot;
            farthest_distance = distance;
        }
    }
    return farthest >= 0 && v.length() < farthest_distance ? farthest : -1;
}

void set_body_light(int slot, const dynamic& body, const dvVector& v)
{
    const int light = body_lights[slot];
    body_light_colour = 0xFF000000u | static_cast<uint32_t>(ambient_rgb[0]) << 16 |
                        static_cast<uint32_t>(ambient_rgb[1]) << 8 | static_cast<uint32_t>(ambient_rgb[2]);
    vec3d toward_camera;
    vec3d_sub(toward_camera, camera_base, body.pos);
    vec3d_normalize(toward_camera, toward_camera);
    const float k = v.length() / 2e16f * body.radius;
    // With k at 0.25 a dot product of 0.8 gives 0.6, and one of -0.8 gives -0.6, which the max
    // turns into 0.
    const float falloff = std::max(0.0f, (1.0f - k) * vec3d_dot(toward_camera, sun_position));
    renderer->setLightType(light, LIGHT_POINT);
    renderer->setLightRange(light, std::sqrt(FLT_MAX));
    renderer->setLightAmbient(light, 0);
    renderer->setLightDiffuse(light, body_light_colour);
    renderer->setLightSpecular(light, 0);
    renderer->setLightAttenuation(light, 1.0f, 0.0f, 0.0f);
    renderer->setLightPosition(light, v);
    renderer->enableLight(light, true);
    renderer->setLightFalloff(light, falloff);
}
