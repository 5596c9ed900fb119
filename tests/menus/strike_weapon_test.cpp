/*
 * Checks how strike_weapon_step moves tacops_selected_line over the weapon mounts of the player's
 * record. The fixture registers two guided missile types, gives gamer a fresh record with empty
 * mounts and resets the selection state afterwards. Each case loads or empties the mounts, sets a
 * starting line, makes one step and compares the line reached.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <memory>

#include "core/item_defs.h"
#include "core/object_type_codec.h"
#include "menus/menu_service.h"
#include "objects/craft_slots.h"
#include "ship/gamer.h"
#include "support/object_kit.h"
#include "world/tacops_state.h"

namespace {

// Two guided missile kinds by their model files, and the command craft's mounts in the record.
constexpr int strike_ralix = 273;
constexpr int strike_stallion = 280;
constexpr uint32_t strike_guided_flags = 0x400 | 0x1000;

// A missile type that both the ground and the space class carry.
object_type_source strike_guided_type(const char* model_file)
{
    object_type_source type = test_support::object_type(model_file, 0);
    type.type_flags = strike_guided_flags;
    return type;
}

class StrikeWeapon : public ::testing::Test {
protected:
    void SetUp() override
    {
        using test_support::object_type;
        kit_.types({object_type("NONE.3D", 0), strike_guided_type("STS_RALIX.3D"),
            strike_guided_type("OTS_STALLION.3D")});
        kit_.craft_slots();
        record_ = std::make_unique<GAMER_CLASS>();
        // Mounts are marked empty with no_item explicitly, so that only those a case loads can be
        // selected.
        std::fill(std::begin(record_->weaponLoad), std::end(record_->weaponLoad), static_cast<int16_t>(no_item));
        std::fill(std::begin(record_->mineLoad), std::end(record_->mineLoad), static_cast<int16_t>(no_item));
        gamer = record_.get();
    }
    void TearDown() override
    {
        // The record belongs to the fixture, so the global pointer is dropped before the record is
        // freed.
        gamer = nullptr;
        tacops_selected_line = -1;
        tacops_ots_state = 0;
    }

    test_support::ObjectKit kit_;
    std::unique_ptr<GAMER_CLASS> record_;
};

TEST_F(StrikeWeapon, TheStepGoesToAnotherGuidedItemAndWrapsToTheFirstGuidedMount)
{
    struct Case {
        const char* name;
        bool loaded;
        int from;
        int to;
    };
    // Mounts 3 and 4 carry item 273 and mount 7 carries 280. From 3 the step passes 4, which holds
    // the same item, and stops at 7. From 7 nothing follows, so it wraps to 3. With no guided
    // mount the selection becomes -1.
    const Case cases[] = {
        {"past the same item to another", true, 3, 7},
        {"none after it: the first guided mount", true, 7, 3},
        {"nothing selected", true, -1, 3},
        {"no guided mount at all", false, 3, -1},
    };
    for (const Case& c : cases) {
        if (c.loaded) {
            record_->weaponLoad[3] = strike_ralix;
            record_->weaponLoad[4] = strike_ralix;
            record_->weaponLoad[7] = strike_stallion;
        } else {
            std::fill(std::begin(record_->weaponLoad), std::end(record_->weaponLoad), static_cast<int16_t>(no_item));
        }
        tacops_selected_line = c.from;
        // Set to 1 before each step, so the 0 expected below must come from the step, even when it
        // finds no mount.
        tacops_ots_state = 1;
        strike_weapon_step();
        EXPECT_EQ(tacops_selected_line, c.to) << c.name;
        EXPECT_EQ(tacops_ots_state, 0) << c.name;
    }
}

}  // namespace
