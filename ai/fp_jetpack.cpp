// The jetpack of the player's person: ignition, fuel out, thrust, drag and the flame.
#include "ai/fp_move_steps.h"
#include "ai/item_manager.h"
#include "ai/person_gait.h"
#include "core/item_defs.h"
#include "core/region_table.h"
#include "model/model_trails.h"
#include "objects/craft_control.h"
#include "objects/dynamic.h"

namespace {

constexpr int32_t jet_on = 1;
constexpr int32_t jet_boosted = 3;
// Set in jet_boosted (3) and clear in jet_on (1), so this one bit of fp_ride tells doubled thrust
// from plain thrust.
constexpr int32_t jet_double_bit = 2;
constexpr int32_t jet_ignite_surface = 1200;
constexpr int32_t jet_ignite_space = 9000;
constexpr float jet_deep_water = -5.0f;
constexpr float jet_thrust_surface = 15.0f;
constexpr float jet_thrust_space = 100.0f;
constexpr float jet_drag = 0.005f;
constexpr int16_t jet_stick = 250;

// The item id is looked up once, on the first call, and then indexes the inventory counts. A
// missing inventory or an id of zero or below counts as no jetpack.
bool jet_carried(const dynamic& person)
{
    static const int jetpack_item = item_id_by_code("ITM_FPI_JETPACK");
    const int16_t* const inventory = person.items->inventory();
    return inventory != nullptr && jetpack_item > 0 && inventory[jetpack_item] > 0;
}

// All four conditions are tested again each frame, for ignition and for running on. An afloat
// person at z -4 may fly, but at -5 or deeper the jet goes out, as it does on the seabed.
bool jet_may_run(const fp_move_frame& f)
{
    const dynamic& person = f.person;
    return fp_jet_requested(person, f.keys) && jet_carried(person) &&
           !(person.is_afloat() && person.pos.z <= jet_deep_water) && person.move_mode != MOVE_ON_SEABED;
}

// Ignition needs a reserve, running on does not. On a surface a stamina of 1199 leaves the jet
// off, 1200 lights it, and it then runs until the value reaches 0. The gap keeps a nearly empty
// jetpack from lighting and dying in turn while the key is held.
void jet_state(fp_move_frame& f)
{
    dynamic& person = f.person;
    if (!jet_may_run(f)) {
        person.fp_ride = 0;
        return;
    }
    // Chosen anew each frame, so a change of fp_byte_g switches the thrust in mid-flight without a
    // new ignition.
    const int32_t running = person.fp_byte_g != 0 ? jet_boosted : jet_on;
    if (person.fp_ride == 0) {
        if (person.fp_stamina < (f.surface ? jet_ignite_surface : jet_ignite_space))
            return;
        person.fp_ride = running;
        // Must be cleared before fp_move chooses between air and ground: move_on_ground clears the
        // velocity of a person who is not swimming, and the thrust of this frame would be lost.
        person.on_ground = 0;
        person.fp_set_stance(STANCE_FLY);
        return;
    }
    person.fp_ride = running;
    if (person.fp_stamina <= 0) {
        // Only the vertical speed is dropped when the fuel ends; the horizontal speed carries on.
        person.vel.z = 0.0;
        person.fp_ride = 0;
    }
}

void jet_add(dynamic& person, int axis, float amount)
{
    vec3d along;
    frame3d_get_column(along, person.orient, axis);
    vec3d_add_assign(person.vel, vec3d_scale(along, along, amount));
}

bool jet_steering(const fp_move_keys& k)
{
    return k.forward || k.turn_left || k.turn_right || k.back || k.strafe_left || k.roll_left || k.roll_right ||
           k.pitch_up || k.pitch_down || k.strafe_right;
}

// On a surface lift is along the world's z, however the body is tilted; elsewhere it follows the
// body's own up axis.
void jet_lift(fp_move_frame& f, float amount)
{
    if (f.surface)
        f.person.vel.z += amount;
    else
        jet_add(f.person, 2, amount);
}

// Without a steering key: drag, then hover, descent or ascent.
void jet_vertical(fp_move_frame& f, float thrust)
{
    dynamic& person = f.person;
    const double v = vec3d_length(person.vel);
    // The speed cancels out of the sum, so drag takes the fraction ms * jet_drag / thrust of the
    // velocity: 30 ms at thrust 15 takes 1 percent, and at the doubled thrust half that. The zero
    // test guards the division by v.
    if (f.surface && v != 0.0) {
        vec3d d;
        vec3d_scale(d, person.vel, static_cast<float>(-1.0 / v));
        vec3d_add_assign(person.vel, vec3d_scale(d, d, static_cast<float>(f.ms * jet_drag * v / thrust)));
    }
    const float step = thrust * 0.001f * static_cast<float>(f.ms);
    // Down together with up hovers by damping the speed away. Down alone sinks, but only off the
    // ground.
    if (f.keys.down) {
        if (f.keys.up) {
            fp_label_set(f.label, "FLY HOVER");
            fp_damp(person, f.ms);
            return;
        }
        if (!f.surface)
            fp_damp(person, f.ms);
        if (person.on_ground == 0) {
            fp_label_set(f.label, "FLY DESCEND");
            jet_lift(f, -step);
        }
        return;
    }
    // Only up can have brought us here: with no steering key and no down key, fp_jet_requested has
    // no other reason to keep the jet running.
    if (!f.surface)
        fp_damp(person, f.ms);
    jet_lift(f, step);
    fp_label_set(f.label, "FLY ASCEND");
}

// The yaw word is cleared so that a roll or pitch is not mixed with a turn. move_air_turn reads
// the words later in the same frame.
void jet_turn_input(fp_move_frame& f, int16_t& word, int16_t value, const char* label)
{
    fp_label_set(f.label, label);
    f.control.control_word_c = 0;
    word = value;
}

void jet_flight(fp_move_frame& f)
{
    dynamic& person = f.person;
    if (f.surface)
        person.roll_level(f.ms);
    float thrust = f.surface ? jet_thrust_surface : jet_thrust_space;
    if ((person.fp_ride & jet_double_bit) != 0)
        thrust *= 2.0f;
    const fp_move_keys& k = f.keys;
    // Any steering key shuts out jet_vertical, so up and down give no lift while one is held.
    if (jet_steering(k))
        fp_damp(person, f.ms);
    else
        jet_vertical(f, thrust);
    const float step = thrust * 0.001f * static_cast<float>(f.ms);
    // Left shift makes the forward and back keys pitch keys. On a planet they then only pitch; in
    // space they pitch and thrust together.
    const bool shift_on_planet = k.left_shift && f.surface;
    if (k.forward && !shift_on_planet) {
        fp_label_set(f.label, "FLY AHEAD");
        jet_add(person, 0, step);
    }
    if (k.back && !shift_on_planet) {
        fp_label_set(f.label, "FLY BACK");
        jet_add(person, 0, -step);
    }
    if (k.strafe_left) {
        fp_label_set(f.label, "FLY LEFT");
        jet_add(person, 1, -step);
    }
    if (k.strafe_right) {
        fp_label_set(f.label, "FLY RIGHT");
        jet_add(person, 1, step);
    }
    if (k.roll_left)
        jet_turn_input(f, f.control.control_word_b, -jet_stick, "FLY ROLL LEFT");
    if (k.roll_right)
        jet_turn_input(f, f.control.control_word_b, jet_stick, "FLY ROLL RIGHT");
    if (k.pitch_down)
        jet_turn_input(f, f.control.control_word_a, -jet_stick, "FLY PITCH DOWN");
    if (k.pitch_up)
        jet_turn_input(f, f.control.control_word_a, jet_stick, "FLY PITCH UP");
}

}  // namespace

// The state comes first, so the frame of ignition already gets thrust and the frame in which the
// fuel ends gets none.
void fp_jetpack(fp_move_frame& f)
{
    jet_state(f);
    if (f.person.fp_ride != 0)
        jet_flight(f);
}

// fp_byte_j remembers that the effects were started, so they are attached and stopped only when
// fp_ride changes between zero and nonzero. It is set even if nothing was lit, which keeps the
// attaching from being repeated every frame.
void fp_jet_flame(dynamic& person)
{
    person.jetpack_state = person.fp_ride;
    if (person.fp_byte_j == 0 && person.fp_ride != 0) {
        // The flame burns on the jetpack's trail nodes only, not on every trail of the body.
        bool lit = false;
        model_attach_trails(person.model_instance, TRAILS_JETPACK, lit);
        person.fx_flags = static_cast<uint8_t>(person.fx_flags | FX_EFFECTS_STARTED | (lit ? 0 : FX_NO_EFFECT));
        person.fp_byte_j = 1;
    } else if (person.fp_byte_j != 0 && person.fp_ride == 0) {
        person.effects_stop();
        person.fp_byte_j = 0;
    }
}
