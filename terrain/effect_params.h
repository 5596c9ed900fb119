// The parameters the terrain engine's effects share: matrices transposed, colours as four floats
// byte / 255 of an ARGB word, the sun as the scene light's direction reordered, and the renderer's
// world transform.
#pragma once

#include <cstdint>

#include "core/dv_math.h"
#include "platform/gpu/effect.h"

// Red, green, blue, alpha / 255 of an ARGB word.
void effect_colour_floats(uint32_t argb, float out[4]);
void effect_set_colour(platform::gpu::Effect& effect, const char* name, uint32_t argb);
void effect_set_transposed(platform::gpu::Effect& effect, const char* name, const dvMatrix& m);
// "Sun" = (d.y, d.z, d.x, 1) with d the scene light's unit direction; returns d.
dvVector effect_set_sun(platform::gpu::Effect& effect);
// "ViewProj" = world x view x projection and "World" of the renderer.
void effect_set_world_view_proj(platform::gpu::Effect& effect);
// Seconds of the multimedia timer since `start_ms`.
float effect_seconds_since(uint32_t start_ms);
