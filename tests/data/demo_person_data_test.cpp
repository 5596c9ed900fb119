// The demo body model stands upright in every frame of its tracks: the bones' skin matrices,
// which the skinning effect applies to each vertex, keep the body at its full height.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>

#include "core/dv_math.h"
#include "core/file_layer.h"
#include "model/dv_model.h"
#include "model/mesh.h"
#include "model/model_file.h"
#include "support/game_process.h"
#include "support/temp_dir.h"
#include "tests/model/mesh_test_gfx.h"

namespace {

// The demo body is 1.8 m tall; a track may bend it, but not fold it up.
constexpr float person_data_least_height = 1.6f;

struct PersonDataModelDeleter {
    void operator()(dvModel* model) const { model_free(model); }
};
using PersonDataModel = std::unique_ptr<dvModel, PersonDataModelDeleter>;

// The vertex where the skinning effect draws it: the weighted sum of its bones' skin matrices.
dvVector person_data_posed(const dvMesh& mesh, const SkinnedVertex& vertex)
{
    const dvVector rest(vertex.position[0], vertex.position[1], vertex.position[2]);
    dvVector posed(0, 0, 0);
    for (int s = 0; s < 4; ++s) {
        const auto bone = static_cast<size_t>(vertex.bones[s]);
        if (vertex.weights[s] != 0.0f && bone < mesh.bones.size())
            posed = posed + mesh.bones[bone].skinMatrix.transform(rest) * vertex.weights[s];
    }
    return posed;
}

// Height of the posed body between its lowest and highest vertex.
float person_data_height(const dvMesh& mesh)
{
    float low = 1e9f;
    float high = -1e9f;
    for (const SkinnedVertex& vertex : mesh.skinnedVertices) {
        const float y = person_data_posed(mesh, vertex).y;
        low = std::min(low, y);
        high = std::max(high, y);
    }
    return high - low;
}

TEST(DemoPersonData, TheBodyStandsUprightInEveryFrameOfEveryTrack)
{
    const std::filesystem::path data = test_support::demo_data_dir();
    if (!std::filesystem::exists(data / "Models" / "PILOT_FEMALE.3D"))
        GTEST_SKIP() << "demo data not built";
    test_support::ScopedWorkingDir here(data);
    ASSERT_TRUE(fsmgr_init());
    mesh_test::MeshTestGfx gfx;
    mesh_test::ScopedMeshRenderer scoped(&gfx);
    const PersonDataModel body(model_read_file((data / "Models" / "PILOT_FEMALE.3D").string().c_str()));
    fsmgr_shutdown();
    ASSERT_NE(body, nullptr);
    ASSERT_NE(body->mesh, nullptr);
    model_create_device_objects(*body);
    dvMesh& mesh = *body->mesh;
    ASSERT_FALSE(mesh.skinnedVertices.empty());
    ASSERT_GT(mesh.animationCount, 0);
    for (int t = 0; t < mesh.animationCount; ++t) {
        const AnimTrack& track = mesh.animation.tracks[static_cast<size_t>(t)];
        for (int f = track.firstFrame; f < track.endFrame; ++f) {
            SCOPED_TRACE(track.name + " frame " + std::to_string(f));
            mesh.evaluateSkinPose(f, f, 0.0f);
            EXPECT_GE(person_data_height(mesh), person_data_least_height);
        }
    }
}

}  // namespace
