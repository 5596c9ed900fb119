// A small hand-item table for the item manager's tests: a wrist weapon, a pistol, two rifles (the
// first with an unlimited second mode), a grenade and the helmet device; every other kind is empty.
#pragma once

#include <cstdio>
#include <initializer_list>

#include "core/fp_gear.h"

namespace item_kit {

// The kit_ values are kinds, which index the item table. The _item and _ammo values are item ids,
// which index a person's inventory; kit_rifle (5), for example, is owned through inventory slot
// 205.
inline constexpr int kit_pistol = 1;
inline constexpr int kit_rifle = 5;
inline constexpr int kit_other_rifle = 6;
inline constexpr int kit_heavy = 18;
inline constexpr int kit_grenade = 24;
inline constexpr int wrist_item = 200;
inline constexpr int pistol_item = 201;
inline constexpr int rifle_item = 205;
inline constexpr int other_rifle_item = 206;
inline constexpr int heavy_item = 218;
inline constexpr int grenade_item = 224;
inline constexpr int wrist_ammo = 210;
inline constexpr int pistol_ammo = 211;
inline constexpr int rifle_ammo = 215;
inline constexpr int other_rifle_ammo = 216;
inline constexpr int heavy_ammo = 228;
inline constexpr int rifle_limit = 300;

// An ammo of -1 means the mode draws on no inventory item. The text is built from the ammo id, so
// 215 gives "SHOT215.3D".
inline WeaponMode mode(int ammo, int pack, float interval, float reload, int limit)
{
    WeaponMode m{};
    m.ammo_item = ammo;
    m.value2 = pack;
    m.value3 = interval;
    m.value4 = reload;
    m.max_load = limit;
    m.value7 = 7;
    m.value8 = 2.5f;
    std::snprintf(m.mode_text, sizeof m.mode_text, "SHOT%d.3D", ammo);
    return m;
}

// Overwrites one table slot in place. The table must already be sized, as the index is not
// checked, and the modes must fit the fixed array in WeaponDef.
inline void kind(int index, int item, const char* suffix, std::initializer_list<WeaponMode> modes)
{
    WeaponDef& def = item_mgr_table[static_cast<size_t>(index)];
    std::snprintf(def.name, sizeof def.name, "ITEM%d.3D", index);
    std::snprintf(def.text2, sizeof def.text2, "%s", suffix);
    std::snprintf(def.text3, sizeof def.text3, "0");
    def.weapon_item = item;
    def.mode_count = static_cast<int>(modes.size());
    int at = 0;
    for (const WeaponMode& m : modes)
        def.modes[at++] = m;
}

inline void fill_table()
{
    item_mgr_table.assign(37, WeaponDef{});
    // Gives every slot the item -1 and no modes first, so that a kind not filled in below has no
    // inventory slot of its own.
    for (int i = 0; i < 37; ++i)
        kind(i, -1, "0", {});
    kind(0, wrist_item, "WL", {mode(wrist_ammo, 1, 0.25f, 0.0f, 0)});
    kind(kit_pistol, pistol_item, "PS", {mode(pistol_ammo, 12, 0.4f, 1.0f, 120)});
    kind(kit_rifle, rifle_item, "RF",
        {mode(rifle_ammo, 30, 0.1f, 2.0f, rifle_limit), mode(-1, 1, 0.3f, 0.0f, 0)});
    kind(kit_other_rifle, other_rifle_item, "RF", {mode(other_rifle_ammo, 30, 0.1f, 2.0f, rifle_limit)});
    kind(kit_heavy, heavy_item, "HV", {mode(heavy_ammo, 5, 1.0f, 3.0f, 20)});
    // The grenade is its own ammunition: weapon and ammo are the same item, so one inventory count
    // serves for both.
    kind(kit_grenade, grenade_item, "0", {mode(grenade_item, 1, 1.0f, 0.0f, 10)});
    kind(31, 231, "0", {mode(-1, 3, 0.0f, 0.0f, 0), mode(-1, 5, 0.0f, 0.0f, 0)});
}

}  // namespace item_kit
