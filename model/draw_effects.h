// The timed draw effects of a model tree (hyperspace jump, cloak, uncloak, beaming down and up,
// decay): their clock and the alpha ramp that carries an effect's progress to the mesh passes.
#pragma once

#include <cstdint>

// The draw effects' clock: the multimedia timer in milliseconds; tests put a clock of their own.
extern uint32_t (*model_effect_clock)();
// The level the last `fill_alpha_ramp` wrote; the hyperspace pass sizes its flare by it.
extern int last_ramp_level;
// Ramp textures made so far; numbers their names.
extern int alpha_ramp_count;

// Milliseconds of the effect clock as seconds; whole seconds come out exact, so an effect at
// exactly its duration has not yet run past it.
float effect_seconds(uint32_t milliseconds);
// The ramp level of an effect t seconds into a run of d seconds: 255 falling to 0, truncated.
int alpha_ramp_level(float t, float d);
// Writes the 256 alphas of a ramp texture: opaque on one side of `level`, clear on the other,
// with a soft edge ten texels wide below it. A1R5G5B5 ramps get a hard edge; other formats are
// left as they are.
void fill_alpha_ramp(int texture, int level, bool reversed);
// Every texel of the ramp at the fraction (clamped to 0..1) of full alpha.
void fill_alpha_uniform(int texture, float fraction);

// A corner of the hyperspace flare: a point in view space, white with the flare's alpha, and a
// coordinate into the flare's volume texture.
struct FlareVertex {
    float x, y, z;
    uint32_t colour;  // ARGB
    float u, v, w;
};
static_assert(sizeof(FlareVertex) == 28);

// The flare of a node jumping to hyperspace at `c` (1..31) steps past its start: it grows to its
// full 800 at step 15 and fades out to nothing by step 31. `centre` is the node's origin in view
// space, `slice` the depth into the volume texture shared by the four corners.
void hyperjump_flare_corners(float cx, float cy, float cz, int c, float slice, FlareVertex out[4]);
// Draws that flare over everything at the origin of the renderer's world and view matrices.
void draw_hyperjump_flare(int c);
