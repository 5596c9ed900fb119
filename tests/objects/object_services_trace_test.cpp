// A carrier, its fighter and the player on foot run through the object services in the order a
// game drives them: set-up, orders, a cloak fading out and in over frames, and a vehicle taken
// over twice. Each step notes the order, AI state and movement mode the debug read-outs show.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/asset_manager.h"
#include "core/frame_clock.h"
#include "core/region_table.h"
#include "model/dv_model.h"
#include "objects/craft_slots.h"
#include "objects/dynamic.h"
#include "objects/object_lifetime.h"
#include "ship/gamer.h"
#include "support/object_kit.h"

namespace {

constexpr int trace_carrier_type = 1;
constexpr int trace_fighter_type = 2;
constexpr int trace_vehicle_type = 3;
constexpr int trace_person_slot = 66;

std::string trimmed(const char* text)
{
    std::string out = text;
    out.erase(out.find_last_not_of(' ') + 1);
    return out;
}

class ObjectServicesTrace : public ::testing::Test {
protected:
    void SetUp() override
    {
        using test_support::class_of;
        using test_support::object_type;
        kit_.classes({class_of("OBJECT", 0, {}), class_of("CARRIER", 1, {"OBJECT"}),
                      class_of("FIGHTER", 2, {"OBJECT"}), class_of("ROVER", 3, {"OBJECT"})});
        kit_.types({object_type("NONE.3D", 0), object_type("CARRIER.3D", OBJTYPE_CARRIER),
                    object_type("FIGHTER.3D", OBJTYPE_FIGHTER), object_type("ROVER.3D", 18)});
        kit_.regions({"Sol"});
        kit_.craft_slots();
        asset_manager.parse("CLASS\n{\n    ASSET { craft, alliance, ROVER, ROVER.3D, 0 }\n}\n");
        record_ = std::make_unique<GAMER_CLASS>();
        gamer = record_.get();
        sol_ = kit_.region_named("Sol");
        person_ = &craft_slots[trace_person_slot];
        person_->region = sol_;
        player_craft = person_;
    }

    void TearDown() override
    {
        // What the region's purge will do: every world object goes with what it carries.
        for (dynamic* object = sol_->objects; object != nullptr;) {
            dynamic* const next = object->next;
            if (object->slot < 0) {
                object->free_parts(false);
                dynamic_release(object);
            }
            object = next;
        }
        craft_slots[48].free_parts(false);
        player_craft = nullptr;
        gamer = nullptr;
        asset_manager.parse("");
        frame_ms = saved_frame_ms_;
    }

    dynamic* make(int type, const vec3d& at)
    {
        dynamic* const object = dynamic_allocate();
        object->init(sol_, type, nullptr, false);
        object->pos = at;
        object->next = sol_->objects;
        sol_->objects = object;
        return object;
    }

    // The world object that carries a craft record of the player's, if any.
    dynamic* left_behind() const
    {
        for (dynamic* object = sol_->objects; object != nullptr; object = object->next) {
            if (object->saved_record != nullptr)
                return object;
        }
        return nullptr;
    }

    void note(const std::string& step, const dynamic& object)
    {
        trace_.push_back(step + ": " + object.order_name() + " / " + object.ai_state_name() + " / " +
                         trimmed(object.movement_mode_name()) + " / cloak " + std::to_string(object.cloak));
    }

    // Frames of frame_ms until the model's effect has run its duration; the object update that
    // will end the fade is played here by the caller's `at_end`.
    template <typename AtEnd>
    int run_effect_frames(dynamic& object, AtEnd at_end)
    {
        const int effect_ms = static_cast<int>(object.get_model_instance()->effectDuration * 1000.0f);
        int frames = 0;
        for (int elapsed = 0; elapsed < effect_ms; elapsed += frame_ms)
            ++frames;
        at_end();
        return frames;
    }

    test_support::ObjectKit kit_;
    std::unique_ptr<GAMER_CLASS> record_;
    ::region* sol_ = nullptr;
    craft_slot* person_ = nullptr;
    const int saved_frame_ms_ = frame_ms;
    std::vector<std::string> trace_;
};

TEST_F(ObjectServicesTrace, ACarrierAFighterAndTwoTakeovers)
{
    dynamic* const carrier = make(trace_carrier_type, vec3d{0.0, 0.0, 0.0});
    // The test's tree takes the place of the instance the set-up made.
    delete carrier->model_instance;
    carrier->model_instance = test_support::model_node("carrier").release();
    dynamic* const fighter = make(trace_fighter_type, vec3d{500.0, 0.0, 0.0});
    note("carrier made", *carrier);
    note("fighter made", *fighter);

    fighter->escort(carrier);
    note("fighter escorts", *fighter);
    EXPECT_EQ(fighter->get_goal(), carrier);
    fighter->hold();
    note("fighter holds", *fighter);
    EXPECT_EQ(fighter->get_goal(), fighter) << "holding, it has nowhere to go";
    fighter->move_to_object(carrier);
    note("fighter moves to the carrier", *fighter);

    frame_ms = 50;
    carrier->cloak_begin();
    note("cloak begins", *carrier);
    EXPECT_EQ(run_effect_frames(*carrier, [&] { carrier->cloak_complete(); }), 60) << "3 s of 50 ms frames";
    note("cloak complete", *carrier);
    carrier->cloak_end();
    note("cloak ends", *carrier);
    EXPECT_EQ(run_effect_frames(*carrier, [&] { carrier->cloak_clear(); }), 30) << "1.5 s fade in";
    note("visible again", *carrier);

    dynamic* const rover = make(trace_vehicle_type, vec3d{10.0, 0.0, 0.0});
    dynamic* const other = make(trace_vehicle_type, vec3d{20.0, 0.0, 0.0});
    person_->commandeer(rover);
    note("rover taken", craft_slots[48]);
    note("the taken rover's own object", *rover);
    person_->commandeer(other);
    note("other rover taken", craft_slots[48]);
    dynamic* const left = left_behind();
    ASSERT_NE(left, nullptr) << "the first rover stays behind with its craft record";
    note("rover left behind", *left);
    person_->commandeer(left);
    note("rover taken again", craft_slots[48]);
    EXPECT_EQ(left->saved_record, nullptr) << "its record went back to the player record";
    dynamic* const other_left = left_behind();
    ASSERT_NE(other_left, nullptr) << "the other rover stays behind in its turn";
    EXPECT_NE(other_left, left);

    // Set-up gives STRIKE, PURSUE and FOLLOW; the cloak leaves orders alone; a vanished or
    // left-behind object holds.
    const std::vector<std::string> expected = {
        "carrier made: STRIKE / PURSUE / FOLLOW / cloak 0",
        "fighter made: STRIKE / PURSUE / FOLLOW / cloak 0",
        "fighter escorts: ESCORT / PURSUE / FOLLOW / cloak 0",
        "fighter holds: HOLD / HALT / FOLLOW / cloak 0",
        "fighter moves to the carrier: HOLD / PURSUE / FOLLOW / cloak 0",
        "cloak begins: STRIKE / PURSUE / FOLLOW / cloak 1",
        "cloak complete: STRIKE / PURSUE / FOLLOW / cloak 2",
        "cloak ends: STRIKE / PURSUE / FOLLOW / cloak 3",
        "visible again: STRIKE / PURSUE / FOLLOW / cloak 0",
        "rover taken: STRIKE / PURSUE / FOLLOW / cloak 0",
        "the taken rover's own object: STRIKE / HALT / FOLLOW / cloak 0",
        "other rover taken: STRIKE / PURSUE / FOLLOW / cloak 0",
        "rover left behind: HOLD / HALT / FOLLOW / cloak 0",
        "rover taken again: STRIKE / PURSUE / FOLLOW / cloak 0",
    };
    EXPECT_EQ(trace_, expected);
}

}  // namespace
