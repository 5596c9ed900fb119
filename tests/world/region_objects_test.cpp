// Region object chains: walks, insert and remove, statics, the purge, ageing, formations, spawn
// points and item zones.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "ai/item_manager.h"
#include "core/random.h"
#include "draw/camera_view.h"
#include "objects/craft_slots.h"
#include "objects/object_lifetime.h"
#include "region_fixture.h"
#include "world/command_state.h"
#include "world/group_members.h"
#include "world/object_groups.h"
#include "world/region_objects.h"

namespace region_test {
namespace {

// Drives the region's own iteration, which keeps its position inside the region, so one walk must
// end before the next begins. The loop runs on to the null result and so leaves no walk open.
std::vector<dynamic*> walk(region& where)
{
    std::vector<dynamic*> seen;
    for (dynamic* object = where.first_object(); object != nullptr; object = where.next_object())
        seen.push_back(object);
    return seen;
}

// Follows the next pointers from a given head without touching the region's walk position, so it
// can read a single list: objects, statics or scene members. A null head gives an empty vector.
std::vector<dynamic*> chain(dynamic* head)
{
    std::vector<dynamic*> seen;
    for (dynamic* object = head; object != nullptr; object = object->next)
        seen.push_back(object);
    return seen;
}

using RegionWalkTest = RegionFixture;

TEST_F(RegionWalkTest, ChainsInOrderAndEmptyChainsSkipped)
{
    region_load(sol_, false, false);  // a scene without items: no members
    EXPECT_TRUE(walk(*sol_).empty()) << "all three chains empty";

    // light() only makes the object; it is in no list until insert_static links it.
    dynamic* const s1 = light(type_rock);
    dynamic* const s2 = light(type_rock);
    ASSERT_TRUE(sol_->insert_static(s1));
    ASSERT_TRUE(sol_->insert_static(s2));
    EXPECT_EQ(walk(*sol_), (std::vector<dynamic*>{s1, s2})) << "straight to the statics";

    dynamic* const a = spawn(sol_, type_fighter);
    dynamic* const b = spawn(sol_, type_fighter);
    // A local object hung straight into the scene. It heads the expected order: scene members
    // first, then objects, then statics.
    dynamic member;
    sol_->scene->instances = &member;
    EXPECT_EQ(walk(*sol_), (std::vector<dynamic*>{&member, a, b, s1, s2}));
    // Takes the local out of the scene before it goes out of scope; the same step serves the last
    // check, where the walk starts with the objects.
    sol_->scene->instances = nullptr;
    EXPECT_EQ(walk(*sol_), (std::vector<dynamic*>{a, b, s1, s2})) << "no scene members";
}

// In a debug build the second first_object runs in a child process that must die, and the parent's
// walk stays where it was. With NDEBUG the macro simply executes the call, so the walk really does
// begin again.
TEST_F(RegionWalkTest, NestedWalkOfOneRegionIsCaughtInDebugBuilds)
{
    spawn(sol_, type_fighter);
    sol_->first_object();
    EXPECT_DEBUG_DEATH(sol_->first_object(), "nested walk");
    // Finishes the walk that is still open in either kind of build, so the region is not left in
    // the middle of one.
    while (sol_->next_object() != nullptr) {
    }
}

using RegionInsertTest = RegionFixture;

// birth_region follows an object into ordinary regions only: entering nulspace or a surface
// changes region but leaves birth_region at the last space region, here sol_.
TEST_F(RegionInsertTest, LastSpaceRegionOnlyFromRealSpaceRegions)
{
    dynamic* const object = spawn(sol_, type_fighter);
    EXPECT_EQ(object->birth_region, sol_);
    sol_->remove_object(object, true);
    nulspace_->insert_object(object, nullptr);
    EXPECT_EQ(object->region, nulspace_);
    EXPECT_EQ(object->birth_region, sol_) << "nulspace";
    nulspace_->remove_object(object, true);
    // A nonzero surface_kind turns vega_ into a surface for this test. The object is still linked
    // and counted there; just its birth_region stays behind.
    vega_->surface_kind = 7;
    vega_->insert_object(object, nullptr);
    EXPECT_EQ(object->birth_region, sol_) << "a surface";
    EXPECT_EQ(vega_->object_count, 1);
}

// The second argument of insert_object is the object to link behind. It is honoured when that
// object is live, and otherwise the new one goes to the tail.
TEST_F(RegionInsertTest, AfterALiveObjectLinksBehindItOtherwiseAtTheTail)
{
    dynamic* const a = spawn(sol_, type_fighter);
    dynamic* const b = spawn(sol_, type_fighter);
    dynamic* const behind_a = light(type_fighter);
    behind_a->flags |= DYN_FLAG_LIVE;
    sol_->insert_object(behind_a, a);
    EXPECT_EQ(chain(sol_->objects), (std::vector<dynamic*>{a, behind_a, b}));

    // This anchor is in no list and was not given the live flag, so linking behind it would lose
    // at_tail from the region's chain.
    dynamic* const not_live = light(type_rock);
    dynamic* const at_tail = light(type_rock);
    sol_->insert_object(at_tail, not_live);
    EXPECT_EQ(chain(sol_->objects).back(), at_tail);
    // not_live never entered a region, so no region will free it and the test has to.
    dynamic_release(not_live);
    // Four are counted: a, behind_a, b and at_tail. The anchor that was refused adds nothing.
    EXPECT_EQ(sol_->object_count, 4);
}

TEST_F(RegionInsertTest, RemoveOfAnObjectNotInTheListChangesNothing)
{
    dynamic* const a = spawn(sol_, type_fighter);
    dynamic* const stranger = spawn(vega_, type_fighter);
    sol_->probe_coverage = 7;
    // stranger is linked in vega_, not here. The remove must neither lower the count of sol_ nor
    // cut stranger out of the other region's chain; null is accepted in the same way.
    sol_->remove_object(stranger, true);
    sol_->remove_object(nullptr, true);
    EXPECT_EQ(chain(sol_->objects), (std::vector<dynamic*>{a}));
    EXPECT_EQ(sol_->object_count, 1);
    EXPECT_EQ(vega_->objects, stranger);
    vega_->remove_object(stranger, true);
    EXPECT_EQ(vega_->objects, nullptr);
    EXPECT_EQ(vega_->object_count, 0);
    EXPECT_EQ(stranger->next, nullptr);
    // After the removal no region holds stranger, so the test frees it: first the parts it owns,
    // then the object itself.
    stranger->free_parts(false);
    dynamic_release(stranger);
}

TEST_F(RegionInsertTest, StaticsOfATypeStayTogether)
{
    region_load(sol_, false, false);
    dynamic* const a5 = light(5);
    dynamic* const b7 = light(7);
    ASSERT_TRUE(sol_->insert_static(a5));
    ASSERT_TRUE(sol_->insert_static(b7));
    dynamic* const new5 = light(5);
    // The new static goes in beside the one of its own type, not at the tail: a5, b7 becomes a5,
    // new5, b7.
    sol_->insert_static(new5);
    EXPECT_EQ(chain(sol_->statics), (std::vector<dynamic*>{a5, new5, b7}));
    // Only the tail has type 7: the first of a type with a next element is never met.
    dynamic* const new7 = light(7);
    sol_->insert_static(new7);
    EXPECT_EQ(chain(sol_->statics), (std::vector<dynamic*>{a5, new5, b7, new7}));
    EXPECT_EQ(new7->region, sol_);
}

// vega_ has not been loaded and so has no scene. insert_static then returns false, links nothing
// and leaves the object's region null, which keeps ownership with the caller.
TEST_F(RegionInsertTest, StaticWithoutASceneBelongsToNobody)
{
    dynamic* const rock = light(type_rock);
    EXPECT_FALSE(vega_->insert_static(rock));
    EXPECT_EQ(vega_->statics, nullptr);
    EXPECT_EQ(rock->region, nullptr);
    dynamic_release(rock);  // the caller's to free
}

using RegionPurgeTest = RegionFixture;

TEST_F(RegionPurgeTest, DeadObjectsSleepOrGo)
{
    // dormant_ms and status are the values expected of an object that was kept; in rows with kept
    // false they are not read, because the object has left the list.
    struct Case {
        const char* what;
        int type;
        bool respawn;
        bool kept;
        int32_t dormant_ms;
        int8_t status;
    };
    const Case cases[] = {
        {"respawning type, respawn on", type_carrier, true, true, 5 * 60000, STATUS_ACTIVE},
        {"stowed while asleep", type_stowing, true, true, 2 * 60000, STATUS_STOWED},
        {"respawning type, respawn off", type_carrier, false, false, 0, 0},
        {"type without respawn", type_fighter, true, false, 0, 0},
    };
    for (const Case& c : cases) {
        dynamic* const dead = spawn(sol_, c.type);
        dynamic* const alive = spawn(sol_, type_fighter);
        // A life of -1 marks the object as dead for the purge.
        dead->life_ms = -1;
        sol_->purge_dead(c.respawn);
        const std::vector<dynamic*> left = chain(sol_->objects);
        // dead was spawned first, so it is at the front exactly when it was kept; once purged, the
        // front is alive. The check compares addresses and does not read the purged object.
        EXPECT_EQ(left.front() == dead, c.kept) << c.what;
        EXPECT_EQ(left.back(), alive) << c.what;
        if (c.kept) {
            EXPECT_EQ(dead->dormant_ms, c.dormant_ms) << c.what;
            EXPECT_EQ(dead->disabled, 1) << c.what;
            EXPECT_EQ(dead->status, c.status) << c.what;
        }
        // Empties the regions so that the next case again starts with dead at the front.
        free_regions();
    }
}

// Two states hold off the purge although respawn is off: a running fx_timer on an object whose
// life is -1, and time left in dormant_ms on one that is already vanished.
TEST_F(RegionPurgeTest, SettlingAndDormantObjectsAreNotDead)
{
    dynamic* const settling = spawn(sol_, type_fighter);
    settling->life_ms = -1;
    settling->fx_timer = 5000;
    dynamic* const asleep = spawn(sol_, type_fighter);
    asleep->status = STATUS_VANISHED;
    asleep->dormant_ms = 100;
    sol_->purge_dead(false);
    EXPECT_EQ(chain(sol_->objects), (std::vector<dynamic*>{settling, asleep}));
}

TEST_F(RegionPurgeTest, GoneGroupMemberNeverRespawnsAndAMemberWithoutRespawnIsMarkedGone)
{
    // A carrier would normally sleep and come back, as respawn is on. The held flag of its group
    // member overrides that, so it is removed outright.
    object_group_member held{GROUP_MEMBER_HELD};
    dynamic* const carrier = spawn(sol_, type_carrier);
    carrier->group_member = &held;
    carrier->life_ms = -1;
    // Starts with no flags, so the GONE flag found afterwards can only come from the purge.
    object_group_member plain{};
    dynamic* const fighter = spawn(sol_, type_fighter);
    fighter->group_member = &plain;
    fighter->life_ms = -1;
    sol_->purge_dead(true);
    EXPECT_EQ(sol_->objects, nullptr);
    EXPECT_EQ(plain.flags, GROUP_MEMBER_GONE);
    EXPECT_EQ(held.flags, GROUP_MEMBER_HELD) << "a respawning type is not marked";
}

TEST_F(RegionPurgeTest, CraftSlotObjectIsUnlinkedButKept)
{
    // Craft slots are elements of a global array, not separate allocations, so the purge may
    // unlink this object and drop its items and model instance but must not release the object.
    craft_slot& fighter = craft_slots[3];
    fighter.init(sol_, type_fighter, nullptr, true);
    fighter.slot = 3;
    sol_->insert_object(&fighter, nullptr);
    fighter.items = new dvItemMgr;
    fighter.life_ms = -1;
    sol_->purge_dead(false);
    EXPECT_EQ(sol_->objects, nullptr);
    EXPECT_EQ(fighter.items, nullptr);
    EXPECT_EQ(fighter.model_instance, nullptr);
    // The slot is in no list any more and outlives the test, so what parts it still has are freed
    // here.
    fighter.free_parts(false);
}

// For statics -2 is a lasting life and is kept, as are zero and above. Other negative values are
// purged, and the vanished status is purged even at -2.
TEST_F(RegionPurgeTest, StaticsKeptAtMinusTwoAndPurgedAtMinusOneOrVanished)
{
    region_load(sol_, false, false);
    struct Case {
        int32_t life_ms;
        int8_t status;
        bool kept;
    };
    const Case cases[] = {
        {-2, STATUS_ACTIVE, true}, {0, STATUS_ACTIVE, true},    {500, STATUS_ACTIVE, true},
        {-1, STATUS_ACTIVE, false}, {-2, STATUS_VANISHED, false}, {-7, STATUS_ACTIVE, false},
    };
    std::vector<dynamic*> kept;
    for (const Case& c : cases) {
        dynamic* const rock = light(type_rock, c.life_ms);
        rock->status = c.status;
        sol_->insert_static(rock);
        if (c.kept)
            kept.push_back(rock);
    }
    // insert_static groups by type, so the list need not be in insertion order. The expected
    // survivors are therefore picked from the chain as it stands, and before the purge unlinks
    // anything.
    std::vector<dynamic*> expected;
    for (dynamic* rock : chain(sol_->statics)) {
        if (std::find(kept.begin(), kept.end(), rock) != kept.end())
            expected.push_back(rock);
    }
    sol_->purge_dead(true);
    EXPECT_EQ(chain(sol_->statics), expected);
}

using RegionStepTest = RegionFixture;

TEST_F(RegionStepTest, DestroyedObjectsAgeUnlessPausedAndLoseTheirReferencesAt30)
{
    region_load(sol_, false, false);
    dynamic* const wreck = spawn(sol_, type_fighter);
    dynamic* const hunter = spawn(sol_, type_fighter);
    hunter->target = wreck;
    wreck->status = STATUS_DESTROYED;
    // The pause counter is global: it is set for one step and put back at once, or the later steps
    // would not age the wreck either.
    pause_count = 1;
    sol_->step_objects();
    pause_count = 0;
    EXPECT_EQ(wreck->status, STATUS_DESTROYED) << "aged while paused";
    sol_->step_objects();
    // The cast is needed because 0x82 has its top bit set and would read as -126 in a signed byte.
    EXPECT_EQ(static_cast<uint8_t>(wreck->status), 0x82);
    // Jumps close to the age that matters, so that a single step takes the status from 29 to 30,
    // where other objects' references to the wreck are dropped.
    wreck->status = 29;
    sol_->step_objects();
    EXPECT_EQ(wreck->status, 30);
    EXPECT_EQ(hunter->target, nullptr);
    wreck->status = STATUS_VANISHED - 1;
    sol_->step_objects();
    EXPECT_EQ(wreck->status, STATUS_VANISHED);
    sol_->step_objects();
    EXPECT_EQ(wreck->status, STATUS_VANISHED) << "vanished objects do not age";
}

TEST_F(RegionWalkTest, SceneSortsFarthestFirstAndEqualDepthsKeepTheirOrder)
{
    region_load(sol_, false, false);
    // x falls as z rises: a sort by the wrong axis turns the order round.
    dynamic near_a, far, near_b, behind;
    near_a.pos = {4.0, 0.0, 5.0};
    far.pos = {3.0, 0.0, 10.0};
    near_b.pos = {2.0, 0.0, 5.0};
    behind.pos = {1.0, 0.0, -3.0};
    near_a.next = &far;
    far.next = &near_b;
    near_b.next = &behind;
    sol_->scene->instances = &near_a;
    frame3d camera;
    frame3d_identity(camera);
    camera.origin = {0.0, 0.0, 100.0};
    view_origin = {0.0, 0.0, 1.0};
    // Depth is z less the viewer's z plus the camera origin's z: far gets 10 - 1 + 100 = 109, the
    // two near ones 104 and behind -3 - 1 + 100 = 96.
    sol_->sort_scene_by_depth(camera);
    EXPECT_EQ(chain(sol_->scene->instances), (std::vector<dynamic*>{&far, &near_a, &near_b, &behind}));
    EXPECT_FLOAT_EQ(far.view_depth, 109.0f) << "rotated offset from the viewer plus the camera origin";
    EXPECT_FLOAT_EQ(behind.view_depth, 96.0f);

    // Turned half round its nose: the farthest is now the nearest.
    frame3d_set_column(camera, 1, 0.0, -1.0, 0.0);
    // With y and z reversed the depths become 100 - (z - 1): behind 104, the near ones 96 and far
    // 91. near_a still precedes near_b, as the tie keeps the order of the list.
    frame3d_set_column(camera, 2, 0.0, 0.0, -1.0);
    sol_->sort_scene_by_depth(camera);
    EXPECT_EQ(chain(sol_->scene->instances), (std::vector<dynamic*>{&behind, &near_a, &near_b, &far}));
    // The members are locals and the view origin is global, so both are put back before the test
    // ends.
    sol_->scene->instances = nullptr;
    view_origin = {};
}

using RegionFormationTest = RegionFixture;

// The follower's offset from the leader in the leader's own frame.
vec3d local_offset(const dynamic& leader, const dynamic& follower)
{
    vec3d apart;
    vec3d_sub(apart, follower.pos, leader.pos);
    vec3d local;
    frame3d_unrotate(local, leader.orient, apart);
    return local;
}

TEST_F(RegionFormationTest, AVWithTheLeaderAtItsTipInCreationOrder)
{
    const double r = fighter_radius;
    // Per follower in creation order: (behind, side) in units of r; below is half of behind.
    const std::vector<std::vector<std::pair<double, double>>> expected{
        {},
        {{3, 3}},
        {{6, -6}, {3, 3}},
        {{6, 6}, {6, -6}, {3, 3}},
        {{9, -9}, {6, 6}, {6, -6}, {3, 3}},
    };
    for (int count = 1; count <= 5; ++count) {
        dynamic* const leader = sol_->create_formation(4, 0, count, {100, 200, 300}, {101, 200, 300}, type_fighter,
                                                       nullptr, nullptr, true, false);
        ASSERT_NE(leader, nullptr);
        const std::vector<dynamic*> members = chain(sol_->objects);
        ASSERT_EQ(members.size(), static_cast<size_t>(count));
        EXPECT_EQ(members.front(), leader);
        // Without a target the leader gets this order; with one it gets ORDER_STRIKE, as the next
        // test shows.
        EXPECT_EQ(leader->order, ORDER_SAD);
        EXPECT_EQ(leader->think_ms, 1000);
        for (int i = 1; i < count; ++i) {
            const dynamic& follower = *members[static_cast<size_t>(i)];
            const vec3d local = local_offset(*leader, follower);
            const auto [behind, side] = expected[static_cast<size_t>(count - 1)][static_cast<size_t>(i - 1)];
            EXPECT_NEAR(local.x, -behind * r, 1e-3) << count << " follower " << i;
            EXPECT_NEAR(local.y, side * r, 1e-3) << count << " follower " << i;
            EXPECT_NEAR(local.z, -behind * r / 2, 1e-3) << count << " follower " << i;
            // Think times are staggered by a second in creation order: 1000 for the leader, then
            // 2000, 3000 and so on.
            EXPECT_EQ(follower.think_ms, 1000 * (i + 1));
            EXPECT_EQ(follower.race, 4);
            EXPECT_EQ(follower.move_mode, MOVE_FOLLOW);
        }
        free_regions();
    }
    // A count of zero gives null and must leave the region's list empty.
    EXPECT_EQ(sol_->create_formation(4, 0, 0, {}, {1, 0, 0}, type_fighter, nullptr, nullptr, true, false), nullptr);
    EXPECT_EQ(sol_->objects, nullptr);
}

TEST_F(RegionFormationTest, FollowersShareTheLeadersTarget)
{
    // The target lives in another region than the formation, yet leader and followers alike take
    // it as target and as order target.
    dynamic* const target = spawn(vega_, type_freighter);
    region_load(vega_, false, false);
    region_load(sol_, false, false);
    dynamic* const leader =
        sol_->create_formation(4, 0, 3, {}, {1, 0, 0}, type_fighter, target, nullptr, true, false);
    EXPECT_EQ(leader->order, ORDER_STRIKE);
    for (const dynamic* member : chain(sol_->objects)) {
        EXPECT_EQ(member->target, target);
        EXPECT_EQ(member->order_target, target);
    }
    const std::vector<dynamic*> members = chain(sol_->objects);
    EXPECT_EQ(members[1]->leader, leader) << "escorts the leader";
}

using RegionItemTest = RegionFixture;

TEST_F(RegionItemTest, SpawnPointsNearItemsWithObjects)
{
    EXPECT_EQ(sol_->random_spawn_point().x, 0.0) << "no items";
    region_item items[2];
    items[0].type = REGION_ITEM_JUMPGATE;
    items[1].type = REGION_ITEM_PLANET;
    sol_->items = items;
    sol_->item_count = 2;
    // Both items are listed but neither has an object, so there is nothing to be near and the
    // result is the origin, as with no items.
    const vec3d none = sol_->random_spawn_point();
    EXPECT_TRUE(none.x == 0.0 && none.y == 0.0 && none.z == 0.0) << "no item has an object";
    dynamic planet;
    planet.pos = {1e6, 0, 0};
    planet.radius = 1000.0f;
    items[1].object = &planet;
    for (int i = 0; i < 50; ++i) {
        vec3d apart;
        vec3d_sub(apart, sol_->random_spawn_point(), planet.pos);
        const double distance = vec3d_length(apart);
        // The point lies between two and four radii from the planet's centre: 2000 to 4000 for a
        // radius of 1000. The slack of 1 allows for rounding at a coordinate of a million.
        EXPECT_GE(distance, 2000.0 - 1.0);
        EXPECT_LT(distance, 4000.0);
    }
    // The items are a local array, so the region must let go of it before the test returns.
    sol_->items = nullptr;
    sol_->item_count = 0;
}

TEST_F(RegionItemTest, ZonesByInnerAndOuterEdge)
{
    struct Case {
        int16_t inner;
        int16_t outer;
        double distance;
        bool near;
    };
    const Case cases[] = {
        {0, 0, 10, false},     // outer not above inner: skipped
        {-5, 0, 1e9, true},    // outer 0, negative inner: everywhere
        {0, 200, 150, true},   {0, 200, 250, false}, {50, 200, 40, false},
        {50, 200, 60, true},   {300, 200, 250, false},
    };
    dynamic body;
    // At this radius the edges of the cases lie at the same figures as the distances: for 50 and
    // 200, a distance of 40 is inside the inner edge, 60 is in the zone and 250 is beyond the
    // outer one.
    body.radius = 100.0f;
    object_group group;
    body.model_group = &group;
    region_item item;
    item.object = &body;
    sol_->items = &item;
    sol_->item_count = 1;
    for (const Case& c : cases) {
        item.value_a = c.inner;
        item.value_b = c.outer;
        EXPECT_EQ(sol_->item_near({c.distance, 0, 0}) != nullptr, c.near) << c.inner << " " << c.outer << " " << c.distance;
    }
    // Uses the zone that reaches everywhere, so distance cannot be the cause: the item is passed
    // over for want of a model group alone.
    body.model_group = nullptr;
    item.value_a = -5;
    item.value_b = 0;
    EXPECT_EQ(sol_->item_near({}), nullptr) << "an object without a model group";
    sol_->items = nullptr;
    sol_->item_count = 0;
}

}  // namespace
}  // namespace region_test
