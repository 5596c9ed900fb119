// A straight textured beam from the emitter to an end point in the frame the emitter follows:
// one camera-facing quad whose texture repeats along the beam and may scroll, whose opacity runs
// from the emitter to the far end and fades with time, with an optional flare at the emitter.
#pragma once

#include <string>

#include "core/dv_math.h"
#include "effects/particle_flare.h"
#include "effects/particle_system.h"
#include "effects/particle_system_list.h"

struct LaserParams {
    // Every setting to its default, except the end point.
    void setDefaults();

    dvVector endPoint{0.0f, 0.0f, 0.0f};  // in the frame the emitter follows
    float thickness = 2.0f;               // half the beam's width; also scales the flare
    float startAlpha = 255.0f;            // opacity and brightness at the emitter, 0..255
    float endAlpha = 255.0f;              // at the end point
    float startAlphaSpeed = 250.0f;       // lost per second
    float endAlphaSpeed = 250.0f;
    float tiling = 10.0f;                 // texture repeats along the beam
    float scrollSpeed = 0.0f;             // repeats per second
    std::string flareTextureName;         // empty: no flare
    bool fadeFlare = true;
    float flareSize = 1.0f;  // times `thickness`
};

class dvLaser : public dvParticleSystem {
public:
    // Null params take the defaults, with the end point at the frame's origin.
    dvLaser(const dvVector& offset, const LaserParams* params, int blendMode, const char* texture, int type);

    int init() override;
    // Fades the two ends by the frame time; false once both are clear.
    bool update() override;
    // The beam is built in view space as the list hands out the sprites.
    void buildGeometry() override {}
    void submitSprites() override { buildBeam(); }
    void drawDirect() override;
    int loadParams(const char* model, const char* mod) override;
    int saveParams(const char* model, const char* mod) override;

    // The beam's and the flare's corners in view space for the current camera.
    void buildBeam();

    LaserParams params;
    ParticleFlare flare;
    ParticleQuadVertex beamQuad[4] = {};
    float scroll = 0.0f;  // texture repeats scrolled so far
    // False when the beam has no direction to be drawn along (end on the emitter, or seen
    // exactly end-on): such a beam draws nothing.
    bool beamShown = false;
};
