// The 36 condition tests against a small world, and how IF and IF_NOT branch on them.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "mission/campaign.h"
#include "mission/script_bytecode.h"
#include "mission/script_conditions.h"
#include "mission/script_groups.h"
#include "objects/craft_slots.h"
#include "objects/dynamic.h"
#include "ship/gamer.h"
#include "support/object_kit.h"
#include "script_world.h"

namespace {

// Builds a small two-region world around one object of group 2100 and checks what the condition
// codes answer about it. The fixture places a command craft, a player craft, a towing pair and an
// attacked object, and fills the gamer, group flag and campaign globals that the conditions read.
// The tests then call script_condition_test for the raw value or script_condition_branch for the
// decision of a whole record. Much of this state is global, so it is set before each test and
// cleared after it.
class ScriptConditionsTest : public testing::Test {
protected:
    void SetUp() override
    {
        // The command craft lies exactly radius + radius + 100 away.
        command_.slot = 0;
        command_.flags = DYN_FLAG_LIVE;
        command_.pos = {102.0, 0.0, 0.0};
        world_.place(command_, 0);
        player_.pos = {0.0, 50.0, 0.0};
        player_.race = 4;
        player_.side = 2;
        player_craft = &player_;
        // The tow is linked from both ends, so the towing craft and the towed one agree about it.
        tower_.towing = &towed_;
        towed_.towed_by = &tower_;
        other_.race = 5;
        other_.side = 3;
        other_.attack_reported = 1;
        other_.integrity = 40;
        // With radii of 1 each, 30 away leaves a gap of 28, so a range of 27 is just too short in
        // the cases for code 24.
        other_.pos = {0.0, 0.0, 30.0};
        gamer_->career = 3;
        gamer_->rank = 2;
        gamer_->experience = 500;
        gamer_->status = 1;
        gamer = gamer_.get();
        // 0x40 is the bit of script flag 1, so shifting it by two gives flag 3, 0x100. Flag 1
        // stays clear, and codes 10 and 12 can be told apart.
        script_group_flags_set(0x40 << 2, 2100);
        script_group_flags_set(SCRIPT_GROUP_LANDED, 2300);
        CampaignStep step;
        step.id = 12;
        // The step's id is 12 but its index is 0, so code 3 matches only if it compares the id of
        // the current step and not its place in the list.
        campaign_steps = {step};
        campaign_step_index = 0;
    }

    void TearDown() override
    {
        // The global points at the object owned by gamer_, which goes away with the fixture.
        gamer = nullptr;
        // The flag words are shared by the whole program, and bits left here would reach later
        // tests.
        std::fill(std::begin(script_group_flags), std::end(script_group_flags), 0);
        campaign_steps.clear();
        campaign_step_index = -1;
    }

    // Must stay the first member: the references below are initialised in declaration order by
    // calling add() on it.
    test_support::ScriptWorld world_;
    dynamic& self_ = world_.add(0, 2100);
    craft_slot& command_ = craft_slots[0];
    dynamic& player_ = world_.add(1, 2500);
    dynamic& tower_ = world_.add(0, 2200);
    dynamic& towed_ = world_.add(0, 2201);
    dynamic& other_ = world_.add(0, 2300);
    std::unique_ptr<GAMER_CLASS> gamer_ = std::make_unique<GAMER_CLASS>();
};

TEST_F(ScriptConditionsTest, EveryCodeAgainstTheWorld)
{
    const struct {
        int code;
        int a1;
        int a2;
        // The raw result, not just 0 or 1: a flag test gives the masked bit, so code 12 answers
        // 0x100 and the landed test answers its own flag value.
        int32_t value;
        const char* what;
    } cases[] = {
        {0, 0, 0, 1, "in the command craft's region"},
        {0, 0, 100, 1, "not beyond: an equal distance is near"},
        {0, 0, 99, 0, "beyond"},
        {1, 0, 0, 0, "the player is in another region"},
        {2, 0, 100, 0, "within: an equal distance is not"},
        {2, 0, 101, 1, "within the command craft's range"},
        {3, 12, 0, 1, "the current step"},
        {3, 11, 0, 0, "another step"},
        {12, 2100, 0, 0x100, "script flag 3 of self's group"},
        {10, 2100, 0, 0, "script flag 1 unset"},
        {34, 2300, 0, SCRIPT_GROUP_LANDED, "landed"},
        {19, 2100, 0, 1, "in region 0"},
        {19, 2100, 1, 0, "not in region 1"},
        {19, 2100, 9, 0, "a region index outside the table"},
        {20, 2201, 0, 1, "towed"},
        {21, 2201, 2200, 1, "towed by its tower"},
        {21, 2201, 2300, 0, "towed by another"},
        {20, 2200, 0, 0, "the tower is not towed"},
        {22, 4099, 7, 0, "no command craft id here"},
        {23, 0, 0, 1, "always"},
        {24, 2300, 0, 1, "an object in self's region"},
        {24, 2300, 27, 0, "30 away is beyond 1 + 1 + 27"},
        {24, 2500, 0, 0, "an object in another region"},
        {25, 2300, 0x0305, 1, "race 5, caste 3"},
        {25, 2300, 0x0503, 0, "race 3, caste 5"},
        {26, 2300, 0, 1, "under attack"},
        {27, 2300, 40, 1, "health at most 40"},
        {27, 2300, 39, 0, "health above 39"},
        {28, 0, 0, 1, "gamer status 1"},
        {29, 500, 0, 1, "score at least 500"},
        {29, 501, 0, 0, "score below 501"},
        {30, 2, 0, 1, "rank"},
        {32, 4, 0, 1, "the player's race"},
        {33, 2, 0, 1, "the player's caste"},
        {35, 3, 0, 1, "career"},
        {35, 4, 0, 0, "another career"},
        {36, 0, 0, 0, "no such test"},
        {200, 0, 0, 0, "no such test"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(script_condition_test(&self_, c.code, c.a1, c.a2), c.value) << c.code << ": " << c.what;
}

TEST_F(ScriptConditionsTest, TestsWithoutTheirObjectAreFalse)
{
    // Codes 2 and 32 must cope with a missing player craft and answer false.
    player_craft = nullptr;
    EXPECT_EQ(script_condition_test(&self_, 2, 0, 0), 0) << "no player craft: not even the command craft counts";
    EXPECT_EQ(script_condition_test(&self_, 32, 4, 0), 0);
    gamer = nullptr;
    EXPECT_EQ(script_condition_test(&self_, 35, 3, 0), 0);
    // The log is captured from here on, so the line looked for can come only from the lookup of
    // 2999.
    const test_support::CapturedDebugLog log(1);
    EXPECT_EQ(script_condition_test(&self_, 26, 2999, 0), 0);
    EXPECT_NE(log.text().find("failed to locate id 2999"), std::string::npos);
}

TEST_F(ScriptConditionsTest, IfBranchesOnTrueAndIfNotOnFalse)
{
    // The bytes 0x34, 0x08 are 0x0834, group 2100, whose flag 3 the fixture has set. The test
    // value is 0x100, and the branch has to treat any nonzero value as true.
    const uint8_t if_flag[] = {SCRIPT_IF, 12, 0x34, 0x08, 0, 0, 4, 0};
    const uint8_t if_not_flag[] = {SCRIPT_IF_NOT, 12, 0x34, 0x08, 0, 0, 4, 0};
    // Code 36 has no test and counts as false, so IF does not branch on it and IF_NOT does.
    const uint8_t if_unknown[] = {SCRIPT_IF, 36, 0, 0, 0, 0, 4, 0};
    const uint8_t if_not_unknown[] = {SCRIPT_IF_NOT, 36, 0, 0, 0, 0, 4, 0};
    EXPECT_TRUE(script_condition_branch(&self_, if_flag));
    EXPECT_FALSE(script_condition_branch(&self_, if_not_flag));
    EXPECT_FALSE(script_condition_branch(&self_, if_unknown));
    EXPECT_TRUE(script_condition_branch(&self_, if_not_unknown));

    const test_support::CapturedDebugLog log(1);
    // Code 23 is true whatever its arguments, and its id of 0 must not produce an error line as an
    // unknown id would.
    const uint8_t always_none[] = {SCRIPT_IF, 23, 0, 0, 0, 0, 4, 0};
    EXPECT_TRUE(script_condition_branch(&self_, always_none));
    EXPECT_EQ(log.text().find("SCRIPT ERROR"), std::string::npos) << "id 0 resolves without a line";
}

}  // namespace
