// A renderer without a device for the scene's tests: it records the views set up, the lights
// with their settings, the world matrices, the face draws, the textures asked for and bound and
// the texture factors, and keeps the render-state cache of the base class.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "core/dv_math.h"
#include "render/gfx.h"

namespace scene_test {

// What the setters last wrote for one light. Its index in lights is the number createLight
// returned, and a field that still has its default here was never set by the scene.
struct LightState {
    int type = 0;
    dvVector direction;
    dvVector position;
    uint32_t diffuse = 0;
    uint32_t specular = 0;
    uint32_t ambient = 0;
    float falloff = 0.0f;
    bool enabled = false;
};

// One setViewParams call. Calls are kept in order, so the last entry is the latest setup and an
// earlier setup of the same view stays readable.
struct ViewSet {
    int view = 0;
    GfxView params;
};

// The name is copied into a string, so the record outlives the buffer the scene built it in. Entry
// i belongs to texture number i + 1.
struct TextureAsked {
    std::string file;
    uint32_t flags = 0;
};

// The recorded state is public: tests read the lists and preset the flags that steer the answers
// given to the scene. It registers itself by address, so it must stay where it was built.
class SceneGfx : public Gfx {
public:
    SceneGfx();
    ~SceneGfx() override;

    int createDevice(void*, platform::WindowHandle) override { return 1; }
    void releaseDevice() override {}
    const char* deviceDescription() const override { return "scene recorder"; }
    const char* lastError() const override { return ""; }
    void queueRenderItem(int, const dvMatrix&, const dvMatrix&, QueuedDrawable*) override {}
    void waitForModel(const char*) override {}
    void clear(uint32_t) override {}
    bool isDirect3D() const override { return direct3d; }

    void setViewParams(int view, const GfxView& params) override { viewsSet.push_back({view, params}); }
    void selectView(int view) override { selected.push_back(view); }
    // Only the depth is counted and no matrix is saved. A draw that balances its pushes and pops
    // brings the counter back to 0.
    void pushView() override { ++viewDepth; }
    void popView() override { --viewDepth; }
    void pushWorld() override { ++worldDepth; }
    void popWorld() override { --worldDepth; }
    void setWorldMatrix(const dvMatrix& m) override { worlds.push_back(m); }
    bool isSphereVisible(const dvMatrix&, const dvVector&, float, float) override { return sphereVisible; }

    int createLight() override;
    // The entry stays in lights, so the numbers of the other lights do not shift and the settings
    // of the deleted one can still be read.
    void deleteLight(int light) override { deleted.push_back(light); }
    // The light setters and getters index without a check, so they need a number that createLight
    // returned, not its -1.
    void setLightType(int light, int type) override { lights[light].type = type; }
    void setLightDirection(int light, const dvVector& d) override { lights[light].direction = d; }
    void setLightPosition(int light, const dvVector& p) override { lights[light].position = p; }
    void setLightDiffuse(int light, uint32_t c) override { lights[light].diffuse = c; }
    void setLightSpecular(int light, uint32_t c) override { lights[light].specular = c; }
    void setLightAmbient(int light, uint32_t c) override { lights[light].ambient = c; }
    void setLightFalloff(int light, float f) override { lights[light].falloff = f; }
    void enableLight(int light, bool on) override { lights[light].enabled = on; }
    void isLightEnabled(int light, bool& out) const override { out = lights[light].enabled; }
    void getLightPosition(int light, dvVector& out) const override { out = lights[light].position; }

    int loadTexture(const char* file, int, uint32_t flags, int, int) override;
    // The pair is stored stage first, the reverse of the argument order.
    void setTexture(int texture, int stage) override { stageTextures.push_back({stage, texture}); }
    void setTextureFactor(uint32_t colour) override { textureFactors.push_back(colour); }
    void drawIndexedUserPrimitives(const void*, int, int, const uint16_t*, int, int, bool) override { ++faceDraws; }
    // Each buffer its own number, so a draw tells which buffer it drew.
    int createVertexBuffer(int, int, uint32_t, int) override { return nextVertexBuffer++; }
    void drawIndexed(int vertexBuffer, int, int, int, int, int, int, int) override { bufferDraws.push_back(vertexBuffer); }

    // Views 0 set up since the last clear.
    int sceneViewsSet() const;

    // Nothing in the recorder empties these lists, not even its clear(). A test that wants to
    // count from a certain moment has to empty them itself.
    std::vector<ViewSet> viewsSet;
    std::vector<int> selected;
    std::vector<dvMatrix> worlds;
    std::vector<LightState> lights;
    std::vector<int> deleted;
    std::vector<TextureAsked> textures;
    std::vector<std::pair<int, int>> stageTextures;  // {stage, texture} as bound
    std::vector<uint32_t> textureFactors;
    int viewDepth = 0;
    int worldDepth = 0;
    int faceDraws = 0;
    std::vector<int> bufferDraws;
    // Starts at 1, so 0 is not handed out as a buffer.
    int nextVertexBuffer = 1;
    bool sphereVisible = true;
    bool direct3d = false;
    // createLight fails while set.
    bool noLights = false;

private:
    // Not owned. The destructor puts it back, so it has to outlive this recorder.
    Gfx* previous_;
};

}  // namespace scene_test
