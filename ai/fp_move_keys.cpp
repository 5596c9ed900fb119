/*
 * Turns the keyboard, the numeric pad and the mouse buttons into one record of wishes, so that the
 * movement steps work from a single reading per frame. fp_read_move_keys takes the raw state
 * through fp_input and bends it by view, zoom, flight and the person's condition. fp_jet_requested
 * then judges that record and not the keyboard, so it has to be given the keys of the same frame.
 */
#include "ai/fp_move_keys.h"

#include "ai/fp_input.h"
#include "ai/item_manager.h"
#include "core/region_table.h"
#include "core/vec3d.h"
#include "draw/camera_view.h"
#include "objects/dynamic.h"
#include "objects/person_physics.h"
#include "ship/gamer.h"
#include "ship/person.h"

namespace {

constexpr int key_w = 0x11;
constexpr int key_s = 0x1F;
constexpr int key_a = 0x1E;
constexpr int key_d = 0x20;
constexpr int key_q = 0x10;
constexpr int key_e = 0x12;
constexpr int key_f = 0x21;
constexpr int key_z = 0x2C;
constexpr int key_left_shift = 0x2A;
constexpr int key_left_ctrl = 0x1D;
constexpr int key_left_alt = 0x38;
constexpr int pad_8 = 0x48;
constexpr int pad_2 = 0x50;
constexpr int pad_7 = 0x47;
constexpr int pad_9 = 0x49;
constexpr int pad_4 = 0x4B;
constexpr int pad_6 = 0x4D;
constexpr int pad_0 = 0x52;
constexpr int pad_point = 0x53;
constexpr int mouse_right = 2;
constexpr int mouse_middle = 4;
constexpr float keys_run_slope = 0.81f;
constexpr int keys_tired_ailment = 85;

bool held(int scan)
{
    return fp_input.key_held(scan);
}

bool person_flies(const dynamic& person)
{
    return person.fp_flying != 0 || fp_stance(person) == STANCE_FLY;
}

// On ground steeper than about 36 degrees, where the up axis has a z below 0.81, nobody runs.
// Otherwise shift reverses what fp_byte_g says: with it set the person runs unless shift is held.
bool keys_run(const dynamic& person, bool shift)
{
    vec3d up;
    if (person.on_ground != 0 && frame3d_get_column(up, person.orient, 2).z < keys_run_slope)
        return false;
    return shift != (person.fp_byte_g != 0) && !fp_too_tired_to_run(person);
}

}  // namespace

bool fp_too_tired_to_run(const dynamic& person)
{
    // No crew member, or one who is not real, never tires. An ailment of exactly 85 still allows
    // running.
    const PERSON_CLASS* const crew = crew_member(person.crew_index);
    return crew != nullptr && crew->isReal() && crew->getAilment() > keys_tired_ailment;
}

fp_move_keys fp_read_move_keys(const dynamic& person)
{
    const bool pad = view_mode == view_mode_on_foot;
    const bool unzoomed = *fp_input.view_zoom == 1.0f;
    const bool flying = person_flies(person);
    const bool shift = held(key_left_shift);
    const bool ctrl = held(key_left_ctrl);
    const bool alt = held(key_left_alt);
    const int buttons = *fp_input.mouse_buttons;
    fp_move_keys keys{};
    // The right mouse button alone walks ahead; with Ctrl it means free look instead. In flight
    // the pad and the mouse no longer give forward.
    keys.forward = held(key_w) || (!flying && pad && (held(pad_8) || ((buttons & mouse_right) != 0 && !ctrl)));
    keys.back = (held(key_s) && !alt) || (!flying && pad && held(pad_2));
    keys.strafe_left = held(key_a) || (pad && unzoomed && held(pad_7));
    keys.strafe_right = held(key_d) || (pad && unzoomed && held(pad_9));
    keys.turn_left = (held(key_q) && !alt) || (pad && held(pad_4));
    keys.turn_right = held(key_e) || (pad && held(pad_6));
    keys.up = held(key_f) || (pad && held(pad_0));
    keys.down = (held(key_z) && person.fp_byte_a == 0) || (pad && held(pad_point));
    keys.pitch_down = shift && (held(key_w) || (pad && held(pad_8)));
    keys.pitch_up = shift && (held(key_s) || (pad && held(pad_2)));
    // In flight pad 4 and 6 set both the turn and the roll flags.
    keys.roll_left = flying && ((shift && held(key_a)) || (pad && held(pad_4)));
    keys.roll_right = flying && ((shift && held(key_d)) || (pad && held(pad_6)));
    keys.run = keys_run(person, shift);
    keys.free_look = ((buttons & mouse_right) != 0 && ctrl) || (buttons & mouse_middle) != 0;
    keys.left_shift = shift;
    // The other flags are still filled in; fp_move skips move_keys and the side steps when this
    // one is set.
    keys.stop_keys = ctrl || alt;
    return keys;
}

// On a surface only up starts the jet from the ground, and down counts once in the air. Off a
// surface, a person standing on something also needs up, while one adrift is driven by any
// direction key.
bool fp_jet_requested(const dynamic& person, const fp_move_keys& keys)
{
    const bool surface = person.region != nullptr && person.region->surface_kind != 0;
    if (surface)
        return keys.up || (keys.down && person.on_ground == 0);
    if (person.on_ground != 0)
        return keys.up;
    return keys.forward || keys.turn_left || keys.turn_right || keys.up || keys.down || keys.back || keys.roll_left ||
           keys.roll_right || keys.pitch_up || keys.pitch_down || keys.strafe_left || keys.strafe_right;
}
