// A space region "Sol" (and "Vega") with objects made on demand for the region pass and the
// per-object update: a fighter, a station, a carrier, a guided missile, a person, a towable pod,
// an asteroid, a gun round and the derelict type; the craft slots; a player record; and the
// debug switches, clocks and requests those steps read, put back afterwards.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/diagnostics.h"
#include "core/fixed_math.h"
#include "core/frame_clock.h"
#include "core/object_types.h"
#include "core/random.h"
#include "core/recorded_calls.h"
#include "core/region_table.h"
#include "draw/scene_view.h"
#include "objects/craft_slots.h"
#include "objects/dynamic.h"
#include "objects/object_lifetime.h"
#include "objects/region_update.h"
#include "ship/comm_messages.h"
#include "ship/gamer.h"
#include "support/object_kit.h"
#include "support/script_probe.h"
#include "world/contact_list.h"
#include "world/object_groups.h"

namespace update_kit {

// The values double as indexes into the type list that SetUp hands to kit_.types and as the
// numbers of the script classes. A new type therefore needs its enumerator, its class and its list
// entry at the same position; UPD_NONE stands for the NONE.3D entry at index 0.
enum : int16_t {
    UPD_NONE,
    UPD_FIGHTER,
    UPD_STATION,
    UPD_CARRIER,
    UPD_MISSILE,
    UPD_PERSON,
    UPD_POD,
    UPD_ROCK,
    UPD_BOLT,
    UPD_DERELICT,
    UPD_TRANSPORT,
};

// Expected values are built on this step: 2 * 33 = 66 stamina points a frame on foot, or 0.033 s
// in the free-flying missile's speed.
inline constexpr int update_frame_ms = 33;
inline constexpr int32_t update_missile_life_ms = 20000;
inline constexpr int32_t update_bolt_life_ms = 2000;

// SetUp builds the whole world anew for each test and TearDown empties it, so tests may leave
// objects in Sol's lists. TearDown runs before the members are destroyed, which means kit_ and
// record_ still exist while the globals that point into them are cleared.
class UpdateFixture : public testing::Test {
protected:
    void SetUp() override
    {
        using test_support::class_of;
        using test_support::object_type;
        sine_table_fill();
        // A fixed seed makes the random draws repeat from run to run; tests that depend on one
        // particular draw seed again themselves.
        game_srand(1);
        kit_.classes({class_of("OBJECT", 0, {}), class_of("FIGHTER", UPD_FIGHTER, {"OBJECT"}),
                      class_of("STATION", UPD_STATION, {"OBJECT"}), class_of("CARRIER", UPD_CARRIER, {"OBJECT"}),
                      class_of("MISSILE", UPD_MISSILE, {"OBJECT"}), class_of("PERSON", UPD_PERSON, {"OBJECT"}),
                      class_of("POD", UPD_POD, {"OBJECT"}), class_of("ROCK", UPD_ROCK, {"OBJECT"}),
                      class_of("BOLT", UPD_BOLT, {"OBJECT"}), class_of("DERELICT", UPD_DERELICT, {"OBJECT"}),
                      class_of("TRANSPORT", UPD_TRANSPORT, {"OBJECT"})});
        object_type_source fighter = object_type("FIGHTER.3D", OBJTYPE_FIGHTER, OBJDEF_FLAG_FLIES);
        fighter.def.vmax = 300;
        fighter.def.vcruise = 200;
        fighter.def.vmin = 50;
        fighter.def.accel = 50.0f;
        fighter.def.hull_max = 100;
        fighter.def.shield_max = 100;
        // Top speed 600 and acceleration 50 come back in update_test_flew_free, which computes the
        // expected speed from them; change them in both places.
        object_type_source missile = object_type("MISSILE.3D", 0, OBJDEF_FLAG_MUNITION);
        missile.def.vmax = 600;
        missile.def.vcruise = 400;
        missile.def.vmin = 100;
        missile.def.accel = 50.0f;
        missile.def.life_ms = update_missile_life_ms;
        object_type_source pod = object_type("POD.3D", OBJTYPE_CARGO, 0x200000);
        object_type_source rock = object_type("ROCK.3D", OBJTYPE_ASTEROID);
        // CargoSlowsAnAsteroidsTumble works out its expected angle from this 64.
        rock.def.spin[2] = 64;
        object_type_source bolt = object_type("BOLT.3D", 0, 0x44000);
        bolt.def.vmax = 1000;
        bolt.def.life_ms = update_bolt_life_ms;
        object_type_source derelict = object_type("DERELICT.3D", 1);
        derelict.def.life_ms = 7000;
        object_type_source station = object_type("STATION.3D", OBJTYPE_STATION);
        station.def.hull_max = 1000;
        object_type_source transport = object_type("TRANSPORT.3D", OBJTYPE_TRANSPORT);
        transport.def.hull_max = 300;
        // Position in this list is the type index, so the order has to follow the UPD_
        // enumerators, with NONE.3D filling index 0.
        kit_.types({object_type("NONE.3D", 0), fighter, station, object_type("CARRIER.3D", OBJTYPE_CARRIER), missile,
                    object_type("PERSON.3D", OBJTYPE_PERSON), pod, rock, bolt, derelict, transport});
        kit_.regions({"Sol", "Vega"});
        kit_.craft_slots();
        sol_ = kit_.region_named("Sol");
        vega_ = kit_.region_named("Vega");
        sol_->loaded = 1;
        // The scene belongs to a group made by the kit; TearDown takes the pointer out of the
        // region again.
        sol_->scene = kit_.group("SOL.3D", 1.0f, test_support::model_node("scene"));
        for (const char* file : {"FIGHTER.3D", "STATION.3D", "CARRIER.3D", "MISSILE.3D", "PERSON.3D", "POD.3D",
                                 "ROCK.3D", "BOLT.3D", "DERELICT.3D", "TRANSPORT.3D"})
            kit_.group(file, 5.0f, test_support::model_node(file));
        derelict_object_type = UPD_DERELICT;
        record_ = std::make_unique<GAMER_CLASS>();
        // gamer only borrows the record. The fixture owns it through record_, so the global has to
        // be cleared before the fixture goes.
        gamer = record_.get();
        frame_ms = update_frame_ms;
        comm_messages_init();
        // Done last, so that calls recorded while the world was being built do not count for
        // comm_said.
        clear_recorded_calls();
    }

    void TearDown() override
    {
        comm_messages_flush();
        sol_->free_lists();
        sol_->scene = nullptr;
        sol_->loaded = 0;
        for (int i = 0; i < craft_slot_count; ++i)
            craft_slots[i].free_parts(false);
        player_craft = nullptr;
        viewed_region = nullptr;
        gamer = nullptr;
        frame_ms = saved_frame_ms_;
        fire_gun_request = fire_missile_request = 0;
        rumble_active = false;
        rumble_frames = 0;
        // A test may switch a debug flag on and leave it so, as the recharge test does with flag
        // 4; the next test starts with all of them at 0.
        for (uint8_t& flag : diagnostic_flags)
            flag = 0;
    }

    // An active live object of the type at pos, facing +x, last in Sol's list; the region frees it.
    dynamic* make(int16_t type, const vec3d& pos)
    {
        dynamic* const object = dynamic_allocate();
        object->init(sol_, type, nullptr, false);
        // The three positions must agree: with an older prev_pos the first update would start from
        // an apparent jump.
        object->pos = object->orient.origin = object->prev_pos = pos;
        append(object);
        // destroyed() relies on this watch; an object made without it cannot be asked about.
        probe_.watch(*object, {test_support::probe_destroyed()});
        return object;
    }

    // Craft slot n as a live active object of the type at pos in Sol.
    dynamic* make_slot(int n, int16_t type, const vec3d& pos)
    {
        // The object is an element of the global craft_slots array and not an allocation, so n
        // must be below craft_slot_count, and a slot should be used once per test.
        dynamic* const object = &craft_slots[n];
        object->init(sol_, type, nullptr, true);
        object->slot = static_cast<int16_t>(n);
        object->pos = object->orient.origin = object->prev_pos = pos;
        append(object);
        probe_.watch(*object, {test_support::probe_destroyed()});
        return object;
    }

    // A light object (a gun round) in Sol's light list, flying along +x.
    dynamic* make_round(const vec3d& pos)
    {
        dynamic* const round = dynamic_allocate();
        round->place(sol_, UPD_BOLT, nullptr);
        round->pos = round->orient.origin = round->prev_pos = pos;
        round->vel = vec3d{1000.0, 0.0, 0.0};
        // Rounds go in at the head, so the newest is first, whereas append puts objects at the
        // tail. Only light_listed finds a round; listed walks the other list.
        round->next = sol_->statics;
        sol_->statics = round;
        return round;
    }

    // The object must not be in the list yet. Appending the present tail again would make it its
    // own successor, and every walk to the end would then loop for ever.
    void append(dynamic* object)
    {
        // Walking the links and not the objects lets an empty list work without a special case:
        // link then still points at sol_->objects itself.
        dynamic** link = &sol_->objects;
        while (*link != nullptr)
            link = &(*link)->next;
        object->next = nullptr;
        *link = object;
    }

    bool listed(const dynamic* object) const
    {
        for (const dynamic* o = sol_->objects; o != nullptr; o = o->next) {
            if (o == object)
                return true;
        }
        return false;
    }

    // A comm message of the text key was asked for since the calls were cleared.
    static bool comm_said(const std::string& key)
    {
        // Both bounds are needed, since the count is not trusted to stay within the array. A call
        // beyond the capacity is not found.
        for (int i = 0; i < recorded_call_count && i < recorded_call_capacity; ++i) {
            const recorded_call& call = recorded_calls[i];
            // Wrapping in std::string compares the text and not the pointers; reason is tested
            // first because a string cannot be built from null.
            if (std::string(call.what) == "comm_message" && call.reason != nullptr && key == call.reason)
                return true;
        }
        return false;
    }

    // The object was destroyed: its script's destroyed block ran.
    bool destroyed(const dynamic* object) const { return probe_.runs(*object) != test_support::probe_runs::none; }

    bool light_listed(const dynamic* object) const
    {
        for (const dynamic* o = sol_->statics; o != nullptr; o = o->next) {
            if (o == object)
                return true;
        }
        return false;
    }

    // Members are destroyed in reverse order, so kit_, declared first, outlives the probe and the
    // player record.
    test_support::ObjectKit kit_;
    test_support::ScriptProbe probe_;
    std::unique_ptr<GAMER_CLASS> record_;
    ::region* sol_ = nullptr;
    ::region* vega_ = nullptr;
    // Initialised when the fixture is constructed, before SetUp overwrites frame_ms, so it holds
    // the value to put back.
    const int saved_frame_ms_ = frame_ms;
};

}  // namespace update_kit
