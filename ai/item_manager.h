// A person's equipment manager: what the person carries and holds, its stance and motion.
#pragma once

#include <cstdint>

// Stance codes of a person on foot.
inline constexpr int STANCE_STAND = 0;
inline constexpr int STANCE_CROUCH = 1;
inline constexpr int STANCE_PRONE = 2;
inline constexpr int STANCE_JUMP = 3;
inline constexpr int STANCE_FLOAT = 4;
inline constexpr int STANCE_SWIM = 5;
inline constexpr int STANCE_FLY = 7;
inline constexpr int STANCE_PRONEDIVE = 8;

// Gait codes (the motion of the body).
inline constexpr int GAIT_STOP = 0;
inline constexpr int GAIT_WALK = 1;
inline constexpr int GAIT_DIE = 7;

// TODO(stand-in): the on-foot equipment, animation and weapons are not built yet; only the
// stance and the gait exist.
class dvItemMgr
{
public:
    virtual ~dvItemMgr() = default;

    int stance() const { return stance_; }
    void setStance(int stance) { stance_ = stance; }
    int motion() const { return gait_; }
    // The weapon kind in hand, -1 none.
    int getWeapon() const { return weapon_; }
    void setGait(int gait) { gait_ = gait; }
    // Starts the death animation (its choice of "Die1" to "Die4").
    // TODO(stand-in): no animation runs; the death only records that it started.
    void die() { dying_ = true; }
    bool isDying() const { return dying_; }
    // The dying animation has finished: the person lies in its last pose.
    // TODO(stand-in): with no animation a death is over as soon as it starts.
    bool isDead() const { return dying_; }
    // TODO(stand-in): no equipment is carried yet: the kinds carried and the one in hand are set
    // directly (the hands start empty), the fire mode only counts its steps, and the equipment is
    // always ready.
    bool carries(int kind) const { return kind >= 0 && kind < 64 && ((carried_ >> kind) & 1u) != 0; }
    void carry(int kind) { carried_ |= uint64_t{1} << kind; }
    void hold(int kind) { weapon_ = kind; }
    void nextWeaponMode() { ++weapon_mode_; }
    int weaponMode() const { return weapon_mode_; }
    bool isReady() const { return true; }
    // The ammunition type loaded, and the rounds loaded and spare magazines of a weapon kind and
    // ammunition type.
    // TODO(stand-in): persons carry no ammunition yet.
    int ammoType() const { return 0; }
    int roundsLoaded(int /*kind*/, int /*ammo*/) const { return 0; }
    int spareMagazines(int /*kind*/, int /*ammo*/) const { return 0; }

private:
    int stance_ = 0;
    int gait_ = 0;
    bool dying_ = false;
    int weapon_ = -1;
    uint64_t carried_ = 0;
    int weapon_mode_ = 0;
};
