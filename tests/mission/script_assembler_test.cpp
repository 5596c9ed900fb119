// The mission-script assembler against the game's own walkers: every opcode it writes has the
// length the walkers give it, and its blocks, sections and labels land where the walks go.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "mission/campaign.h"
#include "mission/script_bytecode.h"
#include "objects/dynamic.h"
#include "tools/data_writers/mission_source.h"
#include "tools/data_writers/script_assembler.h"
#include "script_world.h"

namespace {

// With no names defined, a word operand such as "raider" is an error, while "self" still
// assembles.
const std::map<std::string, int64_t> no_names;

// Adds the end opcode after the assembled code, so callers get the length of the script itself as
// size() - 1. An assembly error is recorded as a test failure with the source text.
std::vector<uint8_t> assembled(const std::string& text)
{
    std::string error;
    std::vector<uint8_t> code = assemble_script(text, no_names, error);
    EXPECT_EQ(error, "") << text;
    code.push_back(SCRIPT_END);
    return code;
}

// The range ends at the SCRIPT_END byte, not after it. It points into the vector, which must
// outlive it and must not grow meanwhile.
script_bytes bytes_of(const std::vector<uint8_t>& code)
{
    return {code.data(), code.data() + code.size() - 1};
}

// The instruction with the fewest operands the assembler takes; the placements and the orbit
// instruction carry fields the assembler writes as plain bytes.
std::vector<uint8_t> smallest_instruction(const std::string& name)
{
    if (name == "move_begin")
        return assembled("move_begin 0 11");
    if (name == "orbit_near")
        return assembled("orbit_near 0 0 0 0 0 0 0 0 0 0 0 0 0 0");
    // A run of zeros cannot stand for the jump target, which has to be a label. Placing the label
    // directly after the instruction adds no further code to the measured length.
    if (name == "if" || name == "if_not")
        return assembled(name + " 0 0 0 >here\nhere:");
    if (name == "skip")
        return assembled("skip >here\nhere:");
    std::string text = name;
    // Tries 0 to 15 zero operands and keeps the first count accepted. For "attack" the bare name
    // is refused and "attack 0" is taken. Zero also suits an operand that counts a list, since the
    // list is then empty.
    for (int operands = 0; operands < 16; ++operands, text += " 0") {
        std::string error;
        // Every instruction is at least its opcode byte: nothing assembled is a mistake.
        if (!assemble_script(text, no_names, error).empty())
            return assembled(text);
    }
    // The empty result makes the caller's ASSERT_FALSE stop the test at this name.
    ADD_FAILURE() << name << " takes no count of plain operands";
    return {};
}

TEST(ScriptAssembler, EveryOpcodeHasTheLengthTheWalkersGiveIt)
{
    // The names come from the assembler's own list, so an opcode added there is checked here
    // without a change to the test.
    for (const std::string& name : script_opcode_names()) {
        const std::vector<uint8_t> code = smallest_instruction(name);
        ASSERT_FALSE(code.empty()) << name;
        const script_bytes bytes = bytes_of(code);
        EXPECT_EQ(script_instruction_length(bytes, bytes.begin), code.size() - 1) << name;
    }
}

TEST(ScriptAssembler, ListOperandsCountWithTheirInstruction)
{
    // The lengths are written out as numbers, so the assembler and the walker cannot pass by
    // agreeing on the same wrong length.
    const struct {
        const char* text;
        size_t length;
    } cases[] = {
        {"add_store 2049 2 1 10 1 11", 13},
        {"set_item 1 3 4", 7},
        {"patrolz self 0 3 1 2 3", 15},
        {"on_detect 0 0 3 3 0 0 0 2049 2050 2051", 27},
        {"move_begin 0 9 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0", 24},
    };
    for (const auto& c : cases) {
        const std::vector<uint8_t> code = assembled(c.text);
        const script_bytes bytes = bytes_of(code);
        EXPECT_EQ(code.size() - 1, c.length) << c.text;
        EXPECT_EQ(script_instruction_length(bytes, bytes.begin), c.length) << c.text;
    }
}

TEST(ScriptAssembler, BlocksAndSectionsWalkAsWritten)
{
    // The offsets in the script's remarks are the ones expected below; a change to any instruction
    // before them shifts them. Handlers after "section 5" count only in step 5, and "section 0"
    // ends that limit.
    const std::vector<uint8_t> code = assembled(R"(
move_begin 0 11
move_end
break
section 5
on_signal 1           # offset 13
  nop
break
section 0
on_start              # offset 25
  flag1 1 self
  attack 2049
on_signal 2           # offset 35
)");
    const script_bytes bytes = bytes_of(code);
    // Offset 8 is just past the first break, where the section 5 mark lies. The mark takes 5
    // bytes, which puts on_signal 1 at 13.
    const uint8_t* const handlers = script_find_block_end(bytes, bytes.begin);
    ASSERT_EQ(handlers, code.data() + 8);
    {
        // The walk starts one byte before offset 8, so the section mark is still ahead of it. Step
        // 3 does not match section 5, and the first handler found is on_start at 25. The braces
        // end this step before step 5 is set.
        const test_support::ScopedCampaignStep step(3);
        EXPECT_EQ(script_next_block(bytes, handlers - 1), code.data() + 25) << "step 5's section passed";
    }
    const test_support::ScopedCampaignStep step(5);
    const uint8_t* block = script_next_block(bytes, handlers - 1);
    EXPECT_EQ(block, code.data() + 13);
    block = script_next_block(bytes, block);
    EXPECT_EQ(block, code.data() + 25);
    block = script_next_block(bytes, block);
    EXPECT_EQ(block, code.data() + 35);
    // The last handler has no break after it; the walk meets the end of the script and returns
    // null.
    EXPECT_EQ(script_next_block(bytes, block), nullptr);
}

TEST(ScriptAssembler, LabelsGiveTheDistancesTheInterpreterTakes)
{
    const std::vector<uint8_t> code = assembled(R"(
if 4 2049 0 >after     # 0: a record of 8 bytes
nop                    # 8
skip >after            # 9
nop                    # 12
after:                 # 13
return
)");
    // The distance is the 16-bit value at byte 6 of the record. The record ends at 8 and the label
    // is at 13, so 13 - 8 = 5.
    EXPECT_EQ(script_int16(code.data(), 6), 5) << "from the record's end";
    dynamic object;
    const script_bytes bytes = bytes_of(code);
    // The skip at 9 must land on the label at 13, passing the nop at 12.
    EXPECT_EQ(script_skip_block(object, bytes, code.data() + 9), code.data() + 13);
}

TEST(ScriptAssembler, MistakesAreReportedWithTheirLine)
{
    // A mistake must give empty code as well as the message. A label that is never defined is
    // reported without a line number, and one given twice is reported at its second place.
    const struct {
        const char* text;
        const char* error;
    } cases[] = {
        {"nop\nfly_to 3", "line 2: unknown opcode \"fly_to\""},
        {"attack", "line 1: attack takes 1 operands, got 0"},
        {"attack 1 2", "line 1: attack takes 1 operands, got 2"},
        {"attack raider", "line 1: unknown name \"raider\""},
        {"skip after", "line 1: expected a label as \">name\", got \"after\""},
        {"skip >nowhere", "no label \"nowhere\""},
        {"a:\na:", "line 2: label \"a\" given twice"},
        {"section", "line 1: section takes a campaign step id"},
    };
    for (const auto& c : cases) {
        std::string error;
        EXPECT_TRUE(assemble_script(c.text, no_names, error).empty()) << c.text;
        EXPECT_EQ(error, c.error) << c.text;
    }
}

TEST(MissionSource, MistakesAreReportedWithTheirLine)
{
    const struct {
        const char* text;
        const char* error;
    } cases[] = {
        {"regions 2\nobject 2049 region=2\nend", "line 2: object region outside the regions given"},
        {"regions 2\nobject 2049 region=1 levels=1,2\nend", "line 2: levels takes 4 values"},
        {"regions 2\nobject 2049 region=1\n", "line 3: a block is not closed with end"},
        {"regions 2\nflight 3", "line 2: unknown directive \"flight\""},
        {"regions 2\ntext A \"open", "line 2: a quoted text is not closed"},
        {"regions 2\ngenerators region=1\nentry 1 2 3 4 5\nend", "line 3: expected wing or end"},
        {"regions 2\nstep id=x", "line 2: bad value for id: \"x\""},
    };
    for (const auto& c : cases) {
        // Fresh images for each case keep what an earlier failed text left behind out of the next
        // one.
        mission_images images;
        std::string error;
        EXPECT_FALSE(assemble_mission(c.text, images, error)) << c.text;
        EXPECT_EQ(error, c.error) << c.text;
    }
}

}  // namespace
