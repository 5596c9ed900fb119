// A particle system without particles whose picture is one ribbon tree (electric bolts and
// lightning): it keeps the tree, lets it go with the device and draws it in the frame the emitter
// follows.
#pragma once

#include "core/dv_math.h"
#include "effects/particle_system.h"
#include "effects/ribbon_tree.h"

class dvRibbonSystem : public dvParticleSystem {
public:
    dvRibbonSystem(const dvVector& offset, int blendMode, const char* texture, int type);
    ~dvRibbonSystem() override;

    // The base start with no particles or sprites; the tree is kept.
    int init() override;
    int clear() override;
    void buildGeometry() override {}
    void releaseDeviceResources() override { bolt.releaseVertexBuffer(); }

    RibbonTree bolt;

protected:
    // Draws the tree at the system's transform with the cached states already pushed.
    void drawRibbons();
};
