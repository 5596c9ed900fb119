// Script ids name region items, groups, the context's relations and kinds of object; the group
// flag words are reached through them.
#include <gtest/gtest.h>

#include <string>

#include "mission/script_groups.h"
#include "mission/script_ids.h"
#include "objects/craft_slots.h"
#include "objects/dynamic.h"
#include "support/object_kit.h"
#include "script_world.h"

namespace {

// Checks how a script id is turned into an object, how an object is turned back into an id, and
// how ids reach the group flag words. The world has two regions with self in the first, so lookups
// that prefer the own region can be told from those that go on to the other. The flag words and
// the detected object are globals, and they are cleared after each test so that nothing carries
// over or points into a destroyed world.
class ScriptIdsTest : public testing::Test {
protected:
    void TearDown() override
    {
        std::fill(std::begin(script_group_flags), std::end(script_group_flags), 0);
        script_detected_object = nullptr;
    }

    test_support::ScriptWorld world_;
    dynamic& self_ = world_.add(0, 2100);
};

TEST_F(ScriptIdsTest, ItemIdsLookInTheOwnRegionFirstThenInEveryLoadedOne)
{
    dynamic& own = world_.add(0, 0);
    dynamic& far = world_.add(1, 0);
    world_.item(2).object = &own;
    // Self is in region 0 and this item's object in region 1, so it is found only when the search
    // goes on past the own region.
    world_.item(5).object = &far;
    const test_support::CapturedDebugLog log(1);
    EXPECT_EQ(script_find_object(&self_, 2), &own);
    EXPECT_EQ(script_find_object(&self_, 5), &far);
    // Item 3 exists but has no object: the result is null without an error line, unlike id 7
    // below, which belongs to no region.
    EXPECT_EQ(script_find_object(&self_, 3), nullptr) << "an item without object";
    EXPECT_EQ(log.text().find("SCRIPT ERROR"), std::string::npos) << "items in a range never log";
    EXPECT_EQ(script_find_object(&self_, 0), nullptr);
    EXPECT_EQ(log.text().find("SCRIPT ERROR"), std::string::npos) << "id 0 never logs";
    EXPECT_EQ(script_find_object(&self_, 7), nullptr) << "an item id in no region";
    EXPECT_NE(log.text().find("failed to locate id 7"), std::string::npos);
}

TEST_F(ScriptIdsTest, GroupIdsFindTheFirstLiveMatchOwnRegionFirst)
{
    // Two decoys are added before the right answer: a live match in the other region and a match
    // in the own region that is not live. Taking the first object with the id would return one of
    // them.
    world_.add(1, 3000);
    world_.add(0, 3000, false);
    dynamic& near = world_.add(0, 3000);
    EXPECT_EQ(script_find_object(&self_, 3000), &near);
    dynamic& elsewhere = world_.add(1, 3100);
    EXPECT_EQ(script_find_object(&self_, 3100), &elsewhere);
    const test_support::CapturedDebugLog log(1);
    EXPECT_EQ(script_find_object(&self_, 2200), nullptr);
    EXPECT_NE(log.text().find("failed to locate id 2200"), std::string::npos);
}

TEST_F(ScriptIdsTest, RelationAndKindIds)
{
    dynamic& launcher = world_.add(0, 0);
    dynamic& leader = world_.add(0, 0);
    dynamic& target = world_.add(1, 0);
    dynamic& disabled = world_.add(1, 0);
    dynamic& derelict = world_.add(1, 0);
    dynamic& pilot = world_.add(1, 0);
    dynamic& player = world_.add(1, 0);
    self_.launcher = &launcher;
    self_.leader = &leader;
    self_.target = &target;
    disabled.disabled = 1;
    derelict.derelict = 1;
    // The pilot has no group id, so 4104 can find it only through this second id.
    pilot.script_id2 = 4104;
    player_craft = &player;
    // The detected object is also the derelict one, so two of the ids below lead to the same
    // object.
    script_detected_object = &derelict;

    const struct {
        int id;
        const dynamic* expected;
    } cases[] = {
        {SCRIPT_ID_SELF, &self_},          {SCRIPT_ID_ANY, &self_},
        {SCRIPT_ID_PLAYER, &player},       {SCRIPT_ID_LAUNCHER, &launcher},
        {SCRIPT_ID_LEADER, &leader},       {SCRIPT_ID_TARGET, &target},
        {SCRIPT_ID_DETECTED, &derelict},   {SCRIPT_ID_DISABLED, &disabled},
        {SCRIPT_ID_DERELICT, &derelict},   {4104, &pilot},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(script_find_object(&self_, c.id), c.expected) << c.id;
        // Finding and matching have to agree: what an id finds must also match that id.
        EXPECT_TRUE(script_id_matches(&self_, c.expected, c.id)) << c.id;
    }
    EXPECT_FALSE(script_id_matches(&self_, &leader, SCRIPT_ID_LAUNCHER));
    // The two differ for id 0: it matches an object that has no mission id, but looking it up
    // finds nothing.
    EXPECT_TRUE(script_id_matches(&self_, &launcher, 0)) << "id 0 matches objects without a mission id";

    // Without the live flag even self no longer matches its own id.
    self_.flags = 0;
    EXPECT_FALSE(script_id_matches(&self_, &self_, SCRIPT_ID_SELF)) << "only live objects match";
    EXPECT_EQ(script_find_live_object(&self_, SCRIPT_ID_SELF), nullptr);
}

TEST_F(ScriptIdsTest, AnObjectIsNamedByItsGroupIdWhileLiveElseByItsItem)
{
    dynamic& planet = world_.add(1, 0, false);
    world_.item(6).object = &planet;
    EXPECT_EQ(script_id_of(&world_.area(0), &self_), 2100);
    // The planet is not live, so its item number 6 is the answer, and only in the region that
    // holds the item. Any other region gives -1.
    EXPECT_EQ(script_id_of(&world_.area(1), &planet), 6);
    EXPECT_EQ(script_id_of(&world_.area(0), &planet), -1) << "not an item of that region";
    EXPECT_EQ(script_id_of(&world_.area(0), nullptr), -1);
}

TEST_F(ScriptIdsTest, FlagWordsBelongToGroupIdsAndTheGroupsOfNamedObjects)
{
    dynamic& station = world_.add(0, 3000);
    world_.item(1).object = &station;
    // Id 1 is an item, its object is the station, and the station's group is 3000, so the bit
    // lands in the word of group 3000. Clearing it by group id and reading it by item id below
    // reaches the same word.
    script_flags_set(0x40, &self_, 1);
    EXPECT_EQ(script_group_flags_test(0xFFFF, 3000), 0x40) << "an item id reaches its object's group";
    EXPECT_EQ(script_test_flag(0x40 | 0x1, &self_, 3000), 0x40) << "the masked bits, not a boolean";
    script_flags_clear(0x40, &self_, 3000);
    EXPECT_EQ(script_test_flag(0x40, &self_, 1), 0);

    // The group functions take a group id and resolve nothing: ids outside that range are ignored
    // on set and read as 0. Naming self works only through script_flags_set, which first finds the
    // object and its group.
    script_group_flags_set(0x1, 2047);
    script_group_flags_set(0x1, SCRIPT_ID_SELF);
    EXPECT_EQ(script_group_flags_test(0x1, 2047), 0);
    EXPECT_EQ(script_group_flags_test(0x1, SCRIPT_ID_SELF), 0);
    script_flags_set(0x2, &self_, SCRIPT_ID_SELF);
    EXPECT_EQ(script_group_flags_test(0x2, 2100), 0x2) << "self's own group";
    // Item 1 still finds the station, but 12 is not a group id, so the set is dropped.
    station.script_id = 12;
    script_flags_set(0x4, &self_, 1);
    EXPECT_EQ(script_test_flag(0x4, &self_, 1), 0) << "an object outside the group ids has no word";
}

}  // namespace
