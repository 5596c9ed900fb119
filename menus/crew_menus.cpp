/*
 * Runs the menus that list the people aboard shuttles and ATVs, tick them, move the ticked ones
 * between craft and away team, and deploy a team. A handler called with a null menu builds its
 * entries; called with a menu, it answers the choice from that last build. The top crew menus set
 * transfer_destinations, the lists set crew_marks, and the transfer menu reads both.
 * menu_craft_index and menu_vehicle_kind say which craft is meant, so they must be set beforehand
 * and stay put until the choice is answered.
 */
#include "menus/crew_menus.h"

#include <algorithm>
#include <iterator>
#include <string>

#include "core/text_table.h"
#include "draw/camera_view.h"
#include "menus/away_team.h"
#include "menus/craft_menu_entries.h"
#include "menus/craft_menus.h"
#include "menus/deployed_team_menus.h"
#include "menus/hotbar.h"
#include "menus/popup_menu.h"
#include "menus/menu_service.h"
#include "objects/craft_slots.h"
#include "objects/dynamic.h"
#include "ship/craft_records.h"
#include "ship/gamer.h"
#include "ship/person.h"
#include "world/landing_parties.h"

// Non-zero for each ticked crew position. The marks are shared by the crew lists and the away team
// menu, so they have to be cleared before another list opens.
uint8_t crew_marks[crew_mark_count] = {};
int32_t transfer_destinations = 0;
int32_t menu_person = 0;

namespace {

constexpr int crew_nobody = 255;
constexpr int crew_shuttle_seats = 20;
constexpr int crew_atv_seats = 4;
// Code 1 is the transfer entry, so seats start at 2: seat 0 has code 2 and a shuttle's seat 19 has
// code 21.
constexpr int crew_first_seat_code = 2;
constexpr int crew_transfer_entry = 1;
constexpr int crew_vehicle_kind_shuttle = 2;
constexpr int crew_vehicle_kind_atv = 3;
constexpr int crew_team_codes = 9;
constexpr int crew_teams_per_kind = 4;
constexpr int crew_first_roster_code = 3;
constexpr char crew_first_team_code = '1';

enum crew_code : int32_t {
    crew_shuttle_list = 1,
    crew_atv_list = 2,
    crew_away_team = 3,
    crew_deployed = 4,
};

enum roster_code : int32_t {
    roster_deploy = 1,
    roster_transfer = 2,
};

enum transfer_code : int32_t {
    transfer_shuttle = 1,
    transfer_atv = 2,
    transfer_away = 3,
};

// A crew list: the people seated in one craft that are not on its away team.
struct crew_list {
    const char* prefix;
    int seats;
    int first_room;
    MenuHandler handler;
    int index = 0;                        // the craft within its kind
    const craft_control* roster = nullptr;  // hides its members; null hides no one
    menu_entries entries;
    int32_t memory = 0;
};

// Prefix, seats, first room and handler stay fixed, while the list handlers rewrite index and
// roster on each call.
crew_list crew_shuttle{"SC", crew_shuttle_seats, room_first_shuttle, menu_shuttle_crew_list, 0, nullptr, {}, 0};
crew_list crew_atv{"OC", crew_atv_seats, room_first_vehicle, menu_atv_crew_list, 0, nullptr, {}, 0};
// These tables outlive the call that builds a menu because the choice arrives in a later call and
// is looked up here.
menu_entries crew_shuttle_entries;
menu_entries crew_atv_entries;
menu_entries roster_entries;
menu_entries transfer_entries;
int32_t crew_shuttle_memory = 0;
int32_t crew_atv_memory = 0;
int32_t roster_memory = 0;
int32_t transfer_memory = 0;
int32_t deploy_team_memory = 0;

bool crew_index_valid(int index)
{
    return index >= 0 && index < craft_records_per_kind;
}

bool crew_position_valid(int pos)
{
    return pos >= 0 && pos < crew_mark_count;
}

// The ATV shuttle n carries, -1 for none.
int crew_carried_atv(int n)
{
    if (gamer == nullptr || !crew_index_valid(n))
        return -1;
    const int v = gamer->shuttles[n].vehicle;
    // A vehicle number outside the valid indices counts as no ATV, so callers need only test for a
    // negative result.
    return crew_index_valid(v) ? v : -1;
}

craft_slot* crew_slot_of(int first_slot, int index)
{
    return crew_index_valid(index) ? &craft_slots[first_slot + index] : nullptr;
}

bool crew_in_atv()
{
    return player_craft != nullptr && player_craft->slot >= craft_first_atv_slot &&
           player_craft->slot < craft_first_atv_slot + craft_per_kind;
}

// Ticking and moving people is for the craft's own crew, not for the command craft or the map.
bool crew_editable()
{
    return player_craft != nullptr && !player_craft->is_command_craft() && view_mode != view_mode_tactical_map;
}

int crew_occupant(const crew_list& list, int seat)
{
    if (gamer == nullptr || !crew_index_valid(list.index))
        return crew_nobody;
    // The seat count alone tells the kinds apart: 20 means a shuttle and anything else an ATV, so
    // the two seat constants must stay different.
    return list.seats == crew_shuttle_seats ? gamer->shuttleOccupant(list.index, seat)
                                            : gamer->vehicleOccupant(list.index, seat);
}

// Seated in the craft's room and not on the away team.
bool crew_listed(const crew_list& list, int pos)
{
    // gamer is not tested here: the position comes from crew_occupant, which returns crew_nobody
    // when there is no gamer, and the caller skips that value.
    const PERSON_CLASS* const person = gamer->crewMember(pos);
    // Holding a seat is not enough; the person's current location must also be the room of this
    // very craft.
    if (person == nullptr || person->getCurrentLocationId() != list.first_room + list.index)
        return false;
    return list.roster == nullptr || !away_team_has(*list.roster, pos);
}

void crew_mark_toggle(int pos)
{
    if (crew_position_valid(pos))
        crew_marks[pos] = crew_marks[pos] != 0 ? 0 : 1;
}

Menu* crew_list_build(crew_list& list)
{
    const bool editable = crew_editable();
    menu_entries& e = list.entries;
    e.start(list.prefix);
    e.text() += '-';
    // Indices count from 0 and craft names from 1, so the shuttle at index 2 is titled "SC-3".
    e.text() += std::to_string(list.index + 1);
    e.text() += ' ';
    e.text() += text_lookup("MENU_GEN_CREW");
    e.text() += "|-";
    if (editable) {
        e.entry(text_lookup("MENU_GEN_TRANSFERTO"), crew_transfer_entry, true);
        e.separator();
    }
    for (int seat = 0; seat < list.seats; ++seat) {
        const int pos = crew_occupant(list, seat);
        if (pos == crew_nobody || !crew_listed(list, pos))
            continue;
        e.text() += '|';
        menu_append_name(e.text(), gamer->crewName(pos));
        // The '~' marks a name that can be ticked; in a read-only list a blank takes its place.
        e.text() += editable ? '~' : ' ';
        // The code holds the seat because empty seats are skipped. With people in seats 0 and 5 of
        // an editable list, ordinals 2 and 3 after the transfer entry give codes 2 and 7.
        e.note(seat + crew_first_seat_code);
    }
    return e.open(list.handler, &list.memory);
}

Menu* crew_list_act(Menu* menu, crew_list& list, int choice)
{
    // In a read-only list a real choice just closes the chain, and a choice of 0 or less leaves
    // the menu open.
    if (!crew_editable())
        return choice > 0 ? craft_menu_close() : menu;
    const int32_t code = list.entries.code_of(choice);
    if (code == crew_transfer_entry)
        return menu_crew_transfer(nullptr, 0);
    // An ordinal without an entry has code 0, which falls below the first seat code and closes the
    // chain too.
    if (code < crew_first_seat_code || code >= crew_first_seat_code + list.seats)
        return craft_menu_close();
    // The seat is looked up again at this point, so menu_person is whoever sits there now, not who
    // sat there when the menu was built.
    menu_person = crew_occupant(list, code - crew_first_seat_code);
    // The tick on screen and the mark in crew_marks are separate toggles and must flip together,
    // because a transfer looks only at the marks.
    menu_toggle_current_check(menu);
    crew_mark_toggle(menu_person);
    return menu;
}

Menu* crew_list_handle(Menu* menu, crew_list& list, int choice)
{
    if (gamer == nullptr || !crew_index_valid(list.index))
        return menu == nullptr ? nullptr : craft_menu_close();
    // Without a player record or a valid craft, a request to build gives no menu, and an answer to
    // an open menu closes the chain.
    if (menu == nullptr)
        return crew_list_build(list);
    return crew_list_act(menu, list, choice);
}

bool crew_region_has_deployed(const dynamic* craft)
{
    return craft != nullptr && region_deployed_crew_count(craft->region) > 0;
}

Menu* crew_shuttle_build()
{
    const int n = menu_craft_index;
    const craft_slot* const shuttle = crew_slot_of(craft_first_shuttle_slot, n);
    menu_entries& e = crew_shuttle_entries;
    e.start(text_lookup("MENU_GEN_CREW"));
    e.separator();
    e.entry(text_lookup("MENU_GEN_SHUTTLE"), crew_shuttle_list, true);
    // The entries from here on are optional, so ordinal 2 may be the ATV, the away team or the
    // deployed teams; crew_open therefore goes by code.
    if (crew_carried_atv(n) >= 0)
        e.entry(text_lookup("MENU_GEN_ATV"), crew_atv_list, true);
    if (shuttle != nullptr && away_team_any(*shuttle))
        e.entry(text_lookup("MENU_GEN_AWAYTEAM"), crew_away_team, true);
    if (crew_region_has_deployed(shuttle))
        e.entry(text_lookup("MENU_GEN_DEPLOYEDTEAMS"), crew_deployed, true);
    return e.open(menu_shuttle_crew, &crew_shuttle_memory);
}

Menu* crew_atv_build()
{
    const craft_slot* const atv = crew_slot_of(craft_first_atv_slot, menu_craft_index);
    menu_entries& e = crew_atv_entries;
    e.start(text_lookup("MENU_GEN_CREW"));
    e.separator();
    e.entry(text_lookup("MENU_GEN_ATV"), crew_atv_list, true);
    if (atv != nullptr && away_team_any(*atv))
        e.entry(text_lookup("MENU_GEN_AWAYTEAM"), crew_away_team, true);
    if (crew_region_has_deployed(atv))
        e.entry(text_lookup("MENU_GEN_DEPLOYEDTEAMS"), crew_deployed, true);
    return e.open(menu_atv_crew, &crew_atv_memory);
}

// The crew menus' common step: the chosen list opens without its own place as a destination.
Menu* crew_open(int32_t code)
{
    // Ticks left from another list would otherwise be moved along with the people ticked in the
    // one about to open.
    crew_marks_clear();
    switch (code) {
    case crew_shuttle_list:
        transfer_destinations &= ~transfer_to_shuttle;
        return menu_shuttle_crew_list(nullptr, 0);
    case crew_atv_list:
        transfer_destinations &= ~transfer_to_atv;
        return menu_atv_crew_list(nullptr, 0);
    case crew_away_team:
        transfer_destinations &= ~transfer_to_away_team;
        return menu_away_team(nullptr, 0);
    case crew_deployed: return menu_deployed_teams(nullptr, 0);
    default: return craft_menu_close();
    }
}

Menu* roster_build(const craft_slot* source)
{
    menu_entries& e = roster_entries;
    e.start(text_lookup("MENU_GEN_AWAYTEAM"));
    e.text() += "|-";
    // With no craft or an empty team the menu still opens, but with its title alone and nothing to
    // choose.
    if (source != nullptr && away_team_any(*source)) {
        e.entry(text_lookup("MENU_GEN_DEPLOY"), roster_deploy, true);
        e.entry(text_lookup("MENU_GEN_TRANSFERTO"), roster_transfer, true);
        e.separator();
        for (int i = 0; i < away_team_size; ++i) {
            const int pos = away_team_entry(*source, i);
            if (pos == away_team_free)
                continue;
            e.text() += '|';
            menu_append_name(e.text(), gamer != nullptr ? gamer->crewName(pos) : "");
            e.text() += '~';
            // Free rows are skipped, so the code holds the row: a member in row 4 has code 7
            // wherever he appears in the menu.
            e.note(i + crew_first_roster_code);
        }
    }
    return e.open(menu_away_team, &roster_memory);
}

Menu* roster_act(Menu* menu, const craft_slot* source, int choice)
{
    const int32_t code = roster_entries.code_of(choice);
    if (code == roster_deploy)
        return menu_deploy_team(nullptr, 0);
    if (code == roster_transfer)
        return menu_crew_transfer(nullptr, 0);
    // Codes below 3 that are neither deploy nor transfer, such as the 0 of an unknown ordinal,
    // name no row and close the chain.
    if (source == nullptr || code < crew_first_roster_code)
        return craft_menu_close();
    menu_toggle_current_check(menu);
    crew_mark_toggle(away_team_entry(*source, code - crew_first_roster_code));
    return menu;
}

Menu* transfer_build()
{
    menu_entries& e = transfer_entries;
    e.start(text_lookup("MENU_GEN_TRANSFERTO"));
    e.separator();
    // Shows only the bits still set. From the crew list of a shuttle that carries an ATV these are
    // the ATV and the away team, as crew_open has removed the shuttle.
    if ((transfer_destinations & transfer_to_shuttle) != 0)
        e.entry(text_lookup("MENU_GEN_SHUTTLE"), transfer_shuttle);
    if ((transfer_destinations & transfer_to_atv) != 0)
        e.entry(text_lookup("MENU_GEN_ATV"), transfer_atv);
    if ((transfer_destinations & transfer_to_away_team) != 0)
        e.entry(text_lookup("MENU_GEN_AWAYTEAM"), transfer_away);
    return e.open(menu_crew_transfer, &transfer_memory);
}

// Crew position pos goes to the destination; one who cannot move stays where he is.
void transfer_move(craft_slot& source, int32_t code, int pos)
{
    // Slot 19 gives shuttle 2. For a craft that is not a shuttle the result is -1, and the two
    // boarding cases then only take the person off the away team.
    const int shuttle = source.is_shuttle_slot() ? source.slot - craft_first_shuttle_slot : -1;
    switch (code) {
    case transfer_shuttle:
        // Leaving the team comes with the boarding because a crew list hides people who are on its
        // roster's away team, even when they are in the craft's room.
        away_team_remove(source, pos);
        if (shuttle >= 0 && gamer != nullptr)
            gamer->boardShuttle(pos, shuttle);
        return;
    case transfer_atv:
        away_team_remove(source, pos);
        if (shuttle >= 0 && gamer != nullptr)
            gamer->boardVehicle(pos, shuttle);
        return;
    case transfer_away:
        // The player himself never joins the away team.
        if (pos > 0)
            away_team_add(source, pos);
        return;
    default: return;
    }
}

void transfer_act(int choice)
{
    const int32_t code = transfer_entries.code_of(choice);
    craft_slot* const source = crew_source_craft();
    // Positions are tried in ascending order, so if room runs short the lowest ones have had the
    // first try. Without a source craft the loop does not run at all.
    for (int pos = 0; source != nullptr && pos < crew_mark_count; ++pos) {
        if (crew_marks[pos] != 0)
            transfer_move(*source, code, pos);
    }
}

// The team of the menu craft: SC-1 to SC-4 for the first four shuttles, OC-1 to OC-4 for the
// first four ATVs; 0 for none.
int deploy_team_own_entry()
{
    if (menu_craft_index < 0 || menu_craft_index >= crew_teams_per_kind)
        return 0;
    if (menu_vehicle_kind == crew_vehicle_kind_shuttle)
        return menu_craft_index + 1;
    // ATV entries follow the four shuttle entries: index 2 gives 3 for a shuttle and 7 for an ATV,
    // which is "OC-3 Team".
    if (menu_vehicle_kind == crew_vehicle_kind_atv)
        return menu_craft_index + 1 + crew_teams_per_kind;
    return 0;
}

Menu* deploy_team_build()
{
    std::string text = text_lookup("MENU_TEAM_DEPLOYNEW");
    text += "|-";
    // No code table is needed here: all nine teams are listed in fixed order, so ordinal k + 1
    // belongs to the character '1' + k.
    for (int k = 0; k < crew_team_codes; ++k) {
        text += '|';
        text += team_name(static_cast<char>(crew_first_team_code + k));
    }
    Menu* const menu = menu_create(menu_style_standard);
    menu_build_from_text(&deploy_team_memory, menu, text.c_str(), menu_anchor_x, menu_anchor_y, false);
    menu->handler = menu_deploy_team;
    if (const int own = deploy_team_own_entry(); own != 0)
        menu_find_number(menu, own);
    return menu;
}

}  // namespace

void crew_marks_clear()
{
    std::fill(std::begin(crew_marks), std::end(crew_marks), 0);
}

const char* team_name(char code)
{
    static const char* const names[crew_team_codes] = {"SC-1 Team", "SC-2 Team", "SC-3 Team",
        "SC-4 Team", "OC-1 Team", "OC-2 Team", "OC-3 Team", "OC-4 Team", "Transporter Team"};
    // Codes are characters, not numbers: '5' gives index 4, "OC-1 Team", while a zero byte falls
    // outside the range and gives "No Team".
    const int k = code - crew_first_team_code;
    return k >= 0 && k < crew_team_codes ? names[k] : "No Team";
}

craft_slot* crew_source_craft()
{
    if (menu_vehicle_kind == crew_vehicle_kind_shuttle)
        return crew_slot_of(craft_first_shuttle_slot, menu_craft_index);
    if (menu_vehicle_kind == crew_vehicle_kind_atv)
        return crew_slot_of(craft_first_atv_slot, menu_craft_index);
    // For any other vehicle kind there is no source craft; the away team menu then opens without
    // members and a transfer moves no one.
    return nullptr;
}

Menu* menu_shuttle_crew(Menu* menu, int choice)
{
    if (menu == nullptr)
        return crew_shuttle_build();
    const bool atv = crew_carried_atv(menu_craft_index) >= 0;
    // The mask is rebuilt in full on each answer, since crew_open strikes out the chosen list's
    // own bit. The ATV is offered only when the shuttle carries one.
    transfer_destinations = transfer_to_shuttle | transfer_to_away_team | (atv ? transfer_to_atv : 0);
    return crew_open(crew_shuttle_entries.code_of(choice));
}

Menu* menu_atv_crew(Menu* menu, int choice)
{
    if (menu == nullptr)
        return crew_atv_build();
    transfer_destinations = transfer_to_atv | transfer_to_away_team;
    return crew_open(crew_atv_entries.code_of(choice));
}

Menu* menu_shuttle_crew_list(Menu* menu, int choice)
{
    // Index and roster are refreshed when answering as well as when building, because
    // crew_list_handle reads both from the shared list.
    crew_shuttle.index = menu_craft_index;
    craft_slot* const shuttle = crew_slot_of(craft_first_shuttle_slot, menu_craft_index);
    crew_shuttle.roster = shuttle;
    if (shuttle != nullptr)
        set_order_object(shuttle->slot);
    return crew_list_handle(menu, crew_shuttle, choice);
}

Menu* menu_atv_crew_list(Menu* menu, int choice)
{
    // Which ATV is meant depends on the player's craft. These two lines cover the case where he is
    // in neither an ATV nor a shuttle: the menu's index is taken as it is, and no one is hidden as
    // an away team member.
    crew_atv.roster = nullptr;
    crew_atv.index = menu_craft_index;
    if (crew_in_atv()) {
        // Aboard an ATV the list shows that ATV whatever the menu's index says: slot 35 gives
        // index 2.
        crew_atv.index = player_craft->slot - craft_first_atv_slot;
        crew_atv.roster = crew_slot_of(craft_first_atv_slot, crew_atv.index);
    } else if (player_craft != nullptr && player_craft->is_shuttle_slot()) {
        // From a shuttle, menu_craft_index names the shuttle and the list shows the ATV it
        // carries. With none the index is -1, which crew_list_handle turns away.
        crew_atv.index = crew_carried_atv(menu_craft_index);
        // The roster is the shuttle's here, so members of the shuttle's away team are the ones
        // left out of the ATV's list.
        crew_atv.roster = crew_slot_of(craft_first_shuttle_slot, menu_craft_index);
    }
    return crew_list_handle(menu, crew_atv, choice);
}

Menu* menu_away_team(Menu* menu, int choice)
{
    const craft_slot* const source = crew_source_craft();
    if (menu == nullptr)
        return roster_build(source);
    return roster_act(menu, source, choice);
}

Menu* menu_crew_transfer(Menu* menu, int choice)
{
    if (menu == nullptr)
        return transfer_build();
    // The move has to come before the clearing, as the marks are its only record of who was
    // ticked.
    transfer_act(choice);
    crew_marks_clear();
    return craft_menu_close();
}

Menu* menu_deploy_team(Menu* menu, int choice)
{
    if (menu == nullptr)
        return deploy_team_build();
    if (choice >= 1 && choice <= crew_team_codes) {
        // Choice 1 becomes the character '1' and choice 9 becomes '9', the same codes that
        // team_name reads.
        deploy_away_team(static_cast<char>(crew_first_team_code + choice - 1), menu_craft);
        crew_marks_clear();
    }
    return craft_menu_close();
}
