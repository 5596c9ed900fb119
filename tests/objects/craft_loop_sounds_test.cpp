/*
 * Checks which loop a craft's engine entry and the second player entry play, and where
 * sound_update() places the sounds. A test sets up a global craft slot, calls
 * update_player_loop_sounds() once per frame and reads the sound entries or the fake device's log.
 * The choice is remembered between calls, so their order matters until sound_stop_all() clears it.
 * Slot 0 stands for the command craft, 1 for a fighter, 33 for a ground or naval vehicle and 66
 * for a person.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/class_registry.h"
#include "core/object_types.h"
#include "core/region_table.h"
#include "model/dv_model.h"
#include "model/mesh.h"
#include "objects/craft_loop_sounds.h"
#include "objects/weapon_records.h"
#include "sound/frame_sound.h"
#include "sound/player_loop_sounds.h"
#include "sound/sound_fixture.h"
#include "support/object_kit.h"

namespace {

// The craft slots over a space and a planet region, each craft with a type and a class.
class PlayerLoopSounds : public test_support::SoundTest {
protected:
    // The two regions differ only in surface_kind, so that field is what makes a planet choose
    // other loops. All four slots share one type and one class, so a change to either reaches each
    // of them.
    void SetUp() override
    {
        SoundTest::SetUp();
        kit.craft_slots();
        planet.surface_kind = 7;
        for (int slot : {0, 1, 33, 66}) {
            craft_slots[slot].region = &space;
            craft_slots[slot].objdef = &type;
            craft_slots[slot].class_ref = &entry_class;
        }
        start({"CC_ENGINE_ON1.WAV", "PLAYER_O2_REBREATHER.WAV", "PLAYER_O2_REBREATHER2.WAV", "NAVAL_ENGINE_ON1.WAV",
            "NAVAL_ENGINE_ON2.WAV", "NAVAL_ENGINE_ON4.WAV", "VEHICLE_ENGINE_ON2.WAV", "FIGHTER_ENGINE_ON_SPACE1.WAV",
            "FIGHTER_ENGINE_ON_PLANET1.WAV", "FIGHTER_ENGINE_ON_PLANET2.WAV", "TURRET1.WAV", "JETPACK_ON.WAV",
            "SHOT.WAV"});
    }

    // The global slots must not keep a guns pointer into an array that was local to a test.
    void TearDown() override
    {
        SoundTest::TearDown();
        for (int slot = 0; slot < craft_slot_count; ++slot)
            craft_slots[slot].guns = nullptr;
    }

    void set_class(const char* name)
    {
        // The class entry only borrows the text. Assigning class_name can move its buffer, so the
        // pointer has to be taken again after each change.
        class_name = name;
        entry_class.name = class_name.data();
    }

    // The name of the sound the entry plays; "" when it plays none.
    std::string loop_on(int index) const
    {
        SoundChannel& channel = entry(index);
        return sound_channel_is_playing(channel) ? channel.buffer->name() : "";
    }

    test_support::ObjectKit kit;
    region space;
    region planet;
    objdef type;
    class_entry entry_class{};
    std::string class_name;
};

TEST_F(PlayerLoopSounds, EngineSoundFollowsTheCraft)
{
    struct Case {
        const char* what;
        int slot;
        bool on_planet;
        int16_t type;
        const char* class_name;
        uint8_t move_mode;
        const char* sound;  // "" for none
    };
    // The slot counts first: a command craft keeps its own loop whatever its type, and the naval
    // loops belong to slot 33, while slot 1 with a naval type falls back to the command craft's
    // loop. In slot 33 the type comes before the class name, so a NAVALGUNBOAT of fighter type
    // sounds like a vehicle. Class names must match in the mixed letter cases given here.
    const Case cases[] = {
        {"command craft", 0, false, 0, "", MOVE_NONE, "CC_ENGINE_ON1.WAV"},
        {"command craft on a planet", 0, true, OBJTYPE_FIGHTER, "", MOVE_NONE, "CC_ENGINE_ON1.WAV"},
        {"person", 66, false, 0, "", MOVE_NONE, "PLAYER_O2_REBREATHER.WAV"},
        {"person afloat", 66, true, 0, "", MOVE_FLOATING, "PLAYER_O2_REBREATHER2.WAV"},
        {"person sunk", 66, true, 0, "", MOVE_SUNK, "PLAYER_O2_REBREATHER2.WAV"},
        {"person on the sea bed", 66, true, 0, "", MOVE_ON_SEABED, "PLAYER_O2_REBREATHER2.WAV"},
        {"gunboat", 33, true, OBJTYPE_NAVAL, "navalGunboat", MOVE_NONE, "NAVAL_ENGINE_ON1.WAV"},
        {"landing craft 2", 33, true, OBJTYPE_NAVAL, "NAVAL_LCRAFT2", MOVE_NONE, "NAVAL_ENGINE_ON1.WAV"},
        {"landing craft 3", 33, true, OBJTYPE_NAVAL, "naval_lcraft3", MOVE_NONE, "NAVAL_ENGINE_ON2.WAV"},
        {"assault boat", 33, true, OBJTYPE_NAVAL, "NAVALASSAULT", MOVE_NONE, "NAVAL_ENGINE_ON2.WAV"},
        {"other boat", 33, true, OBJTYPE_NAVAL, "NAVALTUG", MOVE_NONE, "NAVAL_ENGINE_ON4.WAV"},
        {"ground vehicle", 33, true, OBJTYPE_FIGHTER, "NAVALGUNBOAT", MOVE_NONE, "VEHICLE_ENGINE_ON2.WAV"},
        {"fighter in space", 1, false, OBJTYPE_FIGHTER, "", MOVE_NONE, "FIGHTER_ENGINE_ON_SPACE1.WAV"},
        {"fighter on a planet", 1, true, OBJTYPE_FIGHTER, "", MOVE_NONE, "FIGHTER_ENGINE_ON_PLANET1.WAV"},
        {"air support on a planet", 1, true, OBJTYPE_CLOSEAIR, "", MOVE_NONE, "FIGHTER_ENGINE_ON_PLANET2.WAV"},
        {"other craft on a planet", 1, true, OBJTYPE_NAVAL, "", MOVE_NONE, "CC_ENGINE_ON1.WAV"},
    };
    for (const Case& c : cases) {
        // With the old loop forgotten the wanted one starts within a single update; otherwise a
        // change on the same craft would need a second frame.
        sound_stop_all();
        dynamic& craft = craft_slots[c.slot];
        craft_control& control = craft_slots[c.slot];
        craft.region = c.on_planet ? &planet : &space;
        type.type = c.type;
        set_class(c.class_name);
        craft.move_mode = c.move_mode;
        control.engine_on = 1;
        control.transit_flags = 0x80;  // a person breathes from the suit
        update_player_loop_sounds(&craft);
        EXPECT_EQ(loop_on(sound_entry_engine), c.sound) << c.what;
        EXPECT_EQ(entry(sound_entry_engine).source, &craft) << c.what;
        EXPECT_EQ(entry(sound_entry_engine).loop, 1) << c.what;
        EXPECT_FLOAT_EQ(entry(sound_entry_engine).volume, 0.8f) << c.what;
        EXPECT_TRUE(entry(sound_entry_engine).buffer->is3d()) << c.what;
        craft.move_mode = MOVE_NONE;
    }
    struct Off {
        const char* what;
        int slot;
        uint8_t engine_on;
        uint8_t transit_flags;
    };
    // Each row takes away one condition and keeps the other: the fighter still has 0x80 set, and
    // the person still has engine_on at 1.
    for (const Off c : {Off{"engine off", 1, 0, 0x80}, Off{"person breathing the air", 66, 1, 0}}) {
        sound_stop_all();
        craft_slots[c.slot].engine_on = c.engine_on;
        craft_slots[c.slot].transit_flags = c.transit_flags;
        update_player_loop_sounds(&craft_slots[c.slot]);
        EXPECT_EQ(loop_on(sound_entry_engine), "") << c.what;
    }
}

TEST_F(PlayerLoopSounds, LoopsChangeWithTheCraftsState)
{
    gun guns[1];
    craft_slots[1].guns = guns;
    type.type = OBJTYPE_FIGHTER;
    struct Frame {
        const char* what;
        int slot;
        uint8_t accelerating;
        int32_t firing;
        int32_t jetpack;
        bool on_planet;
        const char* engine;  // the engine loop after the frame; "" none
        const char* player;  // the second loop after the frame
    };
    // The rows are successive frames and depend on each other. On the same craft a loop that has
    // to change is stopped in one frame and its successor starts in the next: TURRET1.WAV comes a
    // row after the thrust loop stops. A loop that starts from silence, as in the thrust row, or
    // on another craft starts at once. Firing wins over thrust for the second entry.
    const Frame frames[] = {
        {"fighter cruising", 1, 0, 0, 0, false, "FIGHTER_ENGINE_ON_SPACE1.WAV", ""},
        {"thrust", 1, 1, 0, 0, false, "FIGHTER_ENGINE_ON_SPACE1.WAV", "CC_ENGINE_ON1.WAV"},
        {"gun fires: the thrust loop stops", 1, 1, 100, 0, false, "FIGHTER_ENGINE_ON_SPACE1.WAV", ""},
        {"the gun loop starts a frame later", 1, 1, 100, 0, false, "FIGHTER_ENGINE_ON_SPACE1.WAV", "TURRET1.WAV"},
        {"landing: the space engine stops", 1, 0, 0, 0, true, "", ""},
        {"the planet engine starts a frame later", 1, 0, 0, 0, true, "FIGHTER_ENGINE_ON_PLANET1.WAV", ""},
        {"to the command craft: both loops change at once", 0, 0, 0, 0, false, "CC_ENGINE_ON1.WAV", ""},
        {"to the person with the jetpack", 66, 0, 0, 1, false, "PLAYER_O2_REBREATHER.WAV", "JETPACK_ON.WAV"},
        {"command craft thrusting", 0, 1, 0, 0, false, "CC_ENGINE_ON1.WAV", "CC_ENGINE_ON1.WAV"},
    };
    for (const Frame& f : frames) {
        dynamic& craft = craft_slots[f.slot];
        craft_control& control = craft_slots[f.slot];
        control.engine_on = 1;
        control.transit_flags = 0x80;
        control.accelerating = f.accelerating;
        guns[0].beam_ms = f.firing;
        craft.jetpack_state = f.jetpack;
        craft.region = f.on_planet ? &planet : &space;
        update_player_loop_sounds(&craft);
        EXPECT_EQ(loop_on(sound_entry_engine), f.engine) << f.what;
        EXPECT_EQ(loop_on(sound_entry_player_loop), f.player) << f.what;
    }
}

TEST_F(PlayerLoopSounds, AnUnchangedCraftTouchesNothing)
{
    craft_slots[1].engine_on = 1;
    update_player_loop_sounds(&craft_slots[1]);
    // The first update has to touch the device to start the loop; after clearing, the log can only
    // hold what the second one does.
    device->log.clear();
    update_player_loop_sounds(&craft_slots[1]);
    EXPECT_TRUE(device->log.empty());
    sound_stop_all();  // forgets the state: the loop is chosen again
    update_player_loop_sounds(&craft_slots[1]);
    EXPECT_EQ(loop_on(sound_entry_engine), "FIGHTER_ENGINE_ON_SPACE1.WAV");
}

TEST_F(PlayerLoopSounds, CockpitLoopsSoundOnTheSideTheViewLooksTo)
{
    auto hull = test_support::model_node("hull");
    // The mesh box is 40 long on z, and half of that matches the 20 expected below; the world
    // box's 8 would give 4.
    hull->mesh->boxMin = {-4.0f, -2.0f, -10.0f};
    hull->mesh->boxMax = {4.0f, 2.0f, 30.0f};
    // Turned a quarter round in the world: its world box is short along z.
    hull->boundsMin = dvVector(-10.0f, -2.0f, -4.0f);
    hull->boundsMax = dvVector(30.0f, 2.0f, 4.0f);
    craft_slots[1].model_instance = hull.release();
    craft_slots[1].engine_on = 1;
    player_craft = &craft_slots[1];
    update_player_loop_sounds(&craft_slots[1]);
    struct Case {
        int view;
        platform::sndVector at;
    };
    // The views come in pairs: 1 and 25 put the loop behind, 2 and 30 at -20 on x, 3 and 21 at +20
    // on x, 4 and 20 at the origin.
    for (const Case c : {Case{1, {0, 0, -20}}, Case{25, {0, 0, -20}}, Case{2, {-20, 0, 0}}, Case{30, {-20, 0, 0}},
             Case{3, {20, 0, 0}}, Case{21, {20, 0, 0}}, Case{4, {0, 0, 0}}, Case{20, {0, 0, 0}}}) {
        view_mode = c.view;
        sound_update();
        const platform::sndVector at =
            static_cast<test_support::FakeSoundBuffer*>(entry(sound_entry_engine).buffer)->position();
        EXPECT_FLOAT_EQ(at.x, c.at.x) << c.view;
        EXPECT_FLOAT_EQ(at.y, c.at.y) << c.view;
        EXPECT_FLOAT_EQ(at.z, c.at.z) << c.view;
    }
    // Aboard the command craft the rear is nearer.
    craft_slots[0].model_instance = craft_slots[1].model_instance;
    // Only one slot may hold the released model, so the fighter gives it up.
    craft_slots[1].model_instance = nullptr;
    craft_slots[0].engine_on = 1;
    player_craft = &craft_slots[0];
    update_player_loop_sounds(&craft_slots[0]);
    update_player_loop_sounds(&craft_slots[0]);
    view_mode = 1;
    sound_update();
    EXPECT_FLOAT_EQ(static_cast<test_support::FakeSoundBuffer*>(entry(sound_entry_engine).buffer)->position().z, -10.0f);
}

TEST_F(PlayerLoopSounds, PlacedSoundsAreRelativeToTheCameraAndThePlayersMotion)
{
    dynamic object;
    auto hull = test_support::model_node("hull");
    object.model_instance = hull.release();
    object.pos = {105.0, 20.0, 350.0};
    object.flags = 0x20000000u;
    object.vel = {1.0, 2.0, 3.0};
    craft_slots[1].flags = 0x20000000u;
    craft_slots[1].vel = {0.0, 0.0, 1.0};
    player_craft = &craft_slots[1];
    view_origin = {100.0, 0.0, 300.0};
    // camera and view_origin are globals, so the test puts the camera back and zeroes view_origin
    // at the end.
    const frame3d saved_camera = camera;
    camera.origin = {0.0, -1.0, 0.0};
    play_sound("SHOT.WAV", nullptr, &object, 0.0f, 1.0f, 0.0f);
    device->log.clear();
    sound_update();
    // The offset from view_origin is (5, 20, 50); the camera origin's y of -1 is added, which
    // gives 19. For the velocity below, (1, 2, 3) turns into (3, -1, 2) and the player's (0, 0, 1)
    // into (1, 0, 0), which leaves (2, -1, 2).
    EXPECT_EQ(device->lines("position"), (std::vector<std::string>{"position SHOT.WAV#1 5 19 50"}));
    // Engine axes (x = z, y = -x, z = y), less the player's velocity.
    EXPECT_EQ(device->lines("velocity"), (std::vector<std::string>{"velocity SHOT.WAV#1 2 -1 2"}));
    camera = saved_camera;
    view_origin = {};
}

}  // namespace
