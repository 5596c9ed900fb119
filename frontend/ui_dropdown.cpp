/*
 * Lets the player pick another screen from a menu that drops down over the page. ui_screen_menu
 * turns the player's situation into a row of SCREEN_MENUS, and ui_dropdown shows that row's image
 * pair and returns an index into the row. ui_dropdown saves the page under the menu, unrolls the
 * image, follows the cursor and puts the page back whether or not a row was chosen. The same row
 * choice, with a table of its own, serves the screen hot keys.
 */
#include "frontend/ui_dropdown.h"

#include <strings.h>

#include <algorithm>

#include "computers/screen_frame.h"
#include "frontend/ui_event_loop.h"
#include "frontend/ui_hotspots.h"
#include "frontend/ui_host.h"
#include "frontend/ui_input.h"
#include "render/host_services.h"
#include "ship/gamer.h"
#include "sound/frame_sound.h"

// Entries after the -1 are zero-filled, so a reader must stop at the -1.
const int SCREEN_MENUS[screen_menu_rows][screen_menu_width + 1] = {
    {20, 18, 19, 8, 11, 10, 17, -1},
    {20, 18, 19, 9, 8, 10, 17, -1},
    {20, 18, 8, 10, 17, -1},
    {20, 18, 9, 10, 17, -1},
    {20, 10, 17, -1},
    {20, -1},
};

ui_bitmap screen_menu_bitmaps[screen_menu_rows][2] = {};
uint8_t ui_screen_menu_locked = 0;

namespace {

constexpr float first_unroll_height = 4.0f;

constexpr int instant_action_row = 5;
constexpr int no_craft_row = 4;

constexpr int menu_y = 110;
constexpr int menu_x = 630;
constexpr int menu_first_row = 17;
constexpr int menu_row_height = 30;
// The live area starts at 37, well above the image at 110, so the cursor can travel from the strip
// that opens the menu down to the rows without closing it.
constexpr int menu_area_top = 37;
constexpr int menu_area_left = 630;
constexpr int menu_area_right = 912;

// Rows by craft class: docked, in space; for the drop-down and for the hot keys.
struct RowPair {
    int docked;
    int in_space;
};
constexpr RowPair dropdown_rows[] = {{1, 0}, {2, 4}, {3, 2}, {3, 2}, {4, 4}};
// Differs from dropdown_rows only for craft 3 when docked: row 2 offers screen 8 where row 3
// offers screen 9.
constexpr RowPair hot_key_rows[] = {{1, 0}, {2, 4}, {3, 2}, {2, 2}, {4, 4}};

struct Dropdown {
    const ui_bitmap* images;
    int y;
    int x;
    int count;
    int first_row_offset;
    int row_height;
    int area_top;
    int area_left;
    int area_bottom;
    int area_right;
};

bool cursor_in_area(const Dropdown& menu, int* cursor_y)
{
    int x = 0;
    ui_mouse_position(&x, cursor_y);
    return point_in_rect(*cursor_y, x, menu.area_top, menu.area_left, menu.area_bottom, menu.area_right);
}

// Shows ever more of the image's bottom rows at its top, one row per millisecond; false when
// the cursor left the live area.
bool unroll(const Dropdown& menu, const ui_bitmap& background)
{
    const ui_bitmap& image = menu.images[0];
    uint32_t last_ms = ui_host.clock_ms();
    for (float shown = first_unroll_height; shown < static_cast<float>(image.height);) {
        const int rows = static_cast<int>(shown);
        // The page goes back first because the image is drawn keyed: its transparent pixels would
        // otherwise keep what the previous step drew there.
        ui_blit(background, menu.y, menu.x, 0);
        // With an image height of 200 and 54 rows shown, image rows 146 to 199 land at menu.y, so
        // the menu seems to slide down from behind its top edge.
        ui_blit_part(image, image.height - rows, 0, rows, image.width, menu.y, menu.x, 1);
        ui_idle();
        host_services.present_frame();
        int cursor_y = 0;
        if (!cursor_in_area(menu, &cursor_y))
            return false;
        const uint32_t now = ui_host.clock_ms();
        shown += static_cast<float>(now - last_ms);
        last_ms = now;
    }
    return true;
}

void draw_row(const Dropdown& menu, const ui_bitmap& image, int row)
{
    const int top = menu.first_row_offset + row * menu.row_height;
    ui_blit_part(image, top, 0, menu.row_height, image.width, menu.y + top, menu.x, 1);
}

// Clamps to the rows at both ends, so count must be at least 1. In the screen menu, y 190 gives
// 190 - 110 - 17 = 63 and so row 2, while the strip above the image gives row 0.
int row_under(const Dropdown& menu, int cursor_y)
{
    const int below_first_row = cursor_y - menu.y - menu.first_row_offset;
    if (below_first_row < 0)
        return 0;
    return std::min(below_first_row / menu.row_height, menu.count - 1);
}

// Highlights the row under the cursor until a button chooses it (the row) or the cursor leaves
// the live area (-1).
int choose_row(const Dropdown& menu)
{
    int highlighted = -1;
    for (;;) {
        int cursor_y = 0;
        const bool inside = cursor_in_area(menu, &cursor_y);
        host_services.present_frame();
        ui_idle();
        if (!inside)
            return -1;
        const int row = row_under(menu, cursor_y);
        if (row != highlighted) {
            if (highlighted >= 0)
                draw_row(menu, menu.images[0], highlighted);
            ui_play_sound("fe01.wav");
            draw_row(menu, menu.images[1], row);
            highlighted = row;
        }
        // Tested after the highlight is set, so a button that is down on the first pass already
        // returns a valid row.
        if (ui_read_mouse_buttons() != 0)
            return highlighted;
        ui_host.sleep_ms(ui_pass_sleep_ms);
    }
}

}  // namespace

uint8_t ui_lock_screen_menu(uint8_t value)
{
    const uint8_t previous = ui_screen_menu_locked;
    ui_screen_menu_locked = value;
    return previous;
}

ScreenMenuSituation current_screen_menu_situation()
{
    if (gamer == nullptr)
        return {false, craft_class(), false, false};
    return {gamer->gameMode == game_mode_instant_action && gamer->instantAction != 0, craft_class(),
        gamer->dockLocation[0] != '\0', strcasecmp(gamer->assetClass, "None") == 0};
}

// Instant action goes before everything else, then, for hot keys only, the asset class "None";
// after that craft and docking decide. Craft 1 gives row 2 docked and row 4 in space.
int screen_menu_row(const ScreenMenuSituation& situation, bool hot_keys)
{
    if (situation.instant_action)
        return instant_action_row;
    if (hot_keys && situation.asset_none)
        return no_craft_row;
    // A craft outside 0 to 4 counts as 0, which keeps the table index in range.
    const int craft = situation.craft >= 0 && situation.craft <= 4 ? situation.craft : 0;
    const RowPair& rows = hot_keys ? hot_key_rows[craft] : dropdown_rows[craft];
    return situation.docked ? rows.docked : rows.in_space;
}

bool screen_menu_offers(int row, int screen)
{
    for (int i = 0; i < screen_menu_width && SCREEN_MENUS[row][i] != -1; ++i) {
        if (SCREEN_MENUS[row][i] == screen)
            return true;
    }
    return false;
}

int ui_screen_menu()
{
    if (ui_screen_menu_locked != 0)
        return -1;
    const int row = screen_menu_row(current_screen_menu_situation(), false);
    int count = 0;
    while (count < screen_menu_width && SCREEN_MENUS[row][count] != -1)
        ++count;
    const ui_bitmap* const images = screen_menu_bitmaps[row];
    const int chosen = ui_dropdown(images, menu_y, menu_x, count, menu_first_row, menu_row_height, menu_area_top,
        menu_area_left, menu_y + images[0].height, menu_area_right);
    return chosen >= 0 ? SCREEN_MENUS[row][chosen] : -1;
}

int ui_dropdown(const ui_bitmap* images, int y, int x, int count, int first_row_offset, int row_height,
    int area_top, int area_left, int area_bottom, int area_right)
{
    const Dropdown menu = {images, y, x, count, first_row_offset, row_height, area_top, area_left, area_bottom,
        area_right};
    ui_play_sound("fe04.wav");
    ui_bitmap background = {0, 0, -1, 0};
    ui_subscreen_grab(&background, y, x, images[0].height, images[0].width);
    const bool unrolled = unroll(menu, background);
    ui_blit(background, y, x, 0);
    int chosen = -1;
    if (unrolled) {
        ui_blit(images[0], y, x, 1);
        sound_stop_all();
        chosen = choose_row(menu);
    }
    sound_stop_all();
    ui_blit(background, y, x, 0);
    ui_bitmap_free(&background);
    // Waits for the release so that the click which chose a row is not also taken as a press on
    // the page beneath.
    ui_wait_mouse_release();
    return chosen;
}
