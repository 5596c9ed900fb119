/*
 * Feeds class definition text through the global asset_manager and compares the resulting
 * AssetClass objects with hand-worked values. The fixture's load() signs a text as assets.ini,
 * starts the file support and hands back the manager's result code. Classes are numbered in the
 * order of the text, so with both text constants joined the carrier is 0, the interceptor 1, the
 * bomber 2 and the shuttle 3. The manager outlives the fixture, which therefore parses an empty
 * text after each test. The last test looks names up in the name tables without loading anything.
 */
#include "core/asset_manager.h"

#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/asset_names.h"
#include "support/definition_files.h"

namespace {

// Membership is enough here: excluded_locations mixes LEXCLUDE entries with the rooms of missing
// bays, so the checks stay independent of its order and of duplicates.
bool contains(const std::vector<int>& list, int value)
{
    return std::find(list.begin(), list.end(), value) != list.end();
}

// Mixes good entries with ones the parser has to tolerate: repeated and unknown fuel words, an
// unknown crew kind, mixed case, and a craft whose model no class has. The expected values below
// are counted from this text, so a changed line here changes them too.
const char* const carrier_class = R"(; capital ship
CLASS
{
    ASSET { carrier, alliance, CARRIER, ICMK2.3D, 0 }
    CARGOBAY { 2, 5000 }
    WEAPONBAY { 3, 400 }
    FUEL { Reactor, 5000, 20 }
    FUEL { plasma, 7, 8 }
    FUEL { reactor, 6000, 30 }
    POWER
    {
        engine, 40, 20;
    }
    POWER
    {
        SHIELD CONTROL, 30, 15;
    }
    CREW
    {
        Officer, 3, 1,
        CE, XO, TO;
    }
    CREW { Pilot, 2, 0, Lace, Rogue }
    CREW
    {
        Marine, 16, 4,
        4, 4, 2, 2, 2, 1, 1;
    }
    CREW { Cook, 3, 3 }
    CREW { Medic, 2, 1 }
    LEXCLUDE
    {
        LOC_LIBRARY, LOC_NOWHERE, LOC_BRIDGE;
    }
    SEXCLUDE
    {
        IC_GUN, DV_TROOP_QTRS_2, NO_SUCH_SYSTEM, DV_SHIELD;
    }
    IEXCLUDE { 435, 436 }
    LOADOUT { 5, 6, 7 }
    RUPGRADE { 139, 171 }
    SUPGRADE { 248 }
    CRAFTS { fighter, alliance, INTERCEPTOR.3D, 0, 3 }
    CRAFTS { close air, ALLIANCE, bomber.3d, 0, 1 }
    CRAFTS { shuttle, alliance, SHUTTLE.3D, 0, 1 }
    CRAFTS { shuttle, alliance, NOSUCH.3D, 0, 1 }
    CRAFTS { drone, alliance, DRONE.3D, 0, 2 }
}
)";

// These must follow carrier_class in the joined text to get the numbers 1 to 3. The interceptor
// has no LOADOUT and the bomber an empty one, which the loadout test tells apart.
const char* const craft_classes = R"(
CLASS
{
    ASSET { fighter, alliance, INTERCEPTOR, INTERCEPTOR.3D, 0 }
}
CLASS
{
    ASSET { close air, alliance, BOMBER, BOMBER.3D, 0 }
    LOADOUT { }
}
CLASS
{
    ASSET { shuttle, alliance, SHUTTLE, SHUTTLE.3D, 0 }
}
)";

class AssetManagerTest : public ::testing::Test {
protected:
    ~AssetManagerTest() override { asset_manager.parse(""); }

    // A failed start is recorded but does not stop the test; the manager still runs and its code,
    // 0 for success, goes back to the caller to assert.
    int load(const std::string& content)
    {
        files_.sign("assets.ini", content);
        EXPECT_TRUE(files_.start());
        return asset_manager.load("assets.ini");
    }

    test_support::DefinitionFiles files_;
};

TEST_F(AssetManagerTest, ClassBlocksFillTheirFields)
{
    ASSERT_EQ(load(std::string(carrier_class) + craft_classes), 0);
    ASSERT_EQ(asset_manager.count(), 4);
    const AssetClass& carrier = *asset_manager.get(0);
    EXPECT_STREQ(carrier.type_text, "carrier");
    EXPECT_STREQ(carrier.second_key, "alliance");
    EXPECT_STREQ(carrier.className(), "CARRIER");
    EXPECT_STREQ(carrier.name(), "ICMK2.3D");
    EXPECT_EQ(carrier.cargo_bay_count, 2);
    EXPECT_EQ(carrier.cargo_capacity, 5000);
    EXPECT_EQ(carrier.weapon_bay_count, 3);
    EXPECT_EQ(carrier.weapon_capacity, 400);

    // Fuel kinds by word; a later block of a kind replaces, an unknown word is kind 0.
    EXPECT_EQ(carrier.fuel_first[1], 6000);
    // Kind 1 is written "Reactor" and later "reactor"; case is ignored, so 6000 and 30 replace
    // 5000 and 20.
    EXPECT_EQ(carrier.fuel_second[1], 30);
    EXPECT_EQ(carrier.fuel_first[0], 7);
    // Kinds without a FUEL block read -1, which keeps them distinct from an amount of 0.
    EXPECT_EQ(carrier.fuel_first[2], -1);
    EXPECT_EQ(carrier.fuel_second[3], -1);

    // Power entries keep the two numbers reversed; names match without regard to case.
    ASSERT_EQ(carrier.power_list.size(), 2u);
    EXPECT_EQ(carrier.power_list[0].second, 20);
    EXPECT_EQ(carrier.power_list[0].first, 40);
    // powerIndex takes a consumer number and gives a position in power_list: engine is consumer 3
    // and came first, shield control is 8 and came second.
    EXPECT_EQ(carrier.powerIndex(3), 0);
    EXPECT_EQ(carrier.powerIndex(8), 1);
    EXPECT_EQ(carrier.powerEntry(8).first, 30);
    EXPECT_EQ(carrier.powerIndex(0), power_index_absent);
    EXPECT_EQ(carrier.powerIndex(99), power_index_absent);
    // The addresses are compared: an absent consumer yields the shared default entry itself, so
    // callers can use the reference without checking powerIndex first.
    EXPECT_EQ(&carrier.powerEntry(0), &power_default_entry);
    EXPECT_STREQ(power_default_entry.name, "default");

    // Crew groups by kind; unknown post codes and crew kinds are skipped.
    EXPECT_EQ(carrier.crewGroup[0].count, 3);
    EXPECT_EQ(carrier.crewGroup[0].second, 1);
    // One of the three post codes is unknown, so two posts remain while the group's count stays at
    // the 3 given in the block.
    EXPECT_EQ(carrier.officer_posts, (std::vector<int>{0, 7}));
    EXPECT_EQ(carrier.pilot_call_signs, (std::vector<int>{4, 5}));
    // The seven parts add up to the 16 marines of the block.
    EXPECT_EQ(carrier.marine_mix, (std::vector<int>{4, 4, 2, 2, 2, 1, 1}));
    EXPECT_EQ(carrier.crewGroup[5].count, 16);
    EXPECT_EQ(carrier.crewGroup[4].count, 2);
    EXPECT_EQ(carrier.crewGroup[6].count, 0);

    EXPECT_TRUE(contains(carrier.excluded_locations, 58));
    EXPECT_TRUE(contains(carrier.excluded_locations, 3));
    EXPECT_EQ(carrier.excluded_items, (std::vector<int>{435, 436}));
    // RUPGRADE fills kind 0 and SUPGRADE kind 3; a kind without a block counts 0.
    EXPECT_EQ(carrier.upgradeCount(0), 2);
    EXPECT_EQ(carrier.upgradeCount(1), 0);
    EXPECT_EQ(carrier.upgradeCount(3), 1);
    EXPECT_EQ(carrier.upgradeCount(4), 0);
}

TEST_F(AssetManagerTest, SystemCodesStoreTheirIndexWithinTheirTable)
{
    ASSERT_EQ(load(carrier_class), 0);
    const AssetClass& carrier = *asset_manager.get(0);
    // IC_GUN (fighter 11) and DV_TROOP_QTRS_2 (ship 11) store the same index.
    ASSERT_GE(carrier.excluded_systems.size(), 3u);
    EXPECT_EQ(carrier.excluded_systems[0], 11);
    EXPECT_EQ(carrier.excluded_systems[1], 11);
    // NO_SUCH_SYSTEM leaves no hole: DV_SHIELD, fourth in the block, lands at position 2.
    EXPECT_EQ(carrier.excluded_systems[2], 64);
    EXPECT_FALSE(carrier.hasSystem(11));
    EXPECT_TRUE(carrier.hasSystem(12));
}

TEST_F(AssetManagerTest, LoadoutIsEmptyOrTenItems)
{
    ASSERT_EQ(load(std::string(carrier_class) + craft_classes), 0);
    const AssetClass& carrier = *asset_manager.get(0);
    ASSERT_TRUE(carrier.hasLoadout());
    // The items 5, 6 and 7 are padded with zeros to ten, so item 2 is 7 and items 3 to 9 are 0.
    // Item 10 is past the end and reads 0 as well.
    EXPECT_EQ(carrier.loadout.size(), 10u);
    EXPECT_EQ(carrier.loadoutItem(2), 7);
    EXPECT_EQ(carrier.loadoutItem(3), 0);
    EXPECT_EQ(carrier.loadoutItem(9), 0);
    EXPECT_EQ(carrier.loadoutItem(10), 0);

    // No block: no loadout, even though a later class has one.
    EXPECT_FALSE(asset_manager.get(1)->hasLoadout());
    // 0 stands for a missing loadout as well as for an empty slot, so hasLoadout is needed to tell
    // the two apart.
    EXPECT_EQ(asset_manager.get(1)->loadoutItem(0), 0);
    // An empty block: ten 0 entries.
    const AssetClass& bomber = *asset_manager.get(2);
    EXPECT_TRUE(bomber.hasLoadout());
    EXPECT_EQ(bomber.loadout, std::vector<int>(10, 0));
}

TEST_F(AssetManagerTest, CraftsResolveToClassesAndExcludeMissingBays)
{
    ASSERT_EQ(load(std::string(carrier_class) + craft_classes), 0);
    const AssetClass& carrier = *asset_manager.get(0);
    // Slots are counted, not entries: 3 interceptors and 1 bomber make 4. The two drones appear in
    // none of the three lists.
    ASSERT_EQ(carrier.fighterClassCount(), 4);
    // Three slots of one CRAFTS entry share the class; "close air" craft are fighters too.
    EXPECT_EQ(carrier.fighter_classes[0], asset_manager.get(1));
    EXPECT_EQ(carrier.fighter_classes[2], asset_manager.get(1));
    EXPECT_EQ(carrier.fighter_classes[3], asset_manager.get(2));
    ASSERT_EQ(carrier.shuttleClassCount(), 2);
    EXPECT_EQ(carrier.shuttle_classes[0], asset_manager.get(3));
    // A craft without a matching class keeps its slot as a null pointer, so readers of these lists
    // must check for it.
    EXPECT_EQ(carrier.shuttle_classes[1], nullptr);
    EXPECT_EQ(carrier.vehicleClassCount(), 0);
    // The carrier stands before its craft in the text, so its entries have to wait until the later
    // classes are known; none may be left waiting after the load.
    EXPECT_TRUE(carrier.pending_fighters.empty());

    // Four fighters: bays 5-16 (systems 38-49) and their rooms 63-74 and 37-48 are excluded.
    for (int i = 4; i < 16; ++i) {
        // i counts bays from 0: i = 4 gives system 38 and rooms 63 and 37, i = 15 gives system 49
        // and rooms 74 and 48.
        EXPECT_FALSE(carrier.hasSystem(34 + i)) << i;
        EXPECT_TRUE(contains(carrier.excluded_locations, 59 + i)) << i;
        EXPECT_TRUE(contains(carrier.excluded_locations, 33 + i)) << i;
    }
    // Bay 4 is the last one in use, so its system 37 and room 62 must survive.
    EXPECT_TRUE(carrier.hasSystem(37));
    EXPECT_FALSE(contains(carrier.excluded_locations, 62));
    EXPECT_FALSE(contains(carrier.excluded_locations, 76));
    EXPECT_TRUE(contains(carrier.excluded_locations, 77));
    EXPECT_TRUE(contains(carrier.excluded_locations, 91));
    EXPECT_TRUE(contains(carrier.excluded_locations, 106));

    // The three texts differ in case from the shuttle class, and the match must still succeed.
    CraftDescriptor descriptor = {"SHUTTLE", "Alliance", "shuttle.3d", 0, 1};
    EXPECT_EQ(asset_manager.findCraftClass(descriptor), asset_manager.get(3));
    EXPECT_EQ(asset_manager.get(4), nullptr);
    EXPECT_EQ(asset_manager.get(-1), nullptr);
}

TEST_F(AssetManagerTest, OversizedListsAreCutWithALoggedLine)
{
    std::string power;
    for (int i = 0; i < 21; ++i)
        power += "    POWER\n    {\n        consumer " + std::to_string(i) + ", 1, 2;\n    }\n";
    // The huge gv count would exhaust memory if slots were created before the limit of 16 is
    // applied.
    const std::string text = "CLASS\n{\n    ASSET { carrier, k, BIG, BIG.3D, 0 }\n" + power +
                             "    LOADOUT { 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12 }\n"
                             "    CRAFTS { fighter, k, F.3D, 0, 40 }\n    CRAFTS { gv, k, V.3D, 0, 2000000000 }\n}\n";
    // Cutting a list is not a failure: the load still returns 0 and the data error log tells what
    // was dropped.
    ASSERT_EQ(load(text), 0);
    const AssetClass& big = *asset_manager.get(0);
    EXPECT_EQ(big.power_list.size(), 19u);
    EXPECT_EQ(big.loadout, (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10}));
    // No class matches F.3D or V.3D, yet the slots count, up to the limit.
    EXPECT_EQ(big.fighterClassCount(), 16);
    EXPECT_EQ(big.vehicleClassCount(), 16);
    const std::string log = files_.dataErrors();
    EXPECT_NE(log.find("ASSETS.INI: class BIG: more than 19 POWER blocks"), std::string::npos) << log;
    EXPECT_NE(log.find("ASSETS.INI: class BIG: LOADOUT holds more than 10 items"), std::string::npos) << log;
    EXPECT_NE(log.find("ASSETS.INI: class BIG: more than 16 craft of type gv"), std::string::npos) << log;
}

TEST_F(AssetManagerTest, LongTokensAreCutToTheirFields)
{
    const std::string long_name(60, 'N');
    ASSERT_EQ(load("CLASS\n{\n ASSET { " + long_name + ", k, " + long_name + ", M.3D }\n}\n"), 0);
    // The 60 characters are cut to 31, and the rest must not spill into the next field: the name
    // is still M.3D.
    EXPECT_EQ(std::string(asset_manager.get(0)->type_text), std::string(31, 'N'));
    EXPECT_STREQ(asset_manager.get(0)->name(), "M.3D");
}

TEST_F(AssetManagerTest, MissingFileIsSilentAndDamagedFileLeavesNoClasses)
{
    EXPECT_EQ(asset_manager.load("assets.ini"), -1);
    EXPECT_EQ(files_.dataErrors(), "");
    // raw() is given the signature line by the test instead of computing it, and the class text
    // after it is well formed. The result 1 therefore comes from the signature, and no class may
    // be kept.
    files_.raw("assets.ini", std::string(32, '0') + "\n" + carrier_class);
    ASSERT_TRUE(files_.start());
    EXPECT_EQ(asset_manager.load("assets.ini"), 1);
    EXPECT_EQ(asset_manager.count(), 0);
    EXPECT_EQ(files_.dataErrors(), "File ASSETS.INI authenticity verification failed\n");
}

TEST(AssetNames, TablesHaveTheirSizesAndGaps)
{
    EXPECT_EQ(name_index(LOCATION_NAMES, "LOC_FLIGHT_DECK"), 32);
    EXPECT_EQ(name_index(LOCATION_NAMES, "LOC_ENGINE_ROOM"), 49);
    EXPECT_EQ(name_index(LOCATION_NAMES, ""), -1);
    // Bay 16 is 49, the same end of the range as in the craft test (34 + 15).
    EXPECT_EQ(system_code_index("DV_INTERCEPTOR_BAY_16"), 49);
    EXPECT_EQ(system_code_index("dv_hull"), 63);
    // Code families are numbered separately, so one number can belong to several codes.
    EXPECT_EQ(system_code_index("SH_HULL_ARMOR"), 11);
    EXPECT_EQ(system_code_index("ATV_HULL_ARMOR"), 13);
    EXPECT_EQ(name_index(POWER_CONSUMER_NAMES, "cloning module"), 18);
}

}  // namespace
