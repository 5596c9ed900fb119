// A branching electric bolt: a jagged main line from the emitter to an end point with random
// side branches, drawn as flat ribbons in the frame the emitter follows. Its shape is grown once;
// when animated every node trembles about where it was made. It fades by a fixed amount at each
// update.
#pragma once

#include <cstdint>

#include "core/dv_math.h"
#include "effects/ribbon_system.h"

struct ElectricityParams {
    // Every setting to its default, except the end point.
    void setDefaults();

    dvVector endPoint{0.0f, 0.0f, 0.0f};  // in the frame the emitter follows
    float thickness = 1.0f;               // half the ribbon width
    float startAlpha = 255.0f;            // the whole bolt's opacity; falls at every update
    float alphaSpeed = 150.0f;            // lost per update
    float tiling = 2.0f;                  // texture repeats along each segment
    float scrollSpeed = 1.0f;             // repeats per update
    int32_t maxTreeDepth = 10;            // most nodes in one side branch
    int32_t mainSubDivs = 8;              // jagged inner nodes on the main line
    bool animate = true;
    float animStrength = 0.5f;  // jitter radius about the rest positions
    float spread = 2.0f;        // length of each new node's random step
    bool animateStart = true;   // kept with the settings; changes nothing
    bool animateEnd = true;
};

class dvElectricity : public dvRibbonSystem {
public:
    // Null params take the defaults, with the end point at the frame's origin.
    dvElectricity(const dvVector& offset, const ElectricityParams* params, int blendMode, const char* texture, int type);

    int init() override;
    bool update() override;
    void submitSprites() override { buildBolt(); }
    void drawDirect() override;
    int loadParams(const char* model, const char* mod) override;
    int saveParams(const char* model, const char* mod) override;

    // Grows the tree the first time, jitters it later when animated, and writes the ribbons.
    void buildBolt();

    ElectricityParams params;
    float scroll = 0.0f;

private:
    void growTree();
    // A chain of at most `depth` nodes from the node.
    void growBranch(int from, int32_t depth);
    void jitter();
};
