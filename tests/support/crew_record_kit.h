// A player record with the ship's rooms linked as on decks 1-4, whole systems and crew members
// put in place one by one; it is the global `gamer` while it lives.
#pragma once

#include <memory>
#include <string>
#include <utility>

#include "core/sound_texts.h"
#include "ship/gamer.h"
#include "ship/person.h"
#include "ship/reports.h"
#include "ship/rooms.h"

namespace test_support {

class CrewRecordKit {
public:
    static constexpr int room_count = 109;

    CrewRecordKit() : record(std::make_unique<GAMER_CLASS>())
    {
        gamer = record.get();
        for (int id = 0; id < room_count; ++id) {
            const std::string name = "ROOM " + std::to_string(id);
            const auto room_id = static_cast<int16_t>(id);
            record->rooms.append(new LOCATION(room_id, 20, 0, name.c_str(), -1, &record->condition, nullptr));
        }
        constexpr std::pair<int, int> links[] = {
            {2, 3}, {2, 4}, {4, 5}, {4, 6}, {4, 7}, {7, 8}, {7, 9}, {7, 10}, {7, 11}, {7, 12},
            {13, 14}, {14, 15}, {14, 16}, {16, 17}, {16, 18}, {16, 19}, {16, 20}, {16, 21},
            {22, 23}, {22, 26}, {22, 24}, {22, 25}, {22, 27}, {27, 28}, {27, 29}, {27, 30}, {27, 31},
            {31, 32}, {31, 49}, {50, 51}, {50, 52}, {52, 53}, {52, 54}, {52, 55}, {52, 56}, {52, 57}, {52, 58},
            {7, 1}, {16, 1}, {31, 1}, {52, 1},
        };
        for (const auto& [a, b] : links) {
            room(a).addExit(&room(b));
            room(b).addExit(&room(a));
        }
        for (int i = 0; i < gamer_ship_systems; ++i)
            ship_system_init(record->systems[i], static_cast<int16_t>(i), static_cast<int16_t>(i));
        soundfx_entries.assign(soundfx_entry_count, SoundfxEntry{});
        for (int i = 0; i < soundfx_entry_count; ++i)
            soundfx_entries[static_cast<size_t>(i)] = {"REPORT " + std::to_string(i), "DVV" + std::to_string(i)};
    }

    ~CrewRecordKit()
    {
        gamer = nullptr;
        soundfx_free();
    }

    CrewRecordKit(const CrewRecordKit&) = delete;
    CrewRecordKit& operator=(const CrewRecordKit&) = delete;

    LOCATION& room(int id) { return *record->rooms.at(static_cast<int16_t>(id)); }

    // Puts a new person of class T at the crew position, active with the assignment, in the room
    // (none for -1).
    template <class T>
    T& place(int position, int16_t slot, int16_t assignment, int room_id, int8_t health = 100)
    {
        auto person = std::make_unique<T>();
        T& placed = *person;
        placed.personId = slot;
        placed.flags = PERSON_ACTIVE;
        placed.assignment = assignment;
        placed.health = health;
        placed.skill = 100;
        record->crew[static_cast<size_t>(position)] = std::move(person);
        if (room_id >= 0)
            room(room_id).addOccupant(&placed);
        return placed;
    }

    // Ids of the reports queued so far, taken from the queue.
    std::string takeReports()
    {
        std::string ids;
        for (record->commList.rewind(); !record->commList.atEnd(); record->commList.next())
            ids += (ids.empty() ? "" : " ") + std::to_string(record->commList.current()->messageId);
        record->commList.clear();
        return ids;
    }

    std::unique_ptr<GAMER_CLASS> record;
};

}  // namespace test_support
