// Signals and the scenario start choose handler blocks and run them; the walk over every object
// survives objects taken out of the world.
#include <gtest/gtest.h>

#include <vector>

#include "core/region_table.h"
#include "mission/script_dispatch.h"
#include "mission/script_signals.h"
#include "mission/script_start_services.h"
#include "objects/dynamic.h"
#include "objects/object_lifetime.h"
#include "script_block.h"
#include "script_world.h"

namespace {

using test_support::Block;
using test_support::Script;

// Checks which handler blocks run for a signal or the scenario start, and how a snapshot of the
// world tracks its objects. Hand-built scripts are attached to objects in a test world, a signal
// or start is fired, and the switches their blocks set show which of them ran. The scripts own the
// bytes the objects point to, so they must outlive the firing.
constexpr uint8_t dispatch_op_halt = 84;
constexpr uint8_t dispatch_op_invincible = 65;

// A block of the trigger that sets one switch of the object it runs for.
Block dispatch_sets(uint8_t trigger, std::initializer_list<uint8_t> operands, uint8_t op)
{
    Block block(trigger, operands);
    block.op(op).u8(1).i16(4096);
    return block;
}

TEST(ScriptDispatch, ASignalRunsEveryBlockOfItsKeyInEveryObject)
{
    test_support::ScriptWorld world;
    dynamic& first = world.add(0, 2100);
    dynamic& second = world.add(1, 2101);
    // The two blocks share key 7 but set different switches, so a walk that stopped after the
    // first match would leave invulnerable at 0.
    Script both({dispatch_sets(SCRIPT_ON_SIGNAL, {7, 0}, dispatch_op_halt), dispatch_sets(SCRIPT_ON_SIGNAL, {7, 0}, dispatch_op_invincible)});
    Script other_key({dispatch_sets(SCRIPT_ON_SIGNAL, {8, 0}, dispatch_op_halt)});
    both.attach(first);
    other_key.attach(second);
    script_fire_signal(7);
    EXPECT_EQ(first.halted, 1);
    EXPECT_EQ(first.invulnerable, 1);
    EXPECT_EQ(second.halted, 0);
}

TEST(ScriptDispatch, TheStartRunsOnlyTheFirstStartBlock)
{
    test_support::ScriptWorld world;
    dynamic& object = world.add(0, 2100);
    // A signal block stands before the start blocks, so the start has to choose by trigger and not
    // by position. It and the second start block both set invulnerable, which must stay 0.
    Script script({dispatch_sets(SCRIPT_ON_SIGNAL, {1, 0}, dispatch_op_invincible), dispatch_sets(SCRIPT_ON_START, {}, dispatch_op_halt),
                   dispatch_sets(SCRIPT_ON_START, {}, dispatch_op_invincible)});
    script.attach(object);
    script_fire_start(&object);
    EXPECT_EQ(object.halted, 1);
    EXPECT_EQ(object.invulnerable, 0);
}

TEST(ScriptDispatch, AnObjectGivenBackIsNoLongerPresent)
{
    test_support::ScriptWorld world;
    dynamic& kept = world.add(0, 2100);
    dynamic* const gone = dynamic_allocate();
    world.place(*gone, 0);
    const script_snapshot seen;
    ASSERT_EQ(seen.objects().size(), 2u);
    EXPECT_TRUE(seen.present(gone));
    // The link to the second object is cut before that object is given back, so the region's list
    // does not lead into released memory.
    kept.next = nullptr;
    dynamic_release(gone);
    EXPECT_FALSE(seen.present(gone));
    EXPECT_TRUE(seen.present(&kept));
}

}  // namespace
