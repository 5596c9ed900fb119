// Object drawing: which objects a pass takes, which the scene or the object view hides, the draw
// flag of the player's own object, and what reaches the model with which lighting and detail.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "core/object_types.h"
#include "core/region_table.h"
#include "draw/bitmap_cache.h"
#include "draw/camera_view.h"
#include "hud/cockpit_zoom.h"
#include "model/dv_model.h"
#include "objects/craft_slots.h"
#include "objects/dynamic.h"
#include "objects/object_effects.h"
#include "scene/object_drawing.h"
#include "tests/scene/scene_gfx.h"
#include "world/anomalies.h"
#include "world/command_state.h"
#include "world/group_members.h"
#include "world/object_groups.h"

namespace {

// One record for each call of draw(), so the length of the list also tells how often an object
// reached its model.
struct ModelDraw {
    bool inScene;
    // Taken from the `meshes` argument of draw(), which is 0 for the player's own object seen from
    // inside.
    bool drawFlag;
    float detail;
    bool lit;
    int lighting;  // the lighting state when the model was drawn
};

// A model that keeps its draws and reports a chosen draw-effect progress.
class DrawnModel : public dvModel {
public:
    // Nothing is rendered. The lighting state has to be read during the call, because the caller
    // restores it as soon as the draw is over.
    void draw(bool effects, bool meshes, float detail, bool lit, bool) override
    {
        draws.push_back({effects, meshes, detail, lit, renderer->getState(RS_LIGHTING)});
    }
    float effectProgress() const override { return progress; }

    std::vector<ModelDraw> draws;
    // 1 means the effect is finished, so a model draws in the opaque pass unless a test sets
    // something else.
    float progress = 1.0f;
};

// The objects are linked into a bare region by hand, with no region table or object kit. The view
// globals are set to a cockpit view from inside, with no player craft until a test names one.
class ObjectDrawingTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        group.model = &root;
        saved_player = player_craft;
        player_craft = nullptr;
        external_view_on = 0;
        map_region = nullptr;
        view_mode = 1;
        view_zoom = 1.0f;
        draw_object_class = -128;
    }
    void TearDown() override
    {
        player_craft = saved_player;
        // The root model is a member of this fixture, so the group lets go of it before the
        // members are destroyed.
        group.model = nullptr;
    }

    // A placed live object of type code 22 with a drawn model, listed in the region.
    dynamic& make(int8_t status = STATUS_ACTIVE)
    {
        objects.push_back(std::make_unique<dynamic>());
        members.push_back(std::make_unique<object_group_member>());
        dynamic& o = *objects.back();
        o.flags = DYN_FLAG_PLACED | DYN_FLAG_LIVE;
        o.status = status;
        o.objdef = &fighter;
        o.model_group = &group;
        o.model_instance = new DrawnModel;
        o.group_member = members.back().get();
        o.next = space.objects;
        space.objects = &o;
        return o;
    }
    // The cast holds because make() gives each object a DrawnModel.
    static DrawnModel& model(dynamic& o) { return *static_cast<DrawnModel*>(o.model_instance); }

    // Goes straight to draw_object(), past the choice that draw_object_pass() makes, so an object
    // is tested whatever the pass would think of it.
    void draw(dynamic& o, int lit = 1, int in_scene = 1) { draw_object(&space, &o, o.orient, lit, 1, in_scene); }

    scene_test::SceneGfx gfx;
    region space;
    dvModel root;
    object_group group;
    objdef fighter{};
    std::vector<std::unique_ptr<object_group_member>> members;
    // Declared after the region, group, type and members that the objects point to, and so
    // destroyed before them.
    std::vector<std::unique_ptr<dynamic>> objects;
    dynamic* saved_player = nullptr;
};

TEST_F(ObjectDrawingTest, HidingRulesOfTheSceneAndOfTheObjectView)
{
    // The two states differ in the scene: an object in an anomaly of state 3 is hidden there, one
    // in state 2 is still seen. The object view hides both.
    anomaly passing;
    passing.state = 3;
    anomaly fading;
    fading.state = 2;
    struct Case {
        const char* label;
        // The setters capture nothing and so fit a plain function pointer; the anomalies they need
        // come in as arguments.
        void (*set)(dynamic&, anomaly*, anomaly*);
        bool scene_hides;
        bool view_hides;
    };
    // The scene hides only what is fully gone, such as cloak 2 without a flicker, while the object
    // view also hides what is on its way, cloak 1 and 3. Any anomaly value other than 0, negative
    // ones too, lifts the scene's rule. An object that is not live escapes the cloak rule in both.
    const Case cases[] = {
        {"plain", [](dynamic&, anomaly*, anomaly*) {}, false, false},
        {"cloaking", [](dynamic& o, anomaly*, anomaly*) { o.cloak = 1; }, false, true},
        {"cloaked", [](dynamic& o, anomaly*, anomaly*) { o.cloak = 2; }, true, true},
        {"cloaked but flickering", [](dynamic& o, anomaly*, anomaly*) { o.cloak = 2; o.cloak_flicker_ms = 100; }, false, true},
        {"decloaking", [](dynamic& o, anomaly*, anomaly*) { o.cloak = 3; }, false, true},
        {"excluded from targeting", [](dynamic& o, anomaly*, anomaly*) { o.fx_flags = 0x20; }, true, false},
        {"inside an anomaly", [](dynamic& o, anomaly* in, anomaly*) { o.anomaly = in; }, true, true},
        {"leaving an anomaly", [](dynamic& o, anomaly*, anomaly* out) { o.anomaly = out; }, false, true},
        {"beaming up", [](dynamic& o, anomaly*, anomaly*) { o.ai_state = AI_STATE_BEAM_UP; }, false, true},
        {"beaming down", [](dynamic& o, anomaly*, anomaly*) { o.ai_state = AI_STATE_BEAM_DOWN; }, false, true},
        {"not live", [](dynamic& o, anomaly*, anomaly*) { o.flags &= ~DYN_FLAG_LIVE; o.cloak = 2; }, false, false},
        // An anomaly value overrides the scene's rules, not the object view's.
        {"inside an anomaly with an anomaly value",
            [](dynamic& o, anomaly* in, anomaly*) { o.anomaly = in; o.in_anomaly_value = 1; }, false, true},
        {"cloaked with a negative anomaly value",
            [](dynamic& o, anomaly*, anomaly*) { o.cloak = 2; o.in_anomaly_value = -1; }, false, true},
        {"excluded from targeting with an anomaly value",
            [](dynamic& o, anomaly*, anomaly*) { o.fx_flags = 0x20; o.in_anomaly_value = 3; }, false, false},
        {"beaming up with an anomaly value",
            [](dynamic& o, anomaly*, anomaly*) { o.ai_state = AI_STATE_BEAM_UP; o.in_anomaly_value = 1; }, false, true},
    };
    for (const Case& c : cases) {
        dynamic& o = make();
        c.set(o, &passing, &fading);
        EXPECT_EQ(object_hidden(o, 1), c.scene_hides) << c.label;
        EXPECT_EQ(object_hidden(o, 0), c.view_hides) << c.label;
        draw(o);
        EXPECT_EQ(model(o).draws.empty(), c.scene_hides) << c.label;
        // Drawing an object renews its group member's keep-alive to 15000 ms. A hidden one leaves
        // it at 0, so a model that is not seen is not held for its sake.
        EXPECT_EQ(o.group_member->keepalive_ms, c.scene_hides ? 0 : 15000) << c.label;
    }
}

TEST_F(ObjectDrawingTest, StatusDecidesWhetherAndHowTheModelDraws)
{
    objdef person{};
    person.type = 5;
    objdef site{};
    site.type = 2;
    // A type with a dormant time is still drawn after its object has vanished, unlike the fighter,
    // which has none.
    site.dormant_ms = 10;
    struct Case {
        int8_t status;
        objdef* type;
        int draws;
        bool flag;
    };
    // For the fighter, 32 is the last status that still reaches the model and 33 the first that
    // does not. Statuses 1 and 32 are drawn with the flag off. The person at 33 and the vanished
    // site are drawn with the flag on, as if active.
    const Case cases[] = {
        {STATUS_ACTIVE, &fighter, 1, true}, {1, &fighter, 1, false}, {32, &fighter, 1, false},
        {33, &fighter, 0, false},            {STATUS_VANISHED, &fighter, 0, false},
        {33, &person, 1, true},              {STATUS_VANISHED, &site, 1, true},
    };
    for (const Case& c : cases) {
        dynamic& o = make(c.status);
        o.objdef = c.type;
        draw(o);
        // Fatal on a mismatch, because the checks below read the first record.
        ASSERT_EQ(static_cast<int>(model(o).draws.size()), c.draws) << int(c.status) << " type " << c.type->type;
        if (c.draws != 0) {
            EXPECT_EQ(model(o).draws[0].drawFlag, c.flag) << int(c.status);
            EXPECT_TRUE(model(o).draws[0].inScene);
        }
    }
}

TEST_F(ObjectDrawingTest, LightingAndDetail)
{
    // Type 29 asks for a detail of 64 where the ship gets 2.
    objdef grenade{};
    grenade.type = 29;
    dynamic& ship = make();
    dynamic& shot = make();
    shot.flags = DYN_FLAG_PLACED | DYN_FLAG_LIGHT;
    dynamic& lit_shot = make();
    // The same flags as the shot but for 0x10000, so that bit alone accounts for the lighting.
    lit_shot.flags = DYN_FLAG_PLACED | DYN_FLAG_LIGHT | 0x10000;
    dynamic& thrown = make();
    thrown.objdef = &grenade;
    for (dynamic* o : {&ship, &shot, &lit_shot, &thrown})
        draw(*o);
    EXPECT_EQ(model(ship).draws.at(0).lighting, 1);
    EXPECT_EQ(model(shot).draws.at(0).lighting, 0) << "placement-only and not live: unlit";
    EXPECT_EQ(model(lit_shot).draws.at(0).lighting, 1) << "flag 0x10000: always lit";
    EXPECT_EQ(model(ship).draws.at(0).detail, 2.0f);
    EXPECT_EQ(model(thrown).draws.at(0).detail, 64.0f);
    // The draws set 0 or 1, so -1 shows that neither was left behind; the world depth of 0 shows
    // the same for the matrices.
    EXPECT_EQ(gfx.getState(RS_LIGHTING), -1) << "the pushed state is popped";
    EXPECT_EQ(gfx.worldDepth, 0);
}

// A dormant wreck's damage picture fades over it from full at the start of its dormant time (two
// minutes here) to nothing at its end; an index outside the four pictures draws it plainly.
TEST_F(ObjectDrawingTest, TheDamageDecalFadesOverTheDormantTimeAndABadIndexIsNone)
{
    Bitmap pictures[damage_texture_count];
    Bitmap* saved_nodes[damage_texture_count];
    for (int i = 0; i < damage_texture_count; ++i) {
        // Each picture has a texture number of its own, 40 plus its index, so the bound texture
        // tells which picture was chosen.
        pictures[i].texture = 40 + i;
        saved_nodes[i] = damage_texture_nodes[i];
        damage_texture_nodes[i] = &pictures[i];
    }
    // The type's time is in minutes and the object's in milliseconds: 2 here against 120000 below.
    fighter.dormant_ms = 2;
    // The factor repeats one byte four times: the share of time left times 255, rounded down. Half
    // way, 60000 / 120000 * 255 = 127.5 gives 0x7F. With 470 ms left it is 0.998, which gives 0,
    // yet the decal is still drawn.
    const struct {
        const char* what;
        int skin;
        int32_t dormant_ms;
        bool decal;
        int texture;
        uint32_t factor;
    } cases[] = {
        {"just fallen dormant", 1, 120000, true, 41, 0xFFFFFFFF},
        {"half way", 3, 60000, true, 43, 0x7F7F7F7F},
        {"under 1/255 of the time left", 0, 470, true, 40, 0},
        {"an index past the table", damage_texture_count, 60000, false, -1, 0},
        {"a negative index", -1, 60000, false, -1, 0},
        {"not dormant", 1, 0, false, -1, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        dynamic& wreck = make();
        wreck.damage_skin = c.skin;
        wreck.dormant_ms = c.dormant_ms;
        // Emptied for each row, so that the rows without a decal can demand that nothing was
        // bound.
        gfx.stageTextures.clear();
        gfx.textureFactors.clear();
        draw(wreck);
        ASSERT_EQ(model(wreck).draws.size(), 1u);
        EXPECT_EQ(model(wreck).draws[0].lit, !c.decal) << "the decal's draw is unlit";
        if (c.decal) {
            ASSERT_FALSE(gfx.stageTextures.empty());
            // The pair is the stage and the texture: the damage picture goes on stage 1.
            EXPECT_EQ(gfx.stageTextures[0], std::make_pair(1, c.texture));
            EXPECT_EQ(gfx.textureFactors, std::vector<uint32_t>{c.factor});
        } else {
            EXPECT_TRUE(gfx.stageTextures.empty());
            EXPECT_TRUE(gfx.textureFactors.empty());
        }
    }
    for (int i = 0; i < damage_texture_count; ++i)
        damage_texture_nodes[i] = saved_nodes[i];
}

TEST_F(ObjectDrawingTest, OnlyStrictlyUnfinishedEffectsMakeTheFadingPass)
{
    const float progresses[] = {0.0f, 0.5f, 1.0f};
    for (const float progress : progresses) {
        dynamic& o = make();
        model(o).progress = progress;
    }
    bool first_view = false;
    draw_object_pass(&space, camera, &first_view, 1);
    int opaque = 0;
    for (const auto& o : objects)
        opaque += static_cast<int>(model(*o).draws.size());
    // The sum alone does not say which two were drawn; the checks after the fading pass settle it,
    // since the object at 0.5 then has just the one draw.
    EXPECT_EQ(opaque, 2);
    draw_object_pass(&space, camera, &first_view, 0);
    EXPECT_EQ(model(*objects[1]).draws.size(), 1u) << "progress 0.5: only in the fading pass";
    EXPECT_EQ(model(*objects[0]).draws.size(), 1u) << "progress 0: only in the opaque pass";
}

// The two objects to be drawn stand at the two ends of the list with the rejected ones between
// them, so a pass that stopped at a reject instead of stepping over it would miss one.
TEST_F(ObjectDrawingTest, ThePassSkipsWhatIsNotItsToDrawAndSetsTheViewOnce)
{
    dynamic& drawn = make();
    dynamic& stowed = make(STATUS_STOWED);
    dynamic& unplaced = make();
    unplaced.flags = DYN_FLAG_LIVE;
    dynamic& groupless = make();
    groupless.model_group = nullptr;
    dynamic& also_drawn = make();
    // The pass clears this flag when it sets the scene's view, so two drawn objects still make
    // only one view change.
    bool first_view = true;
    draw_object_pass(&space, camera, &first_view, 1);
    EXPECT_EQ(model(drawn).draws.size(), 1u);
    EXPECT_EQ(model(also_drawn).draws.size(), 1u);
    EXPECT_TRUE(model(stowed).draws.empty());
    EXPECT_TRUE(model(unplaced).draws.empty());
    EXPECT_TRUE(model(groupless).draws.empty());
    EXPECT_FALSE(first_view);
    EXPECT_EQ(gfx.sceneViewsSet(), 1);
    EXPECT_EQ(draw_object_class, -128) << "restored after each object";
}

TEST_F(ObjectDrawingTest, ThePlayersOwnObjectFromInsideGetsDrawFlagZero)
{
    dynamic& own = make();
    dynamic& other = make();
    player_craft = &own;
    struct Case {
        const char* label;
        int mode;
        int external;
        float zoom;
        uint8_t display_device;
        int flag;
    };
    // Flag 0 means seen from inside. On foot that takes a zoom above 1 or a raised display device,
    // and the external camera overrules both. Any object other than the player's gets 1 in every
    // row.
    const Case cases[] = {
        {"cockpit", 1, 0, 1.0f, 0, 0},
        {"external camera", 1, 1, 1.0f, 0, 1},
        {"map view", view_mode_tactical_map, 0, 1.0f, 0, 1},
        {"on foot, no zoom", view_mode_on_foot, 0, 1.0f, 0, 1},
        {"on foot, zoomed", view_mode_on_foot, 0, 2.0f, 0, 0},
        {"on foot, no zoom, display device raised", view_mode_on_foot, 0, 1.0f, 1, 0},
        {"external camera, display device raised", view_mode_on_foot, 1, 1.0f, 1, 1},
    };
    for (const Case& c : cases) {
        view_mode = c.mode;
        external_view_on = c.external;
        view_zoom = c.zoom;
        own.fp_byte_a = c.display_device;
        EXPECT_EQ(own_object_draw_flag(own), c.flag) << c.label;
        EXPECT_EQ(own_object_draw_flag(other), 1) << c.label;
    }
    // The last row left the external camera on and the display device raised, so the cockpit case
    // is set up again before the pass.
    view_mode = 1;
    external_view_on = 0;
    own.fp_byte_a = 0;
    bool first_view = false;
    draw_object_pass(&space, camera, &first_view, 1);
    // The pass does not drop the player's own object; it hands the flag on and leaves it to the
    // model what to omit.
    ASSERT_EQ(model(own).draws.size(), 1u) << "still handed to the model";
    EXPECT_FALSE(model(own).draws[0].drawFlag);
}

}  // namespace
