// A model's effects go with it: a jump gate's glow regenerates and a shield flash waits for the
// next hit, so neither ends by itself; deleting the model retires both from the effects manager.
#include <gtest/gtest.h>

#include <memory>

#include "effects/effects_manager.h"
#include "effects/shield_effects.h"
#include "fast_effects_fixture.h"
#include "model/dv_model.h"

namespace effects_test {
namespace {

using ModelEffectsOutliveTest = FastEffectsTest;

TEST_F(ModelEffectsOutliveTest, DeletingAShieldedGateRetiresItsGlowAndItsShieldFlash)
{
    const int before = effects_manager.effectCount();
    dvModel gate;
    gate.name = "jump";
    auto clone = std::make_unique<dvModel>(gate);
    auto* const shield = new dvFastShield(clone.get());
    clone->runEffect(shield);
    ASSERT_EQ(effects_manager.effectCount(), before + 2);

    clone.reset();
    effects_manager.frame();
    EXPECT_EQ(effects_manager.effectCount(), before);
}

}  // namespace
}  // namespace effects_test
