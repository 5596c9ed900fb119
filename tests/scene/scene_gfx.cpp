/*
 * Installs a recorder as the global renderer for its own lifetime, so scene code that draws
 * through that pointer fills the recorder's lists. Recorders that overlap must be destroyed in
 * reverse order of creation.
 */
#include "tests/scene/scene_gfx.h"

namespace scene_test {

SceneGfx::SceneGfx() : previous_(renderer)
{
    renderer = this;
}

SceneGfx::~SceneGfx()
{
    renderer = previous_;
}

int SceneGfx::createLight()
{
    if (noLights)
        return -1;
    lights.emplace_back();
    return static_cast<int>(lights.size()) - 1;
}

int SceneGfx::loadTexture(const char* file, int, uint32_t flags, int, int)
{
    textures.push_back({file, flags});
    // Texture numbers start at 1, while light numbers start at 0.
    return static_cast<int>(textures.size());
}

int SceneGfx::sceneViewsSet() const
{
    int count = 0;
    for (const ViewSet& set : viewsSet)
        count += set.view == 0 ? 1 : 0;
    return count;
}

}  // namespace scene_test
