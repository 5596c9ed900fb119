// A handler block assembled by hand for the interpreter's tests: a signal trigger, then the
// instructions, then the end byte.
#pragma once

#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <vector>

#include "mission/script_bytecode.h"
#include "mission/script_run.h"
#include "objects/dynamic.h"

namespace test_support {

class Block {
public:
    // A trigger byte and its operands after the block length; a signal of key 1 by default.
    explicit Block(uint8_t trigger = SCRIPT_ON_SIGNAL, std::initializer_list<uint8_t> operands = {1, 0})
    {
        bytes_ = {trigger, 0, 0};
        bytes_.insert(bytes_.end(), operands);
    }

    Block& op(uint8_t code) { return u8(code); }
    Block& u8(uint8_t value)
    {
        bytes_.push_back(value);
        return *this;
    }
    Block& i16(int value)
    {
        bytes_.push_back(static_cast<uint8_t>(value & 0xFF));
        bytes_.push_back(static_cast<uint8_t>((value >> 8) & 0xFF));
        return *this;
    }
    Block& i32(int32_t value)
    {
        return i16(value & 0xFFFF).i16((value >> 16) & 0xFFFF);
    }
    Block& f32(float value)
    {
        int32_t bits;
        std::memcpy(&bits, &value, sizeof bits);
        return i32(bits);
    }
    // A condition record: the test, its two arguments and the skip taken with the branch.
    Block& condition(uint8_t opcode, int code, int a1, int a2, int skip)
    {
        return op(opcode).u8(static_cast<uint8_t>(code)).i16(a1).i16(a2).i16(skip);
    }
    size_t size() const { return bytes_.size(); }

    // The block's bytes, its length filled in.
    std::vector<uint8_t> bytes() const
    {
        std::vector<uint8_t> out = bytes_;
        const int16_t length = static_cast<int16_t>(out.size() - 1);
        out[1] = static_cast<uint8_t>(length & 0xFF);
        out[2] = static_cast<uint8_t>(length >> 8);
        return out;
    }

    // Gives the object the block as its script and runs it.
    void run(dynamic& object)
    {
        script_ = bytes();
        script_.push_back(SCRIPT_END);
        object.script = script_.data();
        object.script_size = static_cast<int16_t>(bytes_.size());
        script_run(&object, script_.data());
    }

private:
    std::vector<uint8_t> bytes_;
    std::vector<uint8_t> script_;
};

// A whole script for an object: one always-live section holding the blocks, then the end byte.
class Script {
public:
    explicit Script(std::initializer_list<Block> blocks)
    {
        bytes_ = {SCRIPT_SECTION, 0, 0, 0, 0};
        for (const Block& block : blocks) {
            const std::vector<uint8_t> b = block.bytes();
            bytes_.insert(bytes_.end(), b.begin(), b.end());
        }
        const int16_t length = static_cast<int16_t>(bytes_.size() + 1);
        bytes_[3] = static_cast<uint8_t>(length & 0xFF);
        bytes_[4] = static_cast<uint8_t>(length >> 8);
        bytes_.push_back(SCRIPT_END);
    }

    void attach(dynamic& object)
    {
        object.script = bytes_.data();
        object.script_size = static_cast<int16_t>(bytes_.size() - 1);
        object.script_blocks = bytes_.data();
    }

private:
    std::vector<uint8_t> bytes_;
};

}  // namespace test_support
