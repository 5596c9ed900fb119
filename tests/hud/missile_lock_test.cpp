// The missile lock: a searching reticle on its target starts tracking, a target within the
// missile's range locks with one announcement, leaving the range or an EMD hit drops it, and the
// command craft's officer warns against locking a friend.
#include <gtest/gtest.h>

#include <algorithm>
#include <initializer_list>
#include <optional>
#include <string>
#include <vector>

#include "core/fixed_math.h"
#include "core/frame_clock.h"
#include "core/item_defs.h"
#include "draw/view_projection.h"
#include "hud/cockpit_view.h"
#include "hud/hud_colour.h"
#include "hud/hud_panels.h"
#include "hud/missile_lock.h"
#include "hud/missile_status.h"
#include "objects/craft_control.h"
#include "objects/craft_slots.h"
#include "objects/dynamic.h"
#include "render/host_services.h"
#include "sensor_fixture.h"
#include "ship/comm_messages.h"
#include "ship/gamer.h"
#include "sound/voice_queue.h"
#include "support/comm_keys.h"
#include "support/crew_record_kit.h"
#include "support/fake_sound.h"
#include "support/hud_recorder.h"
#include "support/screen_size.h"
#include "world/command_state.h"

namespace {

using sensor_test::SensorFixture;

// Drives the missile lock with a target placed on or off the nose, then reads the lock record, the
// recorded drawing and the sounds. aim() arms the craft and puts the reticle on the target; after
// that missile_lock_update moves the state from 0, searching, through 1, tracking, to 2, locked,
// one step a call. missile_lock_reticle_draw is not passive either: it moves a searching reticle
// and can send a lock back to 0. The view settings, the lock records in the craft slots and the
// voice queue are globals, so what one call leaves there is what the next one starts from.
class MissileLockTest : public SensorFixture {
protected:
    void SetUp() override
    {
        SensorFixture::SetUp();
        view_center_y = 240;
        // 479 and 639 are the last row and column of the 640 by 480 screen, so the view fills it
        // and a reticle on screen is not dropped for lying outside.
        hud_view_rect = {479, 0, 639, 0};
        sine_table_fill();
        projection_matrix.m[0][0] = 1.0f;
        projection_matrix.m[1][1] = 1.0f;
        // Both loadouts are emptied before entry 0 gets the missile, so weapon slot 0, the one
        // aim() selects, holds it whether the test flies the fighter or the command craft.
        for (int16_t& item : record.fighters[0].loadout)
            item = no_item;
        for (int16_t& item : record.weaponLoad)
            item = no_item;
        record.fighters[0].loadout[0] = test_support::sensor_missile_item;
        record.weaponLoad[0] = test_support::sensor_missile_item;
        comm_messages_init();
        // Drops whatever the set-up itself recorded, so that a test sees only the calls it causes.
        clear_recorded_calls();
        // After the kit's scene files, which take over the file layer.
        sound.emplace(std::initializer_list<const char*>{"DVV5.WAV", "BEEP10.WAV"});
    }

    void TearDown() override
    {
        // The lock records sit in the global craft slots and would carry their target and state
        // into the next test. Slot 0 is the command craft and has a whole row of them; for slot 1
        // the first is enough.
        for (int k = 0; k < mtd_states_command_craft; ++k)
            mtd_state_reset(craft_slots[0].mtd_states[k]);
        mtd_state_reset(craft_slots[1].mtd_states[0]);
        comm_messages_flush();
        sound.reset();
        view_center_y = kept_centre_y_;
        hud_view_rect = kept_view_;
        blink_on = 0;
        hud_blink_phase = 0;
        SensorFixture::TearDown();
    }

    // Aims record 0 of the flown craft's first slot at the target, the reticle on it.
    lock_record& aim(craft_control& flown, dynamic* target)
    {
        flown.weapons_armed = 1;
        lock_record& lock = flown.mtd_states[0];
        lock.weapon_slot = 0;
        lock.target = target;
        lock.state = 0;
        // The position is turned into the view's axes before it is projected, so the reticle
        // starts on the pixel where the target appears. For a target straight ahead that is the
        // view's centre.
        vec3d at;
        frame3d_rotate(at, view, target->pos);
        int sx = 0;
        int sy = 0;
        project_point(at.x, at.y, at.z, sx, sy);
        // The record keeps 16-bit coordinates, so aim() suits targets in front of the eye. One
        // almost square to the side can project beyond that range.
        lock.x = static_cast<int16_t>(sx);
        lock.y = static_cast<int16_t>(sy);
        return lock;
    }

    // Counts from SetUp onwards. Emptying the voice queue does not set it back, so a test that
    // wants the beeps of one step must subtract the earlier count.
    size_t beeps() const { return sound->device().lines("play BEEP10").size(); }
    // The lock voice was queued since the queue was last emptied.
    bool spoken() const
    {
        const std::vector<std::string> voices = sound->voices();
        return std::find(voices.begin(), voices.end(), "DVV5.WAV") != voices.end();
    }

    // Read while the fixture is being constructed, before SetUp overwrites the globals, which is
    // what lets TearDown put them back.
    const int kept_centre_y_ = view_center_y;
    const hud_rect kept_view_ = hud_view_rect;
    test_support::ScreenSizeScope screen{640, 480};
    test_support::CrewRecordKit kit;
    GAMER_CLASS& record = *kit.record;
    std::optional<test_support::SoundRecording> sound;
    test_support::HudRecorder recorder;
    frame3d view = sensor_test::nose_view();
};

TEST_F(MissileLockTest, ALockSpeaksOnceAndLeavingTheRangeDropsItSilently)
{
    dynamic* const enemy = make(test_support::SENSOR_CRUISER, {2000, 0, 0});
    lock_record& lock = aim(control(), enemy);
    ASSERT_TRUE(missile_tracking_active());

    struct Step {
        double distance;
        int state;
        bool spoken;
    };
    // The steps share one record, and each starts from the state the one before it left, so their
    // order matters. Leaving the range takes the state from 2 to 1, not to 0, which is why a
    // single update at 3000 is enough to lock again.
    const Step steps[] = {
        {2000, 1, false},  // the reticle on the target starts tracking
        {2000, 2, true},   // within range: locked, announced
        {2000, 2, false},  // still locked: no second announcement
        {6000, 1, false},  // out of range: tracking again, silently
        {3000, 2, true},   // back in range: announced again
        {50, 1, false},    // too close for the missile
    };
    for (const Step& s : steps) {
        // The announcement is judged for each step alone: the queue is emptied and the beeps so
        // far are noted before the update.
        voice_queue.clear();
        const size_t beeped = beeps();
        enemy->pos = {s.distance, 0, 0};
        missile_lock_update(view);
        EXPECT_EQ(lock.state, s.state) << s.distance;
        EXPECT_EQ(spoken(), s.spoken) << s.distance;
        EXPECT_EQ(beeps() - beeped, s.spoken ? 1u : 0u) << s.distance;
    }
}

TEST_F(MissileLockTest, AnEmdHitOrUnarmedWeaponsDropTheLock)
{
    dynamic* const enemy = make(test_support::SENSOR_CRUISER, {2000, 0, 0});
    lock_record& lock = aim(control(), enemy);
    // Two updates are needed: the first takes the state from 0 to 1, the second from 1 to 2.
    missile_lock_update(view);
    missile_lock_update(view);
    ASSERT_EQ(lock.state, 2);
    player->coll_flags |= COLL_COUNTERMEASURES;
    missile_lock_update(view);
    EXPECT_EQ(lock.state, 0) << "an EMD hit drops every lock to searching";
    player->coll_flags = 0;

    // Set back to a full lock by hand, with the hit flag cleared, so that the 2 found below shows
    // an update that left the record untouched. What ends with unarmed weapons is the tracking as
    // a whole, not the stored state.
    lock.state = 2;
    control().weapons_armed = 0;
    missile_lock_update(view);
    EXPECT_EQ(lock.state, 2) << "unarmed, nothing tracks";
    EXPECT_FALSE(missile_tracking_active());
}

TEST_F(MissileLockTest, TheFirstRecordSearchesAgainWhenTheTargetLeavesTheView)
{
    dynamic* const enemy = make(test_support::SENSOR_CRUISER, {2000, 0, 0});
    lock_record& lock = aim(control(), enemy);
    lock.state = 2;
    // Straight behind at the same 2000 units, so it is the direction and not the range that drops
    // the lock.
    enemy->pos = {-2000, 0, 0};
    missile_lock_update(view);
    EXPECT_EQ(lock.state, 0);

    // A missile that cannot engage the target's class searches as well.
    enemy->pos = {2000, 0, 0};
    // The target is in front and in range again, so only its class is left to drop the lock.
    enemy->objdef_index = test_support::SENSOR_PERSON;
    lock.state = 2;
    missile_lock_update(view);
    EXPECT_EQ(lock.state, 0);
}

TEST_F(MissileLockTest, TheCommandCraftWarnsAgainstLockingAFriend)
{
    // The command craft is slot 0. It gets the same race as the target made below, which is what
    // makes that target a friend.
    craft_slot& ship = craft_slots[0];
    ship.objdef_index = test_support::SENSOR_CRUISER;
    ship.race = test_support::sensor_player_race;
    ship.side = test_support::sensor_military;
    ship.region = space;
    player_craft = &ship;
    dynamic* const friendly = make(test_support::SENSOR_CRUISER, {2000, 0, 0}, test_support::sensor_player_race);
    lock_record& lock = aim(ship, friendly);
    missile_lock_update(view);
    missile_lock_update(view);
    EXPECT_EQ(lock.state, 2);
    // The whole list is compared, so this also checks that the warning was asked for once over the
    // two updates. The lock itself still goes through, with its voice but without the beep.
    EXPECT_EQ(test_support::comm_texts_asked(), std::vector<std::string>{"DVV83CCM"});
    EXPECT_EQ(beeps(), 0u) << "the beep is for hostile targets";
    EXPECT_EQ(sound->voices(), std::vector<std::string>{"DVV5.WAV"});
}

TEST_F(MissileLockTest, MunitionClassesSuitTheirTargets)
{
    dynamic* const cruiser = make(test_support::SENSOR_CRUISER, {2000, 0, 0});
    struct Case {
        int munition;
        region* where;
        int16_t target_type;
        int answer;
    };
    // A munition that suits the target is answered with its own class, any other with 0. The
    // region counts as much as the target's type: the missile suits the cruiser in space, yet the
    // same pair gives 0 on terra.
    const Case cases[] = {
        {test_support::SENSOR_MISSILE, space, test_support::SENSOR_CRUISER, test_support::SENSOR_MISSILE},
        {test_support::SENSOR_PERSON, space, test_support::SENSOR_CRUISER, 0},   // a surface munition
        {test_support::SENSOR_MISSILE, space, test_support::SENSOR_PERSON, 0},   // a surface target
        {test_support::SENSOR_PERSON, terra, test_support::SENSOR_PERSON, test_support::SENSOR_PERSON},
        {test_support::SENSOR_MISSILE, terra, test_support::SENSOR_CRUISER, 0},  // no surface or air class
        {0, space, test_support::SENSOR_CRUISER, 0},
    };
    for (const Case& c : cases) {
        // One object serves all the cases, with only its region and type overwritten, so nothing
        // else can change the answer.
        cruiser->region = c.where;
        cruiser->objdef_index = c.target_type;
        EXPECT_EQ(weapon_class_matches(c.munition, cruiser), c.answer) << c.munition << " on " << c.target_type;
    }
    EXPECT_EQ(weapon_class_matches(test_support::SENSOR_MISSILE, nullptr), 0);
}

TEST_F(MissileLockTest, TheDialIsRedAndBlinksWhileTheMissileCannotLockTheTarget)
{
    dynamic* const enemy = make(test_support::SENSOR_CRUISER, {2000, 0, 0});
    aim(control(), enemy);
    struct Case {
        int16_t target_type;
        int blink;
        int colour;  // of the dial's circle, -1 for none
    };
    // The blink matters only for an unsuitable target. The cruiser's circle is drawn in the HUD
    // colour in both phases; the person's is drawn in colour 4 in phase 0 and left out in phase 1.
    const Case cases[] = {
        {test_support::SENSOR_CRUISER, 0, hud_colour()},
        {test_support::SENSOR_CRUISER, 1, hud_colour()},
        {test_support::SENSOR_PERSON, 0, 4},
        {test_support::SENSOR_PERSON, 1, -1},
    };
    for (const Case& c : cases) {
        enemy->objdef_index = c.target_type;
        blink_on = c.blink;
        recorder.clear();
        missile_lock_reticle_draw(320, 240, 40);
        const std::vector<test_support::hud_call> circles = recorder.of(test_support::hud_op::circle);
        ASSERT_EQ(circles.size(), c.colour < 0 ? 0u : 1u) << c.target_type << " " << c.blink;
        if (c.colour >= 0) {
            EXPECT_EQ(circles[0].colour, static_cast<uint32_t>(c.colour));
            EXPECT_EQ(circles[0].at[2], 20) << "a short-range missile's dial keeps its smallest size";
        }
    }
    // The target's distance is the filled arrow: 2000 less both radii of a full turn of 110000.
    enemy->objdef_index = test_support::SENSOR_CRUISER;
    blink_on = 0;
    recorder.clear();
    missile_lock_reticle_draw(320, 240, 40);
    const std::vector<test_support::hud_call> filled = recorder.of(test_support::hud_op::triangle);
    ASSERT_EQ(filled.size(), 1u);
    // 2000 - 10 - 10 is 1980, and 1980 / 110000 is 0.018 of a turn, about 6.5 degrees. On a dial
    // of radius 20 the tip lies 20 * sin 6.5 = 2.3 to the right and 20 * cos 6.5 = 19.9 up, hence
    // 2 and 20.
    EXPECT_EQ(filled[0].at[0], 320 + 2) << "a little right of straight up";
    EXPECT_EQ(filled[0].at[1], 240 - 20);
}

TEST_F(MissileLockTest, TheReticleWandersWhileSearchingAndWarnsOfAFriend)
{
    dynamic* const enemy = make(test_support::SENSOR_CRUISER, {2000, 0, 0});
    dynamic* const friendly = make(test_support::SENSOR_CRUISER, {2000, 0, 0}, test_support::sensor_player_race);
    lock_record& lock = aim(control(), enemy);
    lock.state = 0;
    frame_ms = 16;
    missile_lock_reticle_draw(320, 240, 40);
    // The offsets 64 and 32 belong to angles still at 0, so the position is worked out before the
    // frame moves the angles on. The 16 ms then take them to 1024 and 464.
    EXPECT_EQ(lock.x, 320 + 2 * 32) << "cos 0 of angle a";
    EXPECT_EQ(lock.y, 240 + 32);
    EXPECT_EQ(lock.angle_a, 64 * 16);
    EXPECT_EQ(lock.angle_b, 29 * 16);
    // Without the pause the second drawing would take angle_a on to 2048.
    pause_count = 1;
    missile_lock_reticle_draw(320, 240, 40);
    EXPECT_EQ(lock.angle_a, 64 * 16) << "paused, the reticle rests";
    pause_count = 0;

    struct Case {
        dynamic* target;
        int state;
        int blink;
        int fast_blink;
        size_t lines;  // the reticle's four, the warning's two, the dial's arrows' six
    };
    // The friend's warning needs the fast blink's on phase and a visible reticle. With the slow
    // blink on, both disappear and only the dial's six lines are left.
    const Case cases[] = {
        {enemy, 1, 0, 1, 4 + 6},
        {friendly, 1, 0, 1, 4 + 2 + 6},
        {friendly, 1, 0, 0, 4 + 6},
        {friendly, 1, 1, 1, 0 + 6},  // tracking hides with the slow blink; the dial's far arrow too
        {enemy, 2, 0, 0, 0 + 6},     // locked shows with the fast blink
    };
    for (const Case& c : cases) {
        lock.target = c.target;
        lock.state = c.state;
        // The searching part above moved the reticle away, so each case puts it back at the
        // centre, well inside the view.
        lock.x = 320;
        lock.y = 240;
        blink_on = c.blink;
        hud_blink_phase = c.fast_blink;
        recorder.clear();
        missile_lock_reticle_draw(320, 240, 40);
        EXPECT_EQ(recorder.of(test_support::hud_op::line).size(), c.lines)
            << c.state << " " << c.blink << c.fast_blink << (c.target == friendly ? " friend" : "");
    }
}

TEST_F(MissileLockTest, ALockOutsideTheViewSearchesAgainUnlessTheCraftIsAnAtv)
{
    dynamic* const enemy = make(test_support::SENSOR_CRUISER, {2000, 0, 0});
    lock_record& lock = aim(control(), enemy);
    // The view now runs from 100 to 500 across and from 100 to 300 down, so a reticle at 50, 200
    // is outside on the left only.
    hud_view_rect = {300, 100, 500, 100};
    for (const uint8_t atv : {0, 1}) {
        control().is_atv = atv;
        // Set again on each pass, because the first one, with a craft that is no ATV, leaves the
        // state at 0.
        lock.state = 2;
        lock.x = 50;
        lock.y = 200;
        missile_lock_reticle_draw(320, 240, 40);
        EXPECT_EQ(lock.state, atv != 0 ? 2 : 0) << int{atv};
    }
    // The flag lives in a global craft slot that outlasts this test.
    control().is_atv = 0;
}

}  // namespace
