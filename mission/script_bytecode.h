// The in-memory form of a mission script: a movement program, then sections of handler blocks,
// then the end byte. Scripts come from mission and save files, so every walk here is bounded by the
// script's end byte: an instruction, section or block that would reach past it ends the walk.
#pragma once

#include <cstddef>
#include <cstdint>

struct dynamic;

inline constexpr uint8_t SCRIPT_OP_MOVE_BEGIN = 5;
inline constexpr uint8_t SCRIPT_OP_MOVE_END = 6;
inline constexpr uint8_t SCRIPT_SECTION = 0x13;
inline constexpr uint8_t SCRIPT_ON_FIRST_UPDATE = 0x14;
inline constexpr uint8_t SCRIPT_ON_SIGNAL = 0x15;
inline constexpr uint8_t SCRIPT_ON_UNDER_ATTACK = 0x16;
inline constexpr uint8_t SCRIPT_ON_DAMAGE_LEVEL = 0x17;
inline constexpr uint8_t SCRIPT_ON_REACH = 0x18;
inline constexpr uint8_t SCRIPT_ON_REGION_CHANGE = 0x19;
inline constexpr uint8_t SCRIPT_ON_DESTROYED = 0x1A;
inline constexpr uint8_t SCRIPT_ON_TARGET_REACHED = 0x1B;
inline constexpr uint8_t SCRIPT_ON_DISABLED = 0x1C;
inline constexpr uint8_t SCRIPT_ON_DETECT_ID = 0x1D;
inline constexpr uint8_t SCRIPT_ON_DETECT_ID_DONE = 0x1E;
inline constexpr uint8_t SCRIPT_ON_DETECT = 0x1F;
inline constexpr uint8_t SCRIPT_ON_DETECT_DONE = 0x20;
inline constexpr uint8_t SCRIPT_ON_ACTIVATED = 0x21;
inline constexpr uint8_t SCRIPT_ON_REMOVED = 0x22;
inline constexpr uint8_t SCRIPT_ON_REGION_CLEAR = 0x24;
inline constexpr uint8_t SCRIPT_ON_START = 0x25;
inline constexpr uint8_t SCRIPT_SECTION_BREAK = 0x2D;
inline constexpr uint8_t SCRIPT_ON_DOCKED = 0x63;
inline constexpr uint8_t SCRIPT_ON_LANDED = 0x64;
inline constexpr uint8_t SCRIPT_IF_NOT = 0x9D;
inline constexpr uint8_t SCRIPT_IF = 0x9E;
inline constexpr uint8_t SCRIPT_OP_RETURN = 0xA2;
inline constexpr uint8_t SCRIPT_OP_SKIP = 0xA3;
inline constexpr uint8_t SCRIPT_END = 0xDD;

// A script's bytecode: the bytes from `begin` up to `end`, where the end byte 0xDD lies.
struct script_bytes {
    const uint8_t* begin = nullptr;
    const uint8_t* end = nullptr;

    // The n bytes from p lie inside the bytecode (the end byte not counted).
    bool holds(const uint8_t* p, size_t n) const
    {
        return p != nullptr && p >= begin && p <= end && n <= static_cast<size_t>(end - p);
    }
    // p points into the bytecode or at its end byte.
    bool reaches(const uint8_t* p) const { return p != nullptr && p >= begin && p <= end; }
};

// The bytecode of the object's script; empty when it has none.
script_bytes script_bytes_of(const dynamic& object);

// Little-endian operands at an offset from an instruction; the caller has checked the bytes.
int16_t script_int16(const uint8_t* instr, int offset);
int32_t script_int32(const uint8_t* instr, int offset);
float script_float(const uint8_t* instr, int offset);

// The length of the instruction at instr; 0 for an invalid opcode or one whose length field lies
// past the end.
size_t script_instruction_length(const script_bytes& bytes, const uint8_t* instr);

// The instruction after instr; null for null, an invalid opcode or an instruction that runs past
// the end.
const uint8_t* script_next_instruction(const script_bytes& bytes, const uint8_t* instr);

// The interpreter's step: past a skip instruction by its distance (logged with the object's name),
// else to the next instruction. A skip backwards or past the end ends the script with a
// "SCRIPT ERROR" line: null.
const uint8_t* script_skip_block(const dynamic& object, const script_bytes& bytes, const uint8_t* instr);

// The first section header at or after instr; null when the walk ends first.
const uint8_t* script_find_block_end(const script_bytes& bytes, const uint8_t* instr);

// The next live handler block after p (a block's trigger or a section header), or null. A section
// is live when its campaign step id is 0 or the current step's. Section and block lengths that do
// not move forward inside the script end the walk.
const uint8_t* script_next_block(const script_bytes& bytes, const uint8_t* p);

// The object's first live handler block; null for an object that was never placed.
const uint8_t* script_first_block(const dynamic& object);
