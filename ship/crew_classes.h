// The kinds of person aboard: their posts, quarters, starting kits and the work they do on their
// own. The EMPTY_ classes stand for vacant posts: their recruit ends dead and they are not real.
#pragma once

#include <cstdint>
#include <span>

#include "ship/person.h"

// Crew slot ids of the groups (a person's personId).
inline constexpr int16_t crew_first_officer = 1;
inline constexpr int16_t crew_first_pilot = 9;
inline constexpr int16_t crew_first_marine = 77;
inline constexpr int16_t crew_last_marine = 116;
inline constexpr int guest_name_size = 20;

// One line of a starting kit: the count the recruit sets for an item type.
struct kit_item {
    int16_t item;
    int16_t count;
};

// Sets the kit's counts in the person's inventory.
void crew_set_kit(PERSON_CLASS& person, std::span<const kit_item> kit);

// The index-th room of a quarters list; -1 past its end.
int16_t crew_rest_room(std::span<const int16_t> rooms, int16_t index);

// ---- Officers and pilots ----

class OFFICER_CLASS : public PERSON_CLASS {
public:
    void setAssignment(int16_t code) override;
    void tick() override;
    void save(std::ostream& out) const override;
    void load(std::istream& in) override;
    // Kinds 2-5 start, pause, resume and step cloning; a finished cloning returns 1.
    int16_t onEvent(int16_t kind) override;
    int16_t restRoom(int16_t index) const override;

    virtual void recruit(int16_t personId);
    virtual const char* getName() const = 0;
    // Back from cloning: start values keeping his inventory, his drawn skill, a patient in no
    // room.
    virtual void revive();

    uint8_t spare = 0;
    uint8_t baseSkill = 0;

protected:
    // Start values with the kit; skill and baseSkill drawn.
    void recruitWith(int16_t personId, std::span<const kit_item> kit);
    // Officers on station walk to their station room; other codes as any officer.
    void setStationAssignment(int16_t code, int16_t stationRoom);

private:
    int16_t cloningStep();
};

class CHIEF_ENGINEER_CLASS : public OFFICER_CLASS {
public:
    void setAssignment(int16_t code) override;
    const char* getName() const override;
};

class FLIGHT_OFFICER_CLASS : public OFFICER_CLASS {
public:
    void setAssignment(int16_t code) override;
    const char* getName() const override;
};

class COMMS_OFFICER_CLASS : public OFFICER_CLASS {
public:
    void setAssignment(int16_t code) override;
    const char* getName() const override;
};

class NAVIGATIONS_OFFICER_CLASS : public OFFICER_CLASS {
public:
    void setAssignment(int16_t code) override;
    const char* getName() const override;
};

class COMBAT_OFFICER_CLASS : public OFFICER_CLASS {
public:
    void setAssignment(int16_t code) override;
    const char* getName() const override;
};

class MEDICAL_OFFICER_CLASS : public OFFICER_CLASS {
public:
    void setAssignment(int16_t code) override;
    const char* getName() const override;
};

class RESEARCH_ENGINEER_CLASS : public OFFICER_CLASS {
public:
    void setAssignment(int16_t code) override;
    const char* getName() const override;
};

class TACTICAL_OFFICER_CLASS : public OFFICER_CLASS {
public:
    void setAssignment(int16_t code) override;
    const char* getName() const override;
};

class EMPTY_OFFICER_CLASS : public OFFICER_CLASS {
public:
    void setHealAmount(int16_t amount) override;
    bool isReal() const override;
    void recruit(int16_t personId) override;
    const char* getName() const override;
};

class PILOT_CLASS : public OFFICER_CLASS {
public:
    void setAssignment(int16_t code) override;
    void save(std::ostream& out) const override;
    void load(std::istream& in) override;
    int16_t restRoom(int16_t index) const override;
    void recruit(int16_t personId) override;
    void cure() override;
    void revive() override;

    // The names other parts of the game use for the ratings and counts.
    uint8_t& dogfighting() { return ratingDF; }
    uint8_t& bombingAccuracy() { return ratingBA; }
    int16_t& combatMissions() { return sorties; }
    int16_t& combatKills() { return kills; }
    int16_t& ckCount() { return kills; }

    uint8_t ratingDF = 0;
    uint8_t ratingBA = 0;
    int16_t sorties = 0;
    int16_t kills = 0;
    uint8_t baseDF = 0;
    uint8_t baseBA = 0;
    uint8_t pilotSpare = 0;

protected:
    // Ratings drawn, counts cleared, then the officer's recruit with the kit.
    void recruitPilotWith(int16_t personId, std::span<const kit_item> kit);
};

class SCORPION_CLASS : public PILOT_CLASS {
public:
    const char* getName() const override;
};

class NIGHTWING_CLASS : public PILOT_CLASS {
public:
    const char* getName() const override;
};

class HELLRAISER_CLASS : public PILOT_CLASS {
public:
    const char* getName() const override;
};

class ROAMER_CLASS : public PILOT_CLASS {
public:
    const char* getName() const override;
};

class LACE_CLASS : public PILOT_CLASS {
public:
    const char* getName() const override;
};

class ROGUE_CLASS : public PILOT_CLASS {
public:
    const char* getName() const override;
};

class SHADOW_CLASS : public PILOT_CLASS {
public:
    const char* getName() const override;
};

class STARFIRE_CLASS : public PILOT_CLASS {
public:
    const char* getName() const override;
};

class EMPTY_PILOT_CLASS : public PILOT_CLASS {
public:
    void setHealAmount(int16_t amount) override;
    bool isReal() const override;
    void recruit(int16_t personId) override;
    const char* getName() const override;
};

// The player's own person: never tires or hungers.
class ALTER_EGO_CLASS : public PILOT_CLASS {
public:
    void setAssignment(int16_t code) override;
    void tick() override;
    void recruit(int16_t personId) override;
    // The player's name from the player record.
    const char* getName() const override;
};

// ---- Engineers and medics ----

class SYSTEM_ENGINEER_CLASS : public PERSON_CLASS {
public:
    void setAssignment(int16_t code) override;
    void tick() override;
    int16_t restRoom(int16_t index) const override;
    // On a job his destination room is always open to him.
    bool canUse(LOCATION* room) override;
    // On a job he does not take up radiation.
    void setFlags(int16_t bits) override;
    virtual void recruit(int16_t personId);

private:
    bool onJob() const { return assignment >= 0 && assignment < ASSIGN_JOB_LIMIT; }
    void setDestinationToSystem(int16_t systemId);
    void work();
};

class EMPTY_SYSTEM_ENGINEER_CLASS : public SYSTEM_ENGINEER_CLASS {
public:
    void setHealAmount(int16_t amount) override;
    bool isReal() const override;
    void recruit(int16_t personId) override;
};

class FLIGHT_ENGINEER_CLASS : public PERSON_CLASS {
public:
    void setAssignment(int16_t code) override;
    void tick() override;
    int16_t restRoom(int16_t index) const override;
    virtual void recruit(int16_t personId);
};

class EMPTY_FLIGHT_ENGINEER_CLASS : public FLIGHT_ENGINEER_CLASS {
public:
    void setHealAmount(int16_t amount) override;
    bool isReal() const override;
    void recruit(int16_t personId) override;
};

class MEDIC_CLASS : public PERSON_CLASS {
public:
    void setAssignment(int16_t code) override;
    void tick() override;
    int16_t restRoom(int16_t index) const override;
    // Starts healing one injured person of his room, picked at random.
    virtual void treat();
    virtual void recruit(int16_t personId);

private:
    void searchOn();
};

class EMPTY_MEDIC_CLASS : public MEDIC_CLASS {
public:
    void setHealAmount(int16_t amount) override;
    bool isReal() const override;
    void recruit(int16_t personId) override;
};

// ---- Marines ----

class MARINE_CLASS : public PERSON_CLASS {
public:
    void setAssignment(int16_t code) override;
    void tick() override;
    void save(std::ostream& out) const override;
    void load(std::istream& in) override;
    // Kind 1 gives the preparation ticks left; kind 7 speeds up the preparation.
    int16_t onEvent(int16_t kind) override;
    void takeDamage(uint8_t amount) override;

    // The marine's recruit: start values, no kit.
    virtual void reset(int16_t personId);
    // Hits one hostile of his room; raises the deck's intruder alert. True when one was hit.
    virtual bool fightIntruders();
    virtual int marineType() const = 0;

    // Active and counting down his preparation.
    bool isPreparing() const { return isActive() && prepCountdown > 0; }

    int8_t prepCountdown = 0;  // -1 not started, 0 none running
    uint8_t rations = 0;

protected:
    void resetWith(int16_t personId, std::span<const kit_item> kit);
    // The rule of every kind of marine: off duty keeps the history and walks to the troop
    // quarters; other codes as any marine.
    void setKindAssignment(int16_t code);
    int16_t troopRestRoom(int16_t index) const;

private:
    void searchOn();
    void standDown();
    void prepare();
    void seekGear();
};

class MARINE1_CLASS : public MARINE_CLASS {
public:
    void setAssignment(int16_t code) override;
    int16_t restRoom(int16_t index) const override;
    void reset(int16_t personId) override;
    int marineType() const override;
};

class EMPTY_MARINE_CLASS : public MARINE1_CLASS {
public:
    void setHealAmount(int16_t amount) override;
    bool isReal() const override;
    void reset(int16_t personId) override;
    int marineType() const override;
};

class MARINE2_CLASS : public MARINE_CLASS {
public:
    void setAssignment(int16_t code) override;
    int16_t restRoom(int16_t index) const override;
    void reset(int16_t personId) override;
    int marineType() const override;
};

class MARINE3_CLASS : public MARINE2_CLASS {
public:
    void reset(int16_t personId) override;
    int marineType() const override;
};

class MARINE4_CLASS : public MARINE_CLASS {
public:
    void setAssignment(int16_t code) override;
    int16_t restRoom(int16_t index) const override;
    void reset(int16_t personId) override;
    int marineType() const override;
};

class MARINE5_CLASS : public MARINE_CLASS {
public:
    void setAssignment(int16_t code) override;
    int16_t restRoom(int16_t index) const override;
    void reset(int16_t personId) override;
    int marineType() const override;
};

class MARINE6_CLASS : public MARINE_CLASS {
public:
    void setAssignment(int16_t code) override;
    int16_t restRoom(int16_t index) const override;
    void reset(int16_t personId) override;
    int marineType() const override;
};

class MARINE7_CLASS : public MARINE_CLASS {
public:
    void setAssignment(int16_t code) override;
    int16_t restRoom(int16_t index) const override;
    void reset(int16_t personId) override;
    int marineType() const override;
};

// ---- Guests, prisoners and intruders ----

class HOSTILE_CLASS : public PERSON_CLASS {
public:
    void tick() override;
    int16_t restRoom(int16_t index) const override;
    int16_t getFlags() const override;

    // Hits one non-hostile of his room; true when somebody was hit.
    virtual bool attack();
    // Now and then damages a system of his room; true when he tried.
    virtual bool sabotage();
    // Now and then moves on from his destination; true when he tried.
    virtual bool roam();

protected:
    int16_t hostileWhileEscaped() const;
};

class GUEST_CLASS : public HOSTILE_CLASS {
public:
    void setAssignment(int16_t code) override;
    void save(std::ostream& out) const override;
    void load(std::istream& in) override;
    int16_t restRoom(int16_t index) const override;
    int16_t getFlags() const override;

    // The guest's recruit; the name is cut to 19 characters.
    virtual void setName(int16_t personId, const char* text);
    // Frees the place: the name becomes "- - -" and the person is vacated.
    virtual void clear();

    char name[guest_name_size] = {};
};

class EMPTY_GUEST_CLASS : public GUEST_CLASS {
public:
    void setHealAmount(int16_t amount) override;
    bool isReal() const override;
    void setName(int16_t personId, const char* text) override;
};

class PRISONER_CLASS : public HOSTILE_CLASS {
public:
    void setAssignment(int16_t code) override;
    // Tries to escape from the hold, then acts as any hostile.
    void tick() override;
    int16_t restRoom(int16_t index) const override;
    int16_t getFlags() const override;

private:
    void tryEscape();
};

class EMPTY_PRISONER_CLASS : public PRISONER_CLASS {
public:
    void setHealAmount(int16_t amount) override;
    bool isReal() const override;
    int16_t getFlags() const override;
    // Start values, then dead.
    virtual void recruitEmpty(int16_t personId);
};

class INTRUDER_CLASS : public HOSTILE_CLASS {
};
