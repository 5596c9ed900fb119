#include "core/fixed_math.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <numbers>

namespace {

class FixedMathTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { sine_table_fill(); }
};

TEST_F(FixedMathTest, SineTableEnds)
{
    EXPECT_EQ(sine_table[0], 0);
    EXPECT_EQ(sine_table[1], 6588387);
    EXPECT_EQ(sine_table[256], 1518500250);
    EXPECT_LT(sine_table[511], 2147483647);
    EXPECT_GT(sine_table[511], 2147400000);
    EXPECT_EQ(sine_table[512], 2147483647);
}

TEST_F(FixedMathTest, SinCosAtKnownAngles)
{
    struct Case {
        uint32_t angle;
        int32_t cosine;
        int32_t sine;
    };
    const Case cases[] = {
        {0u, 1 << 30, 0},
        {1u << 20, (1 << 30) - 2526, 1647095},             // half of the first step, interpolated
        {1u << 21, (1 << 30) - 5053, 3294190},             // end of the first step
        {1u << 29, 759250125, 759250125},                  // eighth turn
        {1u << 30, 0, 1073741823},                         // quarter turn
        {1u << 31, -1073741823, 0},                        // half turn
        {3u << 30, 0, -1073736771},                        // that quarter indexes with 2^32 - 1 - a
        {0u - (1u << 20), (1 << 30) - 2526, -1647095},     // half a step below a full turn
        {0xFFFFFFFFu, 1 << 30, -1},                        // one unit below a full turn
    };
    for (const Case& c : cases)
    {
        int32_t cosine = 12345;
        int32_t sine = 12345;
        fixed_sin_cos(cosine, sine, c.angle);
        EXPECT_EQ(cosine, c.cosine) << "angle " << c.angle;
        EXPECT_EQ(sine, c.sine) << "angle " << c.angle;
    }
}

// Every quadrant agrees with the real sine and cosine within one table step.
TEST_F(FixedMathTest, SinCosFollowsTheCircle)
{
    const double step = 2.0 * std::numbers::pi / 2048.0;
    for (uint64_t a = 0; a < (1ull << 32); a += 0x01234567ull)
    {
        int32_t cosine = 0;
        int32_t sine = 0;
        fixed_sin_cos(cosine, sine, static_cast<uint32_t>(a));
        const double radians = static_cast<double>(a) / 4294967296.0 * 2.0 * std::numbers::pi;
        EXPECT_NEAR(cosine / 1073741824.0, std::cos(radians), step) << "angle " << a;
        EXPECT_NEAR(sine / 1073741824.0, std::sin(radians), step) << "angle " << a;
    }
}

TEST_F(FixedMathTest, AsinAcos)
{
    struct Case {
        int32_t value;
        int32_t asin;
        int32_t acos;
    };
    const Case cases[] = {
        {0, 0, 0x4000},
        {6588387, 0, 0x4000},              // not above entry 1
        {1 << 30, 5461, 10923},            // 30 degrees / 60 degrees
        {-(1 << 30), -5461, 10923},        // acos ignores the sign
        {2147483647, 16362, 22},           // extrapolated segment stops short of 0x4000
        {INT32_MIN, -16362, 22},           // |value| taken in 64 bits
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(fixed_asin(c.value), c.asin) << "value " << c.value;
        EXPECT_EQ(fixed_acos(c.value), c.acos) << "value " << c.value;
    }
}

TEST_F(FixedMathTest, AsinInvertsSine)
{
    // The sine of a 16-bit angle, scaled by 2^31, comes back within one table step (32 units).
    for (int units = -0x3F00; units <= 0x3F00; units += 97)
    {
        const double radians = units / 65536.0 * 2.0 * std::numbers::pi;
        const auto value = static_cast<int32_t>(std::sin(radians) * 2147483647.0);
        EXPECT_NEAR(fixed_asin(value), units, 32) << "units " << units;
        EXPECT_NEAR(fixed_acos(value), 0x4000 - std::abs(units), 32) << "units " << units;
    }
}

TEST(MulDiv, QuotientsAndSaturation)
{
    struct Case {
        int32_t a, b, c;
        int32_t expected;
    };
    const Case cases[] = {
        {1 << 30, 1 << 30, 1, 2147483647},
        {-(1 << 30), 1 << 30, 1, -2147483647},
        {7, 3, 0, 2147483647},
        {-7, 3, 0, -2147483647},
        {0, 0, 0, 2147483647},
        {-7, 2, 4, -3},                        // truncated toward zero
        {7, 2, -4, -3},
        {-7, -2, -4, -3},
        {0, 0, 1, 0},                          // small quotients never saturate
        {5, 5, 1, 25},
        {1, 1, 1, 1},
        {-1, 1, 1, -1},
        {2147483647, 1, 1, 2147483647},
        {2147483647, 2, 2, 2147483647},        // product past 32 bits, quotient fits
        {INT32_MIN, 2, 2, INT32_MIN},
        {INT32_MIN, 1, -1, -2147483647},       // 2^31 does not fit; the product is negative
        {1 << 30, 1 << 30, -1, 2147483647},    // saturation follows the product's sign
        {1 << 16, 1 << 16, 4, 1 << 30},
        {1 << 16, 1 << 16, 2, 2147483647},     // exactly 2^31 does not fit
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(muldiv(c.a, c.b, c.c), c.expected) << c.a << " * " << c.b << " / " << c.c;
    }
}

TEST(MulDiv, FixedPointScale)
{
    EXPECT_EQ(fixed_mul(1 << 29, 1 << 29), 1 << 28);
    EXPECT_EQ(fixed_mul(-(1 << 29), 1 << 30), -(1 << 29));
    EXPECT_EQ(fixed_div(1, 1), 1 << 30);
    EXPECT_EQ(fixed_div(1 << 28, 1 << 29), 1 << 29);
    EXPECT_EQ(fixed_div(5, 0), 2147483647);
    EXPECT_EQ(fixed_div(1 << 30, 1), 2147483647);
}

TEST(FloatToInt, LayoutScalingAndRoot)
{
    EXPECT_EQ(fmuldiv(320.0f, 1024.0f, 640.0f), 512);
    EXPECT_EQ(fmuldiv(479.0f, 768.0f, 480.0f), 766);
    EXPECT_EQ(fmuldiv(-1.0f, 1024.0f, 640.0f), -1);
    EXPECT_EQ(fsqrt_int(15.99f), 3);
    EXPECT_EQ(fsqrt_int(16.0f), 4);
    EXPECT_EQ(fsqrt_int(0.0f), 0);
}

TEST(SqrtTable, HoldsTopMantissaBitsOfRoots)
{
    int16_t table[sqrt_table_size] = {};
    sqrt_table_init(table);
    EXPECT_EQ(table[0], 0);                                          // sqrt(1)
    EXPECT_EQ(table[128], (std::bit_cast<uint32_t>(std::sqrt(2.0f)) >> 16) & 0x7F);
    EXPECT_EQ(table[128 + 64], (std::bit_cast<uint32_t>(std::sqrt(3.0f)) >> 16) & 0x7F);
    for (int i = 1; i < sqrt_table_size; ++i)
    {
        if (i != 128)
        {
            EXPECT_GE(table[i], table[i - 1]) << "entry " << i;
        }
        EXPECT_LE(table[i], 127);
    }
}

}  // namespace
