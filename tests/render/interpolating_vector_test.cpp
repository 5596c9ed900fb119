/*
 * Tests a vector that moves in a straight line to a target over a given time. setTarget starts
 * from the current value, update adds elapsed time, and done turns true once that time passes the
 * end, or at once for a zero duration.
 */
#include "render/interpolating_vector.h"

#include <gtest/gtest.h>

namespace {

void expect_xyz(const dvVector& v, float x, float y, float z)
{
    EXPECT_FLOAT_EQ(v.x, x);
    EXPECT_FLOAT_EQ(v.y, y);
    EXPECT_FLOAT_EQ(v.z, z);
}

TEST(InterpolatingVector, MovesLinearlyAndStopsPastTheEnd)
{
    dvVectorI v;
    v.setTarget(dvVector(10.0f, -20.0f, 4.0f), 2.0f);
    EXPECT_FALSE(v.done);
    // A quarter of the 2 seconds, so a quarter of the way from zero: 10 becomes 2.5.
    v.update(0.5f);
    expect_xyz(v, 2.5f, -5.0f, 1.0f);
    v.update(1.5f);  // t reaches exactly 1: the end value, still moving
    expect_xyz(v, 10.0f, -20.0f, 4.0f);
    EXPECT_FALSE(v.done);
    v.update(0.001f);
    EXPECT_TRUE(v.done);
    expect_xyz(v, 10.0f, -20.0f, 4.0f);

    v.x = 99.0f;  // once done, updates leave the value alone
    v.update(1.0f);
    EXPECT_FLOAT_EQ(v.x, 99.0f);
}

TEST(InterpolatingVector, ZeroDurationJumps)
{
    dvVectorI v;
    v.setTarget(dvVector(1.0f, 2.0f, 3.0f), 0.0f);
    expect_xyz(v, 1.0f, 2.0f, 3.0f);
    EXPECT_TRUE(v.done);
}

TEST(InterpolatingVector, NewTargetStartsFromThePartlyMovedValue)
{
    dvVectorI v;
    v.setTarget(dvVector(10.0f, 0.0f, 0.0f), 1.0f);
    v.update(0.5f);
    // Starts from (5, 0, 0), so halfway is (2.5, 5, 0).
    v.setTarget(dvVector(0.0f, 10.0f, 0.0f), 1.0f);
    v.update(0.5f);
    expect_xyz(v, 2.5f, 5.0f, 0.0f);
}

TEST(InterpolatingVector, LeavesWAlone)
{
    dvVectorI v;
    v.w = 7.0f;
    dvVector target(1.0f, 1.0f, 1.0f);
    target.w = 3.0f;
    v.setTarget(target, 1.0f);
    v.update(2.0f);
    // Covers the immediate jump as well as the timed move.
    v.setTarget(target, 0.0f);
    EXPECT_FLOAT_EQ(v.w, 7.0f);
}

}  // namespace
