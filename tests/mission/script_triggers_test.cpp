// The event dispatchers choose handler blocks by trigger, operands and owner, and run them with
// the right context; detection blocks retire until re-armed; all-object walks survive blocks that
// take objects out of the world.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "core/region_table.h"
#include "mission/script_dispatch.h"
#include "mission/script_groups.h"
#include "mission/script_ids.h"
#include "mission/script_object.h"
#include "mission/script_signals.h"
#include "mission/script_start_services.h"
#include "mission/script_triggers.h"
#include "objects/craft_slots.h"
#include "objects/dynamic.h"
#include "objects/object_lifetime.h"
#include "script_block.h"
#include "script_world.h"
#include "support/object_kit.h"
#include "world/alliance.h"
#include "world/relations.h"

namespace {

using test_support::Block;
using test_support::Script;

// Opcodes and object ids shared by the trigger tests. The ids recur in the bytecode as two bytes,
// low byte first: 2100 is 0x0834 and is written 0x34, 0x08. The special ids appear in the same
// form: {0x00, 0x10} is 4096, the object itself, {0x01, 0x10} is 4097 and {0x02, 0x10} is 4098.
constexpr uint8_t triggers_op_flag1 = 90;
constexpr uint8_t triggers_op_flag2 = 91;
constexpr uint8_t triggers_op_halt = 84;
constexpr uint8_t triggers_op_signal = 102;
constexpr uint8_t triggers_op_destroy_planet = 144;
constexpr int16_t triggers_owner_id = 2100;
constexpr int16_t triggers_other_id = 2101;
constexpr int16_t triggers_third_id = 2102;

// Low byte of a 16-bit operand, which the bytecode stores first: 2101 is 0x0835 and gives 0x35.
uint8_t triggers_lo(int value)
{
    return static_cast<uint8_t>(value & 0xFF);
}

// High byte of a 16-bit operand, stored second: 2101 gives 0x08. The mask after the shift keeps a
// negative value within one byte, so -1 gives 0xFF.
uint8_t triggers_hi(int value)
{
    return static_cast<uint8_t>((value >> 8) & 0xFF);
}

// A block of the trigger that sets a script flag (1 or 2) in the word of a group id.
Block triggers_sets_flag(uint8_t trigger, std::vector<uint8_t> operands, int flag, int16_t group)
{
    // The block starts with an empty operand list and takes the trigger's operands as raw bytes,
    // so one helper serves triggers whose operands differ in number and width. They must come
    // before the first opcode, since the dispatcher matches them at a fixed place behind the
    // trigger.
    Block block(trigger, {});
    for (const uint8_t b : operands)
        block.u8(b);
    // Opcode, switch byte and 16-bit group id make 4 bytes. The group is named outright and not as
    // 4096, so the flag lands in the same word whichever object the block runs for.
    block.op(flag == 1 ? triggers_op_flag1 : triggers_op_flag2).u8(1).i16(group);
    return block;
}

bool triggers_flag_set(int flag, int16_t group)
{
    // The bit of flag 2 lies directly above that of flag 1, hence the shift. Any value of flag
    // other than 1 is taken as 2, here as in the block builder.
    return script_group_flags_test(flag == 1 ? SCRIPT_GROUP_FLAG1 : SCRIPT_GROUP_FLAG1 << 1, group) != 0;
}

// The group flags are one global array that outlives the world of a test. Clearing it before and
// after keeps a flag set by one test from satisfying the checks of the next.
class ScriptTriggersTest : public ::testing::Test {
protected:
    void SetUp() override { std::memset(script_group_flags, 0, sizeof script_group_flags); }
    void TearDown() override { std::memset(script_group_flags, 0, sizeof script_group_flags); }

    test_support::ScriptWorld world_;
};

// One row of the dispatcher table: a trigger, operand bytes that fit, and a call that fires the
// event. runs_all says whether the second fitting block runs as well as the first.
struct triggers_selection_case {
    const char* what;
    uint8_t trigger;
    std::vector<uint8_t> operands;
    std::function<void(dynamic&)> fire;
    bool runs_all;
};

// The object owns two blocks of the trigger that both fit the event: some dispatchers run every
// such block, the others only the first.
TEST(ScriptTriggers, EachDispatcherRunsTheFirstOrEveryFittingBlock)
{
    // Operand bytes are little-endian ids: {0x00, 0x10} is 4096, the owner itself, and {0x01,
    // 0x10} is 4097, any killer or none. A landing operand of {0xFF, 0xFF} is -1 and fits any
    // place, here 4. The damage rows use a threshold of 50 and a fall from 60 to 50, and the
    // region clear row watches region 1, which is empty while the owner stands in region 0.
    const triggers_selection_case cases[] = {
        {"first update", SCRIPT_ON_FIRST_UPDATE, {}, [](dynamic& o) { script_fire_first_update(&o); }, true},
        {"start", SCRIPT_ON_START, {}, [](dynamic& o) { script_fire_start(&o); }, false},
        {"signal", SCRIPT_ON_SIGNAL, {9, 0}, [](dynamic&) { script_fire_signal(9); }, true},
        {"activated", SCRIPT_ON_ACTIVATED, {0x00, 0x10}, [](dynamic& o) { script_fire_activated(&o); }, false},
        {"under attack", SCRIPT_ON_UNDER_ATTACK, {0x00, 0x10}, [](dynamic& o) { script_fire_under_attack(&o); }, false},
        {"damage level", SCRIPT_ON_DAMAGE_LEVEL, {0x00, 0x10, 50}, [](dynamic& o) { script_fire_damage_level(&o, 60, 50); }, false},
        {"reach", SCRIPT_ON_REACH, {1, 7, 0}, [](dynamic& o) { script_fire_reach(&o, 7, 1); }, true},
        {"region change", SCRIPT_ON_REGION_CHANGE, {1, 0}, [](dynamic& o) { script_fire_region_change(&o, 1); }, false},
        {"destroyed", SCRIPT_ON_DESTROYED, {0x00, 0x10, 0x01, 0x10}, [](dynamic& o) { script_fire_destroyed(&o, nullptr); }, true},
        {"target reached", SCRIPT_ON_TARGET_REACHED, {0x00, 0x10, 0x01, 0x10}, [](dynamic& o) { script_fire_target_reached(&o, nullptr); }, true},
        {"disabled", SCRIPT_ON_DISABLED, {0x00, 0x10}, [](dynamic& o) { script_fire_disabled(&o); }, true},
        {"removed", SCRIPT_ON_REMOVED, {0x00, 0x10}, [](dynamic& o) { script_fire_removed(&o); }, true},
        {"region clear", SCRIPT_ON_REGION_CLEAR, {1, 0}, [](dynamic&) { script_fire_region_clear(); }, true},
        {"docked", SCRIPT_ON_DOCKED, {triggers_lo(triggers_other_id), triggers_hi(triggers_other_id)}, [](dynamic& o) { script_fire_docked(&o, triggers_other_id); }, true},
        {"landed", SCRIPT_ON_LANDED, {0xFF, 0xFF}, [](dynamic& o) { script_fire_landed(&o, 4); }, true},
    };
    for (const triggers_selection_case& c : cases) {
        std::memset(script_group_flags, 0, sizeof script_group_flags);
        // Each case gets a world of its own, so objects, scripts and remembered event state cannot
        // carry over from the row before. Only the global flags need clearing by hand.
        test_support::ScriptWorld world;
        dynamic& object = world.add(0, triggers_owner_id);
        // The two blocks have the same trigger and operands and differ only in the flag they set.
        // Flag 1 thus shows that the event reached the script, and flag 2 whether the dispatcher
        // went on after its first match.
        Script script({triggers_sets_flag(c.trigger, c.operands, 1, triggers_owner_id), triggers_sets_flag(c.trigger, c.operands, 2, triggers_owner_id)});
        script.attach(object);
        c.fire(object);
        EXPECT_TRUE(triggers_flag_set(1, triggers_owner_id)) << c.what;
        EXPECT_EQ(triggers_flag_set(2, triggers_owner_id), c.runs_all) << c.what;
    }
    // This test does not use the fixture, so it clears the global flags itself before the next one
    // starts.
    std::memset(script_group_flags, 0, sizeof script_group_flags);
}

struct triggers_operand_case {
    const char* what;
    uint8_t trigger;
    std::vector<uint8_t> operands;
    std::function<void(dynamic&)> fire;
};

// Blocks whose operands do not fit the event stay idle.
TEST(ScriptTriggers, BlocksWhoseOperandsDoNotFitStayIdle)
{
    // Several rows give the block and the event the same negative value, such as a reach id of -1
    // on both sides. Equal numbers are not enough there: a negative reach, region or dock id fits
    // no block. In the killer row, 4098 asks for the player and the kill has no killer.
    const triggers_operand_case cases[] = {
        {"signal of another key", SCRIPT_ON_SIGNAL, {8, 0}, [](dynamic&) { script_fire_signal(9); }},
        {"reach of the other kind", SCRIPT_ON_REACH, {0, 7, 0}, [](dynamic& o) { script_fire_reach(&o, 7, 1); }},
        {"reach of another id", SCRIPT_ON_REACH, {1, 8, 0}, [](dynamic& o) { script_fire_reach(&o, 7, 1); }},
        {"negative reach id", SCRIPT_ON_REACH, {1, 0xFF, 0xFF}, [](dynamic& o) { script_fire_reach(&o, -1, 1); }},
        {"another region", SCRIPT_ON_REGION_CHANGE, {0, 0}, [](dynamic& o) { script_fire_region_change(&o, 1); }},
        {"negative region", SCRIPT_ON_REGION_CHANGE, {0xFF, 0xFF}, [](dynamic& o) { script_fire_region_change(&o, -1); }},
        {"docked with another", SCRIPT_ON_DOCKED, {triggers_lo(triggers_third_id), triggers_hi(triggers_third_id)}, [](dynamic& o) { script_fire_docked(&o, triggers_other_id); }},
        {"negative dock id", SCRIPT_ON_DOCKED, {0xFF, 0xFF}, [](dynamic& o) { script_fire_docked(&o, -1); }},
        {"landed elsewhere", SCRIPT_ON_LANDED, {5, 0}, [](dynamic& o) { script_fire_landed(&o, 4); }},
        {"destroyed by a named killer, none", SCRIPT_ON_DESTROYED, {0x00, 0x10, 0x02, 0x10}, [](dynamic& o) { script_fire_destroyed(&o, nullptr); }},
        {"disabled names another", SCRIPT_ON_DISABLED, {triggers_lo(triggers_third_id), triggers_hi(triggers_third_id)}, [](dynamic& o) { script_fire_disabled(&o); }},
        {"region clear of a region past the table", SCRIPT_ON_REGION_CLEAR, {2, 0}, [](dynamic&) { script_fire_region_clear(); }},
    };
    for (const triggers_operand_case& c : cases) {
        std::memset(script_group_flags, 0, sizeof script_group_flags);
        test_support::ScriptWorld world;
        dynamic& object = world.add(0, triggers_owner_id);
        Script script({triggers_sets_flag(c.trigger, c.operands, 1, triggers_owner_id)});
        script.attach(object);
        c.fire(object);
        EXPECT_FALSE(triggers_flag_set(1, triggers_owner_id)) << c.what;
    }
    std::memset(script_group_flags, 0, sizeof script_group_flags);
}

TEST_F(ScriptTriggersTest, EventsSetTheirGroupFlagBeforeAnyBlockRuns)
{
    dynamic& object = world_.add(0, triggers_owner_id);
    // The block sees the flag already: the destroyed condition of its own group holds.
    Block block(SCRIPT_ON_DESTROYED, {0x00, 0x10, 0x01, 0x10});
    // SCRIPT_IF_NOT jumps over the 4-byte flag instruction when condition 5 fails. Flag 1 can
    // therefore be set only if the destroyed bit of the group was already there when the block
    // ran.
    block.condition(SCRIPT_IF_NOT, 5, triggers_owner_id, 0, 4).op(triggers_op_flag1).u8(1).i16(triggers_owner_id);
    Script script({block});
    script.attach(object);
    script_fire_destroyed(&object, nullptr);
    EXPECT_TRUE(triggers_flag_set(1, triggers_owner_id));

    struct bit_case {
        const char* what;
        std::function<void()> fire;
        int32_t bit;
    };
    // The attached script has no block for these events, so the bits come from the dispatchers
    // themselves and not from an action. The odd operands, such as a landing at -1, do not keep
    // the bit from being set.
    const bit_case bits[] = {
        {"disabled", [&] { script_fire_disabled(&object); }, SCRIPT_GROUP_DISABLED},
        {"docked", [&] { script_fire_docked(&object, 3); }, SCRIPT_GROUP_DOCKED},
        {"target reached", [&] { script_fire_target_reached(&object, nullptr); }, SCRIPT_GROUP_TARGET_REACHED},
        {"landed", [&] { script_fire_landed(&object, -1); }, SCRIPT_GROUP_LANDED},
        {"activated", [&] { script_fire_activated(&object); }, SCRIPT_GROUP_ACTIVE},
    };
    for (const bit_case& c : bits) {
        c.fire();
        EXPECT_NE(script_group_flags_test(c.bit, triggers_owner_id), 0) << c.what;
    }
    EXPECT_TRUE(script_object_active(&object));
    // This relies on the activated case having run: removal must take back a bit that is really
    // set, and script_object_active follows that bit.
    script_fire_removed(&object);
    EXPECT_EQ(script_group_flags_test(SCRIPT_GROUP_ACTIVE, triggers_owner_id), 0) << "removed clears the active bit";
    EXPECT_FALSE(script_object_active(&object));
}

// The watcher's block runs with the activated object as its context: "self" there is the
// activated object.
TEST_F(ScriptTriggersTest, AnActivatedBlockRunsForTheActivatedObject)
{
    dynamic& watcher = world_.add(0, triggers_owner_id);
    dynamic& woken = world_.add(1, triggers_other_id);
    // The operand names the object to be watched, whereas the 4096 in the halt below is resolved
    // when the block runs. The two objects lie in different regions, so the event also reaches
    // scripts outside the region of the activated object.
    Block block(SCRIPT_ON_ACTIVATED, {triggers_lo(triggers_other_id), triggers_hi(triggers_other_id)});
    block.op(triggers_op_halt).u8(1).i16(4096);
    Script script({block});
    script.attach(watcher);
    script_fire_activated(&woken);
    EXPECT_EQ(woken.halted, 1);
    EXPECT_EQ(watcher.halted, 0);
}

TEST_F(ScriptTriggersTest, ADamageLevelFiresOnlyWhenTheFallCrossesItsThreshold)
{
    struct crossing {
        int before;
        int after;
        bool fires;
    };
    // The block fires when the level before is above the threshold and the level after is at or
    // below it. With a threshold of 50, 51 to 50 fires, 50 to 40 does not because the level was
    // already there, and 70 to 60 does not because it stays above.
    const crossing cases[] = {{60, 50, true}, {60, 40, true}, {51, 50, true}, {50, 40, false}, {40, 30, false}, {70, 60, false}};
    dynamic& object = world_.add(0, triggers_owner_id);
    // One script serves all the cases. Three of them fire in a row, which also shows that a damage
    // block, unlike a detection block, does not retire after it has run.
    Script script({triggers_sets_flag(SCRIPT_ON_DAMAGE_LEVEL, {0x00, 0x10, 50}, 1, triggers_owner_id)});
    script.attach(object);
    for (const crossing& c : cases) {
        std::memset(script_group_flags, 0, sizeof script_group_flags);
        script_fire_damage_level(&object, c.before, c.after);
        EXPECT_EQ(triggers_flag_set(1, triggers_owner_id), c.fires) << c.before << " -> " << c.after;
    }
}

// Two objects of the region watch the same crossing: the first in the region's list acts alone.
TEST_F(ScriptTriggersTest, OnlyTheFirstDamageBlockOfTheRegionRuns)
{
    dynamic& hurt = world_.add(0, triggers_owner_id);
    dynamic& first = world_.add(0, triggers_other_id);
    dynamic& second = world_.add(0, triggers_third_id);
    // Each watcher sets the flag in its own group word, so the two outcomes can be told apart
    // although both blocks watch the same object and threshold.
    Script first_script({triggers_sets_flag(SCRIPT_ON_DAMAGE_LEVEL, {triggers_lo(triggers_owner_id), triggers_hi(triggers_owner_id), 50}, 1, triggers_other_id)});
    Script second_script({triggers_sets_flag(SCRIPT_ON_DAMAGE_LEVEL, {triggers_lo(triggers_owner_id), triggers_hi(triggers_owner_id), 50}, 1, triggers_third_id)});
    first_script.attach(first);
    second_script.attach(second);
    script_fire_damage_level(&hurt, 60, 50);
    EXPECT_TRUE(triggers_flag_set(1, triggers_other_id));
    EXPECT_FALSE(triggers_flag_set(1, triggers_third_id));
}

TEST_F(ScriptTriggersTest, TheSameReachIdTwiceInARowRunsTheBlocksOnce)
{
    dynamic& object = world_.add(0, triggers_owner_id);
    // script_fire_word holds the last reach id reported for the object. Starting from -1 makes
    // sure that the first event with id 7 is not taken for a repeat.
    object.script_fire_word = -1;
    Script script({triggers_sets_flag(SCRIPT_ON_REACH, {0, 7, 0}, 1, triggers_owner_id)});
    script.attach(object);
    script_fire_reach(&object, 7, 0);
    EXPECT_TRUE(triggers_flag_set(1, triggers_owner_id));
    std::memset(script_group_flags, 0, sizeof script_group_flags);
    script_fire_reach(&object, 7, 0);
    EXPECT_FALSE(triggers_flag_set(1, triggers_owner_id)) << "a repeat is ignored";
    // No block asks for id 8, but the event still replaces the remembered id. That is what lets
    // the following 7 through; the check compares with the last id only and keeps no list of
    // earlier ones.
    script_fire_reach(&object, 8, 0);
    script_fire_reach(&object, 7, 0);
    EXPECT_TRUE(triggers_flag_set(1, triggers_owner_id)) << "another id in between lets it through again";
}

// A third object watches the kill: killer id 4097 takes any killer or none, 4098 only the player.
TEST_F(ScriptTriggersTest, AKillerIdOfThePlayerFiresOnlyForThePlayersKill)
{
    dynamic& victim = world_.add(0, triggers_owner_id);
    dynamic& other_killer = world_.add(0, triggers_other_id);
    dynamic& watcher = world_.add(1, triggers_third_id);
    // The player is recognised by the object that player_craft points to, so a craft slot is made
    // live and put there before the kill is reported.
    player_craft = &craft_slots[0];
    player_craft->flags |= DYN_FLAG_LIVE;
    // The first block asks for 4098 (0x02, 0x10) and the second for 4097 (0x01, 0x10). With both
    // in one script, a kill by another object sets flag 2 but not flag 1, which shows that the
    // killer was compared and the event did arrive.
    Script script({triggers_sets_flag(SCRIPT_ON_DESTROYED, {triggers_lo(triggers_owner_id), triggers_hi(triggers_owner_id), 0x02, 0x10}, 1, triggers_third_id),
                   triggers_sets_flag(SCRIPT_ON_DESTROYED, {triggers_lo(triggers_owner_id), triggers_hi(triggers_owner_id), 0x01, 0x10}, 2, triggers_third_id)});
    script.attach(watcher);
    struct kill_case {
        const char* what;
        dynamic* killer;
        bool player_block;
    };
    const kill_case cases[] = {{"the player", player_craft, true}, {"another", &other_killer, false}, {"none", nullptr, false}};
    for (const kill_case& c : cases) {
        std::memset(script_group_flags, 0, sizeof script_group_flags);
        script_fire_destroyed(&victim, c.killer);
        EXPECT_EQ(triggers_flag_set(1, triggers_third_id), c.player_block) << c.what;
        EXPECT_TRUE(triggers_flag_set(2, triggers_third_id)) << c.what << ": any killer";
    }
}

// The own blocks run with the object as context, the others' blocks with their owner.
TEST_F(ScriptTriggersTest, ADestroyedObjectsOwnBlocksRunBeforeTheWatchers)
{
    dynamic& victim = world_.add(1, triggers_owner_id);
    dynamic& watcher = world_.add(0, triggers_other_id);
    Block own(SCRIPT_ON_DESTROYED, {0x00, 0x10, 0x01, 0x10});
    // Both blocks halt 4096, so each object's own halted byte tells which context its block had.
    // Were the watcher's block run for the victim, as an activated block is run for the activated
    // object, the watcher's byte would stay 0.
    own.op(triggers_op_halt).u8(1).i16(4096);
    Block watching(SCRIPT_ON_DESTROYED, {triggers_lo(triggers_owner_id), triggers_hi(triggers_owner_id), 0x01, 0x10});
    watching.op(triggers_op_halt).u8(1).i16(4096);
    Script victim_script({own});
    Script watcher_script({watching});
    victim_script.attach(victim);
    watcher_script.attach(watcher);
    script_fire_destroyed(&victim, nullptr);
    EXPECT_EQ(victim.halted, 1);
    EXPECT_EQ(watcher.halted, 1);
}

// Adds a watcher with a ready contact list to the trigger fixture. Its contacts pointer leads into
// the array of the fixture, so a test can change what the watcher sees by writing to that array.
// One contact is not live; the other has race 3 and side 2, the values the filter masks are tested
// against.
class ScriptDetectTest : public ScriptTriggersTest {
protected:
    void SetUp() override
    {
        // The base must run first: it clears the group flags, and overriding SetUp would otherwise
        // leave that out.
        ScriptTriggersTest::SetUp();
        contact_list_[0] = &world_.add(1, triggers_other_id, false);  // not live: passed over
        contact_list_[1] = &world_.add(1, triggers_third_id);
        contact_list_[1]->race = 3;
        contact_list_[1]->side = 2;
        watcher_.contacts = contact_list_;
        watcher_.n_contacts = 2;
    }

    // A filter block: race and caste masks, then the id and class lists.
    static Block filter(uint32_t races, uint32_t castes, std::vector<int16_t> ids, std::vector<int16_t> classes)
    {
        const auto total = static_cast<int>(ids.size() + classes.size());
        Block block(SCRIPT_ON_DETECT, {});
        // The masks hold one bit for each race and caste, so race 3 is admitted by 1 << 3, which
        // is 8. The total comes before the separate counts and must equal their sum, because the
        // length of the block is worked out from it; a smaller total would make list entries be
        // read as instructions.
        block.i32(static_cast<int32_t>(races)).i32(static_cast<int32_t>(castes)).i16(total);
        // Four counts stand here, and the second and fourth stay 0. The lists that follow must
        // keep the order of the counts, ids before classes.
        block.i16(static_cast<int>(ids.size())).i16(0).i16(static_cast<int>(classes.size())).i16(0);
        for (const int16_t id : ids)
            block.i16(id);
        for (const int16_t id : classes)
            block.i16(id);
        // 4121 is the detected object, while 4096 would be the watcher. Halting it marks which
        // contact the filter chose.
        block.op(triggers_op_halt).u8(1).i16(4121);
        return block;
    }

    // The watcher comes from the world of the base class, which is complete before this member is
    // initialised.
    dynamic& watcher_ = world_.add(0, triggers_owner_id);
    dynamic* contact_list_[2] = {};
};

TEST_F(ScriptDetectTest, AFilterBlockFiresOnceUntilItsEventReArmsIt)
{
    Script script({filter(1u << 3, 0, {}, {})});
    script.attach(watcher_);
    script_fire_detect(&watcher_);
    EXPECT_EQ(contact_list_[1]->halted, 1) << "the detected object is id 4121 while the block runs";
    // The block retires by having its trigger byte overwritten in the script itself. The state
    // lives in the bytecode, so a script buffer that has fired differs from a fresh one.
    EXPECT_EQ(watcher_.script[script_block_offset], SCRIPT_ON_DETECT_DONE);
    // Both context pointers must be cleared after the run, or an id such as 4121 in a later block
    // could still resolve to this contact.
    EXPECT_EQ(script_object, nullptr);
    EXPECT_EQ(script_detected_object, nullptr);

    contact_list_[1]->halted = 0;
    script_fire_detect(&watcher_);
    EXPECT_EQ(contact_list_[1]->halted, 0) << "a fired block is passed over";

    // Re-arming returns the byte it found, here the retired trigger, and puts the live trigger
    // back. The offset has to point to the trigger byte of the block.
    EXPECT_EQ(script_rearm_detect(&watcher_, script_block_offset), SCRIPT_ON_DETECT_DONE);
    script_fire_detect(&watcher_);
    EXPECT_EQ(contact_list_[1]->halted, 1) << "re-armed";
}

TEST_F(ScriptDetectTest, TheThreatScanEndsByTellingTheScriptsWhatItDetected)
{
    // The scan rebuilds the contact list from the watcher's region before the scripts hear of it, so
    // the list starts empty: whatever the block finds, the scan found. All are fighters of a type
    // index of their own (index 0 would make them platforms, which craft do not count as contacts).
    constexpr int16_t near_id = 2103;
    // The type lives on the stack of this test while the objects belong to the fixture's world,
    // which outlives it. The loop at the end takes the pointers out again before the type goes
    // away.
    objdef craft_type;
    craft_type.type = OBJTYPE_FIGHTER;
    dynamic& not_live = world_.add(0, triggers_other_id, false);
    dynamic& near = world_.add(0, near_id);
    near.race = 3;
    near.side = 2;
    near.status = STATUS_ACTIVE;
    // Passes the filter, but sits in the other region.
    dynamic* const elsewhere = contact_list_[1];
    elsewhere->status = STATUS_ACTIVE;
    for (dynamic* o : {&watcher_, &not_live, &near, elsewhere}) {
        o->objdef = &craft_type;
        o->objdef_index = 1;
    }
    // Emptying both entries removes what SetUp put there, so a contact found below can only have
    // been entered by the scan.
    contact_list_[0] = contact_list_[1] = nullptr;
    Script script({filter(1u << 3, 0, {}, {})});
    script.attach(watcher_);
    // The call fills the contact list and then fires the detect event itself. No dispatcher is
    // called here, so the halt and the retired trigger show that the two are joined in this order.
    watcher_.scan_threats();
    EXPECT_EQ(contact_list_[0], &near) << "the live object of the watcher's region is its one contact";
    EXPECT_EQ(contact_list_[1], nullptr) << "neither the object that is not live nor the one elsewhere";
    EXPECT_EQ(near.halted, 1);
    EXPECT_EQ(elsewhere->halted, 0);
    EXPECT_EQ(watcher_.script[script_block_offset], SCRIPT_ON_DETECT_DONE);
    for (dynamic* o : {&watcher_, &not_live, &near, elsewhere}) {
        o->objdef = nullptr;
        o->objdef_index = 0;
    }
}

TEST_F(ScriptDetectTest, TheFilterTestsIdsThenMasksThenClasses)
{
    struct filter_case {
        const char* what;
        uint32_t races;
        uint32_t castes;
        std::vector<int16_t> ids;
        std::vector<int16_t> classes;
        bool finds;
    };
    // A listed id is enough without any masks, while an unlisted one with both masks 0 finds
    // nothing. A single zero mask is passed over when the other is set, but with both set both
    // must admit: race bit 3 fits, yet caste bit 1 refuses side 2. A class list narrows further
    // and shuts out a contact without a class. An object that is not live is not found even by its
    // id.
    const filter_case cases[] = {
        {"an id", 0, 0, {triggers_third_id}, {}, true},
        {"no id and no masks", 0, 0, {triggers_owner_id}, {}, false},
        {"race admitted", 1u << 3, 0, {}, {}, true},
        {"race refused", 1u << 4, 0, {}, {}, false},
        {"caste admitted", 0, 1u << 2, {}, {}, true},
        {"caste refused", 1u << 3, 1u << 1, {}, {}, false},
        {"class listed, the contact has none", 1u << 3, 0, {}, {12}, false},
        {"the not-live contact's id", 0, 0, {triggers_other_id}, {}, false},
    };
    for (const filter_case& c : cases) {
        contact_list_[1]->halted = 0;
        // A new script is built for each case, because one that has fired is marked as done in its
        // own bytes and would stay silent for the rest.
        Script script({filter(c.races, c.castes, c.ids, c.classes)});
        script.attach(watcher_);
        script_fire_detect(&watcher_);
        EXPECT_EQ(contact_list_[1]->halted, c.finds ? 1 : 0) << c.what;
    }
}

TEST_F(ScriptDetectTest, AnIdBlockFindsItsIdAndRetires)
{
    Block block(SCRIPT_ON_DETECT_ID, {triggers_lo(triggers_third_id), triggers_hi(triggers_third_id)});
    // Here 4096 halts the watcher: the detected object is only the reason for the run, and the
    // context remains the owner of the script.
    block.op(triggers_op_halt).u8(1).i16(4096);
    Script script({block});
    script.attach(watcher_);
    script_fire_detect(&watcher_);
    EXPECT_EQ(watcher_.halted, 1);
    // An id block has a retired value of its own, distinct from that of a filter block, so
    // re-arming can tell which trigger to put back.
    EXPECT_EQ(watcher_.script[script_block_offset], SCRIPT_ON_DETECT_ID_DONE);
    EXPECT_EQ(script_rearm_detect(&watcher_, script_block_offset), SCRIPT_ON_DETECT_ID_DONE);
    EXPECT_EQ(watcher_.script[script_block_offset], SCRIPT_ON_DETECT_ID);
}

// Lists whose counts add up past the total the block's length was taken from are not read.
TEST_F(ScriptDetectTest, AFilterWhoseCountsExceedItsTotalFindsNothing)
{
    Block block(SCRIPT_ON_DETECT, {});
    // The total says 1 entry, which is 2 bytes, while the id count claims 40, which would be 80.
    // The one id present is that of a live contact, so a reader that trusted the count would find
    // it at once and halt the watcher.
    block.i32(0).i32(0).i16(1).i16(40).i16(0).i16(0).i16(0).i16(triggers_third_id);
    block.op(triggers_op_halt).u8(1).i16(4096);
    Script script({block});
    script.attach(watcher_);
    const test_support::CapturedDebugLog log(1);
    script_fire_detect(&watcher_);
    EXPECT_EQ(watcher_.halted, 0);
    EXPECT_NE(log.text().find("SCRIPT ERROR"), std::string::npos) << log.text();
}

TEST_F(ScriptTriggersTest, ARegionClearBlockRunsWhileItsRegionHoldsNoHostile)
{
    // Race 0 at peace with itself, so only a marked relation makes an enemy.
    const uint8_t kept_relation = race_relations[0][0];
    race_relations[0][0] = race_allied;
    dynamic& watcher = world_.add(0, triggers_owner_id);
    dynamic& stranger = world_.add(1, triggers_other_id);
    Script script({triggers_sets_flag(SCRIPT_ON_REGION_CLEAR, {1, 0}, 1, triggers_owner_id)});
    script.attach(watcher);
    // The stranger already stands in region 1, yet the block runs: clear means that no hostile is
    // there, not that the region is empty.
    script_fire_region_clear();
    EXPECT_TRUE(triggers_flag_set(1, triggers_owner_id));

    std::memset(script_group_flags, 0, sizeof script_group_flags);
    // Marks the two as enemies in spite of their allied races. A relation between two objects thus
    // outweighs the one between their races.
    alliance_link(&stranger, &watcher, true);
    script_fire_region_clear();
    EXPECT_FALSE(triggers_flag_set(1, triggers_owner_id)) << "a hostile in the watched region";
    EXPECT_FALSE(region_has_no_hostiles(world_.area(1), &watcher));
    // The link is forgotten from both sides, so neither object keeps a relation to the other when
    // the world is taken down.
    forget_in_relations(stranger, &watcher);
    forget_in_relations(watcher, &stranger);
    race_relations[0][0] = kept_relation;
}

// A signal block destroys a planet whose objects also wait for the signal: the walk passes over
// the objects given back (ASan sees any read of them).
TEST_F(ScriptTriggersTest, AnAllObjectWalkPassesOverObjectsABlockGaveBack)
{
    region& surface = world_.area(1);
    surface.surface_kind = 7;
    char name[] = "Testplanet";
    // The name is a local array, so the region only borrows it. The pointer is set back to null at
    // the end because the region belongs to the fixture's world and outlives the array.
    surface.name = name;
    dynamic& destroyer = world_.add(0, triggers_owner_id);
    Block destroy(SCRIPT_ON_SIGNAL, {3, 0});
    // The operand is region 1, while the destroyer stands in region 0 and so survives its own
    // action.
    destroy.op(triggers_op_destroy_planet).i16(1);
    Script destroyer_script({destroy});
    destroyer_script.attach(destroyer);
    Script victims_script({triggers_sets_flag(SCRIPT_ON_SIGNAL, {3, 0}, 1, triggers_other_id)});
    for (int i = 0; i < 3; ++i) {
        // The victims are allocated through the object pool and not added by the test world,
        // because the destroy action gives them back during the signal. They share one script, so
        // any of them that still ran would set the same flag.
        dynamic* const victim = dynamic_allocate();
        victim->flags |= DYN_FLAG_LIVE;
        world_.place(*victim, 1);
        victims_script.attach(*victim);
    }
    // The release count only matters as a difference: it is read before the signal, and a higher
    // value afterwards proves that objects were given back while the walk was under way.
    const uint32_t releases = dynamic_release_count;
    script_fire_signal(3);
    EXPECT_GT(dynamic_release_count, releases) << "the planet's objects were given back";
    EXPECT_EQ(surface.objects, nullptr);
    EXPECT_FALSE(triggers_flag_set(1, triggers_other_id)) << "no block of a given-back object ran";
    surface.name = nullptr;
}

// A signal sent with no delay runs its blocks inside the block that sends it.
TEST_F(ScriptTriggersTest, ASignalWithoutDelayRunsNestedAtOnce)
{
    dynamic& sender = world_.add(0, triggers_owner_id);
    dynamic& receiver = world_.add(1, triggers_other_id);
    Block send(SCRIPT_ON_SIGNAL, {1, 0});
    // The operands are the signal key 2 and a 32-bit delay of 0.
    send.op(triggers_op_signal).i16(2).i32(0);
    // The branch jumps over the 4-byte flag instruction unless condition 10 finds the receiver's
    // flag. A signal left for a later update would not have set it yet, and the sender's flag
    // would stay clear. The sender's run must also pick up at this instruction once the nested one
    // has ended.
    send.condition(SCRIPT_IF_NOT, 10, triggers_other_id, 0, 4).op(triggers_op_flag1).u8(1).i16(triggers_owner_id);
    Script sender_script({send});
    Script receiver_script({triggers_sets_flag(SCRIPT_ON_SIGNAL, {2, 0}, 1, triggers_other_id)});
    sender_script.attach(sender);
    receiver_script.attach(receiver);
    script_fire_signal(1);
    EXPECT_TRUE(triggers_flag_set(1, triggers_other_id));
    EXPECT_TRUE(triggers_flag_set(1, triggers_owner_id)) << "the sender's next instruction saw the receiver's flag";
}

}  // namespace
