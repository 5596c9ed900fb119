/*
 * Runs the front end as a chain of numbered codes. front_end_dispatch handles one code at a time
 * through handle_code, which opens a page, starts a game or ends the chain, and reports which code
 * should follow. Pages that depend on where the player is first go through
 * front_end_prepare_screen, which reads active_screen and the shared screen reason, so
 * active_screen must be set before that call. The chain stops when no code is pending or the
 * shared frame exit code is no longer 0. Dispatches may nest; only the outermost loads and frees
 * the common art.
 */
#include "frontend/screen_dispatch.h"

#include <strings.h>

#include <cctype>
#include <cstdio>
#include <cstring>

#include "computers/computer_pages.h"
#include "computers/page_frame.h"
#include "computers/screen_frame.h"
#include "core/config_mgr.h"
#include "core/nav_chart.h"
#include "core/region_table.h"
#include "frontend/config_screen.h"
#include "frontend/exit_confirm.h"
#include "frontend/popup_lists.h"
#include "frontend/screen_dispatch_pages.h"
#include "frontend/ui_dropdown.h"
#include "frontend/ui_event_loop.h"
#include "frontend/ui_hotspots.h"
#include "render/gfx.h"
#include "ship/game_start.h"
#include "ship/gamer.h"
#include "ship/profile_keys.h"
#include "ship/screens.h"
#include "sound/frame_sound.h"

namespace {

constexpr float dispatch_volume = 0.5f;
constexpr const char* home_place = "EARTH";

// Codes that start or continue a game from a station, and from a starbase.
bool starts_from_station(int code)
{
    return code == 1 || code == 2 || code == 5 || code == 6;
}
constexpr int start_from_starbase = 4;
constexpr int exit_option_station = 1;
constexpr int exit_option_starbase = 2;

// The code to go to after the next code that is not a page (codes 11 and 27 set it).
struct RememberedCode {
    // Taken from return_screen at the moment of remembering, so later changes to return_screen do
    // not affect it.
    int code = 0;
    // Lets the code be used once; it is cleared when the code is taken.
    bool armed = false;
};

// 0 lets the chain go on. The code here sets 1 for a confirmed exit and 2 after a profile is saved
// or loaded; either ends the loop in front_end_dispatch.
int frame_exit()
{
    return *front_end_links.frame_exit_code;
}

void set_frame_exit(int code)
{
    *front_end_links.frame_exit_code = code;
}

// The player record's dock location, "" without a record.
const char* dock_location()
{
    return gamer != nullptr ? gamer->dockLocation : "";
}

void play_dispatch_sound(const char* name)
{
    play_sound(name, nullptr, nullptr, 0, dispatch_volume, 0);
}

bool planet_has_base(const NavPlanet& planet, const char* name)
{
    for (int i = 0; i < planet.stationCount(); ++i) {
        if (planet.station(i).name == name)
            return true;
    }
    for (int i = 0; i < planet.starbaseCount(); ++i) {
        if (planet.starbase(i).name == name)
            return true;
    }
    return false;
}

// The first planet of the chart with that name, or with a station or starbase of that name.
const NavPlanet* planet_at(const char* place)
{
    // Each planet is tested by its own name and its bases before the next one is looked at, so
    // chart order settles a name that occurs twice. The comparison is case-sensitive.
    for (const NavPlanet& planet : nav_planets) {
        if (std::strcmp(planet.name, place) == 0 || planet_has_base(planet, place))
            return &planet;
    }
    return nullptr;
}

// A null planet gives a null system, so the result of planet_at can be passed on unchecked.
const NavSystem* system_of(const NavPlanet* planet)
{
    if (planet == nullptr)
        return nullptr;
    for (const NavSystem& system : nav_systems) {
        if (std::strcmp(system.name, planet->system_name) == 0)
            return &system;
    }
    return nullptr;
}

// Returns the index into nav_bases, or -1 when no base has that name.
int base_named(const char* name)
{
    for (size_t i = 0; i < nav_bases.size(); ++i) {
        if (nav_bases[i].name == name)
            return static_cast<int>(i);
    }
    return -1;
}

// The name of the planet's first station (starbase when asked), "" when it has none.
std::string first_base_name(const NavPlanet* planet, bool starbase)
{
    if (planet == nullptr)
        return "";
    if (starbase)
        return planet->starbaseCount() > 0 ? planet->starbase(0).name : "";
    return planet->stationCount() > 0 ? planet->station(0).name : "";
}

// An empty dock location becomes the name of the planet's first station (starbase when asked).
void dock_where_empty(const NavPlanet* planet, bool starbase)
{
    // A dock that is already set is kept. A planet that is null or has no such base leaves the
    // dock empty.
    if (gamer != nullptr && gamer->dockLocation[0] == '\0')
        std::snprintf(gamer->dockLocation, sizeof gamer->dockLocation, "%s",
                      first_base_name(planet, starbase).c_str());
}

void upper_case(char* text)
{
    // The cast to unsigned char is needed because toupper is undefined for negative values, which
    // a plain char can hold.
    for (; *text != '\0'; ++text)
        *text = static_cast<char>(std::toupper(static_cast<unsigned char>(*text)));
}

// The place the screen is about, from the dock location and the screen's reason; whether the
// screen starts a game.
struct PreparedPlace {
    std::string candidate;
    bool game_start = false;
};

// Starts from the planet of the dock, lets the active screen override it, and falls back to
// "EARTH" at the end. game_start is decided by the screen alone, so the fallback does not cancel
// it.
PreparedPlace place_for_screen(const char* dock, const char* reason)
{
    PreparedPlace place;
    if (gamer != nullptr) {
        if (const NavPlanet* docked_at = planet_at(dock))
            place.candidate = docked_at->name;
    }
    switch (active_screen) {
    case 1:
        place.candidate = home_place;
        place.game_start = true;
        break;
    case start_from_starbase:
    case 5:
        if (reason[0] != '\0')
            place.candidate = reason;
        place.game_start = true;
        break;
    // The first character of the reason is not part of the place: "XMARS" gives "MARS", while "X"
    // alone keeps the planet of the dock. The whole reason is kept in commlink_reason.
    case screen_comm_link:
        commlink_reason = reason;
        if (std::strlen(reason) > 1)
            place.candidate = reason + 1;
        break;
    default:
        break;
    }
    // A record whose status is not 0 is placed at "EARTH" whatever the dock or the reason said.
    if (place.candidate.empty() || (gamer != nullptr && gamer->status != 0))
        place.candidate = home_place;
    return place;
}

// A starbase start begins in the planet's own region, a station start in the space around it
// (its name followed by "Z"). A region the world lacks would end the restart, so the start
// region stays as it is then.
void set_start_region(const NavPlanet& planet)
{
    // The same size as the field it is copied to, so the region checked is exactly the one stored,
    // even if the name was cut.
    char name[sizeof GAMER_CLASS::startRegion];
    std::snprintf(name, sizeof name, active_screen == start_from_starbase ? "%s" : "%sZ", planet.code);
    if (region_exists(name))
        std::snprintf(gamer->startRegion, sizeof gamer->startRegion, "%s", name);
}

// 1, 2, 5, 6 (station) and 4 (starbase): the game begins at the base found for the planet.
void start_game(int code)
{
    // Must come before the prepare step, which uses active_screen to choose the place and the form
    // of the region name.
    active_screen = code;
    front_end_prepare_screen();
    const bool starbase = code == start_from_starbase;
    // For codes 1 and 5 the prepare step has already tried the planet's first station; this call
    // serves codes 2 and 6, and code 4 with the first starbase.
    dock_where_empty(current_nav_planet, starbase);
    set_current_base_class(classify_current_base());
    update_craft_class();
    set_current_base_class(classify_current_base());
    reset_crew_on_game_start();
    config_mgr.setExitOption(starbase ? exit_option_starbase : exit_option_station);
    config_mgr.save();
}

// The ship-computer and scenario pages that open with the place prepared.
int run_prepared_page(int code)
{
    active_screen = code;
    front_end_prepare_screen();
    switch (code) {
    case screen_navitron:
        // Set before the page runs, so it already reads 1 while the page is open.
        navitron_visited = 1;
        return navitron_screen();
    case screen_tradcom: return tradcom_screen();
    case screen_miscon: return miscon_screen();
    case screen_comm_link: return commlink_screen();
    case screen_logistix: return logistix_screen();
    case screen_tactical: return tactical_screen();
    default: return 0;
    }
}

// Frame exit code 2 stores the code but leaves it disarmed, so it will not be followed.
void remember(RememberedCode& remembered)
{
    remembered.code = return_screen;
    remembered.armed = frame_exit() != 2;
}

// Runs what the code stands for; the code handled (start codes become flight) and the one
// pending after it (0 for none).
struct Handled {
    // For start codes this is screen_flight rather than the code requested, and front_end_dispatch
    // makes it the active screen when the chain ends.
    int code;
    int pending;
};

// A pending code of 0 ends the chain. Cases that do not set active_screen leave the previous page
// recorded there, which is how a declined exit finds its way back.
Handled handle_code(int code, RememberedCode& remembered)
{
    if (starts_from_station(code) || code == start_from_starbase) {
        start_game(code);
        return {screen_flight, 0};
    }
    switch (code) {
    case screen_configuration:
        // When return_screen is flight it is kept; otherwise it becomes the page that was active
        // before the configuration opened.
        if (return_screen != screen_flight)
            return_screen = active_screen;
        active_screen = screen_configuration;
        return {code, config_screen()};
    case screen_navitron:
    case screen_tradcom:
    case screen_miscon:
    case screen_comm_link:
    case screen_logistix:
    case screen_tactical:
        return {code, run_prepared_page(code)};
    case screen_roster: {
        active_screen = screen_roster;
        front_end_prepare_screen();
        // Without a player record there is nothing to show, so the profile manager opens in its
        // new-profile mode instead.
        if (gamer != nullptr)
            return {code, roster_screen()};
        const int next = profile_manager_screen(profile_manager_new);
        // With frame exit code 2 an earlier remembered code stays untouched, whereas calling
        // remember would overwrite and disarm it.
        if (frame_exit() != 2)
            remember(remembered);
        return {code, next};
    }
    case screen_profile_save:
        profile_save_screen();
        set_frame_exit(2);
        return {code, 0};
    case screen_profile_load: {
        const int next = profile_manager_screen(profile_manager_load);
        // The manager returning its own load code is the signal to end the chain with frame exit
        // code 2; any other code is simply followed.
        if (next != screen_profile_load)
            return {code, next};
        set_frame_exit(2);
        return {code, 0};
    }
    case screen_profile_choice: {
        const int next = profile_manager_screen(profile_manager_new);
        remember(remembered);
        return {code, next};
    }
    case screen_exit:
        if (confirm_exit_screen()) {
            set_frame_exit(1);
            return {code, 0};
        }
        return {code, active_screen};
    default:
        // Reached by codes without a case, such as flight. An armed code is followed once instead
        // of ending the chain; disarming it first keeps a second such code from leading back
        // again.
        if (!remembered.armed)
            return {code, 0};
        remembered.armed = false;
        return {code, remembered.code};
    }
}

// Takes the array by reference so that both dimensions are deduced and every bitmap is freed
// whatever the table's size.
template <size_t Rows, size_t Columns>
void free_bitmaps(ui_bitmap (&bitmaps)[Rows][Columns])
{
    for (auto& row : bitmaps)
        for (ui_bitmap& bitmap : row)
            ui_bitmap_free(&bitmap);
}

}  // namespace

int front_end_nesting = 0;
unsigned char navitron_visited = 0;
const NavPlanet* current_nav_planet = nullptr;
const NavSystem* current_nav_system = nullptr;
std::string navitron_location = home_place;
std::string commlink_reason;

// asset_class must not be null; "None" is matched in any letter case. Codes other than
// screen_logistix pass through unchanged.
int front_end_entry_screen(int code, int craft, const char* asset_class)
{
    constexpr int no_craft = 4;
    if (code == screen_logistix && (craft == no_craft || strcasecmp(asset_class, "None") == 0))
        return screen_comm_link;
    return code;
}

int front_end_enter(int code)
{
    set_hover_region(nullptr);
    // Without a record the class is "", which is not "None", so only the craft class can then turn
    // the request away from "LOGISTIX".
    front_end_dispatch(front_end_entry_screen(code, craft_class(), gamer != nullptr ? gamer->assetClass : ""));
    return 0;
}

int front_end_dispatch(int code)
{
    update_craft_class();
    // Tested before the increment, so a nested dispatch finds the depth above 0 and uses the art
    // already loaded.
    if (front_end_nesting == 0)
        Initialize_System();
    ++front_end_nesting;
    RememberedCode remembered;
    // The starting code is entered as pending so that the first pass treats it like any later one.
    Handled handled{0, code};
    do {
        play_dispatch_sound("fe06.wav");
        int next = handled.pending;
        // Only the first pass can get here with 0, when the dispatch was called with code 0;
        // afterwards a pending 0 ends the loop.
        if (next == 0)
            next = ui_wait_command();
        update_craft_class();
        handled = handle_code(next, remembered);
        // Done after every code, including the last, because the loop condition is tested only
        // afterwards.
        gamer_store_profile_keys();
    } while (handled.pending != 0 && frame_exit() == 0);
    // Lowers the depth first, so only the dispatch that loaded the art releases it.
    if (--front_end_nesting == 0)
        front_end_release_art();
    // The order matters: return_screen takes the last page before active_screen is overwritten.
    // After a start with code 1, return_screen is 1 and active_screen is flight.
    return_screen = active_screen;
    active_screen = handled.code;
    new_game_flag = 0;
    return handled.code;
}

void Initialize_System()
{
    char name[32];  // room for any two ints, which the compiler cannot bound
    for (int direction = 0; direction < 6; ++direction) {
        for (int lit = 0; lit < 2; ++lit) {
            // Direction 5 with lit 1 loads "ar51.bmp".
            std::snprintf(name, sizeof name, "ar%d%d.bmp", direction, lit);
            ui_bitmap_load(name, &arrow_bitmaps[direction][lit]);
        }
    }
    for (int row = 0; row < screen_menu_rows; ++row) {
        for (int lit = 0; lit < 2; ++lit) {
            // Each row has two consecutive files, unlit then lit: row 3 uses "imenu6.bmp" and
            // "imenu7.bmp".
            std::snprintf(name, sizeof name, "imenu%d.bmp", row * 2 + lit);
            ui_bitmap_load(name, &screen_menu_bitmaps[row][lit]);
        }
    }
    const char* const corners[4] = {"menu-tl.bmp", "menu-tr.bmp", "menu-bl.bmp", "menu-br.bmp"};
    for (int i = 0; i < 4; ++i)
        ui_bitmap_load(corners[i], &menu_corner_bitmaps[i]);
    ui_font_create(&ui_default_font);
    ui_idle_callback = hide_tooltip_now;
    play_dispatch_sound("fe03.wav");
    set_current_base_class(classify_current_base());
}

void front_end_release_art()
{
    ui_font_free(&ui_default_font);
    free_bitmaps(screen_menu_bitmaps);
    free_bitmaps(arrow_bitmaps);
    ui_hotspots_reset(0, 1);
    if (renderer != nullptr)
        renderer->clear(1);
    for (ui_bitmap& corner : menu_corner_bitmaps)
        ui_bitmap_free(&corner);
    ui_bitmap_free(&screen_bitmap);
}

void front_end_prepare_screen()
{
    char* const reason = front_end_links.screen_reason;
    // Changes the shared buffer in place, before the reason is compared with chart names, where
    // letter case counts.
    upper_case(reason);
    const std::string dock = dock_location();
    const PreparedPlace place = place_for_screen(dock.c_str(), reason);
    current_nav_planet = planet_at(place.candidate.c_str());
    if (place.game_start) {
        // Looked up by the dock as it was on entry, before an empty one is filled in below. A dock
        // that is not in nav_bases leaves the market as it was.
        const int base = base_named(dock.c_str());
        if (base >= 0)
            gamer_set_market(base);
        // When the dock is the planet itself, the start region already in the record is kept.
        if (current_nav_planet != nullptr && gamer != nullptr && dock != current_nav_planet->name)
            set_start_region(*current_nav_planet);
    }
    current_nav_system = system_of(current_nav_planet);
    // Only codes 1 and 5 also move the player to the planet; this has to happen before
    // navitron_location is taken from the current location.
    if ((active_screen == 1 || active_screen == 5) && current_nav_planet != nullptr && gamer != nullptr) {
        dock_where_empty(current_nav_planet, false);
        gamer->setCurrentLocation(current_nav_planet->name);
    }
    // The whole name: a cut one would not be found in the chart again.
    const char* const location = gamer != nullptr ? gamer->currentLocation : "";
    navitron_location = location[0] != '\0' ? location : home_place;
    // The reason serves one screen only; clearing it keeps it from steering the next one.
    // commlink_reason holds its own copy and is unaffected.
    reason[0] = '\0';
}
