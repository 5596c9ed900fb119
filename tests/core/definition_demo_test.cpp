// The demo definition files: they load as start-up and the game data loader load them, and they
// agree with the demo class registry, object types and item table.
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/asset_manager.h"
#include "core/class_registry.h"
#include "core/fp_gear.h"
#include "core/item_defs.h"
#include "core/object_types.h"
#include "ship/ship_systems.h"
#include "support/definition_files.h"
#include "support/game_process.h"

namespace {

// Gives the file's bytes unchanged; one that cannot be opened comes back empty, which SetUp takes
// as a reason to skip.
std::string demo_file(const char* name)
{
    std::ifstream in(test_support::demo_data_dir() / name, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// Item ids are indices from 0 to item_def_count - 1. A slot that may hold no item needs its own
// test beside this one, as the loadout and ammo checks below have.
bool valid_item(int item)
{
    return item >= 0 && item < item_def_count;
}

// Copies the demo files byte for byte into the test's own file set, so the loaders check the
// digest each file really carries. The definition tables are globals of the process, so TearDown
// resets them for the next test.
class DefinitionDemo : public ::testing::Test {
protected:
    void SetUp() override
    {
        for (const char* name : {"assets.ini", "items.ini", "systems.ini", "ItemMgr.ini", "FPGear.ini"}) {
            const std::string bytes = demo_file(name);
            // The skip returns from SetUp and the test body does not run, but gtest still calls
            // TearDown, whose frees must therefore cope with tables that were never loaded.
            if (bytes.empty())
                GTEST_SKIP() << "demo data not built";
            files_.raw(name, bytes);
        }
        ASSERT_TRUE(files_.start());
    }

    void TearDown() override
    {
        asset_manager.parse("");
        item_defs_free();
        system_defs_free();
        item_mgr_table_free();
        FPGearParser().parse("");
        // Compared after the test body, so a data error logged by a loader that still returned 0
        // fails the test as well.
        EXPECT_EQ(files_.dataErrors(), "");
    }

    test_support::DefinitionFiles files_;
};

// Follows each asset through three tables: its class name finds the registry entry, the entry's
// concrete_index picks the row of object_type_files, and that row's model file must equal the
// asset's name.
TEST_F(DefinitionDemo, AssetsMatchTheClassRegistryAndObjectTypes)
{
    // As start-up loads it.
    ASSERT_EQ(asset_manager.load("assets.ini"), 0);
    // With no assets the loop below would check nothing, and get(0) at the end would have no
    // carrier to give.
    ASSERT_GT(asset_manager.count(), 0);

    const std::string classes = demo_file("objclass.dat");
    const std::string types = demo_file("objdefs.dat");
    ClassLoadFailure failure{};
    ASSERT_TRUE(class_load_image({reinterpret_cast<const uint8_t*>(classes.data()), classes.size()}, "objclass.dat",
                                 failure));
    ASSERT_TRUE(objdefs_load_image({reinterpret_cast<const uint8_t*>(types.data()), types.size()}));
    for (int i = 0; i < asset_manager.count(); ++i) {
        const AssetClass& asset = *asset_manager.get(i);
        // The player record keeps the class name and sets its craft up from the registry class of
        // that name, its first blank turned into '_'.
        std::string name = asset.className();
        // Only the first blank changes: "A B C" is looked up as "A_B C".
        if (const auto blank = name.find(' '); blank != std::string::npos)
            name[blank] = '_';
        const class_entry* const entry = class_find_by_name(name.c_str());
        ASSERT_NE(entry, nullptr) << name;
        // Index 0 does not count as an object type here. Both bounds are fatal checks because the
        // index is used on object_type_files right after.
        ASSERT_GT(entry->concrete_index, 0) << name;
        ASSERT_LT(entry->concrete_index, object_type_count) << name;
        EXPECT_STREQ(object_type_files[entry->concrete_index].model_file, asset.name()) << name;
        for (const auto* list : {&asset.fighter_classes, &asset.shuttle_classes, &asset.vehicle_classes}) {
            for (const AssetClass* craft : *list)
                EXPECT_NE(craft, nullptr) << name << " carries an unknown craft class";
        }
        for (const int item : asset.loadout)
            EXPECT_TRUE(valid_item(item) || item == no_item) << name;
    }
    objdefs_free();
    class_free_all();

    // Instant action flies the carrier.
    const AssetClass* const carrier = asset_manager.get(0);
    // Case is ignored here, unlike in the model file comparison above. The carrier must stay the
    // first asset, since it is fetched by index 0.
    EXPECT_STRCASEEQ(carrier->name(), "icmk2.3d");
    EXPECT_GT(carrier->fighterClassCount(), 0);
    EXPECT_GT(carrier->shuttleClassCount(), 0);
    EXPECT_GT(carrier->vehicleClassCount(), 0);
    EXPECT_TRUE(carrier->hasLoadout());
}

TEST_F(DefinitionDemo, ItemsSystemsWeaponsAndGearAgree)
{
    ASSERT_EQ(load_items_ini(), 0);
    for (int n = 0; n < item_def_count; ++n)
        EXPECT_NE(item_defs[n].name[0], '\0') << "item " << n << " has no line";
    for (const char* code : {"ITM_MEDPAK", "ITM_FPW_WRISTLASER", "ITM_FPI_JETPACK", "ITM_FPW_XN32_RIFLE"})
        EXPECT_NE(item_defs[item_id_by_code(code)].maxInventory(), 0) << code;

    ASSERT_EQ(load_systems_ini(), 0);
    for (int kind = 0; kind < system_kind_count; ++kind) {
        const SystemDef& definition = system_defs[kind];
        // Component 0 is not tested as an item: a count of 3 tests components 1 and 2. The minimum
        // of 2 makes sure that at least one is tested.
        EXPECT_GE(definition.component_count, 2) << kind;
        EXPECT_GT(definition.repair_time, 0) << kind;
        for (int i = 1; i < definition.component_count; ++i)
            EXPECT_TRUE(valid_item(definition.components[i])) << kind;
    }

    ASSERT_EQ(ItemMgrParser().load("ItemMgr.ini"), 0);
    // The exact sizes here and for the gear table must change together with the demo files.
    ASSERT_EQ(item_mgr_table.size(), 37u);
    for (const WeaponDef& weapon : item_mgr_table) {
        EXPECT_NE(weapon.weapon_item, 0) << weapon.name;
        EXPECT_GE(weapon.mode_count, 1) << weapon.name;
        // An ammo_item of -1 is accepted as a mode without an ammo item.
        for (int j = 0; j < weapon.mode_count; ++j)
            EXPECT_TRUE(weapon.modes[j].ammo_item == -1 || valid_item(weapon.modes[j].ammo_item)) << weapon.name;
    }

    ASSERT_EQ(FPGearParser().load("FPGear.ini"), 0);
    EXPECT_EQ(fp_gear_table.size(), 10u);
    for (const GearCareer& career : fp_gear_table) {
        // A career without profiles would pass the loops below unchecked.
        ASSERT_FALSE(career.profiles.empty()) << career.career;
        for (const GearProfile& profile : career.profiles) {
            for (const auto* list : {&profile.standard, &profile.primary, &profile.secondary, &profile.auxiliary,
                                     &profile.ammo, &profile.armor}) {
                // Stricter than valid_item at the low end: id 0 is refused too.
                for (const GearItem& item : *list)
                    EXPECT_GT(item.item, 0) << career.career << " " << item.name;
            }
        }
    }
}

}  // namespace
