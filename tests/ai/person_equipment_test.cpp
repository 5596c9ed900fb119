/*
 * Checks what a person carries, how much armour that allows and which weapon is preferred. The
 * loadout tests build person classes in memory, let person_loadout_fill turn them into inventory
 * counts and compare the counts by item id. The armour test works on a bare inventory, and the
 * weapon tests ask fp_best_kind about a manager set up on the small item table. That table is
 * needed only by the weapon tests, which free it again.
 */
#include <gtest/gtest.h>

#include <deque>
#include <initializer_list>
#include <vector>

#include "ai/item_manager.h"
#include "ai/person_loadout.h"
#include "ai/person_setup.h"
#include "core/class_registry.h"
#include "core/fp_gear.h"
#include "core/item_defs.h"
#include "core/random.h"
#include "tests/ai/item_table_kit.h"

namespace {

// Person and item classes put together in code: item classes carry their id in variable 29.
class LoadoutClasses {
public:
    const class_entry* item(int id)
    {
        class_value value{};
        value.type = CLASS_VALUE_INT16;
        value.payload.int16 = static_cast<int16_t>(id);
        return entry({{29, value}});
    }

    const class_entry* item(const char* code) { return item(item_id_by_code(code)); }

    // The value only points at its elements, which are kept in lists, so it is good for as long as
    // this LoadoutClasses object lives.
    class_value list(std::initializer_list<class_value> elements)
    {
        lists.emplace_back(elements);
        class_value value{};
        value.type = CLASS_VALUE_LIST;
        value.count = static_cast<int16_t>(elements.size());
        value.payload.items = lists.back().data();
        return value;
    }

    static class_value of(const class_entry* item_class)
    {
        class_value value{};
        value.type = CLASS_VALUE_CLASS;
        value.payload.class_ref = item_class;
        return value;
    }

    // A count with an item class is laid out like a two-element list, number first, and differs
    // from one only in its type.
    class_value pair(int count, const class_entry* item_class)
    {
        class_value number{};
        number.type = CLASS_VALUE_INT16;
        number.payload.int16 = static_cast<int16_t>(count);
        class_value value = list({number, of(item_class)});
        value.type = CLASS_VALUE_STRUCT;
        return value;
    }

    // Links the variables in the order given. tail holds the address of the pointer to fill next,
    // at first the entry's own vars and then the next field of the variable just added, so the
    // first one needs no special case.
    const class_entry* entry(std::initializer_list<std::pair<int, class_value>> values)
    {
        entries.push_back({});
        class_entry& made = entries.back();
        class_var** tail = &made.vars;
        for (const auto& [tag, value] : values) {
            vars.push_back({nullptr, static_cast<int16_t>(tag), value});
            *tail = &vars.back();
            tail = &vars.back().next;
        }
        return &made;
    }

private:
    // Deques, because push_back on a deque leaves the existing elements where they are. Entries,
    // variables and lists are all referred to by pointer, and a growing vector would move them.
    std::deque<class_entry> entries;
    std::deque<class_var> vars;
    std::deque<std::vector<class_value>> lists;
};

int id(const char* code)
{
    return item_id_by_code(code);
}

TEST(PersonLoadout, ThreeRiflesLeaveOneWithItsAmmunitionAndSharedAmmunitionStays)
{
    LoadoutClasses classes;
    const char* const singles[] = {"ITM_FPW_BMP9_RIFLE", "ITM_FPW_ZS10_RIFLE", "ITM_FPW_TL22_RIFLE",
        "ITM_FPW_M310_PISTOL", "ITM_FPW_AMMO_DUPE", "ITM_FPW_AMMO_DUC", "ITM_FPW_AMMO_DUC3", "ITM_FPW_GRENADES_F"};
    std::vector<class_value> given;
    for (const char* code : singles)
        given.push_back(LoadoutClasses::of(classes.item(code)));
    // An initializer list cannot be made from a vector, so the empty list is pointed at given by
    // hand. given must not grow or go away before the last fill.
    class_value single_list = classes.list({});
    single_list.count = static_cast<int16_t>(given.size());
    single_list.payload.items = given.data();
    const class_entry* const soldier = classes.entry({{25, single_list},
        {26, classes.list({classes.pair(4, classes.item("ITM_FPW_AMMO_T3CLIP"))})}});
    // The rifle that stays is a random choice. Twelve seeds try several outcomes, each of them
    // repeatable.
    for (int seed = 0; seed < 12; ++seed) {
        game_srand(static_cast<uint32_t>(seed));
        int16_t inventory[item_def_count] = {};
        person_loadout_fill(inventory, soldier);
        const int rifles = inventory[id("ITM_FPW_BMP9_RIFLE")] + inventory[id("ITM_FPW_ZS10_RIFLE")] +
                           inventory[id("ITM_FPW_TL22_RIFLE")];
        ASSERT_EQ(rifles, 1) << seed;
        EXPECT_EQ(inventory[id("ITM_FPW_M310_PISTOL")], 1);
        EXPECT_EQ(inventory[id("ITM_FPW_AMMO_T3CLIP")], 4) << "the pistol's ammunition stays";
        EXPECT_EQ(inventory[id("ITM_FPW_GRENADES_F")], 1);
        // Each of these is given once, so it must match its rifle's count: if the TL22 stays, DUC3
        // is 1 while DUPE and DUC are 0.
        EXPECT_EQ(inventory[id("ITM_FPW_AMMO_DUPE")], inventory[id("ITM_FPW_BMP9_RIFLE")]);
        EXPECT_EQ(inventory[id("ITM_FPW_AMMO_DUC3")], inventory[id("ITM_FPW_TL22_RIFLE")]);
        // DUC belongs to the ZS10 and to nothing else given.
        EXPECT_EQ(inventory[id("ITM_FPW_AMMO_DUC")], inventory[id("ITM_FPW_ZS10_RIFLE")]);
    }
}

TEST(PersonLoadout, ItemIdsOutsideTheTableAreIgnored)
{
    LoadoutClasses classes;
    const class_entry* const soldier =
        classes.entry({{25, classes.list({LoadoutClasses::of(classes.item(462)), LoadoutClasses::of(classes.item(-2)),
                                LoadoutClasses::of(classes.item(12))})},
            {27, classes.list({classes.pair(3, classes.item(9000)), classes.pair(2, classes.item(12))})}});
    int16_t inventory[item_def_count] = {};
    person_loadout_fill(inventory, soldier);
    // One from the plain list in variable 25 and two from the counted list in variable 27. The ids
    // 462, -2 and 9000 next to them add nothing and must not be written outside the array.
    EXPECT_EQ(inventory[12], 3);
    EXPECT_EQ(class_item_id(classes.item(461)), 461);
    // 461 is the last id accepted. 462 gives -1, as does a class without variable 29.
    EXPECT_EQ(class_item_id(classes.item(462)), -1);
    EXPECT_EQ(class_item_id(classes.entry({})), -1);
}

TEST(PersonArmor, TheHeaviestArmourCarriedSetsTheLimit)
{
    int16_t inventory[item_def_count] = {};
    EXPECT_EQ(person_armor_limit(inventory), 0);
    inventory[id("ITM_FPI_ARMOR_KEV")] = 1;
    EXPECT_EQ(person_armor_limit(inventory), 25);
    inventory[id("ITM_FPI_ARMOR_HVY")] = 1;
    inventory[id("ITM_FPI_ARMOR_LGT")] = 1;
    // The limit is that of the best piece, not a sum: the first armour's 25 is still carried and
    // adds nothing to the 100.
    EXPECT_EQ(person_armor_limit(inventory), 100);
}

class BestWeaponTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        item_kit::fill_table();
        // A second rifle at kind 8, owned through item 208 and fed by item 218, so that two usable
        // rifles can compete.
        item_kit::kind(8, 208, "RF", {item_kit::mode(218, 10, 0.1f, 1.0f, 100)});
        items.setup(inventory, false, 0, nullptr);
    }
    void TearDown() override { item_mgr_table_free(); }

    int16_t inventory[item_def_count] = {};
    dvItemMgr items;
};

TEST_F(BestWeaponTest, PreferenceOrderProneAndSwimming)
{
    inventory[208] = 1;
    inventory[218] = 1;
    inventory[item_kit::rifle_item] = 1;
    inventory[item_kit::rifle_ammo] = 1;
    EXPECT_EQ(fp_best_kind(items, false, false), item_kit::kit_rifle) << "5 before 8";
    // The rifle's second mode needs no ammunition, yet the kind is passed over once its first mode
    // has none.
    inventory[item_kit::rifle_ammo] = 0;
    EXPECT_EQ(fp_best_kind(items, false, false), 8) << "an empty rifle is passed over";
    // The last argument stands for swimming, which rules out every weapon carried here.
    EXPECT_EQ(fp_best_kind(items, false, true), -1);

    inventory[208] = 0;
    inventory[item_kit::rifle_item] = 0;
    inventory[item_kit::heavy_item] = 1;
    inventory[item_kit::heavy_ammo] = 1;
    inventory[item_kit::pistol_item] = 1;
    inventory[item_kit::pistol_ammo] = 1;
    EXPECT_EQ(fp_best_kind(items, false, false), item_kit::kit_heavy);
    // The heavy weapon and its ammunition are still carried. Only the stance changes, and the
    // choice moves on to the pistol.
    items.setStance(STANCE_PRONE);
    EXPECT_EQ(fp_best_kind(items, false, false), item_kit::kit_pistol) << "prone skips the heavy kinds";
    EXPECT_EQ(fp_best_kind(items, true, false), -1) << "flying takes only kind 23";
}

}  // namespace
