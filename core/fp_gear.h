// The equipment of persons on foot: the hand-held weapons of ItemMgr.ini with their fire modes,
// and the per-career gear profiles of FPGear.ini from which a new inventory is filled.
#pragma once

#include <cstdint>
#include <vector>

#include "core/definition_reader.h"

inline constexpr int gear_text_size = 32;
inline constexpr int weapon_mode_max = 4;
inline constexpr int weapon_sound_count = 6;

struct WeaponMode {
    int32_t ammo_item;   // through item_id_by_code
    int32_t value2;
    float value3;
    float value4;
    int32_t max_load;    // a loaded amount is clamped to it
    float value6;
    int32_t value7;
    float value8;
    char mode_text[gear_text_size];
};

struct WeaponDef {
    char name[gear_text_size];
    int32_t weapon_item;  // through item_id_by_code
    char text2[gear_text_size];
    char text3[gear_text_size];
    int32_t mode_count;   // the modes the consumers use, 0-4
    WeaponMode modes[weapon_mode_max];
    char sounds[weapon_sound_count][gear_text_size];
};

// One record per WEAPON block of ItemMgr.ini, in file order, indexed by weapon number.
extern std::vector<WeaponDef> item_mgr_table;

// Weapon number i; null when it is outside the table.
const WeaponDef* item_mgr_weapon(int i);

// Frees the weapon table (the game data's unload and reload).
void item_mgr_table_free();

struct GearItem {
    char name[gear_text_size];
    float value;
    int32_t count;   // the amount put into the inventory
    int32_t value3;
    int32_t item;    // through item_id_by_code; -1 when the code is "-1"
};

struct GearProfile {
    char name[gear_text_size];
    std::vector<GearItem> standard;
    std::vector<GearItem> primary;
    std::vector<GearItem> secondary;
    std::vector<GearItem> auxiliary;
    std::vector<GearItem> ammo;
    std::vector<GearItem> armor;
};

struct GearCareer {
    char career[gear_text_size];
    std::vector<GearProfile> profiles;
};

// One record per GEAR block of FPGear.ini, in file order.
extern std::vector<GearCareer> fp_gear_table;

// The first entry whose career name equals the name without regard to case; null when none.
const GearCareer* fp_gear_career(const char* name);

class ItemMgrParser final : public Parseable, public TextTokenizer {
public:
    ItemMgrParser() = default;
    // -1 when the file is missing; 1 after logging a failed digest check; 0 when read.
    int load(const char* file_name);
    // Replaces item_mgr_table with the WEAPON blocks of the text.
    int parse(const char* text) override;
};

class FPGearParser final : public Parseable, public TextTokenizer {
public:
    FPGearParser() = default;
    // -1 when the file is missing; 1 after logging a failed digest check; 0 when read.
    int load(const char* file_name);
    // Replaces fp_gear_table with the GEAR blocks of the text.
    int parse(const char* text) override;
    // Fills the list with the ITEM blocks of the profile's block of that keyword (empty without
    // such a block).
    void readList(const char* profile, const char* keyword, std::vector<GearItem>& list);
};
