// The demo data gives the capital ship's probes what a launch needs: every probe item names an
// object type of the probe model with a class of its own, and the demo carrier has a pod point to
// launch them from, one of those that never eject escape units when the carrier is lost.
#include <gtest/gtest.h>

#include <strings.h>

#include <filesystem>
#include <memory>

#include "core/class_registry.h"
#include "core/file_layer.h"
#include "core/object_types.h"
#include "model/dv_model.h"
#include "model/model_file.h"
#include "model/model_tag.h"
#include "objects/dynamic.h"
#include "support/demo_world_tables.h"
#include "support/game_process.h"
#include "support/temp_dir.h"
#include "tests/model/mesh_test_gfx.h"
#include "world/item_models.h"

namespace {

// The command craft's pod points below this launch probes, never escape units.
constexpr int probe_data_escape_free_pods = 4;

struct ProbeDataModelDeleter {
    void operator()(dvModel* model) const { model_free(model); }
};
using ProbeDataModel = std::unique_ptr<dvModel, ProbeDataModelDeleter>;

bool probe_data_built()
{
    return std::filesystem::exists(test_support::demo_data_dir() / "objdefs.dat");
}

bool probe_data_has_class(int type)
{
    for (int i = 0; i < class_count; ++i) {
        if (class_table[i].concrete_index == type)
            return true;
    }
    return false;
}

int probe_data_tags(const dvModel& node, int kind)
{
    int n = 0;
    for (int i = 0; const ModelTag* tag = node.getTag(i); ++i)
        n += tag->kind == kind ? 1 : 0;
    for (int c = 0; c < node.childCount; ++c)
        n += probe_data_tags(*node.children[c], kind);
    return n;
}

// A demo model read as the game reads it, or null when it is missing or unreadable.
ProbeDataModel probe_data_model(const char* file)
{
    const std::filesystem::path data = test_support::demo_data_dir();
    test_support::ScopedWorkingDir here(data);
    if (!fsmgr_init())
        return nullptr;
    mesh_test::MeshTestGfx gfx;
    mesh_test::ScopedMeshRenderer scoped(&gfx);
    ProbeDataModel model(model_read_file((data / "Models" / file).string().c_str()));
    fsmgr_shutdown();
    return model;
}

TEST(DemoProbeData, EveryProbeItemLaunchesAProbeOfTheProbeModel)
{
    if (!probe_data_built())
        GTEST_SKIP() << "demo data not built";
    const test_support::DemoWorldTables tables;
    for (const int item : {196, 197, 198}) {
        SCOPED_TRACE(item);
        const int type = item_model_index(item);
        ASSERT_GT(type, 0) << "no object type for the probe";
        ASSERT_LT(type, object_type_count);
        EXPECT_STRCASEEQ(object_type_files[type].model_file, "PROBE.3D");
        EXPECT_EQ(object_types[type].type, OBJTYPE_PROBE);
        EXPECT_TRUE(probe_data_has_class(type)) << "a probe could not be set up";
    }
}

TEST(DemoProbeData, TheCarrierHasAProbePodAndTheProbeModelReads)
{
    if (!probe_data_built())
        GTEST_SKIP() << "demo data not built";
    const ProbeDataModel carrier = probe_data_model("ICMK2.3D");
    ASSERT_NE(carrier, nullptr);
    const int pods = probe_data_tags(*carrier, TAG_POD);
    EXPECT_GE(pods, 1) << "nowhere to launch a probe from";
    EXPECT_LE(pods, probe_data_escape_free_pods) << "losing the carrier would eject escape units";
    EXPECT_NE(probe_data_model("PROBE.3D"), nullptr);
}

}  // namespace
