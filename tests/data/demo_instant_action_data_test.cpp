// Instant action's first craft, flown until the scenario names its own, is one the demo data has:
// its class is in the class table and makes an object of its model.
#include <gtest/gtest.h>

#include <filesystem>

#include "core/class_registry.h"
#include "core/object_types.h"
#include "frontend/screen_dispatch_pages.h"
#include "support/demo_world_tables.h"
#include "support/game_process.h"

namespace {

TEST(DemoInstantActionData, TheFirstCraftsClassIsInTheDataWithItsModel)
{
    if (!std::filesystem::exists(test_support::demo_data_dir() / "objclass.dat"))
        GTEST_SKIP() << "demo data not built";
    const test_support::DemoWorldTables tables;
    const class_entry* const entry = class_lookup_by_name(instant_action_asset_class);
    ASSERT_NE(entry, nullptr) << instant_action_asset_class;
    ASSERT_GE(entry->concrete_index, 0);
    ASSERT_LT(entry->concrete_index, object_type_count);
    EXPECT_STRCASEEQ(object_type_files[entry->concrete_index].model_file, instant_action_model);
}

}  // namespace
