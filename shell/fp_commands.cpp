/*
 * Carries out the commands of a person on foot: stance, gestures, weapons, kits, grenades and the
 * DIE display. fp_command takes one id and returns false only when a hold-off made it wait; true
 * also covers commands that had no effect. The command_holdoff entries keep a held key from acting
 * every frame, and the keypad stance keys share them. A grenade spans several calls: the command
 * selects it, then starts its fuse, and fp_grenade_release throws it once the key is no longer
 * held.
 */
#include "shell/fp_commands.h"

#include <algorithm>
#include <cstdint>
#include <iterator>

#include "ai/fp_services.h"
#include "ai/item_manager.h"
#include "draw/camera_view.h"
#include "objects/craft_control.h"
#include "objects/craft_voices.h"
#include "objects/dynamic.h"
#include "objects/person_physics.h"
#include "shell/flight_key_actions.h"
#include "shell/fp_key_rows.h"
#include "shell/key_input.h"

namespace {

// Entries of command_holdoff.
constexpr int holdoff_weapon_mode = 0;
constexpr int holdoff_crouch = 1;
constexpr int holdoff_prone = 2;
constexpr int holdoff_jump = 3;
constexpr int holdoff_prone_dive = 4;
constexpr int holdoff_run_walk = 5;
constexpr int holdoff_medkit = 6;
constexpr int holdoff_toolkit = 7;
constexpr int holdoff_die = 8;
constexpr int holdoff_grenade_kind = 9;
constexpr float holdoff_second = 1.0f;
constexpr float holdoff_die_step = 0.5f;

constexpr int command_fire = 32;
constexpr int command_crouch = 45;
constexpr int command_jump = 46;
constexpr int command_prone = 47;
constexpr int command_run_walk = 49;
constexpr int command_salute = 52;
constexpr int command_hold_position = 55;
constexpr int command_holster = 70;
constexpr int command_weapon_1 = 71;
constexpr int command_weapon_3 = 73;
constexpr int command_die = 74;
constexpr int command_apm = 75;
constexpr int command_grenade_prox = 79;
constexpr int command_medkit = 80;
constexpr int command_toolkit = 81;
constexpr int command_reload = 82;
constexpr int command_tdu = 91;
constexpr int command_weapon_mode = 93;
constexpr int command_prone_dive = 94;

// Indexed by id minus command_salute, so the order must follow command ids 52 to 55.
constexpr int gestures[] = {3, 6, 12, 9};  // salute, wave, follow me, hold position
// Indexed by id minus command_apm, for ids 75 to 79. All the kinds must lie within 24 to 28, or
// is_grenade misses them.
constexpr int grenade_kinds[] = {28, 27, 24, 25, 26};  // APM, flash, frag, smoke, prox
constexpr int first_grenade_kind = 24;
constexpr int last_grenade_kind = 28;
constexpr int32_t grenade_fuse_ms = 5000;
constexpr int tdu_item = 32;
constexpr uint8_t die_last_mode = 3;

// The order within a list is the order in which repeated presses step through it. No kind is in
// two lists, and the grenades are in none.
constexpr int weapon_slot_1[] = {0, 1, 2, 3, 4};
constexpr int weapon_slot_2[] = {5, 6, 7, 8, 9, 10, 11, 15, 16, 17, 23};
constexpr int weapon_slot_3[] = {12, 13, 14, 18, 19, 20, 21, 22};

constexpr int scan_keypad_star = 55;
constexpr int scan_keypad_minus = 74;
constexpr int scan_keypad_plus = 78;

// Acts when the entry has run out, and starts it again.
bool holdoff_take(int entry, float seconds)
{
    if (command_holdoff[entry] > 0.0f)
        return false;
    command_holdoff[entry] = seconds;
    return true;
}

// -1 stands for no items, and it matches no grenade kind.
int weapon_in_hand(const dynamic& person)
{
    return person.items != nullptr ? person.items->getWeapon() : -1;
}

bool is_grenade(int kind)
{
    return kind >= first_grenade_kind && kind <= last_grenade_kind;
}

bool in_water(const dynamic& person)
{
    return person.is_afloat() || person.move_mode == MOVE_SUNK || person.move_mode == MOVE_ON_SEABED;
}

// Standing, or the stance when the person is not already in it.
void toggle_stance(dynamic& person, int stance)
{
    person.fp_set_stance(fp_stance(person) == stance ? STANCE_STAND : stance);
}

// A stance command with its hold-off; nothing happens afloat.
bool stance_command(dynamic& person, int entry, int stance, bool toggles)
{
    if (!holdoff_take(entry, holdoff_second))
        return false;
    // The hold-off is already spent here, so a press afloat still blocks the next one for a
    // second.
    if (person.is_afloat())
        return true;
    if (toggles)
        toggle_stance(person, stance);
    else
        person.fp_set_stance(stance);
    return true;
}

// The first carried kind of the slot's list after the one in hand, else the first carried one.
int next_carried_kind(const dvItemMgr& items, const int* first, const int* last)
{
    const int current = items.getWeapon();
    const int* at = std::find(first, last, current);
    // With 2 in hand from the first list and only 0 and 2 carried, this loop tries 3 and 4, and
    // the next one wraps round to 0. A weapon from another list is not found, so this loop is
    // skipped and the search starts at the top.
    for (const int* kind = at == last ? last : at + 1; kind < last; ++kind) {
        if (items.has(*kind))
            return *kind;
    }
    for (const int* kind = first; kind < last; ++kind) {
        if (items.has(*kind))
            return *kind;
    }
    return -1;
}

void select_weapon_slot(dynamic& person, int id)
{
    if (person.items == nullptr)
        return;
    int kind = -1;
    if (id == command_weapon_1)
        kind = next_carried_kind(*person.items, std::begin(weapon_slot_1), std::end(weapon_slot_1));
    else if (id == command_weapon_1 + 1)
        kind = next_carried_kind(*person.items, std::begin(weapon_slot_2), std::end(weapon_slot_2));
    else
        kind = next_carried_kind(*person.items, std::begin(weapon_slot_3), std::end(weapon_slot_3));
    // When nothing in the list is carried, the person keeps what is in hand.
    if (kind >= 0)
        person.fp_select_item(kind, -1);
}

// The DIE steps through its modes 1, 2, 3 while raised; raising it starts at the mode it had.
bool die_command(dynamic& person)
{
    if (!die_raised(person)) {
        die_set(person, 1);
        return true;
    }
    if (!holdoff_take(holdoff_die, holdoff_die_step))
        return false;
    // Steps 1, 2, 3 and back to 1, at most once per half second.
    person.fp_byte_b = static_cast<uint8_t>(person.fp_byte_b >= die_last_mode ? 1 : person.fp_byte_b + 1);
    craft_sound(person, "DIE_ON.WAV");
    return true;
}

// A grenade key selects its kind, and held with that kind in hand arms it.
bool grenade_command(fp_command_frame& frame, int id)
{
    dynamic& person = frame.person;
    // Reported as handled, so the command is not left waiting for dry land.
    if (in_water(person))
        return true;
    const int kind = grenade_kinds[id - command_apm];
    if (weapon_in_hand(person) != kind) {
        if (!holdoff_take(holdoff_grenade_kind, holdoff_second))
            return false;
        person.fp_select_item(kind, -1);
        return true;
    }
    // items cannot be null here: without items weapon_in_hand gives -1, which never equals a
    // grenade kind.
    if (person.items->has(kind) && person.items->isReady()) {
        person.fp_selected = kind;
        // Set only from 0, so holding the key does not restart the 5000 ms.
        if (person.fp_throw_ms == 0)
            person.fp_throw_ms = grenade_fuse_ms;
        frame.grenade_held = true;
    }
    return true;
}

// Commands that put the display device down first when it is raised, and otherwise wait for its
// mode step to pass.
bool hands_command(fp_command_frame& frame, int id)
{
    dynamic& person = frame.person;
    // The press that lowers the display does nothing else, so the weapon or grenade needs another
    // one.
    if (die_raised(person)) {
        die_set(person, 0);
        return true;
    }
    if (command_holdoff[holdoff_die] > 0.0f)
        return false;
    if (id == command_holster) {
        person.fp_select_item(-1, -1);
    } else if (id >= command_weapon_1 && id <= command_weapon_3) {
        select_weapon_slot(person, id);
    } else if (id == command_tdu) {
        if (!person.is_afloat()) {
            die_set(person, 0);
            person.fp_select_item(tdu_item, 0);
        }
    } else {
        // fp_command lets only ids 75 to 79 get this far, which keeps the index into grenade_kinds
        // within 0 to 4.
        return grenade_command(frame, id);
    }
    return true;
}

bool kit_command(dynamic& person, int entry, void (*use)(dynamic*))
{
    // With the displays showing, the command is dropped as handled and its hold-off is not spent.
    if (die_shows_displays(person))
        return true;
    if (!holdoff_take(entry, holdoff_second))
        return false;
    use(&person);
    return true;
}

}  // namespace

bool fp_command(fp_command_frame& frame, int id)
{
    dynamic& person = frame.person;
    switch (id) {
    case command_fire:
        // A grenade in hand ignores the fire command, as it is thrown by fp_grenade_release
        // instead.
        if (!is_grenade(weapon_in_hand(person)) && !frame.menu_clicked)
            fp_fire(&person, 0);
        return true;
    case command_crouch: return stance_command(person, holdoff_crouch, STANCE_CROUCH, true);
    case command_jump: return stance_command(person, holdoff_jump, STANCE_JUMP, false);
    case command_prone: return stance_command(person, holdoff_prone, STANCE_PRONE, true);
    case command_prone_dive: return stance_command(person, holdoff_prone_dive, STANCE_PRONEDIVE, false);
    case command_run_walk:
        if (!holdoff_take(holdoff_run_walk, holdoff_second))
            return false;
        person.fp_byte_g ^= 1;
        return true;
    case command_die: return die_command(person);
    case command_medkit: return kit_command(person, holdoff_medkit, fp_use_medkit);
    case command_toolkit: return kit_command(person, holdoff_toolkit, fp_use_toolkit);
    case command_reload: fp_reload(&person); return true;
    case command_weapon_mode:
        if (!holdoff_take(holdoff_weapon_mode, holdoff_second))
            return false;
        if (person.items != nullptr)
            person.items->cycleMode();
        return true;
    default: break;
    }
    if (id >= command_salute && id <= command_hold_position) {
        person.fp_gesture(gestures[id - command_salute], 1);
        return true;
    }
    if (id == command_holster || (id >= command_weapon_1 && id <= command_weapon_3) || id == command_tdu ||
        (id >= command_apm && id <= command_grenade_prox))
        return hands_command(frame, id);
    // An id with no action here counts as handled.
    return true;
}

void fp_stance_keys(dynamic& person)
{
    // key_down must be tested first, since holdoff_take restarts the entry whenever it succeeds.
    // The entries are those of the bound stance commands, so a key and a command within the same
    // second act only once.
    if (key_down(scan_keypad_minus) && holdoff_take(holdoff_prone, holdoff_second))
        toggle_stance(person, STANCE_PRONE);
    if (key_down(scan_keypad_plus) && holdoff_take(holdoff_crouch, holdoff_second))
        toggle_stance(person, STANCE_CROUCH);
    if (key_down(scan_keypad_star) && holdoff_take(holdoff_jump, holdoff_second))
        person.fp_set_stance(STANCE_JUMP);
}

void fp_grenade_release(dynamic& person, bool grenade_held)
{
    // Without a running fuse there is nothing to throw, so this can be called with no grenade
    // armed. The throw passes 1 to fp_fire, where the fire command passes 0.
    if (!grenade_held && person.fp_throw_ms >= 1)
        fp_fire(&person, 1);
}

// Also true for a person without items.
bool fp_fires_with_enter(const dynamic& person)
{
    return !is_grenade(weapon_in_hand(person));
}
