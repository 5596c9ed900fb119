// The effects manager: the one owner of what the fast effects share (effect programs, textures,
// the shared particle, beam and sphere buffers, render targets) and their per-frame driver; it
// also draws the beams, the sun flares, the star streaks and the full-screen passes.
#pragma once

#include <cstdint>
#include <vector>

#include "core/dv_math.h"

class dvFastEffect;
class dvMesh;
class dvModel;
class Gfx;
class ShaderProgram;
class SpacePhenomenon;

namespace platform::gpu {
class Query;
}

// A beam of an energy weapon between two points relative to the viewer, drawn for half a second
// from its first draw.
struct BeamRecord {
    dvVector start;
    dvVector end;
    float firstDrawTime = -1.0f;
    int32_t size = 1;
};

// The white and red screen flashes count down in wall-clock milliseconds.
struct ScreenFlashTimer {
    float remaining = 0.0f;
    float duration = 0.0f;
    uint64_t last = 0;
};

class EffectsManager {
public:
    static constexpr int max_particles = 10000;
    static constexpr int beam_segments = 6;
    // Laser bolts drawn by one call at most: each is a quad between two "MotionPos" entries.
    static constexpr int bolt_quads = 250;
    static constexpr int sphere_side = 46;
    static constexpr int sphere_vertex_count = sphere_side * sphere_side;
    static constexpr int sphere_index_count = 2 * (sphere_side - 1) * (sphere_side - 1);

    EffectsManager() = default;
    EffectsManager(const EffectsManager&) = delete;
    EffectsManager& operator=(const EffectsManager&) = delete;

    // Programs, textures, buffers and targets; each resource on its own, a missing file one line
    // in the engine log. Every resource the load makes, the release gives back. Loads once: the
    // first fast effect of a run and the shader manager's start-up both ask, and only a release
    // (a device loss or the renderer going) makes the next call load again.
    void loadResources();
    void releaseResources();

    // Registered effects in registration order; an effect may be registered more than once.
    void addEffect(dvFastEffect* effect);
    // Every registration of the effect; its owner deletes it.
    void removeEffect(dvFastEffect* effect);
    // Removes every registration and deletes the effect.
    void destroyEffect(dvFastEffect* effect);
    // An effect that is spent; deleted at the end of the frame, once however often it retires.
    void retireEffect(dvFastEffect* effect);
    void deleteRetiredEffects();
    int effectCount() const { return static_cast<int>(effects.size()); }
    void queueModel(void* model, const dvMatrix& matrix);
    // Draws the queued models' electricity, then updates and renders every registered effect
    // with the time since the previous frame.
    void frame();

    void addPhenomenon(SpacePhenomenon* phenomenon);
    void removePhenomenon(SpacePhenomenon* phenomenon);
    void notifyPhenomenaLost();
    void notifyPhenomenaReset();

    ShaderProgram* currentProgram() const;
    void setCurrentProgram(ShaderProgram* program);
    void setHyperspaceEffects(bool on) { hyperspaceEffects = on; }
    bool getHyperspaceEffects() const { return hyperspaceEffects; }
    void setAutoClearHyperjump(bool on) { autoClearHyperjump = on; }
    // The fixed-function states the model drawing expects.
    void restoreDefaultStates();

    // What the shader manager asks around a device reset.
    void releaseDeviceObjects();
    void reloadDeviceObjects();

    // Full-screen passes.
    void postPass();
    void setHyperjumpMatrix(const dvMatrix& matrix);
    void clearHyperjump() { hyperjumpActive = false; }
    void startWhiteFlash(float durationMs);
    void startRedFlash(float durationMs);
    // The full-screen pulse of a hit on the player's craft: the red flash.
    void startDamagePulse(float strength);
    void blurScreen(float factor);

    // Beams.
    void addBeam(const dvVector& start, const dvVector& end, int size);
    void clearBeams() { beams.clear(); }
    void drawBeams(bool skip);

    // Cloak and hyperjump shading of ships.
    void setCloakParams(const dvMesh& mesh, float t);
    void setHyperjumpParams(const dvMesh& mesh, float t);
    // Complete set-ups for a mesh drawn with one of the two programs; a negative t reverses the jump.
    void prepareCloakDraw(float t, const dvMesh& mesh);
    void prepareHyperjumpDraw(float t, const dvMesh& mesh);
    // Set the parameters from the level and begin the technique; the end calls end it.
    void beginCloak(const dvMesh& mesh, float level);
    void endCloak();
    void beginHyperjump(const dvMesh& mesh, float level);
    void endHyperjump();

    // Sun flares through the camera matrix (its translation is ignored) and star streaks.
    void drawSunFlares(dvMatrix camera);
    void drawStarStreaks(const dvVector& velocity, const dvVector* stars, int count);
    // The star streaks of hyperspace travel around the viewer at the world matrix. No look of
    // their own is set down, and the star field already streaks with the travel's speed: nothing
    // more is drawn.
    void drawStarStreaks(const dvMatrix& world) {}

    bool hyperjumpActive = false;
    dvMatrix hyperjumpMatrix;
    std::vector<dvFastEffect*> effects;
    struct QueuedModel {
        dvModel* model;
        dvMatrix transform;
    };
    std::vector<QueuedModel> queuedModels;
    std::vector<BeamRecord> beams;
    int32_t beamVertexBuffer = -1;
    int32_t beamIndexBuffer = -1;
    int32_t beamTexture = -1;
    int32_t beamDecayTexture = -1;
    int32_t gunshotTexture = -1;
    int32_t lightningDdsTexture = -1;
    int32_t lightningTexture = -1;
    int32_t decayTexture = -1;
    int32_t lightFxTexture = -1;
    int32_t lightFx2Texture = -1;
    int32_t beamSegments = 0;
    // The planet transitions' blur: -1 off, 0 capture at the next pass, n frames blended since.
    int32_t screenBlurFrame = -1;
    ShaderProgram* laserProgram = nullptr;
    // The bolts' quads: vertex (entry, side, 0) of entry 2q or 2q + 1 of quad q.
    int32_t boltVertexBuffer = -1;
    int32_t boltIndexBuffer = -1;
    bool autoClearHyperjump = true;
    bool hyperspaceEffects = true;
    int32_t screenCopyTarget = -1;
    int32_t quarterTarget = -1;
    int32_t glowTarget = -1;
    int32_t screenTarget = -1;
    ShaderProgram* tunnelProgram = nullptr;
    int32_t hspaceTexture = -1;
    int32_t hjFlareTexture = -1;  // a volume texture, read by the model drawing's hyperjump pass
    int32_t boltTexture = -1;
    std::vector<SpacePhenomenon*> phenomena;
    ShaderProgram* cloakProgram = nullptr;
    ShaderProgram* hyperjumpShipProgram = nullptr;
    int32_t maxParticles = 0;
    int32_t particleVertexBuffer = -1;
    int32_t particleIndexBuffer = -1;
    int32_t particleIndexBufferReversed = -1;
    ShaderProgram* particleProgram = nullptr;
    ShaderProgram* flareProgram = nullptr;
    int32_t sunFlareTexture = -1;
    int32_t sphereVertexBuffer = -1;
    int32_t sphereIndexBuffer = -1;
    ShaderProgram* shieldProgram = nullptr;
    int32_t sphereVertexCount = 0;
    int32_t sphereIndexCount = 0;
    int32_t auxTarget = -1;
    int32_t distortionTexture = -1;
    int32_t distortionRequests = 0;
    ShaderProgram* screenProgram = nullptr;
    // Technique "Skybox" draws the sky box's faces.
    ShaderProgram* skyProgram = nullptr;
    std::vector<dvFastEffect*> retiredEffects;
    // The sun glow's visibility, asked one frame and read the next without waiting.
    platform::gpu::Query* sunQuery = nullptr;
    bool sunQueryIssued = false;
    uint32_t sunVisiblePixels = 0;

    // What the post passes keep from one to the next.
    uint64_t pass_time = 0;
    uint64_t pass_base_time = 0;
    uint32_t tunnel_scroll_ms = 0;  // wraps; only its growth per vertex matters
    int32_t hyperjump_flash_count = 0;
    bool hyperjump_was_active = false;
    ScreenFlashTimer white_flash;
    ScreenFlashTimer red_flash;

    // The transition code's name for `screenBlurFrame`.
    int32_t& transitionPass = screenBlurFrame;

private:
    void drawQueuedModels();
    void loadPrograms();
    void loadTextures();
    void loadBuffers();
    void loadTargets();
    void releaseTextures();
    void releaseBuffers();
    Gfx* owner_ = nullptr;  // the renderer the resources were made on; null while released

    void drawTunnel();
    void drawTunnelLayer(int layer, const dvMatrix& tunnelView);
    void drawTunnelGlow(const void* vertices, const dvMatrix& tunnelView, const dvMatrix& projection);
    void drawOverlay(float red, float green, float blue, int alpha);
    void drawDistortion();
    void drawTransitionImage();
    void drawFlashes(uint64_t now);
    static void drawScreenQuad(ShaderProgram& program);
    float sunVisibility(uint32_t screenPixels);

};

// The one effects manager; never destroyed, so effects left registered at exit stay reachable.
extern EffectsManager& effects_manager;
// A program the water drawing sets while it has the scene drawn for its surface.
extern ShaderProgram* current_effect_program;
// Wall-clock milliseconds of the previous frame; -1 before the first.
extern int64_t effects_frame_time;

// Read "contrails.ini" and "specialfx.ini" once at graphics start-up.
void load_contrail_defs();
void load_explosion_defs();
// The start-up's name for the explosion definitions.
inline void load_specialfx_defs()
{
    load_explosion_defs();
}
