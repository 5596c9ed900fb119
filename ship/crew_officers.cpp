#include "ship/crew_classes.h"
#include "ship/gamer.h"
#include "ship/person_codec.h"

namespace {

constexpr kit_item officer_kit[] = {
    {295, 1}, {300, 1}, {301, 1}, {26, 2}, {25, 2}, {96, 2}, {316, 1}, {344, 1}, {319, 1}, {303, 4}, {311, 4}, {290, 1},
};
constexpr kit_item pilot_kit[] = {
    {290, 1}, {295, 1}, {300, 1}, {26, 2}, {25, 2}, {38, 2}, {318, 1}, {310, 4},
};
constexpr kit_item player_kit[] = {
    {295, 1}, {300, 1}, {301, 1}, {26, 2}, {25, 2}, {96, 2}, {316, 1}, {344, 1}, {328, 1}, {319, 1}, {311, 4},
    {302, 4}, {303, 4}, {313, 4}, {335, 2}, {336, 2}, {337, 2}, {338, 2}, {339, 2}, {290, 1}, {296, 1},
};

constexpr int16_t officer_rest_rooms[] = {room_officers_quarters, room_fitness_center, room_library};
constexpr int16_t pilot_rest_rooms[] = {room_personnel_quarters_1, room_fitness_center, room_library};

constexpr int16_t event_cloning_start = 2;
constexpr int16_t event_cloning_pause = 3;
constexpr int16_t event_cloning_resume = 4;
constexpr int16_t event_cloning_step = 5;
constexpr int16_t report_cloning = 333;
constexpr int16_t report_pilot_unfit = 335;
constexpr int cloning_health_per_step = 15;

bool craft_code(int16_t code, int16_t first)
{
    return code >= first && code < first + assign_craft_count;
}

}  // namespace

// ---- Officers ----

void OFFICER_CLASS::setAssignment(int16_t code)
{
    if (code != ASSIGN_OFF_DUTY) {
        PERSON_CLASS::setAssignment(code);
        return;
    }
    takeAssignment(code);
    setDestination(room_officers_quarters);
}

void OFFICER_CLASS::tick()
{
    if ((flags & (PERSON_EMPTY | PERSON_DEAD)) != 0)
        return;
    if (offDuty() && health == 100 && ailment == 0 && (flags & PERSON_TEMP_ASSIGNED) == 0)
        setAssignment(ASSIGN_ON_STATION);
    PERSON_CLASS::tick();
}

void OFFICER_CLASS::save(std::ostream& out) const
{
    person_save_as(out, *this);
}

void OFFICER_CLASS::load(std::istream& in)
{
    person_load_as(in, *this);
}

int16_t OFFICER_CLASS::onEvent(int16_t kind)
{
    switch (kind) {
    case event_cloning_start:
        flags = PERSON_DEAD | PERSON_CLONING;
        vitality = 0;
        assignment = ASSIGN_MEDIBAY;
        report_by_officer_once(speaker_medical, report_cloning);
        return 0;
    case event_cloning_pause:
        clearFlags(PERSON_CLONING);
        setFlags(PERSON_CLONING_SUSPENDED);
        return 0;
    case event_cloning_resume:
        clearFlags(PERSON_CLONING_SUSPENDED);
        setFlags(PERSON_CLONING);
        report_by_officer_once(speaker_medical, report_cloning);
        return 0;
    case event_cloning_step:
        return cloningStep();
    default:
        return PERSON_CLASS::onEvent(kind);
    }
}

int16_t OFFICER_CLASS::cloningStep()
{
    if ((flags & PERSON_CLONING) == 0)
        return 0;
    ++vitality;
    if (vitality >= 2) {
        addHealth(cloning_health_per_step);
        vitality = static_cast<uint8_t>(vitality - 2);
    }
    if (health < 100)
        return 0;
    revive();
    return 1;
}

int16_t OFFICER_CLASS::restRoom(int16_t index) const
{
    return crew_rest_room(officer_rest_rooms, index);
}

void OFFICER_CLASS::recruit(int16_t id)
{
    recruitWith(id, officer_kit);
}

void OFFICER_CLASS::recruitWith(int16_t id, std::span<const kit_item> kit)
{
    init(id, false);
    spare = 0;
    skill = static_cast<uint8_t>(15 + person_roll(11));
    baseSkill = skill;
    crew_set_kit(*this, kit);
}

void OFFICER_CLASS::revive()
{
    init(personId, true);
    skill = baseSkill;
    takeAssignment(ASSIGN_MEDIBAY);
}

void OFFICER_CLASS::setStationAssignment(int16_t code, int16_t stationRoom)
{
    if (code != ASSIGN_ON_STATION) {
        OFFICER_CLASS::setAssignment(code);
        return;
    }
    takeAssignment(code);
    setDestination(stationRoom);
}

void CHIEF_ENGINEER_CLASS::setAssignment(int16_t code)
{
    setStationAssignment(code, room_engineering);
}

void FLIGHT_OFFICER_CLASS::setAssignment(int16_t code)
{
    setStationAssignment(code, room_bridge);
}

// The report is given while he still stands at his station, since it is only given by an
// officer on station.
void COMMS_OFFICER_CLASS::setAssignment(int16_t code)
{
    if (code == ASSIGN_OFF_DUTY && assignment == ASSIGN_ON_STATION)
        report_by_officer_once(speaker_comms, 199);
    setStationAssignment(code, room_bridge);
}

void NAVIGATIONS_OFFICER_CLASS::setAssignment(int16_t code)
{
    if (code == ASSIGN_OFF_DUTY && assignment == ASSIGN_ON_STATION)
        report_by_officer_once(speaker_navigation, 182);
    setStationAssignment(code, room_bridge);
}

void COMBAT_OFFICER_CLASS::setAssignment(int16_t code)
{
    setStationAssignment(code, room_operations);
}

void MEDICAL_OFFICER_CLASS::setAssignment(int16_t code)
{
    setStationAssignment(code, room_medibay);
}

void RESEARCH_ENGINEER_CLASS::setAssignment(int16_t code)
{
    setStationAssignment(code, room_research_lab);
}

void TACTICAL_OFFICER_CLASS::setAssignment(int16_t code)
{
    setStationAssignment(code, room_bridge);
}

const char* CHIEF_ENGINEER_CLASS::getName() const
{
    return "Henrik Osei";
}

const char* FLIGHT_OFFICER_CLASS::getName() const
{
    return "Mara Lindqvist";
}

const char* COMMS_OFFICER_CLASS::getName() const
{
    return "Tobias Reyes";
}

const char* NAVIGATIONS_OFFICER_CLASS::getName() const
{
    return "Ilse Moravec";
}

const char* COMBAT_OFFICER_CLASS::getName() const
{
    return "Dario Kessler";
}

const char* MEDICAL_OFFICER_CLASS::getName() const
{
    return "Amara Nwosu";
}

const char* RESEARCH_ENGINEER_CLASS::getName() const
{
    return "Yusuf Halvorsen";
}

const char* TACTICAL_OFFICER_CLASS::getName() const
{
    return "Lena Vasquez";
}

void EMPTY_OFFICER_CLASS::setHealAmount(int16_t amount)
{
    (void)amount;
}

bool EMPTY_OFFICER_CLASS::isReal() const
{
    return false;
}

void EMPTY_OFFICER_CLASS::recruit(int16_t id)
{
    OFFICER_CLASS::recruit(id);
    die();
}

const char* EMPTY_OFFICER_CLASS::getName() const
{
    return "Empty Officer";
}

// ---- Pilots ----

void PILOT_CLASS::setAssignment(int16_t code)
{
    if (code == ASSIGN_ON_STATION || code == ASSIGN_OFF_DUTY) {
        takeAssignment(code);
        setDestination(code == ASSIGN_ON_STATION ? room_flight_deck : room_personnel_quarters_1);
    } else if (craft_code(code, ASSIGN_FC_PILOT)) {
        takeAssignment(code);
        setDestination(static_cast<int16_t>(room_first_fighter + code - ASSIGN_FC_PILOT));
    } else if (craft_code(code, ASSIGN_FC_COPILOT)) {
        takeAssignment(code);
        setDestination(static_cast<int16_t>(room_first_fighter + code - ASSIGN_FC_COPILOT));
        if (ailment > 25 && health < 75)
            report_by_officer_once(speaker_medical, static_cast<int16_t>(report_pilot_unfit + personId));
    } else {
        OFFICER_CLASS::setAssignment(code);
    }
}

void PILOT_CLASS::save(std::ostream& out) const
{
    person_save_as(out, *this);
}

void PILOT_CLASS::load(std::istream& in)
{
    person_load_as(in, *this);
}

int16_t PILOT_CLASS::restRoom(int16_t index) const
{
    return crew_rest_room(pilot_rest_rooms, index);
}

void PILOT_CLASS::recruit(int16_t id)
{
    recruitPilotWith(id, pilot_kit);
}

void PILOT_CLASS::recruitPilotWith(int16_t id, std::span<const kit_item> kit)
{
    ratingDF = static_cast<uint8_t>(5 + person_roll(11));
    baseDF = ratingDF;
    ratingBA = static_cast<uint8_t>(5 + person_roll(11));
    baseBA = ratingBA;
    kills = 0;
    sorties = 0;
    recruitWith(id, kit);
}

void PILOT_CLASS::cure()
{
    ratingDF = 100;
    ratingBA = 100;
    PERSON_CLASS::cure();
}

void PILOT_CLASS::revive()
{
    ratingDF = baseDF;
    ratingBA = baseBA;
    OFFICER_CLASS::revive();
}

const char* SCORPION_CLASS::getName() const
{
    return "SCORPION";
}

const char* NIGHTWING_CLASS::getName() const
{
    return "NIGHTWING";
}

const char* HELLRAISER_CLASS::getName() const
{
    return "HELLRAISER";
}

const char* ROAMER_CLASS::getName() const
{
    return "ROAMER";
}

const char* LACE_CLASS::getName() const
{
    return "LACE";
}

const char* ROGUE_CLASS::getName() const
{
    return "ROGUE";
}

const char* SHADOW_CLASS::getName() const
{
    return "SHADOW";
}

const char* STARFIRE_CLASS::getName() const
{
    return "STARFIRE";
}

void EMPTY_PILOT_CLASS::setHealAmount(int16_t amount)
{
    (void)amount;
}

bool EMPTY_PILOT_CLASS::isReal() const
{
    return false;
}

void EMPTY_PILOT_CLASS::recruit(int16_t id)
{
    PILOT_CLASS::recruit(id);
    die();
}

const char* EMPTY_PILOT_CLASS::getName() const
{
    return "Empty Pilot";
}

// ---- The player's own person ----

// Pilot seats lead to the fighter's room through the base rule; copilot seats do not move him.
void ALTER_EGO_CLASS::setAssignment(int16_t code)
{
    setStationAssignment(code, room_bridge);
}

void ALTER_EGO_CLASS::tick()
{
    if (idle())
        return;
    OFFICER_CLASS::tick();
    ailment = 0;
    hunger = 0;
}

void ALTER_EGO_CLASS::recruit(int16_t id)
{
    recruitPilotWith(id, player_kit);
}

const char* ALTER_EGO_CLASS::getName() const
{
    return gamer != nullptr ? gamer->name : "";
}
