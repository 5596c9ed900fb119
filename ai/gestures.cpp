/*
 * Starts the gestures of a person on foot and ends their sequences. fp_gesture has gesture_start
 * check the person and begin one type: a step that puts the item away or takes a pose, a signal
 * with its own animation, or a plain wait for self-care or restocking. A started gesture leaves
 * its type in fp_action and its duration in fp_gesture_ms. The item, stance and gait to return to
 * sit in the fp_saved fields until fp_gesture_sequence_end applies the result, then repeats
 * self-care or restores them.
 */
#include "ai/gestures.h"

#include "ai/field_care.h"
#include "ai/item_manager.h"
#include "ai/medical_needs.h"
#include "ai/person_setup.h"
#include "core/random.h"
#include "core/region_table.h"
#include "model/dv_model.h"
#include "objects/craft_slots.h"
#include "objects/dynamic.h"

namespace {

constexpr int gesture_salute = 3;
constexpr int gesture_wave = 6;
constexpr int gesture_stay_there = 9;
constexpr int gesture_follow_me = 12;
constexpr int gesture_crouch_pose = 14;
constexpr int gesture_self_care = 15;
constexpr int gesture_restock = 18;
constexpr int gesture_last_step = 17;
constexpr int gesture_put_away_armed_ms = 1000;
constexpr int gesture_put_away_ms = 750;
constexpr int gesture_put_away_spread = 500;
constexpr int gesture_pose_changed_ms = 1000;
constexpr int gesture_pose_kept_ms = 100;
constexpr int gesture_signal_ms = 1200;
constexpr int gesture_wait_ms = 10000;
constexpr int gesture_health_limit = 60;
constexpr int gesture_ailment_limit = 80;

struct gesture_signal {
    int type;
    const char* animation;
};
constexpr gesture_signal gesture_signals[] = {
    {gesture_salute, "SaluteAT"},
    {gesture_wave, "WaveAT"},
    {gesture_stay_there, "StayThere"},
    {gesture_follow_me, "FollowMe"},
};

bool gesture_in_water(const dynamic& person)
{
    return person.is_afloat() || person.move_mode == MOVE_SUNK || person.move_mode == MOVE_FLOATING;
}

// The person the player has selected, the partner of his signals.
dynamic* gesture_partner(dynamic& person)
{
    // Only the player's person has a partner; for anyone else, or when the selected target is not
    // a person, the result is null and the signal has nobody to command.
    const craft_control* const control = person.is_player_person() ? craft_control_of(&person) : nullptr;
    dynamic* const partner = control != nullptr ? control->target : nullptr;
    return partner != nullptr && partner->is_person() ? partner : nullptr;
}

// A person without an item manager holds nothing and stands still.
int gesture_weapon(const dynamic& person)
{
    return person.items != nullptr ? person.items->getWeapon() : -1;
}

int gesture_stance(const dynamic& person)
{
    return person.items != nullptr ? person.items->stance() : STANCE_STAND;
}

int gesture_gait(const dynamic& person)
{
    return person.items != nullptr ? person.items->motion() : GAIT_STOP;
}

void gesture_remember_pose(dynamic& person)
{
    person.fp_saved_stance = gesture_stance(person);
    person.fp_saved_gait = gesture_gait(person);
}

bool gesture_ready_for_signal(const dynamic& person)
{
    // A signal by the player needs empty hands, a standing stance and no motion, so nothing has to
    // be put away before the animation starts.
    return gesture_weapon(person) == -1 && gesture_stance(person) == STANCE_STAND && gesture_gait(person) == GAIT_STOP;
}

void gesture_put_away(dynamic& person)
{
    // Remembered before the hands are emptied. A value of -1 tells gesture_restore_pose that there
    // is nothing to draw again.
    person.fp_saved_item = gesture_weapon(person);
    if (person.fp_saved_item != -1) {
        person.fp_select_item(-1, -1);
        person.fp_gesture_ms = gesture_put_away_armed_ms;
    } else {
        // With empty hands the wait is 750 ms plus a random part below 500 ms, so people who start
        // together do not move in step.
        person.fp_gesture_ms = gesture_put_away_ms + game_rand() % gesture_put_away_spread;
    }
}

void gesture_take_pose(dynamic& person, int stance)
{
    // The old pose has to be saved before setGait and setStance overwrite it. A person already in
    // the pose waits 100 ms instead of 1000.
    gesture_remember_pose(person);
    if (person.items == nullptr || (person.items->stance() == stance && person.items->motion() == GAIT_STOP)) {
        person.fp_gesture_ms = gesture_pose_kept_ms;
        return;
    }
    person.items->setGait(GAIT_STOP);
    person.items->setStance(stance);
    person.fp_gesture_ms = gesture_pose_changed_ms;
}

// The soldiers led by the person answer a salute or a wave.
void gesture_followers_answer(dynamic& person, int answer)
{
    if (person.region == nullptr)
        return;
    for (dynamic* other = person.region->objects; other != nullptr; other = other->next) {
        // The player's craft is left out, as are followers that are disabled or not active. The
        // answers go through fp_gesture with by_player 0, so they skip the check for a signal by
        // the player.
        if (other->leader == &person && other != player_craft && other->status == STATUS_ACTIVE &&
            other->disabled == 0)
            other->fp_gesture(answer, 0);
    }
}

void gesture_signal_effect(dynamic& person, int type, dynamic* partner)
{
    // A salute is answered with type 1 and a wave with type 4, both put-away steps. The default
    // case is the follow-me signal, as the types come from gesture_signals.
    switch (type) {
    case gesture_salute:
        gesture_followers_answer(person, 1);
        break;
    case gesture_wave:
        gesture_followers_answer(person, 4);
        break;
    case gesture_stay_there:
        if (partner != nullptr) {
            partner->fp_gesture(1, 0);
            partner->hold();
        }
        break;
    default:
        if (partner != nullptr) {
            partner->fp_gesture(1, 0);
            partner->escort(&person);
        }
        break;
    }
}

bool gesture_play_signal(dynamic& person, const gesture_signal& signal, dynamic* partner)
{
    // The track is looked up before fp_action or the timer change, so a body without the animation
    // refuses the signal and nobody reacts to it.
    dvModel* const body = person.items != nullptr ? person.items->bodyModel() : nullptr;
    const int track = body != nullptr ? body->findAnimation(signal.animation) : -1;
    if (track < 0)
        return false;
    body->setAnimation(track, 0);
    body->setFrame(0);
    person.fp_action = signal.type;
    person.fp_gesture_ms = gesture_signal_ms;
    gesture_signal_effect(person, signal.type, partner);
    return true;
}

// Armour first, then wounds, then hunger, each from the person's own stock.
void gesture_treat_self(dynamic& person)
{
    // One call gives at most one treatment. Further needs are met by the next self-care pass that
    // fp_gesture_sequence_end starts.
    if (fp_armor_low(person, true))
        fp_repair_armor(person, person);
    else if (fp_needs_healing(person, true, gesture_health_limit, gesture_ailment_limit))
        fp_heal(person, person);
    else if (fp_hungry(person))
        fp_eat(person, person);
}

void gesture_restore_pose(dynamic& person)
{
    if (person.items != nullptr) {
        person.items->setStance(person.fp_saved_stance);
        person.items->setGait(person.fp_saved_gait);
    }
    if (person.fp_saved_item != -1)
        person.fp_select_item(person.fp_saved_item, -1);
}

// Returns false when the gesture is refused. Type modulo 3 sorts the steps up to 17: 1, 4, 7 and
// so on put the item away, 2, 5, 8 and so on take a pose, with 14 crouching. Of the multiples of
// 3, types 3 to 12 are signals, while 15 and 18 just wait 10 seconds.
bool gesture_start(dynamic& person, int type, int by_player)
{
    if (gesture_in_water(person))
        return false;
    dynamic* partner = nullptr;
    if (by_player != 0) {
        if (!gesture_ready_for_signal(person))
            return false;
        partner = gesture_partner(person);
        gesture_remember_pose(person);
        // The hands are known to be empty here, so an item saved by an earlier gesture must not be
        // drawn when this one ends.
        person.fp_saved_item = -1;
    }
    if (type >= 1 && type <= gesture_last_step && type % 3 != 0) {
        if (type % 3 == 1)
            gesture_put_away(person);
        else
            gesture_take_pose(person, type == gesture_crouch_pose ? STANCE_CROUCH : STANCE_STAND);
        person.fp_action = type;
        return true;
    }
    for (const gesture_signal& signal : gesture_signals) {
        if (signal.type == type)
            return gesture_play_signal(person, signal, partner);
    }
    if (type != gesture_self_care && type != gesture_restock)
        return false;
    person.fp_action = type;
    person.fp_gesture_ms = gesture_wait_ms;
    return true;
}

}  // namespace

// A refused command of the player does not end a sequence that is already running; that happens
// for by_player 0 alone.
void dynamic::fp_gesture(int type, int by_player)
{
    // A refused step of a running sequence ends it, so the person does not stay stuck in it.
    if (!gesture_start(*this, type, by_player) && by_player == 0 && fp_action != 0)
        fp_gesture_sequence_end(*this);
}

void fp_gesture_sequence_end(dynamic& person)
{
    const int finished = person.fp_action;
    // Cleared before any further step starts: were the self-care below refused, fp_gesture would
    // otherwise see a running action and call this function again.
    person.fp_action = 0;
    if (finished == gesture_restock) {
        fp_full_restock(person);
        gesture_restore_pose(person);
        // The goal is dropped once the stock is refilled, so the person no longer holds on to the
        // object and spot it was set to.
        person.goal_object = nullptr;
        person.goal_spot_index = -1;
        return;
    }
    if (finished == gesture_self_care)
        gesture_treat_self(person);
    // The player treats himself with his Medkit and Toolkit commands.
    if (!person.is_player_person() && fp_needs_care(person)) {
        // Restarts at the waiting step, not at the put-away or pose step, so the item and pose
        // saved at the start of the sequence are kept for the final restore.
        person.fp_gesture(gesture_self_care, 0);
        return;
    }
    gesture_restore_pose(person);
}
