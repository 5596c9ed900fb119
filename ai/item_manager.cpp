/*
 * Runs the items of a person on foot: which one is in the hands, its mode, its rounds, its models
 * and its sounds. Calls such as selectWeapon, fire and reload set action_ and give hand_pose_ a
 * target; stepHands, reached through update, starts the next action once that movement is done.
 * Until update has run far enough, ready_ and busy_ hold back further shots. setup has to come
 * first, as it creates the models and resets the state the rest depends on.
 */
#include "ai/item_manager.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "core/fp_gear.h"
#include "core/item_defs.h"
#include "core/random_float.h"
#include "model/dv_model.h"
#include "objects/dynamic.h"
#include "sound/frame_sound.h"

namespace {

constexpr int item_first_thrown = 24;
constexpr int item_last_thrown = 28;
constexpr float item_quick_move = 0.2f;
constexpr float item_throw_repeat = 0.5f;
constexpr int item_sound_fire = 0;
constexpr int item_sound_reload = 1;
constexpr int item_sound_draw = 2;
constexpr int item_sound_put_away = 3;
constexpr int item_sound_mode = 4;
constexpr int item_sound_empty = 5;
constexpr int helmet_recharge = 2;
constexpr size_t item_sound_name_size = 48;

bool item_kind_valid(int kind)
{
    return kind >= 0 && kind < dvItemMgr::kind_count;
}

bool item_cell_valid(int kind, int mode)
{
    return item_kind_valid(kind) && mode >= 0 && mode < dvItemMgr::mode_count;
}

const WeaponMode* item_mode(int kind, int mode)
{
    // Checked against both the size of the modes array and the number of modes the item defines,
    // so a null result covers an unknown kind as well as an unused mode.
    const WeaponDef* const def = item_mgr_weapon(kind);
    if (def == nullptr || mode < 0 || mode >= weapon_mode_max || mode >= def->mode_count)
        return nullptr;
    return &def->modes[mode];
}

int item_mode_count(int kind)
{
    const WeaponDef* const def = item_mgr_weapon(kind);
    return def != nullptr ? def->mode_count : 0;
}

// A random offset in -range..range.
float idle_offset(float range)
{
    return random_float(2.0f * range) - range;
}

}  // namespace

bool item_kind_thrown(int kind)
{
    return kind >= item_first_thrown && kind <= item_last_thrown;
}

int item_shared_thrown_kind(int kind, int mode)
{
    // Kind 5 borrows kind 24 for mode 2 and kind 25 for mode 3, while kind 21 maps mode n to 24 +
    // n, so mode 2 uses kind 26. A result of -1 means the mode has ammunition of its own.
    if (kind == 5 && (mode == 2 || mode == 3))
        return mode == 2 ? 24 : 25;
    if (kind == 21 && mode >= 0 && mode < dvItemMgr::mode_count)
        return 24 + mode;
    return -1;
}

dvItemMgr::~dvItemMgr()
{
    freeModels();
}

void dvItemMgr::freeModels()
{
    // The body copies hang on the body model, which outlives us: take them down first.
    for (auto& pair : models_) {
        for (dvModel*& model : pair) {
            if (model != nullptr && body_model_ != nullptr)
                for (const char* node : {"~Headgear", "~wristlaser", "~rholsterhip", "~weaponback", "~itemback",
                         "~rweapon"}) {
                    dvModel* const gear = body_model_->findNode(node);
                    if (gear != nullptr && gear->getChild(0) == model)
                        gear->detachChild(model);
                }
            delete model;
            model = nullptr;
        }
    }
    // It pointed at one of the models just deleted.
    held_model_ = nullptr;
}

void dvItemMgr::setup(int16_t* inventory, bool sounds_on, int body_type, dynamic* owner)
{
    // Frees the models of an earlier set-up, so calling this again does not leak them. The
    // inventory pointer is kept and written through later, so the array must outlive its use here.
    freeModels();
    body_type_ = body_type;
    owner_ = owner;
    sounds_on_ = sounds_on;
    inventory_ = inventory;
    ready_ = true;
    hands_allowed_ = true;
    busy_ = lowered_ = dying_ = dead_ = throwing_ = shown_ = false;
    current_ = worn_long_arm_ = pending_ = -1;
    // With -1 the first setStance or setGait counts as a change and picks a track.
    stance_ = gait_ = animation_ = -1;
    action_ = ITEM_READY;
    put_away_time_ = draw_time_ = 1.0f;
    fire_delay_ = energy_clock_ = lowered_timer_ = throw_timer_ = 0.0f;
    death_count_ = body_type == 2 ? 1 : 4;
    death_name_[0] = '\0';
    for (int kind = 0; kind < kind_count; ++kind) {
        modes_[kind] = 0;
        for (int mode = 0; mode < mode_count; ++mode)
            carried_[kind][mode] = loaded_[kind][mode] = 0;
        const char* const name = item_model_name(kind, body_type);
        // Each kind gets two models: the first is moved by the hand pose, the second hangs on the
        // body.
        for (dvModel*& model : models_[kind])
            model = new dvModel(name, nullptr, false);
    }
    // Mode -1 means switched off. The helmet device keeps its energy in carried_, where other
    // kinds keep rounds.
    modes_[ITEM_KIND_HELMET] = -1;
    carried_[ITEM_KIND_HELMET][0] = helmet_energy_full;
    modes_[ITEM_KIND_DESIGNATOR] = -1;
}

bool dvItemMgr::has(int kind) const
{
    // Kind -1 stands for empty hands, which are always available to select.
    if (kind == -1)
        return true;
    if (!item_kind_valid(kind))
        return false;
    const WeaponDef* const def = item_mgr_weapon(kind);
    const int id = def != nullptr ? def->weapon_item : -1;
    if (inventory_ != nullptr && id >= 0 && id < item_def_count && inventory_[id] > 0)
        return true;
    if (!item_kind_thrown(kind))
        return false;
    // syncKind empties the inventory count of thrown items into carried_, so the inventory alone
    // would miss them. Rounds lying in the modes of kinds 5 and 21 that borrow from this kind
    // count as well.
    if (carried_[kind][0] > 0)
        return true;
    for (int mode = 0; mode < mode_count; ++mode) {
        if (item_shared_thrown_kind(5, mode) == kind && carried_[5][mode] > 0)
            return true;
        if (item_shared_thrown_kind(21, mode) == kind && carried_[21][mode] > 0)
            return true;
    }
    return false;
}

// False means the kind is out of range or not carried. True does not promise a change: while the
// hands are not allowed or are busy, the request is dropped and true still comes back.
bool dvItemMgr::selectWeapon(int kind)
{
    if (!hands_allowed_ || busy_)
        return true;
    if (kind < -1 || kind >= kind_count || !has(kind))
        return false;
    if (kind == current_)
        return true;
    pending_ = kind;
    busy_ = false;
    ready_ = false;
    // Loose rounds of all kinds become whole packs again before the change; draw then takes back
    // what the new item needs.
    syncAmmo(true, true);
    if (current_ < 0) {
        // Empty hands draw at once. Otherwise the held item is lowered first and stepHands draws
        // pending_ afterwards, so another kind requested while the item is being put away just
        // replaces the pending one.
        draw(kind);
    } else if (action_ != ITEM_PUTTING_AWAY) {
        playItemSound(item_sound_put_away);
        action_ = ITEM_PUTTING_AWAY;
        hand_pose_.setTarget(away_pose_, put_away_time_);
    }
    return true;
}

void dvItemMgr::draw(int kind)
{
    current_ = kind;
    if (kind < 0) {
        held_model_ = nullptr;
        action_ = ITEM_READY;
        ready_ = true;
        return;
    }
    held_model_ = models_[kind][0];
    playItemSound(item_sound_draw);
    action_ = ITEM_DRAWING;
    hand_pose_.setTarget(ready_pose_, draw_time_);
    fire_delay_ = fireInterval();
    // Packs have to be opened into carried_ before reload, which fills the magazine from there.
    // fireInterval above likewise needs current_ to be set already.
    syncAmmo(false, false);
    reload(kind, modes_[kind], false);
    // reload may have left the hands in the lowering step with ready_ false; a thrown item skips
    // that wait and can be used at once.
    if (item_kind_thrown(kind)) {
        action_ = ITEM_READY;
        ready_ = true;
    }
}

void dvItemMgr::hold(int kind)
{
    // Puts the item in the hands without pose, sound or ammunition exchange. An invalid kind
    // empties them.
    current_ = item_kind_valid(kind) ? kind : -1;
    held_model_ = current_ >= 0 ? models_[current_][0] : nullptr;
    action_ = ITEM_READY;
    ready_ = true;
}

// Returns the ammunition item that was fired, a negative value for a mode without one, or 0 when
// nothing was fired. Mode -1 means the selected mode. The two outputs may be null and are written
// only for a shot.
int dvItemMgr::fire(int mode, int* launch_parameter, float* speed_factor)
{
    if (current_ < 0 || (action_ != ITEM_READY && !item_kind_thrown(current_)) || busy_ || !ready_ || lowered_)
        return 0;
    const int kind = current_;
    if (mode == -1)
        mode = modes_[kind];
    const WeaponMode* const def = item_mode(kind, mode);
    if (def == nullptr)
        return 0;
    hand_pose_.setTarget(recoil_pose_, 0.0f);
    action_ = ITEM_RECOIL;
    setBusy(true);
    throw_timer_ = item_throw_repeat;
    fire_delay_ = def->value3;
    // A mode without an ammunition item never runs dry, so its cell gets the unlimited mark before
    // the counter is tested.
    if (def->ammo_item < 0)
        carried_[kind][mode] = ITEM_UNLIMITED;
    const bool unlimited = carried_[kind][mode] == ITEM_UNLIMITED;
    int& counter = item_kind_thrown(kind) ? carried_[kind][mode] : loaded_[kind][mode];
    // The hands were set busy above even for an empty magazine, so the empty sound repeats no
    // faster than the rate of fire.
    if (!unlimited && counter <= 0 && kind != ITEM_KIND_WRIST) {
        playItemSound(item_sound_empty);
        return 0;
    }
    playItemSound(item_sound_fire);
    if (!unlimited && kind != ITEM_KIND_WRIST)
        --counter;
    if (launch_parameter != nullptr)
        *launch_parameter = def->value7;
    if (speed_factor != nullptr)
        *speed_factor = def->value8;
    return def->ammo_item;
}

void dvItemMgr::reload(int kind, int mode, bool force)
{
    // Without force a magazine that still holds a round is left alone, which lets draw and setMode
    // call this freely.
    if (!item_cell_valid(kind, mode) || (loaded_[kind][mode] > 0 && !force))
        return;
    const int shared = item_shared_thrown_kind(kind, mode);
    // Moves one piece from the shared thrown kind into this mode, so it is counted in one place.
    if (shared >= 0 && carried_[shared][0] > 0) {
        --carried_[shared][0];
        ++carried_[kind][mode];
    }
    if (carried_[kind][mode] == 0)
        return;
    hand_pose_.setTarget(away_pose_, item_quick_move);
    // The counts change right away, but ready_ stays false until stepHands has gone through the
    // lowering, reloading and raising steps.
    action_ = ITEM_RELOAD_LOWER;
    ready_ = false;
    if (item_kind_thrown(kind))
        return;
    const WeaponMode* const def = item_mode(kind, mode);
    const int pack = def != nullptr ? def->value2 : 0;
    // Handled before the sums below, which would turn the unlimited mark into an ordinary number.
    if (carried_[kind][mode] == ITEM_UNLIMITED) {
        loaded_[kind][mode] = pack;
        return;
    }
    // A forced reload returns what is left in the magazine instead of dropping it.
    carried_[kind][mode] += loaded_[kind][mode];
    // For example, 12 rounds left and 50 carried make 62; with value2 30 the magazine gets 30 and
    // 32 stay carried.
    loaded_[kind][mode] = std::min(pack, carried_[kind][mode]);
    carried_[kind][mode] -= loaded_[kind][mode];
}

int dvItemMgr::currentMode() const
{
    return item_kind_valid(current_) ? modes_[current_] : 0;
}

void dvItemMgr::cycleMode()
{
    if (!item_kind_valid(current_))
        return;
    const int count = item_mode_count(current_);
    // Also leads out of mode -1, since (-1 + 1) % count is 0. An item with one mode does not
    // change.
    if (count > 1)
        setMode((modes_[current_] + 1) % count);
}

void dvItemMgr::setMode(int mode)
{
    if (!item_kind_valid(current_))
        return;
    const int count = item_mode_count(current_);
    mode = std::clamp(mode, 0, std::max(count - 1, 0));
    modes_[current_] = mode;
    playItemSound(item_sound_mode);
    fire_delay_ = fireInterval();
    if (current_ == 5 && (mode == 2 || mode == 3)) {
        const int other = mode == 2 ? 3 : 2;
        // Modes 2 and 3 of kind 5 borrow from different thrown kinds. Going from 2 to 3 first
        // returns a waiting round to kind 24, then reload takes one from kind 25.
        if (carried_[5][other] > 0) {
            --carried_[5][other];
            ++carried_[item_shared_thrown_kind(5, other)][0];
        }
    }
    reload(current_, mode, false);
}

void dvItemMgr::removeItem(int kind)
{
    const WeaponDef* const def = item_mgr_weapon(kind);
    // Clears the item alone; its ammunition counts and the selection in the hands stay as they
    // are.
    if (def != nullptr && inventory_ != nullptr && def->weapon_item >= 0 && def->weapon_item < item_def_count)
        inventory_[def->weapon_item] = 0;
}

// For a thrown item, true is ignored and false is the moment of the throw: it starts the throwing
// animation. Other kinds simply store the flag.
void dvItemMgr::setBusy(bool busy)
{
    if (!item_kind_thrown(current_)) {
        busy_ = busy;
        return;
    }
    if (busy)
        return;
    playItemSound(item_sound_mode);
    hand_pose_.setTarget(ready_pose_, fireInterval());
    throwing_ = true;
    chooseAnimation();
    // Must be false before selectWeapon, which drops requests while the hands are busy. The hands
    // are emptied when the last piece is gone.
    busy_ = false;
    if (carried_[current_][modes_[current_] >= 0 ? modes_[current_] : 0] <= 0)
        selectWeapon(-1);
}

const char* dvItemMgr::modeName() const
{
    const WeaponMode* const def = item_mode(current_, currentMode());
    return def != nullptr ? def->mode_text : nullptr;
}

dvModel* dvItemMgr::bodyItemModel(int kind) const
{
    return item_kind_valid(kind) ? models_[kind][1] : nullptr;
}

float dvItemMgr::fireInterval() const
{
    const WeaponMode* const def = item_mode(current_, currentMode());
    return def != nullptr ? def->value3 : 0.0f;
}

float dvItemMgr::reloadTime() const
{
    const WeaponMode* const def = item_mode(current_, currentMode());
    return def != nullptr ? def->value4 : 0.0f;
}

float item_sound_name(const char* entry, int number, char* name, size_t size)
{
    char base[gear_text_size] = {};
    std::snprintf(base, sizeof base, "%s", entry);
    float loudness = 0.0f;
    if (char* const at = std::strchr(base, '@')) {
        loudness = std::strtof(at + 1, nullptr);
        *at = '\0';
    }
    if (number > 0)
        std::snprintf(name, size, "%s%d.wav", base, number);
    else
        std::snprintf(name, size, "%s.wav", base);
    return loudness;
}

float item_sound_file(int kind, int sound, int mode, char* name, size_t size)
{
    // An empty name tells the caller there is no sound to play.
    name[0] = '\0';
    const WeaponDef* const def = item_mgr_weapon(kind);
    if (def == nullptr || sound < 0 || sound >= weapon_sound_count || def->sounds[sound][0] == '\0')
        return 0.0f;
    // Fire and reload sounds differ by mode for kinds from 5 up with at least two modes, counted
    // from 1: mode 0 asks for number 1.
    const bool numbered = sound <= item_sound_reload && kind >= 5 && def->mode_count >= 2;
    return item_sound_name(def->sounds[sound], numbered ? mode + 1 : 0, name, size);
}

const char* item_model_name(int kind, int body_type)
{
    if (kind == ITEM_KIND_JETPACK) {
        if (body_type == 2)
            return "jetpack2.3d";
        return body_type == 1 ? "jetpack.3d" : "jetpack3.3d";
    }
    const WeaponDef* const def = item_mgr_weapon(kind);
    return def != nullptr ? def->name : "";
}

void dvItemMgr::playItemSound(int sound) const
{
    if (!sounds_on_ || !item_kind_valid(current_))
        return;
    char name[item_sound_name_size] = {};
    const float loudness = item_sound_file(current_, sound, currentMode(), name, sizeof name);
    if (name[0] == '\0')
        return;
    // The player's own sounds, and those of a manager without an owner, are played without a
    // source object and with loudness 0.
    const bool own = owner_ == nullptr || owner_->is_player_person();
    play_sound(name, nullptr, own ? nullptr : owner_, 0.0f, 1.0f, own ? 0.0f : loudness);
}

void dvItemMgr::update(float seconds)
{
    if (dead_)
        return;
    if (busy_ && item_kind_thrown(current_)) {
        throw_timer_ -= seconds;
        if (throw_timer_ <= 0.0f) {
            throw_timer_ += item_throw_repeat;
            playItemSound(item_sound_fire);
        }
    }
    lowered_timer_ = std::max(lowered_timer_ - seconds, 0.0f);
    lowered_ = lowered_timer_ > 0.0f;
    // Runs before the transforms are updated, so a track that has just been replaced is not shown
    // for another step.
    stepTracks();
    if (body_model_ != nullptr)
        body_model_->updateTransforms(seconds);
    if (hands_allowed_)
        stepDevice(seconds);
    if (current_ >= 0 && held_model_ != nullptr)
        stepHands(seconds);
}

void dvItemMgr::stepDevice(float seconds)
{
    int& energy = carried_[ITEM_KIND_HELMET][0];
    energy_clock_ += seconds;
    // Energy changes in whole seconds and the remainder is kept: a step of 2.5 seconds from a
    // clock at 0 counts twice and leaves 0.5. When switched on, the device uses value2 a second
    // and turns itself off at 0; when off, it regains 2 a second up to full.
    while (energy_clock_ >= 1.0f) {
        energy_clock_ -= 1.0f;
        if (modes_[ITEM_KIND_HELMET] >= 0) {
            const WeaponMode* const def = item_mode(ITEM_KIND_HELMET, modes_[ITEM_KIND_HELMET]);
            energy -= def != nullptr ? def->value2 : 0;
            if (energy <= 0) {
                energy = 0;
                modes_[ITEM_KIND_HELMET] = -1;
            }
        } else if (energy < helmet_energy_full) {
            energy = std::min(energy + helmet_recharge, helmet_energy_full);
        }
    }
}

void dvItemMgr::stepHands(float seconds)
{
    if (hand_pose_.done != 0) {
        switch (action_) {
        case ITEM_PUTTING_AWAY:
            held_model_->setPosition(dvVector(0.0f, 0.0f, 0.0f));
            current_ = -1;
            held_model_ = nullptr;
            // Called while current_ is -1, so the body shows empty hands and the item can return
            // to its place. If nothing is drawn next, update no longer reaches stepHands to
            // refresh the gear.
            chooseAnimation();
            draw(pending_);
            break;
        case ITEM_DRAWING:
            ready_ = true;
            action_ = ITEM_READY;
            chooseAnimation();
            break;
        // The hand returns to its ready pose here, but busy_ goes on until fire_delay_ has run
        // out.
        case ITEM_RECOIL:
            action_ = ITEM_READY;
            hand_pose_.setTarget(ready_pose_, item_quick_move);
            break;
        case ITEM_READY: {
            // Drifts to a random point near the ready pose, within 0.02 along x and 0.01 along y
            // and z, over 3 to 8 seconds, so a held item does not look frozen.
            const dvVector idle(ready_pose_.x + idle_offset(0.02f), ready_pose_.y + idle_offset(0.01f),
                ready_pose_.z + idle_offset(0.01f));
            hand_pose_.setTarget(idle, 3.0f + random_float(5.0f));
            break;
        }
        case ITEM_RELOAD_LOWER:
            action_ = ITEM_RELOADING;
            // Each half of the reload time is one movement, with the reload sound between them.
            // With value4 2, the movements from lowering to ready are given 0.2, 1, 1 and 0.2
            // seconds.
            hand_pose_.setTarget(ready_pose_, reloadTime() * 0.5f);
            break;
        case ITEM_RELOADING:
            playItemSound(item_sound_reload);
            action_ = ITEM_RELOAD_RAISE;
            hand_pose_.setTarget(ready_pose_, reloadTime() * 0.5f);
            break;
        case ITEM_RELOAD_RAISE:
            action_ = ITEM_DRAWING;
            hand_pose_.setTarget(ready_pose_, item_quick_move);
            // The magazine was filled from carried_ when the reload began; this tops carried_ up
            // from the packs in the inventory.
            syncAmmo(false, false);
            break;
        default:
            break;
        }
    }
    hand_pose_.update(seconds);
    // Tested again because the switch above may have emptied the hands.
    if (held_model_ != nullptr && shown_) {
        held_model_->setPosition(hand_pose_);
        held_model_->updateTransforms(seconds);
    }
    if (busy_) {
        // Counts down the pause between shots and then lets fire through again; the delay is set
        // anew for the mode now selected.
        fire_delay_ -= seconds;
        if (fire_delay_ <= 0.0f) {
            fire_delay_ = fireInterval();
            busy_ = false;
        }
    }
    attachGear();
}
