// The directional light of the local star, which the shader code turns into "dlightPos",
// "dlightColor" and "ambient". The region scene sets it every frame; the shaders only read it.
#pragma once

#include "core/dv_math.h"

// The inherited vector is the light's direction, of unit length after every change.
class SceneLight : public dvVector
{
public:
    static SceneLight* instance();

    // Copies the vector's four values, then scales x, y, z to unit length.
    void setDirection(const dvVector& direction);

    float colour[3] = {0.91f, 0.98f, 0.99f};
    float intensity = 1.0f;  // not sent to any shader
    float ambient[3] = {0.2f, 0.2f, 0.2f};

private:
    SceneLight();
};

extern SceneLight* scene_light;
