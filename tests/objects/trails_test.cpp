/*
 * Checks which trail a contrail tag on a model node is given, and when an object starts or stops
 * its trails. The first tests call model_attach_trails on bare nodes, where mode and node name
 * decide the kind. The fixture's tests go through effects_start and effects_stop of an object,
 * where status, region, map view and flags decide whether trails start at all. In both, the
 * outcome is read from the effect pointer of the node's first tag. An effect points back at its
 * node and tag, so trails are detached before the model goes.
 */
#include "model/model_trails.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "core/object_types.h"
#include "core/region_table.h"
#include "effects/contrails.h"
#include "effects/effects_manager.h"
#include "model/dv_model.h"
#include "model/model_tag.h"
#include "objects/craft_slots.h"
#include "objects/dynamic.h"
#include "objects/object_lifetime.h"
#include "render/loader_threads.h"
#include "support/object_kit.h"
#include "world/command_state.h"
#include "world/world_tick.h"

namespace {

using test_support::add_child;
using test_support::model_node;
using test_support::object_type;

// Used as indices into the type table, so the order must match the list given to kit_.types in
// SetUp: ship first, missile second.
enum : int16_t { TRAIL_SHIP, TRAIL_MISSILE };

std::vector<test_support::tag_source> trail_test_tag()
{
    return {{TAG_CONTRAIL, dvVector(0, 0, -1), dvVector(0, 0, -2)}};
}

// What a trail tag carries after attaching: none, an engine trail, or smoke with its last flag.
enum class trail { none, engine, smoke_flag_0, smoke_flag_1 };

// Looks at the node's first tag only. An effect that is not smoke counts as an engine trail
// without a further check of its type.
trail trail_test_kind(const dvModel& node)
{
    const ModelTag* const tag = node.tags;
    if (tag == nullptr || tag->effect == nullptr)
        return trail::none;
    if (const auto* smoke = dynamic_cast<const dvFastSmokeContrail*>(tag->effect))
        return smoke->styleFlag ? trail::smoke_flag_1 : trail::smoke_flag_0;
    return trail::engine;
}

// In smoke mode the name picks the trail: a plain name gives smoke with the flag set, the ATA_ and
// ATS_ names smoke without it, and the SDM_, STS_ and ODS_ names an engine trail. ATS_ and ODS_
// count inside a name too, as x_ATS_ and aft_ODS_1 show. In engine mode the name makes no
// difference.
TEST(ModelTrailsTest, MunitionPartsSmokeUnlessNamedAsDrives)
{
    struct Case {
        const char* name;
        int mode;
        trail expected;
    };
    const Case cases[] = {
        {"body", TRAILS_SMOKE, trail::smoke_flag_1},
        {"ATA_tail", TRAILS_SMOKE, trail::smoke_flag_0},
        {"x_ATS_", TRAILS_SMOKE, trail::smoke_flag_0},
        {"SDM_drive", TRAILS_SMOKE, trail::engine},
        {"STS_", TRAILS_SMOKE, trail::engine},
        {"aft_ODS_1", TRAILS_SMOKE, trail::engine},
        {"body", TRAILS_ENGINE, trail::engine},
        {"ATA_tail", TRAILS_ENGINE, trail::engine},
    };
    for (const Case& c : cases) {
        auto node = model_node(c.name, trail_test_tag());
        bool started = false;
        model_attach_trails(node.get(), c.mode, started);
        EXPECT_EQ(trail_test_kind(*node), c.expected) << c.name << " mode " << c.mode;
        EXPECT_TRUE(started) << c.name;
        // The trail holds pointers to the node and its tag, so it has to let go of them before the
        // node is destroyed at the end of the pass.
        model_detach_trails(node.get());
    }
}

// The name must begin with jetpack, in upper or lower case: JetPack2 and jetpack_nozzle match,
// my_jetpack does not. A node that fails the test is still descended into, which is how the nozzle
// under the torso gets its trail.
TEST(ModelTrailsTest, JetpackTrailsOnlyOnJetpackNodesInAnyCaseButChildrenAreSearched)
{
    auto root = model_node("person", trail_test_tag());
    dvModel* const pack = add_child(*root, model_node("JetPack2", trail_test_tag()));
    dvModel* const torso = add_child(*root, model_node("torso", trail_test_tag()));
    dvModel* const nozzle = add_child(*torso, model_node("jetpack_nozzle", trail_test_tag()));
    dvModel* const late = add_child(*torso, model_node("my_jetpack", trail_test_tag()));

    bool started = false;
    model_attach_trails(root.get(), TRAILS_JETPACK, started);

    EXPECT_TRUE(started);
    EXPECT_EQ(trail_test_kind(*root), trail::none);
    EXPECT_EQ(trail_test_kind(*pack), trail::engine);
    EXPECT_EQ(trail_test_kind(*torso), trail::none);
    EXPECT_EQ(trail_test_kind(*nozzle), trail::engine);
    EXPECT_EQ(trail_test_kind(*late), trail::none);
    model_detach_trails(root.get());
}

TEST(ModelTrailsTest, AttachingAgainReplacesTheTrailAndDetachingFinishesIt)
{
    auto node = model_node("body", trail_test_tag());
    ModelTag* const tag = node->tags;
    bool started = false;
    model_attach_trails(node.get(), TRAILS_ENGINE, started);
    const int registered = effects_manager.effectCount();
    model_attach_trails(node.get(), TRAILS_ENGINE, started);
    // Fetched only after the second attach, because that call destroys the first trail and an
    // earlier pointer would dangle.
    auto* const trail = dynamic_cast<dvFastContrail*>(tag->effect);
    ASSERT_NE(trail, nullptr);
    EXPECT_EQ(effects_manager.effectCount(), registered) << "the old trail is destroyed, not kept";
    EXPECT_EQ(trail->contrailTag, tag);
    EXPECT_EQ(trail->model, node.get());

    // Detaching does not delete the trail: it is marked as stopping and loses its pointers to
    // model and tag, so it can finish after the node is gone. That is why it can still be read
    // below.
    model_detach_trails(node.get());
    EXPECT_EQ(tag->effect, nullptr);
    EXPECT_TRUE(trail->stopping);
    EXPECT_EQ(trail->model, nullptr);
    EXPECT_EQ(trail->contrailTag, nullptr);
}

TEST(ModelTrailsTest, ANodeWithoutTrailTagsStartsNothing)
{
    // The node does carry tags, but of another kind, so it is the kind and not an empty list that
    // leaves started false.
    auto node = model_node("body", test_support::tags_of_kind(TAG_CONTRAIL + 1, 2));
    bool started = false;
    model_attach_trails(node.get(), TRAILS_ENGINE, started);
    EXPECT_FALSE(started);
}

// A ship and a missile in Sol, the player's craft there too.
class EffectsStartTest : public ::testing::Test {
public:
    void SetUp() override
    {
        kit_.types({object_type("SHIP.3D", 22), object_type("MISSILE.3D", 0, OBJDEF_FLAG_MUNITION)});
        kit_.regions({"Sol", "Vega"});
        kit_.craft_slots();
        sol_ = kit_.region_named("Sol");
        vega_ = kit_.region_named("Vega");
        // Slot 1 is the player's craft and lies in Sol like the test object; trails start only for
        // objects in the region being viewed.
        player_craft = &craft_slots[1];
        player_craft->region = sol_;
        object_ = make_object(TRAIL_SHIP, trail_test_tag());
    }

    void TearDown() override
    {
        player_craft = nullptr;
        map_region = nullptr;
        transit_state = 0;
        // Effects are stopped before the release so that no trail keeps pointing into a model that
        // is going away. Craft slots used by a test are not in this list, as they were not
        // allocated here.
        for (dynamic* object : objects_) {
            object->effects_stop();
            dynamic_release(object);
        }
    }

    dynamic* make_object(int16_t type, const std::vector<test_support::tag_source>& tags)
    {
        dynamic* const object = dynamic_allocate();
        object->objdef_index = type;
        object->status = STATUS_ACTIVE;
        object->region = sol_;
        // The raw pointer passes from the unique_ptr to the object, which has to free the model
        // from then on.
        object->model_instance = model_node("body", tags).release();
        objects_.push_back(object);
        return object;
    }

    trail object_trail() const { return trail_test_kind(*object_->model_instance); }

    test_support::ObjectKit kit_;
    region* sol_ = nullptr;
    region* vega_ = nullptr;
    dynamic* object_ = nullptr;
    std::vector<dynamic*> objects_;
};

TEST_F(EffectsStartTest, AnActiveObjectInTheViewedRegionStartsItsTrails)
{
    object_->effects_start();
    EXPECT_EQ(object_trail(), trail::engine);
    // Both flags are masked in, so the check fails if the start is not recorded and also if the
    // object is wrongly marked as having no effect.
    EXPECT_EQ(object_->fx_flags & (FX_EFFECTS_STARTED | FX_NO_EFFECT), FX_EFFECTS_STARTED);

    object_->effects_stop();
    EXPECT_EQ(object_trail(), trail::none);
    EXPECT_EQ(object_->fx_flags & FX_EFFECTS_STARTED, 0);
}

// The munition flag of the missile's type is what selects smoke here; the node name body matches
// no drive name, so the smoke has its flag set.
TEST_F(EffectsStartTest, MunitionsSmoke)
{
    dynamic* const missile = make_object(TRAIL_MISSILE, trail_test_tag());
    missile->effects_start();
    EXPECT_EQ(trail_test_kind(*missile->model_instance), trail::smoke_flag_1);
}

TEST_F(EffectsStartTest, AMunitionLaunchedBeforeItsModelIsMadeStillGetsItsTrail)
{
    // The preloaded tree the object's group names, as the preload thread registers it.
    std::unique_ptr<dvModel> preloaded = model_node("body", trail_test_tag());
    preloaded->name = "MISSILE";
    model_list_lock.enter();
    model_registry.push_back(preloaded.get());
    model_list_lock.leave();
    dynamic* const missile = make_object(TRAIL_MISSILE, {});
    // Taking the instance away leaves a missile that knows its model group only. effects_start
    // must then build the instance from the registered tree named MISSILE, the group's name
    // without its extension.
    delete missile->model_instance;
    missile->model_instance = nullptr;
    missile->model_group = kit_.group("MISSILE.3D", 1.0f, model_node("group"));

    missile->effects_start();

    // The tree is taken out of the global registry before the ASSERT, which would leave the test
    // on failure and let the registry keep a pointer to a destroyed tree. The lock guards the
    // list, as it does when adding.
    model_list_lock.enter();
    std::erase(model_registry, preloaded.get());
    model_list_lock.leave();
    ASSERT_NE(missile->model_instance, nullptr);
    EXPECT_EQ(trail_test_kind(*missile->model_instance), trail::smoke_flag_1);
    EXPECT_EQ(missile->fx_flags & FX_NO_EFFECT, 0);
}

TEST_F(EffectsStartTest, AModelWithoutTrailTagsIsMarkedAndNotTriedAgain)
{
    dynamic* const bare = make_object(TRAIL_SHIP, {});
    bare->effects_start();
    EXPECT_EQ(bare->fx_flags & (FX_EFFECTS_STARTED | FX_NO_EFFECT), FX_EFFECTS_STARTED | FX_NO_EFFECT);
    // Stopping clears the started flag but not the no-effect mark. That mark alone must block the
    // second start, although the model has a contrail tag by then.
    bare->effects_stop();
    ModelTag trail;
    trail.kind = TAG_CONTRAIL;
    bare->model_instance->addTag(trail);
    bare->effects_start();
    EXPECT_EQ(trail_test_kind(*bare->model_instance), trail::none);
}

TEST_F(EffectsStartTest, NoTrailsWhereTheyWouldNotBeSeenOrForObjectsThatShowNone)
{
    struct Case {
        const char* what;
        // A function per case that spoils one condition of an otherwise fitting object. It may
        // also point object_ at a craft slot or change a global. For hyperspace any non-null
        // anomaly pointer will do, so the fixture's own address is used and must not be followed.
        void (*arrange)(EffectsStartTest&);
    };
    const Case cases[] = {
        {"not active", [](EffectsStartTest& t) { t.object_->status = STATUS_STOWED; }},
        {"disabled", [](EffectsStartTest& t) { t.object_->disabled = 1; }},
        {"cloaked", [](EffectsStartTest& t) { t.object_->cloak = 2; }},
        {"in hyperspace", [](EffectsStartTest& t) { t.object_->anomaly = reinterpret_cast<anomaly*>(&t); }},
        {"untargetable", [](EffectsStartTest& t) { t.object_->fx_flags = FX_UNTARGETABLE; }},
        {"already started", [](EffectsStartTest& t) { t.object_->fx_flags = FX_EFFECTS_STARTED; }},
        {"in another region", [](EffectsStartTest& t) { t.object_->region = t.vega_; }},
        {"map shows another region", [](EffectsStartTest& t) { map_region = t.vega_; }},
        {"no player craft", [](EffectsStartTest&) { player_craft = nullptr; }},
        {"craft slot with engines off",
         [](EffectsStartTest& t) {
             craft_slots[2].region = t.sol_;
             craft_slots[2].status = STATUS_ACTIVE;
             craft_slots[2].model_instance = model_node("body", trail_test_tag()).release();
             t.object_ = &craft_slots[2];
         }},
        {"player craft in planetfall",
         [](EffectsStartTest& t) {
             t.object_ = player_craft;
             player_craft->status = STATUS_ACTIVE;
             player_craft->model_instance = model_node("body", trail_test_tag()).release();
             // The engines are switched on so that they cannot be the reason for the missing
             // trail, as they are in the case before; only the transit state is left.
             static_cast<craft_control&>(craft_slots[1]).engine_on = 1;
             transit_state = 6;
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Earlier cases change these globals and object_, so each pass starts again from a state
        // in which trails would start.
        map_region = nullptr;
        transit_state = 0;
        player_craft = &craft_slots[1];
        object_ = make_object(TRAIL_SHIP, trail_test_tag());
        c.arrange(*this);
        // Read after the arrangement, since some cases set flags themselves. Unchanged flags mean
        // the object was neither marked as started nor as having no effect, so a later call can
        // still succeed.
        const uint8_t before = object_->fx_flags;
        object_->effects_start();
        EXPECT_EQ(object_->fx_flags, before);
        EXPECT_EQ(trail_test_kind(*object_->model_instance), trail::none);
    }
}

}  // namespace
