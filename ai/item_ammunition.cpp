#include "ai/item_manager.h"

#include <algorithm>
#include <iterator>

namespace {

constexpr int ammunition_first_thrown = 24;
constexpr int ammunition_last_thrown = 28;
constexpr int ammunition_unlimited = -999;

bool ammunition_cell(int kind, int mode)
{
    return kind >= 0 && kind < dvItemMgr::kind_count && mode >= 0 && mode < dvItemMgr::mode_count;
}

bool ammunition_thrown(int kind)
{
    return kind >= ammunition_first_thrown && kind <= ammunition_last_thrown;
}

}  // namespace

void dvItemMgr::nextWeaponMode()
{
    if (weapon_ >= 0 && weapon_ < kind_count)
        modes_[weapon_] = (modes_[weapon_] + 1) % mode_count;
}

int dvItemMgr::currentMode() const
{
    return weapon_ >= 0 && weapon_ < kind_count ? modes_[weapon_] : 0;
}

int dvItemMgr::loadedShots(int kind, int mode) const
{
    if (!ammunition_cell(kind, mode))
        return 0;
    return ammunition_thrown(kind) ? carried_shots_[kind][mode] : loaded_shots_[kind][mode];
}

int dvItemMgr::shotsAvailable(int kind, int mode) const
{
    if (!ammunition_cell(kind, mode))
        return -1;
    const int carried = carried_shots_[kind][mode];
    if (ammunition_thrown(kind))
        return carried;
    const int pack = pack_sizes_[kind][mode];
    if (carried == ammunition_unlimited || pack == 0)
        return -1;
    return carried / pack;
}

void dvItemMgr::setPackSize(int kind, int mode, int shots)
{
    if (ammunition_cell(kind, mode))
        pack_sizes_[kind][mode] = std::max(shots, 0);
}

void dvItemMgr::addShots(int kind, int mode, int count)
{
    if (ammunition_cell(kind, mode))
        carried_shots_[kind][mode] += count;
}

int dvItemMgr::carriedShots(int kind, int mode) const
{
    return ammunition_cell(kind, mode) ? carried_shots_[kind][mode] : 0;
}

void dvItemMgr::clearCarriedShots()
{
    for (auto& kind : carried_shots_)
        std::fill(std::begin(kind), std::end(kind), 0);
}

void dvItemMgr::reload(int kind, int mode, bool force)
{
    if (!ammunition_cell(kind, mode) || ammunition_thrown(kind))
        return;
    int& loaded = loaded_shots_[kind][mode];
    int& carried = carried_shots_[kind][mode];
    if ((loaded > 0 && !force) || carried <= 0)
        return;
    const int taken = std::min(pack_sizes_[kind][mode], carried);
    loaded = taken;
    carried -= taken;
}
