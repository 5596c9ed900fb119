// The player's request to dock with his craft's target: what kind of object it is, whether the
// craft may dock there now, and where the request leads (a base, a question, a landing, boarding).
#pragma once

struct dynamic;

enum : int {
    DOCK_KIND_NONE = 0,
    DOCK_KIND_HQ = 1,
    DOCK_KIND_STATION = 2,
    DOCK_KIND_COMMAND_CRAFT = 4,
    DOCK_KIND_PLANET = 5,
    DOCK_KIND_SHUTTLE = 6,
    DOCK_KIND_ATV = 7,
    DOCK_KIND_FIGHTER = 8,
};

// The station dock_kind_of last found.
extern dynamic* dock_station;

// The kind of dock the object offers: the player's own craft first (live ones with a slot), then a
// planet item, the headquarters and command craft labels, and live station types with a station
// name. Sets dock_station for a station.
int dock_kind_of(const dynamic* object);
// The station name of the object's class, null when it has none or an empty one.
const char* station_name_of(const dynamic* object);
// The centres of a and b lie no farther apart than the margin and their two radii.
bool within_reach(const dynamic& a, const dynamic& b, double margin);
// The player's craft is near enough its dock target (always with the debug log or cheats); says
// when it is not.
bool transit_dock_range_ok();
// The player's craft is not cloaked; says when it is.
bool transit_dock_cloak_ok();

// Asks the capture and delivery questions when they apply; true when asked.
bool transit_ask_capture();
bool transit_ask_deliver();
// End a flight at a base: the base screens, with the dock location as the reason.
void transit_dock_at_hq();
void transit_dock_at_station();
// At a base the command craft hands over its prisoners and pays for its intruders.
void transit_hand_over_visitors();
// The front end shows that base screen next and then flight again, with the dock location as the
// screen's reason.
void transit_open_base_screen(int screen);
