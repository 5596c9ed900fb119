// The player record, reached through `gamer`: the capital ship, its crew table, craft and team
// records, the career and the clock. Its stored image is ship/gamer_codec's.
#pragma once

#include <array>
#include <cstdint>
#include <iosfwd>
#include <memory>

#include "core/item_defs.h"
#include "ship/craft_records.h"
#include "ship/linked_list.h"
#include "ship/person.h"
#include "ship/team_record.h"

class AssetClass;
class LOCATION;
struct PowerEntry;
struct CHKLST_ENTRY;
struct COMLST_ENTRY;
struct Market;

// Crew slot ids 0-236; 0 is the player's own person.
inline constexpr int crew_slot_count = 237;
// Crew table positions: the slot ids and, at 37-46, the ten hidden repair engineers.
inline constexpr int crew_position_count = 247;
inline constexpr int gamer_ship_systems = 65;
inline constexpr int gamer_team_count = 16;
inline constexpr int gamer_power_slots = 20;
inline constexpr int gamer_weapon_mounts = 20;
inline constexpr int gamer_launchers = 10;
inline constexpr int gamer_special_devices = 10;
inline constexpr int gamer_medal_count = 8;
inline constexpr int gamer_deck_count = 4;
inline constexpr int gamer_reserved_texts = 25;
inline constexpr int gamer_reserved_text_size = 50;
inline constexpr int transporter_stage_capacity = 1500;

// Ship condition values.
inline constexpr int16_t condition_green = 1;
inline constexpr int16_t condition_yellow = 2;
inline constexpr int16_t condition_red = 3;
inline constexpr int16_t condition_evacuate = 4;

// The fields are those of the record's stored image, in image order (ship/gamer_codec holds
// the offsets); references it owns or borrows are held natively and stored as empty slots.
class GAMER_CLASS {
public:
    // A new record at its start values; loads the game data tables.
    GAMER_CLASS();
    ~GAMER_CLASS();
    GAMER_CLASS(const GAMER_CLASS&) = delete;
    GAMER_CLASS& operator=(const GAMER_CLASS&) = delete;

    // An empty record that a profile is read into before it replaces the running one; the game
    // data is not loaded again (ship/profile_reader.cpp).
    struct staging {};
    explicit GAMER_CLASS(staging);

    // Profiles 0-9 (ship/profile_writer.cpp, profile_reader.cpp, profile_lists.cpp). The profile
    // of the "PlayerProfile" setting, read at start-up: 0 when loaded; otherwise 1, and the
    // setting "ExitOption" sends the top loop to the profile choice.
    int loadCurrentProfile();
    // 0 when loaded; 1, with the record untouched, when the file is missing, altered, of another
    // layout, cut short or holds ids that lead nowhere.
    int loadProfile(int profile);
    // 0 when written or for profile 99, which is never written; 1 when the file could not be
    // replaced (the old one is kept).
    int saveProfile(int profile);
    // 1 when the profile of the "PlayerProfile" setting was written, else 0.
    int saveCurrentProfile();
    // The record, its lists and persons and the markets, after the tick has finished the minute;
    // the tick's result (5: the reactor core failed).
    int16_t saveState(std::ostream& out);
    // The 75,626 bytes of the record's stored image.
    void writeBlock(std::ostream& out) const;
    void saveLists(std::ostream& out);
    // 0 when read; 1 when the stream ended early or a part leads nowhere.
    int loadState(std::istream& in);
    int loadLists(std::istream& in);

    // Reads the line files (systems, items, navigation chart and texts, sound texts, launch
    // bases, loadouts) in this order and stops at the first that fails, returning its result
    // (1); then the weapon and gear definitions, whose failures are only logged, and builds the
    // markets. 0 when every line file loaded. Tables already loaded are kept where their loaders
    // keep them.
    int loadGameData();
    // Frees the game data tables; the gear profiles and the markets stay.
    void unloadGameData();

    // Sets up a new game on the asset class (ship/new_game.cpp): a new crew at their posts, the
    // clock on the first day, full stores and power, armed mounts and launchers, ready craft and
    // the ship interior. The scenario is kept as the start scenario.
    void newGame(int scenario);
    // Makes all 247 persons from the asset class's crew lists, vacant posts as the empty classes;
    // the positions must be empty.
    void createCrew();
    // The ship interior (ship/ship_interior.cpp): the 109 rooms appended in id order and joined
    // by their passages and the asset's craft entries.
    void buildRooms();
    // Joins two rooms both ways unless the asset class excludes either; true when joined.
    bool connectRooms(int a, int b);
    // Lists the ship systems and the systems of the asset's craft in the rooms that house them.
    void placeSystems();

    // The game clock in minutes.
    uint32_t getClock() const { return static_cast<uint32_t>(clock); }

    // Stock and price of an item at the current market; 0 without a market or for an item
    // that does not trade (outside 0-460).
    int32_t marketStock(int item) const;
    int32_t marketPrice(int item) const;
    // Adds delta to the item's stock at the current market, the sum kept within
    // 0..market_stock_limit; returns the new stock (0 without a market or for an item that does
    // not trade).
    int32_t marketAddStock(int item, int32_t delta);

    // The person of crew slot id 0-236, null for any other id or an empty position.
    PERSON_CLASS* crewMember(int id) const;
    // Stores (ship/stores.cpp). Items go to four bays by their bay kind; crew items (445-461)
    // stand for persons, special items (kind 5) for fuels and devices.
    // The asset class the record commands (its asset model), or null.
    const AssetClass* getAssetClass() const;
    // Recomputes every bay's free space and the transporter's free capacity from what is held.
    void recomputeBays();
    int16_t bayForKind(int kind) const;
    // Free space of the bay of that kind; 0 for a kind outside 0-3.
    int16_t bayFree(int kind) const;
    // How much of a change does not fit: a removal's shortfall (negative), or the units, places
    // or fuel beyond the room left.
    int32_t itemOverflow(int item, int32_t n) const;
    // Count held; the crew items count persons. 0 for an item outside the table.
    int32_t itemCount(int item) const;
    // Applies a change (n negative removes; crew items hire into vacant places) and returns the
    // part that did not fit; a count never goes below 0 or past 16 bits.
    int32_t addItems(int item, int32_t n);
    // The price of everything the player owns: stores, craft cargo, teams and the transporter's
    // stage; saturates at the 32-bit maximum.
    int32_t totalAssetValue() const;
    // The hidden hold: 500 weight units searched by the trade screen.
    int32_t hiddenHoldWeight() const;
    int32_t hiddenHoldAdd(int item, int32_t n);
    void hiddenHoldToStores();
    void jettisonHiddenHold();
    // State 0, 1 or 2 of a special device (items 435-444); anything else stored reads as 0.
    int32_t deviceStatus(int item);
    void setDeviceState(int item, int32_t value);
    // A name given again clears the point.
    void toggleNavPoint(const char* text);
    void clearNavPoint();
    void toggleHsdNavPoint(const char* text);
    void setCurrentLocation(const char* text);
    // Trades at the market of the base (an index into nav_bases) with its prices refreshed; no
    // market for a base without one (ship/market_choice.cpp).
    void setMarket(int base);

    // Transporter (ship/transporter.cpp): persons wait in the transporter room, goods on a
    // stage of 1500 load units.
    int16_t transporterFreeSpace() const { return transporterFree; }
    int16_t transporterCount(int item) const;
    int32_t transporterOverflow(int item, int32_t n) const;
    // Stages what fits of the change; returns the rest.
    int32_t stageTransporterItems(int item, int32_t n);
    // Slot id of the k-th person (from 0) waiting for the transporter now or before; 255 when
    // there are fewer.
    int transporterOccupant(int k) const;
    // Sends the waiting persons and the stage to the place (a navdata key), or brings back the
    // persons waiting there; the message to show, in one buffer valid until the next call.
    const char* transportDown(int place);
    const char* transportUp(int place);
    // Power (ship/power.cpp). Consumers are numbered as POWER_CONSUMER_NAMES (3 propulsion,
    // 8 shields, 14 launch control); positions are those of the asset class's POWER list.
    int16_t powerIndex(int consumer) const;
    int16_t powerFor(int consumer) const;
    int16_t powerAt(int position) const;
    const PowerEntry& powerEntryAt(int position) const;
    const PowerEntry& powerEntryOf(int consumer) const;
    int16_t reactorPower() const;
    int16_t solarPower() const;
    int16_t totalPower() const;
    int16_t allocatedPower() const;
    int16_t powerBalance() const;
    int16_t sumMinimumPower() const;
    int16_t sumMaximumPower() const;
    // Changes one allocation: raised at least to the consumer's minimum and at most to its
    // maximum, lowered below the minimum it switches off; then the power is balanced and a
    // crossing of the minimum reported.
    void setPower(int position, int delta);
    // Makes the balance non-negative, cutting consumers from the end of the list, and gives the
    // chief engineer's power report; in an evacuation launch control is powered first.
    void balancePower();
    // Fighters (ship/fighter_crews.cpp, fighter_bays.cpp, fighter_readiness.cpp,
    // flight_engineers.cpp, fighter_losses.cpp). Pilot indexes 0-7 are crew positions 9-16,
    // 253 the player, 255 nobody; a person's two previous assignments count as his own.
    int16_t fcPilot(int n) const;
    int16_t fcPilotIndex(int n) const { return fcPilot(n); }
    int16_t fcCopilot(int n) const;
    int16_t fcCopilotIndex(int n) const { return fcCopilot(n); }
    PERSON_CLASS* pilotPerson(int pilot) const;
    // The pilot index when that person stands in the fighter's cockpit, else 255.
    int16_t fcPilotAboard(int n) const;
    int16_t fcCopilotAboard(int n) const;
    bool hostileInFighterRoom(int n);
    // Flight engineer 0-19 who is the k-th readying the fighter; 255 none.
    int16_t fcReadyingEngineer(int n, int k) const;
    // The game minute the fighter will be ready; 0 when it is neither readying nor repaired.
    int32_t fcReadyTime(int n);
    // Null when the fighter took off or was taken into a bay, else the refusal (one buffer).
    const char* launchFighter(int n);
    const char* recoverFighter(int n);
    // Into the best free bay without the checks of a recovery; false when it is already in a bay
    // or no bay takes it.
    bool parkFighter(int n);
    void startReadying(int n);
    void fighterStep(int n, int work);
    void flightEngineerStep();
    void fighterLoadoutRefill(int n);
    void fighterLost(int n);
    void fighterEvacuated(int n);
    void evacPodsRecovered(int n);
    void evacPodsLost(int n);
    // Slot id of the k-th person aboard the shuttle or vehicle; 255 when there are fewer.
    int shuttleOccupant(int a, int k);
    int vehicleOccupant(int a, int k);
    // Load left in weight units; negative when overloaded.
    int32_t shuttleFreeLoad(int a) const;
    int32_t vehicleFreeLoad(int a) const;
    // Shuttles, ground vehicles and teams (ship/shuttles.cpp, vehicles.cpp, teams.cpp,
    // craft_texts.cpp). Null when it worked, else the refusal (one buffer).
    const char* launchShuttle(int a);
    const char* recoverShuttle(int a);
    void parkShuttle(int a);
    void parkVehicle(int v);
    void recoverVehicle(int v);
    void shuttleLost(int a);
    void vehicleLost(int v);
    void deployVehicle(int a, int place);
    // 0 when loaded, 1 when refused.
    int loadVehicle(int v, int shuttle);
    void deployTeam(int a, int place);
    int loadTeam(int t, int shuttle);
    void damageTeam(int t, int amount);
    // 1 when the person moved between the shuttle's cabin and its vehicle.
    int boardVehicle(int slot, int shuttle);
    int boardShuttle(int slot, int shuttle);
    void shuttleStep(int a);
    void vehicleStep(int v);
    void vehicleLoadoutFill(int v);
    int32_t shuttleRepairTime(int a);
    int32_t vehicleRepairTime(int v);
    // Texts in one buffer each, valid until the next call.
    const char* vehicleStatusText(int v);
    const char* teamStatusText(int t);
    const char* shuttleOrderName(int a) const;
    const char* vehicleOrderName(int v) const;
    // Launchers (ship/launcher_reloads.cpp, ship/probe_launchers.cpp): the combat officer refills
    // a weapon mount or mine launcher, the research engineer a probe launcher (state 6 loaded),
    // with one from the stores; unable, or with none held, the launcher is left empty (9999,
    // probe state 9). An empty mount or mine launcher stays empty.
    void reloadWeapon(int mount);
    void reloadMines(int launcher);
    void reloadProbe(int launcher);
    // Probe launchers 0-9: the item loaded (9999 none, also for another launcher number), and the
    // launcher has fired.
    int probeItem(int launcher) const;
    // Mine launchers 0-9: the item loaded (9999 none, also for another launcher number).
    int decoyItem(int launcher) const
    {
        return launcher >= 0 && launcher < gamer_launchers ? mineLoad[launcher] : no_item;
    }
    void probeLaunched(int launcher);

    // Crew table (ship/crew_table.cpp, ship/status_texts.cpp, ship/marine_security.cpp). Slot id
    // 255 stands for nobody; the signed-byte slot ids take -1 for nobody.
    int16_t personFlags(int slot) const;
    int16_t personAssignment(int slot) const;
    void assignPerson(int slot, int16_t code);
    void setOffDuty(int slot);
    // Slot ids 0-236 (wider than the byte they are kept in elsewhere, whose ids above 127 would
    // wrap); any other id, such as -1 for none, does nothing. The player's own death (id 0) ends
    // the career.
    void killPerson(int slot);
    void healPerson(int slot);
    void curePersonInfection(int slot);
    uint32_t personColour(int slot) const;
    // Active persons of each group.
    int countOfficers() const;
    int countPilots() const;
    int countEngineers() const;
    int countFlightEngineers() const;
    int countMedics() const;
    int countMarines() const;
    int countGuests() const;
    int countPrisoners() const;
    // Neither empty nor dead, and in a room reached from the bridge.
    bool isAboard(int slot);
    int countEscapedCaptives();
    int countIntrudersAboard();
    // A place below 1001 is a room id; any other is a navdata key off the ship. The new slot id,
    // or 255 when the group's 40 places hold living persons.
    int addGuest(const char* guestName, int place);
    int addPrisoner(int place);
    int addIntruder(int place);
    void clearGuest(int slot);
    void vacateCaptive(int slot);
    void putPersonInRoom(int slot, int roomId);
    // False, and the person stays, when the room is full.
    bool movePerson(PERSON_CLASS* person, int roomId);
    // Texts in one buffer each, valid until the next call.
    const char* personStatusText(int slot);
    const char* crewName(int slot);
    void marineSecurityStep();

    // Crew reports (ship/reports.cpp, ship/officer_reports.cpp) and the captain's log
    // (ship/captains_log.cpp).
    void queueReport(int speaker, int id);
    void queueReportFormatted(int speaker, int id, int formatId);
    bool reportGiven(int a, int b, int c);
    void markReportGiven(int a, int b, int c);
    void clearReportGiven(int a, int b, int c);
    void officerReports();
    // Duty rotations (ship/duty_rotation.cpp), run by the officers' checks: tired medics and
    // system engineers are relieved and rested ones called to duty; the chief engineer then puts
    // the engineers standing by on the most pressing repair.
    void medicRotation();
    void engineerRotation();
    void captainsLogDate();
    void captainsLogEntry(const char* title, const char* text);

    // Systems and damage (ship/system_records.cpp, ship/ship_damage.cpp, ship/craft_damage.cpp).
    // The record of a global system id (0-64 ship, then 16 per fighter, 12 per shuttle, 14 per
    // vehicle up to 736); null outside.
    ship_system* systemRecord(int id);
    // A hit on a ship system 0-64: reports, the record's damage, the hit's effects on rooms,
    // stores and craft, and the new condition. Amounts are limited to 100.
    void damageSystem(int id, int amount);
    void damageFighterSystem(int fighter, int system, int amount);
    void damageShuttleSystem(int shuttle, int system, int amount);
    void damageVehicleSystem(int vehicle, int system, int amount);
    // Decks 0-3 (ship/decks.cpp): rooms 1-12, 13-21, 22-49 and 50-58.
    void irradiateDeck(int deck);
    void decontaminateDeck(int deck);
    bool deckIrradiated(int deck);
    bool anyDeckIrradiated();
    // Condition from the vital systems, the decks and who is loose aboard (ship/ship_condition.cpp).
    int16_t updateCondition();
    // Everyone aboard and every craft aboard is lost; returns the ship state 3.
    int16_t shipDestroyed();

    // Repairs (ship/repairs.cpp): plans a repair with materials from the stores or the market.
    void startRepair(int id, bool fromMarket);
    // Game minute at which the repair ends; 0 while nobody works on it.
    uint32_t repairEndTime(int id);
    // Engineers on jobs (ship/repair_jobs.cpp). A job is a global system id or a deck code
    // 738-741; system engineers are positions 17-36, the hidden repair crew 37-46.
    int countEngineersOnJob(int job) const;
    void setEngineersOnJob(int job, int n);
    void addEngineersToJob(int job, int delta);
    int countRepairCrew(int job) const;
    void setRepairCrewOnJob(int job, int n);
    void addRepairCrewToJob(int job, int delta);
    // Active and on station or off duty.
    int countIdleEngineers() const;
    int countIdleRepairCrew() const;

    // Career (ship/career.cpp). Violations count only for a Terran of Earthcom or the military;
    // each costs 100 experience.
    void addViolations(int16_t n);
    // 10 when ten violations or more put the player before a court martial, else 0.
    int checkCourtMartial();
    // Once a game minute: pay every 720 minutes, and the rank and salary the experience earns.
    void payDay();
    void updateRank();
    // The minute tick (ship/record_tick.cpp, minute_checks.cpp, medical_step.cpp, escapees.cpp):
    // each call runs one of five phases (gamer_tick_phase), five calls make one game minute. 5
    // when the reactor core failed while the reactor still yields power.
    int16_t tick();
    // Ticks until the phase is back at 0, so that no minute is left half done; 5 when one of
    // those ticks returned 5.
    int16_t finishMinute();
    // Instant action without the capital ship: the ship's phases of the tick do nothing.
    bool isShiplessInstantAction() const;
    void checkDeckDecontamination();
    // The minute's ship checks; 5 for the reactor core failure, else 0.
    int minuteChecks();
    void medicalStep();
    int countTreatablePatients();
    void escapeeStep();
    // The player's age in years.
    int age() const;
    // The player's person gets the starting gear of the FPGear entry of that name (the variant's
    // profile, or the first); an unknown name changes nothing.
    void applyGearProfile(const char* gearName, int variant);
    const char* rankName() const;
    const char* statusText() const;
    const char* raceName() const;
    const char* casteName() const;
    const char* careerName() const;
    const char* gameModeName() const;

    char name[28] = {};
    int16_t startScenario = 0;
    int16_t violations = 0;
    int32_t clock = 0;  // game minutes since 01/01/3000 00:00
    int16_t minutesToMidnight = 0;
    int16_t cargo[item_def_count] = {};
    uint8_t reserved962[4] = {};
    int16_t powerAllocation[gamer_power_slots] = {};
    int16_t bayFreeSpace[4] = {};
    int16_t weaponLoad[gamer_weapon_mounts] = {};
    int16_t probeLoad[gamer_launchers] = {};
    int16_t mineLoad[gamer_launchers] = {};
    int16_t transporterItems[item_def_count] = {};
    int16_t transporterFree = 0;
    int32_t deviceState[gamer_special_devices] = {};
    uint8_t lockdownArmed = 0;
    int16_t race = 0;
    int16_t caste = 0;
    int16_t career = 0;  // 0 the commander .. 9 the space force marine
    int16_t sex = 0;
    int16_t commandsCapitalShip = 0;
    int16_t rank = 0;
    int16_t gameMode = 0;  // 2: instant action
    int16_t status = 0;
    int32_t reserved2077 = 0;
    int16_t reserved2081 = 0;
    int64_t finances = 0;
    int32_t salary = 0;
    int32_t elapsedMinutes = 0;
    int32_t experience = 0;
    int16_t payCounter = 0;
    char startRegion[16] = {};
    char selfModel[32] = {};
    char selfTexture[32] = {};
    char assetModel[32] = {};
    char assetClass[18] = {};
    char launchBase[16] = {};
    char launchZone[24] = {};
    char launchScene[24] = {};
    int32_t craftType = 0;  // 0 capital ship, 1 fighter, 2 shuttle, 3 other asset, 4 none
    int16_t craftIndex = 0;
    char scenarioFile[12] = {};
    char reservedTexts[gamer_reserved_texts][gamer_reserved_text_size] = {};
    char dockLocation[12] = {};
    int16_t shipState = 0;
    char assetName[28] = {};
    int16_t medals[gamer_medal_count] = {};
    uint8_t intruderAlert[gamer_deck_count] = {};
    int16_t hiddenHold[item_def_count] = {};
    int16_t* jettisonBuffer = nullptr;
    uint8_t jettisoned = 0;
    std::array<std::unique_ptr<PERSON_CLASS>, crew_position_count> crew;
    FC_CLASS fighters[craft_records_per_kind];
    ship_system systems[gamer_ship_systems] = {};
    SC_CLASS shuttles[craft_records_per_kind];
    OC_CLASS vehicles[craft_records_per_kind];
    TEAM_CLASS teams[gamer_team_count] = {};
    uint8_t upgradeLevel[4] = {};
    int16_t reactorOutput = 0;
    int16_t auxPower = 0;
    Market* market = nullptr;  // the market of the base the record is at
    int32_t marketLevel = 0;
    int16_t unlimitedFlag = 0;
    int32_t reserved75488 = 0;
    int32_t towArrivalMinute = 0;
    int16_t towRequests = 0;
    int16_t towState = 0;  // 0 none, 1 and 2 request states
    int16_t marineReadyCount = 0;
    char currentLocation[12] = {};
    char navPoint[12] = {};
    char hsdNavPoint[12] = {};
    int16_t condition = 0;  // 1 GREEN, 2 YELLOW, 3 RED, 4 EVACUATE
    int16_t reserved75540 = 0;
    int16_t probeState[gamer_launchers] = {};
    int16_t hazardCargoMinutes = 0;
    int16_t coreBreachMinutes = 0;
    LINKED_LIST<COMLST_ENTRY> commList;   // COMLST, the crew reports waiting to be given
    LINKED_LIST<CHKLST_ENTRY> checkList;  // CHKLST, the reports already given
    LINKED_LIST<LOCATION> rooms;          // the ship's rooms, found by id
    uint8_t bayOrder[craft_records_per_kind] = {};
    int32_t deckDecontamination[gamer_deck_count] = {};
    int16_t pendingMinutes = 0;
    int16_t profileReturnScreen = 0;
    uint8_t reserved75614[4] = {};
    int32_t instantAction = 0;
    const AssetClass* assetClassCache = nullptr;
    // The medical officer's last half-hour check of the crew's health; -1 until his first check.
    int32_t medicalCheckMinute = -1;
};

inline constexpr int game_mode_campaign = 1;
inline constexpr int game_mode_instant_action = 2;
// GAMER_CLASS::status
inline constexpr int16_t player_status_court_martial = 1;
inline constexpr int16_t player_status_killed = 2;

extern GAMER_CLASS* gamer;

// The profile slot loaded now, -1 when none; the front end sets it, the save file reads it.
extern int loaded_profile_slot;

// The crew member of the id in the player record; null without a record or such a member.
PERSON_CLASS* crew_member(int id);

// The asset class whose name equals the player record's asset model (without regard to case);
// null without a player record or such a class.
const AssetClass* player_asset_class();

// The name of career code c ("COMMANDER" .. "SPACE FORCE MARINE"); "UNKNOWN" outside 0-9.
const char* career_code_name(int career);
