/*
 * Pins the conventions of the vector and matrix code: points are row vectors, angles are in
 * degrees, and a product applies its right-hand factor first. The tests build small matrices from
 * a translation or a scale and compare results with values worked out by hand. Several check the
 * fourth component or column separately, because some operations keep it and others reset it to 1.
 */
#include "core/dv_math.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// With the default tolerance of zero the match must be exact, which suits whole numbers; results
// of roots or trigonometry need a tolerance.
void expect_vector(const dvVector& v, float x, float y, float z, float w, float tolerance = 0.0f)
{
    EXPECT_NEAR(v.x, x, tolerance);
    EXPECT_NEAR(v.y, y, tolerance);
    EXPECT_NEAR(v.z, z, tolerance);
    EXPECT_NEAR(v.w, w, tolerance);
}

void expect_matrix_near(const dvMatrix& actual, const dvMatrix& expected, float tolerance)
{
    for (int r = 0; r < 4; ++r)
    {
        for (int c = 0; c < 4; ++c)
        {
            EXPECT_NEAR(actual.m[r][c], expected.m[r][c], tolerance) << "m" << r << c;
        }
    }
}

// Relies on a new dvMatrix being the identity, as scaling does below.
dvMatrix translation(float x, float y, float z)
{
    dvMatrix t;
    t.setTranslation(dvVector(x, y, z));
    return t;
}

dvMatrix scaling(float x, float y, float z)
{
    dvMatrix s;
    s.m[0][0] = x;
    s.m[1][1] = y;
    s.m[2][2] = z;
    return s;
}

TEST(DvVector, ConstructionAndArithmetic)
{
    expect_vector(dvVector(), 0, 0, 0, 1);
    expect_vector(dvVector(1, 2, 3) * 2.0f, 2, 4, 6, 1);

    dvVector v(1, 2, 3);
    v.w = 5.0f;
    expect_vector(dvVector(v), 1, 2, 3, 5);             // copies keep w
    expect_vector(v + dvVector(1, 1, 1), 2, 3, 4, 1);   // new vectors get w = 1
    expect_vector(v - dvVector(1, 1, 1), 0, 1, 2, 1);
    v += dvVector(1, 1, 1);
    v.subtract(dvVector(0, 0, 2));
    // By here v is (1,2,3) + (1,1,1) - (0,0,2) = (2,3,2), so doubling gives (4,6,4).
    v *= 2.0f;
    expect_vector(v, 4, 6, 4, 5);                       // in place keeps w
    // Takes the smaller value for each component: min(4,5), min(6,1), min(4,4).
    v.minWith(dvVector(5, 1, 4));
    expect_vector(v, 4, 1, 4, 5);
    v.setZero();
    expect_vector(v, 0, 0, 0, 1);

    expect_vector(dvVector(1, 0, 0).cross(dvVector(0, 1, 0)), 0, 0, 1, 1);
    EXPECT_FLOAT_EQ(dvVector(1, 2, 3).dot(dvVector(4, 5, 6)), 32.0f);
    EXPECT_FLOAT_EQ(dvVector(2, 3, 6).lengthSquared(), 49.0f);

    dvVector n(0, 3, 4);
    // Returns the length from before the change, sqrt(9 + 16) = 5.
    EXPECT_FLOAT_EQ(n.normalize(), 5.0f);
    expect_vector(n, 0, 0.6f, 0.8f, 1, 1e-7f);
}

TEST(DvVector, TransformsAddTheTranslation)
{
    dvMatrix M = scaling(2, 3, 4);
    M.setTranslation(dvVector(10, 20, 30));
    dvVector v(1, 1, 1);
    v.w = 7.0f;
    // Despite its name it adds the translation: 1*2 + 10 = 12. The vector's w of 7 plays no part,
    // or x would be 72. The new vector gets w = 1, while transformBy below keeps the 7.
    expect_vector(v.transformNormal(M), 12, 23, 34, 1);
    v.transformBy(M);
    expect_vector(v, 12, 23, 34, 7);
}

TEST(DvMatrix, TransformAndRows)
{
    dvMatrix M;
    M.setTranslation(dvVector(5, 6, 7));
    expect_vector(M.transform(dvVector(1, 0, 0)), 6, 6, 7, 1);

    M.m[0][3] = 2.0f;                                   // w' is the fourth column's sum, not divided
    // w' is 1*2 + 1 = 3, and x stays 1 + 5 = 6 instead of becoming 2.
    expect_vector(M.transform(dvVector(1, 0, 0)), 6, 6, 7, 3);

    M.m[1][3] = 9.0f;
    M.setRow1(dvVector(4, 5, 6));
    // The row setter writes three columns and leaves the fourth alone; the getter gives w = 1, not
    // the stored 9.
    EXPECT_EQ(M.m[1][3], 9.0f);
    expect_vector(M.getRow1(), 4, 5, 6, 1);
    expect_vector(M.getTranslation(), 5, 6, 7, 1);
    M.clearTranslation();
    expect_vector(M.getTranslation(), 0, 0, 0, 1);
}

TEST(DvMatrix, ProductAppliesTheArgumentFirst)
{
    const dvMatrix A = translation(1, 0, 0);
    const dvMatrix B = scaling(2, 2, 2);
    // B doubles first and A then moves: 1*2 + 1 = 3. The other way round it is (1 + 1)*2 = 4.
    expect_vector((A * B).transform(dvVector(1, 0, 0)), 3, 0, 0, 1);
    expect_vector((B * A).transform(dvVector(1, 0, 0)), 4, 0, 0, 1);

    dvMatrix C = A;
    C *= B;
    expect_matrix_near(C, A * B, 0.0f);
    C = A;
    C *= C;                                             // the product has its own result
    expect_vector(C.transform(dvVector(0, 0, 0)), 2, 0, 0, 1);
}

TEST(DvMatrix, RotationSigns)
{
    // One turn and the two off-diagonal elements, by row and column, that show its direction.
    struct Case {
        void (dvMatrix::*rotate)(float);
        const char* name;
        int r1, c1;
        float v1;
        int r2, c2;
        float v2;
    };
    // For X and Y the local and world turns share their signs; for Z they are opposite. Making
    // them uniform would change the direction of one of the two.
    const Case cases[] = {
        {&dvMatrix::rotateX, "rotateX", 1, 2, 1, 2, 1, -1},
        {&dvMatrix::rotateY, "rotateY", 0, 2, -1, 2, 0, 1},
        {&dvMatrix::rotateZ, "rotateZ", 0, 1, 1, 1, 0, -1},
        {&dvMatrix::rotateWorldX, "rotateWorldX", 1, 2, 1, 2, 1, -1},
        {&dvMatrix::rotateWorldY, "rotateWorldY", 0, 2, -1, 2, 0, 1},
        {&dvMatrix::rotateWorldZ, "rotateWorldZ", 0, 1, -1, 1, 0, 1},
    };
    for (const Case& c : cases)
    {
        dvMatrix M;
        (M.*c.rotate)(90.0f);
        EXPECT_NEAR(M.m[c.r1][c.c1], c.v1, 1e-6f) << c.name;
        EXPECT_NEAR(M.m[c.r2][c.c2], c.v2, 1e-6f) << c.name;
        // The cosine is zero at a quarter turn, which also shows that 90 is taken as degrees.
        EXPECT_NEAR(M.m[c.r1][c.r1], 0.0f, 1e-6f) << c.name;
    }

    // The axis turn's sense is opposite to rotateZ's.
    dvMatrix about_z;
    about_z.rotateAxis(dvVector(0, 0, 1), 90.0f);
    dvMatrix z;
    z.rotateZ(-90.0f);
    expect_matrix_near(about_z, z, 1e-6f);
}

TEST(DvMatrix, LocalAndWorldTurnsOrder)
{
    // A frame moved to (10, 0, 0): a local turn keeps the translation, a world turn moves it.
    dvMatrix local = translation(10, 0, 0);
    local.rotateZ(90.0f);
    expect_vector(local.getTranslation(), 10, 0, 0, 1, 1e-5f);

    dvMatrix world = translation(10, 0, 0);
    world.rotateWorldZ(90.0f);
    // The world Z turn has -1 in row 0, column 1, so x = 10 becomes y = -10.
    expect_vector(world.getTranslation(), 0, -10, 0, 1, 1e-5f);
}

TEST(DvMatrix, InverseOfRigidTransform)
{
    dvMatrix M;
    // The axis already has unit length: 0.2304 + 0.36 + 0.4096 = 1.
    M.rotateAxis(dvVector(0.48f, 0.6f, 0.64f), 37.0f);
    M.setTranslation(dvVector(3, -4, 5));

    dvMatrix inv;
    inv.inverse(M);
    dvMatrix rotation_only;
    rotation_only.setInverseRotation(M);
    for (int r = 0; r < 3; ++r)
    {
        for (int c = 0; c < 3; ++c)
        {
            // A pure rotation is inverted by swapping its rows and columns.
            EXPECT_NEAR(inv.m[r][c], M.m[c][r], 1e-6f) << "m" << r << c;
        }
    }
    // transformNormal adds a translation too, so this works only because rotation_only still has
    // none.
    const dvVector t = (dvVector(0, 0, 0) - M.getTranslation()).transformNormal(rotation_only);
    expect_vector(inv.getTranslation(), t.x, t.y, t.z, 1, 1e-5f);
    expect_matrix_near(M * inv, dvMatrix(), 1e-5f);

    // Scale and a fourth-column entry make this more than a rotation and a move, so transposing
    // would not invert it.
    dvMatrix general = scaling(2, 0.5f, 4);
    general.m[0][3] = 0.25f;
    general.rotateX(20.0f);
    general.setTranslation(dvVector(1, 2, 3));
    dvMatrix general_inverse;
    general_inverse.inverse(general);
    expect_matrix_near(general * general_inverse, dvMatrix(), 1e-5f);

    dvMatrix in_place = general;
    // Source and target are the same object; the result must not depend on elements already
    // overwritten.
    in_place.inverse(in_place);
    expect_matrix_near(in_place, general_inverse, 0.0f);
}

TEST(DvMatrix, SingularInverseLeavesTarget)
{
    dvMatrix zero_row;
    zero_row.m[1][1] = 0.0f;
    dvMatrix repeated_row;
    repeated_row.setRow2(repeated_row.getRow0());
    // The row setter skips the fourth column, so this states that rows 0 and 2 agree in all four.
    repeated_row.m[2][3] = 0.0f;
    dvMatrix all_zero = scaling(0, 0, 0);
    all_zero.m[3][3] = 0.0f;

    for (const dvMatrix* singular : {&zero_row, &repeated_row, &all_zero})
    {
        // Not the identity, so a target reset on failure would show up as well.
        dvMatrix target = translation(7, 8, 9);
        target.inverse(*singular);
        expect_matrix_near(target, translation(7, 8, 9), 0.0f);
    }
}

TEST(DvMatrix, ScaleAndNormalizeRows)
{
    dvMatrix M = scaling(1, 2, 3);
    M.rotateWorldY(30.0f);
    M.m[1][3] = 0.5f;
    // The scale is the length of each row, which a world turn does not alter. The 0.5 in the
    // fourth column is not counted, or the second value would be about 2.06.
    expect_vector(M.scaleVector(), 1, 2, 3, 1, 1e-6f);
    M.normalizeRows();
    expect_vector(M.scaleVector(), 1, 1, 1, 1, 1e-6f);
    EXPECT_EQ(M.m[1][3], 0.5f);
}

TEST(DvMatrix, LookAlong)
{
    dvVector direction(0, 0, 5);
    dvMatrix M;
    M.m[0][3] = 0.5f;
    M.lookAlong(direction, dvVector(0, 1, 0), dvVector(1, 2, 3));
    // The caller's direction is normalised in place, from length 5 to 1.
    expect_vector(direction, 0, 0, 1, 1);
    // Row 0 is direction cross up: (0,0,1) x (0,1,0) = (-1,0,0).
    expect_vector(M.getRow0(), -1, 0, 0, 1);
    expect_vector(M.getRow1(), 0, 1, 0, 1);
    expect_vector(M.getRow2(), 0, 0, 1, 1);
    expect_vector(M.getTranslation(), 1, 2, 3, 1);
    EXPECT_EQ(M.m[0][3], 0.5f);

    // An up that is not perpendicular is corrected and normalised.
    dvVector slanted(1, 0, 0);
    M.lookAlong(slanted, dvVector(1, 3, 0), dvVector());
    // Taking away the part of (1,3,0) that lies along the direction leaves (0,3,0), which
    // normalises to (0,1,0).
    expect_vector(M.getRow1(), 0, 1, 0, 1, 1e-6f);
}

TEST(DvMatrix, Lerp)
{
    dvMatrix M;
    M.lerp(translation(0, 0, 0), translation(10, -10, 4), 0.25f);
    // A quarter of the way from zero to (10,-10,4); these fractions are exact in binary, so no
    // tolerance is needed.
    expect_vector(M.getTranslation(), 2.5f, -2.5f, 1, 1);
    EXPECT_EQ(M.m[0][0], 1.0f);
}

}  // namespace
