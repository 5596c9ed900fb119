/*
 * Builds the table of item types from the fixed columns of items.ini and translates code words
 * into item numbers. load_items_ini allocates the whole table at once and lets read_item_line fill
 * one record per item line, the running count becoming the item number. The code words come from a
 * constant list, so item_id_by_code works before the table is loaded. Freeing the table sets the
 * pointer to null, which is what allows the next load to read the file again.
 */
#include "core/item_defs.h"

#include <iterator>
#include <new>
#include <strings.h>

#include "core/definition_reader.h"

ItemDef* item_defs = nullptr;

namespace {

// Only the first 88 characters of an item line hold fields.
constexpr std::size_t item_line_width = 88;

struct ItemCode {
    const char* code;
    int item;
};

// The numbers are positions in items.ini, so adding or removing an item line there shifts the
// later items and the numbers here must follow.
constexpr ItemCode ITEM_CODES[] = {
    {"ITM_MEDPAK", 25},
    {"ITM_NUTRIPAK", 26},
    {"ITM_ARMOR_REPAIR_UNIT", 96},
    {"ITM_FPI_ARMOR_KEV", 290},
    {"ITM_FPI_ARMOR_HVY", 291},
    {"ITM_FPI_ARMOR_MED", 292},
    {"ITM_FPI_ARMOR_LGT", 293},
    {"ITM_FPI_BACKPACK", 294},
    {"ITM_FPI_DIE", 295},
    {"ITM_FPI_JETPACK", 296},
    {"ITM_FPI_PSU", 297},
    {"ITM_FPI_PSS", 298},
    {"ITM_FPI_PRL", 299},
    {"ITM_FPI_TDU", 300},
    {"ITM_FPI_WDU", 301},
    {"ITM_FPW_AMMO_DUC", 302},
    {"ITM_FPW_AMMO_DUC2", 303},
    {"ITM_FPW_AMMO_DUC3", 304},
    {"ITM_FPW_AMMO_DUC4", 305},
    {"ITM_FPW_AMMO_DUPE", 306},
    {"ITM_FPW_AMMO_DUPE2", 307},
    {"ITM_FPW_AMMO_DUPE3", 308},
    {"ITM_FPW_AMMO_T1CLIP", 309},
    {"ITM_FPW_AMMO_T2CLIP", 310},
    {"ITM_FPW_AMMO_T3CLIP", 311},
    {"ITM_FPW_AMMO_HD4SG", 312},
    {"ITM_FPW_AMMO_GPSS", 313},
    {"ITM_FPW_AMMO_LR12", 314},
    {"ITM_FPW_AMMO_GPR", 315},
    {"ITM_FPW_WRISTLASER", 316},
    {"ITM_FPW_SCAT1_PISTOL", 317},
    {"ITM_FPW_SCAT2_PISTOL", 318},
    {"ITM_FPW_M310_PISTOL", 319},
    {"ITM_FPW_SP911_PISTOL", 320},
    {"ITM_FPW_ZS10_RIFLE", 321},
    {"ITM_FPW_ZS12_RIFLE", 322},
    {"ITM_FPW_FG45_RIFLE", 323},
    {"ITM_FPW_BMP9_RIFLE", 324},
    {"ITM_FPW_DTR4A_RIFLE", 325},
    {"ITM_FPW_PL12_RIFLE", 326},
    {"ITM_FPW_HD4SG_SHOTGUN", 327},
    {"ITM_FPW_RT41_SHOTGUN", 328},
    {"ITM_FPW_HK900_SHOTGUN", 329},
    {"ITM_FPW_LR12_LAUNCHER", 330},
    {"ITM_FPW_KLMP_LAUNCHER", 331},
    {"ITM_FPW_GLE22_LAUNCHER", 332},
    {"ITM_FPW_A9MAG_LAUNCHER", 333},
    {"ITM_FPW_SABRE_RIFLE", 334},
    {"ITM_FPW_GRENADES_F", 335},
    {"ITM_FPW_GRENADES_S", 336},
    {"ITM_FPW_GRENADES_P", 337},
    {"ITM_FPW_GRENADES_B", 338},
    {"ITM_FPW_APM", 339},
    {"ITM_FPW_HORNET_LAUNCHER", 340},
    {"ITM_FPW_GPMG_MACH_GUN", 341},
    {"ITM_FPW_PX42_MACH_GUN", 342},
    {"ITM_FPW_TL22_RIFLE", 343},
    {"ITM_FPW_XN32_RIFLE", 344},
};
// Fails the build when an entry is lost or added without changing the count.
static_assert(std::size(ITEM_CODES) == 58);

// The sizes are compared first, so ITM_FPW_AMMO_DUC does not match ITM_FPW_AMMO_DUC2; the length
// is passed on because a string_view need not end in a null.
bool equal_ignoring_case(std::string_view a, std::string_view b)
{
    return a.size() == b.size() && strncasecmp(a.data(), b.data(), a.size()) == 0;
}

// Each text field is one character narrower than its array, as with 20 for the 21 of name, which
// leaves room for the terminator.
void read_item_line(std::string_view line, ItemDef& item)
{
    line = line.substr(0, item_line_width);
    copy_field(line_column(line, 3, 20), item.name);
    item.price = column_decimal(line, 23);
    item.cargo_bay = static_cast<uint8_t>(column_decimal(line, 30));
    copy_field(line_column(line, 36, 2), item.item_type);
    copy_field(line_column(line, 42, 10), item.system_component);
    item.component_display = static_cast<int16_t>(column_decimal(line, 55));
    // The index column holds a digit from 1.
    item.index_number = line.size() > 60 ? static_cast<uint8_t>(line[60] - '1') : 0;
    copy_field(line_column(line, 61, 9), item.category);
    item.default_inventory = static_cast<int16_t>(column_decimal(line, 75));
    item.maximum_inventory = static_cast<int16_t>(column_decimal(line, 81));
}

}  // namespace

int load_items_ini()
{
    if (item_defs != nullptr)
        return 0;
    LineFile file;
    if (file.open("items.ini") != 0)
        return 1;
    // The parentheses zero the records, so those beyond the last item line stay zero.
    item_defs = new (std::nothrow) ItemDef[item_def_count]();
    if (item_defs == nullptr) {
        log_out_of_memory();
        return 1;
    }
    std::string_view line;
    // The count is tested before reading, so no line is taken from the file once the table is
    // full.
    for (int n = 0; n < item_def_count && file.nextLine(line);) {
        if (!line.empty() && line[0] == '$')
            break;
        // A comment line takes no number, but an empty line does: it passes both tests and uses up
        // a record.
        if (!line.empty() && line[0] == ';')
            continue;
        read_item_line(line, item_defs[n]);
        ++n;
    }
    return 0;
}

void item_defs_free()
{
    // Pointers into the table are invalid after this; a call with no table loaded does nothing.
    delete[] item_defs;
    item_defs = nullptr;
}

int item_id_by_code(std::string_view code)
{
    if (code == "-1")
        return -1;
    for (const ItemCode& entry : ITEM_CODES) {
        if (equal_ignoring_case(code, entry.code))
            return entry.item;
    }
    // No entry of the list maps to 0, so 0 from here means the code was not found.
    return 0;
}
