/*
 * Builds mission scripts byte by byte, hangs them on objects and reads the group flag words to
 * tell which blocks ran. watch() lays out an optional program, a section header and the blocks,
 * and gives them a counter group; runs() finds that group again through counter_of(). load() and
 * list() change the global region and object lists until the destructor runs. The probe owns the
 * script bytes, so a watched object must not run its script after the probe is gone.
 */
#include "support/script_probe.h"

#include <algorithm>
#include <cstring>

#include "core/region_table.h"
#include "mission/script_bytecode.h"
#include "mission/script_groups.h"
#include "mission/script_ids.h"
#include "objects/dynamic.h"
#include "world/region_load.h"

namespace test_support {

namespace {

constexpr uint8_t probe_op_flag1 = 90;
constexpr uint8_t probe_flag_test = 10;  // condition: flag 1 + n of a group
constexpr uint8_t probe_op_wait = 12;  // escort: a program passes over it and waits there
constexpr uint8_t probe_kind_random = 11;
constexpr int probe_max_blocks = 4;

void probe_put16(std::vector<uint8_t>& out, int value)
{
    out.push_back(static_cast<uint8_t>(value & 0xFF));
    out.push_back(static_cast<uint8_t>((value >> 8) & 0xFF));
}

std::vector<uint8_t> probe_id(int id)
{
    std::vector<uint8_t> out;
    probe_put16(out, id);
    return out;
}

std::vector<uint8_t> probe_ids(int first, int second)
{
    std::vector<uint8_t> out = probe_id(first);
    probe_put16(out, second);
    return out;
}

// Block n counts in flags 2n+1 and 2n+2: the first run sets the first, any later run the
// second.
void probe_append_block(std::vector<uint8_t>& out, const probe_block& block, int n, int16_t group)
{
    const size_t start = out.size();
    out.push_back(block.trigger);
    probe_put16(out, 0);
    out.insert(out.end(), block.operands.begin(), block.operands.end());
    const auto first = static_cast<uint8_t>(probe_op_flag1 + 2 * n);
    // IF_NOT flag(first) skip over "set second; skip 4"; then "set first".
    out.push_back(SCRIPT_IF_NOT);
    out.push_back(static_cast<uint8_t>(probe_flag_test + 2 * n));
    probe_put16(out, group);
    probe_put16(out, 0);
    // Seven bytes are the four that set the second flag plus the three of the skip. On the first
    // run the flag is clear and the jump lands on setting the first flag; later runs fall through,
    // set the second and skip the last four bytes.
    probe_put16(out, 7);
    out.push_back(static_cast<uint8_t>(first + 1));
    out.push_back(1);
    probe_put16(out, group);
    out.push_back(SCRIPT_OP_SKIP);
    probe_put16(out, 4);
    out.push_back(first);
    out.push_back(1);
    probe_put16(out, group);
    // The length covers everything after the trigger, its own two bytes included. With a two-byte
    // operand the block is 24 bytes long and the length 23, written over the zero word reserved
    // above.
    const auto length = static_cast<int16_t>(out.size() - start - 1);
    out[start + 1] = static_cast<uint8_t>(length & 0xFF);
    out[start + 2] = static_cast<uint8_t>((length >> 8) & 0xFF);
}

// A placed program: move-begin (kind 11), a waiting instruction at offset 6, the end.
void probe_append_program(std::vector<uint8_t>& out)
{
    out.push_back(SCRIPT_OP_MOVE_BEGIN);
    probe_put16(out, 0);
    probe_put16(out, 0);
    out.push_back(probe_kind_random);
    out.push_back(probe_op_wait);
    probe_put16(out, 0);
    out.push_back(0);
    out.push_back(SCRIPT_OP_MOVE_END);
}

void probe_attach(dynamic& object, std::vector<uint8_t>& bytes, const uint8_t* blocks)
{
    // The object borrows the bytes, so the vector must not grow after this. The size leaves out
    // the closing SCRIPT_END.
    object.script = bytes.data();
    object.script_size = static_cast<int16_t>(bytes.size() - 1);
    object.script_blocks = blocks;
}

}  // namespace

probe_block probe_first_update()
{
    return {SCRIPT_ON_FIRST_UPDATE, {}};
}

probe_block probe_activated(int16_t id)
{
    return {SCRIPT_ON_ACTIVATED, probe_id(id)};
}

probe_block probe_under_attack(int16_t id)
{
    return {SCRIPT_ON_UNDER_ATTACK, probe_id(id)};
}

probe_block probe_damage_level(int threshold, int16_t id)
{
    std::vector<uint8_t> operands = probe_id(id);
    operands.push_back(static_cast<uint8_t>(threshold));
    return {SCRIPT_ON_DAMAGE_LEVEL, operands};
}

probe_block probe_destroyed(int16_t killer_id, int16_t id)
{
    // The operands hold the destroyed object first and the killer second, the reverse of the
    // parameters.
    return {SCRIPT_ON_DESTROYED, probe_ids(id, killer_id)};
}

probe_block probe_removed(int16_t id)
{
    return {SCRIPT_ON_REMOVED, probe_id(id)};
}

probe_block probe_disabled(int16_t id)
{
    return {SCRIPT_ON_DISABLED, probe_id(id)};
}

probe_block probe_target_reached(int16_t arriving_id, int16_t id)
{
    return {SCRIPT_ON_TARGET_REACHED, probe_ids(id, arriving_id)};
}

probe_block probe_reach(int key, int16_t id)
{
    std::vector<uint8_t> operands{static_cast<uint8_t>(key)};
    probe_put16(operands, id);
    return {SCRIPT_ON_REACH, operands};
}

std::string without_script_lines(const std::string& log)
{
    static const char* const script_lines[] = {"Script action for ", "script (cond: ", "Script for "};
    std::string kept;
    size_t start = 0;
    while (start < log.size()) {
        // When the last line has no newline, find() gives npos and the minimum picks the last
        // character, so the line is still taken whole and the loop ends.
        const size_t end = std::min(log.find('\n', start), log.size() - 1) + 1;
        const std::string line = log.substr(start, end - start);
        bool script = false;
        for (const char* prefix : script_lines)
            script = script || line.rfind(prefix, 0) == 0;
        // The flag actions' own lines: "flagN <id> SET".
        script = script || (line.rfind("flag", 0) == 0 && line.find(" SET\n") != std::string::npos);
        if (!script)
            kept += line;
        start = end;
    }
    return kept;
}

ScriptProbe::ScriptProbe() : loaded_before_(loaded_regions)
{
    std::memset(script_group_flags, 0, sizeof script_group_flags);
}

ScriptProbe::~ScriptProbe()
{
    // Undone newest first, so a region entered twice ends with the values saved by its first
    // entry.
    for (auto it = listed_.rbegin(); it != listed_.rend(); ++it) {
        if (it->relist)
            it->where->objects = it->objects;
        it->where->next = it->next;
    }
    loaded_regions = loaded_before_;
    std::memset(script_group_flags, 0, sizeof script_group_flags);
}

void ScriptProbe::load(region& where)
{
    // Saved even when the region turns out to be loaded already: list() marks the entry at the
    // back as its own.
    listed_.push_back({&where, where.objects, where.next, false});
    for (const region* r = loaded_regions; r != nullptr; r = r->next) {
        if (r == &where)
            return;
    }
    where.next = loaded_regions;
    loaded_regions = &where;
}

void ScriptProbe::list(dynamic& object)
{
    region* const where = object.region;
    if (where == nullptr)
        return;
    load(*where);
    listed_.back().relist = true;
    dynamic** link = &where->objects;
    while (*link != nullptr)
        link = &(*link)->next;
    *link = &object;
    object.next = nullptr;
}

void ScriptProbe::identify(dynamic& object)
{
    // Ids rise from 2048 while watch() takes counter groups down from 4095, which keeps identities
    // and counters in separate groups until they meet.
    object.script_id = next_group_++;
}

void ScriptProbe::watch(dynamic& object, std::initializer_list<probe_block> blocks, bool with_program)
{
    const int16_t group = next_counter_--;
    counters_.push_back({&object, group});
    // A deque leaves earlier vectors in place as it grows; objects hold pointers into their bytes.
    std::vector<uint8_t>& bytes = scripts_.emplace_back();
    if (with_program)
        probe_append_program(bytes);
    const size_t section = bytes.size();
    bytes.insert(bytes.end(), {SCRIPT_SECTION, 0, 0, 0, 0});
    int n = 0;
    for (const probe_block& block : blocks) {
        // Blocks after the fourth are dropped silently; four already use flags 1 to 8.
        if (n < probe_max_blocks)
            probe_append_block(bytes, block, n++, group);
    }
    // The extra one counts the SCRIPT_END pushed below: a 5-byte header and one 22-byte block give
    // 28.
    const auto length = static_cast<int16_t>(bytes.size() - section + 1);
    bytes[section + 3] = static_cast<uint8_t>(length & 0xFF);
    bytes[section + 4] = static_cast<uint8_t>((length >> 8) & 0xFF);
    bytes.push_back(SCRIPT_END);
    probe_attach(object, bytes, bytes.data() + section);
    object.move_pc = with_program ? bytes.data() : nullptr;
}

// The latest script given to the object counts.
int16_t ScriptProbe::counter_of(const dynamic& object) const
{
    for (auto it = counters_.rbegin(); it != counters_.rend(); ++it) {
        if (it->object == &object)
            return it->group;
    }
    return 0;
}

probe_runs ScriptProbe::runs(const dynamic& object, int block) const
{
    const int16_t group = counter_of(object);
    // Block 1 uses flags 3 and 4, the first flag's bit shifted by 2 and 3. The later flag is
    // tested first because the earlier one stays set.
    const int32_t first = SCRIPT_GROUP_FLAG1 << (2 * block);
    if (script_group_flags_test(first << 1, group) != 0)
        return probe_runs::more;
    return script_group_flags_test(first, group) != 0 ? probe_runs::once : probe_runs::none;
}

bool ScriptProbe::flag(const dynamic& object, int32_t bit) const
{
    return script_group_flags_test(bit, object.get_script_id()) != 0;
}

const uint8_t* ScriptProbe::waiting(const dynamic& object) const
{
    // Six bytes are the move-begin's opcode, two words and kind, so the offset only fits a script
    // watched with a program.
    return object.script != nullptr ? object.script + 6 : nullptr;
}

}  // namespace test_support
