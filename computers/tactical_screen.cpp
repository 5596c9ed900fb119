// The TACTICAL screen: its tabs and the loop that runs the page of the last tab clicked.
#include "computers/tactical.h"

#include "computers/computer_pages.h"
#include "computers/page_frame.h"
#include "computers/screen_frame.h"
#include "computers/tactical_slots.h"
#include "core/asset_manager.h"
#include "frontend/ui_event_loop.h"
#include "frontend/ui_hotspots.h"
#include "ship/gamer.h"
#include "ship/screens.h"

// Holds a font only while tactical_screen runs, which creates it on entry and frees it on exit;
// the pages draw with it in between.
int tactical_font = -1;

namespace {

constexpr int tactical_system = 12;
constexpr int pilots_group = 1;

struct TacticalTab {
    int command;
    int left;
    int right;
};
constexpr TacticalTab tactical_tabs[] = {
    {tactical_crew_tab, 85, 171},
    {tactical_launch_tab, 175, 261},
    {tactical_loadout_tab, 265, 352},
    {tactical_medical_tab, 356, 442},
};

// A docked ship keeps its tactical computer whatever the damage. Undocked, either the tactical
// system or the ship computer being critical is enough to lose it.
bool tactical_computer_destroyed()
{
    return gamer->dockLocation[0] == '\0' &&
           (ship_system_is_critical(tactical_system) || ship_system_is_critical(tactical_ship_computer_system));
}

bool ship_has_pilots()
{
    const AssetClass* const asset = gamer->getAssetClass();
    return asset != nullptr && asset->crewGroup[pilots_group].count > 0;
}

int clear_hover(const ui_hotspot*)
{
    set_hover_region(nullptr);
    return 0;
}

void add_tabs()
{
    ui_hotspot_add(0, 0, 0, 0, 1, -1, clear_hover)->flags = UI_HOTSPOT_DISABLED;
    for (const TacticalTab& tab : tactical_tabs) {
        // Without pilots in the ship's class the launch tab gets no hotspot, so its page cannot be
        // reached by a click.
        if (tab.command == tactical_launch_tab && !ship_has_pilots())
            continue;
        ui_hotspot_add(688, tab.left, 731, tab.right, 1, tab.command, set_hover_region)->flags =
            UI_HOTSPOT_HOVER | UI_HOTSPOT_RETURN;
    }
}

// A range test: it holds only while the loadout tab has the lowest command, the medical tab the
// highest and the other two lie between.
bool is_tab(int command)
{
    return command >= tactical_loadout_tab && command <= tactical_medical_tab;
}

int tactical_run_page(int command)
{
    switch (command) {
    case tactical_loadout_tab: return tactical_loadout_screen();
    case tactical_launch_tab: return tactical_launch_screen();
    case tactical_crew_tab: return tactical_crew_screen();
    // The medical page is the remaining case, since the loop passes in only commands that is_tab
    // accepted.
    default: return tactical_medical_screen();
    }
}

// Each page returns the command that ended it. A tab's command starts that page next; another one
// ends the loop and becomes the screen's result.
int tactical_page_loop()
{
    int command = ui_wait_command();
    while (is_tab(command))
        command = tactical_run_page(command);
    return command;
}

}  // namespace

int tactical_screen()
{
    set_screen_background("tac-on.bmp");
    ui_hotspots_reset(1, 1);
    set_hover_region(nullptr);
    ui_font_create(&tactical_font);
    int result = 0;
    // The null test must stand first, as the damage test reads gamer.
    if (gamer == nullptr || tactical_computer_destroyed()) {
        ui_center_message("Tactical computer is destroyed");
        result = ui_wait_command();
    } else {
        add_tabs();
        result = tactical_page_loop();
    }
    // Both paths end here, so the tabs and the font are gone before the next screen runs.
    ui_hotspots_reset(1, 1);
    ui_font_free(&tactical_font);
    ui_set_font(nullptr);
    return_screen = active_screen;
    return result;
}
