// The renderer on the Direct3D-shaped graphics device.
//
// Drawing code that needs the device itself asks `Gfx::isDirect3D` and then reads `device`,
// `pixelShadersEnabled`, `caps` and `frameTime` of the `GfxD3D` that `renderer` points at.
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "platform/gpu/device.h"
#include "platform/gpu/effect.h"
#include "platform/sys/sync.h"
#include "platform/window/window.h"
#include "render/gfx.h"
#include "render/matrix_stack.h"
#include "render/screen_font.h"
#include "render/stream_budget.h"
#include "render/texture_entry.h"
#include "render/texture_files.h"
#include "render/texture_upload.h"

struct PreloadedTexture;

// Vertex layouts: an index into the renderer's table of formats and sizes.
enum GfxVertexType : int {
    GFXVERTEXP = 0,
    GFXVERTEX1 = 1,
    GFXVERTEX2 = 2,
    GFXVERTEXN1 = 3,
    GFXVERTEXN2 = 4,
    GFXVERTEXT = 5,
    GFXVERTEXTM = 6,
    GFXVERTEXND2 = 7,
    GFXVERTEXN3A = 8,
    GFXVERTEXDECL = 9,
    GFXVERTEXN3B = 10,
    GFXVERTEXNONE = 11,
};

inline constexpr int gfx_vertex_type_count = 12;

// The format code and the bytes per vertex of a vertex type (type 11 has neither).
uint32_t gfx_vertex_fvf(int type);
int gfx_vertex_size(int type);

struct VertexBufferRecord {
    platform::gpu::VertexBuffer* buffer = nullptr;
    int32_t vertexType = GFXVERTEXNONE;
    int32_t vertexCount = 0;
    int32_t handle = -1;
    int32_t stride = 0;
    uint32_t usage = 0;
};

struct IndexBufferRecord {
    platform::gpu::IndexBuffer* buffer = nullptr;
    int32_t indexCount = 0;
    int32_t handle = -1;
    bool dynamic = false;
};

struct QueuedQuad {
    int32_t texture = -1;
    bool depthWrite = false;
    bool alphaBlend = false;
    dvVector corners[4];
    float uv[8] = {};
    dvMatrix world;
};

inline constexpr int LIGHT_POINT = 1;
inline constexpr int LIGHT_SPOT = 2;
inline constexpr int LIGHT_DIRECTIONAL = 3;

struct LightRecord {
    platform::gpu::Light light{};
    bool enabled = false;
};

// The multimedia-timer time of the last flip; the texture table stamps entries with it.
extern uint32_t gfx_frame_time;
// 1 while the "HDRLighting" setting is off; multisampling is used only then.
extern uint8_t hdr_disabled;

// The symbolic name of a device result code, kept as the last error.
const char* d3d_error_name(platform::gpu::Result result);

// The 256 values of a gamma ramp for the exponent g (1 gives i * 257).
void build_gamma_ramp(float g, uint16_t ramp[256]);

// An assembled pixel shader: its source is kept so that it can be built again after a reset.
struct PixelShaderRecord {
    std::string code;
    int32_t id = -1;
    platform::gpu::PixelShader* shader = nullptr;
    PixelShaderRecord() = default;
    ~PixelShaderRecord();
    PixelShaderRecord(const PixelShaderRecord&) = delete;
    PixelShaderRecord& operator=(const PixelShaderRecord&) = delete;
};

class GfxD3D : public Gfx {
public:
    GfxD3D();
    ~GfxD3D() override;
    GfxD3D(const GfxD3D&) = delete;
    GfxD3D& operator=(const GfxD3D&) = delete;

    // ---- device ----
    int createDevice(void* instance, platform::WindowHandle window) override;
    bool resetDevice(DeviceProgressCallback progress) override;
    void releaseDevice() override;
    bool isDeviceAvailable() const override;
    const char* deviceDescription() const override;
    const char* lastError() const override;
    int64_t availableTextureMemory() const override;
    void addDeviceListener(ShaderProgram* program) override;
    void removeDeviceListener(ShaderProgram* program) override;
    bool isDirect3D() const override { return true; }
    void queueRenderItem(int view, const dvMatrix& viewMatrix, const dvMatrix& worldMatrix,
        QueuedDrawable* object) override;
    void waitForModel(const char* fileName) override;

    // Stored when 2 <= n <= 16, else 0; used from the next reset.
    void setMultisample(int n);
    int multisample() const { return multisampleCount; }
    bool supportsMultisample(int n) const;
    void setGamma(float g);
    // Waits while the device is lost and resets it when it can be; always true.
    bool checkDevice();
    // The window was minimised or the display mode changed: the device reports itself lost.
    void markDeviceLost();
    bool isDeviceLost() const { return deviceLost; }
    void releaseDefaultPool();
    void recreateDefaultPool(DeviceProgressCallback progress);

    // ---- frame, views and matrix stacks ----
    void beginScene() override;
    void endScene() override;
    bool inScene() const override { return sceneLevel > 0; }
    int sceneDepth() const { return sceneLevel; }
    void clear(uint32_t flags) override;
    void flip(int texture, int x, int y) override;
    void selectView(int view) override;
    void setViewParams(int view, const GfxView& params) override;
    void drawViewQueue(int view);
    void setPerspective(float fovDegrees, float nearClip, float farClip) override;
    void setOrtho(float width, float nearClip, float farClip) override;
    dvMatrix projectionMatrix() const override;
    void getProjectionMatrix(dvMatrix& out) const override;
    void loadProjectionMatrix(const dvMatrix& m) override;
    void setProjectionMatrix(const dvMatrix& m) override;
    void identityProjection() override;
    void pushProjection() override;
    void popProjection() override;
    void identityWorld() override;
    void multiplyWorld(const dvMatrix& m) override;
    void pushWorld() override;
    void popWorld() override;
    dvMatrix worldMatrix() const override;
    void getWorldMatrix(dvMatrix& out) const override;
    void loadWorldMatrix(const dvMatrix& m) override;
    void setWorldMatrix(const dvMatrix& m) override;
    void multiplyView(const dvMatrix& m) override;
    dvMatrix viewMatrix() const override;
    void getViewMatrix(dvMatrix& out) const override;
    void loadViewMatrix(const dvMatrix& m) override;
    void setViewMatrix(const dvMatrix& m) override;
    void identityView() override;
    void pushView() override;
    void popView() override;
    int projectionDepth() const { return projectionStack.depth(); }
    int worldDepth() const { return worldStack.depth(); }
    int viewDepth() const { return viewStack.depth(); }
    bool setRenderTargetTexture(int texture, bool useTextureSize) override;
    bool restoreRenderTarget() override;

    // ---- render states and fixed-function state ----
    void applyRenderStates() override;
    void setInitialStates();
    int applyViewport();
    void setFog(int mode, float start, float end, float density, uint32_t colour, bool force) override;
    void setClearValue(int kind, const void* value) override;
    uint32_t clearTargetColour() const override { return clearColour; }
    bool setReservedOption(bool on) override;
    bool setSpecular(bool on) override;
    void setTextureFactor(uint32_t colour) override;
    int setTextureStageState(int stage, int state, uint32_t value) override;
    int setSamplerState(int sampler, int state, uint32_t value) override;
    bool supportsWBuffer() const override;
    void setMaterial(const platform::gpu::Material* material) override;
    float pixelShaderVersion() const override;
    float vertexShaderVersion() const override;

    // ---- buffers and draws ----
    int createVertexBuffer(int vertexCount, int vertexType, uint32_t usage, int stride) override;
    int releaseVertexBuffer(int vertexBuffer) override;
    void* lockVertexBuffer(int vertexBuffer, int first, int count, uint32_t lockFlags, bool discard) override;
    void unlockVertexBuffer(int vertexBuffer) override;
    int vertexBufferCount(int vertexBuffer) const override;
    int vertexBufferType(int vertexBuffer) const override;
    int createIndexBuffer(int indexCount) override;
    int createDynamicIndexBuffer(int indexCount) override;
    int releaseIndexBuffer(int indexBuffer) override;
    void* lockIndexBuffer(int indexBuffer, int first, int count) override;
    void unlockIndexBuffer(int indexBuffer) override;
    int indexBufferCount(int indexBuffer) const override;
    void setBuffers(int vertexBuffer, int indexBuffer) override;
    void drawIndexedPrimitive(int minIndex, int vertexCount, int startIndex, int primitiveCount, int primitiveType,
        int baseVertex) override;
    void drawVertexBuffer(int vertexBuffer, int startVertex, int primitiveCount, int primitiveType,
        bool keepShader) override;
    void drawIndexedWithShader(int vertexBuffer, int minIndex, int vertexCount, int indexBuffer, int startIndex,
        int primitiveCount, platform::gpu::VertexShader* vertexShader, int primitiveType) override;
    void drawIndexed(int vertexBuffer, int minIndex, int vertexCount, int indexBuffer, int startIndex,
        int primitiveCount, int primitiveType, int baseVertex) override;
    void drawIndexedFVF(int vertexBuffer, int minIndex, int vertexCount, int indexBuffer, int startIndex,
        int primitiveCount, int primitiveType) override;
    void drawUserPrimitives(const void* vertices, int primitiveCount, int stride, uint32_t fvf,
        int primitiveType) override;
    void drawUserPrimitivesWithShader(const void* vertices, int primitiveCount, int stride,
        platform::gpu::VertexShader* vertexShader, int primitiveType) override;
    void drawIndexedUserPrimitives(const void* vertices, int vertexType, int vertexCount, const uint16_t* indices,
        int primitiveCount, int primitiveType, bool keepShader) override;
    void drawTexturedTriangle(const float* p0, const float* p1, const float* p2, const float* uv0,
        const float* uv1, const float* uv2) override;
    void queueQuad(QuadRecord quad) override;
    void drawQueuedQuads() override;
    void clearQueuedQuads() override;
    void drawLine(const dvVector& from, const dvVector& to, uint32_t colour) override;
    void drawScreenLine(float x1, float y1, float x2, float y2, uint32_t colour) override;
    void drawWorldLine(float x1, float y1, float z1, float x2, float y2, float z2, uint32_t colour) override;
    void beginWorldLines() override;
    void endWorldLines() override;
    void drawBox(const dvVector& minimum, const dvVector& maximum, uint32_t colour) override;
    void drawAxes(const dvMatrix& matrix, float length) override;
    void drawAxes2(const dvMatrix& matrix, float length) override;

    // ---- lights ----
    int createLight() override;
    int enabledLightCount() const override;
    int lightAt(int n) const override;
    void deleteLight(int light) override;
    void enableLight(int light, bool on) override;
    void setLightType(int light, int type) override;
    void setLightPosition(int light, const dvVector& position) override;
    void setLightDirection(int light, const dvVector& direction) override;
    void setLightDiffuse(int light, uint32_t colour) override;
    void setLightSpecular(int light, uint32_t colour) override;
    void setLightAmbient(int light, uint32_t colour) override;
    void setLightRange(int light, float range) override;
    void setLightFalloff(int light, float falloff) override;
    void setLightAttenuation(int light, float a0, float a1, float a2) override;
    void setLightCone(int light, float inner, float outer) override;
    void getLightType(int light, int& out) const override;
    void getLightPosition(int light, dvVector& out) const override;
    void getLightDirection(int light, dvVector& out) const override;
    void getLightDiffuse(int light, uint32_t& out) const override;
    void getLightSpecular(int light, uint32_t& out) const override;
    void getLightAmbient(int light, uint32_t& out) const override;
    void getLightRange(int light, float& out) const override;
    void getLightFalloff(int light, float& out) const override;
    void getLightAttenuation(int light, float& a0, float& a1, float& a2) const override;
    void getLightCone(int light, float& inner, float& outer) const override;
    void isLightEnabled(int light, bool& out) const override;

    // ---- texture table (texture_table.cpp) ----
    int loadTexture(const char* file, int format, uint32_t flags, int width, int height) override;
    int findTexture(const char* name, bool localOnly, int width, int height, uint32_t flags) override;
    int createTexture(int width, int height, const char* name, int format, uint32_t flags) override;
    int createTextureFromBitmap(const GfxBitmap* bitmap, int format, uint32_t flags) override;
    int duplicateTexture(int texture) override;
    void addTextureRef(int texture) override;
    void releaseTexture(int texture) override;
    void setTexture(int texture, int stage) override;
    void* lockTexture(int texture, int* format, int* pitch) override;
    int unlockTexture(int texture, int ignored) override;
    void reloadTextures() override;
    TextureEntry* textureEntry(int texture) override;
    int textureCount() const override;
    int textureWidth(int texture) const override;
    int textureHeight(int texture) const override;
    int textureBytes(int texture) const override;
    int textureFormat(int texture) const override;
    int textureProperty(int texture) const;
    int textureProperty2(int texture) const;
    // Makes the entry's object present again (or queues a deferred one for streaming).
    bool ensureLoaded(TextureEntry* entry);
    // Makes the device objects of what the loader threads decoded; main thread (flip calls it).
    // Streamed and preloaded textures are made while the time budget allows (the first always);
    // the rest wait for a later call.
    void takeLoadedTextures(StreamClock::duration budget = stream_steps_per_frame);
    uint32_t backBufferFormat() const { return presentParams.back_buffer_format; }
    uint32_t depthStencilFormat() const { return presentParams.auto_depth_stencil_format; }
    bool isWindowed() const { return presentParams.windowed != 0; }
    const std::vector<uint32_t>& supportedTextureFormats() const { return supportedFormats; }

    // ---- loader threads (loader_threads.cpp) ----
    void startLoaderThreads(const char* modelFolder, bool wait) override;
    void stopLoaderThreads() override;
    // Deferred textures waiting for the streaming thread; guarded by streamLock.
    std::deque<StreamRequest> streamQueue;
    platform::CriticalSection streamLock;
    std::unique_ptr<platform::Semaphore> streamSemaphore;
    // Decoded by the streaming thread, waiting for takeLoadedTextures; guarded by streamLock.
    std::vector<StreamedTexture> streamedTextures;
    // Finished uploads whose pictures the streaming thread lets go; guarded by streamLock.
    std::vector<std::unique_ptr<TextureInFlight>> spentUploads;

    // ---- text and cursor ----
    bool supportsPixelShaders() const override;
    void flushText() override;

    // ---- fonts and text (gfx_text.cpp) ----
    int createFontSized(const char* face, int height, uint32_t flags) override;
    int createFont(const char* face, const platform::font::LogicalFont* logical) override;
    void deleteFont(int font) override;
    void selectFont(int font) override;
    void drawText(const char* text, int x, int y, uint32_t colour, int hAlign, int vAlign, const GfxClipRect* clip,
        uint32_t backColour) override;
    int textWidth(const char* text, int length) override;
    int textHeight(const char* text, int length) override;
    ScreenFont* currentScreenFont();

    // ---- blits, copies, screenshot and cursor (gfx_blit.cpp) ----
    void blit(int texture, int x, int y, int sourceX, int sourceY, int width, int height, uint32_t keyColour,
        float scale) override;
    void alphaBlit(int texture, int x, int y, int sourceX, int sourceY, int width, int height, uint32_t keyColour);
    void fillRect(int x1, int y1, int x2, int y2, uint32_t colour) override;
    void drawRect(int x1, int y1, int x2, int y2, uint32_t colour) override;
    void copyScreenToTexture(int texture, int sourceX, int sourceY, int destX, int destY, int width,
        int height) override;
    void copyTexture(int destination, int source, int destX, int destY, int sourceX, int sourceY, int width,
        int height, uint32_t keyColour) override;
    void stretchTexture(int destination, int source) override;
    void resampleTexture(int destination, int source) override;
    void fillTexture(int texture, uint32_t colour) override;
    // The clipped copy under the texture copies; false when nothing was copied.
    bool copySurface(platform::gpu::Surface* destination, platform::gpu::Surface* source, int destX, int destY,
        int sourceX, int sourceY, int width, int height, uint32_t keyColour, bool keyed);
    int saveScreenshot(const char* path) override;
    int setCursorImage(const char* file, int hotX, int hotY) override;
    int showCursor(bool on) override;
    int setCursorPosition(int x, int y) override;

    // ---- pixel shaders (gfx_pixel_shaders.cpp) ----
    int createPixelShader(const char* source, int length) override;
    bool setPixelShader(int pixelShader) override;
    void setPixelShaderConstants(int firstRegister, const float* data, int registerCount) override;
    TextureEntry* entryAt(int texture) const;
    void evictIdleTextures();
    bool setImmediateTextureLoad(bool on) override;
    bool immediateTextureLoad() const { return immediateLoad; }

    platform::gpu::Device* device = nullptr;
    bool pixelShadersEnabled = true;
    platform::gpu::Caps caps{};
    float frameTime = 0.1f;

private:
    void setLastError(platform::gpu::Result result);
    // takeLoadedTextures' steps (loader_threads.cpp).
    std::optional<StreamedTexture> takeStreamedTexture();
    // Takes the next texture the loader threads decoded and starts filling its object; false
    // when none waits.
    bool startNextUpload();
    // Hands the filled object to its entry, or adds the preloaded texture under its name, and
    // passes the upload on to be let go.
    void finishUpload();
    void placeUploadedObject(TextureInFlight& done);
    // Freeing a decoded picture can cost the main thread more than a frame's budget when the
    // allocator hands its pages back, so the streaming thread does it while it runs.
    void letGoOfUpload(std::unique_ptr<TextureInFlight> done);
    // Sends the top of a stack as the device transform.
    void sendTransform(const MatrixStack& stack);
    void readClientRect();
    bool createDeviceObject(uint32_t adapter, uint32_t deviceType, uint32_t behaviour);
    void releaseDeviceObject();
    void buildDescription(uint32_t deviceType, uint32_t vertexProcessing, uint32_t depthStencilFormat);
    void readSupportedFormats();
    void resetViewZero();
    void applyFixedFunctionDefaults(int samplerCount);
    void sendLight(int id, const LightRecord& record);
    // Changes a known light and sends its whole description.
    template <typename Change>
    void changeLight(int light, Change change);
    LightRecord* findLight(int light);
    const LightRecord* findLight(int light) const;
    VertexBufferRecord* vertexRecord(int handle) const;
    IndexBufferRecord* indexRecord(int handle) const;
    // How an indexed draw treats the vertex shader: as set, the given one, or off (fixed function).
    struct ShaderChoice {
        enum Kind { current, given, fixedFunction } kind;
        platform::gpu::VertexShader* vertexShader;
    };
    int makeIndexBuffer(int indexCount, bool dynamic);
    platform::gpu::Result createIndexBufferObject(int indexCount, bool dynamic, platform::gpu::IndexBuffer** buffer);
    bool bindBuffers(const VertexBufferRecord* vertices, const IndexBufferRecord* indices);
    void drawIndexedBuffers(int vertexBuffer, int minIndex, int vertexCount, int indexBuffer, int startIndex,
        int primitiveCount, int primitiveType, int baseVertex, const ShaderChoice& shader);
    void shaderOff(uint32_t fvf);
    void afterDraw(platform::gpu::Result result);
    void drawQuad(const QueuedQuad& quad);
    void drawWorldLines(std::span<const WorldLineVertex> ends);
    void drawHeldWorldLines();
    void releaseDynamicBuffers();
    void recreateDynamicVertexBuffers();
    void recreateDynamicIndexBuffers();
    void releaseDefaultPoolTextures();
    void recreateDefaultPoolTextures();
    void releaseFontDeviceObjects();
    void restoreFontDeviceObjects();
    void releasePixelShaders();
    void recreatePixelShaders();
    std::unique_ptr<ScreenFont> makeFont(const char* face, uint32_t pointSize, uint32_t flags,
        const platform::font::LogicalFont* logical) const;
    int addFont(const char* face, uint32_t pointSize, uint32_t flags, const platform::font::LogicalFont* logical);
    // Gives the default font its id; the font itself is made on first use.
    void reserveDefaultFont();
    // The font with the id, the default font made if it is the one asked for; null if none.
    ScreenFont* screenFont(int font);
    // The loaded blit effect, or null (logged) when there is none to draw with.
    platform::gpu::Effect* blitEffect(int texture);
    void renderTargetSize(float& w, float& h) const;
    void drawBlit(int texture, int x, int y, int sourceX, int sourceY, int w, int h, uint32_t keyColour, float scale,
        bool alpha);
    // A plain blit of a whole picture from a file in a format without alpha, onto a render target
    // of its size and format, writes each texel as it is: the blend takes the sampled alpha, which
    // is 1 (and the file's loader stores it opaque), and the texels fall on the pixels one for one.
    // A copy then gives the same pixels without the draw, whose first use costs the software
    // rasteriser the code generation of its shaders before the first frame.
    bool blitCopiesTexels(const TextureEntry& entry, int x, int y, int sourceX, int sourceY, int w, int h,
        uint32_t keyColour, float scale) const;
    // Whether a surface of this description covers the render target and the viewport one pixel
    // for one, in the target's format.
    bool fillsRenderTarget(const platform::gpu::SurfaceDesc& source) const;
    // Whether the device's states write a drawn pixel as the shader gives it.
    bool drawsPlainPixels() const;
    // Whether the alpha test, if on, lets an opaque pixel through.
    bool passesOpaqueAlpha() const;
    void copyBlit(int texture, const TextureEntry& entry);
    void drawBlitQuad(int texture, const TextureEntry& entry, int x, int y, int sourceX, int sourceY, int w, int h,
        uint32_t keyColour, float scale, bool alpha);
    int addTextureEntry(platform::gpu::Resource* object, uint32_t flags);
    int addFileTexture(const TextureRequest& request, platform::gpu::Resource* object);
    void deleteTextureEntry(int texture);
    void dropStreamRequest(int texture);
    void reportLeftOverState() const;

    // Frame.
    bool presentStillDrawing = false;
    int32_t sceneLevel = 0;

    // Device.
    platform::gpu::PresentParameters presentParams{};
    int32_t multisampleCount = 0;
    const char* lastErrorText = nullptr;
    void* instance = nullptr;
    platform::WindowHandle window = nullptr;
    platform::Rect clientRect{};
    std::string description;
    std::vector<uint32_t> supportedFormats;
    bool deviceLost = false;
    std::vector<ShaderProgram*> deviceListeners;

    // Matrix stacks.
    MatrixStack projectionStack;
    MatrixStack worldStack;
    MatrixStack viewStack;

    // Buffers.
    std::vector<std::unique_ptr<VertexBufferRecord>> vertexBuffers;
    std::vector<std::unique_ptr<IndexBufferRecord>> indexBuffers;
    // Drawn newest first; the storage is kept from frame to frame.
    std::vector<QueuedQuad> quadQueue;
    // The ends of the world lines held since beginWorldLines; the storage is kept.
    std::vector<WorldLineVertex> heldWorldLines;
    bool holdingWorldLines = false;

    // Textures (slots of released textures hold null).
    std::vector<std::unique_ptr<TextureEntry>> textures;
    uint32_t textureSerial = 0;
    // The loaded texture whose object is being filled over frames; its entry stays without an
    // object (drawn as before it was loaded) until every level is filled.
    std::unique_ptr<TextureInFlight> uploading;
    // The longest step of the last call's streaming work: what the next call expects of a step.
    StreamClock::duration longestStreamStep = StreamClock::duration::zero();

    // Fonts.
    std::map<int, std::unique_ptr<ScreenFont>> fonts;
    int defaultFont = -1;
    int currentFont = -1;
    int nextFontId = 0;

    // Pixel shaders by id.
    std::map<int, std::unique_ptr<PixelShaderRecord>> pixelShaders;

    // Lights.
    std::map<int, LightRecord> lights;

    // Clear values and fog.
    uint32_t clearColour = 0xff000000;
    float clearDepth = 1.0f;
    uint32_t clearStencil = 0;
    int32_t fogMode = 3;
    float fogStart = 200.0f;
    float fogEnd = 2000.0f;
    float fogDensity = 0.01f;
    uint32_t fogColour = 0xff000000;
    platform::gpu::Viewport deviceViewport{};
    platform::gpu::Result viewportResult = platform::gpu::ok;

    // Rendering into a texture.
    platform::gpu::Viewport savedViewport{};
    platform::gpu::Surface* savedRenderTarget = nullptr;
    platform::gpu::Surface* savedDepthStencil = nullptr;

    uint32_t lastSweepTime = 0;

    // Cursor.
    bool cursorShown = false;
    int32_t cursorHotX = -1;
    int32_t cursorHotY = -1;
    std::string cursorFile;

    bool immediateLoad = false;
};
