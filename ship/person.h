// A person aboard the capital ship: his state, the per-minute life simulation, damage and death,
// assignments and the rooms they lead to, walking from room to room, and the status words and
// colours of the crew screens. The crew classes (ship/crew_classes.h) derive from it.
#pragma once

#include <cstdint>
#include <iosfwd>

#include "core/item_defs.h"

class LOCATION;

// Person flags (`PERSON_CLASS::flags`).
inline constexpr int16_t PERSON_EMPTY = 0x1;
inline constexpr int16_t PERSON_ACTIVE = 0x2;
inline constexpr int16_t PERSON_DEAD = 0x4;
inline constexpr int16_t PERSON_CLONING = 0x8;
inline constexpr int16_t PERSON_CLONING_SUSPENDED = 0x10;
inline constexpr int16_t PERSON_READY = 0x40;
inline constexpr int16_t PERSON_INFECTED = 0x80;
inline constexpr int16_t PERSON_RADIATED = 0x100;
// Given by an order while the ship evacuates: the automatic returns leave such a person alone.
inline constexpr int16_t PERSON_TEMP_ASSIGNED = 0x200;
// Never stored: the hostile classes' getFlags adds it.
inline constexpr int16_t PERSON_HOSTILE = 0x400;

// Assignment codes. Ranges hold one code per ship system, deck or craft (first + n).
inline constexpr int16_t ASSIGN_REPAIR = 0;             // 0-736: the ship system of that id
inline constexpr int16_t ASSIGN_DECK_DECON = 738;       // 738-741: deck 1-4
inline constexpr int16_t ASSIGN_JOB_LIMIT = 743;        // codes below are engineers' jobs
inline constexpr int16_t ASSIGN_ON_STATION = 744;
inline constexpr int16_t ASSIGN_FC_PILOT = 745;         // fighter 1-16
inline constexpr int16_t ASSIGN_FC_COPILOT = 761;
inline constexpr int16_t ASSIGN_EVAC_POD = 777;
inline constexpr int16_t ASSIGN_READYING_FC = 793;
inline constexpr int16_t ASSIGN_READYING_SC = 809;      // 809-840
inline constexpr int16_t ASSIGN_READYING_SC_LAST = 840;
inline constexpr int16_t ASSIGN_TRANSPORTER = 841;
inline constexpr int16_t ASSIGN_SC = 842;               // shuttle 1-16
inline constexpr int16_t ASSIGN_SEARCHING = 858;
inline constexpr int16_t ASSIGN_AWAY = 859;
inline constexpr int16_t ASSIGN_MEDIBAY = 860;
inline constexpr int16_t ASSIGN_DETENTION = 861;
inline constexpr int16_t ASSIGN_ESCAPED = 862;
inline constexpr int16_t ASSIGN_HIJACKED = 863;         // shuttle 1-16
inline constexpr int16_t ASSIGN_PREP_FOR_COMBAT = 879;
inline constexpr int16_t ASSIGN_READY_TO_DEPLOY = 880;
inline constexpr int16_t ASSIGN_EXTRACT = 882;
inline constexpr int16_t ASSIGN_OC = 883;               // ground vehicle 1-16
inline constexpr int16_t ASSIGN_OFF_DUTY = 0x7FFF;
inline constexpr int assign_craft_count = 16;

// Room ids of the ship interior that the persons walk to.
inline constexpr int16_t room_turbo_shaft = 1;
inline constexpr int16_t room_bridge = 3;
inline constexpr int16_t room_transporter = 5;
inline constexpr int16_t room_operations = 6;
inline constexpr int16_t room_galley = 8;
inline constexpr int16_t room_personnel_quarters_1 = 9;
inline constexpr int16_t room_troop_quarters = 10;
inline constexpr int16_t room_personnel_quarters_2 = 11;
inline constexpr int16_t room_guest_quarters = 12;
inline constexpr int16_t room_officers_quarters = 15;
inline constexpr int16_t room_deck2_aft_corridor = 16;
inline constexpr int16_t room_medibay = 17;
inline constexpr int16_t room_research_lab = 18;
inline constexpr int16_t room_detention_hold = 19;
inline constexpr int16_t room_engineering = 30;
inline constexpr int16_t room_deck3_aft_corridor = 31;
inline constexpr int16_t room_flight_deck = 32;
inline constexpr int16_t room_sdeck_aft_corridor = 52;
inline constexpr int16_t room_shuttle_launch_bay = 53;
inline constexpr int16_t room_troop_deployment_bay = 54;
inline constexpr int16_t room_fitness_center = 57;
inline constexpr int16_t room_library = 58;
inline constexpr int16_t room_first_fighter = 59;
inline constexpr int16_t room_first_shuttle = 75;
inline constexpr int16_t room_first_vehicle = 91;
inline constexpr int16_t room_planet = 107;
inline constexpr int16_t room_space = 108;

// The ship condition value of a room while the ship evacuates.
inline constexpr int16_t person_evacuate_condition = 4;

// Crew slot ids of the officers who give the persons' reports.
inline constexpr int16_t speaker_comms = 3;
inline constexpr int16_t speaker_navigation = 4;
inline constexpr int16_t speaker_combat = 5;
inline constexpr int16_t speaker_medical = 6;

// Hunger at which a person is hungry; one meal takes it away.
inline constexpr int person_meal_hunger = 480;

class PERSON_CLASS {
public:
    PERSON_CLASS() = default;
    PERSON_CLASS(const PERSON_CLASS&) = delete;
    PERSON_CLASS& operator=(const PERSON_CLASS&) = delete;
    virtual ~PERSON_CLASS() = default;

    // Start values for crew slot personId; the inventory is cleared unless kept, then given the
    // basic kit. Leaves the rooms' occupant lists alone: used on persons in no room.
    virtual void init(int16_t personId, bool keepInventory);
    virtual void setHealAmount(int16_t amount);
    // False for the classes that stand for a vacant post.
    virtual bool isReal() const;
    virtual void setAssignment(int16_t code);
    // One game minute of life: healing, hunger, fatigue, sickness, experience and where to go.
    virtual void tick();
    // The person's record in the profile (its size depends on the class), little-endian.
    virtual void save(std::ostream& out) const;
    // Reads the record save wrote; on a short read the stream fails and the person is unchanged.
    virtual void load(std::istream& in);
    virtual int16_t onEvent(int16_t kind);
    // The room with the capability the person would go to, searched from his room; null when
    // none (or when he is in no room).
    virtual LOCATION* findLocation(int16_t capability);
    // The index-th room of the class's quarters list; -1 ends the list.
    virtual int16_t restRoom(int16_t index) const = 0;
    virtual bool canUse(LOCATION* room);
    virtual void takeDamage(uint8_t amount);
    // ORs bits into the flags.
    virtual void setFlags(int16_t bits);
    virtual int16_t getFlags() const;
    virtual void vacate();
    virtual void cure();

    // Active and off duty or on station.
    bool isAvailable() const;
    const char* statusWord() const;
    uint32_t statusColour() const;
    uint32_t healthColour() const;
    uint32_t ailmentColour() const;
    uint32_t assignmentColour() const;
    uint32_t overallColour() const;

    void die();
    void cureInfection();

    // Puts a person who is in no room into the room, which becomes his destination too.
    void setLocation(LOCATION* room);
    // Walks toward room id (-1: the present destination); a room not reachable from his room
    // makes his own room the destination. Nothing when he is in no room.
    void setDestination(int16_t roomId);
    // One room along the way; the eleventh refused step in a row ends the walk where he stands.
    void walkStep();
    // The extra step of an evacuation.
    void moveStep();
    // Into the neighbour whose key system is healthiest, when one is healthier than his room's.
    void flee();

    // Takes the code on top of the history and walks to the room, without the rules of
    // setAssignment.
    void pushAssignment(int16_t code, int16_t roomId);
    void popAssignment();
    // Removes a code the person may no longer hold from the assignment and its history.
    void cancelAssignment(int16_t code);

    int16_t getAssignment() const { return assignment; }
    int16_t prevAssignment() const { return previousAssignment; }
    int16_t prevAssignment2() const { return olderAssignment; }
    bool isActive() const { return (flags & PERSON_ACTIVE) != 0; }
    int8_t getHealth() const { return health; }
    void setHealth(int8_t value) { health = value; }
    int8_t getAilment() const { return ailment; }
    void setAilment(int8_t value) { ailment = value; }
    // 100 or more means hungry.
    int hungerPercent() const { return hunger * 100 / person_meal_hunger; }
    // Clears the bits; returns the flags left.
    int16_t clearFlags(int16_t bits);
    // The room id where the person is; -1 none.
    int16_t getCurrentLocationId() const { return locationId; }
    LOCATION* getLocation() const { return location; }
    void setMission(int16_t code) { mission = code; }
    void setMissionTarget(int16_t target) { missionTarget = target; }

    // The names other parts of the game use for the above.
    int16_t getCrewId() const { return personId; }
    int16_t postLocation(int16_t index) const { return restRoom(index); }
    // The stored name of a guest; empty for everybody else.
    const char* nameBuffer() const;

    uint8_t skill = 0;
    uint8_t gagged = 0;      // 1 while ordered to keep silent
    uint8_t supply[2] = {};  // set full and refilled; not saved
    int16_t inventory[item_def_count] = {};
    LOCATION* location = nullptr;     // written by the room's occupant operations
    LOCATION* destination = nullptr;
    int16_t olderAssignment = -1;
    int16_t previousAssignment = -1;
    int16_t assignment = -1;
    int16_t flags = 0;
    int16_t mission = 0;        // marine order: 0 none, 1 search and destroy, 2 patrol, 3 repair, 4 strike
    int16_t missionTarget = 0;
    uint8_t vitality = 0;       // spent to regain health; counts cloning steps
    uint8_t strain = 0;         // turned into ailment
    int8_t health = 0;          // 0-100, 0 or less is death
    int8_t ailment = 0;         // fatigue and sickness 0-100
    uint16_t hunger = 0;
    int16_t experience = 0;     // 120 make a skill point
    int16_t locationId = -1;
    int16_t destinationId = -1;
    int16_t personId = 0;
    int16_t healAmount = 0;     // heal-over-time pool
    int16_t blockedSteps = -1;  // refused steps in a row

protected:
    bool offDuty() const { return assignment == ASSIGN_OFF_DUTY; }
    bool infectedOrRadiated() const { return (flags & (PERSON_INFECTED | PERSON_RADIATED)) != 0; }
    bool hungry() const { return hunger >= person_meal_hunger; }
    // Standing in the room he walks to.
    bool atDestination() const { return location != nullptr && locationId == destinationId; }
    // Empty, or dead and not being cloned: the classes' ticks skip such a person.
    bool idle() const;
    // Stores the code and clears the history.
    void takeAssignment(int16_t code);
    // Health and ailment change wide and stay within their bytes; ailment within 0-100.
    void addHealth(int delta);
    void addAilment(int delta);

private:
    void healOverTime();
    void catchPlanetSickness();
    void gainExperience();
    void suffer();
    void liveInRoom();
    void useRoom(int16_t caps);
    void decide(int16_t caps);
    void seekRest();
    void tireOutside();
    void exhaust();
    void recover();
};

// roll(x): a draw of 0..x, x itself only at the generator's top value.
int person_roll(int x);

// The phrase "report M by officer S once": when crew slot S is on station and message M was not
// given yet, the report is queued with speaker S and marked given.
void report_by_officer_once(int16_t speaker, int16_t message);
