/*
 * Fires and reloads what the person on foot holds. fp_fire sorts the request: a selected thrown
 * kind goes to the throwing code, the designator marks an object without launching anything, and
 * any other weapon draws a round from the item manager. The round's id decides the launch kind,
 * and with it the model and whether a target goes along. Guided rounds and the designator share
 * one rule for a completed lock: there is a pick and its fp_pick_ms has reached 0.
 */
#include "ai/fp_services.h"

#include "ai/fp_grenades.h"
#include "ai/fp_input.h"
#include "ai/item_manager.h"
#include "core/item_defs.h"
#include "objects/craft_control.h"
#include "objects/dynamic.h"
#include "objects/launch_kinds.h"
#include "sound/frame_sound.h"

namespace {

constexpr int weapons_scoped_first = 12;
constexpr int weapons_scoped_last = 14;
constexpr int weapons_designator = 32;
constexpr int32_t weapons_designation_ms = 300000;
constexpr uint8_t weapons_fired_mark = 2;
// Round ids counted from the first on-foot round.
constexpr int weapons_guided_first = 12;
constexpr int weapons_guided_last = 13;
constexpr int weapons_lobbed_first = 33;
constexpr int weapons_lobbed_last = 37;
constexpr int weapons_bullet_last = 11;
constexpr int weapons_launch_bullet = 16;
constexpr int weapons_launch_guided = 17;
constexpr int weapons_launch_other = 15;

bool weapons_thrown_selected(const dynamic& person)
{
    return person.fp_selected >= fp_first_thrown_kind && person.fp_selected <= fp_mine_kind;
}

// The object under the player's aim once its lock is complete, else null.
dynamic* weapons_locked_pick(const dynamic& person)
{
    return person.fp_pick != nullptr && person.fp_pick_ms == 0 ? person.fp_pick : nullptr;
}

// Without a completed lock nothing happens, not even the sound. A marked object gets a hold_ms of
// 300000, five minutes in milliseconds, and the player's own craft_control takes it as target.
void weapons_designate(dynamic& person)
{
    dynamic* const picked = weapons_locked_pick(person);
    if (picked == nullptr)
        return;
    picked->hold_ms = weapons_designation_ms;
    if (person.is_player_person()) {
        craft_control* const control = craft_control_of(&person);
        if (control != nullptr)
            control->target = picked;
    }
    play_sound("USE_TDU.WAV", nullptr, &person, 0.0f, 1.0f, 0.0f);
}

struct weapons_round_launch {
    int kind;
    const char* model;
    dynamic* target;
};

weapons_round_launch weapons_launch_for(const dynamic& person, int round)
{
    const char* const mode_model = person.items->modeName();
    switch (fp_round_launch_kind(round)) {
    // The target is null when no lock is complete, and the round is launched all the same.
    case weapons_launch_guided: return {weapons_launch_guided, mode_model, weapons_locked_pick(person)};
    case weapons_launch_other: return {weapons_launch_other, "SHOTs1r.3D", nullptr};
    default: return {fp_round_launch_kind(round), mode_model, nullptr};
    }
}

bool weapons_fire_round(dynamic& person)
{
    int parameter = 0;
    float factor = 1.0f;
    const int round = person.items->fire(-1, &parameter, &factor);
    // Only 0 means that nothing was fired. A negative round is a valid shot without ammunition, so
    // this test must not become "round <= 0".
    if (round == 0)
        return false;
    const weapons_round_launch how = weapons_launch_for(person, round);
    dynamic* const shot =
        person.launch(person.region, how.kind, parameter, how.target, 0, how.model, factor, -1);
    if (shot == nullptr)
        return false;
    if (person.is_player_person())
        person.fire_cooldown = weapons_fired_mark;
    return true;
}

}  // namespace

int fp_round_launch_kind(int round)
{
    static const int first_round = item_id_by_code("ITM_FPW_AMMO_DUC");
    // Kinds follow from the distance to the first on-foot round: 11 is still a bullet, 12 and 13
    // are guided, 33 to 37 give LAUNCH_FOOT_LAST, and 14 falls through to the last line.
    const int n = round - first_round;
    // A mode without an ammunition item (the wrist weapon's) fires its own shot, as the bullet
    // rounds do.
    if (round < 0 || (n >= 0 && n <= weapons_bullet_last))
        return weapons_launch_bullet;
    if (n >= weapons_guided_first && n <= weapons_guided_last)
        return weapons_launch_guided;
    if (n >= weapons_lobbed_first && n <= weapons_lobbed_last)
        return LAUNCH_FOOT_LAST;
    return weapons_launch_other;
}

bool fp_fire(dynamic* person, int mode)
{
    if (person->items == nullptr)
        return false;
    // Tested before the weapon, so a selected grenade or mine keeps the held weapon from firing.
    // The answer is true even when nothing is thrown yet; a throw needs mode 1 and a positive
    // fp_throw_ms.
    if (weapons_thrown_selected(*person)) {
        if (mode != 1 || person->fp_throw_ms <= 0)
            return true;
        return fp_throw_selected(*person);
    }
    const int kind = person->items->getWeapon();
    // The player's scoped weapons, kinds 12 to 14, do not fire unzoomed. fp_reload sets the zoom
    // to exactly 1.0, so they need zooming in again after it.
    if (person->is_player_person() && kind >= weapons_scoped_first && kind <= weapons_scoped_last &&
        *fp_input.view_zoom == 1.0f)
        return false;
    if (kind == weapons_designator) {
        weapons_designate(*person);
        return false;
    }
    return weapons_fire_round(*person);
}

void fp_reload(dynamic* person)
{
    *fp_input.view_zoom = 1.0f;
    if (person->items == nullptr)
        return;
    // The zoom has been reset by now, even for a person without items. A negative kind means there
    // is nothing to reload.
    const int kind = person->items->heldKind();
    if (kind >= 0)
        person->items->reload(kind, person->items->currentMode(), true);
}
