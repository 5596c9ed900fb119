// The crew page of the first display: who is aboard the player's vehicle, or on the command craft
// where each officer and pilot is, with a cursor whose person's portrait can be shown. The page
// comes over the ship's communications: as they fail rows drop out and whereabouts are garbled.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <iterator>

#include "core/asset_manager.h"
#include "core/frame_clock.h"
#include "core/random.h"
#include "core/text_table.h"
#include "draw/g2d_images.h"
#include "hud/crew_card.h"
#include "hud/hud_canvas.h"
#include "hud/hud_helpers.h"
#include "hud/mfd_pages.h"
#include "objects/craft_control.h"
#include "objects/craft_slots.h"
#include "objects/dynamic.h"
#include "objects/object_names.h"
#include "ship/gamer.h"
#include "ship/person.h"
#include "ship/ship_systems.h"

namespace {

// Draws the crew list for whatever craft the player is in, in one of three layouts: pilot and
// copilot in a fighter, those present in the room for shuttles, ground vehicles and persons, and
// stations with whereabouts otherwise. Each layout first wraps the list page and cursor, which
// live in the player's craft control and are changed in place, then draws its rows and perhaps
// portraits. The cursor frame comes after the layout because it needs the wrapped cursor and the
// final row spacing. Static goes over everything last.
constexpr int crew_page_slot = 4;  // the first display's page whose bytes hold the list page and cursor
constexpr int crew_rows_per_page = 9;
constexpr int crew_pilot_rows = 8;
constexpr int crew_comms_system = 12;
constexpr int crew_clear_reception = 90;
constexpr int crew_nobody = 255;
constexpr int crew_player_pilot = 253;
constexpr int crew_first_pilot_slot = 9;
constexpr int crew_first_shuttle_slot = 17;
constexpr int crew_first_vehicle_slot = 33;
constexpr int crew_shuttle_places = 20;
constexpr int crew_vehicle_places = 4;
constexpr int crew_room_offset = 58;   // a craft's own room is its slot number + 58
constexpr int crew_whereabouts_x = 85;
constexpr int crew_off_duty = 0x7FFF;
constexpr int crew_dead = 0x4;
constexpr int crew_cloning = 0x8;
constexpr int crew_suspended = 0x10;
constexpr uint32_t crew_text_colour = 15;
constexpr uint32_t crew_dim_colour = 8;
constexpr uint32_t crew_cursor_colour = 7;
constexpr int crew_portrait_width = 32;
constexpr int crew_portrait_height = 8;
constexpr int crew_portrait_flags = 255;

struct officer_station {
    const char* key;
    int slot;
};

// Rows are in display order, not crew slot order: row 4 is slot 5 and row 8 is slot 1, so the
// cursor must go through this table to find a person.
constexpr officer_station officer_stations[crew_rows_per_page] = {
    {"HUD_OFF_SELF", 0}, {"HUD_OFF_FLIGHT", 2}, {"HUD_OFF_NAVIGATOR", 4}, {"HUD_OFF_COMMS", 3},
    {"HUD_OFF_COMBAT", 5}, {"HUD_OFF_TACTICAL", 8}, {"HUD_OFF_MEDICAL", 6}, {"HUD_OFF_RESEARCH", 7},
    {"HUD_OFF_CHIEF_ENG", 1}};

// Where a person is, and the colour it is told in.
struct whereabouts {
    const char* text;  // a text key unless literal
    bool literal;
    uint32_t colour;
};

// Numbered craft seats: "FC", "SC" and "OC" with the craft's number.
struct seat_range {
    int first;
    int last;
    const char* prefix;
};
constexpr seat_range seat_ranges[] = {{745, 760, "FC"}, {761, 776, "FC"}, {842, 857, "SC"}, {883, 898, "OC"}};

// A numbered seat is written into the caller's buffer and the result points there, so the buffer
// must outlive the result. Other places return a text key.
whereabouts whereabouts_of(int assignment, char* seat, size_t size)
{
    // Numbers restart at 1 in each range, and the two FC ranges share a prefix: 748 gives FC4, 763
    // gives FC3, and both 746 and 762 give FC2.
    for (const seat_range& r : seat_ranges)
        if (assignment >= r.first && assignment <= r.last) {
            std::snprintf(seat, size, "%s%d", r.prefix, assignment - r.first + 1);
            return {seat, true, 95};
        }
    if (assignment >= 777 && assignment <= 792)
        return {"HUD_ESCAPE_POD", false, 95};
    switch (assignment) {
    case 744: return {"HUD_ON_STATION", false, 95};
    case 841: return {"HUD_TRANSPORTER", false, 95};
    case 859: return {"HUD_DEPLOYED", false, 95};
    case 860: return {"HUD_MEDIBAY", false, 9};
    case 861: return {"HUD_BRIG", false, 95};
    case 862: return {"HUD_ESCAPED", false, 95};
    case crew_off_duty: return {"HUD_QUARTERS", false, 2};
    default: return {"HUD_IN_TRANSIT", false, 2};
    }
}

// The person record keeps no marked byte and nothing marks a person, so no name is dimmed for it.
bool person_marked(const PERSON_CLASS&)
{
    return false;
}

// The list page and cursor of the page, read signed.
struct crew_paging {
    int8_t& page;
    int8_t& cursor;
};

// The references alias the craft control's own bytes, so a wrap done while drawing is kept for the
// next draw. Signed reading makes a step back from 0 appear as -1, which the wrapping code tests
// for.
crew_paging paging_of(craft_control& control)
{
    return {reinterpret_cast<int8_t&>(control.mode_bytes_a[crew_page_slot]),
        reinterpret_cast<int8_t&>(control.mode_bytes_b[crew_page_slot])};
}

bool portrait_shown(const craft_control& control)
{
    return control.show_portraits != 0 && hud_alert_timers[hud_info_timer] == 0;
}

void portrait_draw(int slot, int place)
{
    crew_card_draw(slot, place, 0, 0, crew_portrait_width, crew_portrait_height, crew_portrait_flags,
        static_cast<int>(crew_text_colour));
}

class crew_rows {
public:
    crew_rows(int x, int y, int step) : x_(x), y_(y), step_(step) {}

    int x() const { return x_; }
    int y(int row) const { return y_ + row * step_; }
    int step() const { return step_; }
    void grow(int extra) { step_ += extra; }

private:
    int x_;
    int y_;
    int step_;
};

void person_row_draw(int slot, int x, int y)
{
    const PERSON_CLASS* const person = gamer->crewMember(slot);
    char buffer[label_buffer_size];
    const bool marked = person != nullptr && person_marked(*person);
    hud_target().textPalette(person_label(buffer, slot), x, y, 0, 0, marked ? crew_dim_colour : crew_text_colour,
        false);
}

// The persons aboard a shuttle or ground vehicle, in the craft's own room; or the player on foot.
int aboard_list(const craft_control& control, int (&list)[crew_shuttle_places])
{
    const int slot = player_craft->slot;
    if (control.is_person != 0) {
        list[0] = player_craft->crew_index;
        return 1;
    }
    const bool shuttle = control.is_shuttle != 0;
    const int places = shuttle ? crew_shuttle_places : crew_vehicle_places;
    // Craft numbers start at 0 in each class: slot 17 is shuttle 0 and slot 33 is vehicle 0, and
    // their rooms are 75 and 91.
    const int craft = slot - (shuttle ? crew_first_shuttle_slot : crew_first_vehicle_slot);
    int n = 0;
    for (int k = 0; k < places; ++k) {
        const int id = shuttle ? gamer->shuttleOccupant(craft, k) : gamer->vehicleOccupant(craft, k);
        const PERSON_CLASS* const person = id != crew_nobody ? gamer->crewMember(id) : nullptr;
        // An occupant is listed only while located in this craft's room. Others are skipped and
        // the list closes up, so it can be shorter than the number of filled seats.
        if (person != nullptr && person->getCurrentLocationId() == slot + crew_room_offset)
            list[n++] = id;
    }
    return n;
}

// Pages of nine over n entries; the cursor runs over from page to page and round.
void aboard_paging(crew_paging p, int n)
{
    // With 20 entries the last page is 2 and holds 2 of them, so stepping back from page 0 lands
    // on page 2 with the cursor at 1, entry 19.
    const int last_page = n / crew_rows_per_page;
    const int on_last = n - crew_rows_per_page * last_page;
    if (p.page < 0) {
        p.page = static_cast<int8_t>(last_page);
        p.cursor = static_cast<int8_t>(on_last - 1);
    } else if (p.page > last_page) {
        p.page = 0;
        p.cursor = 0;
    }
    // The cursor is tested after the page has been brought into range, since a crossing depends on
    // the page: -1 on page 1 becomes row 8 of page 0, while -1 on page 0 goes round to the last
    // page.
    if (p.cursor < 0) {
        if (p.page > 0) {
            --p.page;
            p.cursor = crew_rows_per_page - 1;
        } else {
            p.page = static_cast<int8_t>(last_page);
            p.cursor = static_cast<int8_t>(on_last - 1);
        }
    } else if (p.page < last_page && p.cursor >= crew_rows_per_page) {
        ++p.page;
        p.cursor = 0;
    } else if (p.page == last_page && p.cursor >= on_last) {
        p.page = 0;
        p.cursor = 0;
    }
}

void aboard_page_draw(craft_control& control, const crew_rows& rows)
{
    int list[crew_shuttle_places];
    const int n = aboard_list(control, list);
    const crew_paging p = paging_of(control);
    aboard_paging(p, n);
    for (int row = 0; row < crew_rows_per_page; ++row) {
        const int at = p.page * crew_rows_per_page + row;
        if (at >= 0 && at < n)
            person_row_draw(list[at], rows.x(), rows.y(row));
    }
    // Nobody aboard leaves the cursor on no entry, and no portrait.
    const int under = p.page * crew_rows_per_page + p.cursor;
    if (portrait_shown(control) && p.cursor >= 0 && under < n)
        portrait_draw(list[under], 0);
}

// Pilot 253 is the player, crew slot 0. The others follow from slot 9, so pilot 3 is slot 12.
// Callers filter out 255 first, as it would come out as slot 264.
int pilot_crew_slot(int pilot)
{
    return pilot == crew_player_pilot ? 0 : pilot + crew_first_pilot_slot;
}

void fighter_page_draw(craft_control& control, const crew_rows& rows)
{
    const crew_paging p = paging_of(control);
    // Held at 1 on each draw, so a page step has no lasting effect here; only the cursor moves,
    // between 0 and 1.
    p.page = 1;
    if (p.cursor < 0)
        p.cursor = 1;
    else if (p.cursor > 1)
        p.cursor = 0;
    const int n = player_craft->slot - 1;
    const int pilot = gamer->fcPilotIndex(n);
    const int copilot = gamer->fcCopilotIndex(n);
    // Rows fill from the top, so a copilot alone takes row 0. Portrait places are fixed instead,
    // pilot 0 and copilot 1, whatever the cursor says.
    int row = 0;
    if (pilot != crew_nobody)
        person_row_draw(pilot_crew_slot(pilot), rows.x(), rows.y(row++));
    if (copilot != crew_nobody)
        person_row_draw(pilot_crew_slot(copilot), rows.x(), rows.y(row));
    if (!portrait_shown(control))
        return;
    if (pilot != crew_nobody)
        portrait_draw(pilot_crew_slot(pilot), 0);
    if (copilot != crew_nobody)
        portrait_draw(pilot_crew_slot(copilot), 1);
}

// The text of a station's person and its colour, garbled as the reception fails.
void station_row_draw(int slot, const char* label, int x, int y, int reception)
{
    if (reception == 0)
        return;
    const PERSON_CLASS* const person = gamer->crewMember(slot);
    // A missing record and one that is not real both read ABSENT, but only the latter has its name
    // dimmed.
    const bool real = person != nullptr && person->isReal();
    const bool dim = person != nullptr && (!real || person_marked(*person));
    hud_target().textPalette(label, x, y, 0, 0, dim ? crew_dim_colour : crew_text_colour, false);
    int assignment = crew_off_duty;
    int flags = crew_dead;
    if (real) {
        assignment = person->getAssignment();
        flags = person->getFlags();
    }
    // The lower the reception, the likelier the garbling and the wider the shift. At 50, rolls 51
    // to 99 garble, and the shift is r % 13, up to 12 places; an odd r adds it, an even one
    // subtracts it. Deployed, 859, shifted up by 1 reads as the medibay.
    if (reception < crew_clear_reception && reception < game_rand() % 100) {
        const int r = game_rand();
        const int shift = r % ((100 - reception) / 4 + 1);
        assignment += (r & 1) != 0 ? shift : -shift;
    }
    char seat[16];
    whereabouts where{};
    // Dead wins over cloning, and cloning over suspended, when several flags are set. Garbling
    // changes only the assignment, so these states stay readable.
    if (!real || (flags & (crew_dead | crew_cloning | crew_suspended)) != 0) {
        const char* key = (flags & crew_dead) != 0 ? "HUD_DEAD" : (flags & crew_cloning) != 0 ? "HUD_CLONING" : "HUD_SUSPENDED";
        where = real ? whereabouts{key, false, crew_dim_colour} : whereabouts{"ABSENT", true, crew_dim_colour};
    } else {
        where = whereabouts_of(assignment, seat, sizeof seat);
    }
    // A post's name longer than the column pushes its whereabouts right instead of running into them.
    const int name_end = hud_target().textWidth(0, label) + hud_target().textWidth(0, " ");
    hud_target().textPalette(where.literal ? where.text : text_lookup(where.text),
        x + std::max(crew_whereabouts_x, name_end), y, 0, 0, where.colour, false);
}

// The command craft: nine officer stations, and the eight pilots on a second page when the ship
// carries a crew.
void command_page_draw(craft_control& control, crew_rows& rows, int reception)
{
    const AssetClass* const asset = gamer->getAssetClass();
    const bool crewed = asset != nullptr &&
                        std::any_of(std::begin(asset->crewGroup), std::end(asset->crewGroup),
                            [](const CrewGroup& g) { return g.count > 0; });
    // With a crew the last row is 7 on page 1, the eighth pilot; without one, page 0 is also the
    // last and ends at row 8.
    const int last_page = crewed ? 1 : 0;
    const int last_row_of_last = last_page == 1 ? crew_pilot_rows - 1 : crew_rows_per_page - 1;
    const crew_paging p = paging_of(control);
    if (p.page < 0) {
        p.page = static_cast<int8_t>(last_page);
        p.cursor = static_cast<int8_t>(last_row_of_last);
    } else if (p.page > last_page) {
        p.page = 0;
        p.cursor = 0;
    }
    if (p.cursor < 0) {
        // The cursor must be set before the page, since both choices depend on the page being
        // left. Stepping up from page 0 with a crew gives row 7 of page 1; in the reverse order it
        // would give row 8, past the pilots.
        p.cursor = static_cast<int8_t>(p.page == 1 ? crew_rows_per_page - 1 : last_row_of_last);
        p.page = static_cast<int8_t>(p.page == 1 ? 0 : last_page);
    } else if (p.page == 1 && p.cursor >= crew_pilot_rows) {
        p.page = 0;
        p.cursor = 0;
    } else if (p.page == 0 && p.cursor >= crew_rows_per_page) {
        p.page = static_cast<int8_t>(last_page);
        p.cursor = 0;
    }
    const bool portrait = portrait_shown(control);
    if (p.page == 0) {
        for (int row = 0; row < crew_rows_per_page; ++row)
            station_row_draw(officer_stations[row].slot, text_lookup(officer_stations[row].key), rows.x(), rows.y(row),
                reception);
        // The wrapping above keeps the cursor within 0 to 8, which this index relies on. An
        // officer's portrait also needs mfd_focus at 2; a pilot's does not.
        if (portrait && control.mfd_focus == 2)
            portrait_draw(officer_stations[p.cursor].slot, 0);
        return;
    }
    // The caller's rows are changed, so the cursor frame drawn afterwards uses the same wider
    // spacing.
    rows.grow(hud_h(2));
    for (int row = 0; row < crew_pilot_rows; ++row) {
        char buffer[label_buffer_size];
        const int slot = crew_first_pilot_slot + row;
        station_row_draw(slot, person_label(buffer, slot), rows.x(), rows.y(row), reception);
    }
    if (portrait)
        portrait_draw(crew_first_pilot_slot + p.cursor, 0);
}

}  // namespace

void crew_page_draw(int left, int right, int top, int bottom)
{
    craft_control* const control = craft_control_of(player_craft);
    if (control == nullptr || gamer == nullptr)
        return;
    const int step = hud_h(12);
    crew_rows rows(left + 1, (top + bottom - 10 * step) / 2, step);
    int reception = ship_system_health(gamer->systems[crew_comms_system]);
    // Below 10 the reception is always cut to 0 and from 24 up never; between, a new roll on each
    // draw makes the station rows flicker. At 0 no station row is drawn.
    if (reception < game_rand() % 15 + 10)
        reception = 0;
    if (control->is_fighter != 0)
        fighter_page_draw(*control, rows);
    else if (control->is_shuttle != 0 || control->is_atv != 0 || control->is_person != 0)
        aboard_page_draw(*control, rows);
    else
        command_page_draw(*control, rows, reception);
    const int cursor_y = top + paging_of(*control).cursor * rows.step() + hud_h(19);
    hud_target().rect(left, cursor_y, right - 1, cursor_y - hud_h(12), static_cast<int>(crew_cursor_colour), false);
    if (reception < crew_clear_reception)
        draw_static_noise(left, top, right, bottom);
}
