// A single textured quad laid on a plane in the emitter's frame: a mark, splash or sign that
// stays for a hold time, then fades out, optionally animated by a numbered series of pictures.
// It may belong to an outside list of decals, which then draws it.
#pragma once

#include <memory>
#include <vector>

#include "core/dv_math.h"
#include "effects/particle_system.h"
#include "effects/particle_system_list.h"

class FrameSequence;
class dvDecal;

struct DecalParams {
    float holdTime = 10.0f;  // seconds at full alpha
    float fadeTime = 10.0f;  // seconds of fading after the hold
    float size = 10.0f;      // half the quad's side
    dvVector axisPointU{0.0f, 0.0f, 1.0f};  // along the quad's first axis, seen from the centre
    dvVector axisPointV{1.0f, 0.0f, 0.0f};  // in the quad's plane, on the side of its second axis
    dvVector centre{0.0f, 0.0f, 0.0f};      // in the emitter's frame
    float framesPerSecond = 15.0f;
    bool loop = true;     // the pictures start again after the last; else the last stays
    bool listed = false;  // an outside list draws the decal
    std::vector<dvDecal*>* list = nullptr;
};

class dvDecal : public dvParticleSystem {
public:
    // Null params take the defaults; an empty texture name shows no picture.
    dvDecal(const DecalParams* params, int blendMode, const char* texture);
    ~dvDecal() override;

    int init() override;
    int clear() override;
    void respawnParticle(Particle& p) override;
    // Fades after the hold and picks the picture of the decal's age; false once faded out.
    bool update() override;
    void buildGeometry() override {}
    // Builds the quad; a decal is never batched.
    void submitSprites() override;
    void drawDirect() override;

    // Seconds since the decal was laid.
    float age() const;

    DecalParams params;
    dvVector axisU;
    dvVector axisV;
    std::unique_ptr<FrameSequence> sequence;  // null without a texture name
    ParticleQuadVertex vertices[4] = {};
};
