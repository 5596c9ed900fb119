/*
 * Tells which script opcodes are actions and gives an instruction a readable text. Two 256-entry
 * tables, built at compile time and indexed by the opcode byte, answer the plain cases with one
 * lookup. Three opcodes are printed with their operands into a buffer that the caller supplies,
 * and an opcode without a name is printed there as its number. The tables are filled separately,
 * so a new named action needs an entry in both.
 */
#include <array>
#include <cstdio>

#include "mission/script_run.h"
#include "mission/script_strings.h"

namespace {

struct action_name_entry {
    uint8_t op;
    const char* name;
};

// Opcodes 63, 138 and 140 have no row because script_action_name formats them with their operands.
// The order of the rows does not matter.
constexpr action_name_entry action_name_entries[] = {
    {12, "escort"}, {14, "jump"}, {15, "navigate near"}, {16, "navigate on planet"}, {17, "dock"}, {18, "hyperjump"},
    {47, "add_store"}, {48, "del_store"}, {49, "move_store"}, {50, "move_all_store"}, {51, "jettison_store"},
    {52, "resupply"}, {54, "alliance"}, {55, "activate"}, {56, "autogen"}, {57, "deactivate"}, {58, "say"},
    {59, "broadcast"}, {60, "create"}, {61, "destroy"}, {62, "flee"}, {64, "patrolz"}, {65, "invincible"},
    {66, "ignore"}, {67, "violation_add"}, {68, "ep_add"}, {69, "ep_dec"}, {70, "courtmartial"}, {71, "takeover"},
    {73, "tow"}, {74, "patrol "}, {75, "lay"}, {76, "sar"}, {77, "minesweep"}, {78, "sad"}, {79, "sead"}, {80, "cap"},
    {81, "rtb"}, {82, "attack"}, {83, "defend"}, {84, "halt"}, {85, "emit sos"}, {86, "cloaking"}, {87, "cloak"},
    {88, "weapons"}, {89, "launches"}, {90, "flag1"}, {91, "flag2"}, {92, "flag3"}, {93, "flag4"}, {94, "flag5"},
    {95, "flag6"}, {96, "flag7"}, {97, "flag8"}, {98, "flag9"}, {102, "signal"}, {103, "sleep"}, {104, "wakeup"},
    {105, "rebuild"}, {106, "acm_off"}, {107, "acm_next"}, {108, "acm_skip_enable"}, {109, "set_career"},
    {110, "set_career_f"}, {111, "add_medal"}, {112, "reenable"}, {113, "reset under attack"},
    {114, "create_hostile"}, {115, "clear_intruder"}, {116, "clear_prisoner"}, {117, "clear_guest"},
    {118, "create_intruder"}, {119, "create_prisoner"}, {120, "create_guest"}, {121, "set_fc_loadout"},
    {122, "fleetrtb"}, {123, "damage system"}, {124, "damage object"}, {125, "repair object"}, {126, "relocate"},
    {127, "nop"}, {128, "recover"}, {129, "violation_dec"}, {130, "capture"}, {131, "slave"}, {132, "set_rank"},
    {133, "set_race"}, {134, "set_caste"}, {135, "set_craft"}, {136, "set_region"}, {137, "set_item"},
    {139, "Set TOD"}, {141, "set_playername"}, {142, "set_assetname"}, {143, "mod_racecaste"},
    {144, "destroy planet"}, {145, "fleetcmd"}, {146, "dockwith"}, {SCRIPT_OP_RETURN, "return"},
    {SCRIPT_OP_SKIP, "skip"},
};

// Opcodes without a row stay null, which is what the fallback in script_action_name tests for.
constexpr std::array<const char*, 256> action_names = [] {
    std::array<const char*, 256> names{};
    for (const action_name_entry& entry : action_name_entries)
        names[entry.op] = entry.name;
    return names;
}();

constexpr std::array<bool, 256> action_opcodes = [] {
    std::array<bool, 256> actions{};
    // Both ends are included. The counter is an int, so a span up to 255 would still end, where a
    // uint8_t would wrap to 0.
    const auto span = [&actions](int first, int last) {
        for (int op = first; op <= last; ++op)
            actions[static_cast<size_t>(op)] = true;
    };
    span(12, 12);
    span(14, 18);
    span(47, 52);
    span(54, 71);
    span(73, 98);
    span(102, 146);
    span(SCRIPT_IF_NOT, SCRIPT_IF);
    span(SCRIPT_OP_RETURN, SCRIPT_OP_SKIP);
    return actions;
}();

constexpr uint8_t action_op_launch = 63;
constexpr uint8_t action_op_set_weather = 138;
constexpr uint8_t action_op_set_sound = 140;
constexpr int action_weather_rows = 7;

}  // namespace

// Null gives false. The index is a byte, so it cannot leave the 256 entries.
bool script_op_is_action(const uint8_t* instr)
{
    return instr != nullptr && action_opcodes[instr[0]];
}

// The result is either a fixed name or the caller's buffer, so it must not be kept beyond the
// buffer's life or next use. instr must not be null and must hold the whole instruction, because
// operands are read without a length to check against.
const char* script_action_name(const uint8_t* instr, char (&buffer)[script_action_name_capacity])
{
    const uint8_t op = instr[0];
    switch (op) {
    case action_op_launch:
        // The operands fill bytes 1 to 15: three 16-bit values, a single byte at 7, then four more
        // 16-bit values.
        std::snprintf(buffer, sizeof buffer, "Launch %d,%d,%d,%d,%d,%d,%d,%d\n", script_int16(instr, 1),
                      script_int16(instr, 3), script_int16(instr, 5), instr[7], script_int16(instr, 8),
                      script_int16(instr, 10), script_int16(instr, 12), script_int16(instr, 14));
        return buffer;
    case action_op_set_weather:
        // The remainder keeps the number between 0 and 6; an operand of 9 prints as 2.
        std::snprintf(buffer, sizeof buffer, "Set Weather %d", instr[1] % action_weather_rows);
        return buffer;
    case action_op_set_sound:
        // The cast shows the last operand unsigned: bytes FF FF print as 65535, not -1.
        std::snprintf(buffer, sizeof buffer, "Set Sound %s %d,%d,%d,%d", script_string(script_int16(instr, 1)), instr[3],
                      script_int32(instr, 4), instr[8], static_cast<uint16_t>(script_int16(instr, 9)));
        return buffer;
    default:
        if (action_names[op] != nullptr)
            return action_names[op];
        std::snprintf(buffer, sizeof buffer, "(%d)", op);
        return buffer;
    }
}
