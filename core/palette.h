// The 256-colour palette of the 2D interface (6-bit components, 0..63) and the daylight ramp
// in entries 240..254 that follows the time of day on a planet surface.
#pragma once

#include <array>
#include <cstdint>

struct region;

struct palette_entry
{
    uint8_t red;
    uint8_t green;
    uint8_t blue;
};

inline constexpr int palette_size = 256;

// The live palette that drawing reads.
extern std::array<palette_entry, palette_size> palette;

// The fixed base palette: 16 EGA colours, a grey scale, red and orange-to-yellow ramps and
// earth tones in 0..159, black up to 254, white at 255.
extern const std::array<palette_entry, palette_size> base_palette;

// The last daylight level applied (10..60), or -1 when the next update must rebuild the ramp.
// Region transitions set it to -1.
extern int daylight_level;

// keep 0 copies the base palette into the live one; every call makes entry 255 white.
void palette_load(int keep);

// The region whose daylight the palette shows (null: the ramp stays as it is); filled in from
// above at start-up, null until then.
extern const region* (*palette_daylight_region)();

// Rebuilds the ramp for the shown region when its daylight level changed; called every frame.
void palette_update_daylight();

// The ramp of a region at a game minute: only a planet-surface region whose kind has bit 1 and
// that has an entry item with a day length gets one; a level equal to daylight_level changes
// nothing.
void palette_apply_daylight(const region* shown, uint32_t minute);
