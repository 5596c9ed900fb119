// The run's visitor actions: guests, prisoners and intruders come aboard and leave. They report
// failure by making the run step over the next instruction.
#include "mission/script_run_state.h"
#include "mission/script_strings.h"
#include "objects/craft_slots.h"
#include "ship/visitors.h"

namespace {

constexpr uint8_t visitor_op_clear_intruder = 115;
constexpr uint8_t visitor_op_clear_prisoner = 116;
constexpr uint8_t visitor_op_clear_guest = 117;
constexpr uint8_t visitor_op_create_intruder = 118;
constexpr uint8_t visitor_op_create_prisoner = 119;
constexpr uint8_t visitor_op_create_guest = 120;

constexpr int visitor_guest = 0;
constexpr int visitor_prisoner = 1;
constexpr int visitor_intruder = 2;
constexpr int visitor_any_slot = -1;

// Offsets count from the opcode byte at 0, so the 16-bit operands sit at 1, 3 and 5. The cast
// keeps the bit pattern: a stored -1 comes out as 65535.
uint16_t visitor_operand(const uint8_t* instr, int offset)
{
    return static_cast<uint16_t>(script_int16(instr, offset));
}

int visitor_clear(int type, const uint8_t* instr)
{
    return visitor_remove(type, visitor_operand(instr, 1), visitor_any_slot);
}

// The name is null for every type but guests, whose instruction carries a string operand after the
// two numbers used here.
int visitor_create(int type, const uint8_t* instr, const char* name)
{
    return visitor_add(type, visitor_operand(instr, 1), visitor_operand(instr, 3), name);
}

// Intruders board only the command craft, so the script's object must be where it is.
int visitor_create_intruder(const script_run_state& run, const uint8_t* instr)
{
    // The null test matters by itself: with both regions null the comparison alone would count
    // them as the same place. The 0 returned here is reported as a failure, as is a 0 from the
    // visitor calls.
    if (run.self->region == nullptr || run.self->region != craft_slots[0].region)
        return 0;
    return visitor_create(visitor_intruder, instr, nullptr);
}

}  // namespace

// The result says whether the opcode belongs to this group, not whether the action worked.
// `failed` is written only when the result is true.
bool script_visitor_action(const script_run_state& run, const uint8_t* instr, bool& failed)
{
    int done = 0;
    switch (instr[0]) {
    case visitor_op_clear_intruder: done = visitor_clear(visitor_intruder, instr); break;
    case visitor_op_clear_prisoner: done = visitor_clear(visitor_prisoner, instr); break;
    case visitor_op_clear_guest: done = visitor_clear(visitor_guest, instr); break;
    case visitor_op_create_intruder: done = visitor_create_intruder(run, instr); break;
    case visitor_op_create_prisoner: done = visitor_create(visitor_prisoner, instr, nullptr); break;
    case visitor_op_create_guest:
        // The string number stays signed here, unlike the operands read through visitor_operand.
        done = visitor_create(visitor_guest, instr, script_string(script_int16(instr, 5)));
        break;
    default: return false;
    }
    failed = done == 0;
    return true;
}
