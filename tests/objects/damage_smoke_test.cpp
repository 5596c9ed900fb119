// A damaged craft in the player's region trails smoke: fire in space, fire and smoke over a
// planet; the smoke is held while the craft is sound and ends when the craft is wrecked or leaves
// the player's region. The check runs at most every three seconds.
#include <gtest/gtest.h>

#include <cstdint>

#include "effects/contrails.h"
#include "effects/effects_manager.h"
#include "model/dv_model.h"
#include "object_update_fixture.h"
#include "objects/object_hazards.h"
#include "platform/sys/timer.h"

namespace update_kit {
namespace {

// Time that the hazard code sees, set by hand. It sits at namespace scope so that the lambda in
// SetUp can read it without a capture.
uint32_t smoke_test_clock_ms = 0;

class DamageSmokeTest : public UpdateFixture {
protected:
    void SetUp() override
    {
        UpdateFixture::SetUp();
        hazard_clock_ms = [] { return smoke_test_clock_ms; };
        smoke_test_clock_ms = 10000;
    }

    void TearDown() override
    {
        // A test changes the region's surface kind, and the hazard clock is a global, so both go
        // back before the base fixture is torn down.
        sol_->surface_kind = 0;
        hazard_clock_ms = platform::system_time_ms;
        UpdateFixture::TearDown();
    }

    static const dvFastSmokeContrail* smoke_of(const dynamic& craft)
    {
        // Null both when the craft has no smoke and when its effect is of another class, so a
        // pointer also proves the class.
        return dynamic_cast<const dvFastSmokeContrail*>(craft.model_instance->damageSmoke);
    }

    static void check_at(dynamic& craft, uint32_t ms)
    {
        smoke_test_clock_ms = ms;
        craft.update_damage_smoke();
    }
};

TEST_F(DamageSmokeTest, ADamagedCraftInThePlayersRegionSmokes)
{
    struct smoke_case {
        const char* what;
        int16_t type;
        uint8_t surface_kind;
        bool player_elsewhere;
        int16_t integrity;
        bool smokes;
        bool held;
        int kind;
        bool planetary;
    };
    // 74 and 75 lie on either side of the limit: at 74 the smoke runs, at 75 it exists but is
    // paused. The last three columns count only in rows that smoke.
    const smoke_case cases[] = {
        {"a damaged fighter in space", UPD_FIGHTER, 0, false, 74, true, false, 2, false},
        {"a sound fighter holds its smoke", UPD_FIGHTER, 0, false, 75, true, true, 2, false},
        {"a damaged transport over a planet", UPD_TRANSPORT, 7, false, 30, true, false, 4, true},
        {"a damaged fighter out of the player's region", UPD_FIGHTER, 0, true, 30, false, false, 0, false},
        {"a damaged cargo pod", UPD_POD, 0, false, 30, false, false, 0, false},
    };
    for (const smoke_case& c : cases) {
        SCOPED_TRACE(c.what);
        sol_->surface_kind = c.surface_kind;
        dynamic* const player = make(UPD_FIGHTER, vec3d{0.0, 0.0, 0.0});
        player_craft = player;
        dynamic* const craft = make(c.type, vec3d{100.0, 0.0, 0.0});
        ASSERT_NE(craft->model_instance, nullptr);
        if (c.player_elsewhere)
            player->region = vega_;
        craft->integrity = c.integrity;
        const int registered = effects_manager.effectCount();
        // Each row checks its own new craft at the same 10000 ms. The three-second wait must
        // therefore be kept per craft, or the second and third rows would get no smoke.
        check_at(*craft, 10000);
        const dvFastSmokeContrail* const smoke = smoke_of(*craft);
        EXPECT_EQ(smoke != nullptr, c.smokes);
        if (smoke != nullptr) {
            EXPECT_EQ(effects_manager.effectCount(), registered + 1);
            EXPECT_EQ(smoke->paused, c.held);
            EXPECT_EQ(smoke->contrailType, c.kind);
            EXPECT_EQ(smoke->planetary, c.planetary);
            EXPECT_EQ(smoke->model, craft->model_instance);
        }
        player->region = sol_;
        player_craft = nullptr;
    }
}

TEST_F(DamageSmokeTest, TheSmokeFollowsTheDamageEveryThreeSecondsAndEndsWithTheWreck)
{
    player_craft = make(UPD_FIGHTER, vec3d{0.0, 0.0, 0.0});
    dynamic* const craft = make(UPD_FIGHTER, vec3d{100.0, 0.0, 0.0});
    ASSERT_NE(craft->model_instance, nullptr);
    craft->integrity = 40;
    const int registered = effects_manager.effectCount();
    check_at(*craft, 10000);
    const dvFastSmokeContrail* const smoke = smoke_of(*craft);
    ASSERT_NE(smoke, nullptr);
    EXPECT_FALSE(smoke->paused);

    craft->integrity = 90;
    // 12999 is 2999 ms after the first check, so nothing changes although 90 is well past the
    // limit; 13000 is exactly 3000 ms after it and pauses the smoke.
    check_at(*craft, 12999);
    EXPECT_FALSE(smoke->paused) << "not checked again within three seconds";
    check_at(*craft, 13000);
    EXPECT_TRUE(smoke->paused);
    EXPECT_EQ(smoke_of(*craft), smoke) << "held, not made again";

    craft->status = STATUS_DESTROYED;
    // This is 3000 ms after the check at 13000, so another one is due. The smoke goes in this
    // call, and the old pointer must not be read afterwards.
    check_at(*craft, 16000);
    EXPECT_EQ(craft->model_instance->damageSmoke, nullptr);
    EXPECT_EQ(effects_manager.effectCount(), registered);
    player_craft = nullptr;
}

}  // namespace
}  // namespace update_kit
