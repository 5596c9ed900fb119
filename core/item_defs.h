// The item types of items.ini: every tradeable, storable or mountable thing, numbered 0-461 by
// its line in the file. Stores, cargo, markets, loadouts and repair recipes refer to items by
// that number; the block files name them by code words (ITM_...).
#pragma once

#include <cstdint>
#include <string_view>

inline constexpr int item_def_count = 462;
// The item number of an empty place in slot lists.
inline constexpr int no_item = 9999;

struct ItemDef {
    char name[21];
    char category[10];
    int32_t price;
    uint8_t cargo_bay;
    char item_type[3];
    char system_component[11];
    int16_t component_display;  // the load units one unit takes in a bay or a craft's stores
    uint8_t index_number;
    int16_t default_inventory;
    int16_t maximum_inventory;

    // The two-letter item type.
    const char* typeCode() const { return item_type; }
    int16_t maxInventory() const { return maximum_inventory; }
};

// item_def_count records once items.ini is loaded, null before; records after the last item
// line are zero.
extern ItemDef* item_defs;

// Loads items.ini once: 0 when loaded or already loaded; 1 after logging a missing file, a failed
// digest check or a failed allocation.
int load_items_ini();

// Frees the table (the game data's unload).
void item_defs_free();

// The load units one unit of the item takes in a bay, the transporter or a craft's stores.
inline int16_t item_pack_size(const ItemDef& item)
{
    return item.component_display;
}

// The bay kind: 0 and 1 cargo bays, 2 and 3 weapon bays, 4 crew quarters, 5 special.
inline uint8_t item_bay_kind(const ItemDef& item)
{
    return item.cargo_bay;
}

// The item of a code word (case-insensitive): "-1" gives -1, an unknown text 0.
int item_id_by_code(std::string_view code);
