/*
 * Checks the care that persons on foot give with the items they carry: healing, curing, armour
 * repair and eating. Each person is a dynamic joined to a crew record by crew_index, and an item
 * manager works on that record's inventory. A test sets stock and condition, calls a care
 * function, and reads back both the condition and what was spent. For these persons hull stands
 * for the state of the armour.
 */
#include "ai/field_care.h"

#include <gtest/gtest.h>

#include <memory>

#include "ai/fp_services.h"
#include "ai/item_manager.h"
#include "ai/medical_needs.h"
#include "core/fp_gear.h"
#include "core/item_defs.h"
#include "objects/craft_slots.h"
#include "objects/dynamic.h"
#include "ship/crew_classes.h"
#include "ship/gamer.h"
#include "ship/person.h"
#include "tests/ai/item_table_kit.h"

namespace {

constexpr int care_player_slot = 66;
constexpr int care_soldier_id = 3;

// The player's person and a soldier on foot, each with a manager on his crew inventory and nothing
// in hand.
class FieldCareTest : public ::testing::Test {
protected:
    // The item table comes first, because the managers and the lookups by item code work on it.
    // gamer only borrows the record, which the fixture owns.
    void SetUp() override
    {
        item_kit::fill_table();
        record = std::make_unique<GAMER_CLASS>();
        gamer = record.get();
        me = join(0, player, care_player_slot, player_items);
        soldier_crew = join(care_soldier_id, soldier, -1, soldier_items);
        player_craft = &player;
    }
    // The managers are members of the fixture, so the persons let go of them before anything is
    // destroyed. The globals are cleared for the same reason: they point at members too.
    void TearDown() override
    {
        player.items = nullptr;
        soldier.items = nullptr;
        player_craft = nullptr;
        gamer = nullptr;
        item_mgr_table_free();
    }

    // Gives the manager the crew record's own inventory array, not a separate one, so counts
    // written through stock() are what the care functions find and spend. The returned pointer is
    // borrowed; record->crew keeps ownership.
    PERSON_CLASS* join(int id, dynamic& person, int slot, dvItemMgr& items)
    {
        record->crew[id] = std::make_unique<MARINE1_CLASS>();
        PERSON_CLASS* const crew = record->crew[id].get();
        crew->setHealth(100);
        crew->setAilment(0);
        person.crew_index = id;
        person.slot = static_cast<int16_t>(slot);
        items.setup(crew->inventory, false, 0, &person);
        person.items = &items;
        return crew;
    }
    // Returns a reference, so the same call sets a count and reads what is left of it.
    static int16_t& stock(PERSON_CLASS* crew, const char* code) { return crew->inventory[item_id_by_code(code)]; }

    std::unique_ptr<GAMER_CLASS> record;
    PERSON_CLASS* me = nullptr;
    PERSON_CLASS* soldier_crew = nullptr;
    dvItemMgr player_items;
    dvItemMgr soldier_items;
    dynamic player;
    dynamic soldier;
};

TEST_F(FieldCareTest, MedkitOnHimselfHealsTenAndCuresFifteen)
{
    me->setHealth(95);
    me->setAilment(90);
    stock(me, "ITM_MEDPAK") = 1;
    // Health 95 is no reason to heal; the ailment of 90 is, being above the limit of 80 passed
    // here. Healing by ten then stops at 100, and 90 less 15 leaves 75.
    ASSERT_TRUE(fp_needs_healing(player, true, 60, 80));
    fp_use_medkit(&player);
    EXPECT_EQ(me->getHealth(), 100);
    EXPECT_EQ(me->getAilment(), 75);
}

TEST_F(FieldCareTest, PackIsSpentOnItsSecondUse)
{
    soldier_crew->setHealth(10);
    stock(soldier_crew, "ITM_MEDPAK") = 1;
    ASSERT_TRUE(fp_heal(soldier, soldier));
    EXPECT_EQ(stock(soldier_crew, "ITM_MEDPAK"), 1) << "the first use leaves the pack";
    // Each use adds 34: 10 to 44, then 44 to 78. The count in stock stays at 1 between the uses,
    // so it does not tell a fresh pack from a half-used one.
    EXPECT_EQ(soldier_crew->getHealth(), 44);
    ASSERT_TRUE(fp_heal(soldier, soldier));
    EXPECT_EQ(stock(soldier_crew, "ITM_MEDPAK"), 0) << "the second use spends it";
    EXPECT_EQ(soldier_crew->getHealth(), 78);
    EXPECT_FALSE(fp_heal(soldier, soldier)) << "nothing left";
    EXPECT_EQ(soldier_crew->getHealth(), 78);
}

TEST_F(FieldCareTest, ArmourRepairNeedsAUnit)
{
    stock(soldier_crew, "ITM_FPI_ARMOR_MED") = 1;
    soldier.hull = 20;
    EXPECT_FALSE(fp_repair_armor(soldier, soldier)) << "no unit carried";
    EXPECT_EQ(soldier.hull, 20);

    stock(soldier_crew, "ITM_ARMOR_REPAIR_UNIT") = 1;
    for (int use = 1; use <= 4; ++use) {
        // The hull is put back each time so that every use shows its full 34 points, 20 to 54;
        // left alone, the second use would already meet the limit of 75. The unit lasts four uses
        // and is gone after the last.
        soldier.hull = 20;
        ASSERT_TRUE(fp_repair_armor(soldier, soldier)) << use;
        EXPECT_EQ(soldier.hull, 54) << use;
        EXPECT_EQ(stock(soldier_crew, "ITM_ARMOR_REPAIR_UNIT"), use < 4 ? 1 : 0) << use;
    }
    // 60 plus 34 would be 94, which the medium armour cuts to 75.
    soldier.hull = 60;
    stock(soldier_crew, "ITM_ARMOR_REPAIR_UNIT") = 1;
    fp_repair_armor(soldier, soldier);
    EXPECT_EQ(soldier.hull, 75) << "capped at the armour's limit";
}

TEST_F(FieldCareTest, ToolkitWithoutAUnitChangesNothing)
{
    stock(me, "ITM_FPI_ARMOR_MED") = 1;
    player.hull = 30;
    ASSERT_TRUE(fp_armor_low(player, true)) << "the player's armour counts low below its limit";
    fp_use_toolkit(&player);
    EXPECT_EQ(player.hull, 30);
}

TEST_F(FieldCareTest, WhoNeedsCare)
{
    struct care_case {
        const char* what;
        int health;
        int ailment;
        int packs;
        int hull;
        int units;
        bool needs;
    };
    // The soldier wears medium armour (limit 75, low below 37).
    const care_case cases[] = {
        {"well", 100, 0, 1, 75, 1, false},
        {"wounded with a pack", 50, 0, 1, 75, 0, true},
        {"wounded without a pack", 50, 0, 0, 75, 0, false},
        {"ailing with a pack", 100, 81, 1, 75, 0, true},
        {"ailment at the limit", 100, 80, 1, 75, 0, false},
        {"worn armour with a unit", 100, 0, 0, 30, 1, true},
        {"worn armour without a unit", 100, 0, 0, 30, 0, false},
        {"armour at half", 100, 0, 0, 37, 1, false},
    };
    stock(soldier_crew, "ITM_FPI_ARMOR_MED") = 1;
    for (const care_case& c : cases) {
        soldier_crew->setHealth(static_cast<int8_t>(c.health));
        soldier_crew->setAilment(static_cast<int8_t>(c.ailment));
        stock(soldier_crew, "ITM_MEDPAK") = static_cast<int16_t>(c.packs);
        stock(soldier_crew, "ITM_ARMOR_REPAIR_UNIT") = static_cast<int16_t>(c.units);
        soldier.hull = c.hull;
        EXPECT_EQ(fp_needs_care(soldier), c.needs) << c.what;
    }
}

TEST_F(FieldCareTest, OnlyThePlayerGetsHungry)
{
    // Hunger exactly at the meal mark already counts, and the soldier with the same value shows
    // that the difference lies in who is asked.
    me->hunger = person_meal_hunger;
    soldier_crew->hunger = person_meal_hunger;
    EXPECT_TRUE(fp_hungry(player));
    EXPECT_FALSE(fp_hungry(soldier));
    stock(me, "ITM_NUTRIPAK") = 1;
    // The medkit call also feeds: with no medical pack in stock it eats the ration and sets hunger
    // back to 0.
    fp_use_medkit(&player);
    EXPECT_EQ(me->hunger, 0);
    EXPECT_EQ(stock(me, "ITM_NUTRIPAK"), 0);
}

}  // namespace
