// Twenty seconds of 33 ms frame passes over a kit region with two persons afloat in space: a
// soldier equipped from its class draws its rifle, fires it empty and reloads it, and the player's
// own person, radiated and infected, takes a station's medical treatment to its end. The soldier's
// hand states, its shots and the animation tracks its body plays, and the treatment's labels with
// their times, are taken frame by frame.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <deque>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "ai/item_manager.h"
#include "ai/station_service.h"
#include "core/class_registry.h"
#include "core/fixed_math.h"
#include "core/fp_gear.h"
#include "core/frame_clock.h"
#include "core/random.h"
#include "core/region_table.h"
#include "flight_frames.h"
#include "model/dv_model.h"
#include "model/mesh.h"
#include "objects/craft_slots.h"
#include "objects/dynamic.h"
#include "render/host_services.h"
#include "render/loader_threads.h"
#include "ship/comm_messages.h"
#include "ship/crew_classes.h"
#include "ship/gamer.h"
#include "ship/person.h"
#include "shell/entry.h"
#include "shell/frame_loop.h"
#include "support/object_kit.h"
#include "tests/ai/item_table_kit.h"
#include "world/alliance.h"
#include "world/object_groups.h"
#include "world/region_load.h"

namespace {

enum : int16_t { kit_trace_none, kit_trace_person };

constexpr int kit_trace_frame_ms = 33;
constexpr int kit_trace_soldier_ms = 20000;
constexpr int kit_trace_limit_ms = 60000;
constexpr int kit_trace_player_slot = 66;
constexpr int kit_trace_fire_gap_ms = 300;
constexpr int kit_trace_draw_ms = 990;
// The service clock runs on the measured frame time, which a loaded machine may stretch; the
// steps it passes are 500 ms apart at the least.
constexpr int kit_trace_label_slack_ms = 300;
constexpr int kit_trace_packs = 4;
constexpr int kit_trace_track_frames = 10;
const char* const kit_trace_tracks[] = {"StandIdle", "StandReadyRF", "FlyIdle", "FlyReadyRF", "Float"};

// An item class standing for an item id (variable 29), and the soldier's loadout: one rifle
// (variable 25) and four packs of its ammunition (variable 26).
class LoadoutVars {
public:
    void give(class_entry& soldier)
    {
        lists_.push_back({class_ref(item_class(item_kit::rifle_item))});
        vars_.push_back({nullptr, 25, list(lists_.back())});
        lists_.push_back({number(kit_trace_packs), class_ref(item_class(item_kit::rifle_ammo))});
        class_value pair = list(lists_.back());
        pair.type = CLASS_VALUE_STRUCT;
        lists_.push_back({pair});
        vars_.push_back({nullptr, 26, list(lists_.back())});
        vars_[0].next = &vars_[1];
        vars_[1].next = soldier.vars;
        kept_ = soldier.vars;
        owner_ = &soldier;
        soldier.vars = &vars_[0];
    }

    ~LoadoutVars()
    {
        if (owner_ != nullptr)
            owner_->vars = kept_;
    }

private:
    static class_value number(int n)
    {
        class_value value{};
        value.type = CLASS_VALUE_INT16;
        value.payload.int16 = static_cast<int16_t>(n);
        return value;
    }
    static class_value class_ref(const class_entry* entry)
    {
        class_value value{};
        value.type = CLASS_VALUE_CLASS;
        value.payload.class_ref = entry;
        return value;
    }
    static class_value list(std::vector<class_value>& items)
    {
        class_value value{};
        value.type = CLASS_VALUE_LIST;
        value.count = static_cast<int16_t>(items.size());
        value.payload.items = items.data();
        return value;
    }
    const class_entry* item_class(int id)
    {
        item_vars_.push_back({nullptr, 29, number(id)});
        items_.push_back({});
        items_.back().vars = &item_vars_.back();
        return &items_.back();
    }

    std::deque<class_entry> items_;
    std::deque<class_var> item_vars_;
    std::deque<class_var> vars_;
    std::deque<std::vector<class_value>> lists_;
    class_var* kept_ = nullptr;
    class_entry* owner_ = nullptr;
};

class PersonKitTraceTest : public testing::Test {
protected:
    void SetUp() override
    {
        using test_support::class_of;
        using test_support::object_type;
        sine_table_fill();
        game_srand(3);
        item_kit::fill_table();
        kit_.classes({class_of("OBJECT", 0, {}), class_of("PERSON", kit_trace_person, {"OBJECT"})});
        kit_.types({object_type("NONE.3D", 0), object_type("PERSON.3D", OBJTYPE_PERSON)});
        kit_.regions({"Sol"});
        kit_.craft_slots();
        kit_.group("PERSON.3D", 1.0f, body())->flags |= OBJECT_GROUP_KEEP;
        // The tree the persons' model instances are cloned from.
        registered_body_ = body().release();
        registered_body_->name = "PERSON";
        model_registry.push_back(registered_body_);
        sol_ = region_load(kit_.region_named("Sol"), false, false);
        alliance_init();

        record_ = std::make_unique<GAMER_CLASS>();
        record_->crew[0] = std::make_unique<MARINE1_CLASS>();
        crew_ = record_->crew[0].get();
        crew_->setHealth(100);
        crew_->setAilment(0);
        crew_->setFlags(PERSON_RADIATED | PERSON_INFECTED);
        gamer = record_.get();

        host_services.present_frame = [] {};
        // Deployed, as the player's person and his command craft are in a game.
        craft_slots[0].deploy_state = 1;
        craft_slots[kit_trace_player_slot].deploy_state = 1;
        craft_slot& player = craft_slots[kit_trace_player_slot];
        player.slot = kit_trace_player_slot;
        player.init(sol_, kit_trace_person, nullptr, true);
        player.slot = kit_trace_player_slot;
        player.crew_index = 0;
        player.pos = player.orient.origin = vec3d{0.0, 500.0, 0.0};
        player.fp_equip();
        sol_->insert_object(&player, nullptr);
        shell_test::begin_flight_frames(&player);
        fp_service_label = nullptr;
    }

    void TearDown() override
    {
        free_regions();
        // The twelve-second tick built a missile load on every deployed slot, the command craft's too.
        craft_slots[0].free_parts(false);
        craft_slots[kit_trace_player_slot].free_parts(false);
        while (flush_groups()) {
        }
        host_services.present_frame = kept_present_;
        shell_test::end_flight_frames();
        gamer = nullptr;
        fp_service_label = nullptr;
        comm_messages_flush();
        item_mgr_table_free();
        std::erase(model_registry, registered_body_);
        delete registered_body_;
    }

    // The person's body: the tracks above, ten frames each, and the hand and back nodes.
    static std::unique_ptr<dvModel> body()
    {
        std::unique_ptr<dvModel> made = test_support::model_node("PERSON.3D");
        test_support::give_mesh(*made, "body");
        dvMesh& mesh = *made->mesh;
        const int tracks = static_cast<int>(std::size(kit_trace_tracks));
        mesh.allocateAnimation(tracks, tracks * kit_trace_track_frames);
        for (int i = 0; i < tracks; ++i) {
            AnimTrack& track = mesh.animation.tracks[static_cast<size_t>(i)];
            track.firstFrame = static_cast<int16_t>(i * kit_trace_track_frames);
            track.endFrame = static_cast<int16_t>((i + 1) * kit_trace_track_frames);
            track.rate = 10;
            track.loopMode = 1;
            track.name = kit_trace_tracks[i];
            ++mesh.animationCount;
        }
        mesh.animation.framesLoaded = tracks * kit_trace_track_frames;
        test_support::add_child(*made, test_support::model_node("~rweapon"));
        test_support::add_child(*made, test_support::model_node("~weaponback"));
        return made;
    }

    // A pass takes hardly any real time: the frame clock is set back by a frame, and the persons'
    // animation clocks, which step to the previous frame's time stamp, by one more.
    void pass()
    {
        frame_ms = kit_trace_frame_ms;
        last_tick_ms = elapsed_ms() - kit_trace_frame_ms;
        for (dynamic* object = sol_->objects; object != nullptr; object = object->next)
            object->fp_anim_time = last_tick_ms - kit_trace_frame_ms;
        ASSERT_FALSE(run_frame_pass());
    }

    test_support::ObjectKit kit_;
    ::region* sol_ = nullptr;
    dvModel* registered_body_ = nullptr;
    std::unique_ptr<GAMER_CLASS> record_;
    PERSON_CLASS* crew_ = nullptr;
    const decltype(host_services.present_frame) kept_present_ = host_services.present_frame;
};

// The soldier's hands and body, and the treatment's labels, frame by frame.
struct KitTrace {
    std::vector<std::pair<int, int>> states;
    std::vector<std::string> tracks;
    std::vector<std::pair<int, std::string>> labels;
    std::vector<std::string> lines;
    int fired = 0;

    void state(int ms, const dvItemMgr& items)
    {
        if (!states.empty() && states.back().second == items.actionState())
            return;
        states.emplace_back(ms, items.actionState());
        lines.push_back(std::to_string(ms) + " soldier state " + std::to_string(items.actionState()) + ", loaded " +
                        std::to_string(items.loadedShots(item_kit::kit_rifle, 0)) + ", carried " +
                        std::to_string(items.carriedShots(item_kit::kit_rifle, 0)));
    }

    void track(int ms, const dvItemMgr& items)
    {
        const char* const name = items.animation() >= 0 ? items.bodyModel()->getAnimationName(items.animation()) : "";
        if (!tracks.empty() && tracks.back() == name)
            return;
        tracks.emplace_back(name);
        lines.push_back(std::to_string(ms) + " soldier plays " + tracks.back());
    }

    // Each label shown, with the service clock when it appeared.
    void label(int ms, int clock)
    {
        if (fp_service_label == nullptr || (!labels.empty() && labels.back().second == fp_service_label))
            return;
        labels.emplace_back(clock, fp_service_label);
        lines.push_back(std::to_string(ms) + " label \"" + labels.back().second + "\" at service clock " +
                        std::to_string(clock));
    }

    // The times the states of the list began, in order, from from_ms on; fewer when the trace
    // holds no such run.
    std::vector<int> run_of(const std::vector<int>& wanted, int from_ms) const
    {
        std::vector<int> begun;
        for (const auto& [ms, code] : states) {
            if (ms >= from_ms && begun.size() < wanted.size() && code == wanted[begun.size()])
                begun.push_back(ms);
        }
        return begun;
    }

    int count_of(int code) const
    {
        return static_cast<int>(std::count_if(states.begin(), states.end(),
                                               [code](const std::pair<int, int>& s) { return s.second == code; }));
    }
};

TEST_F(PersonKitTraceTest, ASoldierDrawsFiresAndReloadsWhileThePlayerIsTreated)
{
    LoadoutVars loadout;
    loadout.give(class_table[kit_trace_person]);  // second in the registry, as in the type table
    dynamic* const soldier = sol_->create_object(kit_trace_person, vec3d{}, vec3d{1.0, 0.0, 0.0});
    ASSERT_NE(soldier->items, nullptr);
    dvItemMgr& items = *soldier->items;
    ASSERT_NE(items.bodyModel(), nullptr);
    EXPECT_EQ(items.inventory()[item_kit::rifle_item], 1) << "the class's rifle";
    EXPECT_EQ(items.inventory()[item_kit::rifle_ammo], kit_trace_packs) << "and its packs";
    EXPECT_EQ(items.heldKind(), -1) << "floating in space, nothing drawn on its own";
    soldier->fp_set_stance(STANCE_STAND);
    craft_slot& player = craft_slots[kit_trace_player_slot];
    fp_station_service_start(player, 0);
    ASSERT_EQ(player.fp_busy, 1) << "radiated and infected: the treatment starts";

    KitTrace trace;
    int next_shot_ms = kit_trace_draw_ms;
    int ms = 0;
    for (; ms < kit_trace_limit_ms; ms += kit_trace_frame_ms) {
        if (ms == kit_trace_draw_ms)
            items.selectWeapon(item_kit::kit_rifle);
        if (ms < kit_trace_soldier_ms && ms >= next_shot_ms && items.getWeapon() == item_kit::kit_rifle) {
            int launch = 0;
            float speed = 0.0f;
            if (items.loadedShots(item_kit::kit_rifle, 0) == 0)
                items.reload(item_kit::kit_rifle, 0, false);
            else if (items.fire(-1, &launch, &speed) == item_kit::rifle_ammo)
                ++trace.fired;
            trace.state(ms, items);
            next_shot_ms = ms + kit_trace_fire_gap_ms;
        }
        ASSERT_NO_FATAL_FAILURE(pass());
        trace.state(ms, items);
        trace.track(ms, items);
        trace.label(ms, player.fp_busy);
        if (ms >= kit_trace_soldier_ms && player.fp_busy == 0)
            break;
    }
    for (const std::string& line : trace.lines)
        std::printf("%s\n", line.c_str());
    std::printf("%d shots fired; the trace ended at %d ms\n", trace.fired, ms);

    EXPECT_EQ(trace.tracks, (std::vector<std::string>{"FlyIdle", "FlyReadyRF"}))
        << "afloat in space, it idles, then holds the rifle ready";
    // Drawn with an empty magazine it loads one at once; fired empty it loads the next. Lowering
    // and raising take 0.2 s, each half of the reload 1 s.
    const std::vector<int> reload = {ITEM_RELOAD_LOWER, ITEM_RELOADING, ITEM_RELOAD_RAISE, ITEM_DRAWING, ITEM_READY};
    const int lengths[] = {200, 1000, 1000, 200};
    int from = kit_trace_draw_ms;
    for (int run = 0; run < 2; ++run) {
        SCOPED_TRACE(run);
        const std::vector<int> begun = trace.run_of(reload, from);
        ASSERT_EQ(begun.size(), reload.size());
        for (size_t i = 0; i < std::size(lengths); ++i)
            EXPECT_NEAR(begun[i + 1] - begun[i], lengths[i], kit_trace_frame_ms) << "state " << reload[i];
        from = begun.back() + 1;
    }
    EXPECT_EQ(trace.fired, 43) << "a magazine of 30, a reload, and 13 more";
    EXPECT_EQ(trace.count_of(ITEM_RECOIL), trace.fired) << "every shot recoils";
    EXPECT_EQ(items.loadedShots(item_kit::kit_rifle, 0), 17);
    EXPECT_EQ(items.carriedShots(item_kit::kit_rifle, 0), 60) << "two of the four packs taken";

    // The treatment's labels at their places on the service clock, which the on-foot command step
    // and the object update both advance, each by the frame time.
    struct Shown {
        int clock_ms;
        const char* label;
    };
    const Shown wanted[] = {{500, " CHECKING RADIATION "}, {1500, " DERADIATING "}, {3500, " CHECKING INFECTION "},
        {5500, " INNOCULATING "}, {7100, " ANALYZING INJURIES "}, {10100, " PERFORMING SURGERY "},
        {19100, " ANALYZING INJURIES "}, {22100, " PERFORMING FURTHER SURGICAL PROCEDURES "},
        {24600, " CHECKING FATIGUE "}, {27600, " ADMINISTERING FF BOOSTERS "}, {30400, " TREATMENT COMPLETED "},
        {31400, ""}};
    ASSERT_EQ(trace.labels.size(), std::size(wanted));
    for (size_t i = 0; i < std::size(wanted); ++i) {
        SCOPED_TRACE(wanted[i].label);
        EXPECT_EQ(trace.labels[i].second, wanted[i].label);
        EXPECT_GT(trace.labels[i].first, wanted[i].clock_ms);
        EXPECT_LE(trace.labels[i].first, wanted[i].clock_ms + kit_trace_label_slack_ms) << "within a few frames";
    }
    EXPECT_EQ(crew_->getFlags() & (PERSON_RADIATED | PERSON_INFECTED), 0) << "radiation and infection cured";
    EXPECT_EQ(crew_->getHealth(), 100);
}

}  // namespace
