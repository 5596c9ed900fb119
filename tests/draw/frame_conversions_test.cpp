// Renderer matrices from frames, the projection to the screen and back, the depth range and the
// table square root.
#include <gtest/gtest.h>

#include <cmath>

#include "core/fixed_math.h"
#include "draw/frame_conversions.h"
#include "draw/view_projection.h"
#include "render/host_services.h"

namespace {

// Takes the wanted matrix as a braced list of rows; a mismatch is reported with its row and
// column.
void expect_rows(const dvMatrix& m, const float (&want)[4][4])
{
    for (int r = 0; r < 4; ++r) {
        for (int c = 0; c < 4; ++c)
            EXPECT_FLOAT_EQ(m.m[r][c], want[r][c]) << r << "," << c;
    }
}

// A frame whose axes are not symmetric, so that a transposition or a swapped row shows.
frame3d skew_frame()
{
    frame3d f;
    frame3d_identity(f);
    frame3d_set_column(f, 0, 0.0, 1.0, 0.0);
    frame3d_set_column(f, 1, 0.0, 0.0, 1.0);
    frame3d_set_column(f, 2, 1.0, 0.0, 0.0);
    // Three different values, so a swapped component in the origin shows as well.
    f.origin = {5.0, 6.0, 7.0};
    return f;
}

TEST(FrameConversionsTest, IdentityFrameGivesTheRendererAxes)
{
    frame3d f;
    frame3d_identity(f);
    dvMatrix m;
    // The view matrix takes its rows from the frame's columns in the order minus column 1, column
    // 2, column 0. The mirrored form differs by the sign of the first row, and the plain matrix
    // keeps the columns in order.
    expect_rows(frame3d_to_view_matrix(m, f), {{0, -1, 0, 0}, {0, 0, 1, 0}, {1, 0, 0, 0}, {0, 0, 0, 1}});
    expect_rows(frame3d_to_view_matrix_mirrored(m, f), {{0, 1, 0, 0}, {0, 0, 1, 0}, {1, 0, 0, 0}, {0, 0, 0, 1}});
    expect_rows(frame3d_to_matrix(m, f), {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}});
}

TEST(FrameConversionsTest, RowsComeFromTheColumnsAndTheOrigin)
{
    const frame3d f = skew_frame();
    dvMatrix m;
    expect_rows(frame3d_to_matrix(m, f), {{0, 1, 0, 0}, {0, 0, 1, 0}, {1, 0, 0, 0}, {5, 6, 7, 1}});
    // Column 1 is (0, 0, 1), so the first row is (0, 0, -1). The origin goes into the fourth row
    // without reordering or a change of sign.
    expect_rows(frame3d_to_view_matrix(m, f), {{0, 0, -1, 0}, {1, 0, 0, 0}, {0, 1, 0, 0}, {5, 6, 7, 1}});
}

// The offset is added to z and a sum of zero still counts as in front: -1 + 1 passes, while -1.5 +
// 1 = -0.5 does not.
TEST(FrameConversionsTest, InFrontCountsTheOffset)
{
    EXPECT_TRUE(is_in_front(dvVector(0, 0, 0), 0.0f));
    EXPECT_TRUE(is_in_front(dvVector(0, 0, -1), 1.0f));
    EXPECT_FALSE(is_in_front(dvVector(0, 0, -1.5f), 1.0f));
}

class FastSqrtTest : public testing::Test {
protected:
    // fast_sqrt works from this table, so it must be filled before the first call.
    void SetUp() override { sqrt_table_init(sqrt_table); }
};

TEST_F(FastSqrtTest, ExactAndApproximateRoots)
{
    // A tolerance of zero asks for the exact root, as for 4, 1 and 0.25. Negative input and the
    // tiny 1e-8 must give exactly 0, and the rest may be off by about one percent or less.
    const struct {
        float x;
        float want;
        float tolerance;
    } cases[] = {
        {4.0f, 2.0f, 0.0f},     {1.0f, 1.0f, 0.0f},       {0.25f, 0.5f, 0.0f},  {0.0f, 0.0f, 0.0f},
        {-4.0f, 0.0f, 0.0f},    {1e-8f, 0.0f, 0.0f},      {2.0f, 1.4142f, 0.01f}, {8.0f, 2.8284f, 0.02f},
        {1e6f, 1000.0f, 8.0f},  {0.3f, 0.5477f, 0.005f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.x);
        EXPECT_NEAR(fast_sqrt(c.x), c.want, c.tolerance);
        EXPECT_GE(fast_sqrt(c.x), 0.0f);
    }
}

// A 640x480 screen and a projection whose entries P00, P11 and P32 are read.
class ProjectionTest : public testing::Test {
protected:
    void SetUp() override
    {
        sqrt_table_init(sqrt_table);
        screen_half_width = view_center_x = 320;
        screen_half_height = view_center_y = 240;
        projection_matrix.identity();
        projection_matrix.m[0][0] = 1.299f;
        projection_matrix.m[1][1] = 1.732f;
        // Puts the pole of the projection at z = 2, where z + P32 is zero; the tests use depths
        // beyond it except where they mean to hit it.
        projection_matrix.m[3][2] = -2.0f;
    }
};

// With x and y both zero the depth has no say, so near and far points land on the same pixel.
TEST_F(ProjectionTest, TheAxisProjectsToTheCentre)
{
    for (const double z : {3.0, 100.0, 90000.0}) {
        int sx = 0;
        int sy = 0;
        project_point(0.0, 0.0, z, sx, sy);
        EXPECT_EQ(sx, 320);
        EXPECT_EQ(sy, 240);
    }
}

TEST_F(ProjectionTest, UnprojectThenProjectGivesThePixelBack)
{
    // Two opposite corners and two points off the centre, the last at z = 2.5, close to the pole.
    // The depth must come back exactly, while the pixel may be one off from rounding.
    const struct {
        int sx;
        int sy;
        double z;
    } cases[] = {{0, 0, 10.0}, {639, 479, 10.0}, {100, 400, 5000.0}, {320, 17, 2.5}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.sx << "," << c.sy);
        vec3d v;
        unproject_point(v, c.sx, c.sy, c.z);
        EXPECT_EQ(v.z, c.z);
        int sx = 0;
        int sy = 0;
        project_point(v.x, v.y, v.z, sx, sy);
        EXPECT_NEAR(sx, c.sx, 1);
        EXPECT_NEAR(sy, c.sy, 1);
    }
}

TEST_F(ProjectionTest, ThePolesDepthLandsOnTheEdgeNotOnADivisionByZero)
{
    int sx = 0;
    int sy = 0;
    project_point(1.0, -1.0, 2.0, sx, sy);  // z + P32 = 0
    // Both results are huge and positive although y is -1, since screen y grows downwards.
    EXPECT_GT(sx, 1 << 29);
    EXPECT_GT(sy, 1 << 29);
    // At the same depth a point on the axis still gives the centre.
    project_point(0.0, 0.0, 2.0, sx, sy);
    EXPECT_EQ(sx, 320);
    EXPECT_EQ(sy, 240);
}

TEST_F(ProjectionTest, DepthRangeWidensByEachSphere)
{
    // Near starts beyond far, so the first sphere sets both: 100 - 10 = 90 and 100 + 10 = 110.
    depth_near = 1000.0f;
    depth_far = 0.0f;
    depth_range_update(0.0f, 0.0f, 100.0f, 10.0f);
    EXPECT_NEAR(depth_near, 90.0f, 1.0f);
    EXPECT_NEAR(depth_far, 110.0f, 1.0f);
    depth_range_update(0.0f, 0.0f, 3000000.0f, 10.0f);  // too far to count
    EXPECT_NEAR(depth_far, 110.0f, 1.0f);
    depth_range_update(0.0f, 0.0f, 50.0f, 100.0f);
    // The sphere reaches from -50 to 150, and the near depth is not held at zero.
    EXPECT_LT(depth_near, 0.0f);
}

}  // namespace
