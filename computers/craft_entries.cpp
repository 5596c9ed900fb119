/*
 * Holds two independent lookups: one turns a kind and entry number into a class of the player's
 * ship, the other turns a system id into the label of the deck or craft it belongs to. Neither
 * changes the player record.
 */
#include "computers/craft_entries.h"

#include <algorithm>
#include <cstdio>
#include <vector>

#include "core/asset_manager.h"
#include "ship/gamer.h"

namespace {

struct SystemBlock {
    const char* prefix;
    int first;
    int size;
};
// The craft's system ids: 16 fighters, 16 shuttles and 16 ground vehicles, one block each.
constexpr SystemBlock craft_system_blocks[] = {{"FC", 65, 16}, {"SC", 321, 12}, {"OC", 513, 14}};
constexpr int craft_per_kind = 16;

// The last system id of each deck, and the radiation code of deck 1.
constexpr int deck_last_ids[] = {11, 23, 55, 64};
constexpr const char* deck_names[] = {"DECK 1", "DECK 2", "DECK 3", "SUB DECK"};
constexpr int first_radiation_code = 738;

const std::vector<const AssetClass*>* craft_list(const AssetClass& ship, int kind)
{
    switch (kind) {
    case 1: return &ship.fighter_classes;
    case 2: return &ship.shuttle_classes;
    case 3: return &ship.vehicle_classes;
    default: return nullptr;
    }
}

}  // namespace

const AssetClass* craft_class_of(int kind, int n)
{
    const AssetClass* const ship = gamer != nullptr ? gamer->getAssetClass() : nullptr;
    if (ship == nullptr)
        return nullptr;
    const std::vector<const AssetClass*>* const list = craft_list(*ship, kind);
    if (list == nullptr)
        return ship;
    // An empty list has to leave here, because last would be -1 and std::clamp needs a low bound
    // no higher than its high one.
    if (list->empty())
        return nullptr;
    const int last = static_cast<int>(list->size()) - 1;
    return (*list)[static_cast<size_t>(std::clamp(n, 0, last))];
}

const char* location_name(int code)
{
    for (int deck = 0; deck < 4; ++deck) {
        // The first deck whose last id reaches the code wins, so deck_last_ids must stay
        // ascending: 30 passes 11 and 23 and stops at 55, "DECK 3".
        if (code <= deck_last_ids[deck] || code == first_radiation_code + deck)
            return deck_names[deck];
    }
    static char label[16];  // room for any int the compiler cannot bound
    for (const SystemBlock& block : craft_system_blocks) {
        // Code 350 gives 17 in the FC block, which is too high, then (350 - 321) / 12 = 2 in the
        // next, so "SC 3".
        const int craft = (code - block.first) / block.size;
        if (code >= block.first && craft < craft_per_kind) {
            std::snprintf(label, sizeof label, "%s %d", block.prefix, craft + 1);
            // The buffer is shared by all calls, so the next craft label overwrites this one.
            return label;
        }
    }
    return "OC 16";
}
