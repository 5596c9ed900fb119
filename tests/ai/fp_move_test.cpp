/*
 * Runs fp_move for single frames on a player whose keys, stance, medium and equipment are set by
 * hand, then reads back the speed, velocity, orientation and state label. The cases cover walking
 * and running, swimming, the jetpack, the mouse, a beam-down and a person with no item manager;
 * fp_jet_flame and the label helpers are called directly. Cases in a table share one world, so
 * each starts with fresh(). Globals and borrowed models that fresh() does not reset are put back
 * by the test that changed them.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <initializer_list>

#include "ai/fp_move_steps.h"
#include "ai/fp_input.h"
#include "ai/fp_services.h"
#include "ai/person_gait.h"
#include "draw/camera_view.h"
#include "model/dv_model.h"
#include "model/model_tag.h"
#include "objects/craft_control.h"
#include "render/host_services.h"
#include "support/on_foot_world.h"
#include "tests/ai/item_table_kit.h"

namespace on_foot_test {
namespace {

constexpr int move_frame_ms = 40;
// Angles here are 32-bit fractions of a full turn: 0x1C71C71C is 477218588, one ninth of 2^32, so
// 360 / 9 = 40 degrees.
constexpr uint32_t move_tilt_40_degrees = 0x1C71C71Cu;
constexpr uint8_t move_key_left_shift = 0x2A;

class FpMove : public testing::Test, protected OnFootWorld {
protected:
    // The player standing on flat ground with nothing held, no keys down.
    void fresh()
    {
        // A held key stays down from one case to the next, so the keys the tables use are let go
        // here. Left shift is not in this list: a test that holds it has to release it itself.
        for (uint8_t key : {of_key_w, of_key_s, of_key_a, of_key_q, of_key_f, of_key_left_ctrl, of_key_left_alt})
            release(key);
        player->region = terra;
        player->on_ground = 1;
        player->move_mode = MOVE_FOLLOW;
        player->fp_byte_g = 0;
        player->fp_ride = 0;
        player->fp_stamina = 60000;
        player->fp_throw_ms = 0;
        player->fp_selected = -1;
        player->fp_flying = 0;
        player->pos = {};
        vec3d_clear(player->vel);
        // With the identity frame x points ahead and z up, which is what the velocity checks below
        // rely on. It also undoes the tilt or turn of the case before.
        frame3d_identity(player->orient);
        items.setStance(STANCE_STAND);
        items.setGait(GAIT_STOP);
        craft_control_of(player)->control_word_c = 0;
        crew->setAilment(0);
        inventory[jetpack_item()] = 0;
    }
    static int jetpack_item() { return item_id_by_code("ITM_FPI_JETPACK"); }
    void frame(int ms = move_frame_ms) { fp_move(player, ms); }
};

TEST_F(FpMove, TheLabelSaysWhatTheHeldKeysDo)
{
    struct label_case {
        const char* what;
        std::initializer_list<uint8_t> keys;
        uint8_t run_toggle;
        uint8_t move_mode;
        bool jetpack;
        const char* label;
    };
    const label_case cases[] = {
        {"standing", {}, 0, MOVE_FOLLOW, false, "STAND"},
        {"walking", {of_key_w}, 0, MOVE_FOLLOW, false, "WALK"},
        {"running", {of_key_w}, 1, MOVE_FOLLOW, false, "RUN "},
        {"stepping left", {of_key_a}, 0, MOVE_FOLLOW, false, "WALK LEFT"},
        {"walking back", {of_key_s}, 0, MOVE_FOLLOW, false, "WALK BACKWARDS"},
        {"turning", {of_key_q}, 0, MOVE_FOLLOW, false, "STAND TURN LEFT"},
        {"wading", {of_key_w}, 0, MOVE_FLOATING, false, "WADE AHEAD"},
        {"treading water", {}, 0, MOVE_FLOATING, false, "TREAD WATER"},
        {"lifting off", {of_key_f}, 0, MOVE_FOLLOW, true, "FLY ASCEND"},
    };
    for (const label_case& c : cases) {
        fresh();
        player->fp_byte_g = c.run_toggle;
        player->move_mode = c.move_mode;
        // Floating goes with no ground underfoot; fresh() has just put the player back on it.
        if (c.move_mode == MOVE_FLOATING)
            player->on_ground = 0;
        inventory[jetpack_item()] = c.jetpack ? 1 : 0;
        // The size is tested first because begin() of an empty list must not be dereferenced. The
        // turning case gets its turn word set by hand as well as the key.
        if (c.keys.size() != 0 && *c.keys.begin() == of_key_q)
            craft_control_of(player)->control_word_c = 250;
        for (uint8_t key : c.keys)
            hold(key);
        frame();
        EXPECT_STREQ(player->fp_state_text, c.label) << c.what;
    }
}

// W is held and the speed starts at 5, so the zero comes from the reset and not from idle keys.
// Item 24 with 3000 ms on its fuse would lose time in a frame of real length, as the modifier test
// shows with 2960.
TEST_F(FpMove, AFrameOfNoTimeOnlyResetsTheSpeedAndTheLabel)
{
    fresh();
    hold(of_key_w);
    player->speed = 5.0f;
    player->vel = {1.0, 2.0, 3.0};
    player->fp_selected = 24;
    player->fp_throw_ms = 3000;
    std::strcpy(player->fp_state_text, "OLD");
    frame(0);
    EXPECT_EQ(player->speed, 0.0f);
    EXPECT_STREQ(player->fp_state_text, "");
    EXPECT_EQ(player->vel.y, 2.0) << "the velocity is left alone";
    EXPECT_EQ(player->fp_throw_ms, 3000) << "no fuse runs";
}

// The first frame after the world is built only brings the mouse back to the middle across: a
// mouse the menus left aside does not swing the person round. From the next frame it turns him.
TEST_F(FpMove, TheFirstFrameOnlyRecentresTheMouse)
{
    fresh();
    // These are globals that outlive the fixture, so the old value is kept here and put back at
    // the end, or later tests would start in another view or skip their first frame.
    const uint8_t first_frame = fp_first_frame;
    view_mode = view_mode_on_foot;
    fp_first_frame = 1;
    *fp_input.mouse_x = 600;
    *fp_input.mouse_y = 100;
    frame();
    EXPECT_EQ(player->orient.rotation[0][0], 1.0f) << "not turned";
    EXPECT_EQ(*fp_input.mouse_x, screen_width / 2);
    EXPECT_EQ(*fp_input.mouse_y, 100) << "recentred across only";
    EXPECT_EQ(fp_first_frame, 0);
    *fp_input.mouse_x = 600;
    frame();
    // The entry is the cosine of the turn: below 0.99 means more than about 8 degrees, well beyond
    // rounding, while exactly 1 on the first frame means no turn was applied.
    EXPECT_LT(player->orient.rotation[0][0], 0.99f) << "turned on the next frame";
    view_mode = 0;
    fp_look_pitch = 0;
    fp_first_frame = first_frame;
}

// Speed 0 shows that W was ignored, while three other things must go on in the same frame: the
// fuse falls from 3000 to 2960, the accumulator leaves the zero it was set to, and the body turns
// by the turn word.
TEST_F(FpMove, LeftCtrlOrAltStopTheKeysButNotTheFuseTurningOrFatigue)
{
    for (uint8_t modifier : {of_key_left_ctrl, of_key_left_alt}) {
        fresh();
        hold(modifier);
        hold(of_key_w);
        player->on_ground = 0;  // flying on the jet: the air turn still runs
        craft_control_of(player)->control_word_c = 250;
        player->fp_ride = 1;
        items.setStance(STANCE_FLY);
        player->fp_selected = 24;
        player->fp_throw_ms = 3000;
        player->fp_word_a = 0;
        frame();
        EXPECT_EQ(player->speed, 0.0f) << int(modifier);
        EXPECT_EQ(player->fp_throw_ms, 3000 - move_frame_ms) << int(modifier);
        EXPECT_NE(player->fp_word_a, 0) << int(modifier);
        EXPECT_LT(player->orient.rotation[0][0], 1.0f) << "the body turned in the air, " << int(modifier);
    }
}

// A refused run falls back to the walking speed of 2.5 instead of stopping the person. The ailment
// limit lies between 85, which still runs at 8, and 86, which does not.
TEST_F(FpMove, RunningIsRefusedOnASlopeAndWhenTooTired)
{
    struct run_case {
        const char* what;
        bool tilted;
        int8_t ailment;
        float speed;
    };
    const run_case cases[] = {
        {"flat and fresh", false, 0, 8.0f},
        {"a slope of 40 degrees", true, 0, 2.5f},
        {"worn out", false, 86, 2.5f},
        {"just not worn out", false, 85, 8.0f},
    };
    for (const run_case& c : cases) {
        fresh();
        player->fp_byte_g = 1;
        if (c.tilted)
            frame3d_rotate_x(player->orient, move_tilt_40_degrees);
        crew->setAilment(c.ailment);
        hold(of_key_w);
        frame();
        EXPECT_FLOAT_EQ(player->speed, c.speed) << c.what;
    }
}

// Fuel is kept in fp_stamina and the limits are inclusive: 1200 is enough on a planet and 1199 is
// not, while space asks for 9000. The last block has plenty of fuel but no pack, which fresh()
// took away, so fuel alone does not light the jet.
TEST_F(FpMove, TheJetpackIgnitesOnlyWithEnoughFuel)
{
    struct jet_case {
        bool in_space;
        int32_t fuel;
        int32_t jet;
    };
    const jet_case cases[] = {{false, 1199, 0}, {false, 1200, 1}, {true, 8999, 0}, {true, 9000, 1}};
    for (const jet_case& c : cases) {
        fresh();
        player_in(c.in_space ? space : terra);
        inventory[jetpack_item()] = 1;
        player->fp_stamina = c.fuel;
        hold(of_key_f);
        frame();
        EXPECT_EQ(player->fp_ride, c.jet) << (c.in_space ? "space " : "planet ") << c.fuel;
    }
    fresh();
    player->fp_stamina = 60000;
    hold(of_key_f);
    frame();
    EXPECT_EQ(player->fp_ride, 0) << "no jetpack carried";
}

// The up key is held in both passes; adding W turns the whole thrust forward. The vertical speed
// must then be exactly 0, not merely smaller.
TEST_F(FpMove, OnAPlanetForwardWithTheJetThrustsAheadWithoutRising)
{
    for (bool forward : {false, true}) {
        fresh();
        inventory[jetpack_item()] = 1;
        player->on_ground = 0;
        player->fp_ride = 1;
        items.setStance(STANCE_FLY);
        hold(of_key_f);
        if (forward)
            hold(of_key_w);
        frame();
        if (forward) {
            EXPECT_STREQ(player->fp_state_text, "FLY AHEAD");
            EXPECT_GT(player->vel.x, 0.0);
            EXPECT_EQ(player->vel.z, 0.0);
        } else {
            EXPECT_STREQ(player->fp_state_text, "FLY ASCEND");
            EXPECT_GT(player->vel.z, 0.0);
        }
    }
}

// No jetpack is carried here, so the upward speed comes from the jump and the stance changes to
// STANCE_JUMP.
TEST_F(FpMove, TheUpKeyOnTheSeaBedJumpsOffIt)
{
    fresh();
    player->move_mode = MOVE_ON_SEABED;
    hold(of_key_f);
    frame();
    EXPECT_EQ(items.stance(), STANCE_JUMP);
    EXPECT_GT(player->vel.z, 0.0);
}

TEST_F(FpMove, APersonWithoutEquipmentIsEquippedBeforeItMoves)
{
    fresh();
    player->items = nullptr;
    hold(of_key_w);
    frame();
    ASSERT_NE(player->items, nullptr);
    EXPECT_STREQ(player->fp_state_text, "WALK");
    // The manager fp_move created is freed here, and the pointer goes back to the fixture's own
    // one, which is a member and must not be deleted.
    delete player->items;
    player->items = &items;
}

// A freshly set-up item manager holds no stance yet (-1): the person counts as standing, so
// walking sets the walking gait and says so.
TEST_F(FpMove, APersonWhoseStanceIsNotSetYetWalksAsStanding)
{
    fresh();
    items.setStance(-1);
    hold(of_key_w);
    frame();
    EXPECT_STREQ(player->fp_state_text, "WALK");
    EXPECT_EQ(items.motion(), GAIT_WALK);
}

// A model whose transporter shimmer is as far along as the test says.
class beam_shimmer_model : public dvModel {
public:
    // Read by fp_move as the share of the effect that has run. In the cases below 0.5 holds the
    // player, while both 0 and 1 let him go.
    float progress = 0.0f;
    float effectProgress() const override { return progress; }
};

// The transporter put the player down: he stands still while the shimmer runs, and its end (or a
// shimmer still waiting for its first drawing) lets him go, on his order's state.
TEST_F(FpMove, ABeamedDownPlayerStandsStillUntilTheShimmerEnds)
{
    struct beam_case {
        const char* what;
        float progress;
        uint8_t order;
        uint8_t state_after;
    };
    // ORDER_HOLD leads to AI_STATE_HALT and order 0 to AI_STATE_WAYFOLLOW.
    const beam_case cases[] = {
        {"half way", 0.5f, 0, AI_STATE_BEAM_DOWN},
        {"run its course", 1.0f, 0, AI_STATE_WAYFOLLOW},
        {"not drawn yet", 0.0f, 0, AI_STATE_WAYFOLLOW},
        {"run its course on hold", 1.0f, ORDER_HOLD, AI_STATE_HALT},
    };
    beam_shimmer_model shimmer;
    dvModel* const model_before = player->model_instance;
    for (const beam_case& c : cases) {
        fresh();
        player->model_instance = &shimmer;
        shimmer.progress = c.progress;
        player->order = c.order;
        player->ai_state = AI_STATE_BEAM_DOWN;
        player->coll_flags = COLL_CLOAK_FADE;
        player->fx_timer = 0;
        hold(of_key_w);
        frame();
        EXPECT_EQ(player->ai_state, c.state_after) << c.what;
        // The frame that ends the beam still takes no step, though W is down; walking at 2.5
        // starts with the second frame() call. The end also sets fx_timer to 5000 and clears the
        // fade flag, and neither may happen half way.
        EXPECT_EQ(player->speed, 0.0f) << "no step while beaming, " << c.what;
        const bool ended = c.state_after != AI_STATE_BEAM_DOWN;
        EXPECT_EQ(player->fx_timer, ended ? 5000 : 0) << c.what;
        EXPECT_EQ(player->coll_flags & COLL_CLOAK_FADE, ended ? 0 : COLL_CLOAK_FADE) << c.what;
        frame();
        EXPECT_EQ(player->speed, ended ? 2.5f : 0.0f) << "walks once down, " << c.what;
    }
    // The shimmer is a local object, so the player must not keep pointing at it after the test.
    player->model_instance = model_before;
    player->order = 0;
    player->ai_state = 0;
}

// Turning in the air, the body pivots about its centre, a radius up its up axis from its origin.
TEST_F(FpMove, InTheAirTheBodyTurnsAboutItsCentre)
{
    fresh();
    inventory[jetpack_item()] = 1;
    player->on_ground = 0;
    player->fp_ride = 1;
    items.setStance(STANCE_FLY);
    player->pos = {10.0, 20.0, 30.0};
    player->orient.origin = player->pos;
    player_in(space);
    hold(move_key_left_shift);  // with W: pitching down
    hold(of_key_w);
    vec3d up;
    frame3d_get_column(up, player->orient, 2);
    // The radius is 2: with the upright start the centre is (10, 20, 32). The same point is worked
    // out again from the new origin and up axis after the turn, and the two must agree.
    const vec3d centre{10.0 + up.x * 2.0, 20.0 + up.y * 2.0, 30.0 + up.z * 2.0};
    frame(200);
    frame3d_get_column(up, player->orient, 2);
    // Moving 0.05 sideways at a distance of 2 takes a tilt of about 1.4 degrees. Without this
    // check a body that never turned would pass the centre checks.
    EXPECT_GT(std::fabs(player->pos.x - 10.0), 0.05) << "the origin swung round";
    // The frame is made orthonormal again after the turn, which moves its axes a little.
    EXPECT_NEAR(player->pos.x + up.x * 2.0, centre.x, 2e-3);
    EXPECT_NEAR(player->pos.y + up.y * 2.0, centre.y, 2e-3);
    EXPECT_NEAR(player->pos.z + up.z * 2.0, centre.z, 2e-3);
    // The position is held both in pos and in the frame's origin, and the two have to move
    // together.
    EXPECT_EQ(player->orient.origin.x, player->pos.x);
    release(move_key_left_shift);
    player_in(terra);
}

// The jet's flame burns on the model's "jetpack" trail nodes only, and goes out with the jet.
TEST_F(FpMove, TheJetFlameBurnsOnlyOnTheJetpackNodes)
{
    // Both nodes carry the same kind of tag, so the node's name is the one thing that can tell
    // them apart.
    auto body = test_support::model_node("body", {{TAG_CONTRAIL, dvVector(0, 0, -1), dvVector(0, 0, -2)}});
    dvModel* const pack =
        test_support::add_child(*body, test_support::model_node("jetpack", {{TAG_CONTRAIL, dvVector(0, 0, -1), dvVector(0, 0, -2)}}));
    dvModel* const model_before = player->model_instance;
    player->model_instance = body.get();
    player->fx_flags = 0;
    player->fp_byte_j = 0;
    player->fp_ride = 1;
    fp_jet_flame(*player);
    EXPECT_NE(pack->tags->effect, nullptr) << "the jetpack burns";
    EXPECT_EQ(body->tags->effect, nullptr) << "the body does not";
    // The mask covers both flags, so this asks for the started flag set and the no-effect flag
    // clear.
    EXPECT_EQ(player->fx_flags & (FX_EFFECTS_STARTED | FX_NO_EFFECT), FX_EFFECTS_STARTED);
    player->fp_ride = 0;
    fp_jet_flame(*player);
    EXPECT_EQ(pack->tags->effect, nullptr) << "out with the jet";
    EXPECT_EQ(player->fp_byte_j, 0);
    player->model_instance = model_before;
}

TEST(FpMoveLabel, AppendingStopsAtTheEndOfTheBuffer)
{
    // The eight bytes past the label size are a guard filled with 'x'; the first of them is
    // checked after the append.
    char label[fp_label_size + 8];
    std::memset(label, 'x', sizeof label);
    // This text has 34 characters and the next one 11, 45 together. The cut is exercised only
    // while fp_label_size is 45 or less, so a larger buffer needs longer texts here.
    fp_label_set(label, "CROUCH CROUCH CROUCH CROUCH CROUCH");
    fp_label_append(label, " TURN RIGHT");
    EXPECT_EQ(std::strlen(label), fp_label_size - 1);
    EXPECT_EQ(label[fp_label_size], 'x') << "nothing written past the buffer";
}

}  // namespace
}  // namespace on_foot_test
