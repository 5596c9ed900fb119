// The ship interior: 109 rooms by id, the passages the asset allows, and the systems each room
// houses.
#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "core/asset_manager.h"
#include "ship/gamer.h"
#include "ship/rooms.h"
#include "ship/ship_systems.h"
#include "support/asset_classes.h"

namespace {

// The fixture builds a ship from a one-class asset text, then joins its rooms and fills them with
// systems, so the tests only read finished rooms out of one record. The class carries a single
// craft of each kind, which puts the edge between joined and unjoined bays right after the first
// ones.
class ShipInteriorTest : public testing::Test {
protected:
    void SetUp() override
    {
        test_support::command_first_asset_class(
            record_, "CLASS\n{\n    ASSET { carrier, alliance, CARRIER, SHIP.3D, 0 }\n"
                     "    LEXCLUDE\n    {\n        LOC_LIBRARY;\n    }\n"
                     "    CRAFTS { fighter, alliance, DART.3D, 0, 1 }\n"
                     "    CRAFTS { close air, alliance, DART.3D, 0, 1 }\n"
                     "    CRAFTS { shuttle, alliance, FERRY.3D, 0, 1 }\n"
                     "    CRAFTS { gv, alliance, ROVER.3D, 0, 1 }\n}\n");
        for (int i = 0; i < gamer_ship_systems; ++i)
            ship_system_init(record_.systems[i], static_cast<int16_t>(i), static_cast<int16_t>(i));
        for (int n = 0; n < craft_records_per_kind; ++n) {
            record_.fighters[n].init(n);
            record_.shuttles[n].init(n);
            record_.vehicles[n].init(n);
        }
        // Rooms have to exist before placeSystems can list systems in them, and the systems and
        // craft must already carry their ids by then.
        record_.buildRooms();
        record_.placeSystems();
    }

    void TearDown() override { asset_manager.parse(""); }

    // The list is addressed by position, so this finds a room by id only because rooms stand in id
    // order, which the first test checks. Ids run from 0 to 108, and the pointer is followed
    // without a null check.
    LOCATION& room(int id) const { return *record_.rooms.at(static_cast<int16_t>(id)); }

    // Asks for a whole route through any number of passages, where exit_of looks at direct exits
    // alone.
    bool reaches(int a, int b) const { return room(a).findRoom(static_cast<int16_t>(b)) != nullptr; }

    // Checks one direction only; a passage open both ways needs a second call with the ids
    // swapped.
    bool exit_of(int a, int b) const
    {
        LINKED_LIST<LOCATION>& exits = room(a).exits;
        for (int16_t i = 0; i < static_cast<int16_t>(exits.count()); ++i) {
            if (exits.at(i)->getId() == b)
                return true;
        }
        return false;
    }

    // The system ids the room lists, in order.
    std::vector<int> systems_of(int id) const
    {
        std::vector<int> ids;
        LINKED_LIST<ship_system>& systems = room(id).systems;
        for (int16_t i = 0; i < static_cast<int16_t>(systems.count()); ++i)
            ids.push_back(systems.at(i)->system_id);
        return ids;
    }

    GAMER_CLASS record_;
};

TEST_F(ShipInteriorTest, EveryRoomIsFoundAtItsId)
{
    // Asserted, not expected, because the loop below would otherwise follow pointers past the end
    // of a shorter list.
    ASSERT_EQ(record_.rooms.count(), 109);
    for (int id = 0; id < 109; ++id)
        EXPECT_EQ(room(id).getId(), id);

    struct Row {
        int id;
        const char* name;
        int16_t capacity;
        int16_t caps;
        int16_t key;
        const ship_system* air;
        bool follows_condition;
    };
    // The rows take the ends of numbered runs. FC BAY 1 is room 33 and FC BAY 16 room 48, each
    // with key system id + 1. Cabins breathe from their own craft's system, index 9 in fighters
    // and shuttles and 12 in vehicles, not from the ship's 5 or 14.
    const Row rows[] = {
        {0, "DREADVANGUARD", 0, 0, -1, nullptr, false},
        {3, "BRIDGE", 50, 0, 1, &record_.systems[14], true},
        {5, "TRANSPORTER ROOM", 10, ROOM_SUPPLY, 6, &record_.systems[5], true},
        {17, "MEDIBAY", 200, ROOM_MEDICAL, 17, &record_.systems[14], true},
        {33, "FC BAY 1", 15, 0, 34, &record_.systems[5], true},
        {48, "FC BAY 16", 15, 0, 49, &record_.systems[5], true},
        {54, "TROOP DEPLOYMENT BAY", 200, ROOM_DEPLOY, 60, &record_.systems[5], true},
        {58, "LIBRARY", 25, ROOM_REST, -1, &record_.systems[5], true},
        {59, "FC 1", 2, 0, -1, &record_.fighters[0].systems[9], false},
        {90, "SHUTTLE 16", 20, 0, -1, &record_.shuttles[15].systems[9], false},
        {91, "OC 1", 4, 0, -1, &record_.vehicles[0].systems[12], false},
        {107, "PLANET", 0, 0, -1, nullptr, false},
        {108, "SPACE", 0, 0, -1, nullptr, false},
    };
    for (const Row& r : rows) {
        const LOCATION& place = room(r.id);
        EXPECT_STREQ(place.name(), r.name) << r.id;
        EXPECT_EQ(place.capacity, r.capacity) << r.id;
        EXPECT_EQ(place.baseCaps, r.caps) << r.id;
        EXPECT_EQ(place.keySystemId, r.key) << r.id;
        // Compares addresses, so a room has to share the very system of the record, whose later
        // damage it then sees.
        EXPECT_EQ(place.environmentSystem, r.air) << r.id;
        EXPECT_EQ(place.conditionWord != nullptr, r.follows_condition) << r.id;
    }
    // Room 17 is also the MEDIBAY row above: one room can be a galley by type and medical by its
    // capability bits.
    for (const int id : {8, 17, 19}) {
        const auto* galley = dynamic_cast<const GALLEY_CLASS*>(&room(id));
        ASSERT_NE(galley, nullptr) << id;
        EXPECT_EQ(galley->food, &record_.cargo[26]);
    }
    const auto* bay = dynamic_cast<const TROOP_DEPLOYMENT_BAY_CLASS*>(&room(54));
    ASSERT_NE(bay, nullptr);
    EXPECT_EQ(bay->gear, &record_.cargo[6]);
}

TEST_F(ShipInteriorTest, PassagesJoinWhatTheAssetAllows)
{
    struct Pair {
        int a;
        int b;
        bool joined;
        const char* why;
    };
    // One fighter and one close air craft together open two fighter bays, so 34 is joined and 35
    // is not. Shuttles and vehicles have one each, so their second cabins, 76 and 92, stay shut.
    const Pair pairs[] = {
        {2, 3, true, "ship passage"},
        {52, 1, true, "turbo shaft"},
        {52, 57, true, "fitness center"},
        {52, 58, false, "the library is excluded"},
        {32, 33, true, "first fighter bay"},
        {33, 59, true, "first fighter cabin"},
        {32, 34, true, "second fighter entry"},
        {32, 35, false, "no third fighter entry"},
        {53, 75, true, "shuttle entry"},
        {53, 76, false, "no second shuttle"},
        {53, 91, true, "vehicle entry"},
        {53, 92, false, "no second vehicle"},
    };
    for (const Pair& p : pairs) {
        EXPECT_EQ(exit_of(p.a, p.b), p.joined) << p.why;
        EXPECT_EQ(exit_of(p.b, p.a), p.joined) << p.why << " (back)";
    }
    EXPECT_EQ(room(107).exits.count(), 0);
    EXPECT_EQ(room(108).exits.count(), 0);
    EXPECT_TRUE(reaches(3, 59)) << "the bridge reaches a fighter cabin";
    // LEXCLUDE names the library, so even an explicit request to join room 58 is refused.
    EXPECT_FALSE(record_.connectRooms(58, 2));
    EXPECT_FALSE(record_.connectRooms(2, 109)) << "no room of that id";
}

TEST_F(ShipInteriorTest, RoomsHouseTheirSystems)
{
    // The order counts as well as the content: the bridge's key system, 1, comes before system 0.
    EXPECT_EQ(systems_of(3), (std::vector<int>{1, 0, 2, 3, 4}));
    EXPECT_EQ(systems_of(32), (std::vector<int>{55, 32, 33}));
    EXPECT_EQ(systems_of(56), (std::vector<int>{63, 64}));
    EXPECT_EQ(record_.systems[23].reserved_b, 17) << "a system knows its room";

    const std::vector<int> first_bay = systems_of(33);
    ASSERT_EQ(first_bay.size(), 17u) << "the bay's own system and the fighter's sixteen";
    EXPECT_EQ(first_bay[0], 34);
    EXPECT_EQ(first_bay[1], 65);
    EXPECT_EQ(systems_of(35), (std::vector<int>{36})) << "no fighter in the third bay";

    // Craft ids follow the ship's 65 systems, 0 to 64. Sixteen fighters of 16 systems take 65 to
    // 320, so shuttles start at 321; sixteen shuttles of 12 take up to 512, so vehicles start at
    // 513. In the list, the first vehicle system stands at 2 + 12 = 14.
    const std::vector<int> launch_bay = systems_of(53);
    ASSERT_EQ(launch_bay.size(), 2u + 12u + 14u);
    EXPECT_EQ(launch_bay[0], 58);
    EXPECT_EQ(launch_bay[1], 57);
    EXPECT_EQ(launch_bay[2], 321);
    EXPECT_EQ(launch_bay[14], 513);

    // A reserved_b of -1 marks a system that no room houses; otherwise it holds the room id, as
    // system 23 shows with 17.
    int housed = 0;
    for (const ship_system& system : record_.systems)
        housed += system.reserved_b != -1 ? 1 : 0;
    EXPECT_EQ(housed, 65) << "every ship system has a room";
}

}  // namespace
