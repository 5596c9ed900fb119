/*
 * Draws system icons from one sheet, tinted by whether the system is present, how healthy it is
 * and the blink. The player's ship sums up a list of systems by the worst of them; fighters,
 * shuttles and vehicles find their record by craft slot and use the first listed system. All paths
 * end in system_icon_blit, which also plays the hit flash. That step counts down a timer in the
 * craft's control, so drawing an icon changes state.
 */
#include "hud/status_icons.h"

#include <algorithm>
#include <span>

#include "core/asset_manager.h"
#include "core/fixed_math.h"
#include "core/frame_clock.h"
#include "draw/g2d_frame.h"
#include "hud/hud_canvas.h"
#include "objects/craft_control.h"
#include "objects/craft_slots.h"
#include "objects/dynamic.h"
#include "ship/craft_records.h"
#include "ship/gamer.h"
#include "ship/ship_systems.h"

Bitmap* system_icon_sheet = nullptr;

namespace {

constexpr int icon_cell_size = 32;
// Of each 32 x 32 cell, texel rows 8-21 show (the cell drawing keeps columns 1-30).
constexpr float icon_texel_top = 8.0f;
constexpr float icon_texel_bottom = 21.0f;
constexpr int icon_zoom_ms = 500;
constexpr int16_t system_status_failed = 4;
constexpr uint32_t icon_absent = 0xFF3F3F3F;
constexpr uint32_t icon_healthy = 0xFF7F0000;
constexpr uint32_t icon_damaged = 0xFFFFFF00;
constexpr uint32_t icon_critical_on = 0xFF7F0000;
// Almost transparent, so a critical icon nearly vanishes in the off phase; the fighter's version
// below stays opaque and turns bright red.
constexpr uint32_t icon_critical_off = 0x0FFF0000;
constexpr uint32_t icon_critical_off_fighter = 0xFFFF0000;
constexpr uint32_t icon_failed_on = 0xFF7F0000;
constexpr uint32_t icon_failed_off = 0xFF3F3FFF;

// Health from 90 up is healthy, 26 to 89 damaged, and 25 or less blinks. Presence is tested first
// because an absent system arrives with the starting health of 100.
uint32_t icon_colour(bool present, int lowest, bool fighter)
{
    if (!present)
        return icon_absent;
    if (lowest >= 90)
        return icon_healthy;
    if (lowest > 25)
        return icon_damaged;
    if (blink_on != 0)
        return icon_critical_on;
    return fighter ? icon_critical_off_fighter : icon_critical_off;
}

bool icon_hit(const system_icon_list& list)
{
    const craft_control* control = craft_control_of(player_craft);
    if (control == nullptr)
        return false;
    // A negative count would turn into a huge size in the cast, so it is raised to 0 and gives an
    // empty list.
    const std::span<const int> systems(list.systems, static_cast<size_t>(std::max(0, list.count)));
    return std::find(systems.begin(), systems.end(), control->hit_system) != systems.end();
}

// The first listed system of a vehicle's own record, tested against the vehicle's asset class.
void vehicle_icon(int x, int y, int width, int height, int icon, const system_icon_list& list,
    std::span<const ship_system> systems, bool fighter)
{
    // These values stand when the list is empty, the craft or its class is null, or the system is
    // not fitted, and they give the absent colour.
    bool present = false;
    int health = 100;
    if (list.count > 0 && player_craft != nullptr) {
        const AssetClass* asset = player_craft->asset_class();
        const int system = list.systems[0];
        // The size test also covers a missing record: its span is empty, so no system number fits.
        if (asset != nullptr && asset->hasSystem(system) && system >= 0 &&
            system < static_cast<int>(systems.size())) {
            present = true;
            health = ship_system_health(systems[static_cast<size_t>(system)]);
        }
    }
    system_icon_blit(x, y, width, height, icon_colour(present, health, fighter), icon, icon_hit(list));
}

// The vehicle record of the player's slot among the records of its kind, or null.
template <typename Record, size_t N>
const Record* vehicle_record(Record (&records)[N], int first_slot)
{
    if (player_craft == nullptr)
        return nullptr;
    // Each kind of craft owns a run of slots: with first slot 17, slot 19 is record 2. A slot
    // outside the run gives null, as when a fighter's icon is asked for while the player flies a
    // shuttle.
    const int index = player_craft->slot - first_slot;
    return index >= 0 && index < static_cast<int>(N) ? &records[index] : nullptr;
}

template <typename Record>
std::span<const ship_system> record_systems(const Record* record)
{
    if (record == nullptr)
        return {};
    return std::span<const ship_system>(record->systems);
}

}  // namespace

void system_icon_blit(int x, int y, int width, int height, uint32_t argb, int icon, bool hit)
{
    craft_control* control = craft_control_of(player_craft);
    if (hit && control != nullptr && control->hit_flash_ms > 0) {
        // Each hit icon drawn takes off the frame's time, so drawing several for one hit in a
        // frame shortens the flash.
        control->hit_flash_ms = std::max(0, control->hit_flash_ms - frame_ms);
        if (control->hit_flash_ms > 0) {
            // A fresh hit fills the page and shrinks back within 500 ms.
            const int page_x = (viewport.left + viewport.right) / 2;
            const int page_y = (viewport.top + viewport.bottom) / 2;
            // Taken before width and height grow, because the icon's own centre is where the
            // shrinking ends.
            const int cx = x + width / 2;
            const int cy = y + height / 2;
            const int flash = control->hit_flash_ms;
            // Moves the centre by the share of the flash still left: at 500 it is the viewport's
            // centre, at 250 halfway, at 0 the icon's place. Size follows the same share, so a
            // 40-pixel icon in a 640-pixel viewport is 40 + 300 = 340 wide at 250.
            const int zoomed_cx = cx + muldiv(page_x - cx, flash, icon_zoom_ms);
            const int zoomed_cy = cy + muldiv(page_y - cy, flash, icon_zoom_ms);
            width += muldiv(viewport.right - viewport.left - width, flash, icon_zoom_ms);
            height += muldiv(viewport.bottom - viewport.top - height, flash, icon_zoom_ms);
            x = zoomed_cx - width / 2;
            y = zoomed_cy - height / 2;
        }
    }
    hud_target().bitmapCell(static_cast<float>(x), static_cast<float>(y), static_cast<float>(x + width),
        static_cast<float>(y + height), argb, icon, icon_cell_size, icon_cell_size, icon_texel_top, icon_texel_bottom,
        system_icon_sheet);
}

void system_icon_draw(int x, int y, int width, int height, int icon, const system_icon_list& list)
{
    const AssetClass* asset = player_asset_class();
    bool present = false;
    int lowest = 100;
    // Without a player record the loop does not run and the icon is drawn as absent.
    for (int k = 0; k < list.count && gamer != nullptr; ++k) {
        const int system = list.systems[k];
        // Systems the class lacks are passed over and do not pull the health down.
        if (asset == nullptr || !asset->hasSystem(system) || system < 0 || system >= gamer_ship_systems)
            continue;
        const ship_system& entry = gamer->systems[system];
        // One failed system outranks the health of all the others, so the icon is drawn at once
        // and the rest of the list is not read.
        if (entry.status == system_status_failed) {
            system_icon_blit(x, y, width, height, blink_on != 0 ? icon_failed_on : icon_failed_off, icon,
                icon_hit(list));
            return;
        }
        present = true;
        // The weakest system sets the colour: 95, 60 and 30 give 30, which shows as damaged.
        lowest = std::min(lowest, static_cast<int>(ship_system_health(entry)));
    }
    system_icon_blit(x, y, width, height, icon_colour(present, lowest, false), icon, icon_hit(list));
}

void fighter_system_icon_draw(int x, int y, int width, int height, int icon, const system_icon_list& list)
{
    const FC_CLASS* record = gamer != nullptr ? vehicle_record(gamer->fighters, 1) : nullptr;
    vehicle_icon(x, y, width, height, icon, list, record_systems(record), true);
}

void shuttle_system_icon_draw(int x, int y, int width, int height, int icon, const system_icon_list& list)
{
    const SC_CLASS* record = gamer != nullptr ? vehicle_record(gamer->shuttles, 17) : nullptr;
    vehicle_icon(x, y, width, height, icon, list, record_systems(record), false);
}

void vehicle_system_icon_draw(int x, int y, int width, int height, int icon, const system_icon_list& list)
{
    const OC_CLASS* record = gamer != nullptr ? vehicle_record(gamer->vehicles, 33) : nullptr;
    vehicle_icon(x, y, width, height, icon, list, record_systems(record), false);
}
