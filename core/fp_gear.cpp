/*
 * Turns the text of two block-structured data files into global tables: weapons with their firing
 * modes and sounds, and the gear lists of each career's profiles. Each parser's load passes the
 * parser itself to load_block_file, and its parse walks the nested blocks, reading tokens strictly
 * by position and turning item codes into ids on the way. The lookups return pointers into the
 * tables, so these must not be kept across another parse or a free of the same table.
 */
#include "core/fp_gear.h"

#include <string>
#include <strings.h>

#include "core/data_error_log.h"
#include "core/item_defs.h"

std::vector<WeaponDef> item_mgr_table;
std::vector<GearCareer> fp_gear_table;

const GearCareer* fp_gear_career(const char* name)
{
    // Case is ignored, and when two entries share a career name the earlier one in the file wins.
    for (const GearCareer& entry : fp_gear_table) {
        if (strcasecmp(entry.career, name) == 0)
            return &entry;
    }
    return nullptr;
}

namespace {

using Token = char[gear_text_size];

int next_item(const char*& block)
{
    Token token;
    // readToken's result moves the caller's cursor past the token, so the next read continues
    // behind it.
    block += TextTokenizer::readToken(block, token);
    return item_id_by_code(token);
}

void log_weapon_problem(std::size_t weapon, const std::string& problem)
{
    log_fatal_error("ITEMMGR.INI: weapon " + std::to_string(weapon) + ": " + problem);
}

void read_mode(const char* block, WeaponMode& mode)
{
    // The fields have no keywords, so the order of these calls is the file format; moving one
    // shifts every value after it.
    mode.ammo_item = next_item(block);
    mode.value2 = next_int_token(block);
    mode.value3 = next_real_token(block);
    mode.value4 = next_real_token(block);
    mode.max_load = next_int_token(block);
    mode.value6 = next_real_token(block);
    mode.value7 = next_int_token(block);
    mode.value8 = next_real_token(block);
    next_text_token(block, mode.mode_text);
}

WeaponDef read_weapon(const char* weapon_block, std::size_t number)
{
    // A missing DESC or SOUND block is not an error: its fields keep these initial values, and the
    // mode count stays 0.
    WeaponDef weapon = {};
    if (const char* block = TextTokenizer::findBlock(weapon_block, "DESC")) {
        next_text_token(block, weapon.name);
        weapon.weapon_item = next_item(block);
        next_text_token(block, weapon.text2);
        next_text_token(block, weapon.text3);
        weapon.mode_count = next_int_token(block);
    }
    // The consumers loop over mode_count modes of the four the record holds.
    if (weapon.mode_count < 0 || weapon.mode_count > weapon_mode_max) {
        log_weapon_problem(number, "mode count " + std::to_string(weapon.mode_count) + " cut to 0-4");
        // A count of 6 becomes 4 and -1 becomes 0, each after a log entry.
        weapon.mode_count = weapon.mode_count < 0 ? 0 : weapon_mode_max;
    }
    // Counts the blocks found, independently of mode_count: if DESC announces 3 modes and only 2
    // MODE blocks follow, the third keeps its initial values.
    int modes = 0;
    for_each_block(weapon_block, "MODE", [&](const char* block) {
        if (modes < weapon_mode_max)
            read_mode(block, weapon.modes[modes]);
        else if (modes == weapon_mode_max)
            log_weapon_problem(number, "more than 4 MODE blocks; the rest is ignored");
        // Counting goes on past the limit so that only the fifth block logs the problem; a sixth
        // is skipped silently.
        ++modes;
    });
    if (const char* block = TextTokenizer::findBlock(weapon_block, "SOUND")) {
        for (auto& sound : weapon.sounds)
            next_text_token(block, sound);
    }
    return weapon;
}

}  // namespace

const WeaponDef* item_mgr_weapon(int i)
{
    // The index is the weapon's position in the file, from 0. The sign is tested first because a
    // negative index would become huge in the unsigned comparison.
    if (i < 0 || static_cast<std::size_t>(i) >= item_mgr_table.size())
        return nullptr;
    return &item_mgr_table[i];
}

void item_mgr_table_free()
{
    // Clearing alone would keep the capacity, hence the request to shrink.
    item_mgr_table.clear();
    item_mgr_table.shrink_to_fit();
}

int ItemMgrParser::load(const char* file_name)
{
    return load_block_file(file_name, "File ItemMgr.INI authenticity verification failed", *this);
}

int ItemMgrParser::parse(const char* text)
{
    std::vector<WeaponDef> weapons;
    // The size before the push is the weapon's own index, so logged weapon numbers start at 0 and
    // match item_mgr_weapon. The global table keeps its old contents until the whole text is read.
    for_each_block(text, "WEAPON", [&](const char* block) { weapons.push_back(read_weapon(block, weapons.size())); });
    item_mgr_table.assign(weapons.begin(), weapons.end());
    item_mgr_table.shrink_to_fit();
    return 0;
}

int FPGearParser::load(const char* file_name)
{
    return load_block_file(file_name, "File FPGear.INI authenticity verification failed", *this);
}

int FPGearParser::parse(const char* text)
{
    // Without this a second load would append, and fp_gear_career would keep finding the older
    // entries.
    fp_gear_table.clear();
    for_each_block(text, "GEAR", [this](const char* gear) {
        GearCareer career = {};
        if (const char* block = findBlock(gear, "CAREER"))
            next_text_token(block, career.career);
        for_each_block(gear, "PROFILE", [&](const char* profile_block) {
            GearProfile profile = {};
            if (const char* block = findBlock(profile_block, "NAME"))
                next_text_token(block, profile.name);
            readList(profile_block, "STANDARD", profile.standard);
            readList(profile_block, "PRIMARY", profile.primary);
            readList(profile_block, "SECONDARY", profile.secondary);
            readList(profile_block, "AUXILIARY", profile.auxiliary);
            readList(profile_block, "AMMO", profile.ammo);
            readList(profile_block, "ARMOR", profile.armor);
            career.profiles.push_back(std::move(profile));
        });
        // A GEAR block is added even without a CAREER block, and then keeps its initial name.
        fp_gear_table.push_back(std::move(career));
    });
    return 0;
}

void FPGearParser::readList(const char* profile, const char* keyword, std::vector<GearItem>& list)
{
    // A profile without this keyword ends up with an empty list; otherwise the items stay in file
    // order, duplicates included.
    list.clear();
    const char* const list_block = findBlock(profile, keyword);
    if (list_block == nullptr)
        return;
    for_each_block(list_block, "ITEM", [&](const char* block) {
        GearItem item = {};
        next_text_token(block, item.name);
        item.value = next_real_token(block);
        item.count = next_int_token(block);
        item.value3 = next_int_token(block);
        // The item code is the fifth token, so it can only be read after the name and the three
        // numbers.
        item.item = next_item(block);
        list.push_back(item);
    });
}
