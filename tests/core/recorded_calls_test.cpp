#include "core/recorded_calls.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>

namespace {

class RecordedCalls : public ::testing::Test {
protected:
    void SetUp() override { clear_recorded_calls(); }
    void TearDown() override { clear_recorded_calls(); }
};

// Callers build their texts in buffers of their own that are reused or gone once the call returns.
TEST_F(RecordedCalls, AReasonIsReadBackAsItWasWhenItsBufferIsReused)
{
    const std::string overlong(recorded_reason_capacity + 20, 'w');
    const struct {
        const char* text;
        std::string kept;
    } cases[] = {
        {"Cargo transferred: 3 units", "Cargo transferred: 3 units"},
        {"", ""},
        {overlong.c_str(), overlong.substr(0, recorded_reason_capacity - 1)},
    };
    char buffer[recorded_reason_capacity + 32];
    for (const auto& c : cases) {
        std::strcpy(buffer, c.text);
        record_call({.what = "comm_message", .reason = buffer});
        std::memset(buffer, 'x', sizeof buffer - 1);
        buffer[sizeof buffer - 1] = '\0';
    }
    ASSERT_EQ(recorded_count("comm_message"), 3);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(recorded_calls[i].reason, cases[i].kept) << i;
}

TEST_F(RecordedCalls, ACallWithoutAReasonKeepsNone)
{
    record_call({.what = "damage_pulse", .amount = 7});
    const recorded_call* const pulse = find_recorded("damage_pulse");
    ASSERT_NE(pulse, nullptr);
    EXPECT_EQ(pulse->reason, nullptr);
    EXPECT_EQ(pulse->amount, 7);
}

// The game never starts the log: however many comm messages it sends, nothing is kept or counted.
// The check runs in a fresh process, since a test before it in this one started the log.
TEST(RecordedCallsUnstarted, KeepAndCountNothing)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            for (int i = 0; i < 2 * recorded_call_capacity; ++i)
                record_call({.what = "comm_message", .reason = "Hello"});
            std::_Exit(recorded_call_count == 0 && find_recorded("comm_message") == nullptr ? 0 : 1);
        },
        testing::ExitedWithCode(0), "");
}

}  // namespace
