// The star light every drawing reads: a scene or planet drawn in a test sets it, and it is put
// back as it was when the scope ends, so that the next test's models are lit as they expect.
#pragma once

#include "render/scene_light.h"

namespace test_support {

class SceneLightScope {
public:
    SceneLightScope() : saved_(*SceneLight::instance()) {}
    ~SceneLightScope() { *SceneLight::instance() = saved_; }
    SceneLightScope(const SceneLightScope&) = delete;
    SceneLightScope& operator=(const SceneLightScope&) = delete;

private:
    const SceneLight saved_;
};

}  // namespace test_support
