// What an object checks before it fires: whether it sees its target across a planet surface,
// whether it must show itself first, and which weapon model a person holds.
#include <gtest/gtest.h>

#include "ai/item_manager.h"
#include "core/fp_gear.h"
#include "core/item_defs.h"
#include "objects/dynamic.h"
#include "support/scripted_terrain.h"
#include "tests/ai/item_table_kit.h"
#include "ai_world.h"

namespace {

using test_support::TACTICAL_PERSON;
using test_support::TACTICAL_TANK;

// Cloak states: off and cloaked.
constexpr int32_t readiness_cloak_off = 0;
constexpr int32_t readiness_cloaked = 2;

// A wall 500 high between x = 1000 and x = 2000 of flat land at 0.
test_support::terrain_layout readiness_wall()
{
    // The map edge at 2000 ends the plateau that starts at 1000, which makes it a wall and not a
    // step. The sea reaches only to x = -1.0e9, far from where the cases stand.
    test_support::terrain_layout layout;
    layout.sea_to_x = -1.0e9;
    layout.plateau_from_x = 1000.0;
    layout.plateau_height = 500.0f;
    layout.map_edge_x = 2000.0;
    return layout;
}

TEST(LineOfSightTest, TheGroundBetweenHidesTargetsOnASurfaceOnly)
{
    struct sight_case {
        const char* name;
        bool surface;
        vec3d from;
        vec3d to;
        bool person_looks;
        bool sees;
    };
    // The close pairs are 400 apart, with the target at height 10 inside the 500 high plateau. A
    // vehicle sees it all the same and a person does not, so the allowance depends on who looks.
    // In the last case nothing stands between the two, and only the distance of 259990 hides the
    // target.
    const sight_case cases[] = {
        {"in space the wall does not count", false, {0.0, 0.0, 10.0}, {3000.0, 0.0, 10.0}, false, true},
        {"across the wall", true, {0.0, 0.0, 10.0}, {3000.0, 0.0, 10.0}, false, false},
        {"over the wall", true, {0.0, 0.0, 1000.0}, {3000.0, 0.0, 1000.0}, false, true},
        {"on open ground", true, {-3000.0, 0.0, 10.0}, {0.0, 0.0, 10.0}, false, true},
        {"two vehicles close by either side of its edge", true, {800.0, 0.0, 10.0}, {1200.0, 0.0, 10.0}, false, true},
        {"a person close by either side of its edge", true, {800.0, 0.0, 10.0}, {1200.0, 0.0, 10.0}, true, false},
        {"beyond the surface's range", true, {0.0, 0.0, 10.0}, {0.0, 0.0, 260000.0}, false, false},
    };
    for (const sight_case& c : cases) {
        SCOPED_TRACE(c.name);
        ai_test::AiWorld world;
        // Not used by name again: the scripted terrain holds as long as this object lives, so it
        // must outlast the sight check.
        const test_support::ScriptedTerrain wall(readiness_wall());
        region* const where = c.surface ? world.surface() : world.space();
        dynamic* const looker = world.make(c.person_looks ? TACTICAL_PERSON : TACTICAL_TANK, c.from, where);
        dynamic* const target = world.make(TACTICAL_TANK, c.to, where);
        EXPECT_EQ(looker->has_line_of_sight(target), c.sees);
    }
}

TEST(UncloakToFireTest, OnlyAnObjectThatHoldsFireWhileCloakedShowsItself)
{
    struct cloak_case {
        const char* name;
        uint8_t ai_flags;
        int32_t cloak;
        int32_t after;
    };
    // Only the first row changes the cloak: both the flags and a raised cloak are needed. An
    // object already uncloaked stays as it is.
    const cloak_case cases[] = {
        {"holds fire while cloaked", 6, readiness_cloaked, readiness_cloak_off},
        {"fires from its cloak", 0, readiness_cloaked, readiness_cloaked},
        {"holds fire, not cloaked", 6, readiness_cloak_off, readiness_cloak_off},
    };
    for (const cloak_case& c : cases) {
        SCOPED_TRACE(c.name);
        dynamic object;
        object.ai_flags = c.ai_flags;
        object.cloak = c.cloak;
        object.uncloak_to_fire();
        EXPECT_EQ(object.cloak, c.after);
    }
}

// The model comes from the item manager's body copy of the kind in hand, and is null for empty
// hands and for a kind that is no weapon, such as a helmet.
TEST(WeaponModelTest, APersonHoldsTheBodyCopyOfAWeaponKindOnly)
{
    item_kit::fill_table();
    int16_t inventory[item_def_count] = {};
    dynamic person;
    person.items = new dvItemMgr;
    person.items->setup(inventory, false, 0, nullptr);
    EXPECT_EQ(person.fp_weapon_model(), nullptr) << "empty hands";
    struct held_case {
        int kind;
        bool weapon;
    };
    for (const held_case c : {held_case{item_kit::kit_rifle, true}, held_case{item_kit::kit_pistol, true},
                              held_case{ITEM_KIND_HELMET, false}}) {
        SCOPED_TRACE(c.kind);
        person.items->hold(c.kind);
        EXPECT_EQ(person.fp_weapon_model(), c.weapon ? person.items->bodyItemModel(c.kind) : nullptr);
        // The comparison above would also pass if both sides were null, so this makes sure that a
        // weapon really has a model.
        EXPECT_TRUE(!c.weapon || person.fp_weapon_model() != nullptr);
    }
    // The test made the manager and deletes it, then clears the pointer so that the person does
    // not end with a dangling one. The item table goes last, after the manager that works on it.
    delete person.items;
    person.items = nullptr;
    item_mgr_table_free();
}

}  // namespace
