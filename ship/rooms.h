// The rooms of the capital ship and of its docked craft: who is in them, which systems they
// house, what they offer the persons aboard, and the exits that join them into one tree.
#pragma once

#include <cstdint>
#include <iosfwd>
#include <string>

#include "ship/linked_list.h"
#include "ship/person.h"
#include "ship/ship_systems.h"

// Capability bits. The first eight can be fixed in a room's baseCaps; the rest are computed.
inline constexpr int16_t ROOM_CONTAMINATED = 0x1;
inline constexpr int16_t ROOM_TRAINING = 0x2;
inline constexpr int16_t ROOM_USABLE = 0x4;
inline constexpr int16_t ROOM_REST = 0x8;
inline constexpr int16_t ROOM_MEDICAL = 0x10;
inline constexpr int16_t ROOM_FOOD = 0x20;
inline constexpr int16_t ROOM_DEPLOY = 0x40;
inline constexpr int16_t ROOM_SUPPLY = 0x80;
inline constexpr int16_t ROOM_HOSTILE = 0x100;
inline constexpr int16_t ROOM_OCCUPIED = 0x200;
inline constexpr int16_t ROOM_INJURED = 0x400;

// The kinds of LOCATION::use.
inline constexpr int16_t ROOM_USE_MEAL = 1;
inline constexpr int16_t ROOM_USE_ISSUE_GEAR = 1;
inline constexpr int16_t ROOM_USE_RETURN_GEAR = 2;

// A stored room name is read back to at most this many characters.
inline constexpr int room_name_max = 62;
// The first value of a stored link record.
inline constexpr int16_t room_link_mark = 9998;

class LOCATION {
public:
    LOCATION();
    // conditionWord and environmentSystem may be null.
    LOCATION(int16_t id, int16_t capacity, int16_t baseCaps, const char* name, int16_t keySystemId,
        const int16_t* conditionWord, const ship_system* environmentSystem);
    LOCATION(const LOCATION&) = delete;
    LOCATION& operator=(const LOCATION&) = delete;
    // Frees the room's own lists, never the rooms, systems or persons listed.
    virtual ~LOCATION();

    // Stores the values and starts the three lists empty; the name is copied.
    void setup(int16_t id, int16_t capacity, int16_t baseCaps, const char* name, int16_t keySystemId,
        const int16_t* conditionWord, const ship_system* environmentSystem);

    int16_t getId() const { return id; }
    const char* name() const { return roomName.c_str(); }

    // One direction only: the caller links both rooms.
    void addExit(LOCATION* room);
    void removeExit(LOCATION* room);
    // Lists the system here and tells it its room.
    void addSystem(ship_system* system);
    void removeSystem(ship_system* system);
    // Lists the person here and tells him his room.
    void addOccupant(PERSON_CLASS* person);
    void removeOccupant(PERSON_CLASS* person);
    // The names other parts of the game use for the two above.
    void enter(PERSON_CLASS* person) { addOccupant(person); }
    void leave(PERSON_CLASS* person) { removeOccupant(person); }
    int16_t occupantCount() const { return static_cast<int16_t>(occupants.count()); }
    bool hasSpace() const { return occupantCount() < capacity; }

    // All capability bits at this moment: the fixed ones and those the systems and occupants give.
    virtual int16_t capabilities();
    // Serves one use of the room's stock; returns the kind.
    virtual int16_t use(int16_t kind);
    void setCaps(int16_t bits) { baseCaps = static_cast<int16_t>(baseCaps | bits); }
    // Clears the bits and the two top bits; decontamination also clears the occupants' radiation.
    void clearCaps(int16_t bits);

    bool isUsable() { return hasCaps(ROOM_USABLE); }
    bool isTraining() { return hasCaps(ROOM_TRAINING); }
    bool isRest() { return hasCaps(ROOM_REST); }
    bool isMedical() { return hasCaps(ROOM_MEDICAL); }
    bool hasFood() { return hasCaps(ROOM_FOOD); }
    bool isSupply() { return hasCaps(ROOM_SUPPLY); }
    bool isDeploy() { return hasCaps(ROOM_DEPLOY); }

    // Depth-first searches along the exits from this room, in exit order; null when nothing
    // matches. A room is entered at most once per search, so a loaded cycle ends the walk.
    LOCATION* findRoom(int16_t roomId);
    // The exit through which the room is reached.
    LOCATION* nextHop(int16_t roomId);
    LOCATION* findRoomWithSystem(int16_t systemId);
    LOCATION* findRoomOfPerson(int16_t personId);
    // The first room beyond this one with all the bits; the walk does not go back into fromId,
    // though its exits' bits are tested.
    LOCATION* findRoomWithCaps(int16_t bits, int16_t fromId);
    LOCATION* findRoomWithCapsFromHere(int16_t bits) { return findRoomWithCaps(bits, id); }
    // The exit whose key system is strictly healthier than this room's, the first of the best.
    LOCATION* bestNeighbour();
    // An exit at random; null at the top of the draw or without exits.
    LOCATION* randomExit();

    // 100 without a key system, -1 when the room does not house it.
    int16_t keySystemHealth();
    // One unit of repair work on the system; true when the repair has finished.
    bool repairStep(int16_t systemId);
    // The ship condition; 0 for rooms outside the ship.
    int16_t conditionValue() const { return conditionWord != nullptr ? *conditionWord : 0; }

    // Every occupant dies; unless fromId is -1 the rooms beyond the exits (not back into fromId)
    // are emptied too.
    void killAll(int16_t fromId);
    // Each occupant is hit with chance one in three and then checks whether he may stay.
    void damageOccupants(uint8_t amount);

    // The room record of the profile: the name with its NUL, id, capacity, baseCaps, keySystemId.
    void save(std::ostream& out) const;
    // Reads the record save wrote; the lists start empty.
    void load(std::istream& in);
    // One link record per exit.
    void saveExits(std::ostream& out);

    LINKED_LIST<LOCATION> exits{true};
    LINKED_LIST<ship_system> systems{true};
    LINKED_LIST<PERSON_CLASS> occupants{true};
    int16_t baseCaps = 0;
    std::string roomName;
    int16_t id = -1;
    int16_t capacity = 0;
    int16_t keySystemId = -1;
    const int16_t* conditionWord = nullptr;
    const ship_system* environmentSystem = nullptr;

protected:
    bool hasCaps(int16_t bits) { return (capabilities() & bits) == bits; }

private:
    LOCATION* findRoomFrom(int16_t roomId, int16_t fromId);
    LOCATION* nextHopFrom(int16_t roomId, int16_t fromId);
    LOCATION* findRoomWithSystemFrom(int16_t systemId, int16_t fromId);
    LOCATION* findRoomOfPersonFrom(int16_t personId, int16_t fromId);
    LOCATION* findRoomWithCapsFrom(int16_t bits, int16_t fromId);
    void killAllFrom(int16_t fromId);
    void killOccupants();
    // False when the current search has been here already; marks the room otherwise.
    bool enterSearch();
    ship_system* heldSystem(int16_t systemId);
    bool holdsPerson(int16_t personId);

    uint64_t searchMark = 0;
};

// The galley and the rooms that serve its food: a meal takes one unit of the food stock.
class GALLEY_CLASS : public LOCATION {
public:
    GALLEY_CLASS() = default;
    GALLEY_CLASS(int16_t id, int16_t capacity, int16_t baseCaps, const char* name, int16_t keySystemId,
        const int16_t* conditionWord, const ship_system* environmentSystem, int16_t* food, int16_t* bayFree);

    int16_t capabilities() override;
    // A meal leaves the last unit of food in place.
    int16_t use(int16_t kind) override;

    int16_t* food = nullptr;     // the record's stock of item 26
    int16_t* bayFree = nullptr;  // free space of the bay holding it
};

// The troop deployment bay: issues combat gear and takes it back.
class TROOP_DEPLOYMENT_BAY_CLASS : public LOCATION {
public:
    TROOP_DEPLOYMENT_BAY_CLASS() = default;
    TROOP_DEPLOYMENT_BAY_CLASS(int16_t id, int16_t capacity, int16_t baseCaps, const char* name,
        int16_t keySystemId, const int16_t* conditionWord, const ship_system* environmentSystem, int16_t* gear,
        int16_t* bayFree);

    int16_t capabilities() override;
    int16_t use(int16_t kind) override;

    int16_t* gear = nullptr;     // the record's stock of item 6
    int16_t* bayFree = nullptr;  // free space of the bay holding it
};
