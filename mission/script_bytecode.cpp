/*
 * Measures mission script instructions and walks from one to the next, or from block to block. An
 * instruction's length follows from its opcode, from a kind byte or from a list count inside it,
 * and a step is taken only once those bytes are known to lie inside the script. Block walking goes
 * by the lengths stored in section headers and triggers instead, and passes over sections meant
 * for another campaign step. A zero length or a null pointer is the common answer for data that
 * cannot be followed, and null also for the end of the blocks.
 */
#include "mission/script_bytecode.h"

#include <array>
#include <bit>
#include <cstdio>

#include "core/diagnostics.h"
#include "mission/campaign.h"
#include "objects/dynamic.h"
#include "objects/object_names.h"

namespace {

// The length of each fixed-length opcode; 0 for invalid opcodes and for those whose length is read
// from the instruction (see bytecode_listed_length).
constexpr std::array<uint8_t, 256> bytecode_fixed_lengths = [] {
    std::array<uint8_t, 256> lengths{};
    const auto set = [&lengths](int op, int length) { lengths[op] = static_cast<uint8_t>(length); };
    set(SCRIPT_OP_MOVE_END, 1);
    set(10, 15);
    set(12, 4);
    set(14, 3);
    set(15, 6);
    set(16, 22);
    set(17, 7);
    set(18, 3);
    set(SCRIPT_SECTION, 5);
    for (const int op : {0x14, 0x25})
        set(op, 3);
    for (const int op : {0x15, 0x16, 0x19, 0x1C, 0x1D, 0x1E, 0x21, 0x22, 0x23, 0x24, 0x63, 0x64})
        set(op, 5);
    for (const int op : {0x17, 0x18})
        set(op, 6);
    for (const int op : {0x1A, 0x1B})
        set(op, 7);
    set(SCRIPT_SECTION_BREAK, 1);
    set(50, 5);
    set(51, 3);
    set(52, 10);
    set(54, 7);
    set(55, 3);
    set(56, 4);
    set(57, 3);
    set(58, 6);
    set(59, 6);
    set(61, 8);
    set(62, 1);
    set(63, 16);
    set(65, 4);
    set(66, 4);
    for (const int op : {67, 68, 69})
        set(op, 5);
    set(70, 2);
    set(71, 5);
    set(73, 7);
    set(74, 3);
    for (int op = 75; op <= 80; ++op)
        set(op, 4);
    for (const int op : {81, 82, 83})
        set(op, 3);
    for (int op = 84; op <= 98; ++op)
        set(op, 4);
    set(102, 7);
    for (const int op : {103, 104, 105})
        set(op, 3);
    set(106, 2);
    set(107, 1);
    set(108, 2);
    set(109, 4);
    set(110, 4);
    set(111, 3);
    set(112, 5);
    set(113, 3);
    set(114, 11);
    for (const int op : {115, 116, 117})
        set(op, 3);
    set(118, 5);
    set(119, 5);
    set(120, 7);
    set(121, 2);
    set(122, 3);
    set(123, 4);
    set(124, 10);
    set(125, 3);
    set(126, 22);
    set(127, 1);
    set(128, 4);
    set(129, 5);
    set(130, 3);
    set(131, 4);
    for (const int op : {132, 133, 134})
        set(op, 2);
    set(135, 3);
    set(136, 21);
    set(138, 2);
    set(139, 3);
    set(140, 11);
    set(141, 3);
    set(142, 3);
    set(143, 7);
    set(144, 3);
    set(145, 2);
    set(146, 4);
    set(SCRIPT_IF_NOT, 8);
    set(SCRIPT_IF, 8);
    set(SCRIPT_OP_RETURN, 1);
    set(SCRIPT_OP_SKIP, 3);
    return lengths;
}();

// An opcode that carries a list: its length is base + entry size x the int16 count at an offset.
struct bytecode_list_shape {
    uint8_t op;
    // The length with an empty list, opcode and count included.
    uint8_t base;
    uint8_t entry_size;
    // Measured from the opcode byte.
    uint8_t count_offset;
};

// Opcode 47 with three entries takes 5 + 4 x 3 = 17 bytes. Opcode 137 is the barest: opcode,
// count, then the entries.
constexpr bytecode_list_shape bytecode_list_shapes[] = {
    {SCRIPT_ON_DETECT, 21, 2, 11},
    {SCRIPT_ON_DETECT_DONE, 21, 2, 11},
    {60, 21, 2, 11},
    {47, 5, 4, 3},
    {48, 5, 4, 3},
    {49, 7, 4, 5},
    {64, 9, 2, 7},
    {137, 3, 4, 1},
};

// The movement program's first instruction: its length by the kind byte at offset 5.
constexpr int bytecode_move_kind_offset = 5;

// The lengths count the opcode itself; kind 11 ends with the kind byte, which makes 6. An unlisted
// kind counts as the opcode alone, so the walk goes on at the very next byte.
size_t bytecode_move_begin_length(uint8_t kind)
{
    switch (kind) {
    case 8:
        return 14;
    case 9:
        return 24;
    case 10:
        return 20;
    case 11:
        return 6;
    case 12:
        return 13;
    default:
        return 1;
    }
}

// The length of a list-carrying opcode; 0 when its count is unreadable or negative.
size_t bytecode_listed_length(const script_bytes& bytes, const uint8_t* instr, const bytecode_list_shape& shape)
{
    // The count takes two bytes, hence the + 2: for opcode 47 the first five bytes have to be
    // there before it is read.
    if (!bytes.holds(instr, static_cast<size_t>(shape.count_offset) + 2))
        return 0;
    const int count = script_int16(instr, shape.count_offset);
    if (count < 0)
        return 0;
    return shape.base + static_cast<size_t>(shape.entry_size) * static_cast<size_t>(count);
}

// A section header is 5 bytes: 0x13, the campaign step id, the section length.
constexpr size_t bytecode_header_size = 5;

// Step id 0 marks a section that is live in any step. Without a current step, only those sections
// are live.
bool bytecode_section_live(int16_t step_id)
{
    if (step_id == 0)
        return true;
    const CampaignStep* const step = current_campaign_step();
    return step != nullptr && step->id == step_id;
}

}  // namespace

// Gives a view into the object's script, not a copy, so it is good only while that script stays
// where it is. A null script or a negative size gives an empty range.
script_bytes script_bytes_of(const dynamic& object)
{
    if (object.script == nullptr || object.script_size < 0)
        return {};
    return {object.script, object.script + object.script_size};
}

// Low byte first: 34 12 reads as 0x1234 and FF FF as -1. Going byte by byte works at odd addresses
// too. No bounds are checked, so the caller has to know that both bytes are in the script.
int16_t script_int16(const uint8_t* instr, int offset)
{
    return static_cast<int16_t>(instr[offset] | (instr[offset + 1] << 8));
}

int32_t script_int32(const uint8_t* instr, int offset)
{
    // Each byte is widened to uint32_t before its shift, because a top byte of 0x80 or more moved
    // up by 24 would not fit a signed int.
    const uint32_t value = static_cast<uint32_t>(instr[offset]) | static_cast<uint32_t>(instr[offset + 1]) << 8 |
        static_cast<uint32_t>(instr[offset + 2]) << 16 | static_cast<uint32_t>(instr[offset + 3]) << 24;
    return static_cast<int32_t>(value);
}

// Takes the four bytes as the bits of a float, without converting the number: 00 00 80 3F gives
// 1.0.
float script_float(const uint8_t* instr, int offset)
{
    return std::bit_cast<float>(script_int32(instr, offset));
}

// Checks only the bytes it has to look at, so the length may still run past the end of the script;
// script_next_instruction tests for that. 0 means the instruction cannot be measured.
size_t script_instruction_length(const script_bytes& bytes, const uint8_t* instr)
{
    if (!bytes.holds(instr, 1))
        return 0;
    const uint8_t op = *instr;
    if (op == SCRIPT_OP_MOVE_BEGIN) {
        if (!bytes.holds(instr, bytecode_move_kind_offset + 1))
            return 0;
        return bytecode_move_begin_length(instr[bytecode_move_kind_offset]);
    }
    // Has to come before the fixed table, where listed opcodes such as 47 hold 0 and would pass
    // for invalid.
    for (const bytecode_list_shape& shape : bytecode_list_shapes) {
        if (shape.op == op)
            return bytecode_listed_length(bytes, instr, shape);
    }
    return bytecode_fixed_lengths[op];
}

// Null when the opcode is unknown or the instruction is cut off. After the last instruction the
// result can be the end of the script itself, so it has to be tested before it is read.
const uint8_t* script_next_instruction(const script_bytes& bytes, const uint8_t* instr)
{
    const size_t length = script_instruction_length(bytes, instr);
    if (length == 0 || !bytes.holds(instr, length))
        return nullptr;
    return instr + length;
}

const uint8_t* script_skip_block(const dynamic& object, const script_bytes& bytes, const uint8_t* instr)
{
    if (instr == nullptr)
        return nullptr;
    // Anything but a whole skip instruction takes one ordinary step; a skip that is cut off gets
    // null from there.
    if (*instr != SCRIPT_OP_SKIP || !bytes.holds(instr, 3))
        return script_next_instruction(bytes, instr);
    if (debug_log != nullptr)
        std::fprintf(debug_log, "Script for %s skipping\n", object_display_name(&object));
    // Counted from behind the three-byte skip: at offset 20, a distance of 10 leads to 33. It is
    // compared with the bytes left before it is added, so no pointer outside the script is formed.
    const int distance = script_int16(instr, 1);
    if (distance < 0 || !bytes.reaches(instr + 3) || static_cast<size_t>(distance) > static_cast<size_t>(bytes.end - (instr + 3))) {
        if (debug_log != nullptr)
            std::fprintf(debug_log, "SCRIPT ERROR: %s skips %d bytes out of its script\n", object_display_name(&object), distance);
        return nullptr;
    }
    return instr + 3 + distance;
}

// Steps by whole instructions, so an operand byte that happens to equal SCRIPT_SECTION is not
// taken for a header. Null means that the script ended, or could not be measured, before a section
// turned up.
const uint8_t* script_find_block_end(const script_bytes& bytes, const uint8_t* instr)
{
    while (instr != nullptr && bytes.holds(instr, 1) && *instr != SCRIPT_SECTION)
        instr = script_next_instruction(bytes, instr);
    return instr != nullptr && bytes.holds(instr, 1) ? instr : nullptr;
}

// Expects p at the current block's trigger, or at a section header or break, and returns the next
// trigger in a live section. Each turn of the loop returns or moves p forward, so the walk ends
// whatever lengths the script holds.
const uint8_t* script_next_block(const script_bytes& bytes, const uint8_t* p)
{
    // True while p may still be the current block's trigger. Once that block or a section header
    // is behind, the next trigger found is the answer.
    bool first = true;
    while (bytes.holds(p, 1)) {
        if (*p == SCRIPT_SECTION_BREAK) {
            ++p;
            if (!bytes.holds(p, 1) || *p != SCRIPT_SECTION)
                return nullptr;
        }
        if (*p == SCRIPT_SECTION) {
            if (!bytes.holds(p, bytecode_header_size))
                return nullptr;
            // A live section is entered by passing its header alone, so that its first trigger
            // comes next.
            if (bytecode_section_live(script_int16(p, 1))) {
                p += bytecode_header_size;
            } else {
                // A length below the header's own would stand still or walk backwards.
                const int length = script_int16(p, 3);
                if (length < static_cast<int>(bytecode_header_size) || !bytes.reaches(p + length - 1))
                    return nullptr;
                // Lands on the last byte the length counts, where a closing break is picked up at
                // the top of the loop. A header at offset 100 with length 40 leads to 139.
                p += length - 1;
            }
            first = false;
            continue;
        }
        if (*p == SCRIPT_END)
            return nullptr;
        if (!first)
            return p;
        // p is the trigger of the current block: its length counts every byte after the trigger
        // byte, the length field among them.
        if (!bytes.holds(p, 3))
            return nullptr;
        const int length = script_int16(p, 1);
        if (length < 2 || !bytes.reaches(p + 1 + length))
            return nullptr;
        // A trigger at offset 50 with length 12 leads to 63.
        p += 1 + length;
        first = false;
    }
    return nullptr;
}

// script_blocks has to point at a section header or break to get the first trigger; a trigger
// there would count as the current block and be passed over.
const uint8_t* script_first_block(const dynamic& object)
{
    return script_next_block(script_bytes_of(object), object.script_blocks);
}
