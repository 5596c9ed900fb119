// Where a wreck's explosion is drawn: the model drawing hands it the place of the wreck whenever
// the wreck is in view, also beyond the distance at which the wreck's own small mesh is drawn.
#include <gtest/gtest.h>

#include <memory>

#include "effects/effects_manager.h"
#include "effects/explosions.h"
#include "model/dv_model.h"
#include "model/mesh.h"
#include "render/shader_mgr.h"
#include "tests/model/mesh_test_gfx.h"

namespace {

// The demo missile's box: its explosion outgrows it at once.
constexpr float explosion_capture_missile_diagonal = 2.58f;

// A view 90 degrees wide from the origin down z, clipped 1 m ahead.
class ExplosionCaptureGfx : public mesh_test::WorldStackGfx {
public:
    ExplosionCaptureGfx()
    {
        views[0].nearClip = 1.0f;
        views[0].xCull = 1.0f;
        views[0].yCull = 1.0f;
    }
};

class ExplosionCaptureTest : public ::testing::Test {
protected:
    void TearDown() override { ShaderMgr::instance()->renderQueue.clear(); }

    // A wreck's model with its explosion, as the wreck step leaves it.
    static std::unique_ptr<dvModel> wreck_model(dvFastComplexExplosion*& explosion)
    {
        auto model = std::make_unique<dvModel>();
        auto* const mesh = new dvMesh();
        mesh->addRef();
        model->mesh = mesh;
        model->boundsDiagonal = explosion_capture_missile_diagonal;
        explosion = new dvFastComplexExplosion(false, model.get(), "missile.xpl");
        effects_manager.addEffect(explosion);
        model->setAttachedEffect(explosion);
        model->addEffect(explosion);
        return model;
    }

    ExplosionCaptureGfx gfx;
    mesh_test::ScopedMeshRenderer scoped{&gfx};
};

TEST_F(ExplosionCaptureTest, AWreckInViewPlacesItsExplosionAtAnyDistance)
{
    struct Case {
        const char* what;
        dvVector at;  // the wreck in view space
        bool placed;
    };
    // The model drawing's detail range for the missile: 2 x 64 x its diagonal, about 330 m.
    const Case cases[] = {
        {"near, ahead", {3.0f, -2.0f, 40.0f}, true},
        {"beyond the detail range, ahead", {30.0f, -20.0f, 2000.0f}, true},
        {"behind the viewer", {0.0f, 0.0f, -2000.0f}, false},
        {"far off to the side", {5000.0f, 0.0f, 2000.0f}, false},
    };
    for (const Case& c : cases) {
        dvFastComplexExplosion* explosion = nullptr;
        std::unique_ptr<dvModel> model = wreck_model(explosion);
        dvMatrix place;
        place.setTranslation(c.at);
        gfx.worlds = {place};
        model->draw(true, false, 2.0f, true, true);
        EXPECT_EQ(explosion->captureFresh, c.placed) << c.what;
        if (c.placed) {
            EXPECT_FLOAT_EQ(explosion->centre.x, c.at.x) << c.what;
            EXPECT_FLOAT_EQ(explosion->centre.y, c.at.y) << c.what;
            EXPECT_FLOAT_EQ(explosion->centre.z, c.at.z) << c.what;
        }
        // The model retires its effects; the manager deletes them.
        model.reset();
        effects_manager.deleteRetiredEffects();
    }
}

}  // namespace
