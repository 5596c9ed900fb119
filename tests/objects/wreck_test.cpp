// The wreck step: the counter a wreck's status becomes, the end of the break-apart with its
// explosion, a rebuilt type's dormancy, a person's death, and the damage texture.
#include <gtest/gtest.h>

#include <memory>

#include "ai/item_manager.h"
#include "core/frame_clock.h"
#include "core/random.h"
#include "draw/bitmap_cache.h"
#include "effects/effects_manager.h"
#include "effects/model_effects.h"
#include "model/mesh.h"
#include "model/redraw_passes.h"
#include "objects/object_effects.h"
#include "wreck_fixture.h"

namespace wreck_kit {
namespace {

using WreckCounterTest = WreckFixture;

struct wreck_counter_case {
    int frame_ms;
};

// Long frames move the counter by up to five a frame: it must neither land on the stowed status
// (never purged) nor wrap past it into negative counts.
TEST_F(WreckCounterTest, CountsTenthsOfASecondAndVanishesAfter12Point6Seconds)
{
    // At 500 ms a frame adds five. By the rate the next test shows, 25 frames reach 124, and a
    // plain sum on frame 26 would give 129, more than the 127 an int8_t can hold. The wreck must
    // vanish on that frame instead, at 13000 ms.
    const wreck_counter_case cases[] = {{20}, {33}, {200}, {333}, {499}, {500}};
    for (const wreck_counter_case& c : cases) {
        SCOPED_TRACE(c.frame_ms);
        dynamic* const w = wreck(WRECK_GROUND);
        int elapsed_ms = 0;
        int last = -1;
        while (w->status != STATUS_VANISHED && elapsed_ms < 20000) {
            w->destroyed_step(c.frame_ms);
            elapsed_ms += c.frame_ms;
            ASSERT_NE(w->status, STATUS_STOWED) << "at " << elapsed_ms << " ms";
            if (w->status == STATUS_VANISHED)
                break;
            ASSERT_GE(w->status, last) << "the counter went back at " << elapsed_ms << " ms";
            last = w->status;
        }
        EXPECT_EQ(w->status, STATUS_VANISHED);
        EXPECT_GE(elapsed_ms, 12600);
        // A wreck can overshoot by at most the frame in which it crosses the limit: at 200 ms, 63
        // frames give exactly 12600, while 333 ms needs 38 frames, 12654.
        EXPECT_LE(elapsed_ms, 12600 + c.frame_ms);
        w->destroyed_step(c.frame_ms);
        EXPECT_EQ(w->status, STATUS_VANISHED) << "a vanished wreck stays vanished";
    }
}

// A 20 ms frame is a fifth of a tenth, so the remainder must carry from frame to frame or the
// counter would never move. The first tenth yields 0, not 1: 25 frames are 500 ms and give 4, 30
// are 600 ms and give 5.
TEST_F(WreckCounterTest, At20MsTheCounterGainsOneEveryFiveFrames)
{
    dynamic* const w = wreck(WRECK_GROUND);
    for (int frame = 1; frame <= 25; ++frame)
        w->destroyed_step(20);
    EXPECT_EQ(w->status, 4);
    for (int frame = 1; frame <= 5; ++frame)
        w->destroyed_step(20);
    EXPECT_EQ(w->status, 5);
}

// wreck() leaves the clock one unit short of the end, so a step that ignored the status would move
// it and throw fragments at once.
TEST_F(WreckCounterTest, ActiveStowedAndVanishedObjectsAreLeftAlone)
{
    for (const int8_t status : {STATUS_ACTIVE, STATUS_STOWED, STATUS_VANISHED}) {
        dynamic* const w = wreck(WRECK_FIGHTER);
        w->status = status;
        const int clock = w->model_instance->debrisClock;
        w->destroyed_step(33);
        EXPECT_EQ(w->status, status);
        EXPECT_EQ(w->model_instance->debrisClock, clock);
    }
    EXPECT_TRUE(fragments().empty());
}

using WreckEndTest = WreckFixture;

// The first step carries the clock over its last unit and finishes the break-apart. The next 40
// frames, 1320 ms, must change neither the effect pointer nor the count of 30.
TEST_F(WreckEndTest, TheEndOfTheBreakApartExplodesAndThrowsOnce)
{
    dynamic* const w = wreck(WRECK_FIGHTER);
    w->destroyed_step(33);
    const auto* const explosion = dynamic_cast<dvFastComplexExplosion*>(w->model_instance->attachedEffect());
    ASSERT_NE(explosion, nullptr);
    EXPECT_EQ(explosion->file_name, "fighter.xpl");
    EXPECT_FALSE(explosion->planetary) << "in space";
    EXPECT_EQ(fragments().size(), 30u);
    for (int frame = 0; frame < 40; ++frame)
        w->destroyed_step(33);
    EXPECT_EQ(w->model_instance->attachedEffect(), explosion);
    EXPECT_EQ(fragments().size(), 30u) << "the end step runs once";
}

// The clock runs at ten units per millisecond, so each 50 ms step adds 500. resetState() takes
// back the break-apart that wreck() began, and the step still attaches an explosion and sets the
// clock going from 0.
TEST_F(WreckEndTest, ABreakApartThatNeverStartedEndsAtOnceAndStartsTheClock)
{
    dynamic* const w = wreck(WRECK_GROUND);
    w->model_instance->resetState();
    w->destroyed_step(50);
    EXPECT_NE(w->model_instance->attachedEffect(), nullptr);
    EXPECT_EQ(w->model_instance->debrisClock, 500);
    w->destroyed_step(50);
    EXPECT_EQ(w->model_instance->debrisClock, 1000) << "the clock runs from then on";
}

// The type holds its rebuild time in minutes and the object holds milliseconds, so 30 becomes
// 1800000. Starting damage_skin at -1 makes the step choose an index.
TEST_F(WreckEndTest, ARebuiltTypeLiesDormantWithADamageTexture)
{
    dynamic* const w = wreck(WRECK_BASE);
    w->damage_skin = -1;
    w->destroyed_step(33);
    EXPECT_EQ(w->dormant_ms, wreck_rebuild_minutes * 60000);
    EXPECT_GE(w->damage_skin, 0);
    EXPECT_LT(w->damage_skin, damage_texture_count);
    EXPECT_NE(w->model_instance->debrisClock, 0) << "a rebuilt wreck keeps its broken model";
}

// The pieces of a breaking wreck whose mesh is a body trail smoke, unless the type is rebuilt: its
// wreck lies dormant, and no smoke should follow its pieces about.
TEST_F(WreckEndTest, ABreakingWrecksBodyPiecesTrailSmokeUnlessItsTypeIsRebuilt)
{
    struct Case {
        int type;
        bool trails;
    };
    for (const Case c : {Case{WRECK_FIGHTER, true}, Case{WRECK_BASE, false}}) {
        dynamic* const w = wreck(c.type);
        dvModel& model = *w->model_instance;
        auto* const piece = new dvModel();
        piece->mesh = new dvMesh();
        piece->mesh->addRef();
        piece->mesh->name = "body1";
        piece->parent = &model;
        model.children[0] = piece;
        model.childCount = 1;
        // wreck() broke the model before it had a child, so it is broken again now that the piece
        // is attached. The piece's delay is zeroed afterward, to have it under way within the
        // single 10 ms step.
        model.breakApart();
        piece->debrisDelay = 0;
        w->destroyed_step(10);
        EXPECT_EQ(piece->trailEffect != nullptr, c.trails) << c.type;
        EXPECT_EQ(redraw_pass_flags[redraw_pass_trails], 1) << "the switch is restored";
        if (piece->trailEffect != nullptr)
            effects_manager.destroyEffect(piece->trailEffect);
    }
}

TEST_F(WreckEndTest, ASmokeGrenadeMakesAnUprightCloudAndNoFragments)
{
    const int before = effects_manager.effectCount();
    dynamic* const w = wreck(WRECK_SMOKE);
    w->destroyed_step(33);
    EXPECT_EQ(effects_manager.effectCount(), before + 1);
    EXPECT_EQ(w->model_instance->attachedEffect(), nullptr);
    EXPECT_TRUE(fragments().empty());
}

// Death takes two steps: the first starts the dying animation and leaves the status alone, the
// second finds it finished, starts the counter at 0 and sets the model burning.
TEST_F(WreckEndTest, APersonDiesThenLiesBurningWithoutBreakingApart)
{
    dynamic* const person = wreck(WRECK_PERSON);
    person->items = new dvItemMgr;
    person->destroyed_step(33);
    EXPECT_TRUE(person->items->isDying());
    EXPECT_EQ(person->status, STATUS_DESTROYED) << "the status waits for the animation";
    ASSERT_TRUE(person->items->isDead());
    person->destroyed_step(33);
    EXPECT_EQ(person->status, 0);
    EXPECT_EQ(person->model_instance->effectMode, 6) << "burning";
    EXPECT_EQ(person->model_instance->effectDuration, 30.0f);
    EXPECT_EQ(person->model_instance->attachedEffect(), nullptr);
    EXPECT_TRUE(fragments().empty());
}

// The region's step ages the wreck each frame beside the wreck step; the purge then frees the
// wreck and leaves its fragments flying.
TEST_F(WreckEndTest, TheRegionAgesAWreckUntilThePurgeFreesIt)
{
    dynamic* const w = wreck(WRECK_FIGHTER);
    // The region's purge frees this wreck, so the fixture must forget it or TearDown() would
    // release it a second time.
    wrecks_.clear();
    w->flags |= DYN_FLAG_LIVE | DYN_FLAG_PLACED;
    sol_->insert_object(w, nullptr);
    const int saved_frame_ms = frame_ms;
    // The region step takes no frame length, so the global is set to 20 and put back after the
    // loop.
    frame_ms = 20;
    int elapsed_ms = 0;
    while (w->status != STATUS_VANISHED && elapsed_ms < 20000) {
        sol_->step_objects();
        elapsed_ms += frame_ms;
    }
    frame_ms = saved_frame_ms;
    EXPECT_NEAR(elapsed_ms, 12600, 100);
    sol_->purge_dead(false);
    EXPECT_EQ(sol_->objects, nullptr);
    EXPECT_EQ(fragments().size(), 30u);
}

class DamageSkinTest : public WreckFixture {
protected:
    void TearDown() override
    {
        // The nodes are global and may point to a Bitmap local to the test, already gone here;
        // they are nulled before the base frees the wrecks.
        for (Bitmap*& texture : damage_texture_nodes)
            texture = nullptr;
        WreckFixture::TearDown();
    }
};

struct damage_skin_case {
    const char* what;
    int32_t saved;
    bool loaded;
    bool keeps;
};

TEST_F(DamageSkinTest, AChosenIndexIsKeptAndOnlyANegativeOrOutOfRangeOneDrawsAgain)
{
    Bitmap loaded_texture{};
    // Valid indexes are 0 to 3, so 4 is the first one outside. A redrawn index may be any of the
    // four, so those cases check the range alone.
    const damage_skin_case cases[] = {
        {"loaded index", 2, true, true},
        {"none yet", -1, false, false},
        {"saved past the four textures", 4, false, false},
        {"saved far past them", 1000, true, false},
    };
    for (const damage_skin_case& c : cases) {
        SCOPED_TRACE(c.what);
        for (Bitmap*& texture : damage_texture_nodes)
            texture = c.loaded ? &loaded_texture : nullptr;
        dynamic* const w = wreck(WRECK_FIGHTER);
        w->damage_skin = c.saved;
        w->apply_damage_skin();
        if (c.keeps) {
            EXPECT_EQ(w->damage_skin, c.saved);
        }
        EXPECT_GE(w->damage_skin, 0);
        EXPECT_LT(w->damage_skin, damage_texture_count);
    }
}

// Both wrecks start broken; a clock of 0 marks the whole model, and the rebuilt type keeps its
// pieces apart.
TEST_F(DamageSkinTest, ABrokenModelIsMadeWholeUnlessItsTypeIsRebuilt)
{
    dynamic* const fighter = wreck(WRECK_FIGHTER);
    dynamic* const base = wreck(WRECK_BASE);
    fighter->apply_damage_skin();
    base->apply_damage_skin();
    EXPECT_EQ(fighter->model_instance->debrisClock, 0);
    EXPECT_NE(base->model_instance->debrisClock, 0);
}

}  // namespace
}  // namespace wreck_kit
