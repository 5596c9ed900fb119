// One lightning bolt: a tree of straight segments grown down from the emitter to the ground with
// random kinks and side branches that also reach the ground, drawn as additive ribbons in the
// frame the emitter follows for a fraction of a second.
#pragma once

#include <cstdint>

#include "core/dv_math.h"
#include "effects/ribbon_system.h"

struct LightningParams {
    float groundHeight = 0.0f;  // local y at or below which a chain stops
    float halfWidth = 1.0f;
    float lifeTime = 1.0f;   // seconds shown
    float texRepeat = 1.0f;  // texture v at the upper end of every segment
    float segmentMin = 10.0f;
    float segmentMax = 30.0f;
    float branchMin = 10.0f;  // percent chance that a new segment also starts a branch
    float branchMax = 30.0f;
};

class dvLightning : public dvRibbonSystem {
public:
    // Null params take the defaults.
    dvLightning(const dvVector& offset, const LightningParams* params, int blendMode, const char* texture, int type);

    int init() override;
    // True until the life time has passed since the first update.
    bool update() override;
    // Grows the bolt the first time and writes its ribbons.
    void submitSprites() override;
    void drawDirect() override;

    LightningParams params;
    uint64_t startTime = 0;  // effect clock milliseconds at the first update; 0 before it

private:
    // A chain from the node down to the ground, its branches grown before it goes on.
    void grow(int node);
    dvVector segment();
};
