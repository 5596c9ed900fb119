// The combat officer refills the weapon mounts and mine launchers from the stores.
#include "ship/launcher_reloads.h"

#include <array>
#include <cstring>

#include "core/item_defs.h"
#include "ship/gamer.h"

namespace {

constexpr int reload_combat_officer = 5;
constexpr int reload_skill_needed = 75;
constexpr int reload_first_weapon = 257;
constexpr int reload_last_weapon = 414;
// Related weapons share the first characters of their names.
constexpr size_t reload_family_prefix = 3;
constexpr std::array<int, 3> reload_mines{287, 288, 289};

bool reload_held(const GAMER_CLASS& record, int item)
{
    return item != no_item && record.itemCount(item) > 0;
}

const char* reload_item_name(int item)
{
    return item_defs != nullptr && item >= 0 && item < item_def_count ? item_defs[item].name : nullptr;
}

// The first weapon held whose name starts like the item's; no item when none does.
int reload_substitute(const GAMER_CLASS& record, int item)
{
    const char* const name = reload_item_name(item);
    if (name == nullptr)
        return no_item;
    for (int candidate = reload_first_weapon; candidate <= reload_last_weapon; ++candidate) {
        if (reload_held(record, candidate) &&
            std::strncmp(item_defs[candidate].name, name, reload_family_prefix) == 0)
            return candidate;
    }
    return no_item;
}

int reload_mine(const GAMER_CLASS& record, int loaded)
{
    if (reload_held(record, loaded))
        return loaded;
    for (const int mine : reload_mines) {
        if (reload_held(record, mine))
            return mine;
    }
    return no_item;
}

// Takes one of the item into the launcher, or leaves it empty when there is none.
void reload_take(GAMER_CLASS& record, int16_t& load, int item)
{
    load = static_cast<int16_t>(item);
    if (item != no_item)
        record.addItems(item, -1);
}

}  // namespace

bool launcher_officer_can_reload(const GAMER_CLASS& record, int position)
{
    const PERSON_CLASS* const officer = record.crewMember(position);
    return officer != nullptr && officer->isActive() && officer->getAssignment() == ASSIGN_ON_STATION &&
           officer->skill >= reload_skill_needed;
}

void GAMER_CLASS::reloadWeapon(int mount)
{
    if (mount < 0 || mount >= gamer_weapon_mounts || weaponLoad[mount] == no_item)
        return;
    const int loaded = weaponLoad[mount];
    int item = no_item;
    if (launcher_officer_can_reload(*this, reload_combat_officer))
        item = reload_held(*this, loaded) ? loaded : reload_substitute(*this, loaded);
    reload_take(*this, weaponLoad[mount], item);
}

void GAMER_CLASS::reloadMines(int launcher)
{
    if (launcher < 0 || launcher >= gamer_launchers || mineLoad[launcher] == no_item)
        return;
    const int item = launcher_officer_can_reload(*this, reload_combat_officer) ? reload_mine(*this, mineLoad[launcher])
                                                                               : no_item;
    reload_take(*this, mineLoad[launcher], item);
}
