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
