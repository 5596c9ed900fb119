/*
 * Checks how muzzle flashes age by the global frame_ms: a new flash survives its first ageing
 * however long the frame, and is removed by the next full-life one.
 */
#include <gtest/gtest.h>

#include "core/frame_clock.h"
#include "objects/dynamic.h"

namespace {

class MuzzleFlashAge : public testing::Test {
protected:
    void TearDown() override
    {
        while (shooter.aux_list != nullptr) {
            timed_effect* const next = shooter.aux_list->next;
            delete shooter.aux_list;
            shooter.aux_list = next;
        }
        frame_ms = saved_frame_ms;
    }

    dynamic shooter;
    const int saved_frame_ms = frame_ms;
};

// On a slow machine a frame outlasts a flash: the flash made in it must still be drawn once.
TEST_F(MuzzleFlashAge, AFlashOutlivesTheFrameItWasMadeInOnlyOnce)
{
    struct age_case {
        const char* what;
        int ms;
        int32_t life_after_first;
    };
    // A flash lives 125 ms, so a 40 ms frame leaves 85; frames of 125 or 300 would leave nothing,
    // and the first ageing holds the life at 1.
    const age_case cases[] = {
        {"a short frame", 40, 85},
        {"a frame as long as its life", 125, 1},
        {"a frame longer than its life", 300, 1},
    };
    for (const age_case& c : cases) {
        shooter.radius = 1.0f;
        shooter.add_muzzle_flash({0.0, 0.0, 0.0}, {1.0, 0.0, 0.0}, 1.0f, 4);
        frame_ms = c.ms;
        shooter.age_muzzle_flashes();
        ASSERT_NE(shooter.aux_list, nullptr) << c.what;
        EXPECT_EQ(shooter.aux_list->life_ms, c.life_after_first) << c.what;
        frame_ms = muzzle_flash_life_ms;
        shooter.age_muzzle_flashes();
        EXPECT_EQ(shooter.aux_list, nullptr) << c.what;
        // Called by hand so the next case starts with an empty list and the original frame_ms.
        TearDown();
    }
}

}  // namespace
