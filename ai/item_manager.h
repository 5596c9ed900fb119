// A person's equipment manager: what the person carries and holds, its stance and motion.
#pragma once

// Stance codes of a person on foot.
inline constexpr int STANCE_PRONE = 2;

// TODO(stand-in): the on-foot equipment, animation and weapons are not built yet; only the
// stance exists.
class dvItemMgr
{
public:
    virtual ~dvItemMgr() = default;

    int stance() const { return stance_; }
    void setStance(int stance) { stance_ = stance; }

private:
    int stance_ = 0;
};
