// The fast effects: short-lived effects drawn by effect programs from the effects manager's shared
// buffers. The CPU keeps a few numbers per effect; the vertex shader animates every particle from
// its index, two random numbers baked into the shared buffer, the effect's seed and its time.
#pragma once

#include <cstdint>
#include <vector>

#include "core/dv_math.h"

class dvModel;
class ShaderProgram;
struct ModelTag;

// The root of the fast effects: placement, pause, attachment to a model node and a contrail tag,
// child effects and the transform captured when the owner is drawn.
class dvFastEffect {
public:
    // The first effect of a run sets up the effects manager's resources.
    dvFastEffect();
    dvFastEffect(const dvFastEffect&) = delete;
    dvFastEffect& operator=(const dvFastEffect&) = delete;
    // Detaches from the parent, the model and the contrail tag, and deletes the children.
    virtual ~dvFastEffect();

    virtual void update(float dt) = 0;
    virtual void render() = 0;
    // world x view of the renderer as the owner is drawn, and the view it is drawn in.
    virtual void captureTransform();

    void pause() { paused = true; }
    void resume() { paused = false; }
    void addChild(dvFastEffect* child);
    void removeChild(dvFastEffect* child);

    bool paused = false;
    // Drawn in the effects pass with the captured matrix, only in the view it was captured in.
    bool useCapturedTransform = false;
    dvMatrix transform;
    int32_t capturedView = 0;
    bool captureFresh = false;
    dvFastEffect* parent = nullptr;
    std::vector<dvFastEffect*> children;  // owned
    dvModel* model = nullptr;
    ModelTag* contrailTag = nullptr;

protected:
    void renderChildren();
};

// A complete particle effect apart from its texture, numbers and technique: one indexed draw of
// the shared particle quads with "psys.fx". It retires itself when its particles are spent.
class dvFastParticles : public dvFastEffect {
public:
    explicit dvFastParticles(int count);
    ~dvFastParticles() override;

    void update(float dt) override;
    void render() override;
    // "Default"; subclasses pick their own technique and set their extra parameters.
    virtual void setTechnique(ShaderProgram& program);

    bool placed = false;
    float stopTime = -1.0f;
    float time = 0.0f;
    int32_t seed = 0;
    int32_t blendMode = 0;  // 0 or 2 additive, else alpha blended
    int32_t particleCount = 0;
    float lifetime = 0.0f;
    dvVector scale{0.0f, 0.0f, 0.0f};
    bool eternal = false;
    int32_t texture = -1;  // owned
    bool regenerate = true;
    float regenTimer = -1.0f;  // -1: regenerates without limit

private:
    dvMatrix worldView() const;
    void setParameters(ShaderProgram& program, const dvMatrix& worldView) const;
};
