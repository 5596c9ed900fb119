/*
 * Holds the word tables of the asset blocks and turns a word into its place in a table. That place
 * is the value the asset classes store, so the order of entries is part of the data: inserting or
 * moving a name changes what the indices and the fixed numbers used with them refer to. name_index
 * searches one table, and system_code_index applies it to the four system tables in turn.
 */
#include "core/asset_names.h"

#include <strings.h>

// Positions index AssetClass::crewGroup, and readCrew tests 0, 1 and 5 directly for "Officer",
// "Pilot" and "Marine".
const char* const CREW_KIND_NAMES[crew_kind_count] = {
    "Officer", "Pilot", "Syseng", "Flteng", "Medic", "Marine", "Guest", "Prisoner",
};

// A post is stored as its position here, so "CMO" becomes 2.
const char* const OFFICER_POST_CODES[officer_post_count] = {
    "CE", "FO", "CMO", "NO", "CO", "MO", "RE", "TO",
};

const char* const ASSET_PILOT_NAMES[asset_pilot_count] = {
    "Scorpion", "Nightwing", "Hellraiser", "Roamer", "Lace", "Rogue", "Shadow", "Starfire",
};

// The consumer number given to AssetClass::powerIndex is a position here. Names in POWER blocks
// must match these apart from case, or the class counts as not listing the consumer.
const char* const POWER_CONSUMER_NAMES[power_consumer_count] = {
    "solar reactor", "main life support", "auxiliary life support", "engine", "tactical systems",
    "communication", "navigation systems", "weapon systems", "shield control",
    "ion disruptor array", "primary turret array", "secondary turret array",
    "auxiliary turret array", "cloaking system", "launch control", "central charging unit",
    "transporter control", "tractor beam", "cloning module",
};

// Positions are room ids. The empty slots keep the later names in place, with "LOC_ENGINE_ROOM" at
// 49; resolveCrafts excludes the unnamed rooms by number.
const char* const LOCATION_NAMES[location_name_count] = {
    "LOC_DREADVANGUARD", "LOC_TURBO_SHAFT", "LOC_DECK1_FORE_CORRIDOR", "LOC_BRIDGE",
    "LOC_DECK1_MID_CORRIDOR", "LOC_TRANSPORTER_ROOM", "LOC_OPERATIONS", "LOC_DECK1_AFT_CORRIDOR",
    "LOC_GALLEY", "LOC_PERSONNEL_QTRS_1", "LOC_TROOP_QTRS_1", "LOC_PERSONNEL_QTRS_2",
    "LOC_GUEST_QTRS", "LOC_DECK2_FORE_CORRIDOR", "LOC_DECK2_MID_CORRIDOR", "LOC_OFFICERS_QTRS",
    "LOC_DECK2_AFT_CORRIDOR", "LOC_MEDIBAY", "LOC_RESEARCH_LAB", "LOC_DETENTION_HOLD",
    "LOC_CARGO_BAY_1", "LOC_CARGO_BAY_2", "LOC_DECK3_FORE_CORRIDOR", "LOC_WEAPONS_POD_1",
    "LOC_MINE_LAUNCH_BAY", "LOC_PRIMARY_TURRET_ARRAY", "LOC_WEAPONS_POD_2",
    "LOC_DECK3_MID_CORRIDOR", "LOC_TRACTOR_BEAM_CONTROL", "LOC_PROBE_LAUNCH_BAY",
    "LOC_ENGINEERING", "LOC_DECK3_AFT_CORRIDOR", "LOC_FLIGHT_DECK",
    // 33-48: the fighter rooms have no names
    "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "",
    "LOC_ENGINE_ROOM", "LOC_SDECK_MID_CORRIDOR", "LOC_SECONDARY_TURRET_ARRAY",
    "LOC_SDECK_AFT_CORRIDOR", "LOC_SHUTTLE_LAUNCH_BAY", "LOC_TROOP_DEPLOYMENT_BAY",
    "LOC_AUXILIARY_TURRET_ARRAY", "LOC_BULKHEAD", "LOC_FITNESS_CENTER", "LOC_LIBRARY",
};

// The sixteen interceptor bays must stay at 34-49, because AssetClass::resolveCrafts computes them
// as 34 + i.
const char* const SHIP_SYSTEM_CODES[65] = {
    "DV_BRIDGEVIEWER", "DV_BRIDGE", "DV_NAVITRON_COMPUTER", "DV_MAIN_COMPUTER",
    "DV_COMMLINK_COMPUTER", "DV_AUX_LIFE_SUPPORT", "DV_TRANSPORTER_ROOM", "DV_OPERATIONS",
    "DV_PERSONNEL_QTRS_1", "DV_TROOP_QTRS_1", "DV_PERSONNEL_QTRS_2", "DV_TROOP_QTRS_2",
    "DV_TACTICAL_COMPUTER", "DV_WEAPONS_COMPUTER", "DV_MAIN_LIFE_SUPPORT", "DV_LOGISTIX_COMPUTER",
    "DV_OFFICERS_QTRS", "DV_MEDIBAY", "DV_RESEARCH_LAB", "DV_DETENTION_HOLD",
    "DV_CLOAKING_SYSTEM", "DV_CARGO_BAY_1", "DV_CARGO_BAY_2", "DV_CLONING_MODULE",
    "DV_ION_DISRUPTOR_ARRAY", "DV_WEAPONS_POD_1", "DV_MINE_LAUNCH_BAY", "DV_PRIMARY_TURRET_ARRAY",
    "DV_WEAPONS_POD_2", "DV_TRACTOR_BEAM_CONTROL", "DV_PROBE_LAUNCH_BAY", "DV_ENGINEERING",
    "DV_INTERCEPTOR_CHARGER_1", "DV_INTERCEPTOR_CHARGER_2",
    "DV_INTERCEPTOR_BAY_1", "DV_INTERCEPTOR_BAY_2", "DV_INTERCEPTOR_BAY_3", "DV_INTERCEPTOR_BAY_4",
    "DV_INTERCEPTOR_BAY_5", "DV_INTERCEPTOR_BAY_6", "DV_INTERCEPTOR_BAY_7", "DV_INTERCEPTOR_BAY_8",
    "DV_INTERCEPTOR_BAY_9", "DV_INTERCEPTOR_BAY_10", "DV_INTERCEPTOR_BAY_11",
    "DV_INTERCEPTOR_BAY_12", "DV_INTERCEPTOR_BAY_13", "DV_INTERCEPTOR_BAY_14",
    "DV_INTERCEPTOR_BAY_15", "DV_INTERCEPTOR_BAY_16",
    "DV_N_REACTOR_COOLING_SYSTEM", "DV_N_REACTOR", "DV_ENGINE", "DV_S_REACTOR",
    "DV_N_REACTOR_CORE", "DV_FLIGHT_DECK", "DV_SOLAR_PANEL_1", "DV_AUXILIARY_CHARGER",
    "DV_SHUTTLE_LAUNCH_BAY", "DV_SOLAR_PANEL_2", "DV_TROOP_DEPLOYMENT_BAY",
    "DV_SECONDARY_TURRET_ARRAY", "DV_AUXILIARY_TURRET_ARRAY", "DV_HULL", "DV_SHIELD",
};

const char* const VEHICLE_SYSTEM_CODES[14] = {
    "ATV_HEADS_UP_DISPLAY", "ATV_INBOUND_LAUNCH_DISPLAY", "ATV_COMPUTER_VIDEO_DISPLAY",
    "ATV_COMMUNICATIONS", "ATV_WEAPON_SYSTEMS", "ATV_REACTOR", "ATV_ENGINE",
    "ATV_NAVIGATION_INTERFACE_MAP", "ATV_GUN", "ATV_HULL_INTEGRITY_DISPLAY",
    "ATV_TACTICAL_SCANNER", "ATV_COMPUTER", "ATV_LIFE_SUPPORT", "ATV_HULL_ARMOR",
};

// Numbering starts again at 0 in each system table, so "IC_REACTOR" gives 6, just like
// "DV_TRANSPORTER_ROOM" in the ship table. An index alone does not tell which table it came from.
const char* const FIGHTER_SYSTEM_CODES[16] = {
    "IC_HEADS_UP_DISPLAY", "IC_INBOUND_LAUNCH_DISPLAY", "IC_ELECTROMAGNETICDISRUPTOR",
    "IC_COMPUTER_VIDEO_DISPLAY", "IC_COMMUNICATIONS", "IC_WEAPON_SYSTEMS", "IC_REACTOR",
    "IC_ENGINE", "IC_SHIELDS", "IC_LIFE_SUPPORT", "IC_COMPUTER", "IC_GUN",
    "IC_NAVIGATION_INTERFACE_MAP", "IC_HULL_INTEGRITY_DISPLAY", "IC_TACTICAL_SCANNER",
    "IC_HULL_ARMOR",
};

const char* const SHUTTLE_SYSTEM_CODES[12] = {
    "SH_HEADS_UP_DISPLAY", "SH_COMPUTER_VIDEO_DISPLAY", "SH_COMMUNICATIONS", "SH_REACTOR",
    "SH_ENGINE", "SH_NAVIGATION_INTERFACE_MAP", "SH_HULL_INTEGRITY_DISPLAY",
    "SH_TACTICAL_SCANNER", "SH_COMPUTER", "SH_LIFE_SUPPORT", "SH_TRACTOR_BEAM", "SH_HULL_ARMOR",
};

int name_index(std::span<const char* const> table, std::string_view word)
{
    // Without this test an empty word would match the first unnamed room of LOCATION_NAMES and
    // return 33.
    if (word.empty())
        return -1;
    for (std::size_t i = 0; i < table.size(); ++i) {
        const std::string_view name = table[i];
        // The size test rules out prefixes: "C" would otherwise match "CE", as only word.size()
        // characters are compared.
        if (name.size() == word.size() && strncasecmp(name.data(), word.data(), word.size()) == 0)
            return static_cast<int>(i);
    }
    return -1;
}

int system_code_index(std::string_view code)
{
    // The codes of each table have their own prefix (DV_, ATV_, IC_, SH_), so no code is in two
    // tables and the order of the search does not change the result.
    const std::span<const char* const> tables[] = {
        SHIP_SYSTEM_CODES, VEHICLE_SYSTEM_CODES, FIGHTER_SYSTEM_CODES, SHUTTLE_SYSTEM_CODES,
    };
    for (const auto& table : tables) {
        const int index = name_index(table, code);
        if (index >= 0)
            return index;
    }
    return -1;
}
