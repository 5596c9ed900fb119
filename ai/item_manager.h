// A person's equipment manager: what the person carries and holds, its stance and motion.
#pragma once

#include <cstdint>

class dvModel;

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

    // The person's model tree, which the stance, the animations and the gear act on; the person
    // object owns it.
    dvModel* bodyModel() const { return body_model_; }
    void setBodyModel(dvModel* model) { body_model_ = model; }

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
    // directly (the hands start empty), and the equipment is always ready.
    bool carries(int kind) const { return kind >= 0 && kind < 64 && ((carried_ >> kind) & 1u) != 0; }
    void carry(int kind) { carried_ |= uint64_t{1} << kind; }
    void hold(int kind) { weapon_ = kind; }
    bool isReady() const { return true; }

    // Ammunition by kind and fire mode. Thrown kinds count the items carried instead of a
    // magazine's shots.
    // TODO(stand-in): the item definitions are not read yet: the fire mode steps through all four
    // modes, the pack sizes are set by whoever equips the person, and spare packs are only those
    // among the carried shots (no ammunition item in the inventory counts).
    // Steps the fire mode of the kind in hand.
    void nextWeaponMode();
    // The fire mode of the kind in hand; 0 with none.
    int currentMode() const;
    // Shots in the magazine; for a thrown kind the items carried; 0 for a kind or mode outside
    // the tables.
    int loadedShots(int kind, int mode) const;
    // What is left beside the magazine: spare packs, or for a thrown kind the items carried; -1
    // for a kind outside the table, unlimited shots or a mode without a pack size.
    int shotsAvailable(int kind, int mode) const;
    void setPackSize(int kind, int mode, int shots);
    // Adds carried shots.
    void addShots(int kind, int mode, int count);
    // Shots carried beside the magazine; 0 outside the tables. Clearing them all starts a load.
    int carriedShots(int kind, int mode) const;
    void clearCarriedShots();
    // Fills the magazine from the carried shots when it is empty or when forced.
    void reload(int kind, int mode, bool force);

    static constexpr int kind_count = 37;
    static constexpr int mode_count = 4;

private:
    dvModel* body_model_ = nullptr;
    int stance_ = 0;
    int gait_ = 0;
    bool dying_ = false;
    int weapon_ = -1;
    uint64_t carried_ = 0;
    int carried_shots_[kind_count][mode_count] = {};
    int loaded_shots_[kind_count][mode_count] = {};
    int modes_[kind_count] = {};
    int pack_sizes_[kind_count][mode_count] = {};
};
