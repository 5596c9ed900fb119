// The renderer interface through which every drawing part draws, reached through `renderer`.
//
// The base part holds what every implementation shares (display mode, back-buffer size, the
// render-state cache, the eight views) and default bodies; `GfxD3D` is the implementation.
// Texture, buffer, light, font and pixel-shader handles are table indexes; -1 means none.
#pragma once

#include <cstdint>
#include <deque>
#include <vector>

#include "core/dv_math.h"
#include "platform/gpu/device.h"
#include "platform/window/window.h"
#include "render/render_queue.h"

class ShaderProgram;
struct GfxBitmap;
struct TextureEntry;
namespace platform::font {
struct LogicalFont;
}

// The sixteen render states that drawing code switches often; each is an index into the cache.
enum RenderStateId : int {
    RS_ZENABLE = 0,
    RS_FILLMODE = 1,
    RS_ZWRITEENABLE = 2,
    RS_SRCBLEND = 3,
    RS_DESTBLEND = 4,
    RS_CULLMODE = 5,
    RS_ZFUNC = 6,
    RS_ALPHABLENDENABLE = 7,
    RS_FOGENABLE = 8,
    RS_SPECULARENABLE = 9,
    RS_DEPTHBIAS = 10,
    RS_CLIPPING = 11,
    RS_LIGHTING = 12,
    RS_AMBIENT = 13,
    RS_COLORVERTEX = 14,
    RS_NORMALIZENORMALS = 15,
};

inline constexpr int render_state_count = 16;

struct RenderStateEntry {
    int32_t wanted = -1;
    int32_t applied = -1;  // last value sent to the device; -1 unknown
    std::deque<int32_t> saved{-1};
};

// One of the eight views: viewport, projection settings and the models queued for it.
struct GfxView {
    int32_t x = 0;
    int32_t y = 0;
    int32_t width = 0;
    int32_t height = 0;
    int32_t ortho = 0;
    float fov = 0.0f;  // degrees; the width of the volume for an orthographic view
    float nearClip = 0.0f;
    float farClip = 0.0f;
    float xCull = 0.0f;
    float yCull = 0.0f;
    dvMatrix projection;
    std::vector<RenderQueueItem> renderQueue;
};

inline constexpr int gfx_view_count = 8;

// A textured quad that model code queues during the scene.
struct QuadRecord {
    dvMatrix world;
    int32_t texture = -1;
    bool alphaBlend = false;
    bool depthWrite = false;
    const dvVector* corners = nullptr;  // four, around the quad
    const float* uv = nullptr;          // eight: (u, v) of each corner
};

// Clip rectangle of the text operations: left, top, right, bottom.
struct GfxClipRect {
    int32_t left;
    int32_t top;
    int32_t right;
    int32_t bottom;
};

using DeviceProgressCallback = void (*)(float progress);

class Gfx {
public:
    Gfx();
    virtual ~Gfx() = default;

    // Device.
    virtual int createDevice(void* instance, platform::WindowHandle window) = 0;
    virtual void startLoaderThreads(const char* modelFolder, bool wait) {}
    virtual void stopLoaderThreads() {}
    virtual bool isDeviceAvailable() const { return false; }
    virtual void releaseDevice() = 0;
    virtual const char* deviceDescription() const = 0;
    virtual const char* lastError() const = 0;
    virtual void queueRenderItem(int view, const dvMatrix& viewMatrix, const dvMatrix& worldMatrix,
        QueuedDrawable* object) = 0;
    virtual void waitForModel(const char* fileName) = 0;

    // Textures.
    virtual int loadTexture(const char* file, int format, uint32_t flags, int width, int height) { return 0; }
    virtual int findTexture(const char* name, bool localOnly, int width, int height, uint32_t flags) { return 0; }
    virtual int duplicateTexture(int texture) { return 0; }
    virtual int createTexture(int width, int height, const char* name, int format, uint32_t flags) { return 0; }
    virtual int createTextureFromBitmap(const GfxBitmap* bitmap, int format, uint32_t flags) { return -1; }
    virtual void* lockTexture(int texture, int* format, int* pitch) { return nullptr; }
    virtual int unlockTexture(int texture, int ignored) { return 0; }
    virtual void releaseTexture(int texture) {}
    virtual void setTexture(int texture, int stage) {}
    virtual void reloadTextures() {}
    virtual void addTextureRef(int texture) {}
    virtual TextureEntry* textureEntry(int texture) { return nullptr; }
    virtual int textureCount() const { return 0; }
    virtual int textureWidth(int texture) const { return 0; }
    virtual int textureHeight(int texture) const { return 0; }
    virtual int textureBytes(int texture) const { return 0; }
    virtual int textureFormat(int texture) const { return platform::gpu::fmt_x8r8g8b8; }

    // Frame, views and matrix stacks.
    virtual void selectView(int view) {}
    virtual void setViewParams(int view, const GfxView& params) {}
    virtual bool isSphereVisible(const dvMatrix& matrix, const dvVector& centre, float radius, float detail);
    virtual void flip(int texture, int x, int y) {}
    virtual void clear(uint32_t flags) = 0;
    virtual int saveScreenshot(const char* path) { return 0; }
    virtual bool resetDevice(DeviceProgressCallback progress) { return false; }
    virtual bool setRenderTargetTexture(int texture, bool useTextureSize) { return false; }
    virtual bool restoreRenderTarget() { return false; }
    virtual bool inScene() const { return false; }
    virtual void setPerspective(float fovDegrees, float nearClip, float farClip) {}
    virtual void setOrtho(float width, float nearClip, float farClip) {}
    virtual dvMatrix projectionMatrix() const { return dvMatrix(); }
    virtual void getProjectionMatrix(dvMatrix& out) const {}
    virtual void loadProjectionMatrix(const dvMatrix& m) {}
    virtual void setProjectionMatrix(const dvMatrix& m) {}
    virtual void identityProjection() {}
    virtual void pushProjection() {}
    virtual void popProjection() {}
    virtual void identityWorld() {}
    virtual void multiplyWorld(const dvMatrix& m) {}
    virtual void pushWorld() {}
    virtual void popWorld() {}
    virtual dvMatrix worldMatrix() const { return dvMatrix(); }
    virtual void getWorldMatrix(dvMatrix& out) const {}
    virtual void loadWorldMatrix(const dvMatrix& m) {}
    virtual void setWorldMatrix(const dvMatrix& m) {}
    virtual void multiplyView(const dvMatrix& m) {}
    virtual dvMatrix viewMatrix() const { return dvMatrix(); }
    virtual void getViewMatrix(dvMatrix& out) const {}
    virtual void loadViewMatrix(const dvMatrix& m) {}
    virtual void setViewMatrix(const dvMatrix& m) {}
    virtual void identityView() {}
    virtual void pushView() {}
    virtual void popView() {}
    // Screen point (pixels, depth 0..1) to world point, and back, in the current view.
    virtual void unproject(dvVector& out, const dvVector& screen);
    virtual void project(dvVector& out, const dvVector& world);
    virtual void beginScene() {}
    virtual void endScene() {}

    // Fixed-function state.
    virtual void setFog(int mode, float start, float end, float density, uint32_t colour, bool force) {}
    virtual void setClearValue(int kind, const void* value) {}
    // The colour clear() fills the target with (ARGB).
    virtual uint32_t clearTargetColour() const { return 0xFF000000u; }
    virtual bool isDirect3D() const { return false; }
    virtual bool setReservedOption(bool on) { return false; }
    virtual bool setSpecular(bool on) { return false; }
    virtual bool setImmediateTextureLoad(bool on) { return false; }
    virtual float pixelShaderVersion() const { return 2.0f; }
    virtual float vertexShaderVersion() const { return 2.0f; }
    virtual void setTextureFactor(uint32_t colour) {}
    virtual void applyRenderStates() {}
    virtual int setTextureStageState(int stage, int state, uint32_t value) { return 0; }
    virtual int setSamplerState(int sampler, int state, uint32_t value) { return 0; }
    virtual bool supportsWBuffer() const { return false; }

    // Buffers and draws.
    virtual void setBuffers(int vertexBuffer, int indexBuffer) {}
    virtual void drawIndexedPrimitive(int minIndex, int vertexCount, int startIndex, int primitiveCount,
        int primitiveType, int baseVertex) {}
    virtual void drawVertexBuffer(int vertexBuffer, int startVertex, int primitiveCount, int primitiveType,
        bool keepShader) {}
    virtual void drawIndexedWithShader(int vertexBuffer, int minIndex, int vertexCount, int indexBuffer,
        int startIndex, int primitiveCount, platform::gpu::VertexShader* vertexShader, int primitiveType) {}
    virtual void drawIndexed(int vertexBuffer, int minIndex, int vertexCount, int indexBuffer, int startIndex,
        int primitiveCount, int primitiveType, int baseVertex) {}
    virtual void drawUserPrimitives(const void* vertices, int primitiveCount, int stride, uint32_t fvf,
        int primitiveType) {}
    virtual void drawUserPrimitivesWithShader(const void* vertices, int primitiveCount, int stride,
        platform::gpu::VertexShader* vertexShader, int primitiveType) {}
    virtual void drawTexturedTriangle(const float* p0, const float* p1, const float* p2, const float* uv0,
        const float* uv1, const float* uv2) {}
    virtual void drawLine(const dvVector& from, const dvVector& to, uint32_t colour) {}
    virtual void drawScreenLine(float x1, float y1, float x2, float y2, uint32_t colour) {}
    virtual void drawWorldLine(float x1, float y1, float z1, float x2, float y2, float z2, uint32_t colour) {}
    // World lines given after the first call are held and drawn in one go at the second, in their
    // order and in the transforms current then.
    virtual void beginWorldLines() {}
    virtual void endWorldLines() {}
    virtual void drawBox(const dvVector& minimum, const dvVector& maximum, uint32_t colour) {}
    virtual void queueQuad(QuadRecord quad) {}
    virtual void drawQueuedQuads() {}
    virtual void clearQueuedQuads() {}
    virtual void drawAxes(const dvMatrix& matrix, float length) {}
    virtual void drawAxes2(const dvMatrix& matrix, float length) {}

    // Lights.
    virtual int createLight() { return 0; }
    virtual int enabledLightCount() const { return 0; }
    virtual int lightAt(int n) const { return -1; }
    virtual void deleteLight(int light) {}
    virtual void setLightDirection(int light, const dvVector& direction) {}
    virtual void setLightDiffuse(int light, uint32_t colour) {}
    virtual void setLightSpecular(int light, uint32_t colour) {}
    virtual void setLightAmbient(int light, uint32_t colour) {}
    virtual void setLightRange(int light, float range) {}
    virtual void setLightFalloff(int light, float falloff) {}
    virtual void setLightAttenuation(int light, float a0, float a1, float a2) {}
    virtual void setLightCone(int light, float inner, float outer) {}
    virtual void enableLight(int light, bool on) {}
    virtual void setLightType(int light, int type) {}
    virtual void setLightPosition(int light, const dvVector& position) {}
    virtual void getLightType(int light, int& out) const {}
    virtual void getLightDirection(int light, dvVector& out) const {}
    virtual void getLightPosition(int light, dvVector& out) const {}
    virtual void getLightDiffuse(int light, uint32_t& out) const {}
    virtual void getLightSpecular(int light, uint32_t& out) const {}
    virtual void getLightAmbient(int light, uint32_t& out) const {}
    virtual void getLightRange(int light, float& out) const {}
    virtual void getLightFalloff(int light, float& out) const {}
    virtual void getLightAttenuation(int light, float& a0, float& a1, float& a2) const {}
    virtual void getLightCone(int light, float& inner, float& outer) const {}
    virtual void isLightEnabled(int light, bool& out) const {}

    // Buffer tables.
    virtual int createVertexBuffer(int vertexCount, int vertexType, uint32_t usage, int stride) { return 0; }
    virtual int releaseVertexBuffer(int vertexBuffer) { return 0; }
    virtual void* lockVertexBuffer(int vertexBuffer, int first, int count, uint32_t lockFlags, bool discard)
    {
        return nullptr;
    }
    virtual void unlockVertexBuffer(int vertexBuffer) {}
    virtual int vertexBufferCount(int vertexBuffer) const { return 0; }
    virtual int vertexBufferType(int vertexBuffer) const { return 0; }
    virtual int createIndexBuffer(int indexCount) { return 0; }
    virtual int createDynamicIndexBuffer(int indexCount) { return 0; }
    virtual int releaseIndexBuffer(int indexBuffer) { return 0; }
    virtual void* lockIndexBuffer(int indexBuffer, int first, int count) { return nullptr; }
    virtual void unlockIndexBuffer(int indexBuffer) {}
    virtual int indexBufferCount(int indexBuffer) const { return 0; }

    // Pixel shaders and device listeners.
    virtual int createPixelShader(const char* source, int length) { return 0; }
    virtual bool setPixelShader(int pixelShader) { return false; }
    virtual void setPixelShaderConstants(int firstRegister, const float* data, int registerCount) {}
    virtual bool supportsPixelShaders() const { return false; }
    virtual void addDeviceListener(ShaderProgram* program) {}
    virtual void removeDeviceListener(ShaderProgram* program) {}
    virtual void drawIndexedFVF(int vertexBuffer, int minIndex, int vertexCount, int indexBuffer, int startIndex,
        int primitiveCount, int primitiveType) {}
    virtual void drawIndexedUserPrimitives(const void* vertices, int vertexType, int vertexCount,
        const uint16_t* indices, int primitiveCount, int primitiveType, bool keepShader) {}
    virtual void setMaterial(const platform::gpu::Material* material) {}

    // Text.
    virtual void drawText(const char* text, int x, int y, uint32_t colour, int hAlign, int vAlign,
        const GfxClipRect* clip, uint32_t backColour) {}
    virtual int textWidth(const char* text, int length) { return 0; }
    virtual int textHeight(const char* text, int length) { return 0; }
    virtual void deleteFont(int font) {}
    virtual void selectFont(int font) {}
    virtual int createFontSized(const char* face, int height, uint32_t flags) { return 0; }
    // A font from a logical font description; its atlas is made for point size 20.
    virtual int createFont(const char* face, const platform::font::LogicalFont* logical) { return 0; }
    // Draws the text word-wrapped into lines no wider than right - left, from top down, and
    // gives the height used; bottom and clip are not used.
    int drawTextWrapped(const char* text, int left, int top, int right, int bottom, uint32_t colour, int hAlign,
        int vAlign, const GfxClipRect* clip, uint32_t backColour);
    virtual void flushText() {}

    // Blits, rectangles, texture copies and the cursor.
    virtual void blit(int texture, int x, int y, int sourceX, int sourceY, int width, int height,
        uint32_t keyColour, float scale) {}
    virtual void copyScreenToTexture(int texture, int sourceX, int sourceY, int destX, int destY, int width,
        int height) {}
    virtual void copyTexture(int destination, int source, int destX, int destY, int sourceX, int sourceY,
        int width, int height, uint32_t keyColour) {}
    virtual void stretchTexture(int destination, int source) {}
    virtual void resampleTexture(int destination, int source) {}
    virtual void fillTexture(int texture, uint32_t colour) {}
    virtual void drawRect(int x1, int y1, int x2, int y2, uint32_t colour) {}
    virtual void fillRect(int x1, int y1, int x2, int y2, uint32_t colour) {}
    virtual int setCursorImage(const char* file, int hotX, int hotY) { return 0; }
    virtual int showCursor(bool on) { return 0; }
    virtual int setCursorPosition(int x, int y) { return 0; }
    virtual int64_t availableTextureMemory() const { return 0; }

    // Only records the wish; device creation and reset act on it.
    int setDisplayMode(bool windowed, int width, int height, int depth, int modeValue1, int modeValue2);
    int screenWidth() const { return width; }
    int screenHeight() const { return height; }
    void setLoading(bool on) { loading = on; }
    bool isLoading() const { return loading; }
    void setDefaultTextureFormat(int format) { defaultTextureFormat = format; }
    bool isWidescreen() const { return widescreen; }
    // Whether a back buffer of the size counts as widescreen (wider than 4:3).
    static bool widescreenSize(int width, int height);
    bool isFullscreen() const { return fullscreen; }
    int displayDepth() const { return depth; }

    // The render-state cache: callers write wanted values; a draw sends what differs.
    void setState(int id, int32_t value);
    int32_t getState(int id) const;
    // Saves the wanted value; a value of -1 saves without changing it.
    void pushState(int id, int32_t value);
    // Restores the last saved value; returns how many stay saved.
    int popState(int id);
    const RenderStateEntry& stateEntry(int id) const { return states[id]; }
    const GfxView& view(int index) const { return views[index]; }

    int32_t defaultTextureFormat = platform::gpu::fmt_r5g6b5;
    int32_t width = 0;
    int32_t height = 0;
    bool loading = false;
    int32_t currentView = 0;

protected:
    // World, then view, then projection of the current stack tops.
    dvMatrix combinedTransform() const;
    void recomputeWidescreen();

    std::vector<RenderStateEntry> states;
    bool fullscreen = false;
    int32_t depth = 16;
    int32_t modeValue1 = 0;
    int8_t modeValue2 = 0;
    bool widescreen = false;
    GfxView views[gfx_view_count];
};

// The one renderer; null until start-up creates it and after the window is destroyed.
extern Gfx* renderer;

// Colour words are ARGB, alpha in the top byte.
void colour_to_floats(float out[4], uint32_t colour);
void floats_to_colour(uint32_t& out, const float in[4]);
uint16_t argb_to_rgb565(uint32_t colour);
void fill_pixels16(void* row, uint32_t value, int count);
void fill_pixels24(void* row, uint32_t value, int count);
void fill_pixels32(void* row, uint32_t value, int count);
