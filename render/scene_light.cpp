/*
 * Holds the single directional light, created by the first call of instance; the global pointer is
 * null until then.
 */
#include "render/scene_light.h"

SceneLight* scene_light = nullptr;

SceneLight::SceneLight() : dvVector(1.0f, 1.0f, 0.0f)
{
    normalize();
}

SceneLight* SceneLight::instance()
{
    static SceneLight light;
    scene_light = &light;
    return scene_light;
}

void SceneLight::setDirection(const dvVector& direction)
{
    x = direction.x;
    y = direction.y;
    z = direction.z;
    w = direction.w;
    normalize();
}
