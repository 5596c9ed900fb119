// A fighter of the player's attacks a hostile transport in a space region at 33 ms frames, as the
// frame loop runs it: fire control puts its rounds into the region's statics, the rounds fly and
// strike, the transport's shield, hull and levels go down until it is destroyed; it breaks apart
// into a wreck that throws out its cargo units, the player earns the kill, and the region ages
// the wreck until its purge frees it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "core/fixed_math.h"
#include "core/frame_clock.h"
#include "core/object_types.h"
#include "core/random.h"
#include "core/recorded_calls.h"
#include "core/region_table.h"
#include "model/dv_model.h"
#include "objects/craft_slots.h"
#include "objects/dynamic.h"
#include "objects/model_tags.h"
#include "objects/motion_scratch.h"
#include "objects/object_lifetime.h"
#include "ship/gamer.h"
#include "support/collision_meshes.h"
#include "support/object_kit.h"
#include "world/collision.h"
#include "world/game_clock.h"
#include "world/object_groups.h"

namespace {

constexpr int combat_frame_ms = 33;
constexpr int combat_round_energy = 40;

enum : int16_t {
    COMBAT_NONE,
    COMBAT_BOLT,
    COMBAT_FIGHTER,
    COMBAT_TRANSPORT,
    COMBAT_CARGO1,
    COMBAT_CARGO2,
    COMBAT_FRAG01,
};

constexpr int16_t combat_fragment_kinds = 16;

std::string combat_fragment_name(const char* prefix, int n, const char* suffix)
{
    char name[16];
    std::snprintf(name, sizeof name, "%s%02d%s", prefix, n, suffix);
    return name;
}

class CombatTrace : public testing::Test {
protected:
    void SetUp() override
    {
        using test_support::class_of;
        using test_support::object_type;
        sine_table_fill();
        // Fixed draws: with others the hits can leave the transport disabled, which the fighter
        // then stops shooting at, before they destroy it.
        game_srand(2);
        test_support::class_source fighter = class_of("FIGHTER", COMBAT_FIGHTER, {"OBJECT"});
        fighter.guns = std::vector<std::string>{"BOLT", "BOLT"};
        std::vector<test_support::class_source> classes = {
            class_of("OBJECT", 0, {}), class_of("BOLT", COMBAT_BOLT, {"OBJECT"}), fighter,
            class_of("TRANSPORT", COMBAT_TRANSPORT, {"OBJECT"}), class_of("CARGO1", COMBAT_CARGO1, {"OBJECT"}),
            class_of("CARGO2", COMBAT_CARGO2, {"OBJECT"})};
        // The sixteen kinds of fragment a wreck throws out.
        for (int16_t n = 1; n <= combat_fragment_kinds; ++n)
            classes.push_back(class_of(combat_fragment_name("FRAG", n, ""), COMBAT_FRAG01 + n - 1, {"OBJECT"}));
        kit_.classes(classes);

        object_type_source bolt = object_type("BOLT.3D", 0, 0x44000);
        bolt.def.vmax = 1000;
        bolt.def.energy = combat_round_energy;
        object_type_source attacker = object_type("FIGHTER.3D", OBJTYPE_FIGHTER);
        attacker.def.gun_range = 1500;
        attacker.def.gun_charge = 200;
        attacker.def.shield_max = 100;
        attacker.def.hull_max = 100;
        object_type_source transport = object_type("TRANSPORT.3D", OBJTYPE_TRANSPORT);
        transport.def.shield_max = 120;
        transport.def.hull_max = 300;
        std::vector<object_type_source> types = {object_type("NONE.3D", 0), bolt, attacker, transport,
                                                 object_type("CARGO1.3D", OBJTYPE_CARGO),
                                                 object_type("CARGO2.3D", OBJTYPE_CARGO)};
        for (int16_t n = 1; n <= combat_fragment_kinds; ++n) {
            object_type_source fragment = object_type(combat_fragment_name("FRAG", n, ".3D"), 1);
            fragment.def.life_ms = 3000;
            types.push_back(fragment);
        }
        kit_.types(types);
        kit_.regions({"Sol"});
        kit_.craft_slots();
        sol_ = kit_.region_named("Sol");
        // Rounds go into the statics of a region that has a scene.
        sol_->scene = kit_.group("SOL.3D", 1.0f, test_support::model_node("scene"));
        kit_.group("BOLT.3D", 0.5f, test_support::model_node("bolt"));
        kit_.group("FIGHTER.3D", 5.0f, fighter_model());
        // The transport's hull is a box of its radius, for the rounds to strike.
        std::unique_ptr<dvModel> hull = test_support::model_node("transport", test_support::tags_of_kind(TAG_POD, 2));
        test_support::give_box_mesh(*hull, dvVector(-20, -20, -20), dvVector(20, 20, 20));
        transport_group_ = kit_.group("TRANSPORT.3D", 20.0f, std::move(hull));
        kit_.group("CARGO1.3D", 2.0f, test_support::model_node("cargo1"));
        kit_.group("CARGO2.3D", 2.0f, test_support::model_node("cargo2"));
        record_ = std::make_unique<GAMER_CLASS>();
        gamer = record_.get();
        frame_ms = combat_frame_ms;
        clear_recorded_calls();
    }

    void TearDown() override
    {
        sol_->free_lists();
        sol_->scene = nullptr;
        test_support::free_collision_caches(*transport_group_);
        // A craft slot keeps its record; what the fighter's set-up gave it goes here.
        craft_slots[1].free_parts(false);
        player_craft = nullptr;
        gamer = nullptr;
        frame_ms = saved_frame_ms_;
    }

    // Two fixed guns on the wings, named as the model loader names weapon nodes.
    static std::unique_ptr<dvModel> fighter_model()
    {
        std::unique_ptr<dvModel> root = test_support::model_node("fighter");
        for (int side = 0; side < 2; ++side)
            test_support::add_child(*root, test_support::model_node("gun", {{TAG_GUN, dvVector(side == 0 ? -2.0f : 2.0f, 0, 0),
                                                             dvVector(side == 0 ? -2.0f : 2.0f, 0, 1.0f)}}));
        return root;
    }

    // A live object of the class at pos, facing +x, last in the region's list.
    dynamic& spawn(dynamic& object, int class_index, const vec3d& pos, bool keep_slot)
    {
        object.init(sol_, class_index, nullptr, keep_slot);
        object.pos = object.orient.origin = object.prev_pos = pos;
        dynamic** link = &sol_->objects;
        while (*link != nullptr)
            link = &(*link)->next;
        *link = &object;
        return object;
    }

    // What the collision pass would find: a round whose path this frame passes the transport
    // strikes it with its energy and is spent.
    void strike_with_rounds(dynamic& target)
    {
        for (dynamic* round = sol_->statics; round != nullptr; round = round->next) {
            if (round->life_ms < 0 || round->objdef_index != COMBAT_BOLT)
                continue;
            const vec3d from = round->pos;
            round->free_flight(combat_frame_ms);
            round->life_ms -= combat_frame_ms;
            dynamic_motion path;
            path.sweep_from = from;
            path.prev_pos = round->pos;
            path.radius = round->radius;
            if (target.status == STATUS_ACTIVE && object_sweep_hit(target, path, target.prev_pos)) {
                ++hits_;
                target.hit(object_types[COMBAT_BOLT].energy, round, nullptr, false, false);
                round->life_ms = -1;
            } else if (round->life_ms <= 0) {
                round->life_ms = -1;
            }
        }
    }

    // One pass of the frame loop over the region: the fighter's update while its target stands
    // (its guns recharge, it looks at the target and fires when fire control lets it), the
    // rounds, the ageing of the destroyed, the purge, then the clock.
    void frame(dynamic& fighter, dynamic* target)
    {
        if (target != nullptr) {
            fighter.gun_charge = std::max(0, fighter.gun_charge - combat_frame_ms);
            motion_vec_a = fighter.pos;
            motion_vec_b = target->pos;
            motion_vec_c = target->pos;
            fighter.fire_control();
            strike_with_rounds(*target);
        }
        sol_->step_objects();
        sol_->purge_dead(false);
        advance_game_clock();
        ms_ += combat_frame_ms;
    }

    bool listed(const dynamic* object) const
    {
        for (const dynamic* o = sol_->objects; o != nullptr; o = o->next) {
            if (o == object)
                return true;
        }
        return false;
    }

    int count_type(int16_t type) const
    {
        int n = 0;
        for (const dynamic* o = sol_->objects; o != nullptr; o = o->next)
            n += o->objdef_index == type ? 1 : 0;
        return n;
    }

    test_support::ObjectKit kit_;
    std::unique_ptr<GAMER_CLASS> record_;
    ::region* sol_ = nullptr;
    object_group* transport_group_ = nullptr;
    int ms_ = 0;
    int hits_ = 0;
    const int saved_frame_ms_ = frame_ms;
};

TEST_F(CombatTrace, AFighterDestroysATransportWhoseWreckIsPurged)
{
    craft_slot& command = craft_slots[0];
    command.side = 0;
    command.race = 1;
    command.region = sol_;
    player_craft = &command;

    craft_slot& fighter = craft_slots[1];
    spawn(fighter, COMBAT_FIGHTER, {0.0, 0.0, 0.0}, true);
    fighter.side = 0;
    fighter.race = 1;
    fighter.deploy_state = 1;
    dynamic* const transport = dynamic_allocate();
    spawn(*transport, COMBAT_TRANSPORT, {400.0, 0.0, 0.0}, false);
    // A caste the player's side fights, of the race the player is paid for whatever its state.
    transport->side = 6;
    transport->race = 10;
    // The test's tree takes the place of the instance the set-up made.
    delete transport->model_instance;
    transport->model_instance = test_support::model_node("transport instance").release();
    transport->n_cargo = 1;
    transport->cargo = new cargo_entry[1]{{12, 5}};
    fighter.set_target(transport);
    fighter.order = ORDER_STRIKE;
    fighter.order_target = transport;

    test_support::CapturedDebugLog log(1);
    const int start_shield = transport->shield;
    const int start_hull = transport->hull;
    ASSERT_GT(start_shield, 0);
    const int start_levels = transport->level_a + transport->level_b + transport->level_c;
    ASSERT_GT(start_levels, 0);
    bool shield_down = false;
    bool hull_hit = false;
    bool levels_hit = false;
    int statics_seen = 0;
    while (transport->status == STATUS_ACTIVE && ms_ < 60000) {
        frame(fighter, transport);
        for (const dynamic* s = sol_->statics; s != nullptr; s = s->next)
            statics_seen += s->objdef_index == COMBAT_BOLT && s->launcher == &fighter ? 1 : 0;
        shield_down = shield_down || transport->shield < start_shield;
        hull_hit = hull_hit || transport->hull < start_hull;
        levels_hit = levels_hit || transport->level_a + transport->level_b + transport->level_c < start_levels;
    }
    // The wreck step has already turned its status into the wreck's counter.
    ASSERT_NE(transport->status, STATUS_ACTIVE) << "still standing after " << ms_ << " ms";
    EXPECT_GT(statics_seen, 0) << "the rounds fly as statics";
    EXPECT_TRUE(shield_down);
    EXPECT_TRUE(hull_hit);
    EXPECT_TRUE(levels_hit);
    EXPECT_GT(hits_, 0);

    // The kill is the fighter's: the player earns the transport, and the log says so.
    EXPECT_EQ(record_->experience, 100);
    const std::string text = log.text();
    EXPECT_NE(text.find("GAM/RAI TRANSPORT.3D destroyed by FC-1 (Excessive Damage)\n"), std::string::npos) << text;
    EXPECT_NE(text.find("TRANSPORT.3D exploded\n"), std::string::npos) << text;

    // Its cargo comes out at the pod points: the first unit carries the hold and stays.
    EXPECT_GE(count_type(COMBAT_CARGO1), 1);
    EXPECT_EQ(transport->n_cargo, 0);

    // The region ages the wreck until the purge frees it.
    const int destroyed_at = ms_;
    while (listed(transport) && ms_ - destroyed_at < 20000)
        frame(fighter, nullptr);
    EXPECT_FALSE(listed(transport)) << "the wreck is still there after " << ms_ - destroyed_at << " ms";
}

}  // namespace
