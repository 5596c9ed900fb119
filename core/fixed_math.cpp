/*
 * Does integer sines, cosines and their inverses from one quarter-wave table. sine_table_fill must
 * run before the others: fixed_sin_cos folds an angle into the first quarter and reads the table
 * forwards, while fixed_asin and fixed_acos search it backwards for a value. Interpolation and the
 * scaled products go through muldiv, so they share its truncation and saturation. The float
 * helpers and sqrt_table_init do not touch the sine table.
 */
#include "core/fixed_math.h"

#include <bit>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <numbers>

int32_t sine_table[sine_table_size];
int16_t sqrt_table[sqrt_table_size];

namespace {

constexpr uint32_t table_step = 1u << 21;
constexpr int32_t table_step_units = 1 << 21;
constexpr uint32_t quarter_turn = 1u << 30;
constexpr uint32_t half_turn = 1u << 31;
constexpr uint32_t three_quarters = 3u * quarter_turn;
constexpr int32_t fixed_one = 1 << 30;

// sin and 1 - cos of one table step, scaled by 2^30.
constexpr int32_t step_sine = 3294190;
constexpr int32_t step_versine = 5053;

constexpr int32_t saturated = std::numeric_limits<int32_t>::max();

// Table entry halved from the 2^31 to the 2^30 scale.
int32_t half_entry(uint32_t index)
{
    return sine_table[index] >> 1;
}

// Largest index up to 511 whose entry is below m, or 0.
int sine_table_search(int64_t m)
{
    // Binary search by halving steps: 256 + 128 + ... + 1 = 511, so the index never reaches the
    // saturated last entry. It relies on the table rising throughout.
    int i = 0;
    for (int step = 256; step >= 1; step >>= 1)
    {
        if (sine_table[i + step] < m)
        {
            i += step;
        }
    }
    return i;
}

// Angle units (32 per table step) that m lies past entry i - 1, interpolated over that segment.
int32_t sine_segment_fraction(int i, int64_t m)
{
    const int32_t lo = sine_table[i - 1];
    if (m == lo)
    {
        return 0;
    }
    // After the search, entry i is itself below m, so the result is at least 32: the slope of the
    // segment before i is carried on past its end.
    return muldiv(32, static_cast<int32_t>(m - lo), sine_table[i] - lo);
}

}  // namespace

void sine_table_fill()
{
    for (int i = 0; i < sine_table_size - 1; ++i)
    {
        const double value = std::sin(i * std::numbers::pi / 1024.0) * 2147483648.0 + 0.5;
        sine_table[i] = static_cast<int32_t>(value);
    }
    // The sine of 90 degrees would be 2^31, one more than int32_t holds, so the loop stops short
    // of it.
    sine_table[sine_table_size - 1] = saturated;
}

void fixed_sin_cos(int32_t& cosine, int32_t& sine, uint32_t angle)
{
    if (angle == 0)
    {
        cosine = fixed_one;
        sine = 0;
    }
    else if (angle <= table_step)
    {
        // Plain lookup would leave the sine at 0 for this whole step. Halfway, at 2^20, this gives
        // sine 1647095 and cosine 1073741824 - 2526.
        sine = muldiv(step_sine, static_cast<int32_t>(angle), table_step_units);
        cosine = fixed_one - muldiv(step_versine, static_cast<int32_t>(angle), table_step_units);
    }
    else if (angle >= 0u - table_step)
    {
        const int32_t n = static_cast<int32_t>(0u - angle);
        sine = -muldiv(step_sine, n, table_step_units);
        cosine = fixed_one - muldiv(step_versine, n, table_step_units);
    }
    else if (angle <= quarter_turn)
    {
        // The cosine is the sine of the distance to 90 degrees; at 45 degrees both indexes are
        // 256.
        cosine = half_entry((quarter_turn - angle) >> 21);
        sine = half_entry(angle >> 21);
    }
    else if (angle < half_turn)
    {
        cosine = -half_entry((angle - quarter_turn) >> 21);
        sine = half_entry((half_turn - angle) >> 21);
    }
    else if (angle < three_quarters)
    {
        cosine = -half_entry((three_quarters - angle) >> 21);
        sine = -half_entry((angle - half_turn) >> 21);
    }
    else
    {
        // The sum wraps past 2^32, which leaves the distance from 270 degrees.
        cosine = half_entry((angle + quarter_turn) >> 21);
        sine = -half_entry((0xFFFFFFFFu - angle) >> 21);
    }
}

int32_t fixed_asin(int32_t value)
{
    // 64 bits so that |INT32_MIN| is the full 2^31 and not a negative number.
    const int64_t m = std::llabs(static_cast<int64_t>(value));
    const int i = sine_table_search(m);
    if (i == 0)
    {
        return 0;
    }
    // For value 2^30 the search gives i = 170 and the fraction is 53, so r = 169 * 32 + 53 = 5461,
    // about 30 degrees.
    const int32_t r = (i - 1) * 32 + sine_segment_fraction(i, m);
    return value < 0 ? -r : r;
}

int32_t fixed_acos(int32_t value)
{
    const int64_t m = std::llabs(static_cast<int64_t>(value));
    if (m == 0)
    {
        return 0x4000;
    }
    const int i = sine_table_search(m);
    if (i == 0)
    {
        return 0x4000;
    }
    // 16416 is 0x4000 + 32, which makes up for the fraction counting from entry i - 1. For 2^30:
    // 16416 - 5440 - 53 = 10923.
    return 16416 - 32 * i - sine_segment_fraction(i, m);
}

int32_t muldiv(int32_t a, int32_t b, int32_t c)
{
    const int64_t product = static_cast<int64_t>(a) * b;
    // A zero product counts as positive, so 0 / 0 gives 2147483647.
    const int32_t limit = product < 0 ? -saturated : saturated;
    if (c == 0)
    {
        return limit;
    }
    const int64_t quotient = product / c;
    if (quotient > std::numeric_limits<int32_t>::max() || quotient < std::numeric_limits<int32_t>::min())
    {
        return limit;
    }
    return static_cast<int32_t>(quotient);
}

int32_t fixed_mul(int32_t a, int32_t b)
{
    return muldiv(a, b, fixed_one);
}

int32_t fixed_div(int32_t a, int32_t b)
{
    // The scale only reaches just below 2.0, so 1.0 / 0.5 saturates.
    return muldiv(a, fixed_one, b);
}

int32_t fmuldiv(float a, float b, float c)
{
    return static_cast<int32_t>(static_cast<double>(a) * b / c);
}

int32_t fsqrt_int(float x)
{
    return static_cast<int32_t>(std::sqrt(x));
}

void sqrt_table_init(int16_t (&table)[sqrt_table_size])
{
    const auto top_mantissa_bits = [](float x) {
        return static_cast<int16_t>((std::bit_cast<uint32_t>(std::sqrt(x)) >> 16) & 0x7F);
    };
    // Roots of 1 up to 4 lie from 1 up to 2, so their exponent is constant and the mantissa bits
    // suffice. Entry 64 (root of 1.5) is 28, entry 192 (root of 3) is 93.
    for (int i = 0; i < 128; ++i)
    {
        table[i] = top_mantissa_bits(1.0f + i / 128.0f);
        table[128 + i] = top_mantissa_bits(2.0f + i / 64.0f);
    }
}
