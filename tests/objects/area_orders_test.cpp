/*
 * Drives a craft through its area orders one step at a time and checks which leg, timer, relation
 * or new object results. Region items with a representing object become a shuffled list of legs;
 * the craft flies to each, lingers or lays a mine there, and then tours its known regions or goes
 * home. Most tests run no flight: they set the state, range or timer that flying would have
 * produced and then call the step. The last test flies whole frames instead. Regions, items and
 * the random generator are shared state, so every layout is undone before its region is freed.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "core/object_types.h"
#include "core/random.h"
#include "core/recorded_calls.h"
#include "core/region_table.h"
#include "objects/craft_slots.h"
#include "objects/dynamic.h"
#include "ship/gamer.h"
#include "support/object_kit.h"
#include "support/script_probe.h"
#include "support/tactical_kit.h"
#include "world/object_groups.h"
#include "world/region_load.h"
#include "world/relations.h"

namespace {

using test_support::class_of;
using test_support::model_node;
using test_support::object_type;

// The values index both the type table and the name array in SetUp. The name array is positional,
// so a new enumerator needs its name inserted at the same place.
enum : int16_t {
    AREA_NONE,
    AREA_FIGHTER,    // type 22, cruising at 200
    AREA_PROBE,      // type 12
    AREA_POD,        // type 4
    AREA_LEECH,      // type 10, "MINE_LEECH.3D"
    AREA_CRAB,       // type 10, "MINE_CRAB.3D"
    AREA_MARKER,     // stands for a region item
    AREA_TYPE_COUNT
};

constexpr int32_t area_cruise = 200;

// A loaded space region "Sol" (and "Vega" to travel to) whose items a test lays out; objects are
// made in Sol.
class AreaOrdersTest : public testing::Test {
protected:
    // The order matters: classes refer to types by index, and the region is loaded only once types
    // and classes exist. The recorded calls are cleared last, so a test sees only the calls it
    // causes itself.
    void SetUp() override
    {
        std::vector<object_type_source> types(AREA_TYPE_COUNT);
        types[AREA_NONE] = object_type("NONE.3D", 1);
        types[AREA_FIGHTER] = object_type("FIGHTER.3D", OBJTYPE_FIGHTER);
        types[AREA_FIGHTER].def.vcruise = area_cruise;
        types[AREA_PROBE] = object_type("PROBE.3D", OBJTYPE_PROBE);
        types[AREA_POD] = object_type("POD.3D", OBJTYPE_CARGO);
        types[AREA_LEECH] = object_type("MINE_LEECH.3D", OBJTYPE_MINE);
        types[AREA_CRAB] = object_type("MINE_CRAB.3D", OBJTYPE_MINE);
        types[AREA_MARKER] = object_type("MARKER.3D", 1);
        kit_.types(types);
        std::vector<test_support::class_source> classes = {class_of("OBJECT", 0, {})};
        const char* const names[AREA_TYPE_COUNT] = {"", "FIGHTER", "PROBE", "POD", "LEECH", "CRAB", "MARKER"};
        // Starts at 1 because the base class OBJECT already stands for index 0. The other classes
        // all derive from it.
        for (int type = 1; type < AREA_TYPE_COUNT; ++type)
            classes.push_back(class_of(names[type], static_cast<int16_t>(type), {"OBJECT"}));
        kit_.classes(classes);
        kit_.regions({"Sol", "Vega"});
        sol_ = kit_.region_named("Sol");
        region_load(sol_, false, false);
        clear_recorded_calls();
    }

    // The region only borrows the storage of items_, so it is detached before the regions are
    // freed. Flushing repeats until a pass reports nothing left to do.
    void TearDown() override
    {
        sol_->items = nullptr;
        sol_->item_count = 0;
        free_regions();
        while (flush_groups()) {
        }
        clear_recorded_calls();
    }

    // The second point lies one metre further along x, so it never coincides with the position. A
    // nav_region of -1 means not travelling; with a region number there the order step would do
    // nothing.
    dynamic* make(int16_t type, const vec3d& pos = {})
    {
        dynamic* const object = sol_->create_object(type, pos, {pos.x + 1.0, pos.y, pos.z});
        object->nav_region = -1;
        return object;
    }

    // Region items of the types given, each represented by a marker object in a row along x.
    void lay_out_items(const std::vector<int16_t>& item_types)
    {
        // The vector gets its full size before its address is handed to the region. The markers
        // then stand at 100000, 200000 and so on, which keeps even the first one outside the 75000
        // at which a leg counts as reached from the origin.
        items_.assign(item_types.size(), region_item{});
        for (size_t i = 0; i < item_types.size(); ++i) {
            items_[i].type = item_types[i];
            items_[i].rep_object = make(AREA_MARKER, {100000.0 * static_cast<double>(i + 1), 0.0, 0.0});
        }
        // This is a raw pointer and a separate count. A test that adds items afterwards has to set
        // both again, since the vector may have moved.
        sol_->items = items_.data();
        sol_->item_count = static_cast<int16_t>(items_.size());
    }

    // An object on its area order with goal range `range` to the leg it flies to.
    dynamic* on_leg(int16_t type, uint8_t order, float range)
    {
        dynamic* const object = make(type);
        object->order = order;
        // Both radii are zero, so they add nothing to the reach and the limit depends on the range
        // alone.
        object->radius = 0.0f;
        object->ai_state = AI_STATE_COLLIDE;
        object->order_target = object->set_target(make(AREA_MARKER, {range, 0.0, 0.0}));
        object->order_target->radius = 0.0f;
        // Set by hand because no flight update runs before the step that reads it.
        object->goal_range = range;
        return object;
    }

    // A snapshot of the region's list in list order. Tests take one before and one after a step
    // and find what was created by comparing the two.
    std::vector<dynamic*> objects() const
    {
        std::vector<dynamic*> seen;
        for (dynamic* object = sol_->objects; object != nullptr; object = object->next)
            seen.push_back(object);
        return seen;
    }

    test_support::ObjectKit kit_;
    test_support::ScriptProbe probe_;
    region* sol_ = nullptr;
    // Declared last and therefore destroyed first, which is harmless only because TearDown has
    // already cleared the region's pointer to it.
    std::vector<region_item> items_;
};

// Two conditions are tested apart. Black hole, debris and planet have an object but the wrong
// type; the wormhole has no object. Of five items only the jump gate is left.
TEST_F(AreaOrdersTest, OnlyGatesFieldsAndTheLikeWithAnObjectBecomeLegs)
{
    lay_out_items({REGION_ITEM_JUMPGATE, REGION_ITEM_BLACKHOLE, REGION_ITEM_DEBRIS, REGION_ITEM_PLANET});
    items_.push_back(region_item{});
    items_.back().type = REGION_ITEM_WORMHOLE;  // no object stands for it
    // The push_back may have reallocated the vector, so the pointer from lay_out_items can be
    // stale.
    sol_->items = items_.data();
    sol_->item_count = static_cast<int16_t>(items_.size());
    dynamic* const scout = make(AREA_FIGHTER);

    scout->build_sweep_list();

    // An assertion rather than an expectation, because the next line reads the first entry of the
    // list.
    ASSERT_EQ(scout->list_word_b, 1);
    EXPECT_EQ(scout->order_list[0], items_[0].rep_object);
    EXPECT_EQ(scout->list_word_c, 0);
}

TEST_F(AreaOrdersTest, TheLegsAreShuffledAndEachTakenOnce)
{
    lay_out_items({4, 5, 6, 8, 9, 11});
    // The first step builds and shuffles the list, so the seed has to be set before it. Six legs
    // have 720 orders and one of them is the item order, so only a fixed seed makes the inequality
    // below repeatable.
    game_srand(7);
    dynamic* const scout = make(AREA_FIGHTER);
    scout->order = ORDER_PATROL;

    std::vector<dynamic*> visited;
    for (int leg = 0; leg < 6; ++leg) {
        scout->area_order_step();
        ASSERT_EQ(scout->ai_state, AI_STATE_COLLIDE);
        visited.push_back(scout->order_target);
        // Stands for an arrival without lingering: the timer is still 0, so the next step takes
        // the next leg at once.
        scout->ai_state = AI_STATE_HALT;
    }

    std::vector<dynamic*> in_item_order;
    for (const region_item& item : items_)
        in_item_order.push_back(item.rep_object);
    EXPECT_NE(visited, in_item_order);
    // Six visits whose set equals the six distinct items leave no room for a repeat or an
    // omission.
    EXPECT_EQ(std::set<dynamic*>(visited.begin(), visited.end()),
              std::set<dynamic*>(in_item_order.begin(), in_item_order.end()));
    EXPECT_EQ(scout->speed_set, static_cast<float>(area_cruise));
}

// With zero radii the reach of a point is 25000, so the limit is 3 * 25000 = 75000. The comparison
// is strict: 74999 arrives and 75000 does not. Patrol, rescue and sweep all linger 30000 ms
// afterwards.
TEST_F(AreaOrdersTest, ALegIsReachedWithinThreeTimesTheReachOfAPoint)
{
    struct Case {
        uint8_t order;
        float range;
        bool reached;
        int32_t linger;
    };
    const Case cases[] = {
        {ORDER_PATROL, 74999.0f, true, 30000},
        {ORDER_PATROL, 75000.0f, false, 0},
        {ORDER_SAR, 100.0f, true, 30000},
        {ORDER_SWEEP, 100.0f, true, 30000},
    };
    for (const Case& c : cases) {
        clear_recorded_calls();
        dynamic* const scout = on_leg(AREA_FIGHTER, c.order, c.range);
        // The target needs its script id first, because the watch on the next line is built from
        // that id.
        probe_.identify(*scout->order_target);
        probe_.watch(*scout, {test_support::probe_reach(0, scout->order_target->script_id)});

        scout->area_order_step();

        EXPECT_EQ(scout->ai_state, c.reached ? AI_STATE_HALT : AI_STATE_COLLIDE) << c.range;
        // Arrival clears the order target; a craft still on its way keeps it.
        EXPECT_EQ(scout->order_target == nullptr, c.reached) << c.range;
        EXPECT_EQ(scout->sweep_timer, c.linger) << c.range;
        EXPECT_EQ(probe_.runs(*scout), c.reached ? test_support::probe_runs::once : test_support::probe_runs::none)
            << c.range;
    }
}

TEST_F(AreaOrdersTest, AComputerDrivenLayerLeavesAMineThatLivesFiveToThirtyMinutes)
{
    // The lifetime is drawn at random, so the bounds are checked for several seeds, each of which
    // repeats exactly.
    for (const unsigned seed : {1u, 2u, 3u, 4u}) {
        game_srand(seed);
        dynamic* const layer = on_leg(AREA_FIGHTER, ORDER_LAY, 10.0f);
        // Taken after the layer and its marker exist, so that the mine is the only object missing
        // from it.
        const std::vector<dynamic*> before = objects();

        layer->area_order_step();

        // Laying a mine replaces the linger time; the layer is free for its next leg straight
        // away.
        EXPECT_EQ(layer->sweep_timer, 0);
        std::vector<dynamic*> made;
        for (dynamic* object : objects()) {
            if (std::find(before.begin(), before.end(), object) == before.end())
                made.push_back(object);
        }
        ASSERT_EQ(made.size(), 1u) << seed;
        const dynamic& mine = *made[0];
        EXPECT_TRUE(mine.objdef_index == AREA_LEECH || mine.objdef_index == AREA_CRAB);
        EXPECT_EQ(mine.order, ORDER_HOLD);
        EXPECT_GE(mine.life_ms, 300000);
        // The lower bound is 5 * 60000 ms. The upper one stays 60 ms short of the full thirty
        // minutes, 1800000.
        EXPECT_LE(mine.life_ms, 1799940);
    }
}

TEST_F(AreaOrdersTest, TheCommandCraftDropsTheMineOfItsFirstLoadedLauncher)
{
    kit_.craft_slots();
    const auto record = std::make_unique<GAMER_CLASS>();
    gamer = record.get();
    // A long-range probe: an item whose model the launch knows.
    constexpr int16_t launcher_load = 196;
    // With -1 every launcher stays empty: nothing is dropped, yet the leg still ends. With 3 the
    // search has to pass the empty launchers 0 to 2 first.
    for (const int loaded : {-1, 3}) {
        SCOPED_TRACE(loaded);
        // 9999 marks an empty launcher, and it is also what the used launcher must hold after the
        // drop.
        for (int16_t& load : record->mineLoad)
            load = 9999;
        if (loaded >= 0)
            record->mineLoad[loaded] = launcher_load;
        dynamic* const command_craft = on_leg(AREA_FIGHTER, ORDER_LAY, 10.0f);
        // Slot 0 is what separates this craft from the computer-driven layer above: its mine comes
        // out of the player record instead of being made up.
        command_craft->slot = 0;
        const std::vector<dynamic*> before = objects();

        command_craft->area_order_step();

        EXPECT_EQ(command_craft->ai_state, AI_STATE_HALT);
        const std::vector<dynamic*> after = objects();
        ASSERT_EQ(after.size(), before.size() + (loaded >= 0 ? 1 : 0));
        if (loaded >= 0) {
            const auto dropped = std::find_if(after.begin(), after.end(), [&before](const dynamic* object) {
                return std::find(before.begin(), before.end(), object) == before.end();
            });
            ASSERT_NE(dropped, after.end());
            EXPECT_EQ((*dropped)->objdef_index, AREA_PROBE);
            EXPECT_EQ(record->mineLoad[loaded], 9999) << "the launcher was emptied";
        }
        // The weapon chosen on the designation is given back.
        EXPECT_EQ(craft_slots[0].mtd_states[0].weapon_slot, 255);
        // The region frees its objects only when they are not craft slots.
        command_craft->slot = -1;
    }
    // The record is owned by this test and dies with it, so the global pointer must not outlive
    // it.
    gamer = nullptr;
}

// A sweeper lingering at a leg with the objects of its region around it.
class AreaSweepTest : public AreaOrdersTest {
protected:
    // The parameter is the object type to hunt. Timer and state say that the craft is lingering,
    // which is when a sweep looks for quarry, whereas a patrol or mine-laying craft does nothing
    // then.
    dynamic* sweeper(int16_t hunted)
    {
        dynamic* const object = make(AREA_FIGHTER);
        object->order = ORDER_SWEEP;
        object->order_param = hunted;
        object->sweep_timer = 5000;
        object->ai_state = AI_STATE_HALT;
        return object;
    }
};

// The fighter at 10, the held pod at 1000 and the stowed pod at 1500 are all nearer than the
// expected pod at 3000, so each filter has to work for the test to pass. The pod at 9000 checks
// the choice by distance.
TEST_F(AreaSweepTest, PodsAreCollectedFromTheNearestActiveUnheldOne)
{
    dynamic* const collector = sweeper(OBJTYPE_CARGO);
    dynamic* const far_pod = make(AREA_POD, {9000.0, 0.0, 0.0});
    dynamic* const held_pod = make(AREA_POD, {1000.0, 0.0, 0.0});
    held_pod->towed_by = far_pod;
    dynamic* const stowed_pod = make(AREA_POD, {1500.0, 0.0, 0.0});
    stowed_pod->status = STATUS_STOWED;
    dynamic* const near_pod = make(AREA_POD, {0.0, 3000.0, 0.0});
    make(AREA_FIGHTER, {10.0, 0.0, 0.0});

    collector->area_order_step();

    EXPECT_EQ(collector->order_target, near_pod);
    EXPECT_EQ(collector->target, near_pod);
    EXPECT_EQ(collector->ai_state, AI_STATE_COLLIDE);
    // Collected, not fought.
    EXPECT_EQ(collector->relations, nullptr);
    // Undoes the link made by hand before teardown frees both pods.
    held_pod->towed_by = nullptr;
}

TEST_F(AreaSweepTest, OtherQuarryIsHuntedAsAnEnemyAndKeepsTheSweeperLingering)
{
    dynamic* const hunter = sweeper(OBJTYPE_PROBE);
    dynamic* const probe = make(AREA_PROBE, {4000.0, 0.0, 0.0});

    hunter->area_order_step();

    EXPECT_EQ(hunter->order_target, probe);
    EXPECT_EQ(hunter->ai_state, AI_STATE_PURSUE);
    ASSERT_NE(hunter->relations, nullptr);
    EXPECT_EQ(hunter->relations->hostile, 1);

    // One millisecond is left. Since the quarry is still there, the step raises the timer to 15000
    // instead of letting the sweep end.
    hunter->sweep_timer = 1;
    hunter->area_order_step();
    EXPECT_EQ(hunter->sweep_timer, 15000);
}

TEST_F(AreaSweepTest, FarCandidatesAreComparedInFullAndTheFirstFoundWinsATie)
{
    dynamic* const hunter = sweeper(OBJTYPE_PROBE);
    // 2^32 + 5 m cut to 32 bits would look 5 m away.
    make(AREA_PROBE, {4294967301.0, 0.0, 0.0});
    make(AREA_PROBE, {0.0, 1.0e9, 0.0});
    make(AREA_PROBE, {0.0, -1.0e9, 0.0});
    // The winner of a tie depends on the order of the region's list, which need not be the order
    // of creation. The expected probe is therefore looked up in the list; x == 0 leaves out the
    // one at 2^32 + 5.
    dynamic* first_near = nullptr;
    for (dynamic* object : objects()) {
        if (first_near == nullptr && object->objdef_index == AREA_PROBE && object->pos.x == 0.0)
            first_near = object;
    }

    hunter->area_order_step();

    EXPECT_EQ(hunter->order_target, first_near);
}

TEST_F(AreaOrdersTest, WhenTheLegsRunOutTheKnownRegionsAreToured)
{
    lay_out_items({REGION_ITEM_JUMPGATE});
    dynamic* const scout = make(AREA_FIGHTER);
    scout->order = ORDER_PATROL;
    // The region count is one past the last valid index and serves as the "stay here" entry. The
    // tour is thus this region first, then Vega.
    int16_t known[] = {static_cast<int16_t>(region_count), kit_.region_named("Vega")->index};
    scout->known_regions = known;
    scout->n_known_regions = 2;

    scout->area_order_step();
    EXPECT_EQ(scout->order_target, items_[0].rep_object);
    // The only leg is used up now, so the next step moves the tour from entry 0 to entry 1 and
    // sets course for Vega.
    scout->ai_state = AI_STATE_HALT;
    scout->area_order_step();
    EXPECT_EQ(scout->list_word_a, 1);
    EXPECT_EQ(scout->nav_region, kit_.region_named("Vega")->index);

    // Back in the tour's "stay here" entry: the region's legs once more.
    scout->nav_region = -1;
    scout->area_order_step();
    EXPECT_EQ(scout->list_word_a, 0);
    EXPECT_EQ(scout->ai_state, AI_STATE_COLLIDE);
    EXPECT_EQ(scout->order_target, items_[0].rep_object);
    // The list is a local array, so the craft must let go of it before it is freed.
    scout->known_regions = nullptr;
    scout->n_known_regions = 0;
}

// The single tour entry leads back to a region with no legs, so looking for the next leg could go
// round forever. The step has to return with the order kept and no target.
TEST_F(AreaOrdersTest, ARegionWithoutLegsDoesNotKeepTheTourGoingRound)
{
    dynamic* const scout = make(AREA_FIGHTER);
    scout->order = ORDER_PATROL;
    scout->leader = scout;
    int16_t known[] = {static_cast<int16_t>(region_count)};
    scout->known_regions = known;
    scout->n_known_regions = 1;

    scout->area_order_step();

    EXPECT_EQ(scout->order, ORDER_PATROL);
    EXPECT_EQ(scout->order_target, nullptr);
    scout->known_regions = nullptr;
    scout->n_known_regions = 0;
    scout->leader = nullptr;
}

TEST_F(AreaOrdersTest, OnlyObjectsWithoutAReasonToStayGoHomeAfterTheLastLeg)
{
    lay_out_items({REGION_ITEM_JUMPGATE});
    struct Case {
        int16_t type;
        int16_t slot;
        bool goes_home;
    };
    const Case cases[] = {
        {AREA_FIGHTER, -1, true},
        // A probe tours its region's legs without end.
        {AREA_PROBE, -1, false},
        {AREA_FIGHTER, 0, false},
    };
    for (const Case& c : cases) {
        dynamic* const scout = make(c.type);
        scout->slot = c.slot;
        scout->order = ORDER_PATROL;
        scout->launcher = make(AREA_NONE, {-5000.0, 0.0, 0.0});
        // The first step takes the only leg and the second finds the list used up. The third shows
        // whether a craft that stays really settles on the same leg again.
        for (int step = 0; step < 3; ++step) {
            scout->area_order_step();
            if (scout->ai_state == AI_STATE_COLLIDE)
                scout->ai_state = AI_STATE_HALT;
        }
        EXPECT_EQ(scout->order != ORDER_PATROL, c.goes_home) << c.type << " " << c.slot;
        if (!c.goes_home) {
            EXPECT_EQ(scout->order_target, items_[0].rep_object) << c.type;
        }
        scout->slot = -1;
    }
}

// The gate is there so that an active step would show: it would build a list of one leg and change
// the state. A list count of 0 proves that the step returned before either.
TEST_F(AreaOrdersTest, NothingHappensUnderDockOrWhileLingeringOrTravelling)
{
    lay_out_items({REGION_ITEM_JUMPGATE});
    struct Case {
        uint8_t order;
        int32_t linger;
        int16_t nav_region;
    };
    const Case cases[] = {
        {ORDER_DOCK, 0, -1},
        {ORDER_PATROL, 100, -1},
        {ORDER_LAY, 100, -1},
        {ORDER_PATROL, 0, 2},
    };
    for (const Case& c : cases) {
        dynamic* const scout = make(AREA_FIGHTER);
        scout->order = c.order;
        scout->sweep_timer = c.linger;
        scout->nav_region = c.nav_region;
        scout->ai_state = AI_STATE_HALT;

        scout->area_order_step();

        EXPECT_EQ(scout->ai_state, AI_STATE_HALT) << int{c.order};
        EXPECT_EQ(scout->list_word_b, 0);
    }
}

TEST(AreaOrdersTraceTest, APatrolCraftVisitsItsShuffledLegsAndLingersHalfAMinuteAtEach)
{
    using test_support::TacticalKit;
    TacticalKit kit;
    region* const space = kit.space();
    const vec3d gates[] = {{100000.0, 0.0, 0.0}, {0.0, 100000.0, 0.0}, {-100000.0, 0.0, 0.0}};
    std::vector<region_item> items(3);
    for (size_t i = 0; i < items.size(); ++i) {
        items[i].type = REGION_ITEM_JUMPGATE;
        items[i].rep_object = kit.make(test_support::TACTICAL_BODY, space, gates[i]);
    }
    space->items = items.data();
    space->item_count = 3;
    game_srand(3);
    dynamic* const craft = kit.make(test_support::TACTICAL_FIGHTER, space, {});
    craft->order = ORDER_PATROL;
    craft->nav_region = -1;
    craft->ai_state = AI_STATE_HALT;

    // The legs in the order reached, and the frames spent lingering at each.
    std::vector<dynamic*> reached;
    std::vector<int> lingered;
    dynamic* heading_for = nullptr;
    constexpr int limit = 60000;
    // Ends once the third linger time has run out. The frame limit only keeps a craft that never
    // arrives from hanging the test.
    for (int n = 0; n < limit && !(lingered.size() == 3 && craft->sweep_timer <= 0); ++n) {
        TacticalKit::frame(craft);
        // The per-object update counts the linger time down.
        if (craft->sweep_timer > 0)
            craft->sweep_timer -= test_support::tactical_frame_ms;
        craft->area_order_step();
        if (craft->ai_state == AI_STATE_COLLIDE) {
            // Remembered here because arrival clears the order target, and the distance check
            // below needs to know which gate was reached.
            heading_for = craft->order_target;
            continue;
        }
        if (heading_for != nullptr) {
            reached.push_back(heading_for);
            lingered.push_back(0);
            vec3d offset;
            vec3d_sub(offset, heading_for->pos, craft->pos);
            EXPECT_LT(vec3d_length(offset), 3.0 * (25000.0 + craft->radius + heading_for->radius));
            heading_for = nullptr;
        }
        // The arrival frame counts too. If a frame lasted 50 ms, the timer would read 30000 on the
        // first counted frame and 50 on the last, giving 600 frames.
        if (craft->sweep_timer > 0 && !lingered.empty())
            ++lingered.back();
    }

    ASSERT_EQ(reached.size(), 3u);
    EXPECT_EQ(std::set<dynamic*>(reached.begin(), reached.end()).size(), 3u);
    EXPECT_NE(reached, (std::vector<dynamic*>{items[0].rep_object, items[1].rep_object, items[2].rep_object}));
    // The time need not be a whole number of frames, so one frame of difference is allowed.
    for (const int frames : lingered)
        EXPECT_NEAR(frames * test_support::tactical_frame_ms, 30000, test_support::tactical_frame_ms);
    // The items are destroyed before the kit, which was declared earlier, so the region has to
    // drop its pointer to them here.
    space->items = nullptr;
    space->item_count = 0;
}

}  // namespace
