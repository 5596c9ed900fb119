/*
 * Decides whether the tactical map may keep showing map_region, and otherwise resets the view and
 * paints noise. tacops_region_allowed only answers; tacops_fall_back changes the shared map state
 * and tacops_draw_static paints the frame. The noise pattern comes from random_table, with
 * game_rand choosing the rows, the run lengths and the starting word.
 */
#include "computers/tacops_static.h"

#include <cstdint>

#include "computers/tacops_draw.h"
#include "core/random.h"
#include "core/region_table.h"
#include "draw/camera_view.h"
#include "draw/g2d_frame.h"
#include "mission/save_file_globals.h"
#include "objects/craft_slots.h"
#include "objects/dynamic.h"
#include "render/host_services.h"
#include "world/command_state.h"
#include "world/menu_selection.h"
#include "world/tacops_state.h"

namespace {

constexpr int16_t static_open_region = 0x10;
constexpr int static_probe_slots = 10;
constexpr int static_noise_colour = 255;
constexpr int static_word_bits = 16;

bool static_probe_in(const region* where)
{
    if (craft_slots == nullptr)
        return false;
    for (int i = 0; i < static_probe_slots; ++i) {
        const dynamic* const probe = craft_slots[0].probe_slots[i].object;
        if (probe != nullptr && probe->region == where)
            return true;
    }
    return false;
}

// One row: runs of random length, skipped and drawn in turn; a drawn run plots a pixel for each
// set bit of the table's words, taken in order.
void static_row(int y, int& word, int& bit)
{
    // word and bit carry on from row to row, so the pattern does not restart at the left edge;
    // skipped runs use up no bits.
    bool drawn = false;
    for (int x = 0; x < screen_width;) {
        int run = game_rand() % screen_width;
        if (run > screen_width - x)
            run = screen_width - x;
        for (int i = 0; drawn && i < run; ++i) {
            if ((random_table[word] >> bit & 1) != 0)
                tacops_draw_dot(x + i, y, static_noise_colour);
            if (++bit == static_word_bits) {
                bit = 0;
                word = (word + 1) % random_table_size;
            }
        }
        // A run of length 0 still moves on one pixel, so the loop is sure to end.
        x += run > 0 ? run : 1;
        drawn = !drawn;
    }
}

}  // namespace

bool tacops_region_allowed()
{
    const region* const shown = map_region;
    const region* const own = player_craft != nullptr ? player_craft->region : nullptr;
    // A null map_region counts as allowed; testing it first lets the later checks read through
    // shown.
    if (shown == nullptr || own == shown || (own != nullptr && own == shown->parent))
        return true;
    if (shown == map_region_opened || (shown->flags & static_open_region) != 0)
        return true;
    return static_probe_in(shown);
}

void tacops_fall_back()
{
    map_region = player_craft != nullptr ? player_craft->region : nullptr;
    tacops_reset(1);
    selected_object = nullptr;
    // Copied after tacops_reset, so the view centres on the cursor as the reset left it.
    tacops_view_center = tacops_cursor;
}

void tacops_draw_static()
{
    screen_flash_ms = 0;
    clear_screen();
    int word = game_rand() % random_table_size;
    int bit = 0;
    for (int y = 0; y < screen_height; ++y) {
        // About one row in four gets noise; the others stay cleared.
        if ((game_rand() & 3) == 0)
            static_row(y, word, bit);
    }
    if (host_services.pump_messages != nullptr)
        host_services.pump_messages();
}
