/*
 * Builds objects from a small table of types and classes and checks what set-up leaves in them:
 * guns, tubes, turrets, bays, contacts, inherited traits and starting values. The fixture fills
 * the type table, the class registry, one region and the model groups in SetUp, and the tests then
 * create objects through init, mostly by way of make, or through place. Set-up reads the class for
 * the arms and the model's tags for where they sit, and part of the result lands in the shared
 * object_types entry, so tests look at both the object and its type. The death tests at the end
 * cover indexes that must stop the program.
 */
#include "objects/object_setup.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <optional>

#include "core/class_registry.h"
#include "core/object_types.h"
#include "core/random.h"
#include "core/region_table.h"
#include "model/dv_model.h"
#include "objects/dynamic.h"
#include "objects/model_tags.h"
#include "objects/object_lifetime.h"
#include "support/object_kit.h"
#include "support/temp_dir.h"
#include "world/contact_list.h"
#include "world/relations.h"

namespace {

using test_support::class_of;
using test_support::class_source;
using test_support::add_child;
using test_support::model_node;
using test_support::object_type;
using test_support::tag_source;
using test_support::tags_of_kind;

// Type indexes of the fixture (each the concrete index of its class).
enum : int {
    // These values index object_types and are also passed to init as class indexes, so the order
    // of the type table and the numbers given to class_of must agree. Index 0 belongs to no
    // concrete class here: OBJECT, MUNITION and FIGHTER carry it because they are abstract.
    T_NONE = 0,
    T_LASER = 1,
    T_MISSILE_A = 2,
    T_MISSILE_B = 3,
    T_INTERCEPTOR = 4,
    T_BOMBER = 5,
    T_CARRIER = 6,
    T_WALKER = 7,
    T_ODS = 8,
    T_BAD_TURRETS = 9,
    T_ARSENAL = 10,
    T_TWO_COCKPITS = 11,
    // Sizes the type table, so it must stay one above the last index. It is also the first index
    // out of range, which the death test relies on, and its value 12 appears literally in the
    // expected messages.
    T_COUNT = 12,
};

// A concrete class whose type index lies outside the table.
constexpr int ghost_class_index = 40;

// Takes the first list by value, so temporaries and braced lists can be passed and the result is
// built in place. The tags of the first list come before those of the second, and that order
// decides which tag of a kind gets index 0.
std::vector<tag_source> concat(std::vector<tag_source> a, const std::vector<tag_source>& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// One entry per weapon: repeat("LASER", 3) describes three laser turrets. The length of the list
// is the number that the class asks for, to be compared with the number of tags in the model.
std::vector<std::string> repeat(const std::string& name, int count)
{
    return std::vector<std::string>(static_cast<size_t>(count), name);
}

// Column 0 of an object's frame is its nose, column 1 the lateral axis and column 2 up. The result
// is returned by value, so nothing refers to the local once the call ends.
vec3d column(const frame3d& frame, int i)
{
    vec3d c;
    return frame3d_get_column(c, frame, i);
}

// Holds the tables that set-up reads and the objects made from them. GoogleTest builds a new
// fixture for each test, but object_types and contact_count are globals, so a test that depends on
// a value there plants it first.
class ObjectSetupTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::vector<object_type_source> types(T_COUNT);
        types[T_NONE] = object_type("NONE.3D", 1);
        types[T_LASER] = object_type("LASER.3D", 0, OBJDEF_FLAG_MUNITION);
        // Wider than 16 bits on purpose of the check in LightPlacement: the placed round is
        // expected to hold 0x2345, the low 16 bits of this value.
        types[T_LASER].def.energy = 0x12345;
        types[T_LASER].def.life_ms = 2000;
        types[T_LASER].def.vcruise = 3000;
        types[T_LASER].def.vmin = 500;
        types[T_MISSILE_A] = object_type("MISSILE_A.3D", 0, OBJDEF_FLAG_MUNITION);
        types[T_MISSILE_B] = object_type("MISSILE_B.3D", 0, OBJDEF_FLAG_MUNITION);
        types[T_INTERCEPTOR] = object_type("INTERCEPTOR.3D", 22);
        types[T_INTERCEPTOR].def.shield_max = 100;
        types[T_INTERCEPTOR].def.hull_max = 200;
        types[T_INTERCEPTOR].def.gun_charge = 60;
        types[T_INTERCEPTOR].def.vmin = 250;
        types[T_BOMBER] = object_type("BOMBER.3D", 22);
        types[T_CARRIER] = object_type("CARRIER.3D", 24);
        types[T_CARRIER].def.shield_max = 5000;
        types[T_CARRIER].def.hull_max = 9000;
        types[T_WALKER] = object_type("WALKER.3D", 14);
        types[T_ODS] = object_type("ODS.3D", 15);
        types[T_BAD_TURRETS] = object_type("BADTURRETS.3D", 23);
        types[T_ARSENAL] = object_type("ARSENAL.3D", 26);
        types[T_TWO_COCKPITS] = object_type("TWOCOCKPITS.3D", 2);
        kit_.types(types);

        // The position in this list is not the type index. Three abstract classes stand in front
        // of LASER, which has index 1, so a concrete class sits at its type index plus 2:
        // T_INTERCEPTOR is 4 and its entry is classes[6]. Inserting a class earlier in the list
        // shifts the numbered accesses below.
        std::vector<class_source> classes = {
            class_of("OBJECT", 0, {}),
            class_of("MUNITION", 0, {"OBJECT"}),
            class_of("FIGHTER", 0, {"OBJECT"}),
            class_of("LASER", T_LASER, {"MUNITION"}),
            class_of("MISSILE_A", T_MISSILE_A, {"MUNITION"}),
            class_of("MISSILE_B", T_MISSILE_B, {"MUNITION"}),
            class_of("INTERCEPTOR", T_INTERCEPTOR, {"FIGHTER"}),
            class_of("BOMBER", T_BOMBER, {"FIGHTER"}),
            class_of("CARRIER", T_CARRIER, {"OBJECT"}),
            class_of("WALKER", T_WALKER, {"OBJECT"}),
            class_of("ODS", T_ODS, {"OBJECT"}),
            class_of("BADTURRETS", T_BAD_TURRETS, {"OBJECT"}),
            class_of("ARSENAL", T_ARSENAL, {"OBJECT"}),
            class_of("TWOCOCKPITS", T_TWO_COCKPITS, {"OBJECT"}),
            class_of("GHOST", ghost_class_index, {"OBJECT"}),
        };
        auto& interceptor = classes[6];
        interceptor.guns = repeat("LASER", 2);
        // A pair is a count and a class name. This one loads two missiles of one kind, which the
        // model serves with a single missile tag, so tubes and missiles are counted separately.
        interceptor.missiles = {{{2, "MISSILE_A"}}};
        classes[7].guns = repeat("LASER", 1);
        auto& carrier = classes[8];
        carrier.turrets = repeat("LASER", 3);
        carrier.guns = repeat("LASER", 2);
        carrier.missiles = {{{3, "MISSILE_A"}, {4, "MISSILE_B"}}};
        // The first pair names an abstract class and so needs a subclass to be drawn; the second
        // names a concrete one. Together they ask for 2 + 1 = 3 fighters, one fewer than the four
        // ship tags on the deck, so one launch point has no fighter of its own.
        carrier.fighters = {{{2, "FIGHTER"}, {1, "INTERCEPTOR"}}};
        // Two turrets here against three turret tags in the BADTURRETS.3D model. The mismatch is
        // the point of the entry; making the numbers equal would empty the test that uses it.
        classes[11].turrets = repeat("LASER", 2);
        auto& arsenal = classes[12];
        arsenal.turrets = repeat("LASER", 10);
        arsenal.guns = repeat("LASER", 1);
        arsenal.missiles = {{{1, "MISSILE_A"}}};
        arsenal.fighters = {{{1, "BOMBER"}}};
        kit_.classes(classes);

        kit_.regions({"Sol"});
        sol_ = kit_.region_named("Sol");

        // The group is found by the type's model name, and its radius becomes the object's radius.
        // Gun, turret and tube numbers follow the class entries above, BADTURRETS.3D excepted, so
        // changing a class list means changing the tags here too.
        kit_.group("INTERCEPTOR.3D", 12.5f,
                   model_node("body", concat(tags_of_kind(TAG_GUN, 2),
                                             {{TAG_MISSILE, dvVector(0, 0, 1), dvVector(0, 0, 2)},
                                              {TAG_COCKPIT, dvVector(1, 2, 3), dvVector(1, 2, 4)}})));
        kit_.group("BOMBER.3D", 15.0f, model_node("body", tags_of_kind(TAG_GUN, 1)));

        // Turrets point forward: model z becomes the object's nose.
        auto carrier_model = model_node(
            "hull", concat(concat({{TAG_TURRET, dvVector(0, 0, 0), dvVector(0, 0, 10)},
                                   {TAG_TURRET, dvVector(5, 0, 0), dvVector(5, 0, 10)},
                                   {TAG_TURRET, dvVector(-5, 0, 0), dvVector(-5, 0, 10)},
                                   {TAG_COCKPIT, dvVector(0, 4, 20), dvVector(0, 4, 21)}},
                                  tags_of_kind(TAG_GUN, 2)),
                           tags_of_kind(TAG_MISSILE, 2)));
        // The ship and pod tags sit on a child node, so finding them takes a walk down the model
        // tree and their positions must pass through the child's matrix. The pointer is used
        // before the tree is moved into the kit, which then owns both nodes.
        dvModel* const deck =
            add_child(*carrier_model, model_node("deck", concat(tags_of_kind(TAG_SHIP, 4), tags_of_kind(TAG_POD, 3))));
        deck->localMatrix.setTranslation(dvVector(100, 0, 0));
        kit_.group("CARRIER.3D", 800.0f, std::move(carrier_model));

        kit_.group("BADTURRETS.3D", 300.0f, model_node("hull", tags_of_kind(TAG_TURRET, 3)));
        kit_.group("ARSENAL.3D", 900.0f,
                   model_node("hull", concat(concat(tags_of_kind(TAG_TURRET, 10), tags_of_kind(TAG_GUN, 1)),
                                             concat(tags_of_kind(TAG_MISSILE, 1), tags_of_kind(TAG_SHIP, 1)))));
        kit_.group("TWOCOCKPITS.3D", 50.0f, model_node("hull", concat(tags_of_kind(TAG_COCKPIT, 1),
                                                                      tags_of_kind(TAG_COCKPIT, 1))));
    }

    // Runs even when an ASSERT has ended the test body early, so the objects in made_ are released
    // on that path as well. It comes before kit_ is destroyed, while the tables the objects point
    // into still exist.
    void TearDown() override
    {
        for (dynamic* object : made_) {
            object->free_parts(false);
            dynamic_release(object);
        }
    }

    // The fixture owns what this returns and releases it in TearDown; a test must not release it
    // as well. Tests that release an object themselves call dynamic_allocate directly and keep it
    // out of made_.
    dynamic* make(int class_index, dynamic* parent = nullptr)
    {
        dynamic* const object = dynamic_allocate();
        object->init(sol_, class_index, parent, false);
        made_.push_back(object);
        return object;
    }

    test_support::ObjectKit kit_;
    region* sol_ = nullptr;
    std::vector<dynamic*> made_;
};

TEST_F(ObjectSetupTest, FighterFromItsType)
{
    // A value that init must replace: the check below expects -1, so a count left untouched would
    // show.
    contact_count = 5;
    const dynamic& f = *make(T_INTERCEPTOR);
    // A reference into the table, not a copy, so the counts and the aim offset read through it are
    // the ones that set-up left in the shared type entry.
    const objdef& def = object_types[T_INTERCEPTOR];

    EXPECT_EQ(f.class_ref, class_find_by_index(T_INTERCEPTOR));
    EXPECT_EQ(f.objdef, &def);
    EXPECT_EQ(f.motion_def, &def);
    EXPECT_EQ(f.objdef_index, T_INTERCEPTOR);
    EXPECT_EQ(f.flags, DYN_FLAG_PLACED | DYN_FLAG_LIVE);
    EXPECT_EQ(f.region, sol_);
    EXPECT_EQ(f.birth_region, sol_);
    EXPECT_EQ(f.radius, 12.5f);
    EXPECT_EQ(f.status, STATUS_ACTIVE);
    EXPECT_EQ(f.slot, -1);
    EXPECT_EQ(f.crew_index, -1);
    EXPECT_EQ(f.order, ORDER_STRIKE);
    EXPECT_EQ(f.ai_state, AI_STATE_PURSUE);
    EXPECT_EQ(f.move_mode, MOVE_FOLLOW);
    EXPECT_EQ(f.think_period, f.think_ms);
    EXPECT_EQ(contact_count, -1);

    // Two guns firing lasers, one tube with two missiles of which one is kept in reserve.
    EXPECT_EQ(def.gun_count, 2);
    ASSERT_NE(f.guns, nullptr);
    EXPECT_EQ(f.guns[0].ammo, T_LASER);
    EXPECT_EQ(f.guns[1].ammo, T_LASER);
    EXPECT_EQ(def.tube_count, 1);
    ASSERT_NE(f.tubes, nullptr);
    EXPECT_EQ(f.tubes[0].target, nullptr);
    ASSERT_EQ(f.n_missile_kinds, 1);
    EXPECT_EQ(f.missile_load[0].count, 2);
    EXPECT_EQ(f.missile_load[0].type, T_MISSILE_A);
    EXPECT_EQ(f.missile_capacity, 1);
    EXPECT_EQ(def.turret_count, 0);
    EXPECT_EQ(f.turrets, nullptr);
    EXPECT_EQ(def.bay_count, 0);
    EXPECT_EQ(f.bays, nullptr);
    EXPECT_EQ(f.bay_craft, nullptr);
    EXPECT_EQ(f.n_pods, 0);

    // Guns and tubes bring this to 12 from the base of 8, which is what the BADTURRETS type gets
    // once its turrets are dropped.
    EXPECT_EQ(f.n_contacts, 12);
    ASSERT_NE(f.contacts, nullptr);
    for (int i = 0; i < f.n_contacts; ++i)
        EXPECT_EQ(f.contacts[i], nullptr);

    // The cockpit point (1, 2, 3) of the model, in the object's frame.
    EXPECT_EQ(def.gun_aim_offset.x, 3.0);
    // Model axes map to object axes as x = model z, y = -model x and z = model y, so (1, 2, 3)
    // becomes (3, -1, 2).
    EXPECT_EQ(def.gun_aim_offset.y, -1.0);
    EXPECT_EQ(def.gun_aim_offset.z, 2.0);

    EXPECT_EQ(f.shield, 100);
    EXPECT_EQ(f.shield_max, 100);
    EXPECT_EQ(f.hull, 200);
    EXPECT_EQ(f.hull_max, 200);
    EXPECT_EQ(f.gun_charge, 60);
    EXPECT_EQ(f.ident, INT_MAX);
    EXPECT_EQ(f.integrity, 100);
    EXPECT_EQ(f.level_c, 100);
    EXPECT_EQ(f.nav_region, -1);
    EXPECT_EQ(f.damage_skin, -1);
    EXPECT_FLOAT_EQ(f.hold_altitude, 76.2f);
    EXPECT_EQ(f.comm_flag, 255);
    EXPECT_EQ(f.goal_spot.x, 1.0);
    EXPECT_EQ(f.jump_fx_timer, -200.0f);
    EXPECT_EQ(f.script_fire_word, -1);
    EXPECT_EQ(f.fx_flags, FX_INIT_MARK);
    EXPECT_EQ(f.fp_anim, -1);
    EXPECT_EQ(f.fp_selected, -1);
    EXPECT_EQ(f.fp_weapon_item, -1);
    EXPECT_EQ(f.fp_stamina, 60000);
    EXPECT_EQ(f.fp_move_state, 255);
    EXPECT_EQ(f.air_ms, 1800000);
    EXPECT_EQ(f.fixed_site, 0);
}

TEST_F(ObjectSetupTest, CarrierFromItsType)
{
    // Fixes the random draws so that a failure repeats. The checks below still accept either
    // subclass of FIGHTER, so they do not depend on which one this seed selects.
    game_srand(99);
    const dynamic& c = *make(T_CARRIER);
    const objdef& def = object_types[T_CARRIER];

    ASSERT_EQ(def.turret_count, 3);
    ASSERT_NE(c.turrets, nullptr);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(c.turrets[i].ammo, T_LASER);
        const vec3d nose = column(c.turrets[i].frame, 0);
        EXPECT_NEAR(nose.x, 1.0, 1e-6) << i;
        EXPECT_NEAR(nose.y, 0.0, 1e-6) << i;
    }
    // Turret tags start a little along their direction, off the hull.
    EXPECT_NEAR(def.turret_tags[1].start.x, 0.002, 1e-6);
    // The tag's model x of 5 turns into y = -5, and its far end at model z 10 into x = 10. Only
    // the start is nudged, by 0.002 along the direction.
    EXPECT_EQ(def.turret_tags[1].start.y, -5.0);
    EXPECT_EQ(def.turret_tags[1].end.x, 10.0);

    ASSERT_EQ(def.gun_count, 2);
    ASSERT_NE(c.guns, nullptr);
    EXPECT_EQ(def.tube_count, 2);
    ASSERT_EQ(c.n_missile_kinds, 2);
    EXPECT_EQ(c.missile_load[0].count, 3);
    EXPECT_EQ(c.missile_load[0].type, T_MISSILE_A);
    EXPECT_EQ(c.missile_load[1].count, 4);
    EXPECT_EQ(c.missile_load[1].type, T_MISSILE_B);
    EXPECT_EQ(c.missile_capacity, 3);   // half of 7

    // Four launch points (on the deck, 100 along the model's x) and three fighters.
    ASSERT_EQ(def.bay_count, 4);
    // The deck's shift of 100 along model x gives -100 here, and the tag's own place on the deck
    // the other -10. Without the child's matrix the result would be -10.
    EXPECT_EQ(def.bay_tags[0].start.y, -110.0);
    ASSERT_NE(c.bay_craft, nullptr);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(c.bay_craft[i], -1);
    ASSERT_EQ(c.n_fighters, 3);
    // The abstract FIGHTER pair draws one subclass for both of its entries.
    EXPECT_TRUE(c.bays[0].craft_type == T_INTERCEPTOR || c.bays[0].craft_type == T_BOMBER);
    EXPECT_EQ(c.bays[1].craft_type, c.bays[0].craft_type);
    EXPECT_EQ(c.bays[2].craft_type, T_INTERCEPTOR);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(c.bays[i].state, 0);
        EXPECT_EQ(c.bays[i].craft, nullptr);
    }

    EXPECT_EQ(c.n_pods, 3);
    // This comes to 20, below the cap of 24, so the sum itself is tested. The three turrets
    // account for 3 * 2 = 6 of it.
    EXPECT_EQ(c.n_contacts, 8 + 2 + 2 + 3 * 2 + 2);
    EXPECT_EQ(c.shield, 5000);
    EXPECT_EQ(c.hull_max, 9000);
    EXPECT_EQ(def.gun_aim_offset.x, 20.0);
    EXPECT_EQ(def.gun_aim_offset.z, 4.0);
}

TEST_F(ObjectSetupTest, FirstThinkTimeByTypeCode)
{
    struct Case {
        int type;
        int base;
        int spread;
    };
    const Case cases[] = {{T_WALKER, 15000, 15000}, {T_INTERCEPTOR, 4000, 6000}, {T_ODS, 4000, 6000}};
    for (const Case& c : cases) {
        for (const unsigned seed : {0u, 1u, 77u, 4096u, 123456789u}) {
            game_srand(seed);
            // Takes the first number of the sequence and then seeds again, so init meets the same
            // number. This holds only while the think time is the first draw that init makes; an
            // earlier draw in set-up would break the comparison.
            const int draw = game_rand();
            game_srand(seed);
            const dynamic& object = *make(c.type);
            // For the walker the result lies in 15000 to 29999, for the other two in 4000 to 9999.
            // A draw of 31000, for example, gives the walker 15000 + 31000 % 15000 = 16000.
            EXPECT_EQ(object.think_ms, c.base + draw % c.spread) << c.type << " seed " << seed;
            EXPECT_GE(object.think_ms, c.base);
            EXPECT_LT(object.think_ms, c.base + c.spread);
        }
    }
    EXPECT_EQ(make(T_ODS)->fixed_site, 1);
}

TEST_F(ObjectSetupTest, TurretsThatDoNotMatchTheClassAreDroppedForTheType)
{
    const dynamic& first = *make(T_BAD_TURRETS);
    EXPECT_EQ(first.turrets, nullptr);
    EXPECT_EQ(object_types[T_BAD_TURRETS].turret_count, 0);
    EXPECT_EQ(first.n_contacts, 8);
    // The first object has already set the type's turret count to 0. Making another shows that
    // set-up from that state gives the same result and does not bring the turrets back.
    const dynamic& second = *make(T_BAD_TURRETS);
    EXPECT_EQ(second.turrets, nullptr);
    EXPECT_EQ(object_types[T_BAD_TURRETS].turret_count, 0);
}

TEST_F(ObjectSetupTest, ContactsAreCappedAt24)
{
    const dynamic& arsenal = *make(T_ARSENAL);
    ASSERT_EQ(object_types[T_ARSENAL].turret_count, 10);
    ASSERT_NE(arsenal.turrets, nullptr);
    ASSERT_NE(arsenal.guns, nullptr);
    ASSERT_EQ(arsenal.n_fighters, 1);
    EXPECT_EQ(arsenal.bays[0].craft_type, T_BOMBER);
    // The ten turrets alone would bring the base of 8 to 8 + 10 * 2 = 28, so the cap applies
    // whatever the guns, tube and bay add.
    EXPECT_EQ(arsenal.n_contacts, 24);
}

TEST_F(ObjectSetupTest, ParentPassesRaceSideSpeedDeckAndHostilities)
{
    // The parent's fields and links have to be in place before the child is made, because init
    // reads them at that moment.
    dynamic* const carrier = make(T_CARRIER);
    carrier->race = 5;
    carrier->side = 3;
    carrier->speed = 100.0f;
    carrier->map_flags = 3;
    carrier->map_offset = 12.5f;
    carrier->script_id = 77;
    dynamic* const enemy = make(T_BOMBER);
    dynamic* const friendly = make(T_BOMBER);
    alliance_link(carrier, enemy, true);
    alliance_link(carrier, friendly, false);

    const dynamic& child = *make(T_INTERCEPTOR, carrier);
    EXPECT_EQ(child.race, 5);
    EXPECT_EQ(child.side, 3);
    EXPECT_EQ(child.launcher, carrier);
    EXPECT_EQ(child.last_collider, carrier);
    EXPECT_EQ(child.grace_ms, 3000);
    // The type's vmin of 250 is scaled by 0.001 and added to the parent's speed: 0.25 + 100 =
    // 100.25. The orphan below gets the 0.25 alone.
    EXPECT_FLOAT_EQ(child.speed, 250 * 0.001f + 100.0f);
    EXPECT_EQ(child.map_flags, 3);
    EXPECT_EQ(child.map_offset, 12.5f);
    EXPECT_EQ(child.group_key, 77);

    // Only the hostility is inherited, and the enemy learns of the newcomer.
    ASSERT_NE(child.relations, nullptr);
    EXPECT_EQ(child.relations->other, enemy);
    EXPECT_EQ(child.relations->hostile, 1);
    EXPECT_EQ(child.relations->next, nullptr);
    ASSERT_NE(enemy->relations, nullptr);
    EXPECT_EQ(enemy->relations->other, &child);

    const dynamic& orphan = *make(T_INTERCEPTOR);
    EXPECT_EQ(orphan.race, 0);
    EXPECT_EQ(orphan.side, 0);
    EXPECT_EQ(orphan.launcher, nullptr);
    EXPECT_EQ(orphan.last_collider, nullptr);
    EXPECT_FLOAT_EQ(orphan.speed, 250 * 0.001f);
    EXPECT_EQ(orphan.map_flags, 0);
    EXPECT_EQ(orphan.relations, nullptr);
}

TEST_F(ObjectSetupTest, KeepSlotLeavesTheSlotCrewAndScriptIdentity)
{
    dynamic* const object = dynamic_allocate();
    made_.push_back(object);
    object->slot = 3;
    object->crew_index = 9;
    object->script_id = 12;
    object->script_id2 = 13;
    object->init(sol_, T_BOMBER, nullptr, true);
    EXPECT_EQ(object->slot, 3);
    EXPECT_EQ(object->crew_index, 9);
    EXPECT_EQ(object->script_id, 12);
    EXPECT_EQ(object->script_id2, 13);
    // Releases the parts of the first init before the second builds its own. The object itself
    // stays valid and is released with made_ in TearDown.
    object->free_parts(false);
    object->init(sol_, T_BOMBER, nullptr, false);
    EXPECT_EQ(object->slot, -1);
    EXPECT_EQ(object->crew_index, -1);
    EXPECT_EQ(object->script_id, 0);
    EXPECT_EQ(object->script_id2, 0);
}

TEST_F(ObjectSetupTest, CockpitPointNeedsExactlyOneTag)
{
    // A recognisable value in the shared type entry. With two cockpit tags set-up must leave it
    // alone, so 7 is still there afterwards, and the warning appears once for each object made,
    // even at debug level 0.
    object_types[T_TWO_COCKPITS].gun_aim_offset = vec3d{7.0, 8.0, 9.0};
    test_support::CapturedDebugLog log(0);
    make(T_TWO_COCKPITS);
    make(T_TWO_COCKPITS);
    EXPECT_EQ(object_types[T_TWO_COCKPITS].gun_aim_offset.x, 7.0);
    const std::string warning = "Warning: TWOCOCKPITS.3D has more than one cockpit control object\n";
    EXPECT_EQ(log.text(), warning + warning);
}

TEST_F(ObjectSetupTest, DetailLinesAtDebugLevelFour)
{
    test_support::CapturedDebugLog log(4);
    make(T_CARRIER);
    // The whole log is compared, so the order of the steps counts and an extra line fails the
    // test. The carrier's guns are set up without a line of their own.
    EXPECT_EQ(log.text(),
              "Init dynamic:CARRIER.3D(CARRIER)\n"
              "allocate missile tubes for CARRIER\n"
              "allocate fighters for CARRIER\n"
              "allocate turrets for CARRIER\n");
}

TEST_F(ObjectSetupTest, LightPlacement)
{
    dynamic* const carrier = make(T_CARRIER);
    carrier->speed = 40.0f;
    dynamic* const round = dynamic_allocate();
    // Unlike init, place leaves objdef null and sets motion_def alone, and it marks the object
    // LIGHT instead of LIVE. Code that handles placed rounds must therefore read the type through
    // motion_def or objdef_index.
    round->place(sol_, T_LASER, carrier);
    EXPECT_EQ(round->flags, DYN_FLAG_PLACED | DYN_FLAG_LIGHT);
    EXPECT_EQ(round->objdef_index, T_LASER);
    EXPECT_EQ(round->motion_def, &object_types[T_LASER]);
    EXPECT_EQ(round->objdef, nullptr);
    EXPECT_EQ(round->speed_set, 3000.0f);
    EXPECT_EQ(round->life_ms, 2000);
    EXPECT_EQ(round->energy, 0x2345);
    EXPECT_FLOAT_EQ(round->speed, 0.5f + 40.0f);
    EXPECT_EQ(round->launcher, carrier);
    EXPECT_EQ(round->last_collider, carrier);
    EXPECT_EQ(round->grace_ms, 3000);
    EXPECT_EQ(round->hit_points, 255);
    EXPECT_EQ(round->status, STATUS_ACTIVE);
    // The laser's model was never preloaded: its group is that of an empty model.
    ASSERT_NE(round->model_group, nullptr);
    EXPECT_EQ(round->radius, round->model_group->radius);
    EXPECT_FALSE(round->in_player_fleet());
    round->free_parts(false);
    dynamic_release(round);
}

TEST_F(ObjectSetupTest, FaceTowardsPointsTheNoseAndKeepsTheFrameOrthonormal)
{
    // The headings include one straight along z, (1, 1, 1) to (1, 1, 50), and one almost straight
    // down. There the nose is parallel or nearly parallel to the up axis, so a lateral axis taken
    // from a cross product of the two would vanish or lose precision.
    struct Case {
        vec3d from;
        vec3d to;
    };
    const Case cases[] = {
        {{0, 0, 0}, {10, 0, 0}},    {{0, 0, 0}, {-3, 4, 0.5}}, {{1, 1, 1}, {1, 1, 50}},
        {{0, 0, 0}, {0.1, 0, -9}},  {{5, 5, 5}, {5, -20, 6}},  {{0, 0, 0}, {0.2, -1, 3}},
        {{0, 0, 0}, {-2, 0.5, 3}},
    };
    dynamic* const object = make(T_BOMBER);
    for (const Case& c : cases) {
        object->face_towards(c.from, c.to);
        vec3d want;
        // The expected nose is the unit vector from one point to the other. For (0, 0, 0) to (-3,
        // 4, 0.5) the length is about 5.025, which gives roughly (-0.597, 0.796, 0.100).
        vec3d_sub(want, c.to, c.from);
        vec3d_normalize(want, want);
        const vec3d nose = column(object->orient, 0);
        const vec3d lateral = column(object->orient, 1);
        const vec3d up = column(object->orient, 2);
        EXPECT_NEAR(nose.x, want.x, 1e-6);
        EXPECT_NEAR(nose.y, want.y, 1e-6);
        EXPECT_NEAR(nose.z, want.z, 1e-6);
        EXPECT_NEAR(vec3d_dot(nose, lateral), 0.0, 1e-5);
        EXPECT_NEAR(vec3d_dot(nose, up), 0.0, 1e-5);
        EXPECT_NEAR(vec3d_dot(lateral, up), 0.0, 1e-5);
        EXPECT_NEAR(vec3d_length(lateral), 1.0, 1e-5);
        EXPECT_NEAR(vec3d_length(up), 1.0, 1e-5);
        EXPECT_EQ(object->pos.x, c.from.x);
        EXPECT_EQ(object->orient.origin.z, c.from.z);
        EXPECT_EQ(object->prev_pos.y, c.from.y);
        EXPECT_EQ(object->sweep_from.y, c.from.y);
    }
    // A level heading keeps the up axis up.
    object->face_towards({0, 0, 0}, {0, 10, 0});
    EXPECT_NEAR(column(object->orient, 2).z, 1.0, 1e-6);

    // Only placed objects carry their motion points along.
    dynamic bare;
    bare.face_towards({1, 2, 3}, {4, 5, 6});
    EXPECT_EQ(bare.pos.x, 1.0);
    EXPECT_EQ(bare.prev_pos.x, 0.0);
}

TEST_F(ObjectSetupTest, FreePartsReleasesWhatInitBuilt)
{
    // Allocated directly because the test releases it itself; going through make would release it
    // a second time in TearDown. The bomber it is linked to does come from make and outlives it.
    dynamic* const carrier = dynamic_allocate();
    carrier->init(sol_, T_CARRIER, nullptr, false);
    alliance_link(carrier, make(T_BOMBER), true);
    // free_parts takes ownership of the name, so it has to come from new[] and not from a literal
    // or a local buffer.
    carrier->pilot_name = new char[5]{'K', 'I', 'R', 'K', '\0'};
    carrier->free_parts(false);
    EXPECT_EQ(carrier->turrets, nullptr);
    EXPECT_EQ(carrier->bays, nullptr);
    EXPECT_EQ(carrier->bay_craft, nullptr);
    EXPECT_EQ(carrier->contacts, nullptr);
    EXPECT_EQ(carrier->missile_load, nullptr);
    EXPECT_EQ(carrier->relations, nullptr);
    EXPECT_EQ(carrier->pilot_name, nullptr);
    dynamic_release(carrier);
    // The leak checker of the sanitized build reports anything left behind.
}

// Runs the same fixture inside a temporary working directory. The base SetUp comes first and the
// old directory is restored before the base TearDown, so the fixture's own work happens in the
// usual directory.
class ObjectSetupDeathTest : public ObjectSetupTest {
protected:
    void SetUp() override
    {
        ObjectSetupTest::SetUp();
        cwd_.emplace(dir_.path());
    }

    void TearDown() override
    {
        cwd_.reset();
        ObjectSetupTest::TearDown();
    }

    // Declared before cwd_ so that it is destroyed after it: the directory must not be removed
    // while it is still the current one. cwd_ is optional because it is entered in SetUp and left
    // in TearDown, not with the fixture's lifetime.
    test_support::TempDir dir_;
    std::optional<test_support::ScopedWorkingDir> cwd_;
};

TEST_F(ObjectSetupDeathTest, BadTypeIndexIsRefused)
{
    using ::testing::ExitedWithCode;
    // EXPECT_EXIT runs its statement in a child process, so this object stays unchanged here and
    // can serve each check. Index 40 has a class but no type entry, -1 lies below the table and 12
    // is the first index past its end.
    dynamic object;
    EXPECT_EXIT(object.init(sol_, ghost_class_index, nullptr, false), ExitedWithCode(1),
                "Out of range class index 40, \\(max 12\\)");
    EXPECT_EXIT(object.place(sol_, -1, nullptr), ExitedWithCode(1), "Out of range class index -1, \\(max 12\\)");
    EXPECT_EXIT(object.place(sol_, T_COUNT, nullptr), ExitedWithCode(1), "Out of range class index 12");
    // A class index with no class at all is the registry's fatal lookup.
    EXPECT_EXIT(object.init(sol_, 11 + 20, nullptr, false), ExitedWithCode(1), "Out of range class index 31");
}

}  // namespace
