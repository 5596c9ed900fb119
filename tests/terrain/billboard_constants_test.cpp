// The vegetation programs' constants: the turn that faces the view (a view along x has no finite
// ratio), the fade they give at 1 and 1.5 over the fade scale, the quad's corner turned with the
// view, and the wind phase kept inside [-pi, pi) however long the grass has swayed.
#include <gtest/gtest.h>

#include <cmath>

#include "core/dv_math.h"
#include "terrain/billboard_constants.h"

namespace {

constexpr float billboard_test_pi = 3.1415927f;

TEST(BillboardConstantsTest, TheYawFacesTheView)
{
    const struct {
        const char* what;
        float dx;
        float dz;
        float theta;
    } cases[] = {
        {"dx 0, dz above 0", 0.0f, 1.0f, 0.0f},
        {"dx 0, dz below 0", 0.0f, -1.0f, -billboard_test_pi},
        {"along +x", 1.0f, 0.0f, billboard_test_pi / 2},
        {"along -x", -1.0f, 0.0f, -billboard_test_pi / 2},
        {"half way", 1.0f, 1.0f, 3 * billboard_test_pi / 4},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_NEAR(billboard_yaw(c.dx, c.dz), c.theta, 1e-6);
    }
}

// The fade the programs compute from c4: min(c4.w - (depth c4.x - c4.y), vertex alpha).
float billboard_test_alpha(const billboard_constants& k, float depth, float vertex_alpha)
{
    return std::fmin(k.c[4][3] - (depth * k.c[4][0] - k.c[4][1]), vertex_alpha);
}

TEST(BillboardConstantsTest, TheFadeIsWholeAtOneOverTheScaleAndHalfAtOneAndAHalf)
{
    const dvMatrix identity;
    for (const float scale : {0.003f, 0.1f}) {
        SCOPED_TRACE(scale);
        billboard_constants k{};
        pte2BillboardConstants(k, identity, identity, scale, 0xFF804020u);
        EXPECT_NEAR(billboard_test_alpha(k, 1.0f / scale, 1.0f), 1.0f, 1e-5);
        EXPECT_NEAR(billboard_test_alpha(k, 1.5f / scale, 1.0f), 0.5f, 1e-5);
        EXPECT_NEAR(billboard_test_alpha(k, 2.0f / scale, 1.0f), 0.0f, 1e-5);
        EXPECT_FLOAT_EQ(billboard_test_alpha(k, 0.0f, 0.25f), 0.25f) << "capped by the vertex alpha";
        EXPECT_FLOAT_EQ(k.c[5][0], 0x80 / 256.0f);
        EXPECT_FLOAT_EQ(k.c[5][2], 0x20 / 256.0f);
    }
}

TEST(BillboardConstantsTest, TheCornerTurnsAboutTheVerticalAxisOnly)
{
    // A view turned about the vertical axis: its row 2 gives the yaw.
    dvMatrix view;
    view.rotateY(30.0f);
    const dvMatrix projection;
    billboard_constants k{};
    pte2BillboardConstants(k, view, projection, 0.003f, 0);
    const float theta = billboard_yaw(view.m[2][0], -view.m[2][2]);
    const float h = 2.0f;
    const float e = 5.0f;
    const float corner[4] = {h, e, 0.0f, 1.0f};
    float offset[3];
    for (int row = 0; row < 3; ++row)
        offset[row] = k.c[6 + row][0] * corner[0] + k.c[6 + row][1] * corner[1] + k.c[6 + row][2] * corner[2];
    EXPECT_NEAR(offset[0], h * std::cos(theta), 1e-5);
    EXPECT_NEAR(offset[1], e, 1e-6) << "the quad stays upright";
    EXPECT_NEAR(offset[2], h * std::sin(theta), 1e-5);
}

TEST(BillboardConstantsTest, TheWindPhaseStaysWithinATurn)
{
    for (const float a : {0.0f, 3.1415927f, -3.1415927f, 10.0f, -10.0f, 1234.5f, 3.0f * 100000.0f * 0.01f, 9.0e5f}) {
        SCOPED_TRACE(a);
        const float wrapped = billboard_wrap_phase(a);
        EXPECT_GE(wrapped, -billboard_test_pi);
        EXPECT_LT(wrapped, billboard_test_pi);
        if (std::fabs(a) < 2000.0f) {
            EXPECT_NEAR(std::sin(wrapped), std::sin(a), 2e-3);
        }
    }
    billboard_constants k{};
    const dvMatrix identity;
    pte2GrassConstants(k, identity, identity, 0.1f, 0, 2.0f);
    EXPECT_FLOAT_EQ(k.c[9][2], 0.1f) << "the sway amplitude";
    EXPECT_FLOAT_EQ(k.c[12][0], 6.0f);
}

TEST(BillboardConstantsTest, CornersGoThroughTheViewFirstThenTheProjection)
{
    // The view moves the eye 10 back; the projection keeps depth in w.
    dvMatrix view;
    view.setTranslation(dvVector(0.0f, 0.0f, 10.0f));
    dvMatrix projection;
    projection.m[2][3] = 1.0f;
    projection.m[3][3] = 0.0f;
    projection.m[0][0] = 2.0f;
    billboard_constants k{};
    pte2BillboardConstants(k, view, projection, 0.003f, 0);
    const float point[4] = {3.0f, 0.0f, 0.0f, 1.0f};
    float clip[4];
    for (int row = 0; row < 4; ++row)
        clip[row] = point[0] * k.c[row][0] + point[1] * k.c[row][1] + point[2] * k.c[row][2] + point[3] * k.c[row][3];
    EXPECT_FLOAT_EQ(clip[0], 6.0f);
    EXPECT_FLOAT_EQ(clip[3], 10.0f) << "the depth the fade and fog count";
}

}  // namespace
