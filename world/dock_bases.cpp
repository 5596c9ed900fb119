/*
 * Carries an accepted dock at a base through its questions to the base screen. The capture answer
 * leads on to the delivery question when that applies; otherwise, and after the delivery answer,
 * bases_dock_by_kind chooses between headquarters and station. On the way the command craft hands
 * over prisoners and intruders, which changes experience and finances, and headquarters may show
 * the court martial page instead of its own screen. The steps share dock_target, dock_station and
 * gamer->dockLocation, which the dock request has to fill in beforehand.
 */
#include <cstdint>
#include <cstdio>

#include "core/diagnostics.h"
#include "core/object_types.h"
#include "core/text_table.h"
#include "objects/craft_slots.h"
#include "objects/dynamic.h"
#include "objects/scoring.h"
#include "ship/comm_messages.h"
#include "ship/gamer.h"
#include "ship/person.h"
#include "ship/screens.h"
#include "ship/visitors.h"
#include "world/dock_request.h"
#include "world/dock_target.h"
#include "world/relations.h"
#include "world/tacops_state.h"
#include "world/transit_answers.h"

namespace {

constexpr int bases_question_flags = 271;
constexpr int bases_capture_question = 14;
constexpr int bases_deliver_question = 6;
constexpr int bases_hq_screen = 1;
constexpr int bases_other_base_screen = 4;
constexpr int bases_station_screen = 5;
constexpr int bases_first_prisoner = 157;
constexpr int bases_first_intruder = 197;
constexpr int bases_visitors_per_kind = 40;
constexpr int bases_prisoner_visitors = 1;
constexpr int16_t bases_detention_room = 19;
constexpr int bases_prisoner_experience = 2;
constexpr int bases_intruder_experience = 250;
constexpr int64_t bases_intruder_fine = 5000;
constexpr uint8_t bases_not_a_cargo_type = OBJTYPE_CARGO;
constexpr int64_t bases_minutes_per_week = 10080;

void bases_ask(const char* key, int question)
{
    comm_message(0, text_lookup(key), "BEEP12.WAV", 0, bases_question_flags, question, "BEEP12.WAV");
}

// The craft tows a live, active object that is no cargo and none of the player's, and the place
// it is brought to is no enemy of the craft.
bool bases_can_deliver(const dynamic& craft, const dynamic* to)
{
    const dynamic* const towed = craft.towing;
    // A slot of 0 or more marks a craft of the player's fleet, which is recovered rather than
    // delivered.
    if (towed == nullptr || (towed->flags & DYN_FLAG_LIVE) == 0 || towed->slot >= 0 ||
        towed->status != STATUS_ACTIVE || to == nullptr || (to->flags & DYN_FLAG_LIVE) == 0)
        return false;
    const objdef* const def = towed->type_record();
    // Only a known cargo type is refused; an object without a type record can still be delivered.
    if (def != nullptr && def->type == bases_not_a_cargo_type)
        return false;
    return !is_hostile(&craft, to, false);
}

// A commander under court martial who brings the command craft to headquarters faces the court:
// the communication page opens with the whole weeks since the notice was given.
bool bases_court_martial_at_hq()
{
    if (gamer == nullptr || player_craft == nullptr || player_craft->slot != 0 ||
        gamer->status != player_status_court_martial)
        return false;
    const int32_t notice_minute = craft_slots[0].status_notice_minute;
    // Zero stands for no notice given, so there is nothing to count weeks from.
    if (notice_minute == 0)
        return false;
    // Whole weeks only: 25,000 minutes after the notice the page gets T2.
    const int64_t weeks = (int64_t{gamer->clock} - notice_minute) / bases_minutes_per_week;
    active_screen = screen_comm_link;
    return_screen = screen_flight;
    if (front_end_links.screen_reason != nullptr)
        std::snprintf(front_end_links.screen_reason, front_end_links.screen_reason_size, "T%d",
                      static_cast<int>(weeks));
    return true;
}

// Asks for the kind afresh, which also sets dock_station again just before transit_dock_at_station
// reads it. Other kinds open no screen.
void bases_dock_by_kind()
{
    switch (dock_kind_of(dock_target)) {
    case DOCK_KIND_HQ:
        transit_dock_at_hq();
        break;
    case DOCK_KIND_STATION:
        transit_dock_at_station();
        break;
    default:
        break;
    }
}

void bases_release_prisoners()
{
    // Ids 157 to 196. A prisoner can be on the visitor list, in the detention room as a person, or
    // both; each place is rewarded by itself, so an id found in both earns 4 experience.
    for (int id = bases_first_prisoner; id < bases_first_prisoner + bases_visitors_per_kind; ++id) {
        if (visitor_remove(bases_prisoner_visitors, -1, id) != 0)
            gamer->experience += bases_prisoner_experience;
        const PERSON_CLASS* const prisoner = gamer->crewMember(id);
        if (prisoner != nullptr && prisoner->isActive() && prisoner->getCurrentLocationId() == bases_detention_room) {
            gamer->vacateCaptive(id);
            gamer->experience += bases_prisoner_experience;
        }
    }
}

// Each intruder found aboard costs experience and a fine, or twice the experience when the fine
// cannot be paid.
void bases_hand_over_intruders()
{
    // Ids 197 to 236, in whatever room they are.
    for (int id = bases_first_intruder; id < bases_first_intruder + bases_visitors_per_kind; ++id) {
        const PERSON_CLASS* const intruder = gamer->crewMember(id);
        if (intruder == nullptr || !intruder->isActive())
            continue;
        gamer->vacateCaptive(id);
        gamer->experience -= bases_intruder_experience;
        // The fine is taken one intruder at a time and only while more than 5000 is left. With
        // 12,000, two intruders are paid for, leaving 2000, and a third costs 500 experience
        // instead of 250. Exactly 5000 does not pay.
        if (gamer->finances > bases_intruder_fine)
            gamer->finances -= bases_intruder_fine;
        else
            gamer->experience -= bases_intruder_experience;
    }
}

}  // namespace

void transit_open_base_screen(int screen)
{
    active_screen = screen;
    return_screen = screen_flight;
    // Cut to the reason's room: the location comes from a class file.
    if (front_end_links.screen_reason != nullptr)
        std::snprintf(front_end_links.screen_reason, front_end_links.screen_reason_size, "%s",
                      gamer != nullptr ? gamer->dockLocation : "");
}

bool transit_ask_capture()
{
    const dynamic* const craft = player_craft;
    if (craft == nullptr || craft->slot != 0 || dock_target == nullptr || (dock_target->derelict & 1) == 0)
        return false;
    // A running capture timer rules the question out, except with the debug log open.
    if (dock_target->capture_timer != 0 && debug_log == nullptr)
        return false;
    // Both must match: a place of the same race but another side can still be taken.
    if (dock_target->race == craft->race && dock_target->side == craft->side)
        return false;
    bases_ask("TRANSIT_CAPTURE?", bases_capture_question);
    return true;
}

bool transit_ask_deliver()
{
    if (player_craft == nullptr || !bases_can_deliver(*player_craft, dock_target))
        return false;
    bases_ask("TRANSIT_DELIVER?", bases_deliver_question);
    return true;
}

void transit_capture_answer(int yes)
{
    if (dock_target == nullptr || player_craft == nullptr)
        return;
    if (yes != 0) {
        // Scored before capture() runs, so the scoring sees the target as it was until now.
        score_station_taken(dock_target);
        dock_target->capture(player_craft);
    }
    // Asked after the capture, so the hostility test in bases_can_deliver sees the target as
    // capture() left it. When a question is put, its answer continues the dock, and opening a
    // screen here would come too early.
    if (!transit_ask_deliver())
        bases_dock_by_kind();
}

void transit_deliver_answer(int yes)
{
    if (dock_target == nullptr || player_craft == nullptr)
        return;
    // The tow may have changed between question and answer, so the conditions are tested again
    // before the towed object is used. A failed test still docks, just without a delivery.
    if (yes != 0 && bases_can_deliver(*player_craft, dock_target)) {
        dynamic* const towed = player_craft->towing;
        // The score needs the object, so it comes before vanish().
        score_recovered_craft(towed);
        towed->vanish();
    }
    bases_dock_by_kind();
}

void transit_dock_at_hq()
{
    tacops_exit();
    transit_hand_over_visitors();
    // The court page has already set the active screen; going on would replace it with the
    // headquarters screen.
    if (bases_court_martial_at_hq())
        return;
    comm_messages_flush();
    transit_open_base_screen(bases_hq_screen);
}

void transit_dock_at_station()
{
    tacops_exit();
    // The type of dock_station, not of dock_target, picks the screen. A base, a carrier or a
    // missing type record gets the other base screen, and no visitors are handed over there.
    const objdef* const def = dock_station != nullptr ? dock_station->type_record() : nullptr;
    const bool station = def != nullptr && def->type == OBJTYPE_STATION;
    if (station)
        transit_hand_over_visitors();
    transit_open_base_screen(station ? bases_station_screen : bases_other_base_screen);
    comm_messages_flush();
}

void transit_hand_over_visitors()
{
    if (gamer == nullptr || player_craft == nullptr || player_craft->slot != 0)
        return;
    bases_release_prisoners();
    bases_hand_over_intruders();
}
