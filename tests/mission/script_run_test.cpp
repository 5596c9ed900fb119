// The interpreter against a small world: control flow, the object actions and their debug lines.
#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <string>
#include <vector>

#include "core/recorded_calls.h"
#include "core/region_table.h"
#include "mission/script_groups.h"
#include "mission/script_run.h"
#include "mission/script_run_state.h"
#include "objects/dynamic.h"
#include "objects/status_text.h"
#include "script_block.h"
#include "script_world.h"
#include "support/object_kit.h"

namespace {

using test_support::Block;

// Opcodes the tests write straight into bytecode. Where an instruction takes an object id, 4096
// stands for the context object of the run, and ids from 2100 upward name objects that a test has
// added to the world itself.
constexpr uint8_t op_navigate_near = 15;
constexpr uint8_t op_patrol = 74;
constexpr uint8_t op_invincible = 65;
constexpr uint8_t op_halt = 84;
constexpr uint8_t op_emit_sos = 85;
constexpr uint8_t op_escort = 12;
constexpr uint8_t op_flag5 = 94;
constexpr uint8_t op_sleep = 103;
constexpr uint8_t op_clear_guest = 117;
constexpr uint8_t op_damage = 124;
constexpr uint8_t op_relocate = 126;
constexpr uint8_t op_mod_racecaste = 143;
// Condition 23 with id 0 always holds; a flag test of a group nobody set never does.
constexpr int cond_true = 23;
constexpr int cond_flag = 12;

// The members are built in declaration order and before the constructor body. The world must
// therefore stand before self can be added to it, and clearing the recorded calls last also drops
// any that were made while the world was set up. self lies in region 0 under id 2100.
class ScriptRunTest : public ::testing::Test {
protected:
    ScriptRunTest() { clear_recorded_calls(); }

    test_support::ScriptWorld world;
    test_support::CapturedDebugLog log{1};
    dynamic& self = world.add(0, 2100);
};

// Halt marks which instructions ran: each sets the halt byte of the context object to its value.
Block& halt(Block& block, int value)
{
    // Opcode, value byte and 16-bit id make 4 bytes, which is why a skip of 4 in the tests passes
    // exactly one halt. Another operand here would mean changing each of those skips.
    return block.op(op_halt).u8(static_cast<uint8_t>(value)).i16(4096);
}

// SCRIPT_IF branches when its condition holds and SCRIPT_IF_NOT when it fails, so each opcode
// meets one condition of either outcome. A taken branch continues the given number of bytes after
// the condition; otherwise the run goes on with the next instruction.
TEST_F(ScriptRunTest, ConditionsBranchPastTheirSkip)
{
    struct Case {
        uint8_t opcode;
        int code;
        bool taken;
    };
    const Case cases[] = {
        {SCRIPT_IF_NOT, cond_flag, true},
        {SCRIPT_IF, cond_true, true},
        {SCRIPT_IF_NOT, cond_true, false},
        {SCRIPT_IF, cond_flag, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        // self is shared by all the cases. The third leaves halted at 1, which without this reset
        // would satisfy the fourth even if its halt never ran.
        self.halted = 0;
        self.invulnerable = 0;
        // The skip of 4 passes the halt; the invincible switch after it runs either way.
        Block block;
        // 0x834 is 2100, the id of self. No block here sets a flag of that group, so condition 12
        // fails for it.
        block.condition(c.opcode, c.code, 0x834, 0, 4);
        halt(block, 1);
        block.op(op_invincible).u8(1).i16(4096);
        block.run(self);
        EXPECT_EQ(self.halted, c.taken ? 0 : 1);
        EXPECT_EQ(self.invulnerable, 1);
        EXPECT_NE(log.text().find(c.taken ? "branch taken for" : "branch not taken for"), std::string::npos);
    }
}

TEST_F(ScriptRunTest, SkipReturnAndTheEndOfTheBlock)
{
    Block skip_first;
    skip_first.op(SCRIPT_OP_SKIP).i16(4);
    halt(skip_first, 1);
    halt(skip_first, 2);
    skip_first.run(self);
    EXPECT_EQ(self.halted, 2);
    EXPECT_NE(log.text().find("skipping"), std::string::npos);

    Block returns;
    halt(returns, 3);
    // A return ends the run at once, so halted keeps 3; going on would leave 4.
    returns.op(SCRIPT_OP_RETURN);
    halt(returns, 4);
    returns.run(self);
    EXPECT_EQ(self.halted, 3);

    // The next trigger ends the block's actions.
    Block two_blocks;
    halt(two_blocks, 5);
    // 0x15 stands where an opcode would be and is read as the trigger of a second block. The run
    // stops on it, although the bytes of the halt with 6 follow directly.
    two_blocks.op(0x15).i16(4).i16(1);
    halt(two_blocks, 6);
    two_blocks.run(self);
    EXPECT_EQ(self.halted, 5);
}

TEST_F(ScriptRunTest, JumpsOutOfTheScriptEndTheRun)
{
    Block past_end;
    // The condition holds, so the branch is taken, and 400 lands far past the few bytes of the
    // block. The run has to end with an error line: it may neither read at the target nor fall
    // through to the halt behind the condition.
    past_end.condition(SCRIPT_IF, cond_true, 0, 0, 400);
    halt(past_end, 1);
    past_end.run(self);
    EXPECT_EQ(self.halted, 0);
    EXPECT_NE(log.text().find("SCRIPT ERROR"), std::string::npos);

    Block backwards;
    // Counted from the end of the skip instruction, -6 points to before its own opcode. The run
    // must end there instead of looping or going on to the halt.
    backwards.op(SCRIPT_OP_SKIP).i16(-6);
    halt(backwards, 1);
    backwards.run(self);
    EXPECT_EQ(self.halted, 0);

    // A halt cut short by the end byte is not carried out.
    Block cut;
    cut.op(op_halt).u8(7);
    cut.run(self);
    EXPECT_EQ(self.halted, 0);
}

TEST_F(ScriptRunTest, AFailedVisitorActionStepsOverTheNextInstruction)
{
    // No guest of key 77 is aboard, so none leaves.
    Block fails;
    // The failure makes the interpreter pass one whole instruction, operands included: the 4-byte
    // halt is left out and the run resumes at the invincible switch. An action that can fail thus
    // works as a condition on the instruction after it.
    fails.op(op_clear_guest).i16(77);
    halt(fails, 1);
    fails.op(op_invincible).u8(1).i16(4096);
    fails.run(self);
    EXPECT_EQ(self.halted, 0);
    EXPECT_EQ(self.invulnerable, 1);

    // A skip after the failed action is taken all the same.
    self.halted = 0;
    Block fails_then_skip;
    fails_then_skip.op(op_clear_guest).i16(77);
    fails_then_skip.op(SCRIPT_OP_SKIP).i16(4);
    halt(fails_then_skip, 1);
    halt(fails_then_skip, 2);
    fails_then_skip.run(self);
    EXPECT_EQ(self.halted, 2);
}

TEST_F(ScriptRunTest, NavigationStartsAfreshWithEachRun)
{
    dynamic& pilot = world.add(0, 2200);
    dynamic& goal_a = world.add(0, 2201);
    dynamic& goal_b = world.add(0, 2202);
    goal_a.pos = {100.0, 0.0, 0.0};
    goal_b.pos = {0.0, 200.0, 0.0};
    Block twice;
    // The last byte chooses the kind of waypoint: 1 gives kind 1 and 0 gives kind 2. Within one
    // run the second order appends to the list the first one began.
    twice.op(op_navigate_near).i16(2200).i16(2201).u8(1);
    twice.op(op_navigate_near).i16(2200).i16(2202).u8(0);
    twice.run(self);
    ASSERT_EQ(pilot.n_waypoints, 2);
    EXPECT_EQ(pilot.waypoints[0].reach_id, 2201);
    EXPECT_EQ(pilot.waypoints[0].kind, 1);
    EXPECT_EQ(pilot.waypoints[1].kind, 2);
    EXPECT_EQ(pilot.order, ORDER_NAVIGATE);
    EXPECT_EQ(pilot.ai_state, AI_STATE_TARGET_SEARCH);

    // A new run drops the two waypoints of the run before it, so the count is 1 and not 3. The y
    // of 200 is the position of goal_b.
    Block once;
    once.op(op_navigate_near).i16(2200).i16(2202).u8(0);
    once.run(self);
    ASSERT_EQ(pilot.n_waypoints, 1);
    EXPECT_EQ(pilot.waypoints[0].pos.y, 200.0);
    pilot.waypoints_free();
}

TEST_F(ScriptRunTest, ARegionIndexOnePastTheTableIsTheOwnRegion)
{
    dynamic& traveller = world.add(1, 2300);
    Block patrol;
    // region_count is the first index past the table. The traveller is placed in region 1 so that
    // its own region cannot be mistaken for index 0.
    patrol.op(op_patrol).i16(region_count);
    patrol.run(traveller);
    EXPECT_EQ(traveller.order, ORDER_PATROL);
    EXPECT_EQ(traveller.nav_region, 1);
}

TEST_F(ScriptRunTest, DamageSetsShieldHullAndTheLevelsOfTheMask)
{
    self.shield_max = 333;
    self.hull_max = 1000;
    self.hull = 1000;
    Block damage;
    // The first byte after the id is the shield level in percent: 50 of 333 is 166.5, which is
    // stored as 166. The hull stays at its full 1000.
    damage.op(op_damage).i16(4096).u8(50).u8(static_cast<uint8_t>(-1)).u8(10).u8(20).u8(30).u8(40).u8(static_cast<uint8_t>(-1));
    damage.run(self);
    EXPECT_EQ(self.shield, 166);
    EXPECT_EQ(self.hull, 1000);
}

TEST_F(ScriptRunTest, ActionsThatChangeNothing)
{
    // A flag of an object without a group id, and sleep, only write their lines.
    dynamic& unnamed = world.add(0, 100);
    world.item(3).object = &unnamed;
    // The whole flag array is copied, so a write to the word of any group shows, not just one to a
    // word picked for this object.
    std::vector<int32_t> words(std::begin(script_group_flags), std::end(script_group_flags));
    Block flag;
    flag.op(op_flag5).u8(1).i16(3);
    flag.run(unnamed);
    EXPECT_TRUE(std::equal(words.begin(), words.end(), std::begin(script_group_flags)));

    const int32_t dormant = self.dormant_ms;
    Block sleep;
    sleep.op(op_sleep).i16(4096);
    sleep.run(self);
    EXPECT_EQ(self.dormant_ms, dormant);
    EXPECT_NE(log.text().find("sleep"), std::string::npos);

    // Region indexes and race codes out of their tables are refused with a line.
    const region* const home = self.region;
    Block relocate;
    // Region 99 has no entry in the table. The index must be refused before the object is moved,
    // so self still points to its home region afterwards.
    relocate.op(op_relocate).i16(4096).u8(1).i16(99).i16(0).f32(0.0f).f32(0.0f).i32(0).i16(0);
    relocate.run(self);
    EXPECT_EQ(self.region, home);
    Block race;
    race.op(op_mod_racecaste).i16(4096).i16(200).i16(1);
    race.run(self);
    EXPECT_EQ(self.race, 0);
}

TEST_F(ScriptRunTest, TheDebugLogNamesEachAction)
{
    Block block;
    halt(block, 1);
    block.run(self);
    EXPECT_NE(log.text().find("Script action for "), std::string::npos);
    EXPECT_NE(log.text().find(":halt\n"), std::string::npos);
}

TEST_F(ScriptRunTest, SwitchesSetTheirByteSomeInverted)
{
    struct Case {
        uint8_t opcode;
        uint8_t dynamic::*field;
        uint8_t expected;
    };
    // The operand is 1 for every opcode. Those expected to give 0 (86, 88 and 89) store the
    // opposite of what the script says.
    const Case cases[] = {
        {65, &dynamic::invulnerable, 1}, {66, &dynamic::stealth, 1}, {84, &dynamic::halted, 1},
        {86, &dynamic::cloak_detector, 0}, {88, &dynamic::hold_fire, 0}, {89, &dynamic::script_flag_c, 0},
        {131, &dynamic::fixed_site, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.opcode);
        // 7 is neither 0 nor 1, so a switch that fails to write its byte is caught whichever value
        // is expected.
        self.*c.field = 7;
        Block block;
        block.op(c.opcode).u8(1).i16(4096);
        block.run(self);
        EXPECT_EQ(self.*c.field, c.expected);
    }
    // Not live: nothing changes.
    dynamic& asleep = world.add(0, 2400, false);
    Block block;
    block.op(op_halt).u8(1).i16(2400);
    block.run(self);
    EXPECT_EQ(asleep.halted, 0);
}

TEST_F(ScriptRunTest, AnSosSetsTheGroupFlagAndIsReported)
{
    Block on;
    on.op(op_emit_sos).u8(1).i16(4096);
    on.run(self);
    EXPECT_EQ(self.derelict, 1);
    EXPECT_NE(script_group_flags_test(SCRIPT_GROUP_SOS, 2100), 0);
    EXPECT_NE(std::string(status_text).find("is emitting an SOS signal"), std::string::npos);
    Block off;
    off.op(op_emit_sos).u8(0).i16(4096);
    off.run(self);
    EXPECT_EQ(script_group_flags_test(SCRIPT_GROUP_SOS, 2100), 0);
}

TEST_F(ScriptRunTest, EscortOffForgetsEveryLink)
{
    dynamic& leader = world.add(0, 2500);
    Block on;
    on.op(op_escort).i16(2500).u8(1);
    on.run(self);
    EXPECT_EQ(self.leader, &leader);
    Block off;
    // Switching off names the same leader but does more than clear that one link: the escort
    // target, the order target and the current target go too, and the order becomes ORDER_SAD, so
    // none of these fields still points to the former leader.
    off.op(op_escort).i16(2500).u8(0);
    off.run(self);
    EXPECT_EQ(self.order, ORDER_SAD);
    EXPECT_EQ(self.leader, nullptr);
    EXPECT_EQ(self.escort_target, nullptr);
    EXPECT_EQ(self.order_target, nullptr);
    EXPECT_EQ(self.get_target(), nullptr);
}

// The tokens are opcode values: 0x0C is 12, the escort opcode, and 0x54 is 84, the halt opcode. A
// token that selects nothing gives 0, as 0x0C does for the mode and 0xA9 for the follow-up.
TEST(ScriptTowTokens, ModeAndFollowUpFromOpcodeTokens)
{
    EXPECT_EQ(script_tow_mode(0xA9), 2);
    EXPECT_EQ(script_tow_mode(0xAA), 1);
    EXPECT_EQ(script_tow_mode(0x0C), 0);
    EXPECT_EQ(script_tow_follow_up(0x0C), 3);
    EXPECT_EQ(script_tow_follow_up(0x11), 2);
    EXPECT_EQ(script_tow_follow_up(0x54), 1);
    EXPECT_EQ(script_tow_follow_up(0xA9), 0);
}

TEST(ScriptActionNames, NamesAndFormattedNames)
{
    char buffer[script_action_name_capacity];
    const uint8_t patrol[] = {74, 0, 0};
    EXPECT_STREQ(script_action_name(patrol, buffer), "patrol ");
    // The printed number is not the raw operand: the byte 9 comes out as 2.
    const uint8_t weather[] = {138, 9};
    EXPECT_STREQ(script_action_name(weather, buffer), "Set Weather 2");
    // The operands are three 16-bit values, one single byte (17) and four more 16-bit values, low
    // byte first. The last pair, 0xFF 0xFF, is read as signed and prints as -1.
    const uint8_t launch[] = {63, 1, 0, 2, 0, 3, 0, 17, 4, 0, 5, 0, 6, 0, 0xFF, 0xFF};
    EXPECT_STREQ(script_action_name(launch, buffer), "Launch 1,2,3,17,4,5,6,-1\n");
    // An opcode without a name is shown as its decimal number in brackets, here 158 for SCRIPT_IF.
    const uint8_t unnamed[] = {SCRIPT_IF};
    EXPECT_STREQ(script_action_name(unnamed, buffer), "(158)");
}

TEST(ScriptActionNames, WhichOpcodesAreActions)
{
    // 158, the value of SCRIPT_IF, counts as an action although it has no name. Both lists hold
    // neighbours such as 12 and 13, 18 and 19 or 52 and 53, so that a range check off by one fails
    // here.
    for (const int op : {12, 14, 18, 47, 52, 54, 71, 73, 98, 102, 146, 157, 158, 162, 163}) {
        const uint8_t instr = static_cast<uint8_t>(op);
        EXPECT_TRUE(script_op_is_action(&instr)) << op;
    }
    for (const int op : {5, 6, 10, 13, 19, 45, 53, 72, 99, 100, 101, 147, 221}) {
        const uint8_t instr = static_cast<uint8_t>(op);
        EXPECT_FALSE(script_op_is_action(&instr)) << op;
    }
}

}  // namespace
