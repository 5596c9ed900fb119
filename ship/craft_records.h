// The fighter, shuttle and ground-vehicle records the player record embeds, their craft status
// codes and their stored forms (with the team record's).
#pragma once

#include <cstddef>
#include <cstdint>
#include <variant>

#include "core/item_defs.h"
#include "ship/image_fields.h"
#include "ship/ship_system_image.h"
#include "ship/ship_systems.h"
#include "ship/team_record.h"

// Records per kind: the fighters, shuttles and ground vehicles of the command craft's bays.
inline constexpr int craft_records_per_kind = 16;
inline constexpr int fighter_system_count = 16;
inline constexpr int shuttle_system_count = 12;
inline constexpr int vehicle_system_count = 14;
// A shuttle's carried team or vehicle index when it carries none.
inline constexpr uint8_t carried_none = 99;
inline constexpr int craft_loadout_size = 10;

// Craft status codes, shared by systems, craft and teams (indexes of SYSTEM_STATUS_TEXTS).
inline constexpr int16_t CRAFT_DESTROYED = 3;
inline constexpr int16_t CRAFT_READY = 6;
inline constexpr int16_t CRAFT_READYING = 7;
inline constexpr int16_t CRAFT_ENGINEERING = 8;
inline constexpr int16_t CRAFT_OFFLINE = 9;
inline constexpr int16_t CRAFT_DEPLOYED = 10;
inline constexpr int16_t CRAFT_EVACUATED = 13;
inline constexpr int16_t CRAFT_STOLEN = 16;

inline constexpr int16_t fighter_mission_unassigned = 32767;
inline constexpr uint8_t fighter_arming_auto = 11;

inline constexpr size_t fighter_record_size = 870;
inline constexpr size_t shuttle_record_size = 1561;
inline constexpr size_t vehicle_record_size = 1683;
inline constexpr size_t team_record_size = 45;

// The status word of a craft status code; "" outside the table.
const char* craft_state_name(int16_t state);

class FC_CLASS {
public:
    // Fighter n ready and unassigned, with empty hardpoints and whole systems; the reserved
    // bytes before the index keep what they held.
    void init(int n);
    // Mission m and row m of loadouts.ini on the hardpoints; a row the file lacks leaves the
    // hardpoints as they are.
    void setMission(int m);
    // ENGINEERING, OFFLINE, READYING (with the work) or READY from the systems and the charge;
    // the combat officer reports a change once.
    void setReadiness(int16_t work);
    const char* missionName() const;
    bool isOperational() const;
    bool exists() const;

    uint8_t reserved0[4] = {};
    int16_t index = 0;
    ship_system systems[fighter_system_count] = {};
    int16_t loadout[craft_loadout_size] = {};
    int16_t state = 0;
    int16_t charge = 0;     // reactor charge percent
    int16_t readyWork = 0;  // readying work left
    uint8_t reserved864 = 0;
    uint8_t armingMode = 0;  // 11 AUTO, 12 MANUAL
    int16_t mission = 0;
    int16_t reserved868 = 0;
};

class SC_CLASS {
public:
    // Shuttle n ready, empty and carrying nothing, with whole systems.
    void init(int n);
    const char* stateName() const;
    bool isAvailable() const;
    bool isOperational() const;

    int16_t index = 0;
    ship_system systems[shuttle_system_count] = {};
    int16_t state = 0;
    uint8_t reserved628 = 0;
    int16_t order = 0;  // 0 NONE .. 8 EXTRACT OC
    int16_t cargo[item_def_count] = {};
    int16_t charge = 0;
    uint8_t team = carried_none;
    uint8_t vehicle = carried_none;
    uint8_t reserved1559[2] = {};
};

class OC_CLASS {
public:
    // Vehicle n ready and empty, hardpoints on item 283, with whole systems.
    void init(int n);
    const char* stateName() const;
    bool isAvailable() const;
    bool isOperational() const;

    int16_t index = 0;
    ship_system systems[vehicle_system_count] = {};
    int16_t state = 0;
    uint8_t reserved732 = 0;
    int16_t order = 0;  // 0 NONE, 1 STRIKE, 2 PATROL, 3 SEARCH AND DESTROY
    int16_t cargo[item_def_count] = {};
    int16_t charge = 0;
    int16_t loadout[craft_loadout_size] = {};
    int16_t deployTarget = 0;
};

// `dynamic.saved_record_kind`: which craft record `dynamic.saved_record` holds; 0 none.
inline constexpr int SAVED_RECORD_SHUTTLE = 1;
inline constexpr int SAVED_RECORD_FIGHTER = 2;
inline constexpr int SAVED_RECORD_VEHICLE = 3;

// A copy of a craft record that a vehicle carries after it left a player slot
// (`dynamic.saved_record`).
struct saved_craft_record {
    std::variant<SC_CLASS, FC_CLASS, OC_CLASS> record;
};

template <>
struct stored_record<FC_CLASS> {
    static constexpr size_t size = fighter_record_size;

    template <class V, class R>
    static void fields(V& v, size_t at, R& r)
    {
        v(at, r.reserved0);
        v(at + 4, r.index);
        v(at + 6, r.systems);
        v(at + 838, r.loadout);
        v(at + 858, r.state);
        v(at + 860, r.charge);
        v(at + 862, r.readyWork);
        v(at + 864, r.reserved864);
        v(at + 865, r.armingMode);
        v(at + 866, r.mission);
        v(at + 868, r.reserved868);
    }
};

template <>
struct stored_record<SC_CLASS> {
    static constexpr size_t size = shuttle_record_size;

    template <class V, class R>
    static void fields(V& v, size_t at, R& r)
    {
        v(at, r.index);
        v(at + 2, r.systems);
        v(at + 626, r.state);
        v(at + 628, r.reserved628);
        v(at + 629, r.order);
        v(at + 631, r.cargo);
        v(at + 1555, r.charge);
        v(at + 1557, r.team);
        v(at + 1558, r.vehicle);
        v(at + 1559, r.reserved1559);
    }
};

template <>
struct stored_record<OC_CLASS> {
    static constexpr size_t size = vehicle_record_size;

    template <class V, class R>
    static void fields(V& v, size_t at, R& r)
    {
        v(at, r.index);
        v(at + 2, r.systems);
        v(at + 730, r.state);
        v(at + 732, r.reserved732);
        v(at + 733, r.order);
        v(at + 735, r.cargo);
        v(at + 1659, r.charge);
        v(at + 1661, r.loadout);
        v(at + 1681, r.deployTarget);
    }
};

template <>
struct stored_record<TEAM_CLASS> {
    static constexpr size_t size = team_record_size;

    template <class V, class R>
    static void fields(V& v, size_t at, R& r)
    {
        v(at, r.state);
        v(at + 2, r.condition);
        v(at + 3, r.unit_kinds);
        v(at + 23, r.unit_counts);
        v(at + 43, r.collecting);  // the deploy target: non-zero while the team collects
    }
};
