/*
 * Vector and matrix arithmetic for row vectors, where the left factor of a product acts first. The
 * rotation methods build a turn matrix from the helpers at the top and multiply it on the left for
 * a turn in the object's own frame, or on the right for one in the parent frame. Products are
 * formed in a separate matrix and then assigned, so an operand may be the matrix being changed.
 * Most vector results leave w at 1, and row access carries only three elements, so a row's fourth
 * element has to be handled through m itself.
 */
#include "core/dv_math.h"

#include <cmath>
#include <utility>

namespace {

// Pi / 180, rounded to single precision.
constexpr float degrees_to_radians = 0.017453292f;

float radians_of(float degrees)
{
    return degrees * degrees_to_radians;
}

// left x right in ordinary row-major notation, into a result of its own.
dvMatrix multiply(const dvMatrix& left, const dvMatrix& right)
{
    // A separate result lets callers assign the product to one of its own factors.
    dvMatrix product;
    for (int r = 0; r < 4; ++r)
    {
        for (int c = 0; c < 4; ++c)
        {
            product.m[r][c] = left.m[r][0] * right.m[0][c] + left.m[r][1] * right.m[1][c] +
                              left.m[r][2] * right.m[2][c] + left.m[r][3] * right.m[3][c];
        }
    }
    return product;
}

// Turn about one principal axis: p and q are the two other axes, with m[p][q] = -s.
dvMatrix principal_rotation(int p, int q, float radians)
{
    const float c = std::cos(radians);
    const float s = std::sin(radians);
    // Starts as the identity, so the axis of the turn and the fourth row and column need no
    // writes.
    dvMatrix rotation;
    rotation.m[p][p] = c;
    rotation.m[p][q] = -s;
    rotation.m[q][p] = s;
    rotation.m[q][q] = c;
    return rotation;
}

dvMatrix rotation_x(float radians)
{
    return principal_rotation(1, 2, radians);
}

dvMatrix rotation_y(float radians)
{
    // With p = 0 and q = 2 the minus sign falls on m[0][2], which already turns +Z towards +X for
    // a positive angle. The X and Z helpers turn the other way round, which is why rotateX and
    // rotateZ negate their angle and rotateY does not.
    return principal_rotation(0, 2, radians);
}

dvMatrix rotation_z(float radians)
{
    return principal_rotation(0, 1, radians);
}

// The formula assumes a unit axis; any other length also scales and distorts. The sense is
// opposite to rotation_z: for axis (0, 0, 1) and a quarter turn m[0][1] is +1, so +X goes to +Y.
dvMatrix rotation_axis(const dvVector& axis, float radians)
{
    const float c = std::cos(radians);
    const float s = std::sin(radians);
    const float t = 1.0f - c;
    const float x = axis.x;
    const float y = axis.y;
    const float z = axis.z;
    dvMatrix rotation;
    rotation.m[0][0] = c + x * x * t;
    rotation.m[0][1] = t * y * x + s * z;
    rotation.m[0][2] = t * z * x - s * y;
    rotation.m[1][0] = t * x * y - s * z;
    rotation.m[1][1] = c + t * y * y;
    rotation.m[1][2] = t * z * y + s * x;
    rotation.m[2][0] = t * x * z + s * y;
    rotation.m[2][1] = t * y * z - s * x;
    rotation.m[2][2] = c + t * z * z;
    return rotation;
}

dvVector row_of(const dvMatrix& M, int i)
{
    // The row's fourth element is dropped; w of the result is 1.
    return dvVector(M.m[i][0], M.m[i][1], M.m[i][2]);
}

void set_row(dvMatrix& M, int i, const dvVector& v)
{
    M.m[i][0] = v.x;
    M.m[i][1] = v.y;
    M.m[i][2] = v.z;
}

// Gauss-Jordan helpers on work rows of eight: four coefficients, then four of the unit matrix.
using work_row = float[8];

// row -= multiplier * pivot from element first on; the right half only where the pivot's is non-zero.
void eliminate(float* row, const float* pivot, float multiplier, int first)
{
    // Columns before first keep their old values instead of becoming zero, because the solver does
    // not read them again.
    for (int k = first; k < 4; ++k)
    {
        row[k] -= multiplier * pivot[k];
    }
    for (int k = 4; k < 8; ++k)
    {
        if (pivot[k] != 0.0f)
        {
            row[k] -= multiplier * pivot[k];
        }
    }
}

// Brings the larger magnitude in column to the upper of two rows.
void pivot_swap(float*& upper, float*& lower, int column)
{
    if (std::fabs(lower[column]) > std::fabs(upper[column]))
    {
        // Only the row pointers change places, the numbers stay where they are. Equal magnitudes
        // are not swapped.
        std::swap(upper, lower);
    }
}

void subtract_right_half(float* row, const float* other, float multiplier)
{
    for (int k = 4; k < 8; ++k)
    {
        row[k] -= multiplier * other[k];
    }
}

void scale_right_half(float* row, float factor)
{
    for (int k = 4; k < 8; ++k)
    {
        row[k] *= factor;
    }
}

}  // namespace

void dvVector::setZero()
{
    x = 0.0f;
    y = 0.0f;
    z = 0.0f;
    w = 1.0f;
}

float dvVector::length() const
{
    return std::sqrt(lengthSquared());
}

float dvVector::lengthSquared() const
{
    return x * x + y * y + z * z;
}

float dvVector::dot(const dvVector& v) const
{
    return x * v.x + y * v.y + z * v.z;
}

dvVector dvVector::cross(const dvVector& v) const
{
    return dvVector(y * v.z - z * v.y, z * v.x - x * v.z, x * v.y - y * v.x);
}

dvVector dvVector::operator+(const dvVector& v) const
{
    return dvVector(x + v.x, y + v.y, z + v.z);
}

dvVector dvVector::operator-(const dvVector& v) const
{
    return dvVector(x - v.x, y - v.y, z - v.z);
}

dvVector dvVector::operator*(float s) const
{
    return dvVector(x * s, y * s, z * s);
}

dvVector& dvVector::operator+=(const dvVector& v)
{
    x += v.x;
    y += v.y;
    z += v.z;
    return *this;
}

void dvVector::subtract(const dvVector& v)
{
    x -= v.x;
    y -= v.y;
    z -= v.z;
}

dvVector& dvVector::operator*=(float s)
{
    x *= s;
    y *= s;
    z *= s;
    return *this;
}

void dvVector::minWith(const dvVector& v)
{
    if (v.x < x)
    {
        x = v.x;
    }
    if (v.y < y)
    {
        y = v.y;
    }
    if (v.z < z)
    {
        z = v.z;
    }
}

float dvVector::normalize()
{
    // Only x, y and z count towards the length, and w is left as it is.
    const float len = length();
    *this *= 1.0f / len;
    return len;
}

dvVector dvVector::transformNormal(const dvMatrix& M) const
{
    dvVector result(*this);
    // transformBy keeps w, so the w copied from this vector is reset afterwards.
    result.transformBy(M);
    result.w = 1.0f;
    return result;
}

void dvVector::transformBy(const dvMatrix& M)
{
    // All three sums need the old x, y and z, so nothing is stored until they are complete.
    const float tx = x * M.m[0][0] + y * M.m[1][0] + z * M.m[2][0] + M.m[3][0];
    const float ty = x * M.m[0][1] + y * M.m[1][1] + z * M.m[2][1] + M.m[3][1];
    const float tz = x * M.m[0][2] + y * M.m[1][2] + z * M.m[2][2] + M.m[3][2];
    x = tx;
    y = ty;
    z = tz;
}

dvMatrix::dvMatrix()
{
    identity();
}

void dvMatrix::identity()
{
    for (int r = 0; r < 4; ++r)
    {
        for (int c = 0; c < 4; ++c)
        {
            m[r][c] = r == c ? 1.0f : 0.0f;
        }
    }
}

dvVector dvMatrix::transform(const dvVector& v) const
{
    dvVector result = v.transformNormal(*this);
    // Uses the untouched v, with its own w taken as 1.
    result.w = v.x * m[0][3] + v.y * m[1][3] + v.z * m[2][3] + m[3][3];
    return result;
}

dvVector dvMatrix::getRow0() const
{
    return row_of(*this, 0);
}

dvVector dvMatrix::getRow1() const
{
    return row_of(*this, 1);
}

dvVector dvMatrix::getRow2() const
{
    return row_of(*this, 2);
}

void dvMatrix::setRow0(const dvVector& v)
{
    set_row(*this, 0, v);
}

void dvMatrix::setRow1(const dvVector& v)
{
    set_row(*this, 1, v);
}

void dvMatrix::setRow2(const dvVector& v)
{
    set_row(*this, 2, v);
}

dvVector dvMatrix::getTranslation() const
{
    return row_of(*this, 3);
}

void dvMatrix::setTranslation(const dvVector& v)
{
    set_row(*this, 3, v);
}

void dvMatrix::clearTranslation()
{
    // m[3][3] stays, so the matrix remains usable for points.
    m[3][0] = 0.0f;
    m[3][1] = 0.0f;
    m[3][2] = 0.0f;
}

void dvMatrix::setInverseRotation(const dvMatrix& M)
{
    // Building a separate matrix allows M to be this one. The transpose is the inverse only for
    // unit, perpendicular rows: a scale of 2 stays 2 and does not become 0.5.
    dvMatrix transposed;
    for (int r = 0; r < 3; ++r)
    {
        for (int c = 0; c < 3; ++c)
        {
            transposed.m[r][c] = M.m[c][r];
        }
    }
    *this = transposed;
}

dvMatrix dvMatrix::operator*(const dvMatrix& B) const
{
    // The operands are swapped on purpose: A * B gives the matrix product B A, so B acts first on
    // a row vector.
    return multiply(B, *this);
}

dvMatrix& dvMatrix::operator*=(const dvMatrix& B)
{
    *this = multiply(B, *this);
    return *this;
}

void dvMatrix::inverse(const dvMatrix& M)
{
    // Work row i is column i of M followed by the unit vector e_i: solving the transpose and
    // reading the result back transposed gives the inverse.
    work_row rows[4];
    // M is copied whole before m is written, so a matrix may be inverted into itself.
    for (int i = 0; i < 4; ++i)
    {
        for (int k = 0; k < 4; ++k)
        {
            rows[i][k] = M.m[k][i];
            rows[i][4 + k] = i == k ? 1.0f : 0.0f;
        }
    }
    float* r0 = rows[0];
    float* r1 = rows[1];
    float* r2 = rows[2];
    float* r3 = rows[3];

    // Working from the bottom pair upwards carries the largest magnitude of the column into r0.
    // Dividing by the largest pivot keeps the multipliers at 1 or below and limits rounding
    // errors.
    pivot_swap(r2, r3, 0);
    pivot_swap(r1, r2, 0);
    pivot_swap(r0, r1, 0);
    // Only an exact zero counts as singular. The early returns all come before the first write to
    // m.
    if (r0[0] == 0.0f)
    {
        return;
    }
    for (float* row : {r1, r2, r3})
    {
        eliminate(row, r0, row[0] / r0[0], 1);
    }

    pivot_swap(r2, r3, 1);
    pivot_swap(r1, r2, 1);
    if (r1[1] == 0.0f)
    {
        return;
    }
    for (float* row : {r2, r3})
    {
        eliminate(row, r1, row[1] / r1[1], 2);
    }

    pivot_swap(r2, r3, 2);
    if (r2[2] == 0.0f)
    {
        return;
    }
    eliminate(r3, r2, r3[2] / r2[2], 3);
    if (r3[3] == 0.0f)
    {
        return;
    }

    // Back substitution runs from the last row up, as each row needs the finished right halves of
    // those below it. For a translation of 5 along X, r0 holds 5 in column 3, and subtracting 5
    // times r3 puts -5 in its last element.
    scale_right_half(r3, 1.0f / r3[3]);

    subtract_right_half(r2, r3, r2[3]);
    scale_right_half(r2, 1.0f / r2[2]);

    subtract_right_half(r1, r3, r1[3]);
    subtract_right_half(r1, r2, r1[2]);
    scale_right_half(r1, 1.0f / r1[1]);

    subtract_right_half(r0, r3, r0[3]);
    subtract_right_half(r0, r2, r0[2]);
    subtract_right_half(r0, r1, r0[1]);
    scale_right_half(r0, 1.0f / r0[0]);

    const float* solved[4] = {r0, r1, r2, r3};
    for (int i = 0; i < 4; ++i)
    {
        for (int j = 0; j < 4; ++j)
        {
            // Indices are exchanged to undo the transposition: in that example the -5 in
            // solved[0][7] lands in m[3][0], the X translation.
            m[j][i] = solved[i][4 + j];
        }
    }
}

// A turn of 90 degrees takes +Y to +Z. Multiplying on the left mixes rows 0 to 2 only, so the
// translation stays put.
void dvMatrix::rotateX(float degrees)
{
    *this = multiply(rotation_x(-radians_of(degrees)), *this);
}

void dvMatrix::rotateY(float degrees)
{
    *this = multiply(rotation_y(radians_of(degrees)), *this);
}

// A turn of 90 degrees takes +X to +Y.
void dvMatrix::rotateZ(float degrees)
{
    *this = multiply(rotation_z(-radians_of(degrees)), *this);
}

void dvMatrix::rotateAxis(const dvVector& axis, float degrees)
{
    *this = multiply(rotation_axis(axis, -radians_of(degrees)), *this);
}

// Multiplying on the right turns the translation row as well, so the object swings around the
// parent's X axis.
void dvMatrix::rotateWorldX(float degrees)
{
    *this = multiply(*this, rotation_x(-radians_of(degrees)));
}

void dvMatrix::rotateWorldY(float degrees)
{
    *this = multiply(*this, rotation_y(radians_of(degrees)));
}

void dvMatrix::rotateWorldZ(float degrees)
{
    *this = multiply(*this, rotation_z(radians_of(degrees)));
}

void dvMatrix::lookAlong(dvVector& direction, const dvVector& up, const dvVector& position)
{
    // The direction must not be zero or parallel to up, as the cross product would then have no
    // length to normalise. The vector up itself may have any other length or tilt. Direction (0,
    // 0, -1) with up (0, 1, 0) gives right (1, 0, 0) and true up (0, 1, 0).
    direction.normalize();
    dvVector right = direction.cross(up);
    dvVector true_up = right.cross(direction);
    right.normalize();
    true_up.normalize();
    setRow0(right);
    setRow1(true_up);
    setRow2(direction);
    setTranslation(position);
}

dvVector dvMatrix::scaleVector() const
{
    // Lengths carry no sign, so a mirrored axis reads as a positive scale.
    return dvVector(getRow0().length(), getRow1().length(), getRow2().length());
}

void dvMatrix::normalizeRows()
{
    for (int i = 0; i < 3; ++i)
    {
        dvVector row = row_of(*this, i);
        // Each of the three rows must have some length, since normalize divides by it.
        row.normalize();
        set_row(*this, i, row);
    }
}

void dvMatrix::lerp(const dvMatrix& A, const dvMatrix& B, float t)
{
    for (int r = 0; r < 4; ++r)
    {
        for (int c = 0; c < 4; ++c)
        {
            // Elements are blended one by one and t is not clamped. Halfway between the identity
            // and a quarter turn about Z, row 0 is 0.5 in two places and about 0.707 long, so a
            // blended rotation needs normalizeRows to regain unit axes.
            m[r][c] = A.m[r][c] + (B.m[r][c] - A.m[r][c]) * t;
        }
    }
}
