/*
 * Picks who speaks aboard a fighter and queues one randomly chosen message for him. A call passes
 * a row of early refusals, then the speaker is chosen from the crew in the shared player record,
 * and the text key and the voice file name are built from the same group and letter. A refusal
 * returns 0 before anything is queued.
 */
#include "ship/pilot_chatter.h"

#include <cstdio>

#include "core/random.h"
#include "core/text_table.h"
#include "objects/craft_slots.h"
#include "ship/comm_messages.h"
#include "ship/craft_crew.h"
#include "ship/gamer.h"
#include "ship/speaker_names.h"

namespace {

constexpr int chatter_first_fighter_slot = 1;
constexpr int chatter_last_fighter_slot = 16;
constexpr int chatter_last_crew_pilot = 7;
constexpr int chatter_pilot_speaker_base = 9;
constexpr int chatter_delay_ms = 500;
constexpr int chatter_colour = 15;

bool chatter_is_fighter_slot(int slot)
{
    return slot >= chatter_first_fighter_slot && slot <= chatter_last_fighter_slot;
}

// A pilot (or the player) or copilot aboard, alive and not ordered to keep silent; the first crew
// pilot, index 0, speaks like the others.
bool chatter_may_speak(const GAMER_CLASS& record, int pilot, bool player_allowed)
{
    // The player counts only where the caller allows it, which is for the pilot's seat; a copilot
    // who is the player stays silent.
    const bool known = (pilot >= 0 && pilot <= chatter_last_crew_pilot) || (player_allowed && pilot == craft_pilot_player);
    if (!known)
        return false;
    const PERSON_CLASS* const person = record.pilotPerson(pilot);
    return person != nullptr && person->getHealth() > 0 && person->gagged == 0;
}

// Takes the fighter's index counted from 0 and returns -1 when nobody aboard may speak. The random
// draw is made only when both may.
int chatter_speaker(const GAMER_CLASS& record, int fighter)
{
    const int pilot = record.fcPilotAboard(fighter);
    const int copilot = record.fcCopilotAboard(fighter);
    const bool pilot_speaks = chatter_may_speak(record, pilot, true);
    const bool copilot_speaks = chatter_may_speak(record, copilot, false);
    if (pilot_speaks && copilot_speaks)
        return game_rand() % 2 == 0 ? pilot : copilot;
    if (pilot_speaks)
        return pilot;
    return copilot_speaks ? copilot : -1;
}

}  // namespace

int pilot_chatter(int slot, const char* key)
{
    if (gamer == nullptr || key == nullptr || !chatter_is_fighter_slot(slot))
        return 0;
    if (player_craft != nullptr && chatter_is_fighter_slot(player_craft->slot))
        return 0;
    if (craft_slots[slot].deploy_state != 1)
        return 0;
    int group = 0;
    int variants = 0;
    if (std::sscanf(key, "%d,%d", &group, &variants) != 2 || group <= 0 || variants <= 0)
        return 0;
    const int pilot = chatter_speaker(*gamer, slot - chatter_first_fighter_slot);
    if (pilot < 0)
        return 0;
    // The variant count is above 0 here, as the remainder needs. Key "3,4" with a draw of 6 gives
    // 6 % 4 = 2, so letter C and text key PILOT_MSG03C.
    const char letter = static_cast<char>('A' + game_rand() % variants);
    char text_key[24];
    std::snprintf(text_key, sizeof text_key, "PILOT_MSG%02d%c", group, letter);
    // The player's own line goes out as speaker 0 without a voice file; crew pilots 0 to 7 become
    // speakers 9 to 16.
    if (pilot == craft_pilot_player) {
        comm_message(0, text_lookup(text_key), nullptr, chatter_delay_ms, chatter_colour, 0);
        return 1;
    }
    char voice[40];
    std::snprintf(voice, sizeof voice, "DVV%02d%c%s.WAV", group, letter, pilot_voice_code(pilot));
    comm_message(pilot + chatter_pilot_speaker_base, text_lookup(text_key), voice, chatter_delay_ms, chatter_colour, 0);
    return 1;
}
