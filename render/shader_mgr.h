// The shader and effect manager: the shared programs (planet surface, clouds, glow, glow fade,
// position only, model lighting, blits), the lookup textures, the model render queue and the
// constants all these programs share, made from the renderer's matrices and the scene light.
#pragma once

#include <cstdint>
#include <vector>

#include "core/dv_math.h"
#include "platform/gpu/device.h"
#include "platform/sys/timer.h"
#include "render/render_queue.h"

class ShaderProgram;
class QueuedMesh;

// The constants every program shares, each matrix transposed as the shaders take them.
struct ShaderTransforms {
    float viewProj[16];  // world x view x projection ("view_proj_matrix")
    float view[16];      // "view_matrix"
    float world[16];     // "world_matrix"
    float proj[16];      // view x projection ("proj_matrix")
    float normal[16];    // world x view without its translation ("normal_matrix")
    float lightDir[4];   // the scene light's direction in view space, w 1 ("dlightPos")
};
static_assert(sizeof(ShaderTransforms) == 336);

// The sky box of the current region as the manager reads it for environment reflections.
class ShaderSkyBox
{
public:
    // 0xAARRGGBB of face 0..5.
    virtual uint32_t faceColour(int face) const = 0;

protected:
    ~ShaderSkyBox() = default;
};

// What the manager takes from the model and effects subsystems above the renderer; filled at
// start-up (shell/layer_links.cpp), each does nothing until then.
struct ShaderMgrHooks {
    // The effects manager's program for drawing models now, or null.
    ShaderProgram* (*effects_current_program)();
    void (*effects_queue_model)(void* model, const dvMatrix& matrix);
    void (*effects_load_resources)();
    void (*effects_release_devices)();
    void (*effects_reload_devices)();
    // The skinned-model effect's device objects.
    void (*skin_release_devices)();
    void (*skin_rebuild)();
    // The effects manager's full-screen effect ("screen.fx") and its screen-sized render-target
    // texture (-1 when none); the HDR passes draw with them.
    ShaderProgram* (*effects_screen_program)();
    int (*effects_screen_target)();
};

extern ShaderMgrHooks shader_mgr_hooks;

inline ShaderProgram* effects_current_program()
{
    return shader_mgr_hooks.effects_current_program();
}

class ShaderMgr
{
public:
    static ShaderMgr* instance();

    // Once the device exists: loads the blits' program and makes the unit quad. The scene's
    // programs and textures wait for wantSceneEffects: the menus draw none of them.
    void init();
    // Loads the scene's programs and lookup textures, the skinned-model effect and the effects
    // manager's resources, unless they are loaded; ignored before init.
    void wantSceneEffects();
    // Loads them all, the blits' program with them, anew.
    void loadEffects();
    // Deletes the programs and textures loadEffects made; also before the device that built
    // them goes.
    void unloadEffects();
    // After the renderer released / rebuilt every program; ignored before init.
    void onDeviceLost();
    void onDeviceReset();

    // Lighting quality 0, 1 or 2: the size of the normalisation cube map; a change reloads.
    void setQuality(int n);
    int quality() const { return quality_; }
    // Made when first asked for once the scene's effects are loaded: the picture is large and no
    // menu needs it.
    platform::gpu::CubeTexture* normalisationCube();
    // 0 bilinear or trilinear, 1 "ANISO NORMAL", 2 highest.
    void setTextureFiltering(int mode) { textureFiltering = mode; }
    int getTextureFiltering() const { return textureFiltering; }
    void applyTextureFiltering(uint32_t sampler) const;

    void setRimColour(float r, float g, float b);
    void setSkyBox(const ShaderSkyBox* box) { skyBox = box; }
    bool hasSkyBox() const { return skyBox != nullptr; }
    // A face of the sky box as red, green, blue, alpha / 255; zeros without a sky box.
    void skyBoxFaceColour(int face, float rgba[4]) const;
    void setReflectionPass(bool on) { reflectionPass = on; }
    bool isReflectionPass() const { return reflectionPass; }
    // Hands a model on to the effects manager's list of models drawn with effects.
    void queueModelEffect(void* model, const dvMatrix& matrix);

    // From the renderer's current world, view and projection matrices and the scene light.
    void computeTransforms(ShaderTransforms* block) const;
    void setTransformConstants(ShaderProgram* program, const ShaderTransforms* block) const;
    // Sets the shared constants (a null block is computed) and applies pass 0.
    void beginProgram(ShaderProgram* program, const ShaderTransforms* block) const;
    void beginPosProgram() const;
    void beginPlanetProgram() const;
    void endPlanetProgram() const;
    void beginCloudProgram() const;
    void beginGlowProgram() const;
    void endGlowProgram() const;

    // The frame's HDR chain (shader_mgr_hdr.cpp): the scene is drawn into the HDR target, its
    // luminance measured and adapted, the bright parts bloomed and all composed into the back
    // buffer. Nothing is made while hdr_disabled is set; a failure sets it.
    void createHdrResources();
    void releaseHdrResources();
    // The device is new or reset: the resources are made when a frame or a render into a texture
    // first needs them, so that the menus never pay for them.
    void wantHdrResources();
    void beginHdrTarget();
    // `neutral` is the luminance the adaptation aims at: 1.2 in space, 2.6 on a planet surface.
    void renderHdr(float neutral);

    // The model render queue.
    void queueMesh(QueuedMesh* mesh, const dvMatrix& view, const dvMatrix& world, uint8_t lit,
        const QueuedLook& look = {});
    void drawRenderQueue(bool lastOnly);

    // The single-sample depth surface used while rendering into a texture; null without HDR.
    platform::gpu::Surface* depthStencilSurface();

    std::vector<RenderQueueItem> renderQueue;
    ShaderProgram* posProgram = nullptr;
    ShaderProgram* lightingEffect = nullptr;
    ShaderProgram* planetProgram = nullptr;
    ShaderProgram* glowProgram = nullptr;
    ShaderProgram* glowFadeProgram = nullptr;
    platform::gpu::CubeTexture* normalizerCube = nullptr;
    platform::gpu::Texture* cloudMap = nullptr;
    platform::gpu::Texture* specularMap = nullptr;
    bool floatHdr = false;
    bool loaded = false;
    bool sceneEffectsLoaded = false;
    // The blits' effect and its unit quad (a renderer vertex buffer, -1 until made).
    ShaderProgram* blitProgram = nullptr;
    int quadBuffer = -1;
    // Renderer texture of "Cloudsrgb.tga".
    int cloudTexture = 0;
    // The multimedia timer the cloud layer turns and the HDR adaptation runs by; tests put a
    // clock of their own.
    uint32_t (*timerMs)() = platform::system_time_ms;

    // The HDR resources, all in the default pool. The scene and bright textures, and the two
    // adapted-luminance textures ([0] written this frame, [1] last frame's), change roles every
    // frame.
    platform::gpu::Texture* bloomTargets[3] = {};
    platform::gpu::Texture* bloomResults[3] = {};
    platform::gpu::Texture* luminanceTargets[4] = {};  // 1x1, 4x4, 16x16, 64x64
    platform::gpu::Texture* adaptedLuminance[2] = {};
    platform::gpu::Texture* sceneTexture = nullptr;
    platform::gpu::Texture* brightTexture = nullptr;
    platform::gpu::Surface* savedBackBuffer = nullptr;
    platform::gpu::Surface* savedDepthSurface = nullptr;
    platform::gpu::Surface* hdrDepthSurface = nullptr;
    platform::gpu::Surface* hdrTarget = nullptr;
    platform::gpu::Surface* targetDepthSurface = nullptr;
    float lastAdaptTime = -1.0f;
    bool luminanceReset = false;

private:
    void loadBlitProgram();
    bool loadLookupTextures();
    void setPlanetMatrices(ShaderProgram* program, const dvMatrix& model) const;
    void setPlanetLight(ShaderProgram* program, const float ambient[4]) const;
    void makeWantedHdrResources();
    bool createHdrTarget(uint32_t& format, uint32_t& multisample);
    void createHdrChain(uint32_t& format, uint32_t& multisample);
    void restoreBackBuffer();
    void measureLuminance(ShaderProgram& program, float neutral);
    void bloomAndCompose(ShaderProgram& program);

    int quality_ = 2;
    int textureFiltering = 0;
    const ShaderSkyBox* skyBox = nullptr;
    float rimColour[3] = {};
    bool reflectionPass = false;
    bool hdrWanted = false;
};

extern ShaderMgr* shader_mgr;
extern ShaderProgram* cloud_program;
