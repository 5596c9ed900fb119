// The command craft's probe page on the second display: the status of one of its ten probes.
#include <cstdint>
#include <cstdio>
#include <cstring>

#include "core/game_clock_text.h"
#include "core/region_table.h"
#include "core/text_table.h"
#include "hud/hud_canvas.h"
#include "hud/hud_helpers.h"
#include "hud/mfd_pages.h"
#include "objects/craft_control.h"
#include "objects/craft_slots.h"
#include "objects/dynamic.h"
#include "objects/object_names.h"
#include "world/item_models.h"
#include "world/region_names.h"

namespace {

// Shows one of ten probes as a title and a fixed set of rows. The cursor byte in the player's
// craft control picks the probe and is wrapped in place, but the probe slots are those of the
// craft in slot 0. A slot without an object still prints its rows, with dashes for what only the
// object could tell.
constexpr int probe_page_byte = 3;  // the second display's page whose cursor byte picks the probe
constexpr int probe_count = 10;
constexpr int probe_align_left = 0;
constexpr int probe_align_centre = 8;
constexpr uint32_t probe_colour = 15;
constexpr const char* probe_none = "---";

class probe_rows {
public:
    probe_rows(int x, int y, int step) : x_(x), y_(y), step_(step) {}

    void row(const char* label_key, const char* value)
    {
        char text[128];
        std::snprintf(text, sizeof text, "%s: %s", text_lookup(label_key), value);
        hud_target().textPalette(text, x_, y_, probe_align_left, 0, probe_colour, false);
        y_ += step_;
    }

private:
    int x_;
    int y_;
    int step_;
};

// Writes the wrapped value back, so the next step starts from it: 10 becomes 0 and -1 becomes 9.
int probe_wrap(int8_t& index)
{
    if (index > probe_count - 1)
        index = 0;
    else if (index < 0)
        index = probe_count - 1;
    return index;
}

// The running program the probe menu set.
const char* probe_program_key(const probe_slot& slot)
{
    return slot.silent != 0 ? "HUD_P_SILENT" : "HUD_P_NORMAL";
}

}  // namespace

void probe_page_draw(int left, int right, int top, int)
{
    craft_control* const player = craft_control_of(player_craft);
    if (player == nullptr)
        return;
    const int index = probe_wrap(reinterpret_cast<int8_t&>(player->mode_bytes_d[probe_page_byte]));
    const probe_slot& slot = craft_control_of(&craft_slots[0])->probe_slots[index];
    dynamic* const probe = slot.object;

    char title[96];
    probe_label(title, index);
    hud_target().textPalette(title, (left + right) / 2, top + 1, probe_align_centre, 0, probe_colour, false);

    probe_rows rows(left + 1, top + hud_h(12) + 1, hud_h(12));
    rows.row("HUD_P_STATUS", probe_state_text(slot));
    const bool placed = probe != nullptr && probe->region != nullptr;
    rows.row("HUD_P_REGION", placed ? region_display_name(probe->region->name) : probe_none);
    rows.row("HUD_P_PLANET2", probe != nullptr && probe->orbit_body != nullptr ? text_lookup("HUD_P_PLANET1") : probe_none);
    // The placeholder has a blank in it so that the split below gives dashes for both the date and
    // the time.
    char stamp[32] = "--- ---";
    if (probe != nullptr)
        format_game_datetime(static_cast<uint32_t>(slot.launch_minute), stamp, sizeof stamp);
    // The stamp is cut at its first blank and the time points into the same buffer. The blank must
    // be overwritten before the date row is printed, or that row would show both parts.
    char* const blank = std::strchr(stamp, ' ');
    const char* const time = blank != nullptr ? blank + 1 : "";
    if (blank != nullptr)
        *blank = '\0';
    rows.row("HUD_P_DATE", stamp);
    rows.row("HUD_P_TIME", time);
    rows.row("HUD_P_PROGRAM", probe != nullptr ? text_lookup(probe_program_key(slot)) : probe_none);
    // A probe whose goal is itself counts as having no target.
    dynamic* const goal = probe != nullptr ? probe->get_goal() : nullptr;
    rows.row("HUD_P_TARGET", goal != nullptr && goal != probe ? object_display_name(goal) : probe_none);
    // Both numbers come from the slot, so this row shows figures even without a probe object.
    char jumps[32];
    // The field cleared at each launch counts the probe's jumps.
    std::snprintf(jumps, sizeof jumps, "%d/%d", slot.launch_word, slot.range());
    rows.row("HUD_P_JUMPS", jumps);
}
