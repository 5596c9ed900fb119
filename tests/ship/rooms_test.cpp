/*
 * Exercises rooms as a graph of exits and as places that hold people, systems and stocks. The tree
 * tests build a 59-room ship from a table of links, then search it, look up next hops and empty
 * rooms through it, also with loops added. The remaining tests build single rooms and check how
 * capability bits are derived from occupants and systems, how stocks move, and how a room is saved
 * and loaded. Rooms refer to exits, occupants, systems and stock counters by plain pointers, so
 * each test keeps those objects alive itself.
 */
#include "ship/rooms.h"

#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "core/random.h"

namespace {

// A person of no crew class: hostile on demand, with no quarters of his own.
class rooms_test_person : public PERSON_CLASS {
public:
    rooms_test_person(int16_t id, int8_t life, bool is_hostile = false) : hostile(is_hostile)
    {
        personId = id;
        health = life;
        flags = PERSON_ACTIVE;
        assignment = ASSIGN_OFF_DUTY;
    }

    int16_t restRoom(int16_t) const override { return -1; }
    // The hostile bit is added on reading and is not stored, so a test that looks at the flags
    // field directly sees the stored bits alone.
    int16_t getFlags() const override { return hostile ? static_cast<int16_t>(flags | PERSON_HOSTILE) : flags; }

    bool hostile;
};

// The links of the ship's decks 1-4 and the turbo shaft between them.
constexpr std::pair<int, int> rooms_ship_links[] = {
    {2, 3}, {2, 4}, {4, 5}, {4, 6}, {4, 7}, {7, 8}, {7, 9}, {7, 10}, {7, 11}, {7, 12},
    {13, 14}, {14, 15}, {14, 16}, {16, 17}, {16, 18}, {16, 19}, {16, 20}, {16, 21},
    {22, 23}, {22, 26}, {22, 24}, {22, 25}, {22, 27}, {27, 28}, {27, 29}, {27, 30}, {27, 31},
    {31, 32}, {31, 49}, {50, 51}, {50, 52}, {52, 53}, {52, 54}, {52, 55}, {52, 56}, {52, 57}, {52, 58},
    {7, 1}, {16, 1}, {31, 1}, {52, 1},
};

// Ids run from 0 to 58. Room 0 and rooms 33 to 48 appear in no link, so they exist but cannot be
// reached; room 0 serves as the unreachable target.
constexpr int rooms_ship_count = 59;

// Owns the rooms and the people, while exits and occupant lists point into them. Members are
// destroyed in reverse order of declaration, so the people go before the rooms.
class RoomTreeTest : public testing::Test {
protected:
    void SetUp() override
    {
        for (int id = 0; id < rooms_ship_count; ++id) {
            // Rooms 9 and 11 are the quarters, the only rooms with a fixed capability; both hang
            // off corridor 7.
            const int16_t caps = (id == 9 || id == 11) ? ROOM_REST : 0;
            const std::string name = "ROOM " + std::to_string(id);
            // Without a condition counter, key system or environment system, a room counts as
            // usable and its key system health reads 100.
            rooms[id] = std::make_unique<LOCATION>(id, 10, caps, name.c_str(), -1, nullptr, nullptr);
        }
        for (const auto& [a, b] : rooms_ship_links)
            link(a, b);
    }

    // Exits are one-way entries, so each link is entered on both sides. The order of the calls
    // becomes the order of a room's exits, which decides ties between neighbours.
    void link(int a, int b)
    {
        rooms[a]->addExit(rooms[b].get());
        rooms[b]->addExit(rooms[a].get());
    }

    LOCATION& room(int id) { return *rooms[id]; }

    // Each person is held by its own pointer, so the returned reference stays valid when the
    // vector grows.
    rooms_test_person& personIn(int id, int16_t person_id)
    {
        people.push_back(std::make_unique<rooms_test_person>(person_id, 100));
        room(id).addOccupant(people.back().get());
        return *people.back();
    }

    std::array<std::unique_ptr<LOCATION>, rooms_ship_count> rooms;
    std::vector<std::unique_ptr<rooms_test_person>> people;
};

TEST_F(RoomTreeTest, NextHopGivesTheNeighbourOnTheWayToTheTarget)
{
    struct Case {
        int from, target, hop;
    };
    // The hop is the first room on the path. From 2 to 17 the way is 2-4-7-1-16-17, which gives 4;
    // from 54 to 49 it is 54-52-1-31-49, which gives 52.
    const Case cases[] = {
        {2, 17, 4},   // out of deck 1 toward the turbo shaft
        {2, 3, 3},    // a neighbour is its own hop
        {17, 2, 16},
        {1, 30, 31},
        {54, 49, 52},
    };
    for (const Case& c : cases) {
        const LOCATION* hop = room(c.from).nextHop(static_cast<int16_t>(c.target));
        ASSERT_NE(hop, nullptr) << c.from << " -> " << c.target;
        EXPECT_EQ(hop->getId(), c.hop) << c.from << " -> " << c.target;
    }
    EXPECT_EQ(room(2).nextHop(0), nullptr);  // room 0 is not linked
}

TEST_F(RoomTreeTest, SearchesWalkTheTreeAndFindNothingOutsideIt)
{
    EXPECT_EQ(room(2).findRoom(2), &room(2));
    EXPECT_EQ(room(2).findRoom(58), &room(58));
    // Room 0 exists but has no exits, and no room has id 100; the search treats both alike and
    // returns null.
    EXPECT_EQ(room(2).findRoom(0), nullptr);
    EXPECT_EQ(room(2).findRoom(100), nullptr);

    ship_system engines{};
    ship_system_init(engines, 50, 50);
    // Housing a system also writes the room's id into the system's reserved_b, and removing it
    // sets that back to -1. Both sides must change together.
    room(49).addSystem(&engines);
    EXPECT_EQ(engines.reserved_b, 49);
    EXPECT_EQ(room(3).findRoomWithSystem(50), &room(49));
    room(49).removeSystem(&engines);
    EXPECT_EQ(engines.reserved_b, -1);
    EXPECT_EQ(room(3).findRoomWithSystem(50), nullptr);

    personIn(19, 160);
    EXPECT_EQ(room(3).findRoomOfPerson(160), &room(19));
    EXPECT_EQ(room(3).findRoomOfPerson(161), nullptr);
}

TEST_F(RoomTreeTest, CapabilitySearchFromACorridorFindsTheQuartersNeverTheCorridor)
{
    // The start room is left out of the search even when its own bits match, so the answer is room
    // 9. Seen from room 3, the same corridor is an ordinary candidate and is found first.
    room(7).setCaps(ROOM_REST);  // the corridor itself would match
    EXPECT_EQ(room(7).findRoomWithCapsFromHere(ROOM_REST), &room(9));
    // From a far room the walk reaches the first quarters along the tree.
    EXPECT_EQ(room(3).findRoomWithCapsFromHere(ROOM_REST | ROOM_USABLE), &room(7));
    EXPECT_EQ(room(3).findRoomWithCapsFromHere(ROOM_MEDICAL), nullptr);
}

TEST_F(RoomTreeTest, ACyclicLinkEndsEverySearch)
{
    // The second link closes a smaller loop, 16-17-18. A search for something absent must visit
    // everything reachable and still stop, so it cannot rely on just avoiding the room it came
    // from.
    link(3, 12);  // deck 1 now holds the loop 2-3-12-7-4-2
    link(17, 18);
    EXPECT_EQ(room(2).findRoom(0), nullptr);
    EXPECT_EQ(room(2).nextHop(0), nullptr);
    EXPECT_EQ(room(2).findRoomWithSystem(64), nullptr);
    EXPECT_EQ(room(2).findRoomOfPerson(200), nullptr);
    EXPECT_EQ(room(2).findRoomWithCapsFromHere(ROOM_MEDICAL), nullptr);
    // With the loop, room 17 can be reached from room 2 by way of 4 or of 3, so the test asks only
    // for some hop.
    ASSERT_NE(room(2).nextHop(17), nullptr);
    EXPECT_EQ(room(2).findRoom(58), &room(58));
    personIn(12, 1);
    personIn(54, 2);
    // Room 3 has no exit with its own id, so passing 3 shuts off no direction and the killing
    // spreads to all connected rooms, as far as 54 on another deck.
    room(3).killAll(3);
    EXPECT_EQ(room(12).occupantCount(), 0);
    EXPECT_EQ(room(54).occupantCount(), 0);
}

TEST_F(RoomTreeTest, KillAllFromMinusOneEmptiesOnlyThatRoom)
{
    rooms_test_person& first = personIn(32, 1);
    personIn(32, 2);
    rooms_test_person& neighbour = personIn(31, 3);
    // The value -1 stops the spread: the two people in 32 die and leave, while the neighbour in 31
    // stays active. The dead also lose their location.
    room(32).killAll(-1);
    EXPECT_EQ(room(32).occupantCount(), 0);
    EXPECT_TRUE(first.getFlags() & PERSON_DEAD);
    EXPECT_EQ(first.getLocation(), nullptr);
    EXPECT_EQ(room(31).occupantCount(), 1);
    EXPECT_TRUE(neighbour.isActive());

    // From a room id the rooms beyond are emptied too, except behind the one named.
    personIn(30, 4);
    // Naming room 1, the shaft, closes off that exit. Room 30 is still reached, through 27.
    room(31).killAll(1);
    EXPECT_EQ(room(31).occupantCount(), 0);
    EXPECT_EQ(room(30).occupantCount(), 0);
}

TEST_F(RoomTreeTest, AnEmptyPlaceListedInARoomStillLeavesItWhenAllAreKilled)
{
    rooms_test_person& vacant = personIn(32, 1);
    // An empty place is not an active person, so the kill must take it off the list by another way
    // than a death, or the room would stay occupied.
    vacant.flags = PERSON_EMPTY;
    room(32).killAll(-1);
    EXPECT_EQ(room(32).occupantCount(), 0);
    EXPECT_EQ(vacant.getLocation(), nullptr);
}

TEST_F(RoomTreeTest, BestNeighbourAndRandomExit)
{
    ship_system systems[3]{};
    for (int i = 0; i < 3; ++i)
        ship_system_init(systems[i], static_cast<int16_t>(10 + i), static_cast<int16_t>(10 + i));
    systems[0].health = 40;
    systems[1].health = 80;
    systems[2].health = 80;
    EXPECT_EQ(room(7).keySystemHealth(), 100);  // no key system
    // These are the other neighbours of room 7. Left without a key system they would read 100 and
    // beat the 80 of room 8; with one they do not house they read -1 and drop out.
    for (const int id : {4, 10, 11, 12, 1})
        room(id).keySystemId = 30;  // a key system these rooms lack
    EXPECT_EQ(room(10).keySystemHealth(), -1);
    const std::pair<int, int> keyed[] = {{7, 0}, {8, 1}, {9, 2}};
    for (const auto& [id, system] : keyed) {
        room(id).keySystemId = static_cast<int16_t>(10 + system);
        room(id).addSystem(&systems[system]);
    }
    EXPECT_EQ(room(7).keySystemHealth(), 40);
    EXPECT_EQ(room(7).bestNeighbour(), &room(8));  // the first of the two equal ones
    // Room 8 has 7 as its only neighbour, at 40 against its own 80.
    EXPECT_EQ(room(8).bestNeighbour(), nullptr);   // no neighbour strictly healthier
    EXPECT_EQ(room(0).bestNeighbour(), nullptr);
    EXPECT_EQ(room(0).randomExit(), nullptr);

    game_srand(1);
    for (int i = 0; i < 200; ++i) {
        const LOCATION* exit = room(52).randomExit();
        // randomExit may also return null for a room that has exits, so a null draw is passed over
        // and just real exits are checked.
        if (exit != nullptr) {
            EXPECT_NE(room(52).findRoom(exit->getId()), nullptr);
        }
    }
}

TEST(RoomSystems, RepairWorkReachesOnlyTheSystemsTheRoomHouses)
{
    int16_t condition = 3;
    ship_system engines{};
    ship_system_init(engines, 50, 50);
    LOCATION engine_room(49, 30, 0, "ENGINE ROOM", -1, &condition, nullptr);
    const LOCATION craft_room(59, 2, 0, "FC 1", -1, nullptr, nullptr);
    EXPECT_EQ(engine_room.conditionValue(), 3);
    // Without a counter to point to, the condition reads as 0.
    EXPECT_EQ(craft_room.conditionValue(), 0);
    EXPECT_FALSE(engine_room.repairStep(50));  // not housed here
    engine_room.addSystem(&engines);
    // The result means that the work on this system is finished. False covers a system that the
    // room does not house, as with 50 before addSystem and 51 after it.
    EXPECT_TRUE(engine_room.repairStep(50));   // nothing to repair: done at once
    EXPECT_FALSE(engine_room.repairStep(51));
}

TEST(RoomCapabilities, AHostileScannedFirstHidesTheOthers)
{
    struct Occupant {
        int8_t health;
        bool hostile;
        int16_t assignment;
    };
    struct Case {
        const char* name;
        std::vector<Occupant> occupants;
        int16_t expected;
    };
    // Occupants are scanned in the order they were added, and a free hostile ends the scan. Bits
    // gathered before him stay, so the injured man counts only when he comes first. A hostile in
    // detention counts as a plain occupant, and even at health 10 he does not set the injured bit.
    const Occupant intruder{100, true, ASSIGN_ESCAPED};
    const Occupant injured{50, false, ASSIGN_OFF_DUTY};
    const Case cases[] = {
        {"hostile first", {intruder, injured}, ROOM_USABLE | ROOM_HOSTILE},
        {"crew first", {injured, intruder}, ROOM_USABLE | ROOM_INJURED | ROOM_OCCUPIED | ROOM_HOSTILE},
        {"prisoner held", {{100, true, ASSIGN_DETENTION}}, ROOM_USABLE | ROOM_OCCUPIED},
        {"injured prisoner held", {{10, true, ASSIGN_DETENTION}}, ROOM_USABLE | ROOM_OCCUPIED},
        {"healthy crew", {{90, false, ASSIGN_OFF_DUTY}}, ROOM_USABLE | ROOM_OCCUPIED},
        {"empty", {}, ROOM_USABLE},
    };
    for (const Case& c : cases) {
        LOCATION room(19, 10, 0, "DETENTION HOLD", -1, nullptr, nullptr);
        std::vector<std::unique_ptr<rooms_test_person>> people;
        for (const Occupant& o : c.occupants) {
            people.push_back(std::make_unique<rooms_test_person>(1, o.health, o.hostile));
            people.back()->assignment = o.assignment;
            room.addOccupant(people.back().get());
        }
        EXPECT_EQ(room.capabilities(), c.expected) << c.name;
    }
}

TEST(RoomCapabilities, TheEnvironmentSystemMakesTheRoomUsable)
{
    ship_system support{};
    ship_system_init(support, 14, 14);
    LOCATION room(3, 10, ROOM_SUPPLY, "BRIDGE", -1, nullptr, &support);
    EXPECT_EQ(room.capabilities(), ROOM_SUPPLY | ROOM_USABLE);
    // The usable bit is worked out anew on each call from the system's present health, while the
    // fixed supply bit stays. A room can therefore be a supply room without being usable.
    support.health = 10;  // critical: no output
    EXPECT_EQ(room.capabilities(), ROOM_SUPPLY);
    EXPECT_FALSE(room.isUsable());
    EXPECT_TRUE(room.isSupply());
}

TEST(RoomStocks, TheGalleyNeverServesItsLastUnit)
{
    int16_t food = 2;
    int16_t bay_free = 10;
    GALLEY_CLASS galley(8, 20, 0, "GALLEY", -1, nullptr, nullptr, &food, &bay_free);
    EXPECT_TRUE(galley.hasFood());
    // A meal takes one unit of food and frees one place in the bay: 2 and 10 become 1 and 11. At 1
    // the meal is no longer served, although hasFood still says true until the stock is 0.
    EXPECT_EQ(galley.use(ROOM_USE_MEAL), ROOM_USE_MEAL);
    EXPECT_EQ(food, 1);
    EXPECT_EQ(bay_free, 11);
    EXPECT_TRUE(galley.hasFood());
    galley.use(ROOM_USE_MEAL);
    EXPECT_EQ(food, 1);
    EXPECT_EQ(bay_free, 11);
    food = 0;
    EXPECT_FALSE(galley.hasFood());
}

TEST(RoomStocks, TheDeploymentBayIssuesAndTakesBackGear)
{
    int16_t gear = 1;
    // One set of gear takes two places. Issuing it moves the free space from 2 to 4 and returning
    // it moves it back. The first return is refused with 2 free, whereas the later one succeeds
    // with 4.
    int16_t bay_free = 2;
    TROOP_DEPLOYMENT_BAY_CLASS bay(54, 20, ROOM_DEPLOY, "TROOP DEPLOYMENT BAY", -1, nullptr, nullptr, &gear, &bay_free);
    bay.use(ROOM_USE_RETURN_GEAR);  // too little room to take it back
    EXPECT_EQ(gear, 1);
    bay.use(ROOM_USE_ISSUE_GEAR);
    EXPECT_EQ(gear, 0);
    EXPECT_EQ(bay_free, 4);
    EXPECT_TRUE(bay.isDeploy());  // the fixed bit stays with an empty stock
    bay.use(ROOM_USE_ISSUE_GEAR);
    EXPECT_EQ(gear, 0);
    EXPECT_EQ(bay_free, 4);
    bay.use(ROOM_USE_RETURN_GEAR);
    EXPECT_EQ(gear, 1);
    EXPECT_EQ(bay_free, 2);
    // A use that the bay does not know changes nothing.
    bay.use(3);
    EXPECT_EQ(gear, 1);
}

TEST(RoomCaps, DecontaminationClearsTheOccupantsRadiationAndNothingElseDoes)
{
    const auto caps = static_cast<int16_t>(ROOM_CONTAMINATED | ROOM_REST | 0x4000);
    LOCATION room(30, 10, caps, "ENGINEERING", -1, nullptr, nullptr);
    rooms_test_person a(17, 100), b(18, 100);
    for (rooms_test_person* p : {&a, &b}) {
        p->flags = PERSON_ACTIVE | PERSON_RADIATED;
        room.addOccupant(p);
    }
    // Clearing another bit must leave the people radiated; the cleanup is tied to the contaminated
    // bit alone.
    room.clearCaps(ROOM_REST);
    EXPECT_EQ(room.baseCaps, ROOM_CONTAMINATED);  // the top bits go with any clear
    EXPECT_TRUE(a.flags & PERSON_RADIATED);
    room.clearCaps(ROOM_CONTAMINATED);
    EXPECT_EQ(room.baseCaps, 0);
    EXPECT_EQ(a.flags, PERSON_ACTIVE);
    EXPECT_EQ(b.flags, PERSON_ACTIVE);
}

TEST(RoomRecords, SaveAndLoadKeepTheRoomAndCutLongNames)
{
    LOCATION room(17, 12, ROOM_MEDICAL, "MEDIBAY", 23, nullptr, nullptr);
    LOCATION exit_a(16, 1, 0, "A", -1, nullptr, nullptr);
    room.addExit(&exit_a);
    std::ostringstream out;
    room.save(out);
    room.saveExits(out);
    const std::string bytes = out.str();
    // The name ends with a zero byte, then id 17, capacity 12, the fixed bits and key system 23
    // follow as two bytes each, low byte first: 8 + 8 = 16 bytes. Lengths are given because the
    // data contains zeros.
    const std::string expected_room("MEDIBAY\0\x11\0\x0c\0\x10\0\x17\0", 16);
    const std::string expected_link("\x0e\x27\x11\0\x10\0", 6);
    EXPECT_EQ(bytes, expected_room + expected_link);

    LOCATION loaded;
    std::istringstream in(bytes);
    // load reads the room part and leaves the exit records in the stream, so the exit list stays
    // empty although the bytes hold a link.
    loaded.load(in);
    EXPECT_STREQ(loaded.name(), "MEDIBAY");
    EXPECT_EQ(loaded.getId(), 17);
    EXPECT_EQ(loaded.capacity, 12);
    EXPECT_EQ(loaded.baseCaps, ROOM_MEDICAL);
    EXPECT_EQ(loaded.keySystemId, 23);
    EXPECT_EQ(loaded.exits.count(), 0);

    const std::string long_name(80, 'X');
    // The name is cut to room_name_max, but reading must go on to its terminator. If it stopped at
    // the cut, the leftover letters would be taken for the id and the numbers after it.
    std::istringstream long_in(long_name + std::string("\0\x01\0\x02\0\x03\0\x04\0", 9));
    loaded.load(long_in);
    EXPECT_EQ(std::string(loaded.name()), std::string(room_name_max, 'X'));
    EXPECT_EQ(loaded.getId(), 1);
    EXPECT_EQ(loaded.keySystemId, 4);
}

TEST(RoomOccupants, DamageSparesTheRoomListWhenVictimsLeave)
{
    LOCATION room(32, 20, 0, "FLIGHT DECK", -1, nullptr, nullptr);
    std::vector<std::unique_ptr<rooms_test_person>> people;
    for (int16_t i = 0; i < 12; ++i) {
        people.push_back(std::make_unique<rooms_test_person>(i, 20));
        room.addOccupant(people.back().get());
    }
    game_srand(7);
    // Victims are removed from the list while it is being gone through, so the walk must stand up
    // to that. The people belong to the test's own vector and can still be counted after they have
    // left the room.
    room.damageOccupants(50);  // each hit kills, and a dead person leaves the room
    int dead = 0;
    for (const auto& p : people)
        dead += (p->getFlags() & PERSON_DEAD) != 0 ? 1 : 0;
    EXPECT_GT(dead, 0);
    EXPECT_LT(dead, 12);
    EXPECT_EQ(room.occupantCount(), 12 - dead);
}

}  // namespace
