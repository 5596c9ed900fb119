/*
 * Turns the stance and the movement code in fp_move_state into a gait, sets it on the item manager
 * and keeps the resulting animation in fp_anim. Walking and running both fall back to the stop
 * path when there is no item manager or the person cannot walk. Stopping resets the movement code
 * to 255, so a standing person needs a new code before a walk changes the gait. The label is
 * optional in the gait functions, and text written to it is cut to the buffer size.
 */
#include "ai/person_gait.h"

#include <cstring>
#include <iterator>

#include "ai/item_manager.h"
#include "objects/dynamic.h"
#include "objects/person_physics.h"

namespace {

constexpr uint8_t gait_code_standing = 255;
constexpr int gait_code_left = 1;
constexpr int gait_code_back = 2;
constexpr int gait_code_right = 3;
constexpr int gait_code_run_back = 6;

// Indexed by stance number, so the order must follow the STANCE_ values; a stance past the end
// writes no word.
constexpr const char* gait_stance_words[] = {"STAND", "CROUCH", "PRONE", "JUMP", "WADE", "SWIM", "", "FLY", "PRONEDIVE"};

void gait_word(char* label, const char* word)
{
    if (label != nullptr)
        fp_label_set(label, word);
}

// Needs an item manager; the callers test for one first.
int gait_set(dynamic& person, int gait)
{
    person.fp_anim = person.items->setGait(gait);
    return person.fp_anim;
}

// Flying off the ground, swimming or afloat there is no walking: the gait stops.
bool gait_cannot_walk(const dynamic& person, int stance)
{
    return (person.on_ground == 0 && person.fp_flying != 0) || stance == STANCE_SWIM || stance == STANCE_FLOAT;
}

// Codes outside 0 to 3, the standing code 255 among them, give -1, and the caller then keeps the
// current animation.
int gait_standing_walk(int code)
{
    switch (code) {
    case 0: return GAIT_WALK;
    case gait_code_left: return GAIT_WALKLEFT;
    case gait_code_back: return GAIT_4;
    case gait_code_right: return GAIT_WALKRIGHT;
    default: return -1;
    }
}

// Unlike the standing table this one has no -1: an unlisted code, even 255, walks forward.
int gait_crouched_walk(int code)
{
    switch (code) {
    case gait_code_left: return GAIT_WALKLEFT;
    case gait_code_back: return GAIT_4;
    case gait_code_right: return GAIT_WALKRIGHT;
    default: return GAIT_WALK;
    }
}

}  // namespace

bool fp_ensure_equipped(dynamic& person)
{
    if (person.items == nullptr)
        person.fp_equip();
    if (person.items == nullptr)
        return false;
    // A new item manager holds no stance (-1), which the gait words and gaits do not know.
    if (person.items->stance() < 0)
        person.items->setStance(STANCE_STAND);
    return true;
}

void fp_label_set(char* label, const char* text)
{
    label[0] = '\0';
    fp_label_append(label, text);
}

void fp_label_append(char* label, const char* text)
{
    // One byte is held back for the terminator: with "RUN " in the label, 4 bytes are used and 35
    // of the 40 remain for text. A full label has room 0 and stays as it is.
    const size_t used = strnlen(label, fp_label_size - 1);
    const size_t room = fp_label_size - 1 - used;
    const size_t length = strnlen(text, room);
    std::memcpy(label + used, text, length);
    label[used + length] = '\0';
}

int fp_gait_stop(dynamic& person, char* label)
{
    // The code is reset before the item manager is tested, so a person without one is also marked
    // as standing.
    person.fp_move_state = gait_code_standing;
    gait_word(label, "");
    if (person.items == nullptr)
        return -1;
    const int anim = gait_set(person, GAIT_STOP);
    if (person.on_ground == 0 && person.fp_flying != 0) {
        person.fp_set_stance(STANCE_FLY);
        gait_word(label, "FLY");
        return anim;
    }
    const int stance = person.items->stance();
    if (stance >= 0 && stance < static_cast<int>(std::size(gait_stance_words)))
        gait_word(label, gait_stance_words[stance]);
    return anim;
}

int fp_gait_walk(dynamic& person, char* label)
{
    const int stance = fp_stance(person);
    if (person.items == nullptr || gait_cannot_walk(person, stance))
        return fp_gait_stop(person, label);
    const int code = person.fp_move_state;
    switch (stance) {
    case STANCE_STAND: {
        const int gait = gait_standing_walk(code);
        if (gait < 0) {
            gait_word(label, "STAND ");
            return person.fp_anim;
        }
        gait_word(label, "WALK");
        return gait_set(person, gait);
    }
    case STANCE_CROUCH:
        gait_word(label, "CROUCH");
        return gait_set(person, gait_crouched_walk(code));
    case STANCE_PRONE:
        gait_word(label, "CRAWL");
        // A crawl has two gaits: code 1 takes GAIT_4 and every other code GAIT_WALK.
        return gait_set(person, code == gait_code_left ? GAIT_4 : GAIT_WALK);
    case STANCE_JUMP:
    case STANCE_PRONEDIVE:
    case STANCE_FLY: gait_word(label, gait_stance_words[stance]); return person.fp_anim;
    default: return person.fp_anim;
    }
}

int fp_gait_run(dynamic& person, char* label)
{
    const int stance = fp_stance(person);
    if (person.items == nullptr || gait_cannot_walk(person, stance))
        return fp_gait_stop(person, label);
    const int code = person.fp_move_state;
    gait_word(label, "RUN ");
    // Codes 2 and 6 both run backwards; sideways codes have no run of their own and use the
    // forward one.
    return gait_set(person, code == gait_code_back || code == gait_code_run_back ? GAIT_RUNBACK : GAIT_RUN);
}
