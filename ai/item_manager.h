// A person's item manager: what the person carries and holds, the motion of the weapon in the
// hands, the helmet device, and the stance, gait, animation and gear of the body model.
#pragma once

#include <cstddef>
#include <cstdint>

#include "core/dv_math.h"
#include "render/interpolating_vector.h"

class dvModel;
struct dynamic;

// Stance codes of a person on foot.
inline constexpr int STANCE_STAND = 0;
inline constexpr int STANCE_CROUCH = 1;
inline constexpr int STANCE_PRONE = 2;
inline constexpr int STANCE_JUMP = 3;
inline constexpr int STANCE_FLOAT = 4;
inline constexpr int STANCE_SWIM = 5;
inline constexpr int STANCE_DIE = 6;
inline constexpr int STANCE_FLY = 7;
inline constexpr int STANCE_PRONEDIVE = 8;

// Gait codes (the motion of the body).
inline constexpr int GAIT_STOP = 0;
inline constexpr int GAIT_WALK = 1;
inline constexpr int GAIT_WALKLEFT = 2;
inline constexpr int GAIT_WALKRIGHT = 3;
inline constexpr int GAIT_4 = 4;
inline constexpr int GAIT_RUN = 5;
inline constexpr int GAIT_RUNBACK = 6;
inline constexpr int GAIT_DIE = 7;

// Action states of the hands.
inline constexpr int ITEM_READY = 0;
inline constexpr int ITEM_PUTTING_AWAY = 1;
inline constexpr int ITEM_DRAWING = 2;
inline constexpr int ITEM_RECOIL = 4;
inline constexpr int ITEM_RELOAD_LOWER = 5;
inline constexpr int ITEM_RELOADING = 6;
inline constexpr int ITEM_RELOAD_RAISE = 7;

// Item kinds with a role of their own.
inline constexpr int ITEM_KIND_WRIST = 0;
inline constexpr int ITEM_KIND_JETPACK = 29;
inline constexpr int ITEM_KIND_BACKPACK = 30;
inline constexpr int ITEM_KIND_HELMET = 31;
inline constexpr int ITEM_KIND_DESIGNATOR = 32;

// Carried shots of a mode that never runs out.
inline constexpr int ITEM_UNLIMITED = -999;
inline constexpr int helmet_energy_full = 120;

class dvItemMgr
{
public:
    static constexpr int kind_count = 37;
    static constexpr int mode_count = 4;

    dvItemMgr() = default;
    dvItemMgr(const dvItemMgr&) = delete;
    dvItemMgr& operator=(const dvItemMgr&) = delete;
    virtual ~dvItemMgr();

    // Resets all state and makes the item models. Body type 2, 1 or 0 chooses the jetpack model.
    void setup(int16_t* inventory, bool sounds_on, int body_type, dynamic* owner);

    // The person's model tree, which the stance, the animations and the gear act on; the person
    // object owns it.
    dvModel* bodyModel() const { return body_model_; }
    void setBodyModel(dvModel* model) { body_model_ = model; }
    dynamic* owner() const { return owner_; }
    // The body type setup was given (2 belongs off a planet surface).
    int bodyType() const { return body_type_; }
    void setOwner(dynamic* owner) { owner_ = owner; }
    // The inventory the manager works on; it belongs to the crew member or the person object.
    int16_t* inventory() const { return inventory_; }

    // The kind in the hands while ready, else -1.
    int getWeapon() const { return ready_ ? current_ : -1; }
    // The kind in the hands, ready or not; -1 none.
    int heldKind() const { return current_; }
    // The kind shown on the back, -1 none.
    int wornLongArm() const { return worn_long_arm_; }
    bool isReady() const { return ready_; }
    bool isBusy() const { return busy_; }
    int actionState() const { return action_; }
    bool has(int kind) const;
    // Starts putting the hands' kind away and drawing this one (-1 empties the hands); false for a
    // kind not carried.
    bool selectWeapon(int kind);
    // Puts the kind in the hands at once, ready, as a loaded save left it.
    void hold(int kind);
    // The ammunition item fired (-1 for a mode without one), 0 when nothing was fired.
    int fire(int mode, int* launch_parameter, float* speed_factor);
    void reload(int kind, int mode, bool force);
    int currentMode() const;
    void cycleMode();
    void setMode(int mode);
    // Shots in the magazine; for a thrown kind the items carried; 0 outside the tables.
    int loadedShots(int kind, int mode) const;
    // Spare packs beside the magazine (for a thrown kind the items carried); -1 outside the
    // tables, for unlimited shots or a mode without a pack size.
    int shotsAvailable(int kind, int mode) const;
    // Shots carried beside the magazine; 0 outside the tables.
    int carriedShots(int kind, int mode) const;
    void addShots(int kind, int mode, int count);
    void removeItem(int kind);
    void setBusy(bool busy);
    // The shot model of the hands' kind in its current mode, or null.
    const char* modeName() const;
    void update(float seconds);

    // The helmet device: -1 off, 0 or 1 on; its energy 0..120.
    int deviceMode() const { return modes_[ITEM_KIND_HELMET]; }
    void setDeviceMode(int mode) { modes_[ITEM_KIND_HELMET] = mode; }
    int deviceEnergy() const { return carried_[ITEM_KIND_HELMET][0]; }

    // The body copy of the kind's model (hung on the body's nodes); null outside the table.
    dvModel* bodyItemModel(int kind) const;

    // Stance, gait, animation and gear (ai/item_animation.cpp, ai/item_gear.cpp).
    int stance() const { return stance_; }
    int motion() const { return gait_; }
    int animation() const { return animation_; }
    int setStance(int stance);
    int setGait(int gait);
    int chooseAnimation();
    void die();
    bool isDying() const { return dying_; }
    // The death track has ended: nothing of the manager runs any more.
    bool isDead() const { return dead_; }
    const char* deathAnimationName() const { return death_name_; }
    void attachGear();

private:
    // The save record's codec reads and writes the fields directly.
    friend struct item_record_codec;
    void draw(int kind);
    void playItemSound(int sound) const;
    void syncAmmo(bool to_packs, bool all_kinds);
    void syncKind(int kind, bool to_packs, bool single);
    void takePacks(int kind, int mode, bool single);
    void stepDevice(float seconds);
    void stepHands(float seconds);
    void stepHandPose();
    void stepTracks();
    float fireInterval() const;
    float reloadTime() const;
    int16_t* ammoCount(int kind, int mode) const;
    void freeModels();

    dvModel* models_[kind_count][2] = {};
    int16_t* inventory_ = nullptr;
    int current_ = -1;
    int worn_long_arm_ = -1;
    char death_name_[8] = {};
    int pending_ = -1;
    int action_ = ITEM_READY;
    bool sounds_on_ = false;
    bool ready_ = true;
    bool hands_allowed_ = true;
    bool busy_ = false;
    bool shown_ = false;
    bool lowered_ = false;
    bool dying_ = false;
    bool dead_ = false;
    bool throwing_ = false;
    int death_count_ = 4;
    float fire_delay_ = 0.0f;
    dvVectorI hand_pose_;
    dvVector ready_pose_{0.0f, 0.0f, 0.0f};
    dvVector recoil_pose_{-0.03f, 0.0f, 0.01f};
    dvVector away_pose_{0.0f, 0.0f, -0.3f};
    float put_away_time_ = 1.0f;
    float draw_time_ = 1.0f;
    dynamic* owner_ = nullptr;
    dvModel* held_model_ = nullptr;
    int carried_[kind_count][mode_count] = {};
    int loaded_[kind_count][mode_count] = {};
    int modes_[kind_count] = {};
    float energy_clock_ = 0.0f;
    float lowered_timer_ = 0.0f;
    float throw_timer_ = 0.0f;
    int stance_ = -1;
    int gait_ = -1;
    int animation_ = -1;
    dvModel* body_model_ = nullptr;
    int body_type_ = 0;
};

// Whether the kind is a thrown item (grenades and mines): its shots are the items carried.
bool item_kind_thrown(int kind);
// The thrown kind whose items a weapon mode fires (kind 5 modes 2-3, kind 21), else -1.
int item_shared_thrown_kind(int kind, int mode);
// The file name of an item sound entry ("name" or "name@loudness"): the name, the number when it
// is above 0, and ".wav". Returns the loudness, 0 without one.
float item_sound_name(const char* entry, int number, char* name, size_t size);
// The file the kind's sound plays in the mode: sounds 0 and 1 of a kind from 5 on with two or more
// modes are numbered by the mode. Returns the loudness; the name is empty when the kind has no
// such sound.
float item_sound_file(int kind, int sound, int mode, char* name, size_t size);
// The model file the kind's items are drawn from; the jetpack's depends on the body type.
const char* item_model_name(int kind, int body_type);
