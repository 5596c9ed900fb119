#include "mission/script_run.h"

#include <cstdarg>
#include <cstdio>

#include "core/diagnostics.h"
#include "core/region_table.h"
#include "mission/script_conditions.h"
#include "mission/script_ids.h"
#include "mission/script_run_state.h"
#include "objects/dynamic.h"
#include "objects/object_names.h"

namespace {

inline constexpr uint8_t script_op_nop = 0x7F;
inline constexpr uint8_t script_op_create = 60;

// Past a condition record, and past its skip as well when the branch is taken. A skip out of the
// script ends the run (null).
const uint8_t* run_condition(const script_run_state& run, const uint8_t* record)
{
    if (!run.bytes.holds(record, script_condition_size))
        return nullptr;
    const bool taken = script_condition_branch(run.self, record);
    script_log("script (cond: %d,%d) branch %staken for %s\n", record[1], script_int16(record, 2), taken ? "" : "not ",
               object_display_name(run.self));
    const uint8_t* const next = record + script_condition_size;
    if (!taken)
        return next;
    const int skip = script_int16(record, 6);
    if (skip < 0 || skip > run.bytes.end - next) {
        script_log("SCRIPT ERROR: %s branches %d bytes out of its script\n", object_display_name(run.self), skip);
        return nullptr;
    }
    return next + skip;
}

// Control flow needs nothing done here: the step takes a skip, and a nop or a create does nothing.
void perform(script_run_state& run, const uint8_t* instr, bool& failed)
{
    const uint8_t op = instr[0];
    if (op == SCRIPT_OP_SKIP || op == script_op_nop || op == script_op_create)
        return;
    if (script_order_action(run, instr) || script_object_action(run, instr) || script_visitor_action(run, instr, failed))
        return;
    script_world_action(run, instr);
}

// Carries out the action at pc and gives the instruction to run next; null ends the run. A failed
// action steps over the instruction after it.
const uint8_t* run_action(script_run_state& run, const uint8_t* pc, char (&name)[script_action_name_capacity])
{
    if (script_next_instruction(run.bytes, pc) == nullptr)
        return nullptr;
    script_log("Script action for %s:%s\n", object_display_name(run.self), script_action_name(pc, name));
    if (*pc == SCRIPT_OP_RETURN)
        return nullptr;
    bool failed = false;
    perform(run, pc, failed);
    if (failed)
        pc = script_skip_block(*run.self, run.bytes, pc);
    return script_skip_block(*run.self, run.bytes, pc);
}

}  // namespace

void script_log(const char* format, ...)
{
    if (debug_log == nullptr)
        return;
    va_list arguments;
    va_start(arguments, format);
    std::vfprintf(debug_log, format, arguments);
    va_end(arguments);
}

dynamic* script_run_find(const script_run_state& run, int id)
{
    return script_find_object(run.self, id);
}

dynamic* script_run_find_live(const script_run_state& run, int id)
{
    return script_find_live_object(run.self, id);
}

int script_region_operand(const script_run_state& run, int index)
{
    if (index == region_count && run.self->region != nullptr)
        return run.self->region->index;
    return index;
}

void script_run(dynamic* context, const script_bytes& bytes, const uint8_t* block)
{
    if (context == nullptr || !bytes.holds(block, 1))
        return;
    script_run_state run{context, bytes};
    char name[script_action_name_capacity];
    const uint8_t* pc = script_skip_block(*context, bytes, block);
    while (pc != nullptr && bytes.holds(pc, 1)) {
        if (*pc == SCRIPT_IF_NOT || *pc == SCRIPT_IF)
            pc = run_condition(run, pc);
        else if (script_op_is_action(pc))
            pc = run_action(run, pc, name);
        else
            return;
    }
}

void script_run(dynamic* object, const uint8_t* block)
{
    if (object != nullptr)
        script_run(object, script_bytes_of(*object), block);
}
