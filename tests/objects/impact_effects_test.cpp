// Hits seen on a model: a shield flash whose strength tells a strong shield from a weak one, and
// armour impacts on unshielded hulls, only in the region on view.
#include <gtest/gtest.h>

#include <cmath>

#include "core/diagnostics.h"
#include "effects/model_effects.h"
#include "model/redraw_passes.h"
#include "world/command_state.h"
#include "wreck_fixture.h"

namespace wreck_kit {
namespace {

// Fires single hits at freshly prepared objects and reads back what impact_effect left behind: the
// shield effect kept in impact_word and the entries in the model instance's effectList. A hit on a
// non-zero shield goes to the shield effect, one on a shield at zero to the armour impacts. The
// map region, redraw pass and diagnostic flags are globals that decide whether anything is shown,
// so they have to be put back before other cases run.
class ImpactEffectsTest : public WreckFixture {
protected:
    void SetUp() override
    {
        WreckFixture::SetUp();
        map_region = sol_;
    }

    void TearDown() override
    {
        map_region = nullptr;
        WreckFixture::TearDown();
    }

    // A whole, live object of the type at (10, 0, 0), facing along x.
    dynamic* target(int type, int32_t shield, int32_t shield_max)
    {
        dynamic* const object = wreck(type);
        object->model_instance->resetState();
        object->status = STATUS_ACTIVE;
        object->pos = {10.0, 0.0, 0.0};
        // The orientation frame carries its own copy of the position; the two must agree, as hit
        // points are turned into model axes relative to the object.
        object->orient.origin = object->pos;
        object->shield = shield;
        object->shield_max = shield_max;
        return object;
    }
};

struct shield_flash_case {
    int32_t shield;
    int32_t shield_max;
    float strength;
};

TEST_F(ImpactEffectsTest, AShieldFlashesBrightOnlyAtAHundredAndAQuarterOfItsMaximum)
{
    // Both limits must hold: 99 of 100 fails the hundred, 100 of 400 is exactly a quarter and
    // passes, 100 of 401 falls just short. A negative shield still gets an effect, at strength 0.
    const shield_flash_case cases[] = {
        {99, 100, 0.0f}, {100, 400, 1.0f}, {100, 401, 0.0f}, {5000, 5000, 1.0f}, {-20, 100, 0.0f},
    };
    for (const shield_flash_case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.shield << " of " << c.shield_max);
        dynamic* const fighter = target(WRECK_FIGHTER, c.shield, c.shield_max);
        fighter->impact_effect({10.0, 1.0, 0.0}, {1.0, 0.0, 0.0});
        ASSERT_NE(fighter->impact_word, nullptr);
        EXPECT_EQ(fighter->impact_word->strength, c.strength);
    }
}

TEST_F(ImpactEffectsTest, TheShieldEffectIsMadeOnceAndFlashesAtEveryHit)
{
    dynamic* const fighter = target(WRECK_FIGHTER, 400, 400);
    fighter->impact_effect({10.0, 1.0, 0.0}, {1.0, 0.0, 0.0});
    dvFastShield* const shield = fighter->impact_word;
    // Moves the flash away from its start, so that a flashTime of 0 below can come only from the
    // second hit.
    shield->update(2.0f);
    fighter->impact_effect({10.0, -1.0, 0.0}, {1.0, 0.0, 0.0});
    EXPECT_EQ(fighter->impact_word, shield);
    EXPECT_EQ(shield->flashTime, 0.0f) << "the second hit restarts the flash";
    EXPECT_EQ(fighter->model_instance->effectList.size(), 1u);
}

TEST_F(ImpactEffectsTest, AnUnshieldedHullTakesAnImpactAtTheHitPointInModelAxes)
{
    dynamic* const fighter = target(WRECK_FIGHTER, 0, 400);
    fighter->impact_effect({10.0, 2.0, 3.0}, {1.0, 2.0, 3.0});
    const auto& effects = fighter->model_instance->effectList;
    ASSERT_EQ(effects.size(), 2u);
    const auto* const impact = dynamic_cast<const dvFastImpact*>(effects[0]);
    ASSERT_NE(impact, nullptr);
    // Relative to the object the hit is at (0, 2, 3). Model x is minus world y, model y is world z
    // and model z is minus world x, which gives (-2, 3, 0).
    EXPECT_FLOAT_EQ(impact->point.x, -2.0f);
    EXPECT_FLOAT_EQ(impact->point.y, 3.0f);
    EXPECT_FLOAT_EQ(impact->point.z, 0.0f);
    // The normal is kept as a unit vector: (-2, 3, -1) / sqrt(14).
    EXPECT_FLOAT_EQ(impact->direction.x, -2.0f / std::sqrt(14.0f));
    EXPECT_FLOAT_EQ(impact->direction.y, 3.0f / std::sqrt(14.0f));
    EXPECT_FLOAT_EQ(impact->direction.z, -1.0f / std::sqrt(14.0f));
    EXPECT_NE(dynamic_cast<const dvFastArmorImpactFX*>(effects[1]), nullptr);
    EXPECT_EQ(fighter->impact_word, nullptr);
}

// Each row spoils one condition of a hit that would otherwise show an armour impact.
struct no_impact_case {
    const char* what;
    int type;
    int8_t status;
    bool viewed;
    uint8_t pass;
    uint8_t switch_off;
};

TEST_F(ImpactEffectsTest, NothingIsShownWhereNoImpactBelongsOrNobodyLooks)
{
    const no_impact_case cases[] = {
        {"person", WRECK_PERSON, STATUS_ACTIVE, true, 1, 0},
        {"no impact class", WRECK_GRENADE, STATUS_ACTIVE, true, 1, 0},
        {"wreck", WRECK_FIGHTER, STATUS_DESTROYED, true, 1, 0},
        {"another region", WRECK_FIGHTER, STATUS_ACTIVE, false, 1, 0},
        {"impact pass off", WRECK_FIGHTER, STATUS_ACTIVE, true, 0, 0},
        {"diagnostic switch", WRECK_FIGHTER, STATUS_ACTIVE, true, 1, 1},
    };
    for (const no_impact_case& c : cases) {
        SCOPED_TRACE(c.what);
        dynamic* const object = target(c.type, 0, 0);
        object->status = c.status;
        map_region = c.viewed ? sol_ : nullptr;
        redraw_pass_flags[2] = c.pass;
        diagnostic_flags[9] = c.switch_off;
        object->impact_effect({10.0, 1.0, 0.0}, {1.0, 0.0, 0.0});
        // The flags go back before the check, since later rows and other tests share them.
        redraw_pass_flags[2] = 1;
        diagnostic_flags[9] = 0;
        EXPECT_TRUE(object->model_instance->effectList.empty());
    }
}

}  // namespace
}  // namespace wreck_kit
