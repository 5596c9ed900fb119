/*
 * Resets a game record to the opening state of a new game. GAMER_CLASS::newGame() drives the
 * helpers, which take the record and fill it part by part: texts and counters, ship systems,
 * stores, power, armament, craft and crew. Order matters: the asset class is looked up once and
 * handed to the power, armament and craft steps, and the rooms must be built before people are
 * placed in them. Career and asset class are read from the record and not set here, so the caller
 * supplies them first. The helpers accept a null asset class and then use defaults.
 */
#include <strings.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <iterator>

#include "core/asset_manager.h"
#include "core/diagnostics.h"
#include "core/game_clock_text.h"
#include "core/item_defs.h"
#include "ship/craft_crew.h"
#include "ship/crew_classes.h"
#include "ship/crew_table.h"
#include "ship/game_start.h"
#include "ship/gamer.h"
#include "ship/rooms.h"
#include "ship/screens.h"
#include "ship/ship_systems.h"

namespace {

constexpr int new_game_return_screen = 2;

// Scenario file prefixes by career; careers 3-8 are the marines'.
constexpr const char* new_game_career_prefixes[] = {"cmdr", "psp", "efp", "mrn", "mrn",
                                                    "mrn",  "mrn", "mrn", "mrn", "sfm"};

// Power consumers set apart from the rest at the start.
constexpr int new_game_solar_reactor = 0;
constexpr int new_game_main_life_support = 1;
constexpr int new_game_auxiliary_life_support = 2;
constexpr int new_game_engine = 3;
constexpr int new_game_cloning_module = 18;
// This number and the next index record.systems, unlike the consumer numbers above.
// new_game_systems() pairs system 5 with consumer 2 and system 14 with consumer 1.
constexpr int new_game_auxiliary_life_system = 5;
constexpr int new_game_main_life_system = 14;

// Weapon mounts come in four groups of five, each with its own default item.
constexpr int16_t new_game_mount_items[] = {269, 277, 275, 272};
constexpr int new_game_mounts_per_item = 5;
constexpr int16_t new_game_probe_items[] = {196, 196, 197, 197, 198, 198};
constexpr int16_t new_game_probe_loaded = 6;
constexpr int16_t new_game_probe_empty = 9;
constexpr int16_t new_game_first_mines = 287;
constexpr int16_t new_game_second_mines = 288;
constexpr int new_game_first_mine_launchers = 5;
// A fighter's mission at the start: INTERCEPT.
constexpr int new_game_fighter_mission = 1;
// A vehicle whose class lacks this system carries no weapons.
constexpr int new_game_vehicle_weapons_system = 4;
constexpr int16_t new_game_career_commander = 0;
// The game starts at 21:00, three hours before the first midnight, with the ship in service.
constexpr int16_t new_game_minutes_to_midnight = 180;
constexpr int16_t new_game_ship_state = 6;
constexpr int16_t new_game_reactor_output = 100;

// The room of each officer's post, the player's person first.
constexpr int16_t new_game_officer_posts[] = {room_bridge,     room_engineering, room_bridge,
                                              room_bridge,     room_bridge,      room_operations,
                                              room_medibay,    room_research_lab, room_bridge};
// A crew group's first ten start on station, the rest off duty.
constexpr int new_game_on_station_count = 10;
// The officers' arrival-at-post reports: the new crew is already at its posts.
constexpr int new_game_given_reports[] = {164, 183, 200, 273, 310, 355, 444, 482};

bool new_game_same_text(const char* a, const char* b)
{
    return strcasecmp(a, b) == 0;
}

// Writes the roam form of the scenario name, so career 4 gives "mrn_R0000" and a career outside
// the table gives a bare "_R0000". new_profile_build() writes the same field after newGame(), so
// the prefixes here have to match those of career_prefix().
void new_game_scenario_file(GAMER_CLASS& record)
{
    const int career = record.career;
    const char* const prefix =
        career >= 0 && career < static_cast<int>(std::size(new_game_career_prefixes)) ? new_game_career_prefixes[career]
                                                                                        : "";
    std::snprintf(record.scenarioFile, sizeof record.scenarioFile, "%s_R0000", prefix);
}

void new_game_clear_counters(GAMER_CLASS& record)
{
    record.violations = 0;
    record.reserved2077 = 0;
    record.reserved2081 = 0;
    record.unlimitedFlag = 0;
    record.reserved75488 = 0;
    record.towArrivalMinute = 0;
    record.towRequests = 0;
    record.towState = 0;
    record.hazardCargoMinutes = 0;
    record.coreBreachMinutes = 0;
    record.elapsedMinutes = 0;
    std::fill(std::begin(record.medals), std::end(record.medals), int16_t{0});
}

// The allocation slot of a consumer's position; a position past the slots falls on the last.
int16_t* new_game_power_slot(GAMER_CLASS& record, int consumer)
{
    // A negative position falls on slot 0, so the returned pointer stays inside powerAllocation
    // whatever powerIndex() answers.
    const int position = std::clamp<int>(record.powerIndex(consumer), 0, gamer_power_slots - 1);
    return &record.powerAllocation[position];
}

void new_game_systems(GAMER_CLASS& record)
{
    for (int i = 0; i < gamer_ship_systems; ++i)
        ship_system_init(record.systems[i], static_cast<int16_t>(i), static_cast<int16_t>(i));
    // The system is handed the address of the allocation slot, not its value. new_game_power()
    // fills the slots only later in newGame(), so a copy taken here would hold the old allocation.
    ship_system_set_output_factor(record.systems[new_game_auxiliary_life_system],
                                  new_game_power_slot(record, new_game_auxiliary_life_support));
    ship_system_set_output_factor(record.systems[new_game_main_life_system],
                                  new_game_power_slot(record, new_game_main_life_support));
}

void new_game_stores(GAMER_CLASS& record)
{
    std::fill(std::begin(record.hiddenHold), std::end(record.hiddenHold), int16_t{0});
    // Each cargo entry is written whether or not the item table is loaded, so no count from an
    // earlier game survives; without the table the hold starts at zero.
    for (int i = 0; i < item_def_count; ++i)
        record.cargo[i] = item_defs != nullptr ? item_defs[i].default_inventory : int16_t{0};
    std::fill(std::begin(record.transporterItems), std::end(record.transporterItems), int16_t{0});
    record.recomputeBays();
}

// Every listed consumer at its maximum, then the reactor and engine at half and the cloning
// module off.
void new_game_power(GAMER_CLASS& record, const AssetClass* asset)
{
    const int listed = asset != nullptr ? std::min<int>(static_cast<int>(asset->power_list.size()), gamer_power_slots) : 0;
    for (int i = 0; i < listed; ++i)
        record.powerAllocation[i] = static_cast<int16_t>(asset->power_list[static_cast<size_t>(i)].first);
    // These overrides must follow the loop, which would otherwise put the full values back. The
    // halving is an integer division: a maximum of 75 gives 37.
    for (const int consumer : {new_game_solar_reactor, new_game_engine})
        *new_game_power_slot(record, consumer) = static_cast<int16_t>(record.powerEntryOf(consumer).first / 2);
    *new_game_power_slot(record, new_game_cloning_module) = 0;
}

// Without an asset class nothing is excluded, so each mount keeps its default item.
bool new_game_item_excluded(const AssetClass* asset, int item)
{
    return asset != nullptr &&
           std::find(asset->excluded_items.begin(), asset->excluded_items.end(), item) != asset->excluded_items.end();
}

void new_game_armament(GAMER_CLASS& record, const AssetClass* asset, bool unarmed)
{
    for (int mount = 0; mount < gamer_weapon_mounts; ++mount) {
        // Integer division picks the group: mount 7 gives 7 / 5 = 1, item 277. Four items of five
        // mounts cover mounts 0-19, so raising gamer_weapon_mounts above 20 needs a longer item
        // table.
        const int16_t item = new_game_mount_items[mount / new_game_mounts_per_item];
        // An excluded item leaves the mount empty; no other item is tried in its place.
        record.weaponLoad[mount] = unarmed || new_game_item_excluded(asset, item) ? no_item : item;
    }
    for (int launcher = 0; launcher < gamer_launchers; ++launcher) {
        // The length of the probe table decides how many launchers start loaded. Launchers 0-5 get
        // two each of 196, 197 and 198 with state 6; launcher 6 and up get no item and state 9. An
        // unarmed ship still carries its probes.
        const bool loaded = launcher < static_cast<int>(std::size(new_game_probe_items));
        record.probeLoad[launcher] = loaded ? new_game_probe_items[launcher] : no_item;
        record.probeState[launcher] = loaded ? new_game_probe_loaded : new_game_probe_empty;
        // Launchers 0-4 take item 287 and those from 5 on take 288, unless the ship is unarmed,
        // which drops the mines altogether.
        const int16_t mines = launcher < new_game_first_mine_launchers ? new_game_first_mines : new_game_second_mines;
        record.mineLoad[launcher] = unarmed ? no_item : mines;
    }
}

void new_game_unarmed_vehicle(OC_CLASS& vehicle)
{
    std::fill(std::begin(vehicle.loadout), std::end(vehicle.loadout), no_item);
}

void new_game_craft(GAMER_CLASS& record, const AssetClass* asset)
{
    const int vehicle_entries = asset != nullptr ? asset->vehicleClassCount() : 0;
    for (int n = 0; n < craft_records_per_kind; ++n) {
        record.fighters[n].init(n);
        record.fighters[n].setMission(new_game_fighter_mission);
        record.bayOrder[n] = static_cast<uint8_t>(n);
        record.shuttles[n].init(n);
        record.shuttles[n].team = static_cast<uint8_t>(n);
        // Shuttle n carries vehicle n as long as the asset class lists that many vehicle classes.
        // With two entries, shuttles 0 and 1 carry vehicles 0 and 1 and the others get
        // carried_none. The team number is set regardless.
        record.shuttles[n].vehicle = n < vehicle_entries ? static_cast<uint8_t>(n) : carried_none;
        record.vehicles[n].init(n);
    }
    if (asset == nullptr)
        return;
    // The class loadout goes to the first fighter and the first vehicle alone. It has to be copied
    // before the weapons checks below, which may blank vehicle 0 again; in the other order an
    // unarmed vehicle would get its weapons back.
    if (asset->hasLoadout()) {
        for (int i = 0; i < craft_loadout_size; ++i) {
            record.fighters[0].loadout[i] = static_cast<int16_t>(asset->loadoutItem(i));
            record.vehicles[0].loadout[i] = static_cast<int16_t>(asset->loadoutItem(i));
        }
    }
    // For a commander, vehicle p is judged by the p-th vehicle class of the ship, and a null entry
    // leaves that vehicle as it is. For other careers the asset itself is tested, and only when
    // its type is "gv", which concerns vehicle 0 alone.
    if (record.career == new_game_career_commander) {
        for (int p = 0; p < std::min(vehicle_entries, craft_records_per_kind); ++p) {
            const AssetClass* const vehicle = asset->vehicle_classes[static_cast<size_t>(p)];
            if (vehicle != nullptr && !vehicle->hasSystem(new_game_vehicle_weapons_system))
                new_game_unarmed_vehicle(record.vehicles[p]);
        }
    } else if (new_game_same_text(asset->type_text, "gv") && !asset->hasSystem(new_game_vehicle_weapons_system)) {
        new_game_unarmed_vehicle(record.vehicles[0]);
    }
}

// Puts a person who is in no room into the room of that id.
void new_game_place(GAMER_CLASS& record, PERSON_CLASS& person, int room)
{
    person.setLocation(record.rooms.at(static_cast<int16_t>(room)));
}

int16_t new_game_duty(int i)
{
    return i < new_game_on_station_count ? ASSIGN_ON_STATION : ASSIGN_OFF_DUTY;
}

void new_game_officers(GAMER_CLASS& record)
{
    // Posts are matched to crew positions by index: position 1 goes to engineering and position 6
    // to the medibay. Reordering the post table therefore moves officers.
    for (int p = 0; p < static_cast<int>(std::size(new_game_officer_posts)); ++p) {
        // The cast gives null both for an empty position and for a person of another class, so
        // either one is skipped. The other crew helpers rely on the same behaviour.
        auto* const officer = dynamic_cast<OFFICER_CLASS*>(record.crew[static_cast<size_t>(p)].get());
        if (officer == nullptr)
            continue;
        officer->recruit(static_cast<int16_t>(p));
        // Asked only after recruit(). An officer who is not real stays recruited but gets neither
        // a room nor an assignment.
        if (!officer->isReal())
            continue;
        new_game_place(record, *officer, new_game_officer_posts[p]);
        officer->setAssignment(ASSIGN_ON_STATION);
    }
}

// Two pilots to a fighter: the even one flies it, the odd one is the copilot.
void new_game_pilots(GAMER_CLASS& record)
{
    for (int p = 0; p < crew_pilots.size; ++p) {
        const int position = crew_pilots.first_position + p;
        auto* const pilot = dynamic_cast<OFFICER_CLASS*>(record.crew[static_cast<size_t>(position)].get());
        if (pilot == nullptr)
            continue;
        pilot->recruit(static_cast<int16_t>(position));
        if (!pilot->isReal())
            continue;
        // Pilot 5 gives fighter 5 / 2 = 2 and, being odd, the copilot's seat: room_first_fighter +
        // 2 and ASSIGN_FC_COPILOT + 2. This needs the fighter rooms and both assignment ranges to
        // be numbered consecutively by fighter.
        const int fighter = p / 2;
        new_game_place(record, *pilot, room_first_fighter + fighter);
        pilot->setAssignment(static_cast<int16_t>((p % 2 == 0 ? ASSIGN_FC_PILOT : ASSIGN_FC_COPILOT) + fighter));
    }
}

// A crew group recruited by its class's own operation; the real ones go to their first rest room.
template <class Crew, void (Crew::*start)(int16_t)>
void new_game_group(GAMER_CLASS& record, const crew_group& group)
{
    for (int i = 0; i < group.size; ++i) {
        // Two numberings run side by side: first_position indexes record.crew, while first_slot is
        // the base of the number passed to the start operation. Member i has the same offset in
        // both.
        auto* const person = dynamic_cast<Crew*>(record.crew[static_cast<size_t>(group.first_position + i)].get());
        if (person == nullptr)
            continue;
        (person->*start)(static_cast<int16_t>(group.first_slot + i));
        if (!person->isReal())
            continue;
        new_game_place(record, *person, person->restRoom(0));
        person->setAssignment(new_game_duty(i));
    }
}

// The hidden repair crew waits off the ship, off duty.
void new_game_hidden_engineers(GAMER_CLASS& record)
{
    for (int i = 0; i < crew_hidden_engineer_count; ++i) {
        auto* const engineer = dynamic_cast<SYSTEM_ENGINEER_CLASS*>(
            record.crew[static_cast<size_t>(crew_hidden_engineers_first + i)].get());
        if (engineer == nullptr)
            continue;
        // The hidden engineers are recruited with the same slot numbers as the regular system
        // engineers, counted from that group's first slot, though they sit at their own crew
        // positions. There is no isReal() test here, so each one found is placed.
        engineer->recruit(static_cast<int16_t>(crew_system_engineers.first_slot + i));
        new_game_place(record, *engineer, room_planet);
        engineer->setAssignment(ASSIGN_OFF_DUTY);
    }
}

void new_game_visitors(GAMER_CLASS& record)
{
    for (int i = 0; i < crew_guests.size; ++i) {
        if (auto* const guest = dynamic_cast<GUEST_CLASS*>(record.crew[static_cast<size_t>(crew_guests.first_position + i)].get()))
            guest->clear();
    }
    // Runs to the end of the crew array rather than to the end of the prisoner group, so any
    // position numbered after the prisoners is vacated too. A new group recruited earlier in
    // new_game_crew() must not be numbered behind them.
    for (int position = crew_prisoners.first_position; position < crew_position_count; ++position) {
        if (PERSON_CLASS* const person = record.crew[static_cast<size_t>(position)].get())
            person->vacate();
    }
}

void new_game_crew(GAMER_CLASS& record)
{
    new_game_officers(record);
    new_game_pilots(record);
    new_game_group<SYSTEM_ENGINEER_CLASS, &SYSTEM_ENGINEER_CLASS::recruit>(record, crew_system_engineers);
    new_game_hidden_engineers(record);
    new_game_group<FLIGHT_ENGINEER_CLASS, &FLIGHT_ENGINEER_CLASS::recruit>(record, crew_flight_engineers);
    new_game_group<MEDIC_CLASS, &MEDIC_CLASS::recruit>(record, crew_medics);
    new_game_group<MARINE_CLASS, &MARINE_CLASS::reset>(record, crew_marines);
    new_game_visitors(record);
}

void new_game_log(const GAMER_CLASS& record, const AssetClass* asset)
{
    if (debug_log == nullptr || debug_level < 2)
        return;
    const auto placed = std::count_if(record.crew.begin(), record.crew.end(),
                                      [](const auto& person) { return person != nullptr && person->getLocation() != nullptr; });
    std::fprintf(debug_log, "New game on asset class %s: %d persons placed, clock %d\n",
                 asset != nullptr ? asset->className() : "none", static_cast<int>(placed), record.clock);
}

}  // namespace

// Rebuilds the record in place. The scenario argument is just stored in startScenario. The mode is
// set to 0 and the scenario name to its roam form, so a caller starting a campaign has to write
// those fields again afterwards, as new_profile_asset() does.
void GAMER_CLASS::newGame(int scenario)
{
    createCrew();
    // The hour is tied to minutesToMidnight below: from 21:00 to midnight is 3 * 60 = 180 minutes.
    // Change both together.
    clock = game_minutes_from_date(4, 4, 3035, 21, 0);
    // Cleared before getAssetClass() is asked further down, since the class named in the record
    // may have changed since the last game.
    assetClassCache = nullptr;
    new_game_flag = 1;
    lockdownArmed = 1;
    std::fill(std::begin(intruderAlert), std::end(intruderAlert), uint8_t{0});
    loadGameData();
    commList.clear();
    checkList.clear();
    rooms.clear();
    new_game_scenario_file(*this);
    new_game_clear_counters(*this);
    active_screen = screen_roster;
    return_screen = new_game_return_screen;
    new_game_systems(*this);
    new_game_stores(*this);
    const AssetClass* const asset = getAssetClass();
    // A missing asset class counts as armed, so the default weapons and mines are loaded.
    const bool unarmed = asset != nullptr && new_game_same_text(asset->second_key, "unarmed transport");
    new_game_power(*this, asset);
    std::fill(std::begin(upgradeLevel), std::end(upgradeLevel), uint8_t{0});
    new_game_armament(*this, asset, unarmed);
    auxPower = 0;
    reactorOutput = new_game_reactor_output;
    new_game_craft(*this, asset);
    for (TEAM_CLASS& team : teams)
        team.init();
    // The room list was emptied above, and the crew step looks rooms up by id, so the rooms must
    // exist before new_game_crew() runs.
    buildRooms();
    placeSystems();
    new_game_crew(*this);
    for (char* text : reservedTexts)
        std::memset(text, 0, gamer_reserved_text_size);
    for (const int report : new_game_given_reports)
        markReportGiven(report, 0, 0);
    std::fill(std::begin(deckDecontamination), std::end(deckDecontamination), 0);
    startScenario = static_cast<int16_t>(scenario);
    minutesToMidnight = new_game_minutes_to_midnight;
    experience = 0;
    gameMode = 0;
    pendingMinutes = 0;
    shipState = new_game_ship_state;
    std::fill(std::begin(deviceState), std::end(deviceState), 0);
    // The tick's phase belongs to the game that ran it.
    gamer_tick_phase = 0;
    new_game_log(*this, asset);
}
