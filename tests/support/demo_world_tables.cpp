/*
 * Builds the start-up tables in the game's globals for a scope: cwd_ sets the working directory
 * before the relative names are opened, and the file layer opens first and closes last.
 */
#include "support/demo_world_tables.h"

#include "core/class_registry.h"
#include "core/file_layer.h"
#include "core/object_types.h"
#include "core/region_table.h"
#include "core/string_pool.h"
#include "support/game_process.h"

namespace test_support {

DemoWorldTables::DemoWorldTables() : cwd_(demo_data_dir())
{
    fsmgr_init();
    class_load("objclass.dat");
    load_objdefs("objdefs.dat");
    load_connect("connect.dat");
}

DemoWorldTables::~DemoWorldTables()
{
    regions_free();
    string_pool_free(string_pool);
    string_pool = nullptr;
    objdefs_free();
    class_free_all();
    fsmgr_shutdown();
}

}  // namespace test_support
