// The run's cargo actions: goods added to, taken from, moved between and thrown out of objects'
// holds through the scratch manifest, and the player's own kit set.
#include "ai/cargo_manifest.h"
#include "mission/script_run_state.h"
#include "objects/dynamic.h"
#include "objects/object_names.h"
#include "ship/gamer.h"
#include "ship/person.h"

namespace {

// Carries out a script's cargo instructions: script_cargo_action picks a helper by opcode, and the
// helper finds the holders and changes their goods. A hold is changed through the shared
// cargo_manifest in a fixed order: clear it, gather the holder's goods into it, alter the counts,
// store it back. Without the clear, goods left by an earlier action would end up in the hold. The
// player's kit bypasses the manifest and is written straight to the crew member's inventory.
constexpr uint8_t cargo_op_add = 47;
constexpr uint8_t cargo_op_delete = 48;
constexpr uint8_t cargo_op_move = 49;
constexpr uint8_t cargo_op_move_all = 50;
constexpr uint8_t cargo_op_jettison = 51;
constexpr uint8_t cargo_op_set_item = 137;
constexpr int cargo_pair_size = 4;

// The id is widened as unsigned, so an operand of -2 looks up 65534. Callers take null as nothing
// to do.
dynamic* cargo_holder(const script_run_state& run, const uint8_t* instr, int offset)
{
    return script_run_find_live(run, static_cast<uint16_t>(script_int16(instr, offset)));
}

// Adds (sign 1) or takes away (sign -1, never below 0) the n {count, item} pairs at `pairs` in
// the manifest; an item outside the table is passed over with a line.
void cargo_apply_pairs(const uint8_t* instr, int count_offset, int sign)
{
    const int n = script_int16(instr, count_offset);
    const uint8_t* const pairs = instr + count_offset + 2;
    for (int i = 0; i < n; ++i) {
        const int count = script_int16(pairs, cargo_pair_size * i);
        const int item = script_int16(pairs, cargo_pair_size * i + 2);
        if (item < 0 || item >= item_def_count) {
            script_log("SCRIPT ERROR: cargo item %d is not an item\n", item);
            continue;
        }
        int16_t& held = cargo_manifest[static_cast<size_t>(item)];
        // Worked out in int so that a shortfall shows before narrowing: taking 5 from 3 gives -2,
        // which is stored as 0.
        const int changed = held + sign * count;
        held = static_cast<int16_t>(sign < 0 && changed < 0 ? 0 : changed);
    }
}

void cargo_change(dynamic* holder, const uint8_t* instr, int count_offset, int sign)
{
    cargo_manifest_clear();
    holder->cargo_gather();
    cargo_apply_pairs(instr, count_offset, sign);
    holder->cargo_store();
}

void cargo_add_or_delete(const script_run_state& run, const uint8_t* instr, int sign)
{
    if (dynamic* const holder = cargo_holder(run, instr, 1))
        cargo_change(holder, instr, 3, sign);
}

// The receiver gets the full counts even when the giver held less.
void cargo_move(const script_run_state& run, const uint8_t* instr)
{
    dynamic* const from = cargo_holder(run, instr, 1);
    dynamic* const to = cargo_holder(run, instr, 3);
    if (from == nullptr || to == nullptr)
        return;
    // Each call clears and gathers afresh, so the two holds do not mix. Moving 10 from a giver
    // that holds 4 adds 10 to the receiver and leaves the giver with 0.
    cargo_change(to, instr, 5, 1);
    cargo_change(from, instr, 5, -1);
}

void cargo_move_all(const script_run_state& run, const uint8_t* instr)
{
    dynamic* const from = cargo_holder(run, instr, 1);
    dynamic* const to = cargo_holder(run, instr, 3);
    if (from == nullptr || to == nullptr)
        return;
    cargo_manifest_clear();
    // The receiver's own goods are gathered as well, because the store writes the manifest back as
    // its hold.
    to->cargo_gather();
    from->cargo_gather();
    to->cargo_store();
    // The manifest still has the goods of both; without this clear the giver would be stored the
    // whole sum too.
    cargo_manifest_clear();
    from->cargo_store();
}

void cargo_jettison(const script_run_state& run, const uint8_t* instr)
{
    if (dynamic* const holder = cargo_holder(run, instr, 1)) {
        // With no gather after the clear, the store leaves the hold empty.
        cargo_manifest_clear();
        holder->cargo_store();
    }
}

void cargo_set_player_items(const uint8_t* instr)
{
    PERSON_CLASS* const player = crew_member(0);
    if (player == nullptr)
        return;
    const int n = script_int16(instr, 1);
    for (int i = 0; i < n; ++i) {
        // The count replaces what the player had. Pair 0 has its count at 3 and item at 5, pair 1
        // at 7 and 9; a later pair for the same item wins.
        const int count = script_int16(instr, 3 + cargo_pair_size * i);
        const int item = script_int16(instr, 5 + cargo_pair_size * i);
        if (item < 0 || item >= item_def_count)
            script_log("SCRIPT ERROR: set_item %d is not an item\n", item);
        else
            player->inventory[item] = static_cast<int16_t>(count);
    }
}

}  // namespace

// True means the opcode was a cargo one, even if a holder was not found and nothing changed.
// Operands are read unchecked, so the instruction must lie whole inside the script.
bool script_cargo_action(const script_run_state& run, const uint8_t* instr)
{
    switch (instr[0]) {
    case cargo_op_add: cargo_add_or_delete(run, instr, 1); return true;
    case cargo_op_delete: cargo_add_or_delete(run, instr, -1); return true;
    case cargo_op_move: cargo_move(run, instr); return true;
    case cargo_op_move_all: cargo_move_all(run, instr); return true;
    case cargo_op_jettison: cargo_jettison(run, instr); return true;
    case cargo_op_set_item: cargo_set_player_items(instr); return true;
    default: return false;
    }
}
