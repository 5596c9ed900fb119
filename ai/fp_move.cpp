// The player's person on foot, one frame: keys, water, jetpack, turning, gait and label.
#include <cmath>
#include <cstdio>

#include "ai/fp_input.h"
#include "ai/fp_move_steps.h"
#include "ai/fp_services.h"
#include "ai/item_manager.h"
#include "ai/person_figure.h"
#include "ai/person_gait.h"
#include "core/diagnostics.h"
#include "core/region_table.h"
#include "model/dv_model.h"
#include "objects/craft_control.h"
#include "objects/dynamic.h"
#include "objects/object_frames.h"
#include "objects/person_physics.h"
#include "objects/transporter_states.h"
#include "terrain/pte_interface.h"

namespace {

constexpr uint8_t move_code_standing = 255;
// Values of fp_move_state. Walking ahead has the value 0, which move_pending_gait writes directly.
constexpr uint8_t move_code_left = 1;
constexpr uint8_t move_code_back = 2;
constexpr uint8_t move_code_right = 3;
constexpr uint8_t move_code_run = 4;
constexpr uint8_t move_code_run_back = 6;
constexpr int pending_stop = 0;
constexpr int pending_walk = 1;
constexpr int pending_run = 2;
constexpr int anim_unchanged = -2;
constexpr float wade_push = 0.05f;
constexpr float wade_ascend_below = -1.35f;
constexpr float swim_speed = 2.5f;
constexpr float swim_run_speed = 2.0f;
constexpr float walk_speed = 2.5f;
constexpr float low_speed = 1.5f;
constexpr float run_speed = 8.0f;
constexpr float air_run_speed = 0.25f;
constexpr float side_step_walk = 1.5f;
constexpr float side_step_run = 3.0f;
constexpr float back_step_walk = 1.2f;
constexpr float back_step_run = 2.25f;
constexpr double yaw_scale = 524288.0;     // 2^19
constexpr double turn_scale = 1048576.0;   // 2^20
constexpr int key_tab = 0x0F;
constexpr uint32_t identity_loop = 1;

vec3d move_axis(const dynamic& person, int i)
{
    vec3d axis;
    return frame3d_get_column(axis, person.orient, i);
}

// Adds speed along one body axis in proportion to the frame time: 20 ms of wading adds 1.0.
void move_push(dynamic& person, int axis, float sign, int ms)
{
    vec3d push;
    vec3d_scale(push, move_axis(person, axis), sign * wade_push * static_cast<float>(ms));
    vec3d_add_assign(person.vel, push);
}

bool move_gaseous_planet()
{
    return pte_planet != nullptr &&
           ((pte_planet->type != nullptr && pte_planet->type->gaseous == 1) || pte_planet->sky_layer == 1);
}

// Step 2: the transporter is putting the person down and nothing moves him meanwhile. The shimmer
// ends when its effect has run, or at once while it waits for a first drawing that may never come
// (the player's own body is not drawn from his eyes).
bool move_beaming_down(dynamic& person)
{
    if (person.ai_state != AI_STATE_BEAM_DOWN)
        return false;
    // A person without a model has no effect to wait for and counts as finished.
    const float progress = person.model_instance != nullptr ? person.model_instance->effectProgress() : 1.0f;
    if (progress >= 1.0f || progress <= 0.0f)
        transporter_beamed_down(person);
    // Also true in the frame that ends the beaming, so movement begins with the next one.
    return true;
}

// Steps 1-7: false when the frame ends there.
bool move_prepare(dynamic& person, int ms)
{
    // Cleared before the early exits, so a person held up by a menu or by beaming keeps no speed
    // from an earlier frame.
    person.speed = 0.0f;
    // The tests run in this order and stop at the first that holds, so nobody is equipped while
    // still beaming down. The code below uses person.items without a null test and relies on
    // fp_ensure_equipped having succeeded.
    if (move_beaming_down(person) || !fp_ensure_equipped(person) || person.fp_busy != 0 || fp_input.menu_open())
        return false;
    const bool surface = person.region != nullptr && person.region->surface_kind != 0;
    if (surface && move_gaseous_planet())
        person.kill(nullptr, false, "Atmosphere");
    char* const label = person.fp_state_text;
    label[0] = '\0';
    const int stance = person.items->stance();
    // Someone who has come down to the ground must not stay in a floating or flying stance, since
    // fp_frame_stance steers the choices in the rest of the frame.
    if (person.on_ground != 0 && person.fp_flying == 0 && (stance == STANCE_FLOAT || stance == STANCE_FLY)) {
        person.fp_set_stance(STANCE_STAND);
        fp_label_set(label, "STAND");
    }
    person.fp_move_state = move_code_standing;
    // A frame of no length still resets the label, the speed and the move state before it ends.
    return ms != 0;
}

void move_water_stance(fp_move_frame& f)
{
    dynamic& person = f.person;
    if (!fp_is_swimming(person) || person.on_ground != 0)
        return;
    const int stance = fp_frame_stance(person);
    const dvModel* const body = person.items->bodyModel();
    // A jump or prone dive must be more than half played before the water stance may replace it.
    // Without a body model its progress is unknown, and that stance stays.
    const bool may_change = (stance != STANCE_JUMP && stance != STANCE_PRONEDIVE) ||
                            (body != nullptr && body->getAnimationProgress() > 0.5f);
    if (f.keys.run) {
        person.fp_select_item(-1, -1);
        if (may_change) {
            person.fp_set_stance(STANCE_SWIM);
            // Swimmers skip move_pending_gait, so the swimming animation has to be put in the
            // frame here.
            f.pending_anim = person.fp_anim;
            person.speed = swim_speed;
        }
    } else if (may_change) {
        person.fp_select_item(-1, -1);
        person.fp_set_stance(STANCE_FLOAT);
    }
}

// Sets the speed and leaves the gait for move_on_ground. Running gives 8.0 on the ground, 2.0 when
// swimming and 0.25 in the air, and only the ground case asks for the running gait. Without run it
// is 2.5 on the ground, or 1.5 when prone, crouched or in the air.
void move_forward(fp_move_frame& f)
{
    dynamic& person = f.person;
    if (person.is_afloat()) {
        move_push(person, 0, 1.0f, f.ms);
        fp_label_set(f.label, "WADE AHEAD");
    }
    f.pending_gait = pending_walk;
    if (f.keys.run) {
        if (fp_is_swimming(person)) {
            person.speed = swim_run_speed;
        } else if (person.on_ground != 0) {
            person.speed = run_speed;
            f.pending_gait = pending_run;
        } else {
            person.speed = air_run_speed;
        }
        return;
    }
    const int stance = fp_frame_stance(person);
    person.speed = person.on_ground != 0 && stance != STANCE_PRONE && stance != STANCE_CROUCH ? walk_speed : low_speed;
}

// Runs only without the forward key. The pushes add up, so holding both strafe keys cancels out.
void move_wade(fp_move_frame& f)
{
    dynamic& person = f.person;
    if (!person.is_afloat())
        return;
    fp_label_set(f.label, "TREAD WATER");
    if (f.keys.back) {
        move_push(person, 0, -1.0f, f.ms);
        fp_label_set(f.label, "WADE BACK");
    }
    if (f.keys.strafe_left) {
        move_push(person, 1, -1.0f, f.ms);
        fp_label_set(f.label, "WADE LEFT");
    }
    if (f.keys.strafe_right) {
        move_push(person, 1, 1.0f, f.ms);
        fp_label_set(f.label, "WADE RIGHT");
    }
}

void move_up_down(fp_move_frame& f)
{
    dynamic& person = f.person;
    const float push = wade_push * static_cast<float>(f.ms);
    if (f.keys.up) {
        if (person.move_mode == MOVE_ON_SEABED) {
            // From the seabed the up key starts a jump. Elsewhere in the water it pushes upward
            // only below z -1.35, so the push ends before the surface is reached.
            person.fp_set_stance(STANCE_JUMP);
        } else if (person.is_afloat() && person.pos.z < wade_ascend_below) {
            fp_label_set(f.label, "WADE ASCEND");
            person.vel.z += push;
        }
    } else if (f.keys.down && person.is_afloat()) {
        fp_label_set(f.label, "WADE DESCEND");
        person.vel.z -= push;
    }
}

// While swimming, forward and back do not push: they set the pitch word, which move_air_turn turns
// into a rotation in this same frame. The yaw word is cleared so that the dive does not also turn.
void move_swim_or_fall(fp_move_frame& f)
{
    dynamic& person = f.person;
    if (fp_frame_stance(person) == STANCE_SWIM) {
        fp_label_set(f.label, "SWIM AHEAD");
        if (f.keys.forward) {
            f.control.control_word_c = 0;
            f.control.control_word_a = -250;
            fp_label_set(f.label, "SWIM DOWN");
        }
        if (f.keys.back) {
            f.control.control_word_c = 0;
            f.control.control_word_a = 250;
            fp_label_set(f.label, "SWIM UP");
        }
    } else if (person.on_ground == 0 && !fp_is_swimming(person)) {
        if (f.surface) {
            fp_label_set(f.label, "FALL");
            person.roll_level(f.ms);
        } else {
            fp_label_set(f.label, "DRIFT");
        }
    }
}

// Step 9: what the held keys do this frame.
void move_keys(fp_move_frame& f)
{
    // This may change the stance, so it has to come before the stance is read below.
    move_water_stance(f);
    const int stance = fp_frame_stance(f.person);
    // Forward in a jumping or flying stance skips walking and wading altogether; in flight the
    // thrust comes from fp_jetpack.
    if (!(f.keys.forward && (stance == STANCE_JUMP || stance == STANCE_FLY))) {
        if (f.keys.forward) {
            move_forward(f);
        } else {
            move_wade(f);
            move_up_down(f);
        }
    }
    fp_jetpack(f);
    // A running jet has set its own label and control words, which the swimming and falling step
    // must not replace.
    if (f.person.fp_ride == 0)
        move_swim_or_fall(f);
}

// The smoothed spin of the player's person: x roll, y pitch, z yaw.
vec3d move_spin{};

vec3d move_up_by_radius(const dynamic& person)
{
    vec3d up;
    return vec3d_scale(up, move_axis(person, 2), person.radius);
}

// Goes through a signed 64-bit integer because a negative double has no defined conversion to an
// unsigned type. A turn of -1 becomes 0xFFFFFFFF, which wraps round to the right angle. At 1000000
// units a second, 20 ms gives 20000.
uint32_t move_angle(int ms, double rate)
{
    return static_cast<uint32_t>(static_cast<int64_t>(static_cast<double>(ms) * rate * 0.001));
}

// Step 10.
void move_air_turn(fp_move_frame& f)
{
    dynamic& person = f.person;
    // With the debug log open, holding Tab stops any rise or fall.
    if (debug_log != nullptr && fp_input.key_held(key_tab))
        person.vel.z = 0.0;
    double pitch = 0.0;
    double yaw = 0.0;
    double roll = 0.0;
    // The control words steer only a flying or swimming person. Anyone else just lets the old spin
    // run down, and off a surface his drift is damped too.
    if (person.fp_ride != 0 || fp_frame_stance(person) == STANCE_SWIM) {
        pitch = f.control.control_word_a * turn_scale;
        yaw = f.control.control_word_c * yaw_scale;
        roll = f.control.control_word_b * turn_scale;
    } else if (!f.surface) {
        fp_damp(person, f.ms);
    }
    // Each frame keeps half the old spin and adds the input. A held input r gives r, 1.5r, 1.75r
    // and so on towards 2r; after release the spin halves each frame. The smoothing goes by
    // frames, not by milliseconds.
    move_spin = {roll + 0.5 * move_spin.x, pitch + 0.5 * move_spin.y, yaw + 0.5 * move_spin.z};
    // The body turns about its centre, a radius up its up axis, not about its origin.
    vec3d centre;
    vec3d_add(centre, person.pos, move_up_by_radius(person));
    frame3d_rotate_z(person.orient, move_angle(f.ms, move_spin.z));
    frame3d_rotate_y(person.orient, move_angle(f.ms, move_spin.y));
    frame3d_rotate_x(person.orient, move_angle(f.ms, move_spin.x));
    // The up axis has turned since the centre was taken, so the offset must be worked out again to
    // find the new origin. The origin kept in the orientation has to follow pos.
    vec3d_sub(person.pos, centre, move_up_by_radius(person));
    person.orient.origin = person.pos;
}

// The step goes into f.step and not into the velocity; move_finish adds it at the end. The gait is
// called for its label and its effect on the person, while its returned animation is dropped, so
// pending_anim stays unchanged.
void move_side_step(fp_move_frame& f, int axis, float length, uint8_t code, bool run, const char* word)
{
    vec3d_scale(f.step, move_axis(f.person, axis), length);
    f.person.fp_move_state = code;
    char gait[fp_label_size];
    gait[0] = '\0';
    if (run)
        fp_gait_run(f.person, gait);
    else
        fp_gait_walk(f.person, gait);
    fp_label_set(f.label, gait);
    fp_label_append(f.label, word);
}

// Step 11.3: true when a side or back step was taken.
bool move_steps(fp_move_frame& f)
{
    const fp_move_keys& k = f.keys;
    const float side = k.run ? side_step_run : side_step_walk;
    // Only a single direction counts. Two of these keys together give no step, and move_on_ground
    // falls back on the pending gait.
    if (k.strafe_left && !k.strafe_right && !k.back) {
        move_side_step(f, 1, -side, move_code_left, false, " LEFT");
    } else if (k.strafe_right && !k.strafe_left && !k.back) {
        move_side_step(f, 1, side, move_code_right, false, " RIGHT");
    } else if (k.back && !k.strafe_left && !k.strafe_right) {
        // Run lengthens a side step from 1.5 to 3.0 but keeps the walking gait; only a back step
        // changes to the running gait, and not in a jumping stance.
        if (k.run && fp_frame_stance(f.person) != STANCE_JUMP)
            move_side_step(f, 0, -back_step_run, move_code_run_back, true, " BACKWARDS");
        else
            move_side_step(f, 0, -back_step_walk, move_code_back, false, " BACKWARDS");
    } else {
        return false;
    }
    return true;
}

void move_pending_gait(fp_move_frame& f)
{
    dynamic& person = f.person;
    if (f.pending_gait == pending_walk) {
        person.fp_move_state = 0;
        f.pending_anim = fp_gait_walk(person, f.label);
    } else if (f.pending_gait == pending_run) {
        person.fp_move_state = move_code_run;
        f.pending_anim = fp_gait_run(person, f.label);
    } else {
        f.pending_anim = fp_gait_stop(person, f.label);
    }
}

// Step 11.
void move_on_ground(fp_move_frame& f)
{
    dynamic& person = f.person;
    const double yaw = f.control.control_word_c * yaw_scale;
    // On the ground only yaw applies, smoothed as in the air.
    move_spin.z = yaw + 0.5 * move_spin.z;
    frame3d_rotate_z(person.orient, move_angle(f.ms, move_spin.z));
    f.turning = true;
    const bool swimming = fp_is_swimming(person);
    const int stance = fp_frame_stance(person);
    // Only a swimmer who floats or jumps keeps his velocity past this step; for the others it is
    // cleared and has to be built up anew each frame.
    const bool hold_still = !(swimming && (stance == STANCE_FLOAT || stance == STANCE_JUMP));
    bool stepped = false;
    if (!swimming && !f.keys.forward) {
        // Cleared before the step is chosen, so a side step never adds to the speed of the frame
        // before.
        vec3d_clear(person.vel);
        stepped = !f.keys.stop_keys && move_steps(f);
    }
    if (stepped)
        return;
    if (!swimming)
        move_pending_gait(f);
    if (hold_still)
        vec3d_clear(person.vel);
}

void move_idle_animation(fp_move_frame& f)
{
    dynamic& person = f.person;
    dvModel* const body = person.items->bodyModel();
    // Steps in only when a gait found no animation (-1). The value -2 means that nothing was asked
    // for, and the running animation is left alone.
    if (f.pending_anim != -1 || body == nullptr)
        return;
    const bool flying = person.fp_flying != 0 && person.on_ground == 0;
    person.fp_anim = body->findAnimation(flying ? "FlyIdle" : "StandIdle");
    body->setAnimation(person.fp_anim, identity_loop);
    body->setFrame(0);
}

// Once a second of walking time the debug log gets where the person is and what it does.
int move_log_ms = 0;

void move_log(const dynamic& person, int ms)
{
    move_log_ms += ms;
    if (move_log_ms < 1000)
        return;
    // Subtracting keeps the remainder, so the interval does not drift: 1010 ms leaves 10 for the
    // next second.
    move_log_ms -= 1000;
    if (debug_log != nullptr && debug_level >= 2)
        std::fprintf(debug_log, "On foot at %.2f %.2f %.2f: %s\n", person.pos.x, person.pos.y, person.pos.z,
                     person.fp_state_text);
}

// Steps 17-20.
void move_finish(fp_move_frame& f)
{
    dynamic& person = f.person;
    // Step 17: the wrist weapon has no model in the hand.
    if (person.items->getWeapon() != 0)
        fp_hand_model_at_rest(person);
    fp_grenade_fuse(person, f.ms);
    fp_jet_flame(person);
    fp_footsteps(person, f.ms);
    if (person.orient.changed != 0)
        frame3d_orthonormalize(person.orient);
    fp_fatigue(person, f.ms);
    // Added after every place that clears the velocity. Footsteps and fatigue above therefore see
    // the velocity without the step.
    vec3d_add_assign(person.vel, f.step);
    move_log(person, f.ms);
}

}  // namespace

// A frame of 20 ms takes 2 percent of the velocity, and one of 1000 ms takes it all, so ms has to
// stay below that for a gradual slowing.
void fp_damp(dynamic& person, int ms)
{
    vec3d loss;
    vec3d_scale(loss, person.vel, static_cast<float>(ms) * 0.001f);
    vec3d_sub(person.vel, person.vel, loss);
}

int fp_frame_stance(const dynamic& person)
{
    return fp_stance(person);
}

bool fp_is_swimming(const dynamic& person)
{
    return person.move_mode == MOVE_SUNK || person.move_mode == MOVE_FLOATING;
}

// The order matters: keys set the stance, control words and wanted gait, the turning and ground
// steps use them, and the mouse look comes after the body has turned. Nothing is moved for someone
// without a craft_control.
void fp_move(dynamic* person, int ms)
{
    craft_control* const control = craft_control_of(person);
    if (control == nullptr || !move_prepare(*person, ms))
        return;
    // The first person of a new world does not go on with the spin the last one had.
    if (fp_first_frame != 0)
        move_spin = {};
    const bool surface = person->region != nullptr && person->region->surface_kind != 0;
    fp_move_frame f{*person, *control, ms, fp_read_move_keys(*person), surface, person->fp_state_text,
                    pending_stop, anim_unchanged, false, vec3d{}};
    // Pitch and roll last only as long as their keys are held. The yaw word is not cleared here
    // and keeps what it was given elsewhere.
    control->control_word_a = 0;
    control->control_word_b = 0;
    if (!f.keys.stop_keys)
        move_keys(f);
    const bool swimming = fp_is_swimming(*person);
    // on_ground is read again after the keys, because igniting the jetpack clears it. A swimmer
    // off the ground goes through both the air and the ground step.
    if (person->on_ground == 0)
        move_air_turn(f);
    if (person->on_ground != 0 || swimming)
        move_on_ground(f);
    // The null keeps this call from being handed the label, which already tells of falling,
    // drifting or flying.
    if (person->on_ground == 0 && !swimming)
        f.pending_anim = fp_gait_stop(*person, nullptr);
    if (f.turning) {
        if (f.keys.turn_left)
            fp_label_append(f.label, " TURN LEFT");
        else if (f.keys.turn_right)
            fp_label_append(f.label, " TURN RIGHT");
    }
    move_idle_animation(f);
    // Reset before the mouse look, which turns this frame by the mouse's offset; otherwise the
    // head angle would pile up from frame to frame.
    frame3d_identity(control->view_frame);
    if (!swimming)
        fp_mouse_look(f);
    move_finish(f);
}
