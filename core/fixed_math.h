// Fixed-point trigonometry of 32-bit binary angles and saturating integer arithmetic.
//
// Binary angle: unsigned 32-bit, 2^32 is a full turn (2^30 = 90 degrees). Sines and cosines
// are scaled by 2^30 (1.0 = 1073741824); fixed_mul and fixed_div work on that scale.
#pragma once

#include <cstdint>

// One table step is 2^21 binary-angle units: 512 steps per quarter turn.
inline constexpr int sine_table_size = 513;

// Quarter-wave table scaled by 2^31: entry i (0..511) = sin(i * pi / 1024) * 2^31 + 0.5,
// truncated; entry 512 = 2147483647. Filled once by start-up before any object moves.
extern int32_t sine_table[sine_table_size];

// Fills sine_table.
void sine_table_fill();

// Cosine and sine of a binary angle, both scaled by 2^30. Table-driven in steps of 1/2048 of a
// turn, interpolated only within the first and the last step.
void fixed_sin_cos(int32_t& cosine, int32_t& sine, uint32_t angle);

// Arcsine of value / 2^31 in 16-bit angle units (0x4000 = 90 degrees), with the sign of value.
int32_t fixed_asin(int32_t value);

// 0x4000 minus the arcsine of |value|: the sign of value is ignored.
int32_t fixed_acos(int32_t value);

// a * b / c with a 64-bit product, truncated toward zero. A quotient outside 32 bits, and every
// division by 0, saturates to 2147483647 or -2147483647 by the sign of a * b.
int32_t muldiv(int32_t a, int32_t b, int32_t c);

// a * b on the 2^30 scale.
int32_t fixed_mul(int32_t a, int32_t b);

// a / b on the 2^30 scale.
int32_t fixed_div(int32_t a, int32_t b);

// a * b / c in floating point, truncated toward zero. Layout code places 640x480-relative
// coordinates with fmuldiv(x, screen width, 640.0) and fmuldiv(y, screen height, 480.0).
int32_t fmuldiv(float a, float b, float c);

// The single-precision square root of x, truncated.
int32_t fsqrt_int(float x);

inline constexpr int sqrt_table_size = 256;

// Top 7 mantissa bits of square roots for the drawing layer's table-driven square root,
// indexed by the argument's top 7 mantissa bits, plus 128 when its biased exponent is even.
extern int16_t sqrt_table[sqrt_table_size];

// Entry i (0..127) = bits 16..22 of the float sqrt(1 + i/128); entry 128 + i = the same bits
// of sqrt(2 + i/64).
void sqrt_table_init(int16_t (&table)[sqrt_table_size]);
