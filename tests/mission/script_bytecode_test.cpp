// The script walks: instruction lengths, sections live by campaign step, handler blocks, skips,
// and lengths from the file that would stand still, walk backwards or leave the script.
#include <gtest/gtest.h>

#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

#include "mission/campaign.h"
#include "mission/script_bytecode.h"
#include "objects/dynamic.h"
#include "script_world.h"
#include "support/object_kit.h"

namespace {

// The bytecode and its end byte.
class BytecodeScript {
public:
    // Values are taken as ints so the cases can list opcodes and data bytes without casts; each is
    // then cut to its low byte, so 0xFF stays 0xFF.
    BytecodeScript(std::initializer_list<int> code)
    {
        for (const int b : code)
            bytes_.push_back(static_cast<uint8_t>(b));
        // The end byte lies outside span() but is still readable in the buffer, so a walk that
        // stops on the end pointer is standing on it.
        bytes_.push_back(SCRIPT_END);
    }

    // The end pointer addresses the end byte itself. An empty list therefore gives begin == end,
    // which is how the "end byte" case below starts a walk with nothing left to read.
    script_bytes span() const { return {bytes_.data(), bytes_.data() + bytes_.size() - 1}; }
    const uint8_t* at(size_t offset) const { return bytes_.data() + offset; }
    // The offset of p, or -1 for null.
    long offset_of(const uint8_t* p) const { return p == nullptr ? -1 : static_cast<long>(p - bytes_.data()); }

private:
    // span() and at() hand out pointers into this vector, so they hold only while the script
    // object lives.
    std::vector<uint8_t> bytes_;
};

TEST(ScriptBytecode, InstructionLengthsComeFromTheOpcodeAndItsCounts)
{
    struct Case {
        const char* what;
        BytecodeScript script;
        long next;  // offset of the next instruction, -1 for none
    };
    // The expected offset is the length of the first instruction. The detection block is 21 bytes
    // plus three two-byte entries, 27. The add_store is an opcode, a word, a count and two
    // four-byte entries: 1 + 2 + 2 + 8 = 13. A count of 0xFFFF is read as -1 and refused.
    const Case cases[] = {
        {"detection block with three list entries", {0x1F, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 3, 0, 3, 0, 0, 0, 0, 0, 0, 0,
                                                     1, 0, 2, 0, 3, 0},
         27},
        {"move begin kind 9", {5, 0, 0, 0, 0, 9, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}, 24},
        {"move begin of another kind", {5, 0, 0, 0, 0, 7, 6}, 1},
        {"add_store of two entries", {47, 1, 0, 2, 0, 1, 0, 1, 0, 1, 0, 1, 0}, 13},
        {"set_item of one entry", {137, 1, 0, 1, 0, 1, 0}, 7},
        {"condition record", {0x9E, 23, 0, 0, 0, 0, 0, 0}, 8},
        {"section header", {0x13, 0, 0, 5, 0}, 5},
        {"invalid opcode 53", {53, 0, 0, 0}, -1},
        {"invalid opcode 0", {0, 0, 0}, -1},
        {"the end byte", {}, -1},
        {"an instruction past the end", {16, 1, 0, 0, 0}, -1},
        {"a negative list count", {47, 1, 0, 0xFF, 0xFF}, -1},
        {"a kind byte past the end", {5, 0, 0}, -1},
    };
    for (const Case& c : cases) {
        const script_bytes bytes = c.script.span();
        EXPECT_EQ(c.script.offset_of(script_next_instruction(bytes, bytes.begin)), c.next) << c.what;
    }
    // Null in gives null out, so a caller may feed the result of a finished walk straight back in.
    EXPECT_EQ(script_next_instruction(cases[0].script.span(), nullptr), nullptr);
}

TEST(ScriptBytecode, SectionsAreLiveByTheirCampaignStep)
{
    // A break and a section of step 5, length 10, holding one 4-byte block; then a live section
    // with one block.
    const BytecodeScript script{0x2D, 0x13, 5, 0, 10, 0, 0x15, 3, 0, 7,
                                0x13, 0, 0, 20, 0, 0x14, 2, 0};
    // Offsets to follow: the break at 0, the step 5 header at 1 to 5, its block at 6 to 9, the
    // live header at 10 to 14, its block at 15 to 17, and the end at 18.
    const script_bytes bytes = script.span();
    {
        // Step 3 is not the section's step 5, so it is jumped over. A section length is one more
        // than the bytes it covers, so 1 + 10 - 1 = 10 reaches the second header, which is live at
        // any step because its step is 0, and its first block is at 15.
        const test_support::ScopedCampaignStep step(3);
        EXPECT_EQ(script.offset_of(script_next_block(bytes, bytes.begin)), 15) << "passed: on at the byte after it";
    }
    {
        const test_support::ScopedCampaignStep step(5);
        EXPECT_EQ(script.offset_of(script_next_block(bytes, bytes.begin)), 6) << "entered";
        // A block length counts the bytes after the trigger, so the block at 6 with length 3 leads
        // to 6 + 3 + 1 = 10. That is a header, not a block, and the walk goes on through it to 15.
        EXPECT_EQ(script.offset_of(script_next_block(bytes, script.at(6))), 15);
    }
    // 15 + 2 + 1 = 18 is the end itself, which gives null rather than a pointer to the end byte.
    EXPECT_EQ(script.offset_of(script_next_block(bytes, script.at(15))), -1) << "the end byte ends the walk";
    EXPECT_EQ(script_next_block(bytes, nullptr), nullptr) << "a script never placed runs no blocks";
}

TEST(ScriptBytecode, WalksThatWouldNotMoveForwardInsideTheScriptEnd)
{
    struct Case {
        const char* what;
        BytecodeScript script;
        long block;
    };
    // The dead section lengths 0 and 1 would move the walk by -1 and 0 bytes, so either would loop
    // for ever if followed. 0xF0, 0xFF is -16. The live section is entered by stepping over its
    // five header bytes, which gives offset 5.
    const Case cases[] = {
        {"a break, a live header and the end", {0x2D, 0x13, 0, 0, 5, 0}, -1},
        {"a break not followed by a header", {0x2D, 0x14, 2, 0}, -1},
        {"a dead section of length 0", {0x13, 9, 0, 0, 0, 0x14, 2, 0}, -1},
        {"a dead section of length 1", {0x13, 9, 0, 1, 0, 0x14, 2, 0}, -1},
        {"a dead section of negative length", {0x13, 9, 0, 0xF0, 0xFF, 0x14, 2, 0}, -1},
        {"a dead section longer than the script", {0x13, 9, 0, 50, 0, 0x14, 2, 0}, -1},
        {"a header cut by the end", {0x13, 0, 0}, -1},
        {"a live section's first block", {0x13, 0, 0, 8, 0, 0x14, 2, 0}, 5},
    };
    for (const Case& c : cases) {
        const script_bytes bytes = c.script.span();
        EXPECT_EQ(c.script.offset_of(script_next_block(bytes, bytes.begin)), c.block) << c.what;
    }

    // From a block, its length leads to the next one.
    const struct {
        const char* what;
        // A length of 0 would lead to offset 1, inside the block's own length field, and -2 would
        // lead to a point before the script. Both have to end the walk instead of being read as a
        // trigger.
        BytecodeScript script;
    } bad_blocks[] = {
        {"block length negative", {0x14, 0xFE, 0xFF, 0x14, 2, 0}},
        {"block length 0", {0x14, 0, 0, 0x14, 2, 0}},
        {"block length past the end", {0x14, 40, 0, 0x14, 2, 0}},
    };
    for (const auto& c : bad_blocks)
        EXPECT_EQ(script_next_block(c.script.span(), c.script.span().begin), nullptr) << c.what;
}

TEST(ScriptBytecode, SkipsMoveForwardInsideTheScriptOnly)
{
    const test_support::CapturedDebugLog log(1);
    dynamic object;
    // A skip counts from the byte after the three-byte instruction: 3 + 2 = 5.
    const BytecodeScript forward{0xA3, 2, 0, 127, 127, 127};
    EXPECT_EQ(forward.offset_of(script_skip_block(object, forward.span(), forward.at(0))), 5);
    const BytecodeScript to_the_end{0xA3, 1, 0, 127};
    EXPECT_EQ(to_the_end.offset_of(script_skip_block(object, to_the_end.span(), to_the_end.at(0))), 4)
        << "landing on the end byte ends the block normally";
    EXPECT_EQ(log.text().find("SCRIPT ERROR"), std::string::npos);

    // 0xFC, 0xFF is -4, so the target would be 1 + 3 - 4 = 0, before the instruction itself.
    // Following it could repeat the same code without end.
    const BytecodeScript backward{127, 0xA3, 0xFC, 0xFF};
    EXPECT_EQ(script_skip_block(object, backward.span(), backward.at(1)), nullptr);
    // 3 + 9 = 12 lies beyond the end at 4. Unlike landing exactly on the end, this is logged as an
    // error.
    const BytecodeScript past{0xA3, 9, 0, 127};
    EXPECT_EQ(script_skip_block(object, past.span(), past.at(0)), nullptr);
    EXPECT_NE(log.text().find("SCRIPT ERROR"), std::string::npos);
    EXPECT_NE(log.text().find("skipping"), std::string::npos);

    const BytecodeScript nop{127, 127};
    EXPECT_EQ(nop.offset_of(script_skip_block(object, nop.span(), nop.at(0))), 1) << "any other instruction steps";
}

TEST(ScriptBytecode, TheHandlerAreaStartsAtTheFirstSectionHeader)
{
    // The move begin with kind 11 takes six bytes and the instruction after it one, so the first
    // header stands at 7. In the second script an invalid opcode comes before the header, and the
    // search gives up instead of passing over it.
    const BytecodeScript script{5, 0, 0, 0, 0, 11, 6, 0x13, 0, 0, 8, 0, 0x14, 2, 0};
    EXPECT_EQ(script.offset_of(script_find_block_end(script.span(), script.at(0))), 7);
    const BytecodeScript invalid{5, 0, 0, 0, 0, 11, 53, 0x13, 0, 0, 8, 0};
    EXPECT_EQ(script_find_block_end(invalid.span(), invalid.at(0)), nullptr);

    dynamic object;
    // The copy takes in the end byte, hence end + 1, while script_size below leaves it out.
    std::vector<uint8_t> code(script.span().begin, script.span().end + 1);
    object.script = code.data();
    object.script_size = static_cast<int16_t>(code.size() - 1);
    object.script_blocks = code.data() + 7;
    // The header at 7 is live, so the first block follows its five bytes: 7 + 5 = 12.
    EXPECT_EQ(script_first_block(object), code.data() + 12);
    // The vector was declared after the object and is destroyed before it, so the pointer is
    // cleared while it is still valid.
    object.script = nullptr;
}

}  // namespace
