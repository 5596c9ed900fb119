/*
 * Shows the main menu over its picture, turns mouse and keyboard into one choice code and returns
 * the result the game goes on with. main_menu loads the picture and runs main_menu_loop, and does
 * both again while the answer is menu_again, as after the options screen or a change of window
 * size. A hot spot carries the scan code of the key that makes the same choice, so take_choice
 * serves both kinds of input. Drawing, highlight and hit test share main_menu_picture_rect and
 * therefore agree at every screen size. The notice of main_menu_tell lives between visits to the
 * menu.
 */
#include "shell/main_menu.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <string>
#include <system_error>

#include "core/config_mgr.h"
#include "core/diagnostics.h"
#include "core/text_table.h"
#include "core/working_dir.h"
#include "draw/g2d_frame.h"
#include "draw/g2d_shapes.h"
#include "draw/g2d_text.h"
#include "draw/hud_layout.h"
#include "draw/texture_tree.h"
#include "platform/gpu/device.h"
#include "platform/window/process.h"
#include "render/gfx.h"
#include "render/texture_entry.h"
#include "shell/entry.h"
#include "shell/frame_loop.h"
#include "shell/front_switch.h"
#include "shell/key_input.h"
#include "shell/window_proc.h"
#include "shell/window_size.h"
#include "ship/gamer.h"
#include "ship/player_frame.h"
#include "ship/screens.h"
#include "sound/frame_sound.h"

// Each row is the choice code, then left, top, right and bottom in units of the 640 by 480
// reference size, whatever the size of the picture file.
const HotSpotLayout hot_spots_4x3 = {640, 480,
    {
        {19, 8, 458, 60, 477},
        {46, 71, 458, 111, 477},
        {23, 120, 458, 260, 477},
        {38, 270, 458, 344, 477},
        {31, 354, 458, 435, 477},
        {50, 445, 458, 508, 477},
        {24, 518, 458, 581, 477},
        {16, 591, 458, 630, 477},
    }};

// The same eight codes as in the other table; a choice added to one needs its place in the other.
const HotSpotLayout hot_spots_wide = {1280, 720,
    {
        {19, 30, 688, 118, 715},
        {46, 158, 688, 220, 715},
        {23, 265, 688, 500, 715},
        {38, 545, 688, 665, 715},
        {31, 707, 688, 842, 715},
        {50, 887, 688, 990, 715},
        {24, 1030, 688, 1136, 715},
        {16, 1180, 688, 1244, 715},
    }};

namespace {

constexpr const char* version_text = "2.00.01";
constexpr const char* background_4x3 = "mmenu_1024x768.png";
constexpr const char* background_wide = "mmenu_1280x720.png";
constexpr uint32_t highlight_colour = 0x40ffcc1d;
constexpr int highlight_chamfer = 4;
constexpr int version_colour = 6;
constexpr int caption_colour = 15;
constexpr int align_right_bottom = 6;
constexpr int version_right_margin = 16;
constexpr int version_bottom_margin = 40;
constexpr int version_row_gap = 4;
constexpr int align_centre = 9;
constexpr int menu_font = 0;
// Both ends belong to the range: a gamer status of 2, 3, 4 or 5 means the career cannot be
// resumed.
constexpr int career_over_first = 2;
constexpr int career_over_last = 5;
constexpr int profile_slots_screen = 26;

// Keys of the choices.
// What the game could not do on the way back to the menu; shown until the player's next choice.
std::string menu_notice;

constexpr int key_escape = 1;
constexpr int key_q = 16;
constexpr int key_e = 18;
constexpr int key_r = 19;
constexpr int key_i = 23;
constexpr int key_o = 24;
constexpr int key_s = 31;
constexpr int key_l = 38;
constexpr int key_c = 46;
constexpr int key_m = 50;

struct ScaledRect {
    int x0;
    int y0;
    int x1;
    int y1;
};

// The hot spots lie on the picture, wherever it is drawn.
ScaledRect scale_to_screen(const HotSpotLayout& layout, const HotSpot& spot)
{
    // Edges are scaled, cut to whole pixels and then shifted by the picture's corner. On a 1920 by
    // 1080 screen the first wide spot, 30, 688, 118, 715, becomes 45, 1032, 177, 1072.
    const ScreenRect picture = main_menu_picture_rect(layout);
    const double sx = static_cast<double>(picture.width) / layout.reference_width;
    const double sy = static_cast<double>(picture.height) / layout.reference_height;
    return {picture.x + static_cast<int>(spot.x0 * sx), picture.y + static_cast<int>(spot.y0 * sy),
        picture.x + static_cast<int>(spot.x1 * sx), picture.y + static_cast<int>(spot.y1 * sy)};
}

// The highest top edge of the layout's choices on this screen.
int choice_row_top(const HotSpotLayout& layout)
{
    // Starting from the screen height lets the first spot on the screen replace it. Within each
    // table the tops are equal now, but the minimum also holds for uneven rows.
    int top = screen_height;
    for (const HotSpot& spot : layout.spots)
        top = std::min(top, scale_to_screen(layout, spot).y0);
    return top;
}

void wait_for_mouse_release()
{
    // The messages must be pumped here, or the release would not be noticed and the loop would not
    // end. Without the wait, the press that made a choice could count again on the next screen.
    while (mouse_buttons != 0)
        pump_messages();
}

void release_background(int background)
{
    // A negative handle means no picture was loaded; the texture tree is freed in either case.
    if (renderer != nullptr && background >= 0)
        renderer->releaseTexture(background);
    texture_tree_free();
}

// The resume choice; the career may have ended since the profile was saved.
int resume_profile(int background)
{
    main_menu_draw(background, text_lookup("RESTORING_GAME"));
    char text[64];
    std::snprintf(text, sizeof text, "Resume Profile... %d", config_mgr.getInt("PlayerProfile"));
    if (debug_log != nullptr)
        std::fprintf(debug_log, "%s\n", text);
    if (gamer != nullptr) {
        captains_log_entry("System", text);
        // A finished career leads to the profile screen instead of the flight: status 3 gives
        // menu_profiles, status 1 gives menu_resume. The log entry is written in both cases, and
        // without a gamer the test is skipped.
        if (gamer->status >= career_over_first && gamer->status <= career_over_last)
            return menu_profiles;
    }
    return_screen = screen_flight;
    return menu_resume;
}

// The menu's answer to a choice code (the command code modulo 100); 0 to go on waiting.
int take_choice(int choice, int background)
{
    switch (choice) {
    case key_escape:
    case key_q:
    case key_e:
        main_menu_draw(background, nullptr);
        return menu_quit;
    case key_r:
    case key_c:
        main_menu_draw(background, text_lookup("PLEASE_WAIT"));
        // Both kinds of new game go on to the profile screen; this flag is what tells them apart.
        new_game_is_roam = choice == key_r ? 1 : 0;
        return menu_profiles;
    case key_i:
        return menu_instant_action;
    case key_o:
        main_menu_draw(background, text_lookup("PLEASE_WAIT"));
        // The click that chose the options has to end first, or the options screen would start
        // with the button down.
        wait_for_mouse_release();
        options_screen(true);
        // Makes main_menu load the picture again, at whatever size the screen has after the
        // options.
        return menu_again;
    case key_s:
        main_menu_draw(background, text_lookup("PLEASE_WAIT"));
        // Replaces the flight screen that main_menu_loop set as the default; the result is
        // otherwise the same as for resuming.
        return_screen = profile_slots_screen;
        return menu_resume;
    case key_l:
        return resume_profile(background);
    case key_m:
        main_menu_draw(background, text_lookup("PLEASE WAIT"));
        new_game_is_roam = 0;
        start_multiplayer();
        return menu_quit;
    default:
        return 0;
    }
}

// Without its picture the menu is a black screen with nothing to click on.
[[noreturn]] void main_menu_picture_missing()
{
    // Needs a renderer, which main_menu has tested for. The name is found the same way as for
    // loading, so the message gives the file that was tried.
    char text[160];
    std::snprintf(text, sizeof text, "Main menu picture %s not found",
        main_menu_background(renderer->isWidescreen()));
    report_fatal_error(text);
    shutdown_and_exit(1);
}

}  // namespace

const char* main_menu_background(bool widescreen)
{
    return widescreen ? background_wide : background_4x3;
}

ScreenRect main_menu_picture_rect(const HotSpotLayout& layout)
{
    // The smaller ratio keeps the whole picture visible in its own shape, with equal bars on the
    // two sides left over. The 1280 by 720 layout on a 1600 by 1200 screen has ratios 1.25 and
    // 1.67, so the picture is 1600 by 900 and starts at y 150.
    const double scale = std::min(static_cast<double>(screen_width) / layout.reference_width,
        static_cast<double>(screen_height) / layout.reference_height);
    // The limit keeps rounding from making the picture larger than the screen.
    const int width = std::min(screen_width, static_cast<int>(std::lround(layout.reference_width * scale)));
    const int height = std::min(screen_height, static_cast<int>(std::lround(layout.reference_height * scale)));
    return {(screen_width - width) / 2, (screen_height - height) / 2, width, height};
}

int main_menu_load_background()
{
    // Callers take any negative value as no picture; only main_menu, when there is a renderer,
    // treats it as fatal.
    if (renderer == nullptr)
        return -1;
    // Resampled to the size it is drawn at: one blit then shows the whole picture once, where a
    // texture of the file's size would repeat on a larger screen.
    const ScreenRect picture = main_menu_picture_rect(current_hot_spots());
    return renderer->loadTexture(main_menu_background(renderer->isWidescreen()), 0, TEX_DEFAULT_POOL | TEX_NO_MIPMAPS,
        picture.width, picture.height);
}

const HotSpotLayout& current_hot_spots()
{
    // The same widescreen test picks the picture file, so the hot spots belong to the picture on
    // show. Without a renderer the 4x3 table is used.
    return renderer != nullptr && renderer->isWidescreen() ? hot_spots_wide : hot_spots_4x3;
}

ScreenPoint main_menu_version_corner(const HotSpotLayout& layout)
{
    const ScreenRect picture = main_menu_picture_rect(layout);
    // The text is bottom-aligned at the higher of two limits, so that it stays clear of the
    // choices. On the wide layout at 1280 by 720 they are 680 and 684, giving 680; at 1920 by 1080
    // they are 1040 and 1028, giving 1028.
    return {picture.x + picture.width - version_right_margin,
        std::min(picture.y + picture.height - version_bottom_margin, choice_row_top(layout) - version_row_gap)};
}

int hot_spot_hit(const HotSpotLayout& layout, const HotSpot& spot, int x, int y)
{
    // All four edges belong to the spot. Zero can stand for a miss because neither table has a
    // choice with code 0.
    const ScaledRect r = scale_to_screen(layout, spot);
    return x >= r.x0 && x <= r.x1 && y >= r.y0 && y <= r.y1 ? spot.code : 0;
}

int main_menu()
{
    // The menu runs without a player craft. The old one is put back at the end only if nothing has
    // set another in the meantime.
    dynamic* const kept_craft = player_craft;
    player_craft = nullptr;
    int result = menu_again;
    while (result == menu_again) {
        const int background = main_menu_load_background();
        // Without a renderer a negative handle is expected, and the loop still runs and takes
        // keys.
        if (renderer != nullptr && background < 0)
            main_menu_picture_missing();
        result = main_menu_loop(background);
        wait_for_mouse_release();
        release_background(background);
    }
    if (player_craft == nullptr)
        player_craft = kept_craft;
    last_hud_layout = -1;
    return result;
}

int main_menu_loop(int background)
{
    set_cursor_visible(1);
    // Kept for comparison, because the picture was resampled for this size and has to be loaded
    // again once the screen differs.
    const int width = screen_width;
    const int height = screen_height;
    // A press left over from before the menu must not count as a click on whatever lies under the
    // pointer.
    mouse_buttons = 0;
    return_screen = screen_flight;
    if (renderer != nullptr)
        renderer->clear(platform::gpu::clear_target | platform::gpu::clear_zbuffer | platform::gpu::clear_stencil);
    for (;;) {
        pump_messages();
        if (renderer != nullptr)
            renderer->clear(platform::gpu::clear_target);
        update_music();
        // Tested right after the messages, which can bring a resize, and before anything is drawn
        // with the outdated picture. The notice is not cleared on this path, so it shows again
        // after the reload.
        if (screen_width != width || screen_height != height)
            return menu_again;
        const int hot = main_menu_draw(background, nullptr);
        // A left click on a hot spot goes before the keyboard, whose next key then stays queued. A
        // click elsewhere chooses nothing, and the keys are read as usual.
        const int code = (mouse_buttons & 1) != 0 && hot != -1 ? hot : read_command_key();
        if (code == 0)
            continue;
        // The remainder strips the modifiers, which add 100, 200 and 400: Shift+R comes as 119 and
        // Alt+R as 219, and both give 19.
        const int result = take_choice(code % 100, background);
        if (result != 0) {
            // Reached only when a choice was accepted; a key without meaning leaves the notice on
            // the screen.
            menu_notice.clear();
            return result;
        }
    }
}

int main_menu_draw(int background, const char* caption)
{
    // The object lives until whichever return ends the function, so all the drawing below happens
    // within its lifetime.
    g2d_frame frame;
    if (renderer != nullptr && background >= 0) {
        const ScreenRect picture = main_menu_picture_rect(current_hot_spots());
        renderer->blit(background, picture.x, picture.y, 0, 0, picture.width, picture.height, 0, 1.0f);
    }
    // With a caption the choices are out of use: no version, notice or highlight is drawn, and -1
    // reports that nothing is under the pointer.
    if (caption != nullptr) {
        draw_text_palette(caption, screen_width / 2, screen_height / 2, align_centre, menu_font, caption_colour, false);
        return -1;
    }
    const HotSpotLayout& layout = current_hot_spots();
    char version[32];
    std::snprintf(version, sizeof version, "v %s", version_text);
    const ScreenPoint corner = main_menu_version_corner(layout);
    draw_text_palette(version, corner.x, corner.y, align_right_bottom, menu_font, version_colour, false);
    if (!menu_notice.empty())
        draw_text_palette(menu_notice.c_str(), screen_width / 2, screen_height / 2, align_centre, menu_font, caption_colour,
            false);
    // The first spot hit ends the search, so at most one is highlighted; the spots within a table
    // do not overlap.
    for (const HotSpot& spot : layout.spots) {
        if (hot_spot_hit(layout, spot, mouse_x, mouse_y) == 0)
            continue;
        const ScaledRect r = scale_to_screen(layout, spot);
        fill_chamfered_rect(r.x0, r.y0, r.x1, r.y1, highlight_chamfer, highlight_colour);
        return spot.code;
    }
    return -1;
}

void main_menu_tell(const char* text)
{
    // The text is copied, so the caller's buffer may go afterwards. It must not be null, and it
    // replaces an earlier notice.
    menu_notice = text;
}

void main_menu_tell_before_quit(const char* text)
{
    // This runs outside main_menu, so it loads and releases a picture of its own. If that fails,
    // the text is still drawn, without the picture.
    const int background = main_menu_load_background();
    mouse_buttons = 0;
    for (;;) {
        pump_messages();
        if (renderer != nullptr)
            renderer->clear(platform::gpu::clear_target);
        main_menu_draw(background, text);
        // Any key or a left click anywhere is the answer. Buttons were cleared before the loop, so
        // an older press does not dismiss the text unread.
        if ((mouse_buttons & 1) != 0 || read_command_key() != 0)
            break;
    }
    wait_for_mouse_release();
    release_background(background);
}

std::vector<std::string> multiplayer_arguments(bool windowed)
{
    std::vector<std::string> arguments;
    // The windowed switch comes first when present: "/w", "/c", "/logchat"; otherwise only the
    // last two are passed.
    if (windowed)
        arguments.push_back("/w");
    arguments.push_back("/c");
    arguments.push_back("/logchat");
    return arguments;
}

void start_multiplayer()
{
    const std::filesystem::path program = std::filesystem::path(working_dir) / multiplayer_program;
    std::error_code error;
    // The form with an error code does not throw: a program that is missing or cannot be looked up
    // just ends the function, and the caller is not told.
    if (!std::filesystem::exists(program, error))
        return;
    // Only window mode 2 counts as windowed for the other program; modes 0 and 1 start it without
    // "/w".
    if (platform::start_process(program.string(), multiplayer_arguments(window_mode == 2), working_dir))
        pump_messages();
}
