// Reading the profile's variable parts: the report queue, the given reports, the rooms with their
// exits, the systems in the rooms and the persons. Every id the file gives is checked before it
// is used.
#include <cstdint>
#include <istream>
#include <memory>
#include <string>

#include "core/asset_manager.h"
#include "core/data_error_log.h"
#include "ship/gamer.h"
#include "ship/profile_checks.h"
#include "ship/profile_format.h"
#include "ship/reports.h"
#include "ship/rooms.h"
#include "ship/ship_damage.h"
#include "ship/ship_systems.h"

namespace {

// Power consumers whose allocation drives the life-support systems.
constexpr int lists_main_life_support_consumer = 1;
// Consumer 2 feeds system 5, and consumer 1 feeds system 14. The consumer numbers go through
// powerIndex, while the system numbers index the record's systems directly.
constexpr int lists_aux_life_support_consumer = 2;
constexpr int lists_main_life_support_system = 14;
constexpr int lists_aux_life_support_system = 5;

// Low byte first, whatever the machine's own order: bytes 0F 27 give 9999, the mark that ends the
// rooms. A cut read still returns a number, so callers must test the stream before they trust it.
int16_t lists_get_int16(std::istream& in)
{
    unsigned char bytes[2] = {};
    in.read(reinterpret_cast<char*>(bytes), sizeof bytes);
    return static_cast<int16_t>(bytes[0] | (bytes[1] << 8));
}

// A length byte read as signed: only 1-127 carry a text, 0 is an absent text.
bool lists_get_text(std::istream& in, std::string& text)
{
    // A byte of 128 or more turns negative here and is refused, as is the -1 that get() returns at
    // the end of the file.
    const auto length = static_cast<int8_t>(in.get());
    if (!in || length < 0)
        return false;
    text.resize(static_cast<size_t>(length));
    return static_cast<bool>(in.read(text.data(), length));
}

// Field order must match what the writer puts out: message id, speaker, then three texts. The
// stream is tested before the speaker, since a missing speaker byte would read as 255 and be
// blamed on the wrong cause.
bool lists_get_report(std::istream& in, COMLST_ENTRY& entry)
{
    entry.messageId = lists_get_int16(in);
    entry.speaker = static_cast<uint8_t>(in.get());
    if (!in || !lists_get_text(in, entry.text) || !lists_get_text(in, entry.voice) ||
        !lists_get_text(in, entry.voice2))
        return profile_reject("a queued report is cut short");
    if (entry.speaker >= crew_slot_count)
        return profile_reject("a queued report is given by speaker " + std::to_string(entry.speaker));
    return true;
}

bool lists_get_given(std::istream& in, CHKLST_ENTRY& entry)
{
    entry.a = lists_get_int16(in);
    entry.b = lists_get_int16(in);
    entry.c = lists_get_int16(in);
    // One test covers all three reads, because a failed stream stays failed.
    return in ? true : profile_reject("a given report is cut short");
}

// Entries until the end mark; each is put in front, so a save and a load reverse the list. A
// stray byte is logged and skipped.
template <class Entry, class Read>
bool lists_get_entries(std::istream& in, LINKED_LIST<Entry>& list, const char* stray, Read read)
{
    // At the end of the file get() returns a value that is not the end mark, so the loop is
    // entered once more and the stream test inside ends it. Without that test a file lacking the
    // mark would loop forever.
    for (int mark = in.get(); mark != profile_list_end; mark = in.get()) {
        if (!in)
            return profile_reject("a report list has no end");
        if (mark != profile_entry_mark) {
            log_fatal_error(stray);
            continue;
        }
        // The entry stays owned here until it has been read whole, so a rejected one is freed and
        // does not reach the list.
        auto entry = std::make_unique<Entry>();
        if (!read(in, *entry))
            return false;
        list.prepend(entry.release());
    }
    return true;
}

// Rooms come in id order, room n at position n of the list, as the ship's interior builds
// them; the built room of that id keeps its kind and links and takes the stored record.
bool lists_get_rooms(GAMER_CLASS& record, std::istream& in)
{
    record.buildRooms();
    profile_exit_check exits;
    // Counts the rooms loaded so far, which is also the only id the next room may have.
    int16_t read = 0;
    for (int16_t id = lists_get_int16(in); id != profile_rooms_end; id = lists_get_int16(in)) {
        if (!in)
            return profile_reject("the rooms have no end");
        // An exit record shares the id position with rooms and is told apart by its mark. Both
        // ends are checked against the rooms read so far before they are used as list positions,
        // so exits must follow the rooms they join.
        if (id == room_link_mark) {
            const int16_t from = lists_get_int16(in);
            const int16_t to = lists_get_int16(in);
            if (!in)
                return profile_reject("an exit is cut short");
            if (!exits.accept(from, to, read))
                return false;
            record.rooms.at(from)->addExit(record.rooms.at(to));
            continue;
        }
        // After three rooms only id 3 is accepted; a repeated, skipped or negative id gives null
        // and rejects the file.
        LOCATION* const room = id == read && id < profile_room_limit ? record.rooms.at(id) : nullptr;
        if (room == nullptr)
            return profile_reject("room " + std::to_string(id) + " is out of place");
        room->load(in);
        // The id is compared again after the load, since the room must still answer to its
        // position in the list.
        if (!in || room->getId() != id)
            return profile_reject("the record of room " + std::to_string(id) + " is damaged");
        ++read;
    }
    // Built rooms the file did not mention are dropped. The position stays fixed because each
    // removal moves the next room into it: with 12 of 15 rooms read, position 12 is removed three
    // times.
    while (record.rooms.count() > read)
        record.rooms.remove(record.rooms.at(read));
    return true;
}

// Null for an id outside the list. Callers deal with -1, which means no room, before asking.
LOCATION* lists_room(GAMER_CLASS& record, int16_t id)
{
    return id >= 0 && id < record.rooms.count() ? record.rooms.at(id) : nullptr;
}

// The address lies in this record's own allocation array, so a record loaded on the side is not
// tied to the running one. Null when the consumer has no position in the array.
int16_t* lists_power_of(GAMER_CLASS& record, int consumer)
{
    const int16_t position = record.powerIndex(consumer);
    return position >= 0 && position < power_index_absent ? &record.powerAllocation[position] : nullptr;
}

// Reads nothing from the stream, but needs the rooms complete, since it hands each system to the
// room whose id is in reserved_b. A system with -1 there belongs to no room and is passed over.
bool lists_place_systems(GAMER_CLASS& record)
{
    ship_system_set_output_factor(record.systems[lists_aux_life_support_system],
                                  lists_power_of(record, lists_aux_life_support_consumer));
    ship_system_set_output_factor(record.systems[lists_main_life_support_system],
                                  lists_power_of(record, lists_main_life_support_consumer));
    for (int id = 0; id < system_id_end; ++id) {
        ship_system* const system = record.systemRecord(id);
        if (system->reserved_b == -1)
            continue;
        LOCATION* const room = lists_room(record, system->reserved_b);
        if (room == nullptr)
            return profile_reject("system " + std::to_string(id) + " is in room " + std::to_string(system->reserved_b));
        room->addSystem(system);
    }
    return true;
}

// The person object must exist already, because its stored record is read into it; loadState
// creates the crew before the lists for this reason. The position serves only the message.
bool lists_get_person(std::istream& in, PERSON_CLASS* person, int position)
{
    if (person == nullptr)
        return profile_reject("crew position " + std::to_string(position) + " is empty");
    person->load(in);
    return in ? true : profile_reject("the persons are cut short");
}

// Crew slots come first and the hidden engineers after them, in the order saveLists writes them.
// Records carry no slot number here, so a change to either loop must be made on both sides.
bool lists_get_persons(GAMER_CLASS& record, std::istream& in)
{
    for (int slot = 0; slot < crew_slot_count; ++slot) {
        PERSON_CLASS* const person = record.crewMember(slot);
        if (!lists_get_person(in, person, slot))
            return false;
        // The id is taken before the room pointer is cleared. Someone with id -1 is left with no
        // room, and the others are entered in theirs below.
        const int16_t id = person->getCurrentLocationId();
        person->location = nullptr;
        if (id == -1)
            continue;
        LOCATION* const room = lists_room(record, id);
        if (room == nullptr)
            return profile_reject("crew member " + std::to_string(slot) + " is in room " + std::to_string(id));
        room->addOccupant(person);
        person->setDestination(-1);
    }
    // Both bounds are included, so positions 37 to 46 make ten engineers. They are given no room
    // and join no occupant list.
    for (int position = profile_first_hidden_engineer; position <= profile_last_hidden_engineer; ++position) {
        PERSON_CLASS* const person = record.crew[static_cast<size_t>(position)].get();
        if (!lists_get_person(in, person, position))
            return false;
        person->location = nullptr;
    }
    return true;
}

}  // namespace

// The chain follows the order of the file and stops at the first part that fails. Systems and
// persons come after the rooms because both look rooms up by id. Nothing is undone on failure, so
// a record that returns 1 is only partly filled.
int GAMER_CLASS::loadLists(std::istream& in)
{
    const bool sound =
        lists_get_entries(in, commList, "error loading COMLST", lists_get_report) &&
        lists_get_entries(in, checkList, "error loading CHKLST", lists_get_given) &&
        lists_get_rooms(*this, in) && lists_place_systems(*this) && lists_get_persons(*this, in);
    return sound ? 0 : 1;
}
