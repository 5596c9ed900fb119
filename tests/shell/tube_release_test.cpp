// The command craft's tubes release the missiles their designations hold ready, and the
// out-of-weapons voice.
#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <string>
#include <vector>

#include "core/asset_manager.h"
#include "core/item_defs.h"
#include "core/object_types.h"
#include "core/recorded_calls.h"
#include "core/region_table.h"
#include "flight_frames.h"
#include "model/model_tag.h"
#include "objects/craft_slots.h"
#include "objects/dynamic.h"
#include "objects/weapon_release.h"
#include "render/host_services.h"
#include "shell/elapse_tick.h"
#include "ship/comm_messages.h"
#include "ship/gamer.h"
#include "sound/voice_queue.h"
#include "support/asset_classes.h"
#include "support/comm_keys.h"
#include "support/crew_record_kit.h"
#include "support/fake_sound.h"
#include "support/object_kit.h"
#include "world/object_groups.h"
#include "world/region_load.h"

namespace {

// The values double as indices into the type list that SetUp builds, and the count at the end
// sizes that list, so a new type goes in before it.
enum : int16_t { TUBES_NONE, TUBES_SHIP, TUBES_DRONE, TUBES_BARE, TUBES_TYPE_COUNT };

const char* const tubes_assets =
    "CLASS\n{\n    ASSET { carrier, alliance, CARRIER, SHIP.3D, 0 }\n"
    "    POWER\n    {\n        weapon systems, 10, 0;\n    }\n}\n";

// A probe, whose model is the drone type; an item without a model.
constexpr int16_t tubes_item = 196;
constexpr int16_t tubes_bare_item = 300;

using tubes_texts = std::vector<std::string>;
using test_support::comm_texts_asked;

// The command craft with one tube in Sol, two targets, hardpoints 0 and 1 loaded with probes.
class TubeReleaseTest : public testing::Test {
protected:
    // Types, classes and model groups are set up before the region is loaded, and the region
    // before the craft and targets that are made in it. The recorded calls are cleared last, so
    // that a test counts only what it causes itself.
    void SetUp() override
    {
        using test_support::class_of;
        using test_support::object_type;
        std::vector<object_type_source> types(TUBES_TYPE_COUNT);
        types[TUBES_NONE] = object_type("NONE.3D", 1);
        types[TUBES_SHIP] = object_type("SHIP.3D", OBJTYPE_CARRIER);
        types[TUBES_DRONE] = object_type("PROBE.3D", OBJTYPE_PROBE);
        types[TUBES_DRONE].def.vmin = 100;
        types[TUBES_BARE] = object_type("BARE.3D", OBJTYPE_CARRIER);
        kit_.types(types);
        kit_.classes({class_of("OBJECT", 0, {}), class_of("SHIP", TUBES_SHIP, {"OBJECT"}),
                      class_of("DRONE", TUBES_DRONE, {"OBJECT"}), class_of("BARE", TUBES_BARE, {"OBJECT"})});
        kit_.regions({"Sol"});
        sol_ = kit_.region_named("Sol");
        const auto keep = [](object_group* group) { group->flags |= OBJECT_GROUP_KEEP; };
        // The carrier's model has one missile tag. BARE.3D is given the same object type and size
        // but no tag, and AFailedLaunchIsReportedAndFreesTheTube relies on that difference.
        keep(kit_.group("SHIP.3D", 50.0f, test_support::model_node("hull", test_support::tags_of_kind(TAG_MISSILE, 1))));
        keep(kit_.group("PROBE.3D", 2.0f, test_support::model_node("drone")));
        keep(kit_.group("BARE.3D", 50.0f, test_support::model_node("bare")));
        region_load(sol_, false, false);
        kit_.craft_slots();
        test_support::command_first_asset_class(*record_.record, tubes_assets);
        record_.record->powerAllocation[0] = 10;
        // Every hardpoint and mine launcher is emptied first, so the two probes loaded below are
        // the only weapons aboard and launching both leaves none.
        std::fill(std::begin(record_.record->weaponLoad), std::end(record_.record->weaponLoad), int16_t{no_item});
        std::fill(std::begin(record_.record->mineLoad), std::end(record_.record->mineLoad), int16_t{no_item});
        record_.record->weaponLoad[0] = tubes_item;
        record_.record->weaponLoad[1] = tubes_item;
        ship().init(sol_, TUBES_SHIP, nullptr, true);
        // Both switches must be on for a release; TubesWaitWhileTheWeaponsCannotBeReleased turns
        // off one at a time.
        ship().weapons_armed = 1;
        ship().reactor_on = 1;
        player_craft = &ship();
        // The targets are ships, not drones, so drones() does not count them among the launched
        // missiles.
        targets_[0] = sol_->create_object(TUBES_SHIP, {5000.0, 0.0, 0.0}, {0.0, 0.0, 0.0});
        targets_[1] = sol_->create_object(TUBES_SHIP, {0.0, 5000.0, 0.0}, {0.0, 0.0, 0.0});
        comm_messages_init();
        clear_recorded_calls();
    }

    // The craft's parts are freed while its region still exists, and the groups are flushed after
    // the regions are gone, again and again until a call reports nothing more to flush.
    void TearDown() override
    {
        comm_messages_flush();
        ship().free_parts(false);
        player_craft = nullptr;
        asset_manager.parse("");
        free_regions();
        while (flush_groups()) {
        }
        clear_recorded_calls();
    }

    static craft_slot& ship() { return craft_slots[0]; }

    // Tube record n holds the missile of the hardpoint ready against the target.
    void ready(int n, int hardpoint, dynamic* at)
    {
        // The record is written directly, without any locking on: state 2 is the one a release
        // accepts, while 1 still holds the missile back. The hardpoint's own load is not touched,
        // so a test has to load it as well.
        lock_record& tube = ship().mtd_states[n];
        tube.weapon_slot = static_cast<uint8_t>(hardpoint);
        tube.missile_state = 2;
        tube.target = at;
    }

    // Walks the region's object list and picks by object type, so a missile is found only once its
    // launch has put it into the region.
    std::vector<dynamic*> drones() const
    {
        std::vector<dynamic*> found;
        for (dynamic* object = sol_->objects; object != nullptr; object = object->next) {
            if (object->objdef_index == TUBES_DRONE)
                found.push_back(object);
        }
        return found;
    }

    test_support::ObjectKit kit_;
    test_support::CrewRecordKit record_;
    region* sol_ = nullptr;
    dynamic* targets_[2] = {};
};

TEST_F(TubeReleaseTest, EveryReadyTubeLaunchesAtItsTargetAndIsFreed)
{
    const test_support::SoundRecording sound;
    // Records 1 and 4 are neither neighbours nor equal to their hardpoints 0 and 1, so a release
    // that stopped at the first record or took the tube number for the hardpoint would fail here.
    ready(1, 0, targets_[0]);
    ready(4, 1, targets_[1]);
    release_tube_missiles();

    const std::vector<dynamic*> launched = drones();
    ASSERT_EQ(launched.size(), 2u);
    // The targets are looked up in either order, because the order of the region's list says
    // nothing about which tube fired first.
    std::vector<dynamic*> aimed_at = {launched[0]->target, launched[1]->target};
    EXPECT_NE(std::find(aimed_at.begin(), aimed_at.end(), targets_[0]), aimed_at.end());
    EXPECT_NE(std::find(aimed_at.begin(), aimed_at.end(), targets_[1]), aimed_at.end());
    // A freed record has 255 as its hardpoint, since 0 is a real one.
    for (const int n : {1, 4}) {
        EXPECT_EQ(ship().mtd_states[n].weapon_slot, 255) << n;
        EXPECT_EQ(ship().mtd_states[n].missile_state, 0) << n;
        EXPECT_EQ(ship().mtd_states[n].target, nullptr) << n;
    }
    EXPECT_EQ(record_.record->weaponLoad[0], no_item);
    EXPECT_EQ(record_.record->weaponLoad[1], no_item);
    // The second launch leaves no weapon.
    EXPECT_EQ(comm_texts_asked(), (tubes_texts{"DVV86WTO", "DVV86WTO", "DVV86VTO"}));
    // Two launches give a single voice, as it is due only when the last weapon has gone.
    EXPECT_EQ(sound.voices(), tubes_texts{"DVV28.WAV"});
}

TEST_F(TubeReleaseTest, AFlightFrameReleasesTheReadyTube)
{
    // The hook is global, so it is kept and put back at the end. The frame pass is checked with
    // EXPECT and not ASSERT: an ASSERT would return early and leave the empty hook in place for
    // later tests.
    const auto kept_present = host_services.present_frame;
    host_services.present_frame = [] {};
    ship().deploy_state = 1;
    ready(3, 0, targets_[0]);
    shell_test::begin_flight_frames(&ship());
    EXPECT_FALSE(run_frame_pass());
    shell_test::end_flight_frames();
    host_services.present_frame = kept_present;
    ASSERT_EQ(drones().size(), 1u);
    EXPECT_EQ(drones()[0]->target, targets_[0]);
    EXPECT_EQ(ship().mtd_states[3].weapon_slot, 255);
}

TEST_F(TubeReleaseTest, TubesWaitWhileTheWeaponsCannotBeReleased)
{
    struct held_case {
        const char* what;
        uint8_t armed;
        uint8_t reactor;
        int32_t missile_state;
        bool with_target;
        int16_t item;
    };
    // Each row spoils one condition of a launch that would otherwise go ahead; the first, for
    // instance, has power, a locked missile, a target and a probe, but weapons that are not armed.
    const held_case cases[] = {
        {"weapons not armed", 0, 1, 2, true, tubes_item},
        {"no power for the weapons", 1, 0, 2, true, tubes_item},
        {"a missile not yet locked", 1, 1, 1, true, tubes_item},
        {"no target", 1, 1, 2, false, tubes_item},
        {"a weapon without a model", 1, 1, 2, true, tubes_bare_item},
    };
    for (const held_case& c : cases) {
        SCOPED_TRACE(c.what);
        ship().weapons_armed = c.armed;
        ship().reactor_on = c.reactor;
        record_.record->weaponLoad[0] = c.item;
        ready(2, 0, c.with_target ? targets_[0] : nullptr);
        // This has to follow ready(), which sets the state to 2 and would overwrite the row's
        // value.
        ship().mtd_states[2].missile_state = c.missile_state;
        release_tube_missiles();
        EXPECT_TRUE(drones().empty());
        EXPECT_EQ(ship().mtd_states[2].weapon_slot, 0) << "the tube keeps its missile";
        EXPECT_EQ(record_.record->weaponLoad[0], c.item);
        // A held missile is not a failed launch, so no failure text may be asked for either.
        EXPECT_TRUE(comm_texts_asked().empty());
    }
}

TEST_F(TubeReleaseTest, AFailedLaunchIsReportedAndFreesTheTube)
{
    // The parts made for the first type are freed before the slot is set up again as the bare
    // carrier.
    ship().free_parts(false);
    ship().init(sol_, TUBES_BARE, nullptr, true);
    ready(1, 0, targets_[0]);
    release_tube_missiles();
    EXPECT_TRUE(drones().empty());
    EXPECT_EQ(comm_texts_asked(), tubes_texts{"DVV87STO"});
    // Unlike a held missile, a failed one gives up its tube, so the same launch is not tried and
    // reported again on the next release.
    EXPECT_EQ(ship().mtd_states[1].weapon_slot, 255);
}

TEST_F(TubeReleaseTest, WithThePlayerElsewhereTheLaunchIsHeardButNotReported)
{
    // The launch sound is named here so that its playing can be counted on the device.
    const test_support::SoundRecording sound({"MISSILE_LAUNCH1.WAV"});
    // The missile still leaves from slot 0; only the player's craft is changed, and with it the
    // text that a launch otherwise asks for.
    player_craft = &craft_slots[1];
    ready(1, 0, targets_[0]);
    release_tube_missiles();
    ASSERT_EQ(drones().size(), 1u);
    EXPECT_EQ(sound.device().lines("play MISSILE_LAUNCH1.WAV").size(), 1u);
    EXPECT_TRUE(comm_texts_asked().empty());
}

TEST_F(TubeReleaseTest, TheOutOfWeaponsVoiceIsForTheCommandCraftAndFighters)
{
    struct warning_case {
        const char* what;
        int slot;
        bool loaded;
        bool warned;
    };
    // The shuttle has nothing loaded either, yet gets no warning: the craft's slot decides as well
    // as its load.
    const warning_case cases[] = {
        {"command craft with a launcher loaded", 0, true, false},
        {"command craft without weapons", 0, false, true},
        {"fighter with a loadout", 1, true, false},
        {"fighter without weapons", 1, false, true},
        {"a shuttle", 17, false, false},
    };
    const test_support::SoundRecording sound;
    // SetUp left probes on two hardpoints, which would count as weapons in the row for the command
    // craft without any.
    std::fill(std::begin(record_.record->weaponLoad), std::end(record_.record->weaponLoad), int16_t{no_item});
    std::fill(std::begin(record_.record->fighters[0].loadout), std::end(record_.record->fighters[0].loadout),
              int16_t{no_item});
    for (const warning_case& c : cases) {
        SCOPED_TRACE(c.what);
        // Without this the voice of a warned row would still be there for the next one, which
        // expects none.
        voice_queue.clear();
        // Both loads follow the same flag, so a row need not say which of them its craft is judged
        // by.
        record_.record->mineLoad[0] = c.loaded ? tubes_item : no_item;
        record_.record->fighters[0].loadout[0] = c.loaded ? tubes_item : no_item;
        player_craft = &craft_slots[c.slot];
        ammo_warning();
        EXPECT_EQ(sound.voices(), c.warned ? tubes_texts{"DVV28.WAV"} : tubes_texts{});
    }
}

}  // namespace
