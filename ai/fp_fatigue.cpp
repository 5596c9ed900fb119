// Footstep sounds of the player's person and the fatigue of the crew member behind a person.
#include "ai/fp_move_steps.h"
#include "ai/item_manager.h"
#include "core/fixed_math.h"
#include "objects/dynamic.h"
#include "ship/crew_slots.h"
#include "ship/gamer.h"
#include "ship/person.h"
#include "sound/frame_sound.h"

namespace {

// Amounts of fp_word_a worth one point of ailment. At exertion 10, full health and role factor
// 100, each 100 ms adds 1000, so a point takes about 106 seconds. Losing a point takes twice the
// amount.
constexpr int32_t fatigue_step_up = 1058823;
constexpr int32_t fatigue_step_down = -2117646;
constexpr int fatigue_ailment_most = 100;
constexpr int fatigue_player_airborne = 35;

// By stance STAND .. PRONEDIVE.
constexpr int fatigue_stance_terms[] = {10, 20, -10, 60, 15, 70, 0, 40, 60};
// By movement code 0-5; every other code rests.
constexpr int fatigue_move_terms[] = {1, 5, 7, 5, 50, 65};
// Being negative, this can outweigh the stance: a stance term of 10 with no movement and no weapon
// gives -5, which is recovery.
constexpr int fatigue_resting = -15;
// By weapon kind 0-23; every other kind weighs nothing.
constexpr int fatigue_weapon_terms[] = {1, 2, 2, 2, 2, 3, 3, 3, 3, 3, 5, 5, 3, 3, 3, 4, 4, 4, 6, 6, 8, 7, 8, 3};

// An index outside the table, such as weapon -1, yields the fallback instead of reading past the
// array.
template <size_t N>
int fatigue_term(const int (&terms)[N], int index, int otherwise)
{
    return index >= 0 && index < static_cast<int>(N) ? terms[index] : otherwise;
}

int fatigue_exertion(const dynamic& person)
{
    const int stance = fp_frame_stance(person);
    int c = fatigue_term(fatigue_stance_terms, stance, 0);
    // Here 35 replaces the stance term, while movement and weapon still add to it.
    if (person.is_player_person() && (person.fp_ride != 0 || person.on_ground == 0))
        c = fatigue_player_airborne;
    c += fatigue_term(fatigue_move_terms, person.fp_move_state, fatigue_resting);
    const int weapon = person.items != nullptr ? person.items->getWeapon() : 0;
    return c + fatigue_term(fatigue_weapon_terms, weapon, 0);
}

// A higher factor means tiring more slowly and recovering faster, because fp_fatigue divides
// exertion by it and multiplies rest by it.
int fatigue_role_factor(int id)
{
    if (is_marine_slot(id))
        return 100;
    if (is_pilot_slot(id))
        return 80;
    if (is_officer_slot(id))
        return 70;
    if (is_system_engineer_slot(id) || is_flight_engineer_slot(id))
        return 75;
    if (is_medic_slot(id))
        return 60;
    return 50;
}

// The footstep interval of the stance and gait; 0 without a step.
int32_t footstep_interval(int stance, int gait, bool next_foot)
{
    const bool upright = stance == STANCE_STAND || stance == STANCE_CROUCH;
    if (!upright && stance != STANCE_PRONE)
        return 0;
    switch (gait) {
    case GAIT_RUN: return 250;
    case GAIT_RUNBACK: return 400;
    case GAIT_WALK:
    case GAIT_4: return upright ? 575 : 0;
    // Sidesteps are uneven: the wait alternates between 500 and 250 ms with the foot, and the
    // other direction swaps which foot gets the longer one.
    case GAIT_WALKLEFT: return upright ? (next_foot ? 500 : 250) : 0;
    case GAIT_WALKRIGHT: return upright ? (next_foot ? 250 : 500) : 0;
    default: return 0;
    }
}

}  // namespace

void fp_footsteps(dynamic& person, int ms)
{
    if (!person.is_player_person())
        return;
    person.fp_fuse_ms = person.fp_fuse_ms > ms ? person.fp_fuse_ms - ms : 0;
    if (person.fp_fuse_ms != 0 || person.items == nullptr)
        return;
    const bool next_foot = person.fp_byte_f != 0;
    const int32_t interval = footstep_interval(person.items->stance(), person.items->motion(), next_foot);
    // The fuse stays at 0 while there is no step, so the first one after moving off sounds at
    // once.
    if (interval == 0)
        return;
    play_sound("PLAYER_STEP10.WAV", nullptr, &person, next_foot ? 0.5f : -0.5f, 1.0f, 0.0f);
    person.fp_fuse_ms = interval;
    person.fp_byte_f = next_foot ? 0 : 1;
}

void fp_fatigue(dynamic& person, int ms)
{
    PERSON_CLASS* const crew = person.crew_index >= 0 ? crew_member(person.crew_index) : nullptr;
    if (crew == nullptr)
        return;
    const int c = fatigue_exertion(person);
    const int32_t g = fatigue_role_factor(person.crew_index) * crew->getHealth();
    // Health 0 would make g the zero divisor below.
    if (g == 0)
        return;
    // Poor health works against the person both ways. With factor 80 and health 50, g is 4000: 100
    // ms at exertion 10 counts as 2500 instead of 1000, and at -5 as -200 instead of -500.
    const int32_t h = c > 0 ? muldiv(ms * c, 10000, g) : muldiv(ms * c, g, 10000);
    person.fp_word_a += h;
    if (person.fp_word_a > fatigue_step_up) {
        // The excess carries over to the next point. The step is taken off even at the ailment
        // cap, so the total does not pile up there.
        person.fp_word_a -= fatigue_step_up;
        if (crew->getAilment() + 1 <= fatigue_ailment_most)
            crew->setAilment(static_cast<int8_t>(crew->getAilment() + 1));
    } else if (person.fp_word_a < fatigue_step_down) {
        person.fp_word_a -= fatigue_step_down;
        // Rest stops one point above fp_byte_c: with 10 there, an ailment of 12 falls to 11 and
        // stays.
        if (crew->getAilment() - 1 > person.fp_byte_c)
            crew->setAilment(static_cast<int8_t>(crew->getAilment() - 1));
    }
}
