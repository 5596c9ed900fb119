// The run's changes to who the player is: race, caste, craft, career and the first fighter's
// loadout.
#include <cstdio>
#include <string>

#include "core/class_registry.h"
#include "core/object_types.h"
#include "mission/mission_file_campaign.h"
#include "mission/script_run_state.h"
#include "objects/craft_slots.h"
#include "objects/dynamic.h"
#include "ship/gamer.h"
#include "ship/new_profile_rules.h"
#include "ship/player_gear.h"
#include "ship/player_reset.h"
#include "world/alliance.h"
#include "world/caste_picks.h"
#include "world/player_side.h"

namespace {

// Changes the identity held in the player's record and in the globals beside it.
// script_player_action picks out its six opcodes, requires a record, and passes the operands on.
// Race and caste changes both finish in player_side_changed, while craft and career changes
// rebuild the record through player_rebuild and then lay the script's gear profile over it. That
// profile is kept in script_gear_profile, so one set with a career is used again by a later craft
// change.
constexpr uint8_t player_op_set_career = 109;
constexpr uint8_t player_op_set_career_f = 110;
constexpr uint8_t player_op_set_fc_loadout = 121;
constexpr uint8_t player_op_set_race = 133;
constexpr uint8_t player_op_set_caste = 134;
constexpr uint8_t player_op_set_craft = 135;

constexpr int player_career_count = 10;
constexpr int player_sex_male = 0;
constexpr int player_sex_female = 1;

// The asset's name takes the prefix of the new side, and the player's objects its colours.
void player_side_changed(GAMER_CLASS& record)
{
    // The record's race and caste must already be updated, as the prefix is built from them. The
    // result is held in a string of its own because assetName is both the source and the
    // destination.
    const std::string named = prefixed_asset_name(record.assetName, record.caste, record.race);
    std::snprintf(record.assetName, sizeof record.assetName, "%s", named.c_str());
    if (player_craft != nullptr)
        set_player_race_caste();
}

void player_set_race(GAMER_CLASS& record, uint8_t code)
{
    player_race = race_pick(code);
    record.race = player_race;
    player_side_changed(record);
}

// Caste indexes and caste codes are one numbering; a caste outside it leaves the record's.
void player_set_caste(GAMER_CLASS& record, uint8_t code)
{
    // The global takes the picked caste even when the record does not; the asset's prefix then
    // follows the caste the record kept.
    player_caste = caste_pick(code);
    if (player_caste < caste_code_count)
        record.caste = player_caste;
    player_side_changed(record);
}

void player_apply_gear_profile(GAMER_CLASS& record)
{
    // A negative profile means none was asked for. Both callers come here after player_rebuild, so
    // that the reset cannot undo the profile.
    if (script_gear_profile >= 0)
        record.applyGearProfile(career_code_name(record.career), script_gear_profile);
}

// The record is made afresh for the career; the career survives the reset.
void player_rebuild(int career)
{
    // The career arrives by value, so it outlasts the reset even when the caller read it from the
    // record. Callers take *gamer anew afterwards instead of using their earlier reference.
    gamer_reset_new_player();
    gamer->career = static_cast<int16_t>(career);
    player_gear_apply(career, true);
}

void player_set_craft(const uint8_t* instr)
{
    // The operand counts from one: 5 asks class_pick_concrete for class 4. The checks come before
    // the first write, so a bad number leaves the record as it was.
    const int index = class_pick_concrete(script_int16(instr, 1) - 1);
    const class_entry* const entry = class_find_by_index(index);
    if (entry == nullptr || index < 0 || index >= object_type_count) {
        script_log("SCRIPT ERROR: set_craft %d is not a craft\n", script_int16(instr, 1));
        return;
    }
    GAMER_CLASS& record = *gamer;
    std::snprintf(record.assetModel, sizeof record.assetModel, "%s", object_type_files[index].model_file);
    std::snprintf(record.assetClass, sizeof record.assetClass, "%s", entry->name);
    player_rebuild(record.career);
    player_apply_gear_profile(*gamer);
}

void player_set_career(int career, int profile, int sex)
{
    script_gear_profile = profile;
    GAMER_CLASS& record = *gamer;
    record.career = static_cast<int16_t>(career);
    std::snprintf(record.assetClass, sizeof record.assetClass, "NONE");
    std::snprintf(record.assetModel, sizeof record.assetModel, "NONE");
    // A career outside 0 to 9 stops here, with its number, the profile and the NONE names already
    // stored but without a rebuild.
    if (career < 0 || career >= player_career_count)
        return;
    // Career 0 alone stores the sex and picks a matching face texture; the body model below
    // depends on the sex for every career.
    if (career == 0) {
        record.sex = static_cast<int16_t>(sex);
        std::snprintf(record.selfTexture, sizeof record.selfTexture, "%s", self_texture_for(0, sex, record.race).c_str());
    }
    std::snprintf(record.selfModel, sizeof record.selfModel, "%s", self_model_for(career, sex).c_str());
    player_rebuild(career);
    player_apply_gear_profile(*gamer);
}

void player_set_fighter_loadout(GAMER_CLASS& record, int mission)
{
    // Fighter record 0 is paired with craft slot 1. The mission is set first so that the missile
    // load is built after the change.
    record.fighters[0].setMission(mission);
    craft_slots[1].build_missile_load();
}

}  // namespace

bool script_player_action(const uint8_t* instr)
{
    const uint8_t op = instr[0];
    if (op != player_op_set_career && op != player_op_set_career_f && op != player_op_set_fc_loadout &&
        op != player_op_set_race && op != player_op_set_caste && op != player_op_set_craft)
        return false;
    // Without a record the instruction is still reported as handled, so false keeps the single
    // meaning of an opcode that is not a player action.
    if (gamer == nullptr)
        return true;
    switch (op) {
    case player_op_set_race: player_set_race(*gamer, instr[1]); break;
    case player_op_set_caste: player_set_caste(*gamer, instr[1]); break;
    case player_op_set_craft: player_set_craft(instr); break;
    case player_op_set_career: player_set_career(instr[1], script_int16(instr, 2), player_sex_male); break;
    case player_op_set_career_f: player_set_career(instr[1], script_int16(instr, 2), player_sex_female); break;
    // The loadout falls to the default because the test above lets no other opcode through. An
    // opcode added to that test also needs a case here. The mission is a signed byte.
    default: player_set_fighter_loadout(*gamer, static_cast<int8_t>(instr[1])); break;
    }
    return true;
}
