/*
 * Turns palette indices into HUD colours. The player's craft chooses an index through its scheme
 * byte, and the base palette's components are scaled up and packed, either as they are or lifted
 * toward white by a fade level.
 */
#include "hud/hud_colour.h"

#include <algorithm>

#include "core/fixed_math.h"
#include "core/palette.h"
#include "objects/craft_control.h"
#include "objects/craft_slots.h"

namespace {

constexpr int hud_colour_without_craft = 10;

}  // namespace

const int HUD_COLORS[hud_colour_scheme_count] = {11, 96, 99, 10, 84, 88, 91, 15};

int hud_colour()
{
    const craft_control* control = player_craft != nullptr ? craft_control_of(player_craft) : nullptr;
    if (control == nullptr)
        return hud_colour_without_craft;
    // The scheme is a byte of the saved slot: a damaged save must not index past the table.
    return HUD_COLORS[control->hud_mode % hud_colour_scheme_count];
}

uint32_t base_palette_argb(int index)
{
    // The mask wraps the index into 256 entries. A full component of 63 gives 252, so the
    // brightest white is 0xFFFCFCFC.
    const palette_entry& e = base_palette[static_cast<size_t>(index & 0xFF)];
    return 0xFF000000u | static_cast<uint32_t>(e.red * 4) << 16 | static_cast<uint32_t>(e.green * 4) << 8 |
           static_cast<uint32_t>(e.blue * 4);
}

uint32_t hud_colour_argb()
{
    return base_palette_argb(hud_colour());
}

rgba_colour palette_fade_rgba(int index, int level)
{
    // k is the share of the gap to 255 that gets closed: level 223 gives 0, level -32 or lower
    // gives 255 (white), and level 96 gives 127, which lifts a component of 100 by 155 * 127 / 255
    // to 177.
    const int raised = std::max(0, level + 32);
    const int k = 255 - std::min(raised, 255);
    const palette_entry& e = base_palette[static_cast<size_t>(index & 0xFF)];
    const auto fade = [k](int c) { return std::clamp(c + std::max(0, muldiv(255 - c, k, 255)), 0, 255); };
    return {fade(e.red * 4), fade(e.green * 4), fade(e.blue * 4), 255};
}

uint32_t palette_fade_argb(int index, int level)
{
    const rgba_colour c = palette_fade_rgba(index, level);
    return static_cast<uint32_t>(c.alpha) << 24 | static_cast<uint32_t>(c.red) << 16 |
           static_cast<uint32_t>(c.green) << 8 | static_cast<uint32_t>(c.blue);
}
