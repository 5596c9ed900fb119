// The command craft's power page: ten of the ship's power consumers at a time, each with its
// allocated level and a gauge of it against the consumer's maximum.
#include <algorithm>
#include <cstdint>
#include <cstdio>

#include "core/asset_manager.h"
#include "core/fixed_math.h"
#include "core/text_table.h"
#include "hud/bar_gauges.h"
#include "hud/hud_canvas.h"
#include "hud/hud_helpers.h"
#include "hud/mfd_pages.h"
#include "objects/craft_control.h"
#include "objects/craft_slots.h"
#include "render/host_services.h"
#include "ship/gamer.h"

namespace {

constexpr int power_rows_per_half = 10;
constexpr int power_page_slot = 3;   // the first display's page whose list-page byte is the half
constexpr int power_align_right = 4;  // right end, top
constexpr uint32_t power_title_colour = 15;
constexpr uint32_t power_name_colour = 7;
constexpr uint32_t power_level_colour = 99;
constexpr uint32_t power_off_colour = 4;
constexpr int power_gauge_ramp = 1;

// The wider the screen, the more room the names get.
int power_name_share(int width)
{
    if (width < 800)
        return 28;
    if (width < 1024)
        return 40;
    if (width < 1152)
        return 30;
    if (width < 1280)
        return 35;
    return 40;
}

// The half shown, 0 or 1: stepping past either end turns it over.
int power_half(craft_control& control)
{
    auto& half = reinterpret_cast<int8_t&>(control.mode_bytes_a[power_page_slot]);
    if (half > 1)
        half = 0;
    else if (half < 0)
        half = 1;
    return half;
}

}  // namespace

void power_page_draw(int left, int right, int top, int)
{
    craft_control* const control = craft_control_of(player_craft);
    const AssetClass* const asset = gamer != nullptr ? gamer->getAssetClass() : nullptr;
    if (control == nullptr || asset == nullptr)
        return;
    const bool wide = screen_width >= 1024;
    const int row = hud_h(11);
    const int edge = right - muldiv(power_name_share(screen_width), right - left, 100);
    const int font = wide ? 0 : 2;
    const int bar_end = right - hud_w(wide ? 16 : 12);
    const bool large_ticks = screen_width >= 800;
    const int half = power_half(*control);
    hud_canvas& canvas = hud_target();

    int y = top + 1;
    canvas.textPalette(text_lookup("HUD_POWER_SYSTEMS_STATUS"), edge, y, power_align_right, font,
        power_title_colour, false);
    canvas.textPalette(half == 0 ? "(1)" : "(2)", right - 1, y, power_align_right, font, power_title_colour, false);
    y += row / 2 + row;

    const int count = static_cast<int>(asset->power_list.size());
    const int first = half * power_rows_per_half;
    const int last = std::min(count, first + power_rows_per_half);
    for (int j = first; j < last; ++j) {
        const PowerEntry& entry = asset->power_list[static_cast<size_t>(j)];
        const int level = gamer->powerAt(j);
        char text[16];
        std::snprintf(text, sizeof text, "%d", level);
        canvas.textPalette(entry.name, edge, y, power_align_right, font, power_name_colour, false);
        canvas.textPalette(text, right - 1, y, power_align_right, font,
            level != 0 ? power_level_colour : power_off_colour, false);
        // A consumer without a maximum saturates to a full gauge.
        const int percent = muldiv(level, 100, entry.first);
        hud_bar_gauge(edge + hud_w(4), y + row - hud_h(3), bar_end, y + hud_h(2), percent, percent,
            power_gauge_ramp, large_ticks, false, nullptr, false);
        y += row;
    }
}
