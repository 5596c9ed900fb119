// The demo data's models, read as the preload thread reads them: on a thread of their own, with
// the textures and buffers made afterwards on the test's (main) thread.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "core/file_layer.h"
#include "model/dv_model.h"
#include "model/mesh.h"
#include "model/model_file.h"
#include "model/model_tag.h"
#include "support/game_process.h"
#include "support/temp_dir.h"
#include "tests/model/mesh_test_gfx.h"

namespace {

struct DemoModelDeleter {
    void operator()(dvModel* model) const { model_free(model); }
};
using DemoModel = std::unique_ptr<dvModel, DemoModelDeleter>;

// The first tag of the kind on the node itself, or null.
const ModelTag* demo_node_tag(const dvModel& node, int kind)
{
    for (int i = 0; const ModelTag* tag = node.getTag(i); ++i) {
        if (tag->kind == kind)
            return tag;
    }
    return nullptr;
}

// The first node of the tree that holds a tag of the kind, or null.
const dvModel* demo_node_with_tag(const dvModel& node, int kind)
{
    if (demo_node_tag(node, kind) != nullptr)
        return &node;
    for (int c = 0; c < node.childCount; ++c) {
        if (const dvModel* const found = demo_node_with_tag(*node.children[c], kind))
            return found;
    }
    return nullptr;
}

bool demo_model_has_tag(const dvModel& node, int kind)
{
    return demo_node_with_tag(node, kind) != nullptr;
}

TEST(DemoModels, TheShipsScreenPictureLiesBehindItsCockpitEye)
{
    // The player's own craft still draws its tag pictures in the cockpit view: a screen in front
    // of the eye would cover the view.
    const std::filesystem::path data = test_support::demo_data_dir();
    if (!std::filesystem::exists(data / "Models" / "DEMOSHIP.3D"))
        GTEST_SKIP() << "demo data not built";
    test_support::ScopedWorkingDir here(data);
    ASSERT_TRUE(fsmgr_init());
    mesh_test::MeshTestGfx gfx;
    mesh_test::ScopedMeshRenderer scoped(&gfx);
    const DemoModel ship(model_read_file((data / "Models" / "DEMOSHIP.3D").string().c_str()));
    fsmgr_shutdown();
    ASSERT_NE(ship, nullptr);
    const dvModel* const bridge = demo_node_with_tag(*ship, TAG_COCKPIT);
    ASSERT_NE(bridge, nullptr);
    const float eye_z = demo_node_tag(*bridge, TAG_COCKPIT)->points[0].z;
    const ModelTag* const screen = demo_node_tag(*bridge, TAG_ANIMATE);
    ASSERT_NE(screen, nullptr);
    for (const dvVector& p : screen->points)
        EXPECT_LT(p.z, eye_z);
}

TEST(DemoModels, EveryModelReadsOffTheMainThread)
{
    const std::filesystem::path data = test_support::demo_data_dir();
    if (!std::filesystem::exists(data / "Models" / "DEMOSHIP.3D"))
        GTEST_SKIP() << "demo data not built";
    test_support::ScopedWorkingDir here(data);
    ASSERT_TRUE(fsmgr_init());
    std::vector<std::string> files;
    for (const auto& entry : std::filesystem::directory_iterator(data / "Models")) {
        if (entry.path().extension() == ".3D")
            files.push_back(entry.path().string());
    }
    mesh_test::MeshTestGfx gfx;
    mesh_test::ScopedMeshRenderer scoped(&gfx);
    mesh_test::MeshLogLines log;
    std::vector<DemoModel> models;
    std::thread preload([&] {
        for (const std::string& file : files)
            models.emplace_back(model_read_file(file.c_str()));
    });
    preload.join();
    ASSERT_EQ(models.size(), files.size());
    for (const DemoModel& model : models) {
        SCOPED_TRACE(model->name);
        ASSERT_NE(model->mesh, nullptr);
        EXPECT_FALSE(model->name.empty());
        EXPECT_GT(model->mesh->renderVertexCount, 0);
        model_create_device_objects(*model);
        EXPECT_GE(model->mesh->vertexBuffer, 0);
    }
    EXPECT_FALSE(log.contains("refused"));
    fsmgr_shutdown();

    const auto named = [&models](const char* name) -> const dvModel& {
        for (const DemoModel& model : models) {
            if (model->name == name)
                return *model;
        }
        ADD_FAILURE() << name << " missing";
        return *models.front();
    };
    const dvModel& ship = named("DEMOSHIP");
    EXPECT_EQ(ship.childCount, 2);
    EXPECT_STRNE(ship.children[0]->getMeshName(), ship.children[1]->getMeshName());
    for (const int kind : {TAG_GUN, TAG_COCKPIT, TAG_ANIMATE, TAG_CONTRAIL, TAG_IG})
        EXPECT_TRUE(demo_model_has_tag(ship, kind)) << kind;
    EXPECT_EQ(named("BLACKHOLE").phenomenonKind, 1);
    EXPECT_EQ(named("WORMHOLE").phenomenonKind, 2);
    EXPECT_EQ(named("FLUX").phenomenonKind, 3);
    EXPECT_EQ(named("JUMP").phenomenonKind, 0);
    // The flocks' bird glides on its first track and beats its wings on its second.
    const dvModel& bird = named("BIRD");
    EXPECT_EQ(bird.childCount, 2);
    ASSERT_EQ(bird.mesh->animationCount, 2);
    EXPECT_EQ(bird.mesh->animation.tracks[0].name, "Glide");
    EXPECT_EQ(bird.mesh->animation.tracks[1].name, "Beat");

    // Each kind of craft is told apart at a glance: a hull of its own shape and paint, with the
    // ship's gun, eye and trail points, so that fixed guns still converge on the eye's line.
    const dvModel* const ship_bridge = demo_node_with_tag(ship, TAG_COCKPIT);
    ASSERT_NE(ship_bridge, nullptr);
    const float ship_eye_z = demo_node_tag(*ship_bridge, TAG_COCKPIT)->points[0].z;
    std::vector<std::string> hulls{std::string(ship.getMeshName()) + " " + ship.mesh->textureNames[0][0]};
    for (const char* craft : {"ICMK2", "CRUISER", "INTERCEPTOR", "BOMBER", "SHUTTLE"}) {
        SCOPED_TRACE(craft);
        const dvModel& model = named(craft);
        const std::string hull = std::string(model.getMeshName()) + " " + model.mesh->textureNames[0][0];
        EXPECT_EQ(std::count(hulls.begin(), hulls.end(), hull), 0) << hull << " is another craft's hull";
        hulls.push_back(hull);
        EXPECT_GT(model.childCount, 2) << "no parts beside the gun and the canopy";
        for (const int kind : {TAG_GUN, TAG_COCKPIT, TAG_CONTRAIL})
            EXPECT_TRUE(demo_model_has_tag(model, kind)) << kind;
        const dvModel* const bridge = demo_node_with_tag(model, TAG_COCKPIT);
        ASSERT_NE(bridge, nullptr);
        EXPECT_EQ(demo_node_tag(*bridge, TAG_COCKPIT)->points[0].z, ship_eye_z);
    }
}

}  // namespace
