/*
 * Runs the galaxy map page: opening loads the art, rates the computer's condition and places the
 * map, then frames repeat while they return 2, and closing frees the font and the map. A frame
 * handles a right-button drag first, then the menu, the arrow keys, the close key and last a left
 * click, which may change the destination. Drag and keys move the same scroll position, which is
 * clamped before the map is drawn from it. Presses are told from held buttons by comparing with
 * last_buttons, which outlives the frame.
 */
#include "computers/navitron.h"

#include <cctype>
#include <cstdio>
#include <cstring>

#include "computers/computer_pages.h"
#include "computers/navitron_chart.h"
#include "computers/page_frame.h"
#include "computers/screen_frame.h"
#include "core/nav_chart.h"
#include "core/text_table.h"
#include "frontend/screen_dispatch.h"
#include "frontend/ui_event_loop.h"
#include "frontend/ui_host.h"
#include "frontend/ui_hotspots.h"
#include "frontend/ui_input.h"
#include "menus/crew_ids.h"
#include "platform/input/key_codes.h"
#include "render/host_services.h"
#include "ship/gamer.h"
#include "ship/person.h"
#include "ship/screens.h"

ui_bitmap galaxy_bitmap = {0, 0, -1, 0};
float navitron_scroll_x = 0;
float navitron_scroll_y = 0;
int16_t navitron_state = navitron_working;
std::string previous_destination;
int navitron_next_screen = 0;

namespace {

int navitron_font = -1;

// The key now held of a pair of opposite arrows, and when it went down.
struct HeldArrow {
    // 0 while neither arrow of the pair is being timed.
    int key = 0;
    uint32_t since = 0;
};
HeldArrow horizontal_arrow;
HeldArrow vertical_arrow;

// The right-button drag in progress and the cursor position where it began.
struct Drag {
    bool on = false;
    int start_x = 0;
    int start_y = 0;
};
Drag right_drag;
// The buttons as of the last change handled, kept between frames so that a held button counts as
// one press.
int last_buttons = 0;

constexpr int nav_system = 2;
constexpr int navitron_ship_computer = 3;
constexpr int nav_damaged_health = 90;
constexpr int hyperion_device = 435;
constexpr int device_ready = 2;
constexpr int left_button = 1;
constexpr int right_button = 2;
constexpr int close_key = 0x251;  // Alt+Q
constexpr int alt_bit = 0x200;
constexpr uint32_t warning_colour = 0xFFFF0000;
constexpr const char* no_destination = "- - - - -";

int sign(int value)
{
    return (value > 0) - (value < 0);
}

int16_t computer_state()
{
    // Tested first because a critical system outweighs damage: navigation health 14 gives
    // destroyed, 15 to 89 damaged and 90 working, but a critical ship computer gives destroyed
    // whatever the navigation health.
    if (ship_system_is_critical(nav_system) || ship_system_is_critical(navitron_ship_computer))
        return navitron_destroyed;
    return gamer->systems[nav_system].health < nav_damaged_health ? navitron_damaged : navitron_working;
}

void draw_damage_warning()
{
    set_text_color(warning_colour);
    ui_text_left(713, 33, text_lookup("NAVITRON_WARNING1"));
    ui_text_left(737, 33, text_lookup("NAVITRON_WARNING2"));
}

// Opens centred on the place the dispatcher prepared when it is a chart planet with a system.
void centre_on_location()
{
    const char* const place = navitron_location.c_str();
    const NavPlanet* const planet = find_planet(place);
    // An uncharted place leaves both the scroll and the player's current location as they were.
    if (planet == nullptr || find_planet_system(place) == nullptr)
        return;
    gamer->setCurrentLocation(place);
    // A planet at 1000, 500 gives scroll 1000 - 472 = 528 and 500 - 280 = 220. Near the map's
    // edges the result can fall outside the map, so the caller must clamp it.
    navitron_scroll_x = static_cast<float>(planet->number1 - navitron_window_width / 2);
    navitron_scroll_y = static_cast<float>(planet->number2 - navitron_window_height / 2);
}

// Moves by 1 pixel plus 2 more for each second the key has been held.
void follow_arrow(HeldArrow& held, int key, float& scroll, float direction, uint32_t now)
{
    const bool down = ui_host.key_held(static_cast<uint8_t>(key));
    if (!down) {
        // Only the key being timed may clear the pair; its released opposite must not cut the hold
        // short.
        if (held.key == key)
            held.key = 0;
        return;
    }
    // A newly held key starts its time at now, so its first step is 1 pixel; after 1500 ms the
    // step is 1 + 0.002 * 1500 = 4 pixels. The unsigned difference stays right when the clock
    // wraps.
    if (held.key != key)
        held = {key, now};
    scroll += direction * (1.0f + 0.002f * static_cast<float>(now - held.since));
}

bool arrow_down()
{
    for (const int key : {platform::vk_left, platform::vk_right, platform::vk_down, platform::vk_up}) {
        if (ui_host.key_held(static_cast<uint8_t>(key)))
            return true;
    }
    return false;
}

// A drag with the right button moves the window a pixel a frame toward the cursor.
bool drag_map(int mouse_x, int mouse_y, int buttons)
{
    if ((buttons & right_button) == 0) {
        right_drag.on = false;
        return false;
    }
    // The first frame of a drag only fixes the origin: its offset is zero, so the map stays put.
    if (!right_drag.on)
        right_drag = {true, mouse_x, mouse_y};
    // Only the direction counts: a cursor 200 pixels right of the origin still scrolls 1 pixel a
    // frame.
    navitron_scroll_x += static_cast<float>(sign(mouse_x - right_drag.start_x));
    navitron_scroll_y += static_cast<float>(sign(mouse_y - right_drag.start_y));
    navitron_clamp_scroll();
    navitron_draw_window();
    // The frame function returns right after a drag, before its event loop, so the drag presents
    // its own picture.
    host_services.present_frame();
    return true;
}

// The typed key, with the Alt bit. Reading keys takes in the window's messages, and so does
// every reading of the mouse position: the buttons are read in between, or a press taken in by
// the one and released by the next would be lost.
int read_typed_key(int& buttons)
{
    // Upper-casing lets q and Q both give 0x51, which with the Alt bit 0x200 makes the close key
    // 0x251.
    const int typed = std::toupper(ui_next_typed_char());
    buttons |= ui_read_mouse_buttons();
    return typed | (ui_host.key_held(platform::vk_menu) ? alt_bit : 0);
}

bool navigation_officer_on_station()
{
    const PERSON_CLASS* const officer = gamer->crewMember(crew_post_navigations_officer);
    return officer != nullptr && officer->getAssignment() == ASSIGN_ON_STATION;
}

bool career_sets_course()
{
    // With any other career value a click on the map changes nothing.
    return gamer->career == 0 || gamer->career == 2 || gamer->career == 9;
}

int navigation_skill()
{
    const PERSON_CLASS* const officer = gamer->crewMember(crew_post_navigations_officer);
    return officer != nullptr ? officer->skill : 0;
}

const NavPlanet* planet_under_cursor()
{
    int x = 0;
    int y = 0;
    ui_mouse_position(&x, &y);
    // Takes off the window's screen position and adds the scroll: with scroll 528, a cursor at x
    // 504 is 472 pixels into the window and lies at map x 1000.
    const int map_x = static_cast<int>(static_cast<float>(x - navitron_window_left) + navitron_scroll_x);
    const int map_y = static_cast<int>(static_cast<float>(y - navitron_window_top) + navitron_scroll_y);
    return pick_planet(map_x, map_y, navigation_skill());
}

void draw_label_line(int y, const char* text)
{
    set_text_color(ui_label_colour);
    ui_text_left(y, 696, text);
}

std::string destination_label(const char* destination)
{
    if (destination[0] == '\0')
        return no_destination;
    // A destination that is no chart planet gives an empty label, so its bare name is shown.
    const std::string label = planet_location_label(destination);
    return label.empty() ? destination : label;
}

}  // namespace

int navitron_phase(int phase)
{
    switch (phase) {
    case 1: return navitron_open();
    case 2: return navitron_frame();
    case 3: return navitron_close();
    default: return 4;
    }
}

int navitron_screen()
{
    navitron_phase(1);
    int result = 2;
    while (result == 2)
        result = navitron_phase(2);
    navitron_phase(3);
    // The page background is not freed by navitron_close, so it goes here, after the last frame.
    ui_bitmap_free(&screen_bitmap);
    // -1 hands on the screen picked in the menu; the 4 left by the close key becomes 0.
    return result == -1 ? navitron_next_screen : 0;
}

int navitron_open()
{
    if (active_screen != screen_navitron || gamer == nullptr)
        return 4;
    navitron_scroll_x = 0;
    navitron_scroll_y = 0;
    ui_font_create(&navitron_font);
    set_screen_background("navitron.bmp");
    ui_bitmap_load("galaxy.bmp", &galaxy_bitmap);
    // Must be known before the warning and the information lines, which choose their text by it.
    navitron_state = computer_state();
    if (navitron_state == navitron_damaged)
        draw_damage_warning();
    // Comes before the information lines because it may set the current location they print.
    centre_on_location();
    navitron_clamp_scroll();
    // Copied before a click can change the course; comparing it with navPoint later shows whether
    // the destination changed.
    previous_destination = gamer->navPoint;
    navitron_info_lines(true);
    ui_hotspots_reset(0, 1);
    navitron_draw_window();
    return 2;
}

int navitron_frame()
{
    int mouse_x = 0;
    int mouse_y = 0;
    ui_mouse_position(&mouse_x, &mouse_y);
    // Each reading of the window may take in a button change: a button seen down at any of the
    // frame's readings counts, so that a click shorter than a frame is not lost.
    int buttons = ui_read_mouse_buttons();
    ui_host.sleep_ms(2);
    // While the right button is down the rest of the frame is skipped, so the menu, arrow keys and
    // left clicks wait for its release.
    if (drag_map(mouse_x, mouse_y, buttons))
        return 2;
    const int chosen = ui_event_loop(ui_loop_single_pass | ui_loop_screen_menu);
    if (chosen >= 0) {
        navitron_next_screen = chosen;
        return -1;
    }
    buttons |= ui_mouse_buttons;
    scroll_galaxy_map();
    const int key = read_typed_key(buttons);
    if (key == close_key) {
        active_screen = return_screen;
        return navitron_close();
    }
    // No change of buttons means no new press; a left button held down must not toggle the
    // destination in every frame.
    if (buttons == last_buttons)
        return 2;
    const bool left_pressed = (buttons & left_button) != 0 && (last_buttons & left_button) == 0;
    last_buttons = buttons;
    // A destroyed computer still scrolls its map but takes no destination.
    if (left_pressed && navitron_state != navitron_destroyed)
        navitron_select_destination();
    return 2;
}

int navitron_close()
{
    // Both the closing phase and the close key come through here; the 4 returned also ends the
    // page's loop.
    ui_font_free(&navitron_font);
    ui_bitmap_free(&galaxy_bitmap);
    return 4;
}

void scroll_galaxy_map()
{
    const uint32_t now = ui_host.clock_ms();
    // Opposite arrows share one record. With both held, each call takes it over from the other and
    // restarts the time, so the steps settle at 1 pixel each way and cancel out.
    follow_arrow(horizontal_arrow, platform::vk_left, navitron_scroll_x, -1, now);
    follow_arrow(horizontal_arrow, platform::vk_right, navitron_scroll_x, 1, now);
    follow_arrow(vertical_arrow, platform::vk_down, navitron_scroll_y, 1, now);
    follow_arrow(vertical_arrow, platform::vk_up, navitron_scroll_y, -1, now);
    navitron_clamp_scroll();
    if (arrow_down())
        navitron_draw_window();
}

void navitron_clamp_scroll()
{
    // The furthest scroll that still fills the window: a map 2000 pixels wide gives 2000 - 944 =
    // 1056.
    const float last_x = static_cast<float>(galaxy_bitmap.width - navitron_window_width);
    const float last_y = static_cast<float>(galaxy_bitmap.height - navitron_window_height);
    if (navitron_scroll_x < 0)
        navitron_scroll_x = 0;
    else if (navitron_scroll_x > last_x)
        navitron_scroll_x = last_x;
    if (navitron_scroll_y < 0)
        navitron_scroll_y = 0;
    else if (navitron_scroll_y > last_y)
        navitron_scroll_y = last_y;
}

void navitron_draw_window()
{
    // Vertical arguments come before horizontal ones. The scroll is cut to whole pixels only here,
    // so fractions from the arrow keys keep adding up between frames.
    ui_blit_part(galaxy_bitmap, static_cast<int>(navitron_scroll_y), static_cast<int>(navitron_scroll_x),
                 navitron_window_height, navitron_window_width, navitron_window_top, navitron_window_left, 0);
}

void navitron_info_lines(bool first)
{
    // This one message replaces all three lines, so nothing below may assume they were drawn.
    if (navitron_state == navitron_destroyed) {
        const bool instant = gamer->gameMode == game_mode_instant_action;
        set_text_color(instant ? ui_label_colour : warning_colour);
        ui_text_left(instant ? 344 : 688, 456, text_lookup(instant ? "NAVITRON_UNCHARTED" : "NAVITRON_WARNING3"));
        return;
    }
    if (first) {
        set_text_color(ui_label_colour);
        ui_text_left(664, 456, text_lookup("NAVITRON_LOCATION"));
        draw_label_line(664, destination_label(gamer->currentLocation).c_str());
        set_text_color(ui_label_colour);
        ui_text_left(692, 456, text_lookup("NAVITRON_PREVDESTINATION"));
        draw_label_line(692, destination_label(previous_destination.c_str()).c_str());
        set_text_color(ui_label_colour);
        ui_text_left(721, 456, text_lookup("NAVITRON_CURDESTINATION"));
    } else {
        // Only the last line can change while the page is open, so its strip alone is wiped before
        // the new text, which starts inside it at 721, 696.
        blit_background_region(716, 688, 32, 288);
    }
    // Dashes stand for an unchanged course, so toggling back to the destination held at opening
    // shows dashes again.
    const bool changed = previous_destination != gamer->navPoint;
    draw_label_line(721, changed ? destination_label(gamer->navPoint).c_str() : no_destination);
}

void navitron_select_destination()
{
    if (!navigation_officer_on_station() || !career_sets_course())
        return;
    const NavPlanet* const planet = planet_under_cursor();
    // The planet the ship is already at cannot be chosen.
    if (planet == nullptr || std::strcmp(planet->name, gamer->currentLocation) == 0)
        return;
    gamer->toggleNavPoint(planet->name);
    // The second nav point follows the click only when the device is carried, the player commands
    // the capital ship and the device reports status 2.
    if (gamer->itemCount(hyperion_device) > 0 && gamer->commandsCapitalShip == 1 &&
        gamer->deviceStatus(hyperion_device) == device_ready)
        gamer->toggleHsdNavPoint(planet->name);
    navitron_info_lines(false);
}
