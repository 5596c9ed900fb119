/*
 * Picks who speaks for a craft slot and queues one spoken line for that slot. The slot number
 * decides the lookup: shuttle and vehicle slots search their occupants for one standing in the
 * craft's own room, while other slots use the crew index stored in the slot. The key's group and a
 * randomly drawn variant then name both the text entry and the voice file, so what is read and
 * what is heard belong together. A slot without a speaker, or a key that does not parse, queues
 * nothing.
 */
#include "ship/marine_chatter.h"

#include <cstdio>

#include "core/random.h"
#include "core/text_table.h"
#include "objects/craft_slots.h"
#include "ship/comm_messages.h"
#include "ship/crew_table.h"
#include "ship/gamer.h"

namespace {

constexpr int marine_first_shuttle_slot = 17;
constexpr int marine_first_vehicle_slot = 33;
constexpr int marine_first_other_slot = 49;
constexpr int marine_craft_slot_count = 67;
constexpr int marine_shuttle_places = 20;
constexpr int marine_vehicle_places = 4;
constexpr int marine_room_offset = 58;  // a shuttle's or vehicle's room is its slot + 58
constexpr int marine_delay_ms = 500;
constexpr int marine_colour = 15;

// The first occupant of the craft who stands in its room.
int marine_first_in_room(GAMER_CLASS& record, int slot, int places, int (GAMER_CLASS::*occupant)(int, int),
    int index)
{
    // Places are tried in order, so the lowest place wins. An occupant who is elsewhere on the
    // ship is passed over.
    for (int k = 0; k < places; ++k) {
        const int id = (record.*occupant)(index, k);
        const PERSON_CLASS* const person = record.crewMember(id);
        if (person != nullptr && person->getCurrentLocationId() == slot + marine_room_offset)
            return id;
    }
    return -1;
}

bool marine_in_group(int id, const crew_group& group)
{
    return id >= group.first_slot && id < group.first_slot + group.size;
}

// The letter of the speaker's kind in the voice name; 0 for none.
char marine_kind_letter(int id)
{
    struct kind {
        const crew_group& group;
        char letter;
    };
    static const kind kinds[] = {
        {crew_marines, 'M'},
        {crew_medics, 'P'},
        {crew_flight_engineers, 'F'},
        {crew_system_engineers, 'S'},
        {crew_intruders, 'I'},
        {crew_prisoners, 'C'},
        {crew_guests, 'G'},
    };
    // A crew id outside these groups gets 0, which leaves the kind letter out of the file name.
    for (const kind& k : kinds) {
        if (marine_in_group(id, k.group))
            return k.letter;
    }
    return '\0';
}

}  // namespace

int marine_speaker(int slot)
{
    if (gamer == nullptr || slot < 0 || slot >= marine_craft_slot_count)
        return -1;
    // Slot 20 is shuttle 3, and its occupants must stand in room 78.
    if (slot >= marine_first_shuttle_slot && slot < marine_first_vehicle_slot)
        return marine_first_in_room(*gamer, slot, marine_shuttle_places, &GAMER_CLASS::shuttleOccupant,
            slot - marine_first_shuttle_slot);
    if (slot >= marine_first_vehicle_slot && slot < marine_first_other_slot)
        return marine_first_in_room(*gamer, slot, marine_vehicle_places, &GAMER_CLASS::vehicleOccupant,
            slot - marine_first_vehicle_slot);
    const int id = craft_slots[slot].crew_index;
    return id >= 0 && id < crew_slot_count ? id : -1;
}

int marine_chatter(int slot, const char* key)
{
    if (key == nullptr || slot < 0 || slot >= marine_craft_slot_count || craft_slots[slot].deploy_state != 1)
        return 0;
    int group = 0;
    int variants = 0;
    // Both numbers must be read and be positive, which also keeps the modulo below from dividing
    // by zero.
    if (std::sscanf(key, "%d,%d", &group, &variants) != 2 || group <= 0 || variants <= 0)
        return 0;
    const int speaker = marine_speaker(slot);
    if (speaker < 0)
        return 0;
    const char letter = static_cast<char>('A' + game_rand() % variants);
    char text_key[24];
    std::snprintf(text_key, sizeof text_key, "MARINE_MSG%03d%c", group, letter);
    char voice[24];
    const char kind = marine_kind_letter(speaker);
    // For key "7,3", a draw of B and a medic speaking, the text is MARINE_MSG007B and the voice
    // DVV007BMP.WAV.
    if (kind != '\0')
        std::snprintf(voice, sizeof voice, "DVV%03d%cM%c.WAV", group, letter, kind);
    else
        std::snprintf(voice, sizeof voice, "DVV%03d%cM.WAV", group, letter);
    comm_message(speaker, text_lookup(text_key), voice, marine_delay_ms, marine_colour, 0);
    return 1;
}
