/*
 * Runs the fuse of a grenade in a person's hand and turns a throw into a launched object.
 * fp_throw_ms holds the fuse time left, with 0 for an unpulled pin, and fp_selected the chosen
 * kind, with -1 for none. While fp_grenade_fuse counts down, either fp_throw_selected uses the
 * time left to shape the throw, or the fuse runs out and the grenade goes off in the hand. Both
 * ways clear the two fields.
 */
#include "ai/fp_grenades.h"

#include "ai/fp_move_steps.h"
#include "ai/item_manager.h"
#include "objects/dynamic.h"
#include "objects/launch_kinds.h"
#include "sound/frame_sound.h"

namespace {

constexpr int grenade_launch_in_hand = LAUNCH_BESIDE_PLUS_X;
constexpr int grenade_launch_thrown = LAUNCH_FOOT_LAST;
constexpr int32_t grenade_in_hand_life_ms = 500;
constexpr int32_t grenade_extra_life_ms = 5000;
constexpr int32_t grenade_full_fuse_ms = 5000;
constexpr float grenade_throw_per_ms = 0.0002f;
constexpr float grenade_arming = 30.0f;
constexpr uint32_t grenade_quarter_turn = 0x40000000u;

// Indexed by kind minus 24, so the order must follow the kind numbers.
constexpr const char* grenade_models[] = {"GRENADE_FRAG.3D", "GRENADE_SMOKE.3D", "GRENADE_PROX.3D",
                                          "GRENADE_FLASH.3D", "APM.3D"};

void grenade_release(dynamic& person)
{
    person.fp_throw_ms = 0;
    person.fp_selected = -1;
    person.items->setBusy(false);
}

// Goes off where it is: at eye height in the person's hand.
void grenade_in_hand(dynamic& person)
{
    dynamic* const blast = person.launch(person.region, grenade_launch_in_hand, 0, nullptr, 0,
                                         fp_thrown_model(person.fp_selected), 1.0f, -1);
    if (blast == nullptr)
        return;
    blast->life_ms = grenade_in_hand_life_ms;
    vec3d up;
    frame3d_get_column(up, person.orient, 2);
    vec3d_scale_assign(up, person.fp_speed_factor());
    vec3d_add_assign(blast->pos, up);
    blast->orient.origin = blast->pos;
}

void grenade_lay_flat(dynamic& thrown)
{
    // The position is set aside while the frame is rebuilt, then written to both pos and the
    // frame's origin so that they agree.
    const vec3d at = thrown.pos;
    frame3d_identity(thrown.orient);
    frame3d_rotate_y(thrown.orient, grenade_quarter_turn);
    thrown.pos = at;
    thrown.orient.origin = at;
}

void grenade_shape_throw(dynamic& thrown, int kind, int32_t fuse_ms)
{
    grenade_lay_flat(thrown);
    if (kind != fp_prox_grenade_kind && kind != fp_mine_kind)
        thrown.life_ms = fuse_ms + grenade_extra_life_ms;
    // A longer hold throws harder: with 5000 ms left the speed is scaled by 0, with 2500 by 0.5. A
    // mine keeps its launch speed.
    if (kind != fp_mine_kind)
        vec3d_scale_assign(thrown.vel, static_cast<float>(grenade_full_fuse_ms - fuse_ms) * grenade_throw_per_ms);
    if (kind == fp_mine_kind || kind == fp_prox_grenade_kind)
        thrown.fp_float = grenade_arming;
}

}  // namespace

const char* fp_thrown_model(int kind)
{
    if (kind < fp_first_thrown_kind || kind > fp_mine_kind)
        return nullptr;
    return grenade_models[kind - fp_first_thrown_kind];
}

bool fp_throw_selected(dynamic& person)
{
    const int kind = person.fp_selected;
    const int32_t fuse_ms = person.fp_throw_ms;
    // When fire returns 0 or less nothing is launched, yet the fuse and selection are still
    // cleared below.
    if (person.items->fire(0, nullptr, nullptr) > 0) {
        person.items->setBusy(false);
        dynamic* const thrown =
            person.launch(person.region, grenade_launch_thrown, 0, nullptr, 0, fp_thrown_model(kind), 1.0f, -1);
        if (thrown != nullptr)
            grenade_shape_throw(*thrown, kind, fuse_ms);
    }
    person.fp_throw_ms = 0;
    person.fp_selected = -1;
    return true;
}

void fp_grenade_fuse(dynamic& person, int ms)
{
    if (person.fp_throw_ms == 0 || person.fp_selected == fp_mine_kind)
        return;
    // Ticks when this step passes a whole second: 3010 less 16 ticks, but 3016 less 16 lands on
    // 3000 and leaves the tick to the next call.
    if (person.fp_throw_ms % 1000 - ms < 0)
        play_sound("GRENADE_TICK.WAV", nullptr, &person, 0.0f, 1.0f, 0.0f);
    person.fp_throw_ms -= ms;
    // At 0 the fuse has run out too: a grenade left there would read as unpulled and stay
    // quietly in the hand.
    if (person.fp_throw_ms > 0)
        return;
    // The blast takes its model from fp_selected, so it must come before grenade_release resets
    // that to -1.
    grenade_in_hand(person);
    grenade_release(person);
}
