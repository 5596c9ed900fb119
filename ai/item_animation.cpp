/*
 * Turns stance, gait and the item in the hands into the name of a body animation and plays it.
 * setStance and setGait record a change and hand over to chooseAnimation, which looks up the
 * track, starts it if it differs from the running one and refreshes the hung gear. die picks a
 * death track and enters STANCE_DIE, after which neither setter has any effect. stepTracks, run
 * from update, watches the tracks that play once and moves the state on when they end.
 */
#include "ai/item_manager.h"

#include <cstdio>
#include <cstring>

#include "core/fp_gear.h"
#include "core/random.h"
#include "model/dv_model.h"

namespace {

constexpr size_t animation_name_size = 64;
constexpr uint32_t animation_loops = 1;
constexpr uint32_t animation_once = 0;
constexpr int death_start_frame = 2;

// Indexed by stance number, and gait_words by gait number, so the order of the words has to match
// the constants.
const char* const stance_words[] = {"Stand", "Crouch", "Prone", "Jump", "Float", "Swim", "", "Fly", "ProneDive"};
const char* const gait_words[] = {"", "Walk", "WalkLeft", "WalkRight", "WalkBack", "Run", "RunBack"};

// Stances whose tracks carry no gait and no item suffix.
bool stance_plain(int stance)
{
    return stance == STANCE_JUMP || stance == STANCE_FLOAT || stance == STANCE_SWIM || stance == STANCE_PRONEDIVE;
}

bool suffix_given(const char* suffix)
{
    // A suffix that starts with the digit 0 counts as none, just like an empty one.
    return suffix != nullptr && suffix[0] != '\0' && suffix[0] != '0';
}

// Kinds held without a weapon stance: thrown items, the helmet device and the tools.
bool held_idle(int kind)
{
    return kind < 0 || (kind >= 24 && kind <= 28) || (kind >= 31 && kind <= 33);
}

void append(char* name, const char* word)
{
    // The buffer passed in must be animation_name_size long; a longer name is cut off, not written
    // past the end.
    const size_t used = std::strlen(name);
    std::snprintf(name + used, animation_name_size - used, "%s", word);
}

// The track of the stance and gait with the item in the hands; -1 when the body has none.
int gait_track(const dvModel& body, int stance, int gait, int kind)
{
    char name[animation_name_size] = {};
    // Running tracks have no stance in their name, and a standing person's moving tracks drop it
    // too. Crouching with gait Walk gives "CrouchWalk", standing gives "Walk", and standing still
    // gives "StandIdle" or "StandReady" depending on the item.
    if (gait != GAIT_RUN && gait != GAIT_RUNBACK)
        append(name, stance < 9 ? stance_words[stance] : "");
    const bool plain = stance_plain(stance);
    if (!plain && gait < GAIT_DIE) {
        if (gait == GAIT_STOP)
            append(name, held_idle(kind) ? "Idle" : "Ready");
        else if (gait >= GAIT_RUN || std::strcmp(name, "Stand") == 0)
            std::snprintf(name, animation_name_size, "%s", gait_words[gait]);
        else
            append(name, gait_words[gait]);
    }
    const WeaponDef* const def = kind >= 0 ? item_mgr_weapon(kind) : nullptr;
    if (def != nullptr && !plain) {
        // The name with text3 is tried first. When the body lacks it, the name with text2 is the
        // last attempt, without falling back to a name that has no suffix.
        if (suffix_given(def->text3)) {
            char alternative[animation_name_size] = {};
            std::snprintf(alternative, sizeof alternative, "%s%s", name, def->text3);
            const int track = body.findAnimation(alternative);
            if (track >= 0)
                return track;
        }
        if (suffix_given(def->text2))
            append(name, def->text2);
    }
    return body.findAnimation(name);
}

int throw_track(const dvModel& body, int stance)
{
    char name[animation_name_size] = {};
    // Any stance other than crouching or prone uses the standing throw.
    std::snprintf(name, sizeof name, "%sGrenadeThrow",
        stance == STANCE_CROUCH ? "Crouch" : (stance == STANCE_PRONE ? "Prone" : "Stand"));
    return body.findAnimation(name);
}

}  // namespace

int dvItemMgr::setStance(int stance)
{
    // Dying is final: no later stance replaces it. An unchanged stance returns the running track
    // without restarting it.
    if (stance_ == STANCE_DIE || stance == stance_)
        return animation_;
    stance_ = stance;
    if (stance == STANCE_DIE)
        gait_ = GAIT_DIE;
    return chooseAnimation();
}

int dvItemMgr::setGait(int gait)
{
    if (stance_ == STANCE_DIE || gait == gait_)
        return animation_;
    gait_ = gait;
    return chooseAnimation();
}

// Returns the track found, or -1 when the body has none for this state; in that case the running
// animation carries on.
int dvItemMgr::chooseAnimation()
{
    if (dead_)
        return animation_;
    const int stance = stance_ < 0 ? 0 : stance_;
    const int gait = gait_ < 0 ? 0 : gait_;
    int track = -1;
    const bool death = stance == STANCE_DIE;
    if (death) {
        // The death track is already playing, so a repeated call must not start it again.
        if (dying_)
            return animation_;
        track = body_model_ != nullptr ? body_model_->findAnimation(death_name_) : -1;
        // A body without the death track has nothing to play: the death is over as soon as it
        // starts, so that the person's wreck does not start it again every frame.
        dying_ = true;
        dead_ = track < 0;
    } else if (body_model_ != nullptr) {
        if (throwing_) {
            track = throw_track(*body_model_, stance);
        } else {
            track = gait_track(*body_model_, stance, gait, current_);
            // A body without a track for moving backwards plays the forward one, running or
            // walking.
            if (track < 0 && (gait == GAIT_RUNBACK || gait == GAIT_4))
                track = gait_track(*body_model_, stance, gait == GAIT_RUNBACK ? GAIT_RUN : GAIT_WALK, current_);
        }
    }
    if (track >= 0 && track != animation_) {
        animation_ = track;
        // These tracks play once because stepTracks waits for their last frames; the others loop.
        const bool once = stance == STANCE_JUMP || stance == STANCE_PRONEDIVE || throwing_ || death;
        body_model_->setAnimation(track, once ? animation_once : animation_loops);
        body_model_->setFrame(death ? death_start_frame : 0);
    }
    attachGear();
    return track;
}

void dvItemMgr::die()
{
    // The stance overrides the random pick, so the pick counts for the stances not listed below.
    // With death_count_ 1 the pick is 0, which means "Die1".
    const int pick = game_rand() % death_count_;
    const char* name = pick == 1 ? "Die2" : (pick == 2 ? "Die3" : (pick == 3 ? "Die4" : "Die1"));
    if (stance_ == STANCE_JUMP || stance_ == STANCE_PRONEDIVE || stance_ == STANCE_PRONE)
        name = "Die4";
    else if (stance_ == STANCE_CROUCH)
        name = "Die3";
    else if (stance_ == STANCE_SWIM || stance_ == STANCE_FLOAT)
        name = "Die1";
    // The name has to be in place before setStance, because chooseAnimation looks it up during
    // that call.
    std::snprintf(death_name_, sizeof death_name_, "%s", name);
    setStance(STANCE_DIE);
}

// The tracks that end by themselves: a jump, a prone dive, a throw and the death.
void dvItemMgr::stepTracks()
{
    if (body_model_ == nullptr || animation_ < 0)
        return;
    // The last frame is the length less one. A throw ends two frames sooner: with 30 frames, last
    // is 29 and the throw is over at frame 27.
    const int last = body_model_->getAnimationLength(animation_) - 1;
    const int frame = body_model_->getFrame(true);
    if (stance_ == STANCE_JUMP && frame >= last) {
        setStance(STANCE_STAND);
    } else if (stance_ == STANCE_PRONEDIVE && frame >= last) {
        setStance(STANCE_PRONE);
    } else if (throwing_ && frame >= last - 2) {
        // Cleared first, or chooseAnimation would pick the throwing track again.
        throwing_ = false;
        chooseAnimation();
    } else if (dying_ && frame >= last) {
        dying_ = false;
        dead_ = true;
    }
}
