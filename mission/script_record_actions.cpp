// The run's messages and its changes to the player record: say and broadcast, medals,
// violations, experience, court martial, rank, names, the start region and system damage.
#include <algorithm>
#include <cstdio>
#include <iterator>
#include <string>

#include "core/region_table.h"
#include "core/text_table.h"
#include "mission/script_run_state.h"
#include "mission/script_start_services.h"
#include "mission/script_strings.h"
#include "objects/dynamic.h"
#include "objects/object_names.h"
#include "ship/comm_messages.h"
#include "ship/gamer.h"
#include "ship/medal_names.h"
#include "ship/reports.h"
#include "ship/ship_systems.h"
#include "ship/speaker_names.h"

namespace {

// Sends the script's messages and edits the player's record. script_record_action handles say and
// broadcast first, both through record_say, since they need no record. Other opcodes must be in
// record_ops and are then applied by record_change if a player record exists. Medals, court
// martial, the start region and system damage have helpers that check their operands before
// writing; the remaining changes are made directly in the switch.
constexpr uint8_t record_op_say = 58;
constexpr uint8_t record_op_broadcast = 59;
constexpr uint8_t record_op_violation_add = 67;
constexpr uint8_t record_op_ep_add = 68;
constexpr uint8_t record_op_ep_dec = 69;
constexpr uint8_t record_op_courtmartial = 70;
constexpr uint8_t record_op_add_medal = 111;
constexpr uint8_t record_op_damage_system = 123;
constexpr uint8_t record_op_violation_dec = 129;
constexpr uint8_t record_op_set_rank = 132;
constexpr uint8_t record_op_set_region = 136;
constexpr uint8_t record_op_set_playername = 141;
constexpr uint8_t record_op_set_assetname = 142;

// The speaker that shows the name a script set.
constexpr int record_speaker_override = -34;
constexpr int record_message_delay_ms = 1000;
constexpr int record_message_colour = 15;
constexpr int16_t record_status_retired = 5;
constexpr int record_commander = 0;

// The name shown for speakers from outside the ship is copied: an object's name may not outlive
// the message.
char record_speaker_name[80];

// Say and broadcast behave alike. The shown name lives in one static buffer that
// script_speaker_name points to, so each message overwrites the name of the one before.
void record_say(const script_run_state& run, const uint8_t* instr)
{
    std::snprintf(record_speaker_name, sizeof record_speaker_name, "%s", object_display_name(run.self));
    script_speaker_name = record_speaker_name;
    int speaker = static_cast<int8_t>(instr[1]);
    // Speaker 0 means the object itself: its pilot's portrait is tried first, and if that also
    // gives 0 the override speaker shows the copied name. A nonzero speaker byte is used as it is,
    // read as signed.
    if (speaker == 0 && run.self->pilot_name != nullptr)
        speaker = portrait_slot_of(run.self->pilot_name);
    if (speaker == 0)
        speaker = record_speaker_override;
    const char* const text = script_string(script_int16(instr, 2));
    const char* const named_voice = script_string(script_int16(instr, 4));
    const char* const voice = named_voice[0] != '\0' ? named_voice : "MENU_SELECT.WAV";
    script_log("broadcast %d,%s,%s\n", speaker, text, voice);
    comm_message(speaker, text, voice, record_message_delay_ms, record_message_colour, 0, "");
}

// A court-martialled or retired player receives no medals. Medals 0 and 2 are further reserved for
// career 0; the others are open to every career.
bool record_medal_allowed(const GAMER_CLASS& record, int medal)
{
    if (record.status == player_status_court_martial || record.status == record_status_retired)
        return false;
    return (medal != 0 && medal != 2) || record.career == record_commander;
}

void record_add_medal(GAMER_CLASS& record, const uint8_t* instr)
{
    const int medal = instr[1];
    // This bound protects both the record's counters and the MEDAL_NAMES lookup below, which use
    // the same index.
    if (medal >= gamer_medal_count) {
        script_log("SCRIPT ERROR: medal %d is not a medal\n", medal);
        return;
    }
    if (!record_medal_allowed(record, medal))
        return;
    record.medals[medal] = static_cast<int16_t>(record.medals[medal] + instr[2]);
    const std::string text = substitute_report_text(text_lookup("SCRIPT_AWARD"), MEDAL_NAMES[static_cast<size_t>(medal)]);
    comm_message(0, text.c_str(), nullptr, record_message_delay_ms, record_message_colour, 0);
}

// Moves the status only between 0 and court martial. Any other status, such as retired, is left
// alone in both directions, so lifting a court martial cannot bring a retired player back.
void record_court_martial(GAMER_CLASS& record, bool on)
{
    if (on && record.status == 0)
        record.status = player_status_court_martial;
    else if (!on && record.status == player_status_court_martial)
        record.status = 0;
}

void record_set_region(GAMER_CLASS& record, const uint8_t* instr)
{
    const int index = script_int16(instr, 1);
    if (index < 0 || index >= region_count || regions[index].name == nullptr) {
        script_log("SCRIPT ERROR: set_region %d is not a region\n", index);
        return;
    }
    std::snprintf(record.startRegion, sizeof record.startRegion, "%s", regions[index].name);
    // The old dock and launch base are emptied so that they do not linger beside the new region,
    // zone and scene.
    record.dockLocation[0] = '\0';
    record.launchBase[0] = '\0';
    std::snprintf(record.launchZone, sizeof record.launchZone, "%s", script_string(script_int16(instr, 3)));
    std::snprintf(record.launchScene, sizeof record.launchScene, "%s", script_string(script_int16(instr, 5)));
    // The heading is the instruction's last field, 16 bits wide.
    script_start_point = {script_int16(instr, 19), script_float(instr, 11), script_float(instr, 7), script_int32(instr, 15)};
}

// Craft 0 is the capital ship, 1-16 the fighters, 17-32 the shuttles and 33-48 the vehicles.
enum class record_craft_kind { none, ship, fighter, shuttle, vehicle };

// The default value, kind none, stands for a number that names no craft. The index counts within
// its kind, from 0.
struct record_craft {
    record_craft_kind kind = record_craft_kind::none;
    int index = 0;
};

record_craft record_craft_of(int number)
{
    if (number == 0)
        return {record_craft_kind::ship, 0};
    if (number < 1 || number > 3 * craft_records_per_kind)
        return {};
    // Taking one off first makes each kind start at index 0. With 16 records per kind, 1 gives
    // fighter 0, 17 gives 16 / 16 = 1 and so shuttle 0, and 48 gives 47 / 16 = 2 with remainder
    // 15, vehicle 15. The order of this array fixes the numbering.
    constexpr record_craft_kind kinds[] = {record_craft_kind::fighter, record_craft_kind::shuttle, record_craft_kind::vehicle};
    return {kinds[(number - 1) / craft_records_per_kind], (number - 1) % craft_records_per_kind};
}

// The system's record; null when the index is outside the craft's systems.
ship_system* record_craft_system(GAMER_CLASS& record, const record_craft& craft, int system)
{
    // Only the system index is checked here; the craft index is already in range because
    // record_craft_of made it. Kind none falls to the default and gives null.
    const auto pick = [system](ship_system* systems, int count) { return system >= 0 && system < count ? &systems[system] : nullptr; };
    switch (craft.kind) {
    case record_craft_kind::ship: return pick(record.systems, gamer_ship_systems);
    case record_craft_kind::fighter: return pick(record.fighters[craft.index].systems, fighter_system_count);
    case record_craft_kind::shuttle: return pick(record.shuttles[craft.index].systems, shuttle_system_count);
    case record_craft_kind::vehicle: return pick(record.vehicles[craft.index].systems, vehicle_system_count);
    default: return nullptr;
    }
}

// The damage is at most the system's present health.
void record_damage_system(GAMER_CLASS& record, const uint8_t* instr)
{
    const record_craft craft = record_craft_of(static_cast<int8_t>(instr[1]));
    const int system = static_cast<int8_t>(instr[2]);
    const ship_system* const target = record_craft_system(record, craft, system);
    if (target == nullptr)
        return;
    // Damage of 50 to a system with health 30 becomes 30. The byte is signed, so 200 reads as -56
    // and is dropped below along with zero, which keeps this instruction from repairing a system.
    const int amount = std::min(static_cast<int>(static_cast<int8_t>(instr[3])), static_cast<int>(ship_system_health(*target)));
    if (amount <= 0)
        return;
    switch (craft.kind) {
    case record_craft_kind::ship: record.damageSystem(system, amount); break;
    case record_craft_kind::fighter: record.damageFighterSystem(craft.index, system, amount); break;
    case record_craft_kind::shuttle: record.damageShuttleSystem(craft.index, system, amount); break;
    // The default can only be a vehicle: kind none has no target and has already returned.
    default: record.damageVehicleSystem(craft.index, system, amount); break;
    }
}

// This list decides which opcodes reach record_change and must agree with its switch. An opcode
// listed here without a case there would run as system damage, the switch's default.
constexpr uint8_t record_ops[] = {record_op_violation_add, record_op_violation_dec, record_op_ep_add, record_op_ep_dec,
                                  record_op_courtmartial, record_op_add_medal, record_op_set_rank, record_op_set_region,
                                  record_op_set_playername, record_op_set_assetname, record_op_damage_system};

bool record_op(uint8_t op)
{
    return std::find(std::begin(record_ops), std::end(record_ops), op) != std::end(record_ops);
}

void record_change(GAMER_CLASS& record, const uint8_t* instr)
{
    switch (instr[0]) {
    // The operand is 32 bits wide but the count takes 16: adding keeps the low half, so 65537 adds
    // 1. Removing goes through the same method with the number negated, 3 becoming -3.
    case record_op_violation_add: record.addViolations(static_cast<int16_t>(script_int32(instr, 1) & 0xFFFF)); break;
    case record_op_violation_dec: record.addViolations(static_cast<int16_t>(-script_int32(instr, 1))); break;
    case record_op_ep_add: record.experience += script_int32(instr, 1); break;
    case record_op_ep_dec: record.experience -= script_int32(instr, 1); break;
    case record_op_courtmartial: record_court_martial(record, instr[1] != 0); break;
    case record_op_add_medal: record_add_medal(record, instr); break;
    case record_op_set_rank: record.rank = instr[1]; break;
    case record_op_set_region: record_set_region(record, instr); break;
    case record_op_set_playername:
        std::snprintf(record.name, sizeof record.name, "%s", script_string(script_int16(instr, 1)));
        break;
    case record_op_set_assetname:
        std::snprintf(record.assetName, sizeof record.assetName, "%s", script_string(script_int16(instr, 1)));
        break;
    default: record_damage_system(record, instr); break;
    }
}

}  // namespace

bool script_record_action(const script_run_state& run, const uint8_t* instr)
{
    if (instr[0] == record_op_say || instr[0] == record_op_broadcast) {
        record_say(run, instr);
        return true;
    }
    if (!record_op(instr[0]))
        return false;
    // Without a player record the change is skipped, yet the opcode still counts as handled.
    if (gamer != nullptr)
        record_change(*gamer, instr);
    return true;
}
