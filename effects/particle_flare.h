// The flare sparks and laser beams may show at their emitter: a square that brightens as the
// emitter's axis turns towards the camera, drawn over everything.
#pragma once

#include <string>

#include "core/dv_math.h"
#include "effects/particle_system_list.h"

struct ParticleFlare {
    ParticleFlare();

    // Loads the texture in place of the one held; an empty name, or one that does not load,
    // shows no flare.
    void load(const std::string& name);
    void release();
    bool shown() const { return texture != -1; }
    // `facing` is the cosine between the emitter's axis and the line to the camera. A fading
    // flare follows it at once; otherwise it fades in or out at 1000 a second of frame time.
    void place(const dvVector& centre, float edge, float facing, bool fade);
    // With the caller's blend states, the vertex alpha alone; sampler 0 is left wrapping.
    void draw() const;

    int texture = -1;
    float alpha = 0.0f;  // 0..255
    ParticleQuadVertex quad[4] = {};
};

// The flare keys of a system's settings, for SfxParamReader or SfxParamWriter.
template <class Section, class Params, class Access>
void flare_params_visit(Section* section, Params& params, Access access)
{
    access.text(section, "FlareTexture", params.flareTextureName);
    access.flag(section, "FadeFlare", params.fadeFlare);
    access.number(section, "FlareSize", params.flareSize);
}

// The renderer's last frame time in seconds; 0 without the Direct3D-shaped renderer.
float particle_frame_seconds();
