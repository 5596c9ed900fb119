// The command craft's support craft page: one fighter, shuttle or ground vehicle at a time, with
// its status, charge, damage, mission or order, crew and load; and the status of a craft slot that
// other HUD panels colour and label.
#include "hud/page_support_craft.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <iterator>
#include <vector>

#include "core/asset_manager.h"
#include "core/frame_clock.h"
#include "core/game_clock_text.h"
#include "core/random.h"
#include "core/text_table.h"
#include "draw/camera_view.h"
#include "hud/hud_canvas.h"
#include "hud/hud_helpers.h"
#include "hud/mfd_pages.h"
#include "objects/craft_control.h"
#include "objects/craft_slots.h"
#include "objects/dynamic.h"
#include "ship/craft_records.h"
#include "ship/gamer.h"
#include "ship/person.h"
#include "ship/ship_systems.h"
#include "world/launch_readiness.h"

namespace {

// The page byte read here is also written back once wrapped, so a new layout of the page slots
// must keep this index in step.
constexpr int support_page_slot = 5;    // the first display's page whose cursor byte picks the craft
constexpr int support_first_fighter = 1;
constexpr int support_first_shuttle = 17;
constexpr int support_first_vehicle = 33;
constexpr int support_last_slot = 48;
// A status code that craft_slot_status makes up for a record in the ready state; it is not read
// from a record there. status_key and craft_slot_colour switch on it beside the CRAFT_ codes, so
// it must differ from each code they list. That it equals support_first_shuttle means nothing: one
// is a status, the other a slot.
constexpr int support_unmanned = 17;
constexpr int support_nobody = 255;
constexpr int support_comms_system = 12;
constexpr int support_shuttle_places = 20;
constexpr int support_vehicle_places = 4;
constexpr int support_align_centre = 8;   // centre, top
constexpr int support_align_middle = 9;   // centre, middle
constexpr int support_align_right = 4;
constexpr int support_align_left = 0;
constexpr uint32_t support_title_colour = 4;
constexpr uint32_t support_row_colour = 2;
constexpr uint32_t support_status_colour = 95;

// The order matters: support_craft_page_draw uses the numeric value to index title_formats, whose
// entries must stay in the same order.
enum class support_kind { fighter, shuttle, vehicle };

// The craft under the cursor: its kind, its index among its kind and its craft slot.
struct support_pick {
    support_kind kind;
    int index;
    int slot;
};

int list_size(const std::vector<const AssetClass*>& list)
{
    return static_cast<int>(list.size());
}

// The state of the record behind a craft slot 1-48.
int16_t slot_record_state(int slot)
{
    // Taking off the first slot of a kind gives the zero-based record index, so slot 20 reads
    // shuttles[3]. Nothing here checks the range; craft_slot_status turns away slots outside 1-48
    // before it calls this.
    if (slot < support_first_shuttle)
        return gamer->fighters[slot - support_first_fighter].state;
    if (slot < support_first_vehicle)
        return gamer->shuttles[slot - support_first_shuttle].state;
    return gamer->vehicles[slot - support_first_vehicle].state;
}

const char* status_key(int status)
{
    // Codes without a case of their own read as offline, which also covers CRAFT_OFFLINE itself.
    switch (status) {
    case CRAFT_DESTROYED: return "HUD_DESTROYED";
    case CRAFT_READY: return "HUD_READY";
    case CRAFT_READYING: return "HUD_READYING";
    case CRAFT_ENGINEERING: return "HUD_ENGINEERING";
    case CRAFT_DEPLOYED: return "HUD_DEPLOYED";
    case CRAFT_EVACUATED: return "HUD_EJECTED";
    case CRAFT_STOLEN: return "HUD_STOLEN";
    case support_unmanned: return "HUD_UNMANNED";
    default: return "HUD_OFFLINE";
    }
}

const char* fighter_mission_key(int mission)
{
    static constexpr const char* keys[] = {"HUD_STRIKE", "HUD_INTERCEPT", "HUD_PATROL", "HUD_SAD", "HUD_SEAD",
        "HUD_ESCORT", "HUD_CAP", "HUD_INTERCEPT2", "HUD_SAD2", "HUD_ESCORT2"};
    // The bound comes from the table, so a key appended to it is reachable at once. With ten keys,
    // missions 0 to 9 pick a key, while -1 or 10 falls back to HUD_DEF.
    return mission >= 0 && mission < static_cast<int>(std::size(keys)) ? keys[mission] : "HUD_DEF";
}

// The cursor wraps over fighters, shuttles and vehicles in that order.
support_pick support_pick_of(int8_t& cursor, int fighters, int shuttles, int total)
{
    // The cursor is a reference, so the wrapped value goes back into the craft's control byte and
    // the next step starts from a valid place. The caller must rule out a total of 0, which would
    // leave no valid index to pick. With 4 fighters, 2 shuttles and 3 vehicles, cursor 9 wraps to
    // 0 and cursor -1 to 8.
    if (cursor >= total)
        cursor = 0;
    else if (cursor < 0)
        cursor = static_cast<int8_t>(total - 1);
    const int at = cursor;
    if (at < fighters)
        return {support_kind::fighter, at, support_first_fighter + at};
    // With 4 fighters, cursor 5 is shuttle index 1 in slot 17 + 5 - 4 = 18. Slots keep their fixed
    // ranges however few craft of a kind there are, so the slot is not simply the cursor plus one.
    if (at < fighters + shuttles)
        return {support_kind::shuttle, at - fighters, support_first_shuttle + at - fighters};
    return {support_kind::vehicle, at - fighters - shuttles, support_first_vehicle + at - fighters - shuttles};
}

// "HH:MM" of the ready minute, its colon a blank in the blink's on phase.
void ready_clock(char* out, size_t size, int32_t minute)
{
    char stamp[32];
    format_game_datetime(static_cast<uint32_t>(minute), stamp, sizeof stamp);
    // The time is cut out of the full date text by position: five characters from offset 11. A
    // text of 11 characters or fewer gives an empty clock instead of a read past its end, so a
    // change to the date format must keep this offset true.
    std::snprintf(out, size, "%.5s", std::strlen(stamp) > 11 ? stamp + 11 : "");
    // The colon is replaced by a blank instead of being removed, so the text keeps its five
    // characters while it blinks.
    if (blink_on != 0)
        if (char* const colon = std::strchr(out, ':'))
            *colon = ' ';
}

// What the page shows of one craft, gathered from its record.
struct support_facts {
    int16_t state = 0;
    int16_t charge = 0;
    int32_t ready_minute = 0;
    const char* mission = "";
    int crew = 0;
    int load_used = 0;
    char pilot[48] = "---";
    char copilot[48] = "---";
    char carried_vehicle[80] = {};
    char carried_team[80] = {};
    char order[80] = {};
};

void person_name(char* out, size_t size, int pilot)
{
    // The nobody code is tested before the lookup, and a lookup that finds no person ends in the
    // same dashes.
    const PERSON_CLASS* const person = pilot != support_nobody ? gamer->pilotPerson(pilot) : nullptr;
    std::snprintf(out, size, "%s", person != nullptr ? person->nameBuffer() : "---");
}

int load_used(int32_t free_load, const AssetClass* craft)
{
    // A missing class counts as capacity 0, and that reads as 0% used, which also keeps the
    // division from running on zero.
    const int capacity = craft != nullptr ? craft->cargo_capacity : 0;
    // The product is taken in 64 bits because a large free load times 100 could overflow 32. A
    // free load of 30 out of 120 is 25% free, so 75 is returned. The division truncates the free
    // share, so the used share is rounded up: 1 free of 3 gives 67.
    return capacity > 0 ? 100 - static_cast<int>(int64_t{free_load} * 100 / capacity) : 0;
}

const AssetClass* craft_class(const std::vector<const AssetClass*>& list, int index)
{
    // The upper bound alone is checked, so the index must not be negative. A null result is meant
    // for load_used, which accepts it.
    return index < list_size(list) ? list[static_cast<size_t>(index)] : nullptr;
}

support_facts fighter_facts(int n)
{
    // Crew, load and the carried texts keep their defaults, since support_rows_draw stops after
    // the pilot and copilot rows for a fighter.
    support_facts f;
    const FC_CLASS& record = gamer->fighters[n];
    f.state = record.state;
    f.charge = record.charge;
    f.ready_minute = gamer->fcReadyTime(n);
    f.mission = text_lookup(fighter_mission_key(record.mission));
    person_name(f.pilot, sizeof f.pilot, gamer->fcPilotAboard(n));
    person_name(f.copilot, sizeof f.copilot, gamer->fcCopilotAboard(n));
    return f;
}

void carried_text(char* out, size_t size, uint8_t carried, const char* status)
{
    // The stored number is zero-based and shown from one: carried 0 with a status of "X" becomes
    // "1 (X)". The status is ignored when nothing is carried.
    if (carried == carried_none)
        std::snprintf(out, size, "%s", text_lookup("HUD_NONE"));
    else
        std::snprintf(out, size, "%d (%s)", carried + 1, status);
}

support_facts shuttle_facts(int a, const AssetClass& asset)
{
    support_facts f;
    const SC_CLASS& record = gamer->shuttles[a];
    f.state = record.state;
    f.charge = record.charge;
    f.ready_minute = gamer->shuttleRepairTime(a);
    std::snprintf(f.order, sizeof f.order, "%s", gamer->shuttleOrderName(a));
    f.mission = f.order;
    // The number is checked against the team count before it indexes the teams, and a number out
    // of range is shown as nothing carried. The vehicle below gets the same treatment against its
    // own record count.
    const bool has_team = record.team != carried_none && record.team < gamer_team_count;
    carried_text(f.carried_team, sizeof f.carried_team, has_team ? record.team : carried_none,
        has_team ? gamer->teams[record.team].stateName() : "");
    const bool has_vehicle = record.vehicle != carried_none && record.vehicle < craft_records_per_kind;
    carried_text(f.carried_vehicle, sizeof f.carried_vehicle, has_vehicle ? record.vehicle : carried_none,
        has_vehicle ? vehicle_status_text(record.vehicle) : "");
    f.load_used = load_used(gamer->shuttleFreeLoad(a), craft_class(asset.shuttle_classes, a));
    for (int k = 0; k < support_shuttle_places; ++k) {
        const int slot = gamer->shuttleOccupant(a, k);
        const PERSON_CLASS* const person = slot != support_nobody ? gamer->crewMember(slot) : nullptr;
        // An assigned occupant is not enough: the person must also be located in this shuttle's
        // own room, counted from room_first_shuttle. Someone with a place here who is still
        // elsewhere on the ship is left out of the crew figure.
        if (person != nullptr && person->getCurrentLocationId() == room_first_shuttle + a)
            ++f.crew;
    }
    return f;
}

// The shuttle that carries the vehicle, or -1.
int vehicle_carrier(int v)
{
    // The link is stored on the shuttle alone, so the shuttles are searched for one that names
    // this vehicle. If two name it, the lower index wins.
    for (int a = 0; a < craft_records_per_kind; ++a)
        if (gamer->shuttles[a].vehicle == v)
            return a;
    return -1;
}

support_facts vehicle_facts(int v, const AssetClass& asset)
{
    support_facts f;
    const OC_CLASS& record = gamer->vehicles[v];
    f.state = record.state;
    f.charge = record.charge;
    f.ready_minute = gamer->vehicleRepairTime(v);
    const int carrier = vehicle_carrier(v);
    const char* const order = gamer->vehicleOrderName(v);
    // Being aboard a shuttle outranks the vehicle's own order. Carrier index 2 ends the text in
    // "-3", matching the numbering in the shuttle's title. Without a carrier, an order that
    // contains the loaded-on wording gets the available text added after it.
    if (carrier >= 0)
        std::snprintf(f.order, sizeof f.order, "%s-%d", text_lookup("ABOARD_SC"), carrier + 1);
    else if (std::strstr(order, text_lookup("HUD_LOADED_ON")) != nullptr)
        std::snprintf(f.order, sizeof f.order, "%s%s", order, text_lookup("HUD_AVAILABLE"));
    else
        std::snprintf(f.order, sizeof f.order, "%s", order);
    f.mission = f.order;
    f.load_used = load_used(gamer->vehicleFreeLoad(v), craft_class(asset.vehicle_classes, v));
    // Unlike the shuttle count, this takes each filled place as crew without asking where the
    // person is.
    for (int k = 0; k < support_vehicle_places; ++k)
        if (gamer->vehicleOccupant(v, k) != support_nobody)
            ++f.crew;
    return f;
}

// The status line: its text and colour by the record's state.
void status_line_draw(const support_pick& pick, const support_facts& f, int x, int y)
{
    // These starting values stand for states that have no case below. A case overrides the key,
    // and the colour too where it needs another one.
    const char* key = "HUD_STOLEN";
    uint32_t colour = support_status_colour;
    char text[80];
    switch (f.state) {
    case 0: key = "HUD_NOT_SCHED"; break;
    case 1: key = "HUD_OPERATIONAL"; break;
    case 2: key = "HUD_DAMAGED"; break;
    case CRAFT_DESTROYED: key = "HUD_DESTROYED"; colour = craft_slot_colour(CRAFT_DESTROYED); break;
    case 5: key = "HUD_SUSPENDED"; break;
    case CRAFT_READY: {
        // A ready record splits in two here, by the same test craft_slot_status applies, so this
        // page and the panels that use that function agree on ready and unmanned.
        const bool ready = craft_ready_by_slot(pick.slot);
        key = ready ? "HUD_READY" : "HUD_UNMANNED";
        colour = craft_slot_colour(ready ? CRAFT_READY : support_unmanned);
        break;
    }
    case CRAFT_READYING:
    // These two states add a clock to the text, so they draw the line themselves and return before
    // the shared draw at the end. An engineering craft takes its own colour, while a readying one
    // keeps the starting colour.
    case CRAFT_ENGINEERING: {
        char clock[16];
        ready_clock(clock, sizeof clock, f.ready_minute);
        key = f.state == CRAFT_READYING ? "HUD_READYING" : "HUD_ENGINEERING";
        if (f.state == CRAFT_ENGINEERING)
            colour = craft_slot_colour(CRAFT_ENGINEERING);
        std::snprintf(text, sizeof text, "%s %5s", text_lookup(key), clock);
        hud_target().textPalette(text, x, y, support_align_centre, 0, colour, false);
        return;
    }
    case CRAFT_OFFLINE: key = "HUD_OFFLINE"; break;
    case CRAFT_DEPLOYED: key = "HUD_DEPLOYED"; break;
    default: break;
    }
    hud_target().textPalette(text_lookup(key), x, y, support_align_centre, 0, colour, false);
}

// Labels end at x and values begin two pixels to its right, so the two columns meet at one line
// whatever their lengths. Each call moves y on by the step, which makes the order of the calls the
// order on the page.
class support_rows {
public:
    support_rows(int x, int y, int step) : x_(x), y_(y), step_(step) {}

    // The colour applies to the value; the label keeps the common row colour.
    void row(const char* label_key, const char* value, uint32_t colour = support_row_colour)
    {
        hud_target().textPalette(text_lookup(label_key), x_, y_, support_align_right, 0, support_row_colour, false);
        hud_target().textPalette(value, x_ + 2, y_, support_align_left, 0, colour, false);
        y_ += step_;
    }

private:
    int x_;
    int y_;
    int step_;
};

void support_rows_draw(const support_pick& pick, const support_facts& f, int x, int y, int step)
{
    support_rows rows(x, y, step);
    char text[32];
    std::snprintf(text, sizeof text, "%d%%", f.charge);
    rows.row("HUD_CHARGE", text);
    const int health = craft_slots[pick.slot].systems_health();
    // Health of 90 or more takes colour 99, 15 to 89 takes 95, and 14 or less takes 79. The row
    // shows the reverse figure, so health 14 reads 86% in colour 79.
    const uint32_t damage_colour = health >= 90 ? 99 : health > 14 ? 95 : 79;
    std::snprintf(text, sizeof text, "%d%%", 100 - health);
    rows.row("HUD_DAMAGE", text, damage_colour);
    rows.row("HUD_MISSION", f.mission);
    // A fighter has named seats in place of a head count and cargo, so its rows end here.
    if (pick.kind == support_kind::fighter) {
        rows.row("HUD_PILOT", f.pilot);
        rows.row("HUD_COPILOT", f.copilot);
        return;
    }
    std::snprintf(text, sizeof text, "%d", f.crew);
    rows.row("HUD_CREW", text);
    std::snprintf(text, sizeof text, "%d%%", f.load_used);
    rows.row("HUD_CARGO", text);
    // Carried craft and teams exist in the facts of shuttles alone; a ground vehicle stops at the
    // cargo row.
    if (pick.kind == support_kind::shuttle) {
        rows.row("HUD_ATV", f.carried_vehicle);
        rows.row("HUD_DRONE", f.carried_team);
    }
}

const char* class_label(const support_pick& pick)
{
    const char* label = pick.kind == support_kind::fighter   ? fighter_class_label(pick.index)
                        : pick.kind == support_kind::shuttle ? shuttle_class_label(pick.index)
                                                             : atv_class_label(pick.index);
    // The label goes into a %s of the title, which must not be given a null pointer.
    return label != nullptr ? label : "";
}

}  // namespace

int craft_slot_status(int slot)
{
    // The command craft has no record among the three kinds, so it is answered first, even while
    // gamer is null.
    if (slot == 0)
        return CRAFT_DEPLOYED;
    if (gamer == nullptr || slot < support_first_fighter || slot > support_last_slot)
        return CRAFT_OFFLINE;
    const int16_t state = slot_record_state(slot);
    // Launch readiness is asked about just for records in the ready state; other states pass
    // through unchanged.
    return state == CRAFT_READY && !craft_ready_by_slot(slot) ? support_unmanned : state;
}

int craft_slot_colour(int slot_status)
{
    // The argument is a status from craft_slot_status, not a slot number. A code without a case
    // gets colour 4.
    switch (slot_status) {
    case CRAFT_DESTROYED: return 79;
    case CRAFT_READY: return 10;
    case CRAFT_READYING: return 95;
    case CRAFT_ENGINEERING: return 111;
    case CRAFT_OFFLINE: return 79;
    case CRAFT_DEPLOYED: return 15;
    case CRAFT_EVACUATED: return 8;
    case support_unmanned: return 96;
    default: return 4;
    }
}

const char* craft_slot_status_text(int slot)
{
    return text_lookup(status_key(craft_slot_status(slot)));
}

const char* vehicle_status_text(int v)
{
    // This check must precede the record access, as v is used directly as the index below.
    if (gamer == nullptr || v < 0 || v >= craft_records_per_kind)
        return text_lookup("HUD_AVAILABLE");
    switch (gamer->vehicles[v].state) {
    case CRAFT_DESTROYED: return text_lookup("HUD_DESTROYED");
    // Readiness depends on more than the stored state, so a vehicle whose record says ready can
    // still read as unmanned.
    case CRAFT_READY: return text_lookup(atv_ready(v) ? "HUD_READY" : "HUD_UNMANNED");
    case CRAFT_DEPLOYED: return gamer->vehicleStatusText(v);
    default: return text_lookup("HUD_AVAILABLE");
    }
}

// Draws in stages, each of which can end the page: missing data, no craft at all, failing
// communications, a destroyed craft. The communications test compares health with a fresh random
// threshold on each call. For a non-negative random number that threshold runs from 10 to 24, so
// health 24 or more passes, health below 10 fails, and values between make the page flicker. A
// view_mode other than 0 also hides it.
void support_craft_page_draw(int left, int right, int top, int bottom)
{
    craft_control* const control = craft_control_of(player_craft);
    // A null gamer yields a null asset, so the one test below also covers the later uses of gamer.
    const AssetClass* const asset = gamer != nullptr ? gamer->getAssetClass() : nullptr;
    if (control == nullptr || asset == nullptr)
        return;
    // A class list may be longer than the record arrays; capping each count keeps the picked index
    // inside both.
    const int fighters = std::min(list_size(asset->fighter_classes), craft_records_per_kind);
    const int shuttles = std::min(list_size(asset->shuttle_classes), craft_records_per_kind);
    const int vehicles = std::min(list_size(asset->vehicle_classes), craft_records_per_kind);
    const int total = fighters + shuttles + vehicles;
    const int cx = (left + right) / 2;
    // This return must stay ahead of support_pick_of, which needs at least one craft to choose
    // from.
    if (total == 0) {
        hud_target().textPalette(text_lookup("HUD_NO_SUPPORT_CRAFT"), cx, (top + bottom) / 2, support_align_middle, 1,
            support_title_colour, false);
        return;
    }
    // The page comes over the ship's communications and breaks up with them.
    if (ship_system_health(gamer->systems[support_comms_system]) < game_rand() % 15 + 10 || view_mode != 0)
        return;
    // The byte is viewed as signed so that a step back from 0 reads as -1 and wraps to the last
    // craft, instead of reading as 255.
    auto& cursor = reinterpret_cast<int8_t&>(control->mode_bytes_b[support_page_slot]);
    const support_pick pick = support_pick_of(cursor, fighters, shuttles, total);
    static constexpr const char* title_formats[] = {"FC-%d (%s)", "SC-%d (%s)", "OC-%d (%s)"};
    char title[80];
    std::snprintf(title, sizeof title, title_formats[static_cast<int>(pick.kind)], pick.index + 1, class_label(pick));
    hud_target().textPalette(title, cx, top + 1, support_align_centre, 0, support_title_colour, false);

    const support_facts facts = pick.kind == support_kind::fighter   ? fighter_facts(pick.index)
                                : pick.kind == support_kind::shuttle ? shuttle_facts(pick.index, *asset)
                                                                     : vehicle_facts(pick.index, *asset);
    status_line_draw(pick, facts, cx, top + 16);
    // A destroyed craft shows its title and status line and nothing more.
    if (facts.state == CRAFT_DESTROYED)
        return;
    // The dividing line between labels and values lies 40% across the page: with left 0 and right
    // 200 it is at x 80.
    support_rows_draw(pick, facts, left + (right - left) * 8 / 20, top + 38, hud_h(12));
}
