// The smoke of a damaged object grows only in frames in which its model took its place: the
// model drawing lets it record where the model is drawn, and the model takes it along when it goes.
#include <gtest/gtest.h>

#include <memory>

#include "effects/contrails.h"
#include "effects/effects_manager.h"
#include "model/dv_model.h"
#include "model/mesh.h"
#include "render/shader_mgr.h"
#include "tests/model/mesh_test_gfx.h"

namespace {

class DamageSmokeDrawTest : public ::testing::Test {
protected:
    void TearDown() override { ShaderMgr::instance()->renderQueue.clear(); }

    mesh_test::WorldStackGfx gfx;
    mesh_test::ScopedMeshRenderer scoped{&gfx};
};

TEST_F(DamageSmokeDrawTest, ADrawnModelPlacesItsDamageSmokeAndTakesItAlongWhenItGoes)
{
    auto model = std::make_unique<dvModel>();
    auto* const mesh = new dvMesh();
    mesh->addRef();
    mesh->flags = MESH_ALWAYS_DRAWN;
    model->mesh = mesh;
    auto* const smoke = new dvFastSmokeContrail(2, model.get(), nullptr, nullptr, nullptr, false, false);
    const int registered = effects_manager.effectCount();
    effects_manager.addEffect(smoke);
    model->damageSmoke = smoke;

    model->draw(true, true, 0.0f, true, true);
    EXPECT_TRUE(smoke->captureFresh);

    model.reset();
    EXPECT_EQ(effects_manager.effectCount(), registered);
}

}  // namespace
