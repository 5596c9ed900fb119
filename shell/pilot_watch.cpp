/*
 * Checks the pilots of the deployed fighters and reacts to their health. A fighter with no pilot
 * is told to hold, one whose pilot is dead is destroyed, and hurt crew are reported over the comm.
 * The last reported level is kept in each craft slot, so a warning is not repeated until health
 * drops further.
 */
#include <cstdio>

#include "core/text_table.h"
#include "objects/craft_slots.h"
#include "objects/object_names.h"
#include "shell/elapse_tick.h"
#include "ship/comm_messages.h"
#include "ship/gamer.h"
#include "ship/person.h"

namespace {

constexpr int16_t pilot_none = 255;
constexpr int pilot_wing_speaker = 6;
constexpr int pilot_warn_health = 50;
constexpr int pilot_warn_step = 5;

// Returns 0 for an empty seat as well as for a dead person, so callers have to test pilot_none to
// tell them apart.
int pilot_health(const GAMER_CLASS& record, int16_t pilot)
{
    const PERSON_CLASS* const person = pilot != pilot_none ? record.pilotPerson(pilot) : nullptr;
    return person != nullptr ? person->getHealth() : 0;
}

bool flies_command_craft()
{
    return player_craft == &craft_slots[0];
}

void pilot_report(int speaker, const dynamic& craft, const char* key, int health)
{
    char text[128];
    std::snprintf(text, sizeof text, "%s:%s %d%%", object_display_name(&craft), text_lookup(key), health);
    comm_message(speaker, text, "DVV15.WAV", 500, 15, 4);
}

// Warns of a hurt pilot once his health has fallen five points below the last warning.
bool falls_below_report(int health, int16_t& report_level)
{
    // After a warning at 50, a health of 46 stays silent and 45 warns again, becoming the new
    // level.
    if (health > pilot_warn_health || health > report_level - pilot_warn_step)
        return false;
    report_level = static_cast<int16_t>(health);
    return true;
}

void watch_fighter(craft_slot& craft, const GAMER_CLASS& record, int n)
{
    const int16_t pilot = record.fcPilotAboard(n);
    const int16_t copilot = record.fcCopilotAboard(n);
    const int health = pilot_health(record, pilot);
    if (health <= 0) {
        // Zero health alone does not say why, so the seat number separates an empty cockpit from a
        // dead pilot.
        if (pilot == pilot_none)
            craft.hold();
        else
            craft.kill(nullptr, true, "Pilot Ejection");
        return;
    }
    const bool player_aboard = player_craft == &craft;
    const int copilot_health = pilot_health(record, copilot);
    if (copilot != pilot_none && copilot_health <= 0) {
        if (player_aboard) {
            char text[128];
            std::snprintf(text, sizeof text, "%s %s", object_display_name(&craft), text_lookup("MAINLOOP_COPILOT_DEAD"));
            comm_message(0, text, nullptr, 500, 15, 4);
        }
        return;
    }
    if (falls_below_report(health, craft.pilot_report_level)) {
        if (flies_command_craft())
            pilot_report(pilot_wing_speaker, craft, "MAINLOOP_PILOT_LF", health);
        else if (player_aboard)
            pilot_report(0, craft, "MAINLOOP_PILOT_LF", health);
    }
    // The level is updated before the command craft test, so it drops even when no message is
    // sent.
    if (copilot != pilot_none && falls_below_report(copilot_health, craft.copilot_report_level) && flies_command_craft())
        pilot_report(pilot_wing_speaker, craft, "MAINLOOP_COPILOT_LF", copilot_health);
}

}  // namespace

void watch_fighter_pilots()
{
    if (gamer == nullptr)
        return;
    // Slot 0 is the command craft, so fighters start at slot 1 and their pilot records at 0, hence
    // slot - 1.
    for (int slot = 1; slot <= craft_records_per_kind; ++slot) {
        if (craft_slots[slot].deploy_state == 1)
            watch_fighter(craft_slots[slot], *gamer, slot - 1);
    }
}
