/*
 * Sets up the player's personal gear from the choice held in the shared player_gear. Applying
 * empties the commander's inventory, rebuilds the labels, which also looks up the career's
 * profiles, and hands the chosen index to the record; the asset's fuel and exclusions follow if
 * asked for.
 */
#include "ship/player_gear.h"

#include <algorithm>
#include <cstdio>

#include "core/asset_manager.h"
#include "core/fp_gear.h"
#include "core/text_table.h"
#include "ship/gamer.h"
#include "ship/item_loads.h"
#include "ship/person.h"

PlayerGearChoice player_gear;

namespace {

// Label k is the form's loadout label k + 1.
const char* gear_label(std::size_t k)
{
    char key[32];
    std::snprintf(key, sizeof key, "FE_GAME_%zu", k + 1);
    return text_lookup(key);
}

// Turns a wanted total into the difference that addItems takes: with 12 held and 5 wanted it adds
// -7.
void set_cargo_count(GAMER_CLASS& record, int item, int32_t count)
{
    record.addItems(item, count - record.itemCount(item));
}

void apply_asset_stocks(GAMER_CLASS& record)
{
    const AssetClass* const asset = record.getAssetClass();
    if (asset == nullptr)
        return;
    // A negative amount leaves the stock alone, while 0 empties it. The exclusions come
    // afterwards, so an excluded fuel ends at 0.
    for (const fuel_capacity_item& fuel : asset_fuel_items) {
        const int amount = asset->fuel_first[fuel.fuel_kind];
        if (amount >= 0)
            set_cargo_count(record, fuel.item, amount);
    }
    for (const int item : asset->excluded_items)
        set_cargo_count(record, item, 0);
}

}  // namespace

void build_gear_labels(int career)
{
    // Cleared first, so that every early return leaves no labels and a null career, which
    // player_gear_apply tests.
    player_gear.labels.clear();
    player_gear.career = nullptr;
    if (career == -1 && player_gear.form_career.empty())
        return;
    const std::string name = career == -1 ? player_gear.form_career : career_code_name(career);
    player_gear.career = fp_gear_career(name.c_str());
    if (player_gear.career == nullptr)
        return;
    const std::size_t count = std::min(player_gear.career->profiles.size(), PlayerGearChoice::label_limit);
    for (std::size_t k = 0; k < count; ++k)
        player_gear.labels.push_back(gear_label(k));
}

int player_gear_apply(int career, bool with_fuel)
{
    if (gamer == nullptr)
        return 0;
    // Emptying does not wait for the career to be found, so an unknown career leaves the inventory
    // empty.
    if (PERSON_CLASS* const self = gamer->crewMember(0))
        std::ranges::fill(self->inventory, int16_t{0});
    build_gear_labels(career);
    if (player_gear.career != nullptr)
        gamer->applyGearProfile(player_gear.career->career, player_gear.index);
    if (with_fuel)
        apply_asset_stocks(*gamer);
    return 0;
}
