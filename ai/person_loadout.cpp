/*
 * Fills an inventory from the lists of a person class and then thins it to a single long weapon.
 * Items are first added to whatever the inventory already holds, and one carried long weapon is
 * drawn at random. The other table entries are then cleared, except for items that the chosen
 * weapon, a carried pistol or the thrown list also needs. Item codes are looked up by name on each
 * use, and an unknown code drops out as -1.
 */
#include "ai/person_loadout.h"

#include <algorithm>
#include <array>
#include <iterator>

#include "core/class_registry.h"
#include "core/item_defs.h"
#include "core/random.h"

namespace {

constexpr int loadout_single_items = 25;
constexpr int loadout_counted_items[] = {28, 27, 26};
constexpr int loadout_item_id_var = 29;
// Entries with fewer than four codes are padded with null pointers, which loadout_id turns into
// -1.
constexpr int loadout_ids_per_entry = 4;

using loadout_codes = std::array<const char*, loadout_ids_per_entry>;

// Each long weapon followed by its ammunition.
constexpr loadout_codes loadout_long_weapons[] = {
    {"ITM_FPW_BMP9_RIFLE", "ITM_FPW_AMMO_DUPE"},
    {"ITM_FPW_DTR4A_RIFLE", "ITM_FPW_AMMO_DUPE2"},
    {"ITM_FPW_PL12_RIFLE", "ITM_FPW_AMMO_DUPE3"},
    {"ITM_FPW_HD4SG_SHOTGUN", "ITM_FPW_AMMO_HD4SG"},
    {"ITM_FPW_RT41_SHOTGUN", "ITM_FPW_AMMO_GPSS"},
    {"ITM_FPW_HK900_SHOTGUN", "ITM_FPW_AMMO_GPSS"},
    {"ITM_FPW_ZS10_RIFLE", "ITM_FPW_AMMO_T3CLIP", "ITM_FPW_AMMO_DUC"},
    {"ITM_FPW_ZS12_RIFLE", "ITM_FPW_AMMO_T3CLIP", "ITM_FPW_AMMO_DUC"},
    {"ITM_FPW_FG45_RIFLE", "ITM_FPW_AMMO_DUC"},
    {"ITM_FPW_GPMG_MACH_GUN", "ITM_FPW_AMMO_DUC4"},
    {"ITM_FPW_PX42_MACH_GUN", "ITM_FPW_AMMO_DUC4"},
    {"ITM_FPW_TL22_RIFLE", "ITM_FPW_AMMO_DUC3", "ITM_FPW_AMMO_T3CLIP"},
    {"ITM_FPW_XN32_RIFLE", "ITM_FPW_AMMO_DUC2", "ITM_FPW_AMMO_DUC"},
    {"ITM_FPW_LR12_LAUNCHER", "ITM_FPW_AMMO_LR12"},
    {"ITM_FPW_HORNET_LAUNCHER", "ITM_FPW_AMMO_GPR"},
    {"ITM_FPW_KLMP_LAUNCHER", "ITM_FPW_AMMO_GPR"},
    {"ITM_FPW_GLE22_LAUNCHER", "ITM_FPW_GRENADES_F", "ITM_FPW_GRENADES_S", "ITM_FPW_GRENADES_P"},
    {"ITM_FPW_A9MAG_LAUNCHER", "ITM_FPW_AMMO_GPSS"},
};
constexpr int loadout_long_count = static_cast<int>(std::size(loadout_long_weapons));

constexpr loadout_codes loadout_pistols[] = {
    {"ITM_FPW_SCAT1_PISTOL", "ITM_FPW_AMMO_T1CLIP"},
    {"ITM_FPW_SCAT2_PISTOL", "ITM_FPW_AMMO_T2CLIP"},
    {"ITM_FPW_M310_PISTOL", "ITM_FPW_AMMO_T3CLIP"},
    {"ITM_FPW_SP911_PISTOL", "ITM_FPW_AMMO_T3CLIP"},
};

constexpr const char* loadout_thrown[] = {"ITM_FPW_GRENADES_F", "ITM_FPW_GRENADES_S", "ITM_FPW_GRENADES_P",
    "ITM_FPW_GRENADES_B", "ITM_FPW_APM"};

bool loadout_id_valid(int id)
{
    return id >= 0 && id < item_def_count;
}

// -1 for an unknown code, which the item table reads as item 0.
int loadout_id(const char* code)
{
    const int id = code != nullptr ? item_id_by_code(code) : -1;
    return id > 0 ? id : -1;
}

bool loadout_carried(const int16_t* inventory, const char* code)
{
    const int id = loadout_id(code);
    return loadout_id_valid(id) && inventory[id] > 0;
}

// Padding also compares as -1, so the id must be checked as valid first or it would match every
// entry that has an empty slot.
bool loadout_in(const loadout_codes& codes, int id)
{
    return std::any_of(codes.begin(), codes.end(), [id](const char* code) { return loadout_id(code) == id; });
}

// Ammunition of a carried pistol, or a grenade or mine: kept whichever long weapon is chosen.
bool loadout_kept_anyway(const int16_t* inventory, int id)
{
    // With the M310 pistol carried, T3CLIP survives even when the chosen long weapon does not use
    // it; without a pistol that takes it, this loop does not protect it.
    for (const loadout_codes& pistol : loadout_pistols)
        if (loadout_carried(inventory, pistol[0]) && loadout_id(pistol[1]) == id)
            return true;
    return std::any_of(std::begin(loadout_thrown), std::end(loadout_thrown),
        [id](const char* code) { return loadout_id(code) == id; });
}

// Values that are not integers give -1, which class_item_id then rejects as an id.
int loadout_number(const class_value& value)
{
    if (value.type == CLASS_VALUE_INT16)
        return value.payload.int16;
    if (value.type == CLASS_VALUE_INT32)
        return value.payload.int32;
    return -1;
}

// Null stands for a missing variable, a wrong type or a list without storage, so callers need only
// one test.
const class_value* loadout_list(const class_entry* person_class, int tag)
{
    const class_var* const var = class_find_var(person_class, tag);
    if (var == nullptr || var->value.type != CLASS_VALUE_LIST || var->value.payload.items == nullptr)
        return nullptr;
    return &var->value;
}

void loadout_add(int16_t* inventory, const class_value& item, int count)
{
    if (item.type != CLASS_VALUE_CLASS)
        return;
    const int id = class_item_id(item.payload.class_ref);
    // The sum is formed as int and clamped before narrowing: 32760 plus 10 is stored as 32767
    // instead of wrapping to a negative count.
    if (id >= 0)
        inventory[id] = static_cast<int16_t>(std::clamp(inventory[id] + count, 0, 32767));
}

void loadout_add_class_items(int16_t* inventory, const class_entry* person_class)
{
    if (const class_value* const singles = loadout_list(person_class, loadout_single_items))
        for (int i = 0; i < singles->count; ++i)
            loadout_add(inventory, singles->payload.items[i], 1);
    for (const int tag : loadout_counted_items) {
        const class_value* const pairs = loadout_list(person_class, tag);
        for (int i = 0; pairs != nullptr && i < pairs->count; ++i) {
            const class_value& pair = pairs->payload.items[i];
            // Each pair holds the count first and the item class second; shorter or differently
            // typed entries are skipped.
            if (pair.type == CLASS_VALUE_STRUCT && pair.count >= 2 && pair.payload.items != nullptr)
                loadout_add(inventory, pair.payload.items[1], loadout_number(pair.payload.items[0]));
        }
    }
}

}  // namespace

int class_item_id(const class_entry* item_class)
{
    const class_var* const var = item_class != nullptr ? class_find_var(item_class, loadout_item_id_var) : nullptr;
    if (var == nullptr)
        return -1;
    // The id may be stored as a bare number or as the first element of a list or struct; both end
    // up in the same range check.
    const class_value* value = &var->value;
    if ((value->type == CLASS_VALUE_LIST || value->type == CLASS_VALUE_STRUCT) && value->count > 0 &&
        value->payload.items != nullptr)
        value = &value->payload.items[0];
    const int id = loadout_number(*value);
    return loadout_id_valid(id) ? id : -1;
}

void person_loadout_fill(int16_t* inventory, const class_entry* person_class)
{
    if (inventory == nullptr || person_class == nullptr)
        return;
    loadout_add_class_items(inventory, person_class);
    const bool armed = std::any_of(std::begin(loadout_long_weapons), std::end(loadout_long_weapons),
        [inventory](const loadout_codes& entry) { return loadout_carried(inventory, entry[0]); });
    // Without a long weapon nothing is cleared, and the draw below would never end.
    if (!armed)
        return;
    int chosen = game_rand() % loadout_long_count;
    // Redrawing until a carried entry comes up gives each carried weapon the same chance, however
    // many of the 18 entries are absent.
    while (!loadout_carried(inventory, loadout_long_weapons[chosen][0]))
        chosen = game_rand() % loadout_long_count;
    // The loop covers entries that are not carried too, so ammunition without its weapon also
    // goes. With the ZS10 chosen, the FG45 rifle is cleared but its DUC rounds stay, since the
    // ZS10 lists them; the BMP9 and its DUPE rounds both go.
    for (int entry = 0; entry < loadout_long_count; ++entry) {
        if (entry == chosen)
            continue;
        for (const char* code : loadout_long_weapons[entry]) {
            const int id = loadout_id(code);
            if (!loadout_id_valid(id) || loadout_in(loadout_long_weapons[chosen], id) ||
                loadout_kept_anyway(inventory, id))
                continue;
            inventory[id] = 0;
        }
    }
}
