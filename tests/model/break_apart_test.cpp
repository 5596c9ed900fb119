// A broken model's pieces: where drawing puts them on the break-apart clock, how they fall and
// bounce, and which of them trail smoke.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "effects/effects_manager.h"
#include "model/dv_model.h"
#include "model/mesh.h"
#include "model/model_tag.h"
#include "model/redraw_passes.h"
#include "render/shader_mgr.h"
#include "tests/model/mesh_test_gfx.h"

namespace {

// A root at the origin with one piece whose box centre is `at` and whose bounds span 2 units on
// each axis (so its start speed is the diagonal, sqrt 12).
struct BrokenTree {
    // With the root at the origin, `at` doubles as the line of flight: a centre at (0, 0, 10)
    // sends the piece along z and leaves its y alone.
    explicit BrokenTree(const dvVector& at, const char* pieceMesh = "hull")
    {
        root.mesh = make_mesh("root");
        piece = new dvModel();
        piece->mesh = make_mesh(pieceMesh);
        piece->boxCentre = at;
        piece->boundsMin = dvVector(-1.0f, -1.0f, -1.0f);
        piece->boundsMax = dvVector(1.0f, 1.0f, 1.0f);
        root.children[0] = piece;
        root.childCount = 1;
        piece->parent = &root;
    }

    static dvMesh* make_mesh(const char* name)
    {
        auto* mesh = new dvMesh();
        // The count is raised here because the tree stores the bare pointer; the node that
        // receives the mesh holds this reference.
        mesh->addRef();
        mesh->name = name;
        mesh->flags = MESH_ALWAYS_DRAWN;
        return mesh;
    }

    // Breaks the tree with the piece starting at once and not spinning.
    void breakApart(float gravity)
    {
        // The root's gravity must be set before the break, since breakApart hands it on to the
        // piece.
        root.debrisGravity = gravity;
        root.breakApart();
        // These two follow the break so that they replace whatever delay and spin it gave the
        // piece; the tests can then work out times and positions exactly.
        piece->debrisDelay = 0;
        piece->debrisSpinRate = 0.0f;
    }

    // The piece's draw matrix after a draw at the current clock.
    dvVector drawnAt()
    {
        // The draw fills in drawMatrix, so the matrix is read only afterwards. Checks of the
        // piece's opacity or bounce also come after this call.
        root.draw(true, true, 0.0f, true, true);
        return piece->drawMatrix.getTranslation();
    }

    dvModel root;
    dvModel* piece;
};

class BreakApartTest : public ::testing::Test {
protected:
    void TearDown() override
    {
        // The render queue and the pass flags are global, so both are put back for the next test,
        // even when an assertion ended this one early.
        ShaderMgr::instance()->renderQueue.clear();
        redraw_pass_flags[redraw_pass_trails] = 1;
    }

    mesh_test::WorldStackGfx gfx;
    // Declared after gfx because it takes its address: members are destroyed in reverse order, so
    // the renderer outlives this scope.
    mesh_test::ScopedMeshRenderer scoped{&gfx};
};

TEST_F(BreakApartTest, WithoutGravityAPieceFliesStraightAndTheRootStays)
{
    BrokenTree tree(dvVector(0.0f, 0.0f, 10.0f));
    tree.breakApart(0.0f);
    const float speed = std::sqrt(12.0f);
    for (const int seconds : {1, 2, 3}) {
        tree.root.advanceBreakApart(1000);
        const dvVector at = tree.drawnAt();
        // The time is taken from the piece's own clock, in milliseconds. At 1000 the piece has
        // moved 3.464 * 1 * 0.1 = 0.346 units, which puts z at 10.346.
        const float tau = static_cast<float>(tree.piece->debrisClock) * 0.001f;
        EXPECT_NEAR(at.z, 10.0f + speed * tau * 0.1f, 1e-3f) << seconds;
        EXPECT_NEAR(at.y, 0.0f, 1e-5f) << seconds;
        EXPECT_EQ(tree.root.drawMatrix.getTranslation().z, 0.0f) << "the root does not move";
    }
    // Together with the three single seconds this hands the tree 33 seconds, past the 30 at which
    // the piece is invisible.
    tree.root.advanceBreakApart(30000);
    tree.drawnAt();
    EXPECT_FLOAT_EQ(tree.piece->opacity, 0.0f) << "faded out after 30 clock seconds";
}

TEST_F(BreakApartTest, PiecesFallByTheRootsGravityMirroredUpAtTheStart)
{
    // The piece starts below the root, at y -5, since only a negative height shows the mirroring.
    // The break itself sets the offset, so no advance or draw is needed.
    BrokenTree tree(dvVector(0.0f, -5.0f, 0.0f));
    tree.breakApart(9.8f);
    EXPECT_FLOAT_EQ(tree.piece->debrisGravity, 9.8f);
    EXPECT_FLOAT_EQ(tree.piece->debrisOffset.y, 5.0f);

    BrokenTree level(dvVector(0.0f, -5.0f, 0.0f));
    level.breakApart(0.0f);
    EXPECT_FLOAT_EQ(level.piece->debrisOffset.y, -5.0f) << "without gravity nothing is mirrored";
}

TEST_F(BreakApartTest, ABounceHalvesSpeedAndSpinAndRestartsTheMotion)
{
    BrokenTree tree(dvVector(0.0f, 1.0f, 0.0f));
    tree.breakApart(9.8f);
    // The helper zeroed the spin, and half of zero would prove nothing, so the piece gets a rate
    // of its own.
    tree.piece->debrisSpinRate = 10.0f;
    // Read before the advance and the draw, because the bounce overwrites the velocity.
    const float speed = tree.piece->debrisVelocity.y;
    tree.root.advanceBreakApart(10000);
    const dvVector at = tree.drawnAt();
    EXPECT_FLOAT_EQ(at.y, 0.00001f);
    EXPECT_FLOAT_EQ(tree.piece->debrisVelocity.y, speed * 0.5f);
    EXPECT_FLOAT_EQ(tree.piece->debrisSpinRate, 5.0f);
    // The base moves up to the current clock value, so the flight after the bounce is timed from
    // zero again.
    EXPECT_EQ(tree.piece->debrisBase, tree.piece->debrisClock);
}

TEST_F(BreakApartTest, BodyPiecesTrailSmokeWhenAllowedAtTheirFirstAdvance)
{
    struct Case {
        const char* mesh;
        bool allowedFirst;
        bool trails;
    };
    const Case cases[] = {
        {"BODY_A", true, true}, {"body2", true, true}, {"wing", true, false}, {"Body", false, false},
    };
    for (const Case& c : cases) {
        BrokenTree tree(dvVector(0.0f, 0.0f, 1.0f), c.mesh);
        tree.breakApart(0.0f);
        // The flag matters only at the first advance. "Body" has a fitting name but is refused
        // there, and still has no trail after the second advance, when the flag is on again.
        redraw_pass_flags[redraw_pass_trails] = c.allowedFirst ? 1 : 0;
        tree.root.advanceBreakApart(10);
        redraw_pass_flags[redraw_pass_trails] = 1;
        tree.root.advanceBreakApart(10);
        EXPECT_EQ(tree.piece->trailEffect != nullptr, c.trails) << c.mesh;
        EXPECT_EQ(tree.root.trailEffect, nullptr) << "the root never trails";
    }
}

TEST_F(BreakApartTest, TheEndTimeComesFromTheLowestAnimateSecondValue)
{
    BrokenTree tree(dvVector(0.0f, 0.0f, 1.0f));
    ModelTag animate;
    animate.kind = TAG_ANIMATE;
    animate.secondValue = -3;
    tree.piece->addTag(animate);
    animate.secondValue = 4;
    tree.piece->addTag(animate);
    // The tags must be on the piece before the break, which reads them. Of -3 and 4 the lowest
    // counts, not the last added, and its size in seconds gives 3 * 1000 = 3000 ms.
    tree.breakApart(0.0f);
    EXPECT_EQ(tree.piece->debrisEnd, 3000);
    EXPECT_EQ(tree.piece->debrisCountBase, 3001);
    EXPECT_EQ(tree.root.debrisEnd, 0);
}

}  // namespace
