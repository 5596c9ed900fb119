/*
 * Runs DeviceGamma against a fake display that stores the last ramp written to it and counts the
 * writes. A ramp set on the device is remembered in either mode but reaches the display only in
 * full screen. Going back to a window, or destroying the DeviceGamma, puts back the ramp the
 * display had before.
 */
#include "platform/gpu/display_gamma.h"

#include <gtest/gtest.h>

#include <cstring>

namespace platform::gpu {
namespace {

GammaRamp flat_ramp(uint16_t level)
{
    GammaRamp ramp{};
    for (uint32_t i = 0; i < 256; ++i)
        ramp.red[i] = ramp.green[i] = ramp.blue[i] = level;
    return ramp;
}

bool same(const GammaRamp& a, const GammaRamp& b)
{
    return std::memcmp(&a, &b, sizeof a) == 0;
}

// A display with a ramp of its own (not the identity), counting the writes it gets.
struct FakeDisplay final : GammaDisplay {
    bool read(GammaRamp* out) const override
    {
        *out = ramp;
        // The ramp is copied out even when the read reports failure, so the returned flag alone
        // tells the caller not to use it.
        return readable;
    }
    bool write(const GammaRamp& in) override
    {
        ++writes;
        ramp = in;
        return true;
    }
    GammaRamp ramp = flat_ramp(0x1234);
    bool readable = true;
    int writes = 0;
};

// Must stay equal to the ramp a FakeDisplay starts with, since the tests compare against it to see
// the restore.
const GammaRamp own = flat_ramp(0x1234);
const GammaRamp dark = flat_ramp(0x0100);
const GammaRamp bright = flat_ramp(0xF000);

TEST(DeviceGamma, AWindowedDeviceKeepsItsRampToItself)
{
    FakeDisplay display;
    DeviceGamma gamma(display);
    EXPECT_TRUE(same(gamma.ramp(), identity_gamma_ramp()));
    gamma.set(dark);
    EXPECT_TRUE(same(gamma.ramp(), dark));
    gamma.set_windowed(true);
    EXPECT_EQ(display.writes, 0);
    EXPECT_TRUE(same(display.ramp, own));
}

TEST(DeviceGamma, FullScreenShowsTheRampAndAWindowGivesTheDisplayItsOwnBack)
{
    FakeDisplay display;
    DeviceGamma gamma(display);
    gamma.set(dark);
    gamma.set_windowed(false);  // the ramp set in the window goes up now
    EXPECT_TRUE(same(display.ramp, dark));
    gamma.set(bright);
    EXPECT_TRUE(same(display.ramp, bright));
    gamma.set_windowed(true);
    // The display's own ramp, not the one shown first.
    EXPECT_TRUE(same(display.ramp, own));
    EXPECT_TRUE(same(gamma.ramp(), bright));
    const int writes = display.writes;
    // The display already has its own ramp back, so a repeated switch to windowed must not write
    // again.
    gamma.set_windowed(true);
    EXPECT_EQ(display.writes, writes);
}

TEST(DeviceGamma, ADeviceGoneFromFullScreenGivesTheDisplayItsOwnBack)
{
    FakeDisplay display;
    {
        // The inner block ends gamma while the display still lives, so the write made on
        // destruction can be seen.
        DeviceGamma gamma(display);
        gamma.set_windowed(false);
        gamma.set(dark);
        EXPECT_TRUE(same(display.ramp, dark));
    }
    EXPECT_TRUE(same(display.ramp, own));
}

TEST(DeviceGamma, TheDisplayIsLeftAloneUntilAFullScreenDeviceSetsARamp)
{
    FakeDisplay display;
    {
        DeviceGamma gamma(display);
        // Full screen without a set ramp must not push the identity ramp, which would replace the
        // display's differing one.
        gamma.set_windowed(false);
        gamma.set_windowed(true);
        gamma.set_windowed(false);
    }
    EXPECT_EQ(display.writes, 0);
}

TEST(DeviceGamma, ADisplayWhoseRampCannotBeReadIsNeverWritten)
{
    FakeDisplay display;
    display.readable = false;
    {
        DeviceGamma gamma(display);
        gamma.set_windowed(false);
        // With no ramp read there is nothing to restore later, so the display is not touched,
        // though the device still remembers the value.
        gamma.set(dark);
        EXPECT_TRUE(same(gamma.ramp(), dark));
    }
    EXPECT_EQ(display.writes, 0);
}

}  // namespace
}  // namespace platform::gpu
