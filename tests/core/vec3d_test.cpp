/*
 * Checks vector arithmetic and frame rotations against small cases worked out by hand. The fixture
 * fills the sine table once, before the first test runs, because the rotations take their sines
 * and cosines from it. The frame tests mostly turn or compose an identity frame and then read back
 * its columns, which hold the nose, lateral and up directions. Several cases also write a result
 * over its own input, or check whether the origin and the changed flag are kept, set or cleared.
 */
#include "core/vec3d.h"

#include <gtest/gtest.h>

#include <cmath>

#include "core/fixed_math.h"

namespace {

// A full circle is 2^32, so unsigned angles wrap by themselves and 2^30 is 90 degrees.
constexpr uint32_t quarter_turn = 1u << 30;

class Vec3dTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { sine_table_fill(); }
};

void expect_vec_near(const vec3d& actual, const vec3d& expected, double tolerance, const char* what)
{
    EXPECT_NEAR(actual.x, expected.x, tolerance) << what;
    EXPECT_NEAR(actual.y, expected.y, tolerance) << what;
    EXPECT_NEAR(actual.z, expected.z, tolerance) << what;
}

void expect_rotation_near(const frame3d& actual, const frame3d& expected, double tolerance)
{
    for (int row = 0; row < 3; ++row)
    {
        for (int column = 0; column < 3; ++column)
        {
            EXPECT_NEAR(actual.rotation[row][column], expected.rotation[row][column], tolerance)
                << "r" << row << column;
        }
    }
}

frame3d identity_frame()
{
    frame3d f{};
    frame3d_init(f);
    return f;
}

TEST_F(Vec3dTest, RangeTests)
{
    struct Case {
        vec3d v;
        float r;
        bool shorter;
        bool not_longer;
        bool longer;
    };
    // Equality separates the three tests: at exactly r a vector is neither shorter nor longer, but
    // it is not longer than r. For {2, 2, 2} the squared length is 12 against 9, so checking the
    // components alone would not be enough.
    const Case cases[] = {
        {{3, 0, 0}, 3.0f, false, true, false},      // on the radius
        {{-3, 0, 0}, 3.0f, false, true, false},
        {{2, 2, 2}, 3.0f, false, false, true},      // no component beyond r, yet longer
        {{1, 1, 1}, 2.0f, true, true, false},
        {{0, 0, -3.5}, 3.0f, false, false, true},   // decided by a component
        {{0, 0, 0}, 0.0f, false, true, false},
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(vec3d_shorter_than(c.v, c.r), c.shorter) << c.v.x << "," << c.v.y << "," << c.v.z;
        EXPECT_EQ(vec3d_not_longer_than(c.v, c.r), c.not_longer) << c.v.x << "," << c.v.y << "," << c.v.z;
        EXPECT_EQ(vec3d_longer_than(c.v, c.r), c.longer) << c.v.x << "," << c.v.y << "," << c.v.z;
    }
}

TEST_F(Vec3dTest, ArithmeticWritesResultEvenWhenAliased)
{
    vec3d a{1, 2, 3};
    const vec3d b{4, 5, 6};
    // The result overwrites an operand, so all inputs must be read before any component is stored.
    // If x were stored first as -3, y would come out as 3*4 - (-3)*6 = 30 instead of 3*4 - 1*6 =
    // 6.
    vec3d_cross(a, a, b);
    expect_vec_near(a, {-3, 6, -3}, 0.0, "cross into a");

    vec3d v{1, 2, 3};
    vec3d_add_assign(v, b);
    expect_vec_near(v, {5, 7, 9}, 0.0, "add_assign");
    vec3d_scale_assign(v, 2.0f);
    expect_vec_near(v, {10, 14, 18}, 0.0, "scale_assign");
    vec3d_sub(v, v, b);
    // The subtraction leaves {6, 9, 12} and the negation writes back into v, so the dot product
    // below uses the negated values and comes to -141.
    expect_vec_near(vec3d_negate(v, v), {-6, -9, -12}, 0.0, "sub then negate");
    EXPECT_FLOAT_EQ(vec3d_dot(v, b), -24 - 45 - 72);
    EXPECT_TRUE(vec3d_dot_negative(v, b));
    EXPECT_FLOAT_EQ(vec3d_length(vec3d{3, 4, 12}), 13.0f);
}

TEST_F(Vec3dTest, Normalize)
{
    struct Case {
        vec3d v;
        vec3d expected;
    };
    const Case cases[] = {
        {{0, 0, 0}, {0, 0, 0}},
        {{1e-30, 0, 0}, {0, 0, 0}},   // the float length underflows to 0
        {{3, 4, 0}, {0.6, 0.8, 0}},
        {{0, 0, -5e6}, {0, 0, -1}},
    };
    for (const Case& c : cases)
    {
        // Starts at nines so that a zero-length input must really write zeros; a result left
        // untouched would fail.
        vec3d result{9, 9, 9};
        vec3d_normalize(result, c.v);
        expect_vec_near(result, c.expected, 1e-6, "normalize");
    }
    vec3d in_place{0, 2, 0};
    vec3d_normalize(in_place, in_place);
    expect_vec_near(in_place, {0, 1, 0}, 0.0, "in place");
}

TEST_F(Vec3dTest, TurnAngle)
{
    const double h = std::sqrt(0.5);
    struct Case {
        vec3d a;
        vec3d b;
        vec3d reference;
        int angle;
        int side;
    };
    // The scale is 1024 for a right angle and 2048 for straight behind. Up to 90 degrees the angle
    // is 1024 times the sine, so 45 degrees gives 1024 * 0.7071 = 724; beyond that it is 2048
    // minus that value, so 135 degrees gives 1324. The side has the sign of (a x b) along the
    // reference, and is 0 when a and b are parallel.
    const Case cases[] = {
        {{1, 0, 0}, {1, 0, 0}, {0, 0, 1}, 0, 0},
        {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}, 1024, 1},
        {{1, 0, 0}, {0, 1, 0}, {0, 0, -1}, 1024, -1},
        {{0, 1, 0}, {1, 0, 0}, {0, 0, 1}, 1024, -1},
        {{1, 0, 0}, {h, h, 0}, {0, 0, 1}, 724, 1},       // grows with the sine: 45 degrees is not 512
        {{1, 0, 0}, {-h, h, 0}, {0, 0, 1}, 2048 - 724, 1},
        {{1, 0, 0}, {-1, 0, 0}, {0, 0, 1}, 2048, 0},     // straight behind is not straight ahead
    };
    for (const Case& c : cases)
    {
        // 99 is outside the range -1 to 1, so a call that leaves side unwritten fails.
        int side = 99;
        EXPECT_EQ(vec3d_turn_angle(c.a, c.b, c.reference, side), c.angle)
            << "b " << c.b.x << "," << c.b.y << " ref z " << c.reference.z;
        EXPECT_EQ(side, c.side) << "b " << c.b.x << "," << c.b.y << " ref z " << c.reference.z;
    }
}

TEST_F(Vec3dTest, QuarterTurnsAboutEachAxis)
{
    struct Case {
        void (*turn)(frame3d&, uint32_t);
        const char* name;
        vec3d nose;
        vec3d lateral;
        vec3d up;
    };
    // Each turn leaves its own axis in place and swaps the other two columns, one of them negated.
    // About z, the nose goes to -y and the lateral to the old nose. This is the opposite sense to
    // frame3d_set_axis_angle, which takes the nose to +y for the same angle about +z.
    const Case cases[] = {
        {frame3d_rotate_x, "x", {1, 0, 0}, {0, 0, -1}, {0, 1, 0}},
        {frame3d_rotate_y, "y", {0, 0, 1}, {0, 1, 0}, {-1, 0, 0}},
        {frame3d_rotate_z, "z", {0, -1, 0}, {1, 0, 0}, {0, 0, 1}},
    };
    for (const Case& c : cases)
    {
        frame3d f = identity_frame();
        f.origin = {7, 8, 9};
        c.turn(f, quarter_turn);
        EXPECT_EQ(f.changed, 1) << c.name;
        vec3d column;
        expect_vec_near(frame3d_get_column(column, f, 0), c.nose, 1e-6, c.name);
        expect_vec_near(frame3d_get_column(column, f, 1), c.lateral, 1e-6, c.name);
        expect_vec_near(frame3d_get_column(column, f, 2), c.up, 1e-6, c.name);
        expect_vec_near(f.origin, {7, 8, 9}, 0.0, c.name);

        frame3d still = identity_frame();
        // A zero angle must leave the flag down and the matrix exactly as it was.
        c.turn(still, 0);
        EXPECT_EQ(still.changed, 0) << c.name;
        expect_rotation_near(still, identity_frame(), 0.0);
    }
}

// A turn is about the frame's own axis: the same as composing with the turned identity.
TEST_F(Vec3dTest, TurnsAreAboutLocalAxes)
{
    frame3d start{};
    frame3d_init(start);
    // The axis has unit length (0.2304 + 0.36 + 0.4096 = 1) and lies along none of the frame's
    // axes, so turning about a world axis instead of a local one would show.
    frame3d_set_axis_angle(start, 0.48, 0.6, 0.64, 0x2345678u);

    // These are 22.5 degrees, about 218 degrees, exactly 270 degrees, and just short of a full
    // circle.
    const uint32_t angles[] = {0x10000000u, 0x9ABCDEF0u, 3u << 30, 0xFFF00000u};
    void (*const turns[])(frame3d&, uint32_t) = {frame3d_rotate_x, frame3d_rotate_y, frame3d_rotate_z};
    for (auto turn : turns)
    {
        for (uint32_t angle : angles)
        {
            frame3d turned = start;
            turn(turned, angle);
            frame3d local = identity_frame();
            turn(local, angle);
            frame3d expected{};
            // The local turn is the second operand, so it is applied within start's own axes.
            frame3d_compose(expected, start, local);
            expect_rotation_near(turned, expected, 1e-6);
        }
    }
}

TEST_F(Vec3dTest, AxisAngle)
{
    frame3d f = identity_frame();
    f.origin = {1, 2, 3};
    frame3d_set_axis_angle(f, 0, 0, 1, quarter_turn);
    EXPECT_EQ(f.changed, 1);
    EXPECT_NEAR(f.rotation[0][0], 0.0, 1e-9);
    EXPECT_EQ(f.rotation[0][1], -1.0f);   // sine divided by 2^30 - 1 is exactly 1
    EXPECT_EQ(f.rotation[1][0], 1.0f);
    EXPECT_EQ(f.rotation[2][2], 1.0f);
    expect_vec_near(f.origin, {1, 2, 3}, 0.0, "origin kept");

    // The axis is used as given, not normalised.
    frame3d_set_axis_angle(f, 0, 0, 2, quarter_turn);
    // The diagonal term is z*z*(1 - cos) + cos, which for z = 2 at 90 degrees is 4*1 + 0 = 4.
    // Callers must pass a unit axis to get a pure rotation.
    EXPECT_NEAR(f.rotation[2][2], 4.0, 1e-6);

    struct Reset {
        vec3d axis;
        uint32_t angle;
    };
    // A too short axis or a zero angle resets the whole frame, origin and flag included, so a
    // caller that needs the position must save it first. The second axis is 2^-21 long, about
    // 4.8e-7.
    const Reset resets[] = {
        {{0, 0, 1e-7}, quarter_turn},        // too short an axis
        {{1.0 / 2097152.0, 0, 0}, quarter_turn},
        {{0, 1, 0}, 0},
    };
    for (const Reset& r : resets)
    {
        frame3d g = identity_frame();
        // Dirties the rotation and the flag first, so the checks below see a real reset and not a
        // frame left alone.
        frame3d_rotate_x(g, 12345678);
        g.origin = {4, 5, 6};
        frame3d_set_axis_angle(g, r.axis.x, r.axis.y, r.axis.z, r.angle);
        expect_rotation_near(g, identity_frame(), 0.0);
        expect_vec_near(g.origin, {0, 0, 0}, 0.0, "origin cleared");
        EXPECT_EQ(g.changed, 0);
    }
}

TEST_F(Vec3dTest, RotateAndUnrotateAreInverse)
{
    // On a table step, where sine and cosine come from the same angle, the rotation is orthonormal.
    frame3d f = identity_frame();
    frame3d_set_axis_angle(f, 1 / std::sqrt(14.0), 2 / std::sqrt(14.0), 3 / std::sqrt(14.0), 0x5A400000u);
    const vec3d v{10, -20, 30};
    vec3d world;
    frame3d_rotate(world, f, v);
    EXPECT_NEAR(vec3d_length(world), vec3d_length(v), 1e-4);
    vec3d back;
    frame3d_unrotate(back, f, world);
    expect_vec_near(back, v, 1e-4, "round trip");
    // Input and output are the same vector here, so each component must be read before it is
    // overwritten.
    frame3d_unrotate(world, f, world);
    expect_vec_near(world, v, 1e-4, "round trip in place");
}

TEST_F(Vec3dTest, ComposePlacesBInA)
{
    frame3d a = identity_frame();
    frame3d_rotate_z(a, quarter_turn);
    a.origin = {100, 0, 0};
    frame3d b = identity_frame();
    frame3d_rotate_y(b, quarter_turn);
    b.origin = {1, 2, 3};

    frame3d expected{};
    frame3d_compose(expected, a, b);
    // The nose of a points to -y and its lateral to +x, so b's origin {1, 2, 3} becomes {2, -1, 3}
    // in a's axes; adding a's origin {100, 0, 0} gives {102, -1, 3}.
    expect_vec_near(expected.origin, {102, -1, 3}, 1e-6, "origin");
    vec3d nose;
    expect_vec_near(frame3d_get_column(nose, expected, 0), {0, 0, 1}, 1e-6, "nose");

    frame3d into_a = a;
    // The output may be either operand. The zero tolerance demands the same result as composing
    // into a separate frame.
    frame3d_compose(into_a, into_a, b);
    frame3d into_b = b;
    frame3d_compose(into_b, a, into_b);
    for (const frame3d* f : {&into_a, &into_b})
    {
        expect_rotation_near(*f, expected, 0.0);
        expect_vec_near(f->origin, expected.origin, 0.0, "aliased origin");
    }
}

TEST_F(Vec3dTest, SetColumnLeavesFlag)
{
    frame3d f = identity_frame();
    frame3d_set_column(f, 2, 0.5, -0.25, 2.0);
    EXPECT_EQ(f.changed, 0);
    vec3d column;
    expect_vec_near(frame3d_get_column(column, f, 2), {0.5, -0.25, 2.0}, 0.0, "column 2");
    // Column 2 is stored as rotation[row][2], so its y component is in row 1.
    EXPECT_EQ(f.rotation[1][2], -0.25f);
}

}  // namespace
