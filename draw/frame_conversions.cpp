/*
 * Copies an object frame's rotation columns into the rows of a renderer matrix, in one of two axis
 * orders, and separately takes a fast square root by table lookup. The matrix functions fill the
 * caller's matrix in place and return the same reference. They share column_as_row, and the two
 * view variants differ only in the sign of row 0.
 */
#include "draw/frame_conversions.h"

#include <bit>
#include <cstdint>

#include "core/fixed_math.h"

namespace {

constexpr float fast_sqrt_floor = 1.1920929e-7f;
constexpr int mantissa_bits = 23;
constexpr uint32_t exponent_mask = 0xFF;
constexpr int exponent_bias = 127;
// The table's index: the mantissa's top 7 bits.
constexpr int table_shift = 16;
constexpr uint32_t table_mask = 0x7F;
// Even powers of two have their own half of the table.
constexpr int odd_power_half = 128;

void set_row(dvMatrix& m, int row, float x, float y, float z)
{
    m.m[row][0] = x;
    m.m[row][1] = y;
    m.m[row][2] = z;
    m.m[row][3] = 0.0f;
}

void set_origin_row(dvMatrix& m, const vec3d& origin)
{
    m.m[3][0] = static_cast<float>(origin.x);
    m.m[3][1] = static_cast<float>(origin.y);
    m.m[3][2] = static_cast<float>(origin.z);
    m.m[3][3] = 1.0f;
}

// Column c of the rotation, scaled, as row `row` of m.
void column_as_row(dvMatrix& m, int row, const frame3d& frame, int c, float sign)
{
    const auto& r = frame.rotation;
    set_row(m, row, sign * r[0][c], sign * r[1][c], sign * r[2][c]);
}

dvMatrix& view_rows(dvMatrix& m, const frame3d& frame, float row0_sign)
{
    column_as_row(m, 0, frame, 1, row0_sign);
    column_as_row(m, 1, frame, 2, 1.0f);
    column_as_row(m, 2, frame, 0, 1.0f);
    set_origin_row(m, frame.origin);
    return m;
}

}  // namespace

dvMatrix& frame3d_to_matrix(dvMatrix& m, const frame3d& frame)
{
    for (int c = 0; c < 3; ++c)
        column_as_row(m, c, frame, c, 1.0f);
    set_origin_row(m, frame.origin);
    return m;
}

dvMatrix& frame3d_to_view_matrix(dvMatrix& m, const frame3d& frame)
{
    return view_rows(m, frame, -1.0f);
}

dvMatrix& frame3d_to_view_matrix_mirrored(dvMatrix& m, const frame3d& frame)
{
    return view_rows(m, frame, 1.0f);
}

bool is_in_front(const dvVector& v, float offset)
{
    return v.z + offset >= 0.0f;
}

float fast_sqrt(float x)
{
    // Negative numbers also leave here; the code below ignores the sign bit.
    if (x < fast_sqrt_floor)
        return 0.0f;
    const uint32_t bits = std::bit_cast<uint32_t>(x);
    const int exponent = static_cast<int>((bits >> mantissa_bits) & exponent_mask);
    int index = static_cast<int>((bits >> table_shift) & table_mask);
    // An even biased exponent means an odd power, as the bias 127 is odd: 8.0 has 130, power 3,
    // and uses the upper half.
    if ((exponent & 1) == 0)
        index += odd_power_half;
    // The arithmetic shift keeps the sign of the halved power.
    const int root_exponent = ((exponent - exponent_bias) >> 1) + exponent_bias;
    // For 8.0 the root's power is 3 >> 1 = 1; for 0.5 it is -1 >> 1 = -1, where division would
    // give 0. Table entries must stay within 7 bits, or the OR would reach into the exponent.
    const uint32_t root = (static_cast<uint32_t>(root_exponent) << mantissa_bits) |
                          (static_cast<uint32_t>(static_cast<uint16_t>(sqrt_table[index])) << table_shift);
    return std::bit_cast<float>(root);
}
