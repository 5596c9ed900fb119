/*
 * Replaces the player record by a fresh one while carrying over who the player is. What must
 * survive is copied into a reset_kept, the old record is deleted, a new game is run on the new
 * one, and the kept values are put back around that call, some before it and some after. The names
 * and the craft the player commands are settled last, from the restored record. Besides the
 * record, the globals active_screen and new_game_flag are saved and restored.
 */
#include "ship/player_reset.h"

#include <strings.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "core/asset_manager.h"
#include "core/working_dir.h"
#include "ship/game_start.h"
#include "ship/gamer.h"
#include "ship/person.h"
#include "ship/profile_file.h"
#include "ship/screens.h"

namespace {

constexpr int reset_instant_action_scenario = 33;
// Default player names of an instant-action game by sex: male, female.
constexpr const char* reset_default_names[] = {"Jack Ardent", "Mara Ardent"};
constexpr int32_t reset_craft_capital_ship = 0;
constexpr int32_t reset_craft_fighter = 1;
constexpr int32_t reset_craft_shuttle = 2;
constexpr int32_t reset_craft_other = 3;
constexpr int32_t reset_craft_none = 4;
constexpr int reset_player_slot = 0;
constexpr int reset_first_pilot_slots[] = {9, 10};

// What the new record takes over from the one it replaces.
struct reset_kept {
    // These defaults are used when there was no record before. They are written back like kept
    // values, so active_screen and new_game_flag then become 0.
    uint8_t newGame = 0;
    char scenarioFile[sizeof GAMER_CLASS::scenarioFile] = {};
    char assetModel[sizeof GAMER_CLASS::assetModel] = {};
    char assetClass[sizeof GAMER_CLASS::assetClass] = {};
    char dockLocation[sizeof GAMER_CLASS::dockLocation] = {};
    char startRegion[sizeof GAMER_CLASS::startRegion] = {};
    char selfModel[sizeof GAMER_CLASS::selfModel] = {};
    char selfTexture[sizeof GAMER_CLASS::selfTexture] = {};
    int16_t career = 0;
    int16_t rank = 0;
    int16_t sex = 0;
    char assetName[sizeof GAMER_CLASS::assetName] = {};
    char name[sizeof GAMER_CLASS::name] = {};
    int16_t gameMode = 0;
    int16_t startScenario = 0;
    int32_t instantAction = 0;
    int activeScreen = 0;
};

// Copies the whole array, including what follows the terminator. N is deduced from both sides, so
// fields of different sizes do not compile.
template <std::size_t N>
void reset_copy(char (&to)[N], const char (&from)[N])
{
    std::memcpy(to, from, N);
}

// The fields the new record gets back after its new game; both ways between record and kept.
template <class To, class From>
void reset_restored_fields(To& to, const From& from)
{
    // Each field listed here must have the same name in the record and in reset_kept, as the one
    // body serves both directions.
    reset_copy(to.scenarioFile, from.scenarioFile);
    reset_copy(to.dockLocation, from.dockLocation);
    reset_copy(to.startRegion, from.startRegion);
    reset_copy(to.selfModel, from.selfModel);
    reset_copy(to.selfTexture, from.selfTexture);
    to.career = from.career;
    to.rank = from.rank;
    to.sex = from.sex;
}

reset_kept reset_keep(const GAMER_CLASS& record)
{
    reset_kept kept;
    reset_restored_fields(kept, record);
    kept.newGame = new_game_flag;
    // The asset model and class and the game modes are put back by gamer_reset_new_player itself,
    // and the two names by reset_name, because each has its own moment in the sequence.
    reset_copy(kept.assetModel, record.assetModel);
    reset_copy(kept.assetClass, record.assetClass);
    reset_copy(kept.assetName, record.assetName);
    reset_copy(kept.name, record.name);
    kept.gameMode = record.gameMode;
    kept.startScenario = record.startScenario;
    kept.instantAction = record.instantAction;
    kept.activeScreen = active_screen;
    return kept;
}

void reset_restore(GAMER_CLASS& record, const reset_kept& kept)
{
    reset_restored_fields(record, kept);
    active_screen = kept.activeScreen;
    new_game_flag = kept.newGame;
}

// An instant-action game starts afresh: its working save and log go.
void reset_delete_working_saves()
{
    // Passing an error code keeps a failed removal from throwing, and its value is not looked at,
    // so the reset goes on either way.
    std::error_code ignored;
    std::filesystem::remove(working_path("save/player.log"), ignored);
    std::filesystem::remove(working_path("save/player.sav"), ignored);
    // A world save held only in memory would otherwise still be handed to the world's next load.
    profile_drop_held_world_save();
}

void reset_name(GAMER_CLASS& record, const reset_kept& kept)
{
    if (kept.gameMode == game_mode_instant_action) {
        record.assetName[0] = '\0';
        // Sex 0 picks the first name and any other value the second, so the index stays within the
        // two entries.
        const char* const name = reset_default_names[kept.sex == 0 ? 0 : 1];
        std::snprintf(record.name, sizeof record.name, "%s", name);
        return;
    }
    reset_copy(record.name, kept.name);
    reset_copy(record.assetName, kept.assetName);
}

void reset_board(GAMER_CLASS& record, int room, int16_t assignment)
{
    record.putPersonInRoom(reset_player_slot, room);
    if (PERSON_CLASS* const player = record.crewMember(reset_player_slot))
        player->setAssignment(assignment);
}

bool reset_kind_is(const AssetClass& asset, const char* kind)
{
    return strcasecmp(asset.type_text, kind) == 0;
}

// The craft the player commands, by the kind of his asset class.
void reset_command(GAMER_CLASS& record)
{
    // Set before the asset is looked at, so that the return for a missing asset or the class
    // "none" leaves the player without a craft.
    record.craftIndex = 0;
    record.craftType = reset_craft_none;
    record.commandsCapitalShip = 0;
    const AssetClass* const asset = record.getAssetClass();
    if (asset == nullptr || strcasecmp(record.assetClass, "none") == 0)
        return;
    // Kinds are compared without regard to case. One that matches no branch ends as
    // reset_craft_other, with nobody moved and nothing launched.
    if (reset_kind_is(*asset, "CARRIER") || reset_kind_is(*asset, "CRUISER") || reset_kind_is(*asset, "TRANSPORT")) {
        record.commandsCapitalShip = 1;
        record.craftType = reset_craft_capital_ship;
    } else if (reset_kind_is(*asset, "FIGHTER") || reset_kind_is(*asset, "CLOSE AIR")) {
        record.craftType = reset_craft_fighter;
        // The player is put in the pilot's seat, and crew members 9 and 10 are sent to quarters
        // off duty, before fighter 0 is launched.
        reset_board(record, room_first_fighter, ASSIGN_FC_PILOT);
        for (const int pilot : reset_first_pilot_slots) {
            record.putPersonInRoom(pilot, room_personnel_quarters_1);
            if (PERSON_CLASS* const person = record.crewMember(pilot))
                person->setAssignment(ASSIGN_OFF_DUTY);
        }
        record.launchFighter(0);
    } else if (reset_kind_is(*asset, "SHUTTLE")) {
        record.craftType = reset_craft_shuttle;
        reset_board(record, room_first_shuttle, ASSIGN_SC);
        record.launchShuttle(0);
    } else {
        record.craftType = reset_craft_other;
    }
}

}  // namespace

void gamer_reset_new_player()
{
    // Copied by value before the delete, since nothing can be read from the old record after it.
    const reset_kept kept = gamer != nullptr ? reset_keep(*gamer) : reset_kept{};
    const bool instant_action = kept.gameMode == game_mode_instant_action;
    if (instant_action)
        reset_delete_working_saves();
    delete gamer;
    gamer = new GAMER_CLASS();
    GAMER_CLASS& record = *gamer;
    // The new game is set up on the asset class, so both fields must be in place before newGame
    // runs.
    reset_copy(record.assetModel, kept.assetModel);
    reset_copy(record.assetClass, kept.assetClass);
    if (instant_action) {
        record.newGame(reset_instant_action_scenario);
    } else {
        record.instantAction = kept.instantAction;
        record.newGame(kept.startScenario);
    }
    // Written after newGame, so that the kept values win over whatever it sets.
    record.gameMode = kept.gameMode;
    reset_restore(record, kept);
    // Reads the scenario file just restored, so it must follow reset_restore. A name beginning
    // with "ia", in either case, sets the flag whatever the game mode says.
    if (strncasecmp(record.scenarioFile, "ia", 2) == 0)
        record.instantAction = 1;
    reset_name(record, kept);
    reset_command(record);
}
