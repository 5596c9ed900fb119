// The player's vehicles with a player record behind them: the craft slots, whole systems on
// fighter 1 and shuttle 1, and 33 ms frames.
#pragma once

#include <gtest/gtest.h>

#include "core/frame_clock.h"
#include "core/object_types.h"
#include "objects/craft_slots.h"
#include "support/crew_record_kit.h"
#include "support/object_kit.h"

namespace craft_kit {

inline constexpr int fighter_slot = 1;
inline constexpr int shuttle_slot = 17;

class CraftSystemsTest : public testing::Test {
protected:
    void SetUp() override
    {
        kit_.craft_slots();
        saved_frame_ms_ = frame_ms;
        frame_ms = 33;
        record_.record->fighters[0].init(0);
        record_.record->shuttles[0].init(0);
    }

    void TearDown() override { frame_ms = saved_frame_ms_; }

    // The vehicle of the slot out in the world, at its level start, of the fixture's type.
    craft_slot& deployed(int slot)
    {
        craft_slot& craft = craft_slots[slot];
        craft.reset_levels();
        craft.deploy_state = 1;
        craft.objdef = &type_;
        return craft;
    }

    test_support::ObjectKit kit_;
    test_support::CrewRecordKit record_;
    objdef type_{};
    int saved_frame_ms_ = 0;
};

}  // namespace craft_kit
